/*
 * Answers each SOAP operation of the laboratory client from the store and, for server printing,
 * from the printer. handle refuses a request whose operation namespace differs from the service's.
 * It maps the five data operations to their kind through one shared table and sends the other
 * operations to their own methods; only these two paths can give a SOAP fault. Every handler
 * checks the session first, then its parameters, then the store. Any problem, store errors
 * included, becomes a refused answer with result false and error text for the client to show.
 * Store lookups have three outcomes: a failed lookup, nothing found, or a value.
 */
#include "tools/kylis_service/report_service.h"

#include <pugixml.hpp>

namespace ky::lis {

namespace {

// One table serves both directions: dataOperationOf matches a kind case-insensitively, while
// dataKindOf needs the exact operation name, e.g. 'GetOrderRecordset' with its lower-case 's'
// gives 'order'.
const std::pair<QString, QString> kDataOperations[] = {
    {u"test"_qs, u"GetTestRecordSet"_qs},
    {u"order"_qs, u"GetOrderRecordset"_qs},
    {u"rwd"_qs, u"GetRWDRecordset"_qs},
    {u"bdsy"_qs, u"GetBDSYRecordSet"_qs},
    {u"qrcodepool"_qs, u"GetQRCodePoolRecordSet"_qs},
};

// A refused answer still goes out as a normal answer, with result false; the client reads the
// error field.
SoapAnswer refused(const QString& operation, const QString& error) { return {operation, false, {}, error}; }
SoapAnswer done(const QString& operation, QList<QPair<QString, QString>> fields = {}) {
    return {operation, true, std::move(fields), {}};
}

QString storeError(const QString& detail) { return QStringLiteral("服务器数据库错误：%1").arg(detail); }
QString missingParameter(const QString& name) { return QStringLiteral("缺少参数 %1").arg(name); }

// A whole number parameter; empty text is the default.
std::optional<int> intParameter(const SoapRequest& request, const QString& name, int fallback) {
    // Surrounding spaces are ignored: ' 3 ' gives 3, '' gives the fallback, and 'abc' or '3.5'
    // gives nullopt, which callers refuse.
    const QString text = request.parameter(name).trimmed();
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool isReportTemplate(const QString& xml) {
    pugi::xml_document document;
    const QByteArray bytes = xml.toUtf8();
    // Accepted only when the text parses as XML and has a top-level element named Report; an empty
    // or malformed string fails the parse.
    return document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())) && document.child("Report");
}

}  // namespace

QString dataOperationOf(const QString& kind) {
    for (const auto& [k, operation] : kDataOperations)
        if (kind.compare(k, Qt::CaseInsensitive) == 0) return operation;
    return {};
}

QString dataKindOf(const QString& operation) {
    for (const auto& [kind, op] : kDataOperations)
        if (operation == op) return kind;
    return {};
}

ReportService::ReportService(ServiceStore& store, ServerPrinter& printer, QString ns)
    : store_(store), printer_(printer), ns_(std::move(ns)) {}

std::variant<SoapAnswer, SoapFault> ReportService::handle(const SoapRequest& request) {
    const QString& op = request.operation;
    // A mismatched namespace is a sender fault, not a refused answer, since it names no operation
    // of this service.
    if (request.operationNamespace != ns_)
        return SoapFault{SoapFault::Code::Sender,
                         QStringLiteral("the operation %1 is in the namespace \"%2\", not in the "
                                        "service's namespace \"%3\"")
                             .arg(op, request.operationNamespace, ns_)};
    // Names are compared exactly, so an operation written in another letter case ends in the
    // unknown-operation fault.
    if (const QString kind = dataKindOf(op); !kind.isEmpty()) return getData(request, kind);
    if (op == u"GetRPX"_qs) return getRpx(request);
    if (op == u"SaveRPX"_qs) return saveRpx(request);
    if (op == u"ClientSubmitDoc"_qs) return submitDoc(request);
    if (op == u"ClientSubmitRPX"_qs) return submitRpx(request);
    if (op == u"ServerPrintRPD"_qs) return serverPrint(request);
    // The client never sends it; the service still takes it.
    if (op == u"ClientPrintRPX"_qs) return done(op);
    return SoapFault{SoapFault::Code::Sender, QStringLiteral("the service has no operation %1").arg(op)};
}

// Reads strSessionID itself, so each handler needs only this one call; a store failure becomes the
// database error text.
QString ReportService::sessionError(const SoapRequest& request) {
    const QString id = request.parameter(QStringLiteral("strSessionID")).trimmed();
    if (id.isEmpty()) return QStringLiteral("会话无效：没有会话号（strSessionID）");
    const auto known = store_.hasSession(id);
    if (!known) return storeError(known.error());
    if (!known.value()) return QStringLiteral("会话无效或已过期：%1").arg(id);
    return {};
}

