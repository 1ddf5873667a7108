// kylis-service as the laboratory client meets it: the program started on a
// free loopback port with a database of its own, requests built as the
// client builds them and sent over HTTP, answers read as the client reads
// them; and its commands as a person runs them. Every wait is bounded.
#include "tools/kylis_service/service_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts in failure messages as text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace ky::lis {
namespace {

// The literals in this file are UTF-8, so decoding them as such keeps the Chinese texts intact.
QString str(const char* utf8) { return QString::fromUtf8(utf8); }
// The program path and the examples folder come from macros defined at build time.
const QString kProgram = str(KYLIS_SERVICE);
const QString kExamples = str(KY_EXAMPLES);
// Bounds every wait in the file: a command finishing, a reply arriving and the server announcing
// its address.
constexpr int kWaitMs = 60'000;

// A file that cannot be opened is recorded as a test failure and read as empty text, so the
// comparison that follows fails too.
QString fileText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// status stays -1 unless the program exited normally, so a crash or a kill never passes as exit
// code 0.
struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

// Every process started here gets its home, config, data and registry inside the test folder, so
// none touches the user's own files. KY_LIS_NAMESPACE is removed so a value set in the shell
// running the tests cannot change which namespace the service answers.
QProcessEnvironment environmentIn(const QString& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The virtual printer writes its pages into this home, by this registry.
    environment.insert(str("HOME"), folder + str("/home"));
    environment.insert(str("XDG_CONFIG_HOME"), folder + str("/config"));
    environment.insert(str("XDG_DATA_HOME"), folder + str("/data"));
    environment.insert(str("KY_REGISTRY"), folder + str("/registry.reg"));
    environment.remove(str("KY_LIS_NAMESPACE"));
    return environment;
}

// On timeout the process is killed and given five more seconds to end, and the run counts as a
// failure. Output and errors are trimmed, so an ID printed with a newline compares equal to the
// bare ID.
CommandRun runCommand(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environmentIn(folder));
    process.start(kProgram, arguments);
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << "kylis-service " << arguments.join(u' ').toStdString() << " did not finish";
    }
    // exitCode is only meaningful for a normal exit; a crashed or killed process reports -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

// The envelope exactly as the laboratory client builds it: its escapes, in
// its order, and ampersands left as they are.
QByteArray clientEnvelope(const QString& operation, const QList<QPair<QString, QString>>& parameters,
                          const QString& ns = str("http://tempuri.org/")) {
    // A SOAP 1.2 envelope whose operation element declares `ns` as its default namespace, so the
    // parameter children are in that namespace too.
    QString text = str("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><") +
                   operation + str(" xmlns=\"") + ns + str("\">");
    for (const auto& [name, value] : parameters) {
        // Replaces '>' first, then '<', '"' and '\''. For example `a<b` becomes `a&lt;b`, while
        // `A&B` is sent as it is. The service must read the bare ampersand back unchanged, which
        // SaveRpxCreatesThenUpdatesTheSameTemplate checks.
        QString escaped = value;
        escaped.replace(u'>', str("&gt;"))
            .replace(u'<', str("&lt;"))
            .replace(u'"', str("&quot;"))
            .replace(u'\'', str("&apos;"));
        text += u'<' + name + u'>' + escaped + str("</") + name + u'>';
    }
    text += str("</") + operation + str("></soap12:Body></soap12:Envelope>");
    return text.toUtf8();
}

