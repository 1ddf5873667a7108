#pragma once
// The report object Ky_Qm_NEWRPD.RPD, created as every host creates it.

#include "platform/result.h"
#include "report/api/rpd_interface.h"
#include "platform/component_runtime.h"

#include <memory>

namespace ky::lisclient {

// The report object and what keeps its code loaded; the object goes first.
struct ReportObject {
    std::unique_ptr<com::ComponentRuntime> runtime;
    std::shared_ptr<IRPD> report;
};

// By ProgID from the registry store (KY_REGISTRY) when the component is
// registered there; otherwise the report object this program was built
// with, so the client also runs from a build tree nobody registered.
Result<ReportObject> createReportObject();

}  // namespace ky::lisclient
