// The client against a scripted report service on the loopback, with the
// report object's window offscreen: start-up requests, the answers and how
// each is handled, the report opening in either order of answers, saves,
// submissions and server prints, and failures that end the client.

#include "lisclient/client_log.h"
#include "lisclient/main_window.h"
#include "lisclient/protocol/soap_envelope.h"
#include "platform/base64.h"
#include "platform/com_error.h"
#include "platform/component_runtime.h"
#include "report/api/rpd.h"
#include "report/designer/window/design_window.h"
#include "report/word/word_bridge.h"
#include "tests/lisclient/fake_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace ky::lisclient {
namespace {

using test::answerEnvelope;
using test::FakeService;
using test::parameterOf;
using test::ScriptedReply;

// Reads an example file from the KY_EXAMPLES folder as UTF-8. The check is an EXPECT, since this
// function returns a value; a failed open yields empty text and the test fails later.
QString exampleText(const QString& name) {
    QFile file(QStringLiteral(KY_EXAMPLES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// An HTTP 200 answer to a data request. Its Result text defaults to "true" and it carries the
// blood-count example JSON as strReturnJson. The operation name must be the one the client sent.
ScriptedReply dataAnswer(const QString& operation = QStringLiteral("GetBDSYRecordSet"), const char* result = "true") {
    return {200, "OK", answerEnvelope(operation, result,
                                      {{QStringLiteral("strReturnJson"), exampleText(QStringLiteral("data/blood_count.json"))}})};
}

// An HTTP 200 GetRPX answer carrying the example template. It allows server printing ("True"),
// which the first test checks through AllowPrintToServer, and names one printer.
ScriptedReply templateAnswer(const char* result = "true") {
    return {200, "OK", answerEnvelope(QStringLiteral("GetRPX"), result,
                                      {{QStringLiteral("strFormatXml"), exampleText(QStringLiteral("templates/blood_count.rpx"))},
                                       {QStringLiteral("blnAllowPrintToServer"), QStringLiteral("True")},
                                       {QStringLiteral("strSrvPrtNames"), QStringLiteral("检验科打印机")}})};
}

// Returns the first visible design window among top-level widgets, or nullptr when no report
// window is shown; the failure tests rely on that null.
designer::DesignWindow* reportWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<designer::DesignWindow*>(widget); window && window->isVisible()) return window;
    return nullptr;
}

class ClientFlowTest : public testing::Test {
protected:
    void SetUp() override {
        // No registered component: the client makes the report object it was built with.
        qputenv("KY_REGISTRY", (registryFolder_.path() + QStringLiteral("/registry.reg")).toUtf8());
        // Without the variable the client uses its own timeout; tests that need a request to
        // expire set it to one second.
        qunsetenv("KY_LIS_TIMEOUT_S");
        // Collects every line the client logs, both "status: " and "message: " lines, so tests can
        // check their order by index.
        setLogSink([this](const QString& line) { log << line; });
        // Every message box is answered with its default button (Return), and noted.
        QObject::connect(&boxPoll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            // A new box has its text recorded once and the Return counter reset. lastBox_ is a
            // QPointer, so a deleted box reads as null and is never taken for the next one.
            if (box != lastBox_) {
                boxes << box->text();
                lastBox_ = box;
                returnsSent_ = 0;
            }
            // A box that Return does not close is clicked after a few tries, so no test waits on it.
            if (answerWithReturn && returnsSent_++ < 5) {
                // As a person answers: the key goes to the box's focus widget.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
                QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                QCoreApplication::sendEvent(target, &press);
                QCoreApplication::sendEvent(target, &release);
                return;
            }
            // The default button is clicked, or else the first button; a box with no buttons is
            // left open.
            QAbstractButton* button = box->defaultButton();
            if (!button) button = box->buttons().value(0);
            if (button) button->click();
        });
        boxPoll_.start(20);
    }

    // releaseAll runs before the client is destroyed. Flushing DeferredDelete destroys windows
    // scheduled with deleteLater now, so reportWindow() in the next test cannot find them. The log
    // sink captures this fixture, so it is cleared.
    void TearDown() override {
        if (client) client->releaseAll();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setLogSink({});
        qunsetenv("KY_LIS_TIMEOUT_S");
    }

    void start(const QString& rest) {
        client = std::make_unique<MainWindow>();
        client->setEndProgram([this](int code) { ended = code; });
        client->start(QStringLiteral("KyLISClient://") + rest);
    }
    // Fields follow the service address in this order: session S1, command, data kind, record R1,
    // template, parent P1. For example, link("Print", "bdsy", "T1") gives
    // "<address>|S1|Print|bdsy|R1|T1|P1". An empty template ID leaves an empty field.
    QString link(const QString& command, const QString& kind, const QString& templateId) const {
        return service.address() + QStringLiteral("|S1|%1|%2|R1|%3|P1").arg(command, kind, templateId);
    }

    // Lets events run until the condition holds; false after the bound.
    static bool waitFor(const std::function<bool()>& condition, int ms = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // Runs the event loop for a fixed time. It is used before checking that something did not
    // happen, such as a box or an answer that arrives late.
    static void letEventsRun(int ms) {
        waitFor([] { return false; }, ms);
    }
    // The report object's open window, found by its handle as a host finds it.
    QWidget* reportWidget() const {
        // A handle of zero or less means the report object has no window yet.
        if (!client || !client->report() || client->report()->hWnd() <= 0) return nullptr;
        QWidget* window = QWidget::find(static_cast<WId>(client->report()->hWnd()));
        return window && window->isVisible() ? window : nullptr;
    }
    bool reportOpened() const { return reportWidget() != nullptr; }
    // Index of the first exact match, or -1. EXPECT_GE(…, 0) therefore tests that a line is
    // present, and comparing two indices tests their order.
    qsizetype logIndex(const QString& line) const { return log.indexOf(line); }

    FakeService service;
    std::unique_ptr<MainWindow> client;
    // Empty until the client calls its end hook; it then holds the exit code: 0 after a normal
    // Quit and 1 after a failure in these tests.
    std::optional<int> ended;
    QStringList log;
    // Texts of the message boxes in the order they appeared, recorded by the poll timer.
    QStringList boxes;
    // Makes the poll answer with the Return key, as a person would, instead of clicking the
    // default button.
    bool answerWithReturn = false;

private:
    QTemporaryDir registryFolder_;
    QTimer boxPoll_;
    // The box last seen, so each box's text is recorded once even though the poll visits it every
    // 20 ms.
    QPointer<QMessageBox> lastBox_;
    // Return presses sent to the current box, reset for each new box.
    int returnsSent_ = 0;
};

TEST_F(ClientFlowTest, PrintLinkSendsBothRequestsAndOpensThePreview) {
    service.script(QStringLiteral("GetBDSYRecordSet"), {dataAnswer()});
    service.script(QStringLiteral("GetRPX"), {templateAnswer()});
    start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QStringLiteral("T1")));
    // Waits for either outcome, so the ASSERT_FALSE below can tell an early end apart from a
    // timeout.
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
    ASSERT_FALSE(ended);