struct HttpReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Each call has its own network manager. A custom request lets the same helper send GET as well as
// POST. The reply's status is 0 when no HTTP status was received.
HttpReply send(const QUrl& url, const QByteArray& body, const QByteArray& method = "POST") {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/soap+xml; charset=utf-8"));
    request.setTransferTimeout(kWaitMs);
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A second deadline, five seconds past the transfer timeout, ends the loop even if the reply
    // never signals finished.
    QTimer::singleShot(kWaitMs + 5000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpReply answer;
    // An unfinished reply is aborted and recorded as a failure. The fields below are still read,
    // giving status 0 and an empty body.
    if (!reply->isFinished()) {
        ADD_FAILURE() << "no answer from " << url.toString().toStdString();
        reply->abort();
    }
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.body = reply->readAll();
    reply->deleteLater();
    return answer;
}

// The answer as the client reads it: the element inside the SOAP body, its
// children by name.
struct Answer {
    QString element;
    QHash<QString, QString> fields;
    bool result(const QString& operation) const { return fields.value(operation + str("Result")) == str("true"); }
    QString operator[](const char* name) const { return fields.value(str(name)); }
};

Answer readAnswer(const QByteArray& body) {
    pugi::xml_document document;
    Answer answer;
    if (!document.load_buffer(body.constData(), static_cast<size_t>(body.size()))) {
        ADD_FAILURE() << "the answer does not parse: " << body.left(300).toStdString();
        return answer;
    }
    // Envelope, then its first child taken as Body, then the element inside it. This relies on the
    // answer having no header before the body.
    const pugi::xml_node element = document.document_element().first_child().first_child();
    answer.element = str(element.name());
    // Children go into a hash, so when two share a name the later one wins.
    for (const pugi::xml_node child : element.children())
        answer.fields.insert(str(child.name()), str(child.child_value()));
    return answer;
}

// One server, one database and one session are shared by every test in the suite and set up once.
// Tests add to the same store, so they compare row counts before and after rather than absolute
// numbers.
class ServiceProgram : public testing::Test {
protected:
    // The data is made with the program's own commands before the server starts, so every record
    // and the template are in the database it opens. add-session prints the session ID and
    // import-template prints the template ID, each taken from trimmed standard output.
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        QDir().mkpath(folder->filePath(str("home")));
        database = folder->filePath(str("service.sqlite"));
        const CommandRun added = runCommand(folder->path(), {str("add-session"), str("--db"), database});
        ASSERT_EQ(added.status, 0) << added.err.toStdString();
        session = added.out;
        for (const auto& [kind, record, file] : kRecords) {
            const CommandRun imported =
                runCommand(folder->path(), {str("import-data"), str(kind), str(record),
                                            kExamples + str("/data/") + str(file), str("--db"), database});
            ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
        }
        const CommandRun stored = runCommand(
            folder->path(), {str("import-template"), kExamples + str("/templates/lab_fees.rpx"), str("--name"),
                             str("收费单"), str("--parent"), str("P-1"), str("--db"), database});
        ASSERT_EQ(stored.status, 0) << stored.err.toStdString();
        templateId = stored.out;

        server = std::make_unique<QProcess>();
        server->setProcessEnvironment(environmentIn(folder->path()));
        // Port 0 lets the system choose a free port. The service announces the address it got on
        // its first line of output.
        server->start(kProgram, {str("serve"), str("--listen"), str("127.0.0.1:0"), str("--db"), database});
        ASSERT_TRUE(server->waitForStarted(kWaitMs));
        QByteArray line;
        QElapsedTimer clock;
        clock.start();
        // Reads until the first newline, the deadline, or a wait with no output, whichever comes
        // first.
        while (!line.contains('\n') && clock.elapsed() < kWaitMs && server->waitForReadyRead(kWaitMs))
            line += server->readAllStandardOutput();
        // Captures the full service URL and, separately, the port. The link test and the
        // second-server test reuse the port.
        const auto match =
            QRegularExpression(str("^listening on (http://127\\.0\\.0\\.1:(\\d+)/kylisclient/report\\.asmx)\n"))
                .match(QString::fromUtf8(line));
        ASSERT_TRUE(match.hasMatch()) << line.toStdString() << server->readAllStandardError().toStdString();
        serviceUrl = QUrl(match.captured(1));
        port = match.captured(2);
    }

    // terminate ends the server first and only then removes the folder, so the database file is
    // not deleted while the server has it open. Only a normal exit with code 0 passes; the
    // fallback kill would fail those checks.
    static void TearDownTestSuite() {
        if (!server) return;
        // SIGTERM ends the service as usual, with its database closed.
        server->terminate();
        const bool ended = server->waitForFinished(kWaitMs);
        if (!ended) server->kill(), server->waitForFinished(5000);
        EXPECT_TRUE(ended);
        EXPECT_EQ(server->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server->exitCode(), 0) << server->readAllStandardError().toStdString();
        server.reset();
        folder.reset();
    }

    // Checks every answer the same way: HTTP 200, the SOAP 1.2 content type, and an answer element
    // named "<operation>Response".
    static Answer call(const QString& operation, const QList<QPair<QString, QString>>& parameters) {
        // The client posts to the service URL with "?WSDL".
        QUrl url = serviceUrl;
        url.setQuery(str("WSDL"));
        const HttpReply reply = send(url, clientEnvelope(operation, parameters));
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        EXPECT_EQ(reply.contentType, QByteArray("application/soap+xml; charset=utf-8"));
        Answer answer = readAnswer(reply.body);
        EXPECT_EQ(answer.element, operation + str("Response"));
        return answer;
    }

    // Opens its own ServiceStore on the server's file to count rows, and returns -1 when the count
    // fails.
    static qint64 rows(const char* table) {
        ServiceStore store;
        EXPECT_TRUE(store.open(database).ok());
        const auto counted = store.count(str(table));
        EXPECT_TRUE(counted.ok()) << counted.error().toStdString();
        return counted ? counted.value() : -1;
    }

    struct Record {
        const char* kind;
        const char* record;
        const char* file;
    };
    // Entry i belongs to operations[i] in DataRequestsAnswerTheRecordsJsonByKind, so the two lists
    // must stay in the same order. The kinds are spelled in mixed case on import. blood_count.json
    // is imported twice under different kinds, so each lookup has to go by kind as well as record.
    static constexpr Record kRecords[] = {
        {"test", "6F1C2B3A-0000-4000-8000-000000000001", "blood_count.json"},
        {"ORDER", "6F1C2B3A-0000-4000-8000-000000000002", "blood_routine.json"},
        {"rwd", "6F1C2B3A-0000-4000-8000-000000000003", "specimen_batch.json"},
        {"bdsy", "6F1C2B3A-0000-4000-8000-000000000004", "lab_fees.json"},
        {"qrcodepool", "6F1C2B3A-0000-4000-8000-000000000005", "blood_count.json"},
    };
    // The same ID as the "bdsy" entry of kRecords.
    static constexpr const char* kFeesRecord = "6F1C2B3A-0000-4000-8000-000000000004";

    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline std::unique_ptr<QProcess> server;
    static inline QString database, session, templateId, port;
    static inline QUrl serviceUrl;
};

