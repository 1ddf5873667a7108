/*
 * Tests of filling a Word report without starting the office. Loaded lab data gives the
 * placeholder replacements in field-list order. A base64 handover is written as a new file under
 * the application's Temp folder, named .doc, or .docx when it starts as a zip package. Loading
 * without a file starts nothing. A bridge whose office or helper is missing or misbehaving fails
 * the request with a message, and then refuses further requests. Most tests point the report
 * object at a temporary application folder before handing data over.
 */
#include "word_test_support.h"

#include "report/word/word_bridge.h"
#include "report/word/word_fill.h"
#include "platform/base64.h"
#include "platform/com_error.h"
#include "platform/printer_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ky {
namespace {

using wordtest::kLabData;

class WordFillTest : public ::testing::Test {
protected:
    // The session is shared with the report object, so the tests can read the record sets and
    // field lists that `SetJsonData` fills.
    std::shared_ptr<ReportSession> session = std::make_shared<ReportSession>();
    std::unique_ptr<RPD> rpd = std::make_unique<RPD>(
        session, std::make_shared<FixedPrinterService>(QStringList{}), QStringLiteral("/opt/ky"));
};

// Each field becomes its bracketed name paired with its value as text: booleans as 是/否, the number
// 5.2 as "5.2". The pairs follow the order of the main field list.
TEST_F(WordFillTest, PlaceholdersAreTheFieldsWithValuesInListOrder) {
    ASSERT_EQ(rpd->SetJsonData(QString::fromUtf16(kLabData)), QString());
    std::vector<std::pair<QString, QString>> expected{
        // The converter's row links are fields like any other.
        {QStringLiteral("[RowID]"), QStringLiteral("1")}, {QStringLiteral("[ParentRowID]"), QStringLiteral("1")},
        {QStringLiteral("[Name]"), QStringLiteral("张三")},       {QStringLiteral("[Sex]"), QStringLiteral("男")},
        {QStringLiteral("[Urgent]"), QStringLiteral("是")},       {QStringLiteral("[Recheck]"), QStringLiteral("否")},
        {QStringLiteral("[Item]"), QStringLiteral("白细胞")},     {QStringLiteral("[Result]"), QStringLiteral("5.2")},
        {QStringLiteral("[Hospital]"), QStringLiteral("第一医院")}, {QStringLiteral("[Reporter]"), QStringLiteral("李四")},
    };
    // Remark (empty) and Photo (binary) have none.
    EXPECT_EQ(word::placeholderReplacements(session->recordSets, session->mainFieldLists.all), expected);
}

TEST_F(WordFillTest, NamesWithoutAFieldOrACurrentRowGiveNone) {
    ASSERT_EQ(rpd->SetJsonData(QString::fromUtf16(kLabData)), QString());
    // Names are separated by ";" with blanks trimmed, so ";Missing; ;" gives nothing (no such
    // field, blank entries skipped), and "; Name ;" gives exactly one pair.
    EXPECT_TRUE(word::placeholderReplacements(session->recordSets, QStringLiteral(";Missing; ;")).empty());
    EXPECT_EQ(word::placeholderReplacements(session->recordSets, QStringLiteral("; Name ;")).size(), 1u);
    // moveLast then moveNext leaves the main record set at EOF, and with no current row no field
    // has a value.
    session->recordSets.slots()[0]->recordSet()->moveLast();
    session->recordSets.slots()[0]->recordSet()->moveNext();  // at EOF
    EXPECT_TRUE(word::placeholderReplacements(session->recordSets, session->mainFieldLists.all).empty());
}

TEST_F(WordFillTest, Base64WithLineBreaksAndPrefixesWritesTheSameBytesToAFileOfOurs) {
    QTemporaryDir app;
    rpd->setAppPath(app.path());
    // The bytes do not begin with the zip signature, so the file is expected to be named .doc; the
    // signature is only appended at the end.
    const QByteArray bytes = QByteArray(300, '\x5a') + QByteArray("\xd0\xcf\x11\xe0", 4);
    const QString bare = encodeBase64(bytes);
    QString wrapped;
    // Breaks the base64 text with CR LF after every 76 characters, the wrapped form the handover
    // must accept.
    for (qsizetype i = 0; i < bare.size(); i += 76) wrapped += bare.mid(i, 76) + QStringLiteral("\r\n");
    const struct {
        const char* what;
        QString text;
    } cases[] = {{"bare", bare},
                 {"CR LF every 76", wrapped},
                 {"prefixed", QStringLiteral("base64:") + bare},
                 {"prefixed and wrapped", QStringLiteral("base64:") + wrapped}};
    QStringList names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rpd->SetWordBase64Data(c.text));
        const QFileInfo file(rpd->wordFilePath());
        // Each handover is written into the Temp folder under the application path set above.
        EXPECT_EQ(file.absolutePath(), QDir(app.path()).absoluteFilePath(QStringLiteral("Temp")));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.doc$"))
                        .match(file.fileName())
                        .hasMatch())
            << file.fileName().toStdString();
        QFile written(file.filePath());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), bytes);
        names << file.fileName();
    }
    // Four handovers must give four distinct file names.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 4);  // a new name each time
}

