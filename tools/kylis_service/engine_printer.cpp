/*
 * Prints a server print job with the report engine on the host's printers, which are the system
 * printers plus a virtual printer. Each job builds a fresh report object, loads the JSON data and
 * the XML template, applies the request's settings and prints the requested page list. Invalid
 * data or an invalid template, a message shown during the job, zero printed pages, or a ComError
 * each turn into a failure carrying a message.
 */
#include "tools/kylis_service/engine_printer.h"

#include "platform/com_error.h"
#include "report/api/rpd.h"
#include "report/api/system_print_targets.h"
#include "report/api/system_printer_service.h"
#include "report/engine/emf/virtual_printer_service.h"

namespace ky::lis {

namespace {

// A new printer service is built on each call, so the printer names are read from the system again
// every time.
std::shared_ptr<PrinterService> hostPrinters() { return withVirtualPrinter(std::make_shared<SystemPrinterService>()); }

}  // namespace

QStringList EnginePrinter::printerNames() { return hostPrinters()->deviceNames(); }

Result<int> EnginePrinter::print(const ServerPrintRequest& request) {
    // A report object of its own for each job: nothing of one job reaches the next.
    RPD report(std::make_shared<ReportSession>(), hostPrinters(), QString());
    report.setPrintTargets(std::make_shared<SystemPrintTargets>());
    QString shown;
    // Keeps the last message the report shows, and any message fails the job even when pages were
    // printed.
    report.setMessageFunction([&](const QString&, const QString& text) { shown = text; });
    try {
        if (const QString message = report.SetJsonData(request.json); !message.isEmpty()) return fail(message);
        if (!report.SetXmlFormat(request.templateXml)) return fail(QStringLiteral("报表格式无效"));
        report.setReportName(request.reportName);
        report.setDeviceName(request.printer);
        report.setCopies(request.copies);
        report.setColorMode(request.colorMode);
        report.setPrintQuality(request.printQuality);
        const int printed = report.printPageList(request.pages);
        if (!shown.isEmpty()) return fail(shown);
        // For example, a page range that selects no page of the report prints 0 pages and fails
        // with that range in the message.
        if (printed == 0) return fail(QStringLiteral("报表在页码范围 %1 中没有页").arg(request.pages));
        return printed;
    } catch (const ComError& error) {
        return fail(error.message());
    }
}

}  // namespace ky::lis