TEST_F(ServiceProgram, DataRequestsAnswerTheRecordsJsonByKind) {
    const char* operations[] = {"GetTestRecordSet", "GetOrderRecordset", "GetRWDRecordset", "GetBDSYRecordSet",
                                "GetQRCodePoolRecordSet"};
    // The record IDs are stored in upper case and sent in lower case.
    for (size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(operations[i]);
        const QString op = str(operations[i]);
        // Record IDs compare without regard to case.
        const Answer answer =
            call(op, {{str("strSessionID"), session}, {str("strRecordID"), str(kRecords[i].record).toLower()}});
        EXPECT_TRUE(answer.result(op)) << answer["strErr"].toStdString();
        // The answer carries the imported file's text unchanged.
        EXPECT_EQ(answer["strReturnJson"], fileText(kExamples + str("/data/") + str(kRecords[i].file)));
        // A successful answer has no strErr element at all, not even an empty one.
        EXPECT_FALSE(answer.fields.contains(str("strErr")));
    }
}

TEST_F(ServiceProgram, RefusalsAreFalseWithTheReason) {
    const QString noSession = str("0123456789ABCDEF0123456789ABCDEF");
    const QString fees = str(kFeesRecord);
    const QString rpx = fileText(kExamples + str("/templates/lab_fees.rpx"));
    using Params = QList<QPair<QString, QString>>;
    // Several cases pass only a session, to show what is checked first. "unknown session printing"
    // gets the session error rather than a missing-parameter error. "print of an unknown kind"
    // gets the kind error although no template or printer is given. Cases aimed at later checks
    // give valid earlier parameters, so the refusal is for the reason named.
    const struct {
        const char* name;
        const char* operation;
        Params parameters;
        const char* error;
    } cases[] = {
        {"unknown session",
         "GetBDSYRecordSet",
         {{str("strSessionID"), noSession}, {str("strRecordID"), fees}},
         "会话无效或已过期"},
        {"no session", "GetRPX", {{str("strTemplateID"), templateId}}, "没有会话号"},
        {"unknown session saving",
         "SaveRPX",
         {{str("strSessionID"), noSession}, {str("strFormatXml"), rpx}},
         "会话无效或已过期"},
        {"unknown session printing", "ServerPrintRPD", {{str("strSessionID"), noSession}}, "会话无效或已过期"},
        {"record of another kind",
         "GetTestRecordSet",
         {{str("strSessionID"), session}, {str("strRecordID"), fees}},
         "没有找到报表数据：类型 test"},
        {"no record ID",
         "GetRWDRecordset",
         {{str("strSessionID"), session}, {str("strRecordID"), str(" ")}},
         "缺少参数 strRecordID"},
        {"unknown template",
         "GetRPX",
         {{str("strSessionID"), session}, {str("strTemplateID"), str("NO-SUCH")}},
         "没有找到报表格式：NO-SUCH"},
        {"no template ID", "GetRPX", {{str("strSessionID"), session}}, "缺少参数 strTemplateID"},
        {"unknown stored report",
         "GetRPX",
         {{str("strSessionID"), session}, {str("strTestRecordReportID"), str("NO-DOC")}},
         "没有找到报告：NO-DOC"},
        {"empty template saved",
         "SaveRPX",
         {{str("strSessionID"), session}, {str("strFormatXml"), str("  ")}},
         "报表格式为空"},
        {"empty document", "ClientSubmitDoc", {{str("strSessionID"), session}, {str("strRecordID"), fees}}, "文档为空"},
        {"report of no record",
         "ClientSubmitRPX",
         {{str("strSessionID"), session}, {str("strFormatXml"), rpx}},
         "缺少参数 strRecordID"},
        {"unknown printer",
         "ServerPrintRPD",
         {{str("strSessionID"), session},
          {str("strRecordID"), fees},
          {str("strDataType"), str("bdsy")},
          {str("strFormatXml"), rpx},
          {str("strPrinterName"), str("no such printer")}},
         "服务器上没有打印机：no such printer"},
        {"copies not a number",
         "ServerPrintRPD",
         {{str("strSessionID"), session},
          {str("strRecordID"), fees},
          {str("strDataType"), str("bdsy")},
          {str("strFormatXml"), rpx},
          {str("strPrinterName"), str("kestrow printer")},
          {str("intCopies"), str("two")}},
         "打印份数无效：two"},
        {"print without template",
         "ServerPrintRPD",
         {{str("strSessionID"), session},
          {str("strRecordID"), fees},
          {str("strDataType"), str("bdsy")},
          {str("strFormatXml"), str("x")},
          {str("strPrinterName"), str("kestrow printer")}},
         "报表格式无效"},
        {"print of a missing record",
         "ServerPrintRPD",
         {{str("strSessionID"), session},
          {str("strRecordID"), str("NO-REC")},
          {str("strDataType"), str("bdsy")},
          {str("strFormatXml"), rpx},
          {str("strPrinterName"), str("kestrow printer")}},
         "没有找到报表数据：类型 bdsy，记录 NO-REC"},
        {"print of an unknown kind",
         "ServerPrintRPD",
         {{str("strSessionID"), session}, {str("strRecordID"), fees}, {str("strDataType"), str("lab")}},
         "无效的数据类型：lab"},
    };
    // Taken before the cases, because other tests in the suite may already have added jobs.
    const qint64 jobs = rows("print_jobs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = call(str(c.operation), c.parameters);
        EXPECT_FALSE(answer.result(str(c.operation)));
        // A refusal still has the Result element, with a text other than "true", not a missing
        // element.
        EXPECT_TRUE(answer.fields.contains(str(c.operation) + str("Result")));
        // Only containment is checked, since the service may put more text around the reason.
        EXPECT_TRUE(answer["strErr"].contains(str(c.error))) << answer["strErr"].toStdString();
    }
    EXPECT_EQ(rows("print_jobs"), jobs) << "a refused print left a job";
}

