/*
 * Makes the report object in one of two ways. When the registry store holds a class registration
 * for the ProgID, the object is created through the component runtime. Otherwise the built-in RPD
 * is constructed with a new session, the system printer service wrapped with the virtual printer,
 * and system print targets.
 */
#include "lisclient/report_object.h"

#include "platform/registry_store.h"
#include "report/api/rpd.h"
#include "report/api/system_print_targets.h"
#include "report/api/system_printer_service.h"
#include "report/engine/emf/virtual_printer_service.h"

#include <QCoreApplication>

namespace ky::lisclient {

namespace {
const QString kProgId = QStringLiteral("Ky_Qm_NEWRPD.RPD");
}

Result<ReportObject> createReportObject() {
    ReportObject made;
    RegistryStore store(RegistryStore::defaultPath());
    auto tree = store.read();
    // A store that cannot be read counts the same as a missing registration and falls back to the
    // built-in object.
    if (tree && com::findClassRegistration(tree.value(), kProgId)) {
        // The runtime is kept in the result next to the object it created.
        made.runtime = std::make_unique<com::ComponentRuntime>(store);
        auto created = made.runtime->create<IRPD>(kProgId);
        // Once the registration is found, a failed create is returned as an error such as
        // "Ky_Qm_NEWRPD.RPD: " plus the runtime's text, not turned into the fallback.
        if (!created) return fail(QStringLiteral("%1: %2").arg(kProgId, created.error()));
        made.report = created.value();
        return made;
    }
    // On this path runtime stays null.
    auto report = std::make_shared<RPD>(std::make_shared<ReportSession>(),
                                        withVirtualPrinter(std::make_shared<SystemPrinterService>()),
                                        QCoreApplication::applicationDirPath());
    report->setPrintTargets(std::make_shared<SystemPrintTargets>());
    made.report = std::move(report);
    return made;
}

}  // namespace ky::lisclient
