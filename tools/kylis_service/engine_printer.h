#pragma once
// Server print jobs printed by the report engine, as a host of the report
// object prints: the system's printers (CUPS) and the virtual printer.

#include "tools/kylis_service/report_service.h"

namespace ky::lis {

class EnginePrinter final : public ServerPrinter {
public:
    QStringList printerNames() override;
    Result<int> print(const ServerPrintRequest& request) override;
};

}  // namespace ky::lis