TEST_F(ServiceProgram, GetRpxAnswersTheTemplateAndTheServersPrinters) {
    // The template ID is sent in lower case while the store has the ID import-template printed.
    const Answer answer =
        call(str("GetRPX"), {{str("strSessionID"), session}, {str("strTemplateID"), templateId.toLower()}});
    ASSERT_TRUE(answer.result(str("GetRPX"))) << answer["strErr"].toStdString();
    EXPECT_EQ(answer["strFormatXml"], fileText(kExamples + str("/templates/lab_fees.rpx")));
    EXPECT_EQ(answer["blnAllowPrintToServer"], str("true"));
    // The names are '|'-separated; only the presence of the registry's printer is checked.
    EXPECT_TRUE(answer["strSrvPrtNames"].split(u'|').contains(str("kestrow printer")))
        << answer["strSrvPrtNames"].toStdString();
}

TEST_F(ServiceProgram, SaveRpxCreatesThenUpdatesTheSameTemplate) {
    // Texts as the client sends them: its escapes, ampersands bare, CR LF kept.
    const QString first = str("<Report><Name>A&B \"甲\" 'x' <1></Name>\r\n</Report>");
    const QString second = str("<Report><Name>第二版</Name></Report>");
    const qint64 before = rows("templates");
    // An empty strTemplateID asks for a new template; the answer's ID is an upper-case GUID.
    const Answer created = call(str("SaveRPX"), {{str("strSessionID"), session},
                                                 {str("strParentID"), str("P-9")},
                                                 {str("strTemplateID"), QString()},
                                                 {str("strRptName"), str("新报表")},
                                                 {str("strFormatXml"), first}});
    ASSERT_TRUE(created.result(str("SaveRPX"))) << created["strErr"].toStdString();
    const QString id = created["strTemplateID"];
    EXPECT_TRUE(
        QRegularExpression(str("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")).match(id).hasMatch())
        << id.toStdString();
    EXPECT_EQ(call(str("GetRPX"), {{str("strSessionID"), session}, {str("strTemplateID"), id}})["strFormatXml"], first);

    const Answer updated = call(str("SaveRPX"), {{str("strSessionID"), session},
                                                 {str("strParentID"), str("P-9")},
                                                 {str("strTemplateID"), id},
                                                 {str("strRptName"), str("改名")},
                                                 {str("strFormatXml"), second}});
    ASSERT_TRUE(updated.result(str("SaveRPX"))) << updated["strErr"].toStdString();
    EXPECT_EQ(updated["strTemplateID"], id);
    EXPECT_EQ(call(str("GetRPX"), {{str("strSessionID"), session}, {str("strTemplateID"), id}})["strFormatXml"],
              second);
    // Creating and then updating adds one row, not two.
    EXPECT_EQ(rows("templates"), before + 1);

    // An ID the lab system chose is kept.
    const Answer chosen = call(
        str("SaveRPX"),
        {{str("strSessionID"), session}, {str("strTemplateID"), str("LAB-TEMPLATE-7")}, {str("strFormatXml"), second}});
    EXPECT_EQ(chosen["strTemplateID"], str("LAB-TEMPLATE-7"));
}

