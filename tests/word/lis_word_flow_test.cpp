// The laboratory client's Word commands against kylis-service: the program
// serving a database of its own on a free loopback port, the client opening
// the stored document in the office (headless), a user's save in the office
// going back to the service, and the service holding what was saved.

#include "lisclient/client_log.h"
#include "lisclient/main_window.h"
#include "report/api/rpd.h"
#include "report/word/word_bridge.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace ky::lisclient {
namespace {

const QString kService = QStringLiteral(KYLIS_SERVICE);
const QString kExamples = QStringLiteral(KY_EXAMPLES);

// Runs events in 20 ms slices, because the client's and the server's signals arrive only through
// the event loop. It returns the condition as it stands after the loop, so a condition that comes
// true just as the deadline passes still counts.
bool waitFor(const std::function<bool()>& condition, int seconds) {
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class LisWordFlowTest : public testing::Test {
protected:
    // Each test gets a fresh database, registry and data folder inside `folder`. The service runs
    // its import commands on them before the server is started on the same database.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
            word::findOfficeHelper({QCoreApplication::applicationDirPath()}).isEmpty())
            GTEST_SKIP() << "LibreOffice or kyword-office is missing";
        qputenv("KY_WORD_HEADLESS", "1");
        // The registry is set for this process, where the client runs, and in `environment` for
        // every service process, so both sides use the one file in the temporary folder.
        qputenv("KY_REGISTRY", folder.filePath(QStringLiteral("registry.reg")).toUtf8());
        environment.insert(QStringLiteral("KY_REGISTRY"), folder.filePath(QStringLiteral("registry.reg")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        ASSERT_TRUE(run({QStringLiteral("import-data"), QStringLiteral("test"), QStringLiteral("REC-1"),
                         kExamples + QStringLiteral("/word/lab_report.json")}));
        // The service prints the new template's ID, which `run` trims; an empty ID means the
        // import failed.
        templateId = run({QStringLiteral("import-template"), kExamples + QStringLiteral("/word/lab_report.docx"),
                          QStringLiteral("--name"), QStringLiteral("血常规")})
                         .value_or(QString());
        ASSERT_FALSE(templateId.isEmpty());
        session = run({QStringLiteral("add-session")}).value_or(QString());
        ASSERT_FALSE(session.isEmpty());

        server.setProcessEnvironment(environment);
        // Port 0 leaves the choice of a free port to the system; the server announces the port it
        // got on its first line of standard output.
        server.start(kService, {QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                QStringLiteral("--db"), database()});
        ASSERT_TRUE(server.waitForStarted(30000));
        QByteArray line;
        const QDeadlineTimer deadline{std::chrono::seconds(60)};
        // The loop stops at the first newline, after 60 s in all, or when a one-second wait
        // returns no data. In the last two cases the match below fails and shows what was read.
        while (!line.contains('\n') && !deadline.hasExpired() && server.waitForReadyRead(1000))
            line += server.readAllStandardOutput();
        const auto match = QRegularExpression(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:(\\d+)/)"))
                               .match(QString::fromUtf8(line));
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        port = match.captured(2);
        // The client's log lines are collected so that failures can show them and so the test can
        // see the save's status line. The sink captures `this`, so `TearDown` clears it.
        setLogSink([this](const QString& text) { log << text; });
    }
    void TearDown() override {
        // The client is released and deleted before objects queued with deleteLater are flushed,
        // so they all go while the fixture still exists.
        if (client) client->releaseAll();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setLogSink({});
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            // If the server has not ended 30 s after terminate, it is killed.
            if (!server.waitForFinished(30000)) server.kill(), server.waitForFinished(5000);
        }
        qunsetenv("KY_WORD_HEADLESS");
    }

    QString database() const { return folder.filePath(QStringLiteral("lis.sqlite")); }
    // A kylis-service command on the test's database; its output, or nothing.
    std::optional<QString> run(QStringList arguments) {
        // On a timeout the command is killed and nothing is returned without a failure of its own.
        // A nonzero exit records a failure with the command and its standard error. Callers assert
        // on the result.
        arguments << QStringLiteral("--db") << database();
        QProcess command;
        command.setProcessEnvironment(environment);
        command.start(kService, arguments);
        if (!command.waitForFinished(60000)) {
            command.kill();
            command.waitForFinished(5000);
            return std::nullopt;
        }
        if (command.exitCode() != 0) {
            ADD_FAILURE() << arguments.join(u' ').toStdString() << ": " << command.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return QString::fromUtf8(command.readAllStandardOutput()).trimmed();
    }
    // The client started from the service's own link.
    void open(const QString& command) {
        // The link is made by the service's `link` command for kind "test", record REC-1, the
        // imported template and the session; --listen passes the running server's port.
        const auto link = run({QStringLiteral("link"), command, QStringLiteral("test"), QStringLiteral("REC-1"),
                               templateId, QStringLiteral("--session"), session, QStringLiteral("--listen"),
                               QStringLiteral("127.0.0.1:") + port});
        ASSERT_TRUE(link);
        client = std::make_unique<MainWindow>();
        // The end-program callback records the exit code instead of ending the test program, and
        // `ended` stays empty while the client runs.
        client->setEndProgram([this](int code) { ended = code; });
        client->start(*link);
    }
    // Null when there is no client, or when the client's report is not an RPD.
    RPD* report() const { return client ? dynamic_cast<RPD*>(client->report()) : nullptr; }

    // Members are destroyed in reverse order, so the client goes first and the server process
    // before the temporary folder is removed.
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess server;
    QString port, templateId, session;
    std::unique_ptr<MainWindow> client;
    std::optional<int> ended;
    QStringList log;
};

TEST_F(LisWordFlowTest, EachCommandOpensTheStoredDocumentAndItsSavesReachTheService) {
    const struct {
        const char* command;
        const char* operation;
    } cases[] = {{"WordDoc", "ClientSubmitDoc"}, {"EditWord", "ClientSubmitDoc"}, {"DesignWord", "SaveRPX"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ended.reset();
        log.clear();
        open(QString::fromLatin1(c.command));
        // The document is ready once the client has minimized itself and its report holds a Word
        // bridge. A client that ends first also stops the wait, and the next assertion fails on
        // it.
        ASSERT_TRUE(waitFor([&] { return (client->isMinimized() && report() && report()->wordBridge()) || ended; }, 120))
            << log.join(u'\n').toStdString();
        ASSERT_FALSE(ended) << log.join(u'\n').toStdString();
        // The report name keeps the title paragraph's "\r" mark.
        EXPECT_EQ(report()->ReportName(), QStringLiteral("血常规检验报告\r"));

        ASSERT_TRUE(report()->wordBridge()->saveAsUser());
        ASSERT_TRUE(waitFor([&] { return log.contains(QStringLiteral("status: 保存报表成功！")); }, 60))
            << log.join(u'\n').toStdString();
        // Standard error is read only here, so each case sees the server's output since the
        // previous read, which for the first case includes start-up.
        const QString served = QString::fromUtf8(server.readAllStandardError());
        EXPECT_TRUE(served.contains(QLatin1String(c.operation))) << served.toStdString();

        // Closing the document ends the client, which is expected to exit with code 0.
        ASSERT_TRUE(report()->wordBridge()->closeDocument());
        ASSERT_TRUE(waitFor([&] { return ended.has_value(); }, 30));
        EXPECT_EQ(*ended, 0);
        // The same release, reset and flush as in `TearDown`, so the next case starts with no
        // client left.
        client->releaseAll();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace ky::lisclient