    ASSERT_EQ(service.requests().size(), 2u);
    for (const auto& request : service.requests()) {
        // Both requests go to the same path with a ?WSDL query, use the SOAP 1.2 content type, and
        // carry no Upgrade header in any letter case.
        EXPECT_EQ(request.requestLine, "POST /kylisclient/report.asmx?WSDL HTTP/1.1");
        EXPECT_TRUE(request.headers.contains("Content-Type: application/soap+xml; charset=utf-8")) << request.headers.constData();
        EXPECT_FALSE(request.headers.toLower().contains("upgrade")) << request.headers.constData();
    }
    const LaunchState& state = client->launchState();
    // Rebuilds the body the client should have sent from its own launch state, so each recorded
    // body is compared byte for byte.
    const auto sent = [](const SoapCall& call) {
        return BuildSoapRequest(operationName(call.operation), call.parameters).toUtf8();
    };
    EXPECT_EQ(service.requestsFor(QStringLiteral("GetBDSYRecordSet")).at(0).body, sent(dataRequest(state)));
    EXPECT_EQ(service.requestsFor(QStringLiteral("GetRPX")).at(0).body, sent(templateRequest(state)));

    // No component is registered in this test's store, so the report object was made directly
    // rather than through its ProgID.
    EXPECT_FALSE(client->reportByProgId());
    EXPECT_FALSE(reportWindow()->isDesignMode());
    EXPECT_TRUE(client->report()->AllowPrintToServer());
    // The parsing status is the very first line logged.
    EXPECT_EQ(log.value(0), QStringLiteral("status: 请稍后，正在解析参数......"));
    EXPECT_GE(logIndex(QStringLiteral("status: 解析参数成功，发送获取报表格式请求......")), 0);
    EXPECT_GE(logIndex(QStringLiteral("status: 报表格式和数据准备完毕，正在生成预览......")), 0);
    // Once the preview is open, the client's own status window is minimised.
    EXPECT_TRUE(client->isMinimized());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();

    // Closing the report window runs its close sequence; Quit ends the client.
    reportWindow()->close();
    ASSERT_TRUE(waitFor([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, 0);
}

TEST_F(ClientFlowTest, RegisteredComponentMakesTheReportObject) {
    // Registered as an installation registers it, into this test's registry store.
    auto library = com::ComponentLibrary::open(QStringLiteral(KY_COMPONENT_LIBRARY));
    ASSERT_TRUE(library) << library.error().toStdString();
    ASSERT_EQ(library.value()->registerServer(), hresult::ok);
    library = Failure{};  // the client loads it on its own
    service.script(QStringLiteral("GetBDSYRecordSet"), {dataAnswer()});
    service.script(QStringLiteral("GetRPX"), {templateAnswer()});
    start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QStringLiteral("T1")));
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
    // After registration the client makes the report object through its ProgID.
    EXPECT_TRUE(client->reportByProgId());
    // Closed through the report object's own window handle, as a host would close it.
    reportWidget()->close();
    ASSERT_TRUE(waitFor([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, 0);
}

TEST_F(ClientFlowTest, TemplateAnswerBeforeDataAnswer) {
    // Delaying the data answer by 500 ms makes the template answer arrive first, so the client
    // logs that it is still waiting for data.
    ScriptedReply slowData = dataAnswer();
    slowData.delayMs = 500;
    service.script(QStringLiteral("GetBDSYRecordSet"), {slowData});
    service.script(QStringLiteral("GetRPX"), {templateAnswer()});
    // The kind is given in capitals, and the scripted GetBDSYRecordSet answer must still be the
    // one requested for the preview to open.
    start(link(QStringLiteral("Print"), QStringLiteral("BDSY"), QStringLiteral("T1")));
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
    const qsizetype waiting = logIndex(QStringLiteral("status: 设置报表格式成功，仍在等待报表数据......"));
    ASSERT_GE(waiting, 0) << log.join(u'\n').toStdString();
    // The data and format status lines must come after the waiting line, which shows the order of
    // handling.
    EXPECT_GT(logIndex(QStringLiteral("status: 数据获取成功，解析数据和格式......")), waiting);
    EXPECT_GT(logIndex(QStringLiteral("status: 设置报表数据和格式成功，打开预览界面......")), waiting);
    EXPECT_FALSE(ended);
}

TEST_F(ClientFlowTest, DataAnswerBeforeTemplateAnswer) {
    ScriptedReply slowTemplate = templateAnswer();
    slowTemplate.delayMs = 500;
    service.script(QStringLiteral("GetBDSYRecordSet"), {dataAnswer()});
    service.script(QStringLiteral("GetRPX"), {slowTemplate});
    // The command is in lower case here and is still taken as Print.
    start(link(QStringLiteral("print"), QStringLiteral("bdsy"), QStringLiteral("T1")));
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
    // The mirror of the previous test: the data is set first and the client logs that it is
    // waiting for the format.
    const qsizetype waiting = logIndex(QStringLiteral("status: 设置报表数据成功，仍在等待报表格式......"));
    ASSERT_GE(waiting, 0) << log.join(u'\n').toStdString();
    EXPECT_GT(logIndex(QStringLiteral("status: 格式获取成功，解析数据和格式......")), waiting);
}

TEST_F(ClientFlowTest, EmptyTemplateIdSendsOnlyTheDataRequestAndOpensANewDesign) {
    service.script(QStringLiteral("GetTestRecordSet"), {dataAnswer(QStringLiteral("GetTestRecordSet"))});
    start(link(QStringLiteral("Print"), QStringLiteral("test"), QString()));
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
    // With an empty template field no GetRPX request is sent; the kind "test" maps to
    // GetTestRecordSet.
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].operation, QStringLiteral("GetTestRecordSet"));
    // With no template the client opens a new design, even though the command is Print.
    EXPECT_TRUE(reportWindow()->isDesignMode());
    EXPECT_TRUE(client->report()->AllowSubmitRPT());  // test data
    EXPECT_GE(logIndex(QStringLiteral("status: 数据准备完毕，新建报表模板......")), 0);
}