TEST_F(ServiceProgram, SubmittedReportsAndDocumentsAreStored) {
    const qint64 reports = rows("submitted_reports");
    const QString record = str(kFeesRecord);
    // Adds one submitted report. The count is compared with the value taken before, since the
    // suite's store is shared.
    const Answer submitted = call(str("ClientSubmitRPX"), {{str("strSessionID"), session},
                                                           {str("strTemplateID"), templateId},
                                                           {str("strRecordID"), record},
                                                           {str("strDataType"), str("bdsy")},
                                                           {str("strRptName"), str("收费单")},
                                                           {str("strFormatXml"), str("<Report/>")}});
    EXPECT_TRUE(submitted.result(str("ClientSubmitRPX"))) << submitted["strErr"].toStdString();
    EXPECT_EQ(rows("submitted_reports"), reports + 1);

    // Sent as base64 text in strDocBase64 and later expected back unchanged from GetRPX.
    const QString document = str("0M8R4KGxGuEAAAAAAAAAAAAAAAAAAAAAPgADAP7/CQAGAAAA");
    const Answer saved = call(str("ClientSubmitDoc"), {{str("strSessionID"), session},
                                                       {str("strRecordID"), record},
                                                       {str("strDataType"), str("bdsy")},
                                                       {str("strTemplateID"), templateId},
                                                       {str("strRptName"), str("报告")},
                                                       {str("strDocBase64"), document}});
    EXPECT_TRUE(saved.result(str("ClientSubmitDoc"))) << saved["strErr"].toStdString();
    // The EditWord link names the record's stored report, which GetRPX answers.
    const CommandRun link =
        runCommand(folder->path(), {str("link"), str("editword"), str("bdsy"), record, str("--session"), session,
                                    str("--listen"), str("127.0.0.1:") + port, str("--db"), database});
    ASSERT_EQ(link.status, 0) << link.err.toStdString();
    const QStringList fields = link.out.split(str("%7C"));
    ASSERT_EQ(fields.size(), 7) << link.out.toStdString();
    EXPECT_EQ(fields[2], str("EditWord"));
    const Answer report =
        call(str("GetRPX"), {{str("strSessionID"), session}, {str("strTestRecordReportID"), fields[5]}});
    EXPECT_TRUE(report.result(str("GetRPX"))) << report["strErr"].toStdString();
    EXPECT_EQ(report["strFormatXml"], document);

    // ClientPrintRPX succeeds with nothing but a session.
    EXPECT_TRUE(call(str("ClientPrintRPX"), {{str("strSessionID"), session}}).result(str("ClientPrintRPX")));
}