TEST_F(WordFillTest, AZipPackageIsNamedAsOfficeOpenXml) {
    QTemporaryDir app;
    rpd->setAppPath(app.path());
    // Eight bytes starting with the zip signature are enough to have the file named .docx.
    ASSERT_TRUE(rpd->SetWordBase64Data(encodeBase64(QByteArray("PK\x03\x04rest", 8))));
    EXPECT_TRUE(rpd->wordFilePath().endsWith(QStringLiteral(".docx")));
}

TEST_F(WordFillTest, LoadWordDocWithoutAFileDoesNothing) {
    QTemporaryDir app;
    rpd->setAppPath(app.path());
    auto sink = std::make_shared<wordtest::RecordingSink>();
    rpd->advise(sink);
    rpd->LoadWordDoc(true);  // nothing handed over
    ASSERT_TRUE(rpd->SetWordBase64Data(encodeBase64(QByteArray("x"))));
    QFile::remove(rpd->wordFilePath());
    rpd->LoadWordDoc(true);  // the file has gone
    // Neither a missing handover nor a removed file may raise FormOpenFinished or Quit.
    EXPECT_EQ(sink->opened, 0);
    EXPECT_EQ(sink->quits, 0);
    ASSERT_NE(rpd->wordBridge(), nullptr);
    EXPECT_EQ(rpd->wordBridge()->officePid(), 0);  // no office was started
    rpd->WordActive();                             // and none is asked to show
}

TEST(WordBridgeTest, AMissingOfficeIsAClearFailure) {
    QTemporaryDir folder;
    const QString helper = word::findOfficeHelper({QCoreApplication::applicationDirPath()});
    if (helper.isEmpty()) GTEST_SKIP() << "kyword-office is not built";
    // The helper is real but the office path does not exist, so `open` must fail with a message
    // saying LibreOffice is not installed.
    word::WordBridge bridge({helper, folder.filePath(QStringLiteral("profile")), QStringLiteral("/nonexistent/office"),
                             true, 5, 5});
    const auto opened = bridge.open(folder.filePath(QStringLiteral("a.doc")), {});
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().contains(QStringLiteral("没有安装 LibreOffice"))) << opened.error().toStdString();
}

}  // namespace
}  // namespace ky

namespace ky {
namespace {

// A helper that never answers, or one that is gone at once: the request
// fails within its bound, and the bridge ends once, through the event loop.
TEST(WordBridgeTest, AHelperThatDoesNotAnswerOrIsGoneEndsTheBridge) {
    QTemporaryDir folder;
    const struct {
        const char* what;
        const char* script;
        const char* said;
    } cases[] = {{"silent", "#!/bin/sh\nexec sleep 30\n", "没有响应"}, {"gone", "#!/bin/sh\nexit 3\n", "意外退出"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString helper = folder.filePath(QString::fromLatin1(c.what));
        QFile script(helper);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(c.script);
        script.close();
        // Owner read, write and execute permission lets the script be started as the helper.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        word::WordBridge bridge({helper, folder.filePath(QStringLiteral("profile")), {}, true, 1, 1});
        int ends = 0;
        bridge.setEndedHandler([&] { ++ends; });
        QElapsedTimer clock;
        clock.start();
        const auto opened = bridge.open(folder.filePath(QStringLiteral("a.doc")), {});
        // Ten seconds is well under the silent helper's 30 s sleep, so the failure comes from the
        // bridge's bound, not from the helper ending.
        EXPECT_LT(clock.elapsed(), 10000);
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.error().contains(QString::fromUtf8(c.said))) << opened.error().toStdString();
        EXPECT_TRUE(bridge.ended());
        EXPECT_FALSE(bridge.activate());  // refused from now on
        // Runs events for up to 20 × 50 ms, because the ended handler is called through the event
        // loop rather than inside `open`.
        for (int i = 0; i < 20 && ends == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(ends, 1);
    }
}

}  // namespace
}  // namespace ky