TEST_F(ClientFlowTest, DesignRpdOpensTheTemplateInDesignMode) {
    service.script(QStringLiteral("GetOrderRecordset"), {dataAnswer(QStringLiteral("GetOrderRecordset"))});
    service.script(QStringLiteral("GetRPX"), {templateAnswer()});
    // DesignRPD with the kind "order" requests GetOrderRecordset and opens the stored template for
    // design.
    start(link(QStringLiteral("DesignRPD"), QStringLiteral("order"), QStringLiteral("T1")));
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
    EXPECT_TRUE(reportWindow()->isDesignMode());
    // Submitting is allowed for the "test" kind but not for "order".
    EXPECT_FALSE(client->report()->AllowSubmitRPT());
}

TEST_F(ClientFlowTest, ResultTextsThatCountAsTrue) {
    // Each of these Result texts must count as success for both answers; each round scripts fresh
    // answers and starts a new client.
    for (const char* result : {"true", "TRUE", "-1"}) {
        SCOPED_TRACE(result);
        service.script(QStringLiteral("GetBDSYRecordSet"), {dataAnswer(QStringLiteral("GetBDSYRecordSet"), result)});
        service.script(QStringLiteral("GetRPX"), {templateAnswer(result)});
        start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QStringLiteral("T1")));
        ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
        EXPECT_FALSE(ended);
        // The same clean-up as TearDown, so the next round's client starts alone and
        // reportWindow() finds no old window.
        client->releaseAll();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One start-up failure: the replies scripted for the data request and for GetRPX, plus the
// expected status line and box text.
struct FailureCase {
    const char* name;
    std::vector<ScriptedReply> data;
    std::vector<ScriptedReply> format;
    QString status;   // a status line expected, empty: none
    // An empty expected message passes both when no box appears and when a box has empty text,
    // since value(0) on an empty list returns an empty string.
    QString message;  // the message box expected
};

TEST_F(ClientFlowTest, FailuresOfTheStartUpRequestsEndTheClient) {
    // A reply that is never sent, so the request can only end by the client's timeout.
    ScriptedReply never;
    never.never = true;
    // HTTP 500 gives its code and reason phrase in both the status line and the box. A false
    // Result shows strErr. A missing Result shows nothing. A request that is never answered ends
    // after one second with error number 0.
    const FailureCase cases[] = {
        {"HTTP 500", {{500, "Internal Server Error", "<html/>"}}, {templateAnswer()},
         QStringLiteral("出错了！错误号500，Internal Server Error"), QStringLiteral("服务器错误:500\nInternal Server Error")},
        {"false with strErr",
         {dataAnswer()},
         {{200, "OK", answerEnvelope(QStringLiteral("GetRPX"), "false", {{QStringLiteral("strErr"), QStringLiteral("模板不存在")}})}},
         QString(), QStringLiteral("模板不存在")},
        {"result missing",
         {{200, "OK", answerEnvelope(QStringLiteral("GetBDSYRecordSet"), nullptr,
                                     {{QStringLiteral("strReturnJson"), QStringLiteral("[]")}})}},
         {templateAnswer()}, QString(), QString()},
        {"never answers", {never}, {templateAnswer()}, QStringLiteral("出错了！错误号0，请求超时"),
         QStringLiteral("服务器错误:0\n请求超时")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each start, so the never-answered case ends after one second.
        qputenv("KY_LIS_TIMEOUT_S", "1");
        service.script(QStringLiteral("GetBDSYRecordSet"), c.data);
        service.script(QStringLiteral("GetRPX"), c.format);
        // The fixture is shared across rounds, so the recorders and the exit code are reset first.
        log.clear();
        boxes.clear();
        ended.reset();
        start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QStringLiteral("T1")));
        ASSERT_TRUE(waitFor([&] { return ended.has_value(); }));
        EXPECT_EQ(*ended, 1);
        if (!c.status.isEmpty()) EXPECT_GE(logIndex(QStringLiteral("status: ") + c.status), 0) << log.join(u'\n').toStdString();
        EXPECT_EQ(boxes.value(0), c.message);
        // The first "message: " line is the box text on one line. For example,
        // "服务器错误:500\nInternal Server Error" is logged with a literal backslash-n.
        EXPECT_EQ(log.filter(QStringLiteral("message: ")).value(0), QStringLiteral("message: ") + oneLine(c.message));
        EXPECT_FALSE(reportWindow());
        client->releaseAll();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClientFlowTest, ARefusedConnectionEndsTheClient) {
    // Listening on port 0 takes a free port; closing the server again leaves a port where the
    // connection is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    // The template field is empty, so only the data request is tried.
    start(QStringLiteral("http://127.0.0.1:%1/|S1|Print|bdsy|R1||P1").arg(port));
    ASSERT_TRUE(waitFor([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, 1);
    // A refused connection is reported as server error 0, followed by the network error text.
    EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("服务器错误:0\n"))) << boxes.join(u'|').toStdString();
}