SoapAnswer ReportService::getData(const SoapRequest& request, const QString& kind) {
    const QString& op = request.operation;
    if (QString error = sessionError(request); !error.isEmpty()) return refused(op, error);
    const QString record = request.parameter(QStringLiteral("strRecordID")).trimmed();
    if (record.isEmpty()) return refused(op, missingParameter(QStringLiteral("strRecordID")));
    // kind is the table key from dataKindOf, so the lookup uses the same spelling as the kinds
    // import-data accepts.
    const auto json = store_.reportData(kind, record);
    if (!json) return refused(op, storeError(json.error()));
    if (!json.value()) return refused(op, QStringLiteral("没有找到报表数据：类型 %1，记录 %2").arg(kind, record));
    return done(op, {{QStringLiteral("strReturnJson"), *json.value()}});
}

SoapAnswer ReportService::getRpx(const SoapRequest& request) {
    const QString& op = request.operation;
    if (QString error = sessionError(request); !error.isEmpty()) return refused(op, error);
    QString format;
    // strTestRecordReportID takes precedence over strTemplateID. That ID is looked up first as a
    // stored Word document, whose base64 text is returned as the format, and only then as a
    // template. strTemplateID is read only when strTestRecordReportID is empty.
    if (const QString reportId = request.parameter(QStringLiteral("strTestRecordReportID")).trimmed();
        !reportId.isEmpty()) {
        // A stored Word report of a record, or else a template of that ID.
        const auto document = store_.findDocument(reportId);
        if (!document) return refused(op, storeError(document.error()));
        if (document.value())
            format = document.value()->base64;
        else if (const auto stored = store_.findTemplate(reportId); !stored)
            return refused(op, storeError(stored.error()));
        else if (stored.value())
            format = stored.value()->format;
        else
            return refused(op, QStringLiteral("没有找到报告：%1").arg(reportId));
    } else {
        const QString id = request.parameter(QStringLiteral("strTemplateID")).trimmed();
        if (id.isEmpty()) return refused(op, missingParameter(QStringLiteral("strTemplateID")));
        const auto stored = store_.findTemplate(id);
        if (!stored) return refused(op, storeError(stored.error()));
        if (!stored.value()) return refused(op, QStringLiteral("没有找到报表格式：%1").arg(id));
        format = stored.value()->format;
    }
    // Server printing is offered only if the printer lists any printers; names are joined with
    // '|', so ['A', 'B'] gives 'A|B', and no printers give an empty string with 'false'.
    const QStringList printers = printer_.printerNames();
    return done(op, {{QStringLiteral("strFormatXml"), format},
                     {QStringLiteral("blnAllowPrintToServer"), printers.isEmpty() ? u"false"_qs : u"true"_qs},
                     {QStringLiteral("strSrvPrtNames"), printers.join(u'|')}});
}

SoapAnswer ReportService::saveRpx(const SoapRequest& request) {
    const QString& op = request.operation;
    if (QString error = sessionError(request); !error.isEmpty()) return refused(op, error);
    // The format and the name are kept untrimmed, and only a format of whitespace alone is
    // refused; the ID the store returns goes back to the client as strTemplateID.
    const QString format = request.parameter(QStringLiteral("strFormatXml"));
    if (format.trimmed().isEmpty()) return refused(op, QStringLiteral("报表格式为空，没有保存"));
    const auto saved = store_.saveTemplate(request.parameter(QStringLiteral("strTemplateID")).trimmed(),
                                           request.parameter(QStringLiteral("strRptName")),
                                           request.parameter(QStringLiteral("strParentID")).trimmed(), format);
    if (!saved) return refused(op, storeError(saved.error()));
    return done(op, {{QStringLiteral("strTemplateID"), saved.value()}});
}

SoapAnswer ReportService::submitDoc(const SoapRequest& request) {
    const QString& op = request.operation;
    if (QString error = sessionError(request); !error.isEmpty()) return refused(op, error);
    StoredDocument document;
    document.recordId = request.parameter(QStringLiteral("strRecordID")).trimmed();
    document.kind = request.parameter(QStringLiteral("strDataType")).trimmed();
    document.templateId = request.parameter(QStringLiteral("strTemplateID")).trimmed();
    document.name = request.parameter(QStringLiteral("strRptName"));
    document.base64 = request.parameter(QStringLiteral("strDocBase64"));
    // The record is checked before the content, so a request missing both reports the record.
    if (document.recordId.isEmpty()) return refused(op, missingParameter(QStringLiteral("strRecordID")));
    if (document.base64.trimmed().isEmpty()) return refused(op, QStringLiteral("文档为空，没有保存"));
    // The session was checked above; its ID is read again so the document is stored against it.
    const QString session = request.parameter(QStringLiteral("strSessionID")).trimmed();
    if (const auto added = store_.addDocument(session, document); !added) return refused(op, storeError(added.error()));
    return done(op);
}