TEST_F(ServiceProgram, ServerPrintPrintsTheRecordOnTheNamedPrinter) {
    // The folder where the registry set up by environmentIn has the printer write its pages.
    const QString pages = folder->filePath(str("home/Documents"));
    const Answer printed =
        call(str("ServerPrintRPD"), {{str("strSessionID"), session},
                                     {str("strRecordID"), str(kFeesRecord)},
                                     {str("strDataType"), str("BDSY")},
                                     {str("strRptName"), str("收费单")},
                                     {str("strFormatXml"), fileText(kExamples + str("/templates/lab_fees.rpx"))},
                                     {str("strPrinterName"), str("kestrow printer")},
                                     {str("intCopies"), str("1")},
                                     {str("strPages"), str("1-2")},
                                     {str("intColorMode"), str("1")},
                                     {str("intPrintQuality"), str("0")}});
    ASSERT_TRUE(printed.result(str("ServerPrintRPD"))) << printed["strErr"].toStdString();
    // The virtual printer writes one page file per page printed.
    const QFileInfoList files = QDir(pages).entryInfoList({str("*.emf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].fileName().endsWith(str("0001.emf"))) << files[0].fileName().toStdString();
    EXPECT_TRUE(files[1].fileName().endsWith(str("0002.emf"))) << files[1].fileName().toStdString();
    // Larger than 1000 bytes, so the pages are not empty files.
    for (const QFileInfo& file : files) EXPECT_GT(file.size(), 1000) << file.fileName().toStdString();
}

TEST_F(ServiceProgram, RequestsThatCannotBeReadGetFaults) {
    const struct {
        const char* name;
        QByteArray body;
        int status;
        const char* code;
    } cases[] = {
        {"not XML", "GetRPX", 400, "soap12:Sender"},
        {"empty", "", 400, "soap12:Sender"},
        {"cut short", clientEnvelope(str("GetRPX"), {{str("strSessionID"), session}}).chopped(30), 400,
         "soap12:Sender"},
        {"SOAP 1.1",
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><GetRPX "
         "xmlns=\"http://tempuri.org/\"/>"
         "</s:Body></s:Envelope>",
         500, "soap12:VersionMismatch"},
        {"unknown operation", clientEnvelope(str("DeleteEverything"), {{str("strSessionID"), session}}), 400,
         "soap12:Sender"},
        {"operation name in another case", clientEnvelope(str("getrpx"), {{str("strSessionID"), session}}), 400,
         "soap12:Sender"},
        {"another namespace", clientEnvelope(str("GetRPX"), {{str("strSessionID"), session}}, str("urn:other")), 400,
         "soap12:Sender"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpReply reply = send(serviceUrl, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.contentType, QByteArray("application/soap+xml; charset=utf-8"));
        EXPECT_TRUE(
            reply.body.contains("<soap12:Fault><soap12:Code><soap12:Value>" + QByteArray(c.code) + "</soap12:Value>"))
            << reply.body.toStdString();
    }
    // Still serving.
    EXPECT_TRUE(call(str("ClientPrintRPX"), {}).result(str("ClientPrintRPX")));
    // A GET to the service path gets 405.
    EXPECT_EQ(send(serviceUrl, {}, "GET").status, 405);
    // Any other path gets 404. "reportXasmx" differs from the service path only where the dot
    // stands, so the dot must match exactly.
    for (const char* other : {"other.asmx", "reportXasmx", "report.asmx/more"})
        EXPECT_EQ(send(QUrl(serviceUrl.toString().replace(str("report.asmx"), str(other))), {}).status, 404) << other;
}

TEST_F(ServiceProgram, ASecondServiceOnTheSamePortSaysItCannotListen) {
    // Gets a database of its own, so the running service's store is left as it is. The exit status
    // is 1 and the message is exact.
    const CommandRun second = runCommand(folder->path(), {str("serve"), str("--listen"), str("127.0.0.1:") + port,
                                                          str("--db"), folder->filePath(str("second.sqlite"))});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, str("kylis-service: cannot listen on 127.0.0.1:") + port +
                              str(" (in use, or not an address of this machine)"));
}

TEST_F(ServiceProgram, CommandsSayWhatIsWrong) {
    const QString db = folder->filePath(str("commands.sqlite"));
    QFile notJson(folder->filePath(str("not.json")));
    ASSERT_TRUE(notJson.open(QIODevice::WriteOnly));
    notJson.write("<html>");
    notJson.close();
    // Status 2 marks wrong arguments and 1 a failure with valid ones: unreadable data, a file that
    // is not report data, or an unknown session. Either way nothing goes to standard output. Each
    // case gets its own "--db", so none touches the suite's store.
    const struct {
        QStringList arguments;
        int status;
        const char* error;
    } cases[] = {
        {{str("import-data"), str("lab"), str("R1"), notJson.fileName()}, 2, "unknown data kind 'lab'"},
        {{str("import-data"), str("bdsy"), str("R1"), notJson.fileName()}, 1, "is not report data"},
        {{str("import-data"), str("bdsy"), str("R1"), folder->filePath(str("missing.json"))}, 1, "cannot read"},
        {{str("import-data"), str("bdsy"), str("R1")}, 2, "usage: kylis-service import-data"},
        {{str("link"), str("Open"), str("bdsy"), str("R1"), str("--listen"), str("127.0.0.1:8090")},
         2,
         "unknown command 'Open'"},
        {{str("link"), str("Print"), str("lab"), str("R1")}, 2, "unknown data kind 'lab'"},
        {{str("link"), str("Print"), str("bdsy"), str("R|1")}, 2, "cannot carry"},
        {{str("link"), str("Print"), str("bdsy"), str("R1"), str("--listen"), str("127.0.0.1:0")}, 2, "--listen wants"},
        {{str("link"), str("Print"), str("bdsy"), str("R1"), str("--session"), str("NOPE")}, 1, "no session NOPE"},
        {{str("serve"), str("--listen"), str("localhost")}, 2, "--listen wants ADDRESS:PORT"},
        {{str("frobnicate")}, 2, "unknown command 'frobnicate'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandRun run = runCommand(folder->path(), c.arguments + QStringList{str("--db"), db});
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(str(c.error))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST_F(ServiceProgram, LinkIsTheLaunchLinkTheClientSplits) {
    const QString db = folder->filePath(str("links.sqlite"));
    const CommandRun sessionRun = runCommand(folder->path(), {str("add-session"), str("--db"), db});
    ASSERT_EQ(sessionRun.status, 0);
    // A session ID is 32 upper-case hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(str("^[0-9A-F]{32}$")).match(sessionRun.out).hasMatch())
        << sessionRun.out.toStdString();
    const CommandRun stored =
        runCommand(folder->path(), {str("import-template"), kExamples + str("/templates/lab_fees.rpx"), str("--id"),
                                    str("T-1"), str("--parent"), str("PARENT-1"), str("--db"), db});
    // "--id" keeps the given template ID and prints it.
    ASSERT_EQ(stored.out, str("T-1"));

    const CommandRun given =
        runCommand(folder->path(), {str("link"), str("print"), str("BDSY"), str("R-1"), str("T-1"), str("--session"),
                                    sessionRun.out, str("--listen"), str("127.0.0.1:9000"), str("--db"), db});
    EXPECT_EQ(given.status, 0) << given.err.toStdString();
    // The command "print" comes out as "Print" and the kind "BDSY" as "bdsy". The template's
    // parent PARENT-1 becomes the last field.
    EXPECT_EQ(given.out, str("KyLISClient://http://127.0.0.1:9000/%7C") + sessionRun.out +
                             str("%7CPrint%7Cbdsy%7CR-1%7CT-1%7CPARENT-1"));
    // A record with no data only gets a warning on standard error; the link is still printed with
    // status 0.
    EXPECT_TRUE(given.err.contains(str("warning: no bdsy data for record R-1"))) << given.err.toStdString();

    // Without a session one is made; without a template the field stays empty.
    const CommandRun fresh =
        runCommand(folder->path(), {str("link"), str("DesignRPD"), str("order"), str("R-2"), str("--listen"),
                                    str("[::1]:8090"), str("--parent"), str("P"), str("--db"), db});
    ASSERT_EQ(fresh.status, 0) << fresh.err.toStdString();
    // The IPv6 address keeps its brackets, and the empty template gives two adjacent "%7C". The
    // new session's ID is captured to check that it was stored.
    const auto match =
        QRegularExpression(
            str("^KyLISClient://http://\\[::1\\]:8090/%7C([0-9A-F]{32})%7CDesignRPD%7Corder%7CR-2%7C%7CP$"))
            .match(fresh.out);
    ASSERT_TRUE(match.hasMatch()) << fresh.out.toStdString();
    ServiceStore store;
    ASSERT_TRUE(store.open(db).ok());
    const auto known = store.hasSession(match.captured(1));
    EXPECT_TRUE(known.ok() && known.value());

    // Help exits 0 and prints on standard output.
    const CommandRun help = runCommand(folder->path(), {str("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(str("import-data KIND RECORD FILE.json")));
}

}  // namespace
}  // namespace ky::lis

int main(int argc, char** argv) {
    // QNetworkAccessManager, QEventLoop and QProcess need an application object, so it must exist
    // before any test runs.
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