TEST_F(ClientFlowTest, HttpsVerifiesTheServersCertificate) {
    const QString tls = QStringLiteral(KY_TLS_FIXTURES "/");
    // Given a certificate and key, the service listens over TLS and its address starts with https.
    FakeService secure(tls + QStringLiteral("self_signed_cert.pem"), tls + QStringLiteral("self_signed_key.pem"));
    secure.script(QStringLiteral("GetBDSYRecordSet"), {dataAnswer()});
    const QString rest = secure.address() + QStringLiteral("|S1|Print|bdsy|R1||P1");
    ASSERT_TRUE(rest.startsWith(QStringLiteral("https://")));

    // A certificate nobody trusts: the handshake fails and nothing is sent.
    start(rest);
    ASSERT_TRUE(waitFor([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, 1);
    EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("服务器错误:0\n"))) << boxes.join(u'|').toStdString();
    // The handshake fails before any request is written, so the service records nothing.
    EXPECT_TRUE(secure.requests().empty());
    client->releaseAll();
    client.reset();

    // Once the system trusts it, the same service is reached.
    QFile certificate(tls + QStringLiteral("self_signed_cert.pem"));
    ASSERT_TRUE(certificate.open(QIODevice::ReadOnly));
    // The self-signed certificate is added to the process-wide default CA list, and the original
    // list is put back once the report opens.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificates(QSslCertificate::fromData(certificate.readAll(), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(trusting);
    ended.reset();
    start(rest);
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
    QSslConfiguration::setDefaultConfiguration(original);
    EXPECT_FALSE(ended);
    // The template field is empty, so one data request is the whole exchange.
    EXPECT_EQ(secure.requests().size(), 1u);
}