SoapAnswer ReportService::submitRpx(const SoapRequest& request) {
    const QString& op = request.operation;
    if (QString error = sessionError(request); !error.isEmpty()) return refused(op, error);
    const QString record = request.parameter(QStringLiteral("strRecordID")).trimmed();
    const QString format = request.parameter(QStringLiteral("strFormatXml"));
    if (record.isEmpty()) return refused(op, missingParameter(QStringLiteral("strRecordID")));
    if (format.trimmed().isEmpty()) return refused(op, QStringLiteral("报表为空，没有提交"));
    const Status added = store_.addSubmittedReport(request.parameter(QStringLiteral("strSessionID")).trimmed(),
                                                   request.parameter(QStringLiteral("strTemplateID")).trimmed(), record,
                                                   request.parameter(QStringLiteral("strDataType")).trimmed(),
                                                   request.parameter(QStringLiteral("strRptName")), format);
    if (!added) return refused(op, storeError(added.error()));
    return done(op);
}

SoapAnswer ReportService::serverPrint(const SoapRequest& request) {
    const QString& op = request.operation;
    if (QString error = sessionError(request); !error.isEmpty()) return refused(op, error);
    PrintJob job;
    job.sessionId = request.parameter(QStringLiteral("strSessionID")).trimmed();
    job.recordId = request.parameter(QStringLiteral("strRecordID")).trimmed();
    job.kind = request.parameter(QStringLiteral("strDataType")).trimmed();
    job.name = request.parameter(QStringLiteral("strRptName"));
    job.format = request.parameter(QStringLiteral("strFormatXml"));
    job.printer = request.parameter(QStringLiteral("strPrinterName"));
    job.pages = request.parameter(QStringLiteral("strPages")).trimmed();
    if (job.pages.isEmpty()) job.pages = QStringLiteral("ALL");

    // Checks run before anything is stored: kind, record, copies within 1 to 999 (absent means 1),
    // colour and quality as whole numbers (absent means 0), a template with a Report root, a
    // printer the server lists, and stored data for the record.
    if (dataOperationOf(job.kind).isEmpty()) return refused(op, QStringLiteral("无效的数据类型：%1").arg(job.kind));
    if (job.recordId.isEmpty()) return refused(op, missingParameter(QStringLiteral("strRecordID")));
    const auto copies = intParameter(request, QStringLiteral("intCopies"), 1);
    if (!copies || *copies < 1 || *copies > 999)
        return refused(op, QStringLiteral("打印份数无效：%1").arg(request.parameter(QStringLiteral("intCopies"))));
    const auto colorMode = intParameter(request, QStringLiteral("intColorMode"), 0);
    const auto quality = intParameter(request, QStringLiteral("intPrintQuality"), 0);
    if (!colorMode || !quality) return refused(op, QStringLiteral("颜色或打印质量参数无效"));
    job.copies = *copies;
    job.colorMode = *colorMode;
    job.printQuality = *quality;
    if (!isReportTemplate(job.format)) return refused(op, QStringLiteral("报表格式无效，不能打印"));
    if (!printer_.printerNames().contains(job.printer))
        return refused(op, QStringLiteral("服务器上没有打印机：%1").arg(job.printer));
    const auto json = store_.reportData(job.kind, job.recordId);
    if (!json) return refused(op, storeError(json.error()));
    if (!json.value())
        return refused(op, QStringLiteral("没有找到报表数据：类型 %1，记录 %2").arg(job.kind.toLower(), job.recordId));

    // The job is stored before printing and finished afterwards with success, page count and
    // message, so a failed print still leaves a record; if noting the outcome fails, the client
    // hears that store error, even when pages were printed.
    const auto id = store_.addPrintJob(job);
    if (!id) return refused(op, storeError(id.error()));
    const auto printed = printer_.print(
        {*json.value(), job.format, job.name, job.printer, job.copies, job.pages, job.colorMode, job.printQuality});
    const QString message = printed ? QString() : printed.error();
    if (Status noted = store_.finishPrintJob(id.value(), printed.ok(), printed ? printed.value() : 0, message); !noted)
        return refused(op, storeError(noted.error()));
    if (!printed) return refused(op, QStringLiteral("打印失败：%1").arg(printed.error()));
    return done(op);
}

}  // namespace ky::lis
