// The bridge with the real office, headless: a document handed over as
// base64, filled, saved as a user saves, closed, crashed; a macro never runs.

#include "word_test_support.h"

#include "report/word/word_bridge.h"
#include "platform/base64.h"
#include "platform/printer_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace ky {
namespace {

using wordtest::kLabData;
using wordtest::RecordingSink;

// Returns empty bytes when the file cannot be opened; callers then assert on the result or on what
// the office makes of it.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets events run until the condition holds, at most `seconds`.
bool pumpUntil(const std::function<bool()>& done, int seconds = 60) {
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

class WordOfficeTest : public ::testing::Test {
protected:
    // Each test starts with the lab data loaded and the recording sink advised, and the report
    // object writes into its own temporary application folder.
    void SetUp() override {
        if (word::findOfficeHelper({QCoreApplication::applicationDirPath()}).isEmpty())
            GTEST_SKIP() << "kyword-office is not built";
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        rpd->setAppPath(app.path());
        rpd->advise(sink);
        ASSERT_EQ(rpd->SetJsonData(QString::fromUtf16(kLabData)), QString());
    }
    // The office is ended with the report object, bounded by the bridge.
    void TearDown() override { rpd.reset(); }

    // Hands over an examples fixture base64-encoded, exactly as a host would pass it.
    bool handOver(const QString& fixture) {
        return rpd->SetWordBase64Data(encodeBase64(readFile(QStringLiteral(KY_EXAMPLES "/word/") + fixture)));
    }
    // The text the office reads from a document's bytes.
    QString textOf(const QByteArray& bytes, const QString& suffix) {
        // Writes the bytes to "check." plus the suffix in the application folder, replacing any
        // earlier check file. On failure it records a non-fatal error and returns empty text.
        const QString path = app.filePath(QStringLiteral("check.") + suffix);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const auto text = rpd->wordBridge()->documentText(path);
        EXPECT_TRUE(text) << text.error().toStdString();
        return text ? text.value() : QString();
    }

    // `app` is declared before `rpd`, so the report object, and with it the office, goes before
    // the folder is removed.
    QTemporaryDir app;
    std::shared_ptr<ReportSession> session = std::make_shared<ReportSession>();
    std::unique_ptr<RPD> rpd = std::make_unique<RPD>(
        session, std::make_shared<FixedPrinterService>(QStringList{}), QStringLiteral("/opt/ky"));
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

TEST_F(WordOfficeTest, AFilledDocumentSavedByTheUserGoesBackInItsOwnFormat) {
    const struct {
        const char* fixture;
        const char* suffix;
        QByteArray signature;
    } cases[] = {{"lab_report.doc", "doc", QByteArray("\xd0\xcf\x11\xe0", 4)},
                 {"lab_report.docx", "docx", QByteArray("PK\x03\x04", 4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        sink->saves.clear();
        ASSERT_TRUE(handOver(QString::fromLatin1(c.fixture)));
        const QString handed = rpd->wordFilePath();
        // Counts FormOpenFinished before loading, so the check below sees exactly one more event.
        const int opened = sink->opened;
        ASSERT_NO_THROW(rpd->LoadWordDoc(true));
        EXPECT_EQ(sink->opened, opened + 1);
        EXPECT_EQ(rpd->ReportName(), QStringLiteral("血常规检验报告\r"));  // with its paragraph mark

        ASSERT_TRUE(rpd->wordBridge()->saveAsUser());
        // The save reaches the sink as a SaveWordDoc event, so events are run until one arrives.
        ASSERT_TRUE(pumpUntil([&] { return !sink->saves.empty(); }));
        const wordtest::Saved& saved = sink->saves.front();
        EXPECT_EQ(saved.name, QStringLiteral("血常规检验报告\r"));
        EXPECT_EQ(saved.pages, 2);
        EXPECT_TRUE(saved.isOk);  // the opened flag
        const Result<QByteArray> bytes = decodeBase64(saved.base64);
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(bytes->startsWith(c.signature));

        // The stored file was ours and is gone; the document lives on in a new one.
        EXPECT_FALSE(QFileInfo::exists(handed));
        EXPECT_NE(rpd->wordFilePath(), handed);
        EXPECT_TRUE(rpd->wordFilePath().endsWith(QLatin1Char('.') + QLatin1String(c.suffix)));
        EXPECT_TRUE(QFileInfo::exists(rpd->wordFilePath()));

        // Every expected line must appear whole among the office's text lines for the saved
        // document. This covers the body, the table cells, the second page, the header and the
        // footer.
        const QStringList lines = textOf(bytes.value(), QString::fromLatin1(c.suffix)).split(QLatin1Char('\n'));
        for (const char16_t* line : {u"血常规检验报告", u"姓名: 张三 性别: 男",  // one placeholder across two runs
                                     u"急诊: 是 复查: 否", u"备注: [Remark]",        // empty value left as written
                                     u"照片: [Photo]",                             // binary field skipped
                                     u"白细胞", u"5.2", u"第二页 张三",             // table cells, second page
                                     u"医院 第一医院 检验科", u"报告人 李四"})      // header, footer
            EXPECT_TRUE(lines.contains(QString::fromUtf16(line))) << QString::fromUtf16(line).toStdString() << "\n"
                                                                 << lines.join(QLatin1Char('|')).toStdString();
    }
    // Neither a filled load nor a user's save may raise Quit.
    EXPECT_EQ(sink->quits, 0);
}

TEST_F(WordOfficeTest, DesignModeLeavesThePlaceholdersAndASecondSaveGoesBackToo) {
    ASSERT_TRUE(handOver(QStringLiteral("lab_report.docx")));
    // Loading with false leaves the placeholders as written; the text check below relies on this.
    rpd->LoadWordDoc(false);
    for (int save = 1; save <= 2; ++save) {
        ASSERT_TRUE(rpd->wordBridge()->saveAsUser());
        // Waits for the count of saves to reach each round's number, so the second save must
        // arrive as a separate event.
        ASSERT_TRUE(pumpUntil([&] { return static_cast<int>(sink->saves.size()) == save; }));
    }
    const QString text = textOf(decodeBase64(sink->saves.back().base64).value(), QStringLiteral("docx"));
    EXPECT_TRUE(text.contains(QStringLiteral("姓名: [Name] 性别: [Sex]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("医院 [Hospital] 检验科"))) << text.toStdString();
}

TEST_F(WordOfficeTest, ClosingTheDocumentRaisesQuitOnce) {
    ASSERT_TRUE(handOver(QStringLiteral("lab_report.doc")));
    rpd->LoadWordDoc(true);
    // The document is shown before it is closed, as a user would close it.
    rpd->WordActive();
    ASSERT_TRUE(rpd->wordBridge()->closeDocument());
    ASSERT_TRUE(pumpUntil([&] { return sink->quits > 0; }));
    // One more second of events, to catch a second Quit if one were raised.
    pumpUntil([] { return false; }, 1);
    EXPECT_EQ(sink->quits, 1);
    EXPECT_FALSE(rpd->wordBridge()->saveAsUser());  // the bridge has ended
}

TEST_F(WordOfficeTest, ACrashedOfficeEndsTheBridgeWithQuit) {
    ASSERT_TRUE(handOver(QStringLiteral("lab_report.doc")));
    rpd->LoadWordDoc(true);
    const qint64 office = rpd->wordBridge()->officePid();
    // The pid must be positive: `kill` with -0 would signal the test's own process group.
    ASSERT_GT(office, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(-office), SIGKILL), 0);  // the office's whole process group
    // Only the process exits are seen here, and they too must raise Quit exactly once.
    ASSERT_TRUE(pumpUntil([&] { return sink->quits > 0; }));
    EXPECT_EQ(sink->quits, 1);
}

TEST_F(WordOfficeTest, AMacroInTheDocumentNeverRuns) {
    const QString mark = app.filePath(QStringLiteral("macro_ran.txt"));
    QByteArray document = readFile(QStringLiteral(KY_EXAMPLES "/word/macro_on_load.fodt"));
    ASSERT_FALSE(document.isEmpty());
    // Puts a path in the application folder into the fixture at MARK_FILE; the test takes that
    // file's existence as proof that the macro ran.
    document.replace("MARK_FILE", mark.toUtf8());
    ASSERT_TRUE(rpd->SetWordBase64Data(encodeBase64(document)));
    ASSERT_NO_THROW(rpd->LoadWordDoc(true));
    EXPECT_EQ(rpd->ReportName(), QStringLiteral("宏文档 张三\r"));  // opened and filled
    // Two seconds of events give a macro time to write its file before the check.
    pumpUntil([] { return false; }, 2);
    EXPECT_FALSE(QFileInfo::exists(mark));
}

}  // namespace
}  // namespace ky