TEST_F(ClientFlowTest, BadJsonDataIsShownAndEndsTheClient) {
    service.script(QStringLiteral("GetBDSYRecordSet"),
                   {{200, "OK", answerEnvelope(QStringLiteral("GetBDSYRecordSet"), "true",
                                               {{QStringLiteral("strReturnJson"), QStringLiteral("{nonsense")}})}});
    // The template field is empty, so the malformed JSON is the only answer and it alone decides
    // the outcome.
    start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QString()));
    ASSERT_TRUE(waitFor([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, 1);
    // Exactly one box with some text is shown, and the client ends with 1 without opening a
    // report.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes[0].isEmpty());
    EXPECT_FALSE(reportWindow());
}

TEST_F(ClientFlowTest, AnswersThatAreNotReadAreIgnored) {
    // The four bodies are: the right answer with the operation name in lower case, truncated XML,
    // text that is not XML, and an answer for another operation name. None of them is taken as the
    // GetRPX answer.
    const QByteArray bodies[] = {
        answerEnvelope(QStringLiteral("getrpx"), "true", {{QStringLiteral("strFormatXml"), QStringLiteral("<Report/>")}}),
        "<soap:Envelope><soap:Body><GetRPXResponse><GetRPXResult>true",
        "not xml",
        answerEnvelope(QStringLiteral("GetRPXX"), "true"),
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        service.script(QStringLiteral("GetBDSYRecordSet"), {dataAnswer()});
        service.script(QStringLiteral("GetRPX"), {{200, "OK", body}});
        log.clear();
        start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QStringLiteral("T1")));
        // After the data is set, 300 ms more gives the unread template answer time to be handled
        // before the state is checked.
        ASSERT_TRUE(waitFor([&] { return client->dataReady() || ended; }));
        letEventsRun(300);
        EXPECT_FALSE(ended);
        EXPECT_FALSE(reportWindow());
        // The client stays waiting for the format, with no box and without ending.
        EXPECT_EQ(client->processDesc(), QStringLiteral("设置报表数据成功，仍在等待报表格式......"));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        client->releaseAll();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClientFlowTest, LinkErrorsSendNothing) {
    const struct {
        QString rest;
        QString message;
        int exitCode;
    } cases[] = {
        {QStringLiteral("ftp://127.0.0.1/|S1|Print|bdsy|R1|T1|P1"),
         QStringLiteral("KyLISClient://ftp://127.0.0.1/|S1|Print|bdsy|R1|T1|P1\n获取参数错误"), 1},
        {service.address() + QStringLiteral("|S1|Print|patient|R1|T1|P1"), QStringLiteral("无效的命令格式"), 1},
        {service.address() + QStringLiteral("|S1|Export|bdsy|R1|T1|P1"), QStringLiteral("暂时不支持的命令"), 1},
        {service.address() + QStringLiteral("|S1|Print|bdsy|R1|T1"), QStringLiteral("Print参数错误"), 1},
        {service.address() + QStringLiteral("|S1|Print"),
         QStringLiteral("KyLISClient://") + service.address() + QStringLiteral("|S1|Print\n获取参数错误"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest.toStdString());
        boxes.clear();
        ended.reset();
        start(c.rest);
        // The end hook has already run when start returns, before any event is processed.
        EXPECT_EQ(ended, c.exitCode);
        EXPECT_TRUE(client->isHidden());
        // The box appears only after start returns, so events run before the boxes are compared.
        letEventsRun(100);
        EXPECT_EQ(boxes, QStringList{c.message});
        EXPECT_TRUE(service.requests().empty());
        client->releaseAll();
        client.reset();
    }
}

TEST_F(ClientFlowTest, SavesSendSaveRpxAndKeepTheTemplateIdTheServerReturns) {
    service.script(QStringLiteral("GetRWDRecordset"), {dataAnswer(QStringLiteral("GetRWDRecordset"))});
    service.script(QStringLiteral("GetRPX"), {templateAnswer()});
    ScriptedReply never;
    never.never = true;
    // The SaveRPX answers are used one per save in this order: true with T2, false with an error,
    // a lower-case response element under another envelope namespace with TRUE and T3, and no
    // answer at all.
    service.script(QStringLiteral("SaveRPX"),
                   {{200, "OK", answerEnvelope(QStringLiteral("SaveRPX"), "true", {{QStringLiteral("strTemplateID"), QStringLiteral("T2")}})},
                    {200, "OK", answerEnvelope(QStringLiteral("SaveRPX"), "false", {{QStringLiteral("strErr"), QStringLiteral("无权保存")}})},
                    // The letter case of the element does not matter here.
                    {200, "OK", "<s:Envelope xmlns:s=\"x\"><s:Body><saverpxresponse><SaveRPXResult>TRUE</SaveRPXResult>"
                                "<strTemplateID>T3</strTemplateID></saverpxresponse></s:Body></s:Envelope>"},
                    never});
    start(link(QStringLiteral("DesignRPD"), QStringLiteral("rwd"), QStringLiteral("T1")));
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));
    designer::DesignWindow* window = reportWindow();

    // The save waits for its answer before returning, so the request and the new template ID are
    // checked without waiting.
    window->saveTemplate();
    auto saves = service.requestsFor(QStringLiteral("SaveRPX"));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(parameterOf(saves[0], QStringLiteral("strSessionID")), QStringLiteral("S1"));
    EXPECT_EQ(parameterOf(saves[0], QStringLiteral("strParentID")), QStringLiteral("P1"));
    EXPECT_EQ(parameterOf(saves[0], QStringLiteral("strTemplateID")), QStringLiteral("T1"));
    // parameterOf gives the parameter text as it appears in the body, so the template markup shows
    // as &lt;Report.
    EXPECT_TRUE(parameterOf(saves[0], QStringLiteral("strFormatXml")).contains(QStringLiteral("&lt;Report")));
    // The client keeps the template ID from the answer, so the next save sends T2.
    EXPECT_EQ(client->launchState().templateId, QStringLiteral("T2"));
    EXPECT_EQ(log.filter(QStringLiteral("status: 保存报表")),
              (QStringList{QStringLiteral("status: 保存报表......"), QStringLiteral("status: 保存报表成功！")}));
    EXPECT_TRUE(client->isHidden());

    log.clear();
    window->saveTemplate();
    saves = service.requestsFor(QStringLiteral("SaveRPX"));
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(parameterOf(saves[1], QStringLiteral("strTemplateID")), QStringLiteral("T2"));
    EXPECT_EQ(client->launchState().templateId, QStringLiteral("T2"));
    // A false answer keeps the ID that was sent and logs the failure status; its strErr is shown
    // in a box once events run.
    EXPECT_GE(logIndex(QStringLiteral("status: 保存报表失败")), 0);
    letEventsRun(100);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("无权保存")});

    window->saveTemplate();
    EXPECT_EQ(parameterOf(service.requestsFor(QStringLiteral("SaveRPX")).at(2), QStringLiteral("strTemplateID")),
              QStringLiteral("T2"));
    // The third save sent T2 and accepts the lower-case element and TRUE, so the ID becomes T3.
    EXPECT_EQ(client->launchState().templateId, QStringLiteral("T3"));

    // A save the service never answers ends within the limit, as a failed save.
    qputenv("KY_LIS_TIMEOUT_S", "1");
    log.clear();
    window->saveTemplate();
    // The expected lines, in order, are: saving, the timeout error with number 0, and failed. The
    // ID stays T3 and, unlike a start-up failure, the client does not end.
    EXPECT_EQ(log.filter(QStringLiteral("status: ")),
              (QStringList{QStringLiteral("status: 保存报表......"), QStringLiteral("status: 出错了！错误号0，请求超时"),
                           QStringLiteral("status: 保存报表失败")}));
    EXPECT_EQ(client->launchState().templateId, QStringLiteral("T3"));
    EXPECT_FALSE(ended);
}

