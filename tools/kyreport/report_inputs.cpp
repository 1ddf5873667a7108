/*
 * Turns a template path and an optional data path into the ReportInputs a command fills. The
 * template bytes come from an .rpx file or from the Format part of an .rpd file, must have a
 * Report root element, and are loaded through TemplateDocument and saved back as XML text. Data
 * then comes either from an .rpd file's record sets or from JSON passed to the report object's
 * SetJsonData. checkTemplate runs the same probe and load on a throwaway session for callers that
 * keep the bytes. hostPrinters adds the virtual printer to the system's.
 */
#include "tools/kyreport/report_inputs.h"

#include "platform/com_error.h"
#include "platform/printer_service.h"
#include "report/api/system_print_targets.h"
#include "report/api/system_printer_service.h"
#include "report/engine/emf/virtual_printer_service.h"
#include "report/data/record_set_bundle.h"
#include "report/template/report_data_file.h"
#include "report/template/template_document.h"
#include "report/template/xml_document.h"

#include <QFile>

namespace ky::cli {

Result<StreamPtr> templateOf(const QString& path) {
    auto file = makeStream();
    if (Status read = file->loadFromFile(path); !read) return fail(read.error());
    // Any other suffix is returned as raw template bytes; only .rpd is unpacked, and an .rpd
    // without a Format part is an error rather than an empty template.
    if (!path.endsWith(QStringLiteral(".rpd"), Qt::CaseInsensitive)) return file;
    auto parts = UnpackReportData(file);
    if (!parts) return fail(parts.error());
    if (!parts->format) return fail(QStringLiteral("%1 holds no template").arg(path));
    return parts->format;
}

Result<QString> readText(const QString& path) {
    QFile file;
    // "-" means standard input, so JSON can be piped in; the comma expression names the file only
    // on the non-stdin branch.
    const bool opened = path == QStringLiteral("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                    : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

namespace {

// The designer would open anything as a new report; a command says what is wrong.
Status probeTemplate(const QString& path, const StreamPtr& bytes) {
    pugi::xml_document probe;
    // Both an unparsable file and a well-formed XML file whose root is not Report are rejected
    // here, before TemplateDocument sees them.
    if (!loadXmlBytes(probe, bytes->bytes()) || !probe.child("Report"))
        return fail(QStringLiteral("%1 is not a report template").arg(path));
    return {};
}

Result<QString> templateXmlOf(const QString& path, ReportSession& session) {
    auto bytes = templateOf(path);
    if (!bytes) return fail(bytes.error());
    if (Status probed = probeTemplate(path, bytes.value()); !probed) return fail(probed.error());
    TemplateDocument document(session);
    if (Status loaded = document.loadRPX(bytes.value()); !loaded) return fail(loaded.error());
    // The result is the document re-saved after loading, not the bytes read from disk.
    return saveXmlText(document.document());
}

Status loadRpdData(const QString& path, ReportSession& session) {
    auto file = makeStream();
    if (Status read = file->loadFromFile(path); !read) return read;
    auto parts = UnpackReportData(file);
    if (!parts) return fail(parts.error());
    // Only the data part is used; the .rpd file's own template is ignored here, since the template
    // always comes from templatePath.
    return loadRecordSets(session.recordSets, parts->data);
}

}  // namespace

Status checkTemplate(const QString& path, const StreamPtr& bytes) {
    if (Status probed = probeTemplate(path, bytes); !probed) return probed;
    ReportSession session;
    TemplateDocument document(session);
    Status loaded = document.loadRPX(bytes);
    // Loading moves the stream position; rewinding lets the caller pass the same bytes on to the
    // report object.
    bytes->setPosition(0);
    return loaded;
}

std::shared_ptr<PrinterService> hostPrinters() { return withVirtualPrinter(std::make_shared<SystemPrinterService>()); }

Result<ReportInputs> loadReportInputs(const QString& templatePath, const QString& jsonPath, const QString& rpdPath) {
    ReportInputs inputs;
    // The report object shares the session, so record sets it loads from JSON land in the session
    // that the engine later reads.
    inputs.report = std::make_unique<RPD>(inputs.session, hostPrinters(), QString());
    inputs.report->setPrintTargets(std::make_shared<SystemPrintTargets>());
    auto xml = templateXmlOf(templatePath, *inputs.session);
    if (!xml) return fail(xml.error());
    inputs.templateXml = xml.value();
    // If both paths are given, --rpd wins; the commands reject that combination before calling.
    if (!rpdPath.isEmpty()) {
        if (Status loaded = loadRpdData(rpdPath, *inputs.session); !loaded) return fail(loaded.error());
    } else if (!jsonPath.isEmpty()) {
        auto text = readText(jsonPath);
        if (!text) return fail(text.error());
        try {
            // A non-empty message from SetJsonData is a warning kept for the caller, while a
            // thrown ComError makes the whole load fail.
            inputs.dataMessage = inputs.report->SetJsonData(text.value());
        } catch (const ComError& error) {
            return fail(error.message());
        }
    }
    return inputs;
}

}  // namespace ky::cli