TEST_F(ClientFlowTest, AnswerRulesOfSynchronousSaves) {
    ScriptedReply never;
    never.never = true;
    // The start-up requests stay unanswered: only the saves are looked at.
    service.script(QStringLiteral("GetBDSYRecordSet"), {never});
    service.script(QStringLiteral("GetRPX"), {never});
    start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QStringLiteral("T1")));
    const struct {
        const char* name;
        ScriptedReply reply;
        bool isOk;
        // A message that is an empty but not null string expects one box with empty text; a null
        // message expects no box at all, since isNull tells them apart below.
        QStringList statuses;  // after "保存报表......"
        QString message;
        QString templateId;
    } cases[] = {
        // Failures first: the template ID stays; then successes change it.
        {"false", {200, "OK", answerEnvelope(QStringLiteral("SaveRPX"), "false", {{QStringLiteral("strErr"), QStringLiteral("名称重复")}})},
         false, {QStringLiteral("保存报表失败")}, QStringLiteral("名称重复"), QStringLiteral("T1")},
        {"result missing, name in capitals", {200, "OK", answerEnvelope(QStringLiteral("SAVERPX"), nullptr)}, false,
         {QStringLiteral("保存报表失败")}, QStringLiteral(""), QStringLiteral("T1")},
        {"another operation's answer", {200, "OK", answerEnvelope(QStringLiteral("GetRPX"), "false")}, true, {}, QString(),
         QStringLiteral("T1")},
        {"malformed", {200, "OK", "<soap:Envelope><soap:Body><SaveRPXResponse>"}, true, {}, QString(), QStringLiteral("T1")},
        {"HTTP 500", {500, "Internal Server Error", answerEnvelope(QStringLiteral("SaveRPX"), "true")}, false,
         {QStringLiteral("保存报表失败")}, QString(), QStringLiteral("T1")},
        {"true", {200, "OK", answerEnvelope(QStringLiteral("SaveRPX"), "true", {{QStringLiteral("strTemplateID"), QStringLiteral("T2")}})},
         true, {QStringLiteral("保存报表成功！")}, QString(), QStringLiteral("T2")},
        {"true without an ID", {200, "OK", answerEnvelope(QStringLiteral("SaveRPX"), "-1")}, true,
         {QStringLiteral("保存报表成功！")}, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.script(QStringLiteral("SaveRPX"), {c.reply});
        log.clear();
        boxes.clear();
        QString name = QStringLiteral("血常规"), xml = QStringLiteral("<Report/>");
        StreamPtr stream;
        bool isOk = true;
        // R_SaveFormat returns only when the answer, a failure or the end of the wait settles it,
        // and it sets isOk.
        client->R_SaveFormat(name, xml, stream, isOk);
        letEventsRun(60);
        EXPECT_EQ(isOk, c.isOk) << log.join(u'\n').toStdString();
        EXPECT_EQ(log.filter(QStringLiteral("status: ")), QStringList{QStringLiteral("status: 保存报表......")} +
                                                              [&] {
                                                                  QStringList lines;
                                                                  for (const QString& s : c.statuses) lines << QStringLiteral("status: ") + s;
                                                                  return lines;
                                                              }());
        EXPECT_EQ(boxes, c.message.isNull() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(client->launchState().templateId, c.templateId);
        const auto sent = service.requestsFor(QStringLiteral("SaveRPX")).back();
        EXPECT_EQ(parameterOf(sent, QStringLiteral("strRptName")), name);
        // The sent markup appears escaped in the body, so <Report/> reads back as &lt;Report/&gt;.
        EXPECT_EQ(parameterOf(sent, QStringLiteral("strFormatXml")), QStringLiteral("&lt;Report/&gt;"));
        EXPECT_TRUE(client->isHidden());
    }
    EXPECT_FALSE(ended);
}

TEST_F(ClientFlowTest, SubmitAndServerPrintGoToTheServiceAndTheirAnswersAreShown) {
    service.script(QStringLiteral("GetTestRecordSet"), {dataAnswer(QStringLiteral("GetTestRecordSet"))});
    service.script(QStringLiteral("GetRPX"), {templateAnswer()});
    // ClientSubmitRPX is answered true and then false with an error; ServerPrintRPD is answered
    // true and then with 503 and an empty body.
    service.script(QStringLiteral("ClientSubmitRPX"),
                   {{200, "OK", answerEnvelope(QStringLiteral("ClientSubmitRPX"), "true")},
                    {200, "OK", answerEnvelope(QStringLiteral("ClientSubmitRPX"), "false", {{QStringLiteral("strErr"), QStringLiteral("已提交过")}})}});
    service.script(QStringLiteral("ServerPrintRPD"),
                   {{200, "OK", answerEnvelope(QStringLiteral("ServerPrintRPD"), "true")},
                    {503, "Service Unavailable", {}}});
    start(link(QStringLiteral("Print"), QStringLiteral("test"), QStringLiteral("T1")));
    ASSERT_TRUE(waitFor([&] { return reportOpened() || ended; }));

    // Submitting does not wait, so the test waits for the box that shows the answer.
    reportWindow()->submit();
    ASSERT_TRUE(waitFor([&] { return !boxes.isEmpty(); }));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("提交报表成功")});
    const auto submit = service.requestsFor(QStringLiteral("ClientSubmitRPX")).at(0);
    EXPECT_EQ(parameterOf(submit, QStringLiteral("strTemplateID")), QStringLiteral("T1"));
    EXPECT_EQ(parameterOf(submit, QStringLiteral("strRecordID")), QStringLiteral("R1"));
    EXPECT_EQ(parameterOf(submit, QStringLiteral("strDataType")), QStringLiteral("test"));
    EXPECT_TRUE(parameterOf(submit, QStringLiteral("strFormatXml")).startsWith(QStringLiteral("&lt;")));
    reportWindow()->submit();
    ASSERT_TRUE(waitFor([&] { return boxes.size() == 2; }));
    EXPECT_EQ(boxes.value(1), QStringLiteral("已提交过"));

    QString name = QStringLiteral("血常规"), xml = QStringLiteral("<Report/>"), printer = QStringLiteral("检验科"),
            pages = QStringLiteral("1-2");
    // The arguments after the printer are 2 copies, the page text, colour mode 1 and print quality
    // 600, and they are sent as the integer parameters below.
    client->R_PrintToServer(name, xml, printer, 2, pages, 1, 600);
    ASSERT_TRUE(waitFor([&] { return log.contains(QStringLiteral("status: 在服务器上打印成功..")); }));
    const auto print = service.requestsFor(QStringLiteral("ServerPrintRPD")).at(0);
    // The whole body is compared, so the parameter order must be exactly this one.
    EXPECT_EQ(print.body,
              BuildSoapRequest(QStringLiteral("ServerPrintRPD"),
                               {{QStringLiteral("strSessionID"), QStringLiteral("S1")},
                                {QStringLiteral("strRecordID"), QStringLiteral("R1")},
                                {QStringLiteral("strDataType"), QStringLiteral("test")},
                                {QStringLiteral("strRptName"), name},
                                {QStringLiteral("strFormatXml"), xml},
                                {QStringLiteral("strPrinterName"), printer},
                                {QStringLiteral("intCopies"), 2},
                                {QStringLiteral("strPages"), pages},
                                {QStringLiteral("intColorMode"), 1},
                                {QStringLiteral("intPrintQuality"), 600}})
                  .toUtf8());
    EXPECT_TRUE(client->isHidden());

    // A later request's failure hides the status window but does not end the client.
    client->R_PrintToServer(name, xml, printer, 1, pages, 1, 600);
    ASSERT_TRUE(waitFor([&] { return boxes.size() == 3; }));
    // A non-200 status is shown as server error, the code, a line break and the reason phrase.
    EXPECT_EQ(boxes.value(2), QStringLiteral("服务器错误:503\nService Unavailable"));
    EXPECT_TRUE(client->isHidden());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(reportWindow());
}

TEST_F(ClientFlowTest, WordCommandsOpenTheStoredDocumentAndSendEachSaveInTheOffice) {
    // Skipped unless both the LibreOffice program and the office helper next to the test binary
    // are found.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
        word::findOfficeHelper({QCoreApplication::applicationDirPath()}).isEmpty())
        GTEST_SKIP() << "LibreOffice or kyword-office is missing";
    // Tells the Word bridge to run without a visible office window.
    qputenv("KY_WORD_HEADLESS", "1");
    QFile fixture(QStringLiteral(KY_EXAMPLES "/word/lab_report.docx"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The stored document travels base64-encoded with a "base64:" prefix in strFormatXml, just
    // like a template.
    const QString stored = encodeBase64(fixture.readAll());
    const struct {
        QString command;
        QString operation;
        QString documentParameter;
        bool filled;
    } cases[] = {
        {QStringLiteral("EditWord"), QStringLiteral("ClientSubmitDoc"), QStringLiteral("strDocBase64"), true},
        {QStringLiteral("DesignWord"), QStringLiteral("SaveRPX"), QStringLiteral("strFormatXml"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        ended.reset();
        service.script(QStringLiteral("GetTestRecordSet"), {dataAnswer(QStringLiteral("GetTestRecordSet"))});
        service.script(QStringLiteral("GetRPX"),
                       {{200, "OK", answerEnvelope(QStringLiteral("GetRPX"), "true",
                                                   {{QStringLiteral("strFormatXml"), QStringLiteral("base64:") + stored},
                                                    {QStringLiteral("blnAllowPrintToServer"), QStringLiteral("True")},
                                                    {QStringLiteral("strSrvPrtNames"), QStringLiteral("检验科打印机")}})}});
        service.script(c.operation, {{200, "OK", answerEnvelope(c.operation, "true")}});
        start(link(c.command, QStringLiteral("test"), QStringLiteral("W1")));
        // Office start-up can be slow, so the wait for the minimised status window is raised to 90
        // s.
        ASSERT_TRUE(waitFor([&] { return client->isMinimized() || ended.has_value(); }, 90000));
        ASSERT_FALSE(ended.has_value()) << boxes.join(u'|').toStdString();
        auto* rpd = dynamic_cast<RPD*>(client->report());
        ASSERT_NE(rpd, nullptr);
        ASSERT_NE(rpd->wordBridge(), nullptr);
        EXPECT_FALSE(rpd->AllowPrintToServer());  // Word documents are never printed on the server

        // Saving from the office sends the document to the service on its own; the request can
        // take up to 60 s to arrive.
        ASSERT_TRUE(rpd->wordBridge()->saveAsUser());
        ASSERT_TRUE(waitFor([&] { return !service.requestsFor(c.operation).empty(); }, 60000));
        const auto sent = service.requestsFor(c.operation).back();
        EXPECT_EQ(parameterOf(sent, QStringLiteral("strRptName")), QStringLiteral("血常规检验报告\r"));
        const Result<QByteArray> document = decodeBase64(parameterOf(sent, c.documentParameter));
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->startsWith("PK\x03\x04"));  // still Office Open XML
        // The decoded document is written to a temporary file so the bridge can read its text
        // back.
        QTemporaryDir folder;
        QFile check(folder.filePath(QStringLiteral("sent.docx")));
        ASSERT_TRUE(check.open(QIODevice::WriteOnly));
        check.write(document.value());
        check.close();
        const auto text = rpd->wordBridge()->documentText(check.fileName());
        ASSERT_TRUE(text) << text.error().toStdString();
        // blood_count.json has a Name; the design command leaves placeholders as stored.
        EXPECT_EQ(text->contains(QStringLiteral("[Name]")), !c.filled) << text->toStdString();

        // Closing the document runs the client's Quit, which ends it with 0.
        ASSERT_TRUE(rpd->wordBridge()->closeDocument());
        ASSERT_TRUE(waitFor([&] { return ended.has_value(); }, 30000));  // Quit ends the client
        EXPECT_EQ(*ended, 0);
        client->releaseAll();
        client.reset();
    }
    qunsetenv("KY_WORD_HEADLESS");
}

TEST_F(ClientFlowTest, WordSavesSendTheDocumentAsTheirCommandSays) {
    ScriptedReply never;
    never.never = true;
    const struct {
        QString command;
        QString operation;
        QString documentParameter;
    } cases[] = {
        {QStringLiteral("DesignWord"), QStringLiteral("SaveRPX"), QStringLiteral("strFormatXml")},
        {QStringLiteral("WordDoc"), QStringLiteral("ClientSubmitDoc"), QStringLiteral("strDocBase64")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // The start-up requests are never answered; R_SaveWordDoc alone decides what is sent.
        service.script(QStringLiteral("GetOrderRecordset"), {never});
        service.script(QStringLiteral("GetRPX"), {never});
        service.script(c.operation, {{200, "OK", answerEnvelope(c.operation, "true")}});
        start(link(c.command, QStringLiteral("order"), QStringLiteral("W1")));
        // The document text is passed through unchanged, and the test checks it byte for byte in
        // the chosen parameter.
        QString name = QStringLiteral("报告单"), document = QStringLiteral("0M8R4KGxGuE=");
        bool isOk = true;
        log.clear();
        client->R_SaveWordDoc(name, document, isOk);
        EXPECT_TRUE(isOk);
        EXPECT_EQ(log.filter(QStringLiteral("status: 保存报表")),
                  (QStringList{QStringLiteral("status: 保存报表......"), QStringLiteral("status: 保存报表成功！")}));
        const auto sent = service.requestsFor(c.operation);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(parameterOf(sent[0], c.documentParameter), document);
        EXPECT_EQ(parameterOf(sent[0], QStringLiteral("strTemplateID")), QStringLiteral("W1"));
        EXPECT_EQ(parameterOf(sent[0], QStringLiteral("strRptName")), name);
        // After a Word save the status window is minimised, not hidden as after a report save.
        EXPECT_TRUE(client->isMinimized());
        client->releaseAll();
        client.reset();
    }
    // The rounds sent one request each, so together they show that the submission carries the
    // record and the kind, and that the save carries the parent ID.
    const auto submitted = service.requestsFor(QStringLiteral("ClientSubmitDoc")).at(0);
    EXPECT_EQ(parameterOf(submitted, QStringLiteral("strRecordID")), QStringLiteral("R1"));
    EXPECT_EQ(parameterOf(submitted, QStringLiteral("strDataType")), QStringLiteral("order"));
    EXPECT_EQ(parameterOf(service.requestsFor(QStringLiteral("SaveRPX")).at(0), QStringLiteral("strParentID")),
              QStringLiteral("P1"));
}

TEST_F(ClientFlowTest, StatusWindowIsAFramelessTopmostWindowWithThreeLabels) {
    ScriptedReply never;
    never.never = true;
    service.script(QStringLiteral("GetBDSYRecordSet"), {never});
    // The template field is empty and the data request never gets an answer, so the status window
    // stays up on its first waiting text.
    start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QString()));
    EXPECT_TRUE(client->isWindow());
    EXPECT_EQ(client->windowType(), Qt::Window);
    EXPECT_TRUE(client->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(client->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(client->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(client->isVisible());
    const QList<QLabel*> labels = client->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);
    // All three labels show the same status text.
    for (const QLabel* label : labels) EXPECT_EQ(label->text(), QStringLiteral("解析参数成功，发送获取数据请求......"));
}

TEST_F(ClientFlowTest, ClosingDuringASynchronousSaveEndsTheWaitAsNotSaved) {
    ScriptedReply never;
    never.never = true;
    service.script(QStringLiteral("GetBDSYRecordSet"), {never});
    service.script(QStringLiteral("SaveRPX"), {never});
    start(link(QStringLiteral("DesignRPD"), QStringLiteral("bdsy"), QString()));
    // The report window closes while the save waits (its Quit).
    QTimer::singleShot(200, client.get(), [this] { client->R_Quit(); });
    QString name = QStringLiteral("血常规"), xml = QStringLiteral("<Report/>");
    StreamPtr stream;
    bool isOk = true;
    log.clear();
    client->R_SaveFormat(name, xml, stream, isOk);
    // The wait ends as not saved: the client ends with 0, logs only the saving status and shows no
    // box.
    EXPECT_FALSE(isOk);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(log, QStringList{QStringLiteral("status: 保存报表......")});
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ClientFlowTest, DoubleClickAsksAndNoKeepsTheClient) {
    service.script(QStringLiteral("GetBDSYRecordSet"), {{200, "OK", {}, true}});
    start(link(QStringLiteral("Print"), QStringLiteral("bdsy"), QString()));
    answerWithReturn = true;  // Return presses No, the default
    // The double-click is sent synchronously; the question box appears during sendEvent and the
    // poll answers it with Return.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), client->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client.get(), &click);
    // Answering No leaves the client running and minimised, with the question as the only box.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("是否退出?")});
    EXPECT_FALSE(ended);
    EXPECT_TRUE(client->isMinimized());
}

TEST(ClientLogTest, EachTextIsOneLine) {
    // oneLine turns each CR LF, lone CR and LF into a literal backslash-n; for example,
    // "a\r\nb\rc\n" becomes "a\\nb\\nc\\n".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("服务器错误:500\nInternal Server Error"), QStringLiteral("服务器错误:500\\nInternal Server Error")},
        {QStringLiteral("a\r\nb\rc\n"), QStringLiteral("a\\nb\\nc\\n")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& [text, line] : cases) EXPECT_EQ(oneLine(text), line);
    QStringList lines;
    setLogSink([&](const QString& line) { lines << line; });
    logStatus(QStringLiteral("保存报表......"));
    logMessage(QStringLiteral("x\ny"));
    setLogSink({});
    // logStatus prefixes "status: " and logMessage prefixes "message: "; both write their text as
    // one line.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("status: 保存报表......"), QStringLiteral("message: x\\ny")}));
}

}  // namespace
}  // namespace ky::lisclient
