// The report object's window side, offscreen: the mode methods open the
// window in the mode asked for and raise FormOpenFinished, closing raises
// Quit, and the window's events reach the host as the report object's.

#include "report/api/rpd.h"
#include "report/api/window_events.h"

#include "platform/com_error.h"
#include "report/designer/controls/qm_status_bar.h"
#include "report/designer/window/design_window.h"
#include "report/template/report_data_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace ky {
namespace {

using designer::DesignWindow;

// Folder of example files, taken from the KY_EXAMPLES macro.
const QString kExamples = QStringLiteral(KY_EXAMPLES);

// A missing file fails the check with its name but still returns the stream, so the test goes on
// to its own checks.
StreamPtr exampleFile(const QString& name) {
    auto stream = makeStream();
    EXPECT_TRUE(stream->loadFromFile(kExamples + u'/' + name)) << name.toStdString();
    return stream;
}

// A report data file with the blood-count template and data, as a host submitted it.
StreamPtr reportDataFile() {
    QFile json(kExamples + QStringLiteral("/data/blood_count.json"));
    EXPECT_TRUE(json.open(QIODevice::ReadOnly));
    // A separate session and a printer service with no printers keep the fixture's session
    // untouched while the file is built.
    RPD maker(std::make_shared<ReportSession>(), std::make_shared<FixedPrinterService>(QStringList{}), QString());
    // An empty message means the JSON was accepted and Ready ran.
    EXPECT_EQ(maker.SetJsonData(QString::fromUtf8(json.readAll())), QString());
    maker.setFormatXMLStream(exampleFile(QStringLiteral("templates/blood_count.rpx")));
    return maker.SubmitRPD();
}

class RecordingSink : public IRPDEvents {
public:
    void FormOpenFinished() override { ++opened; }
    void Quit() override {
        ++quits;
        if (onQuit) onQuit();
    }
    // A refusal is signalled by setting isOk to false, after the arguments have been recorded.
    void SaveFormat(QString& ReportName, QString& strFormatXml, StreamPtr& streamFormat, bool& isOk) override {
        ++saves;
        savedName = ReportName;
        savedXml = strFormatXml;
        savedStream = streamFormat;
        if (refuseSaves) isOk = false;
    }
    void PrintReport(QString& ReportName, QString& strFormatXml, StreamPtr& streamRPD) override {
        relayed << QStringLiteral("PrintReport %1 %2").arg(ReportName, strFormatXml);
        relayedStream = streamRPD;
    }
    void SubmitReport(QString& ReportName, QString& strFormatXml, StreamPtr& streamRPD) override {
        relayed << QStringLiteral("SubmitReport %1 %2").arg(ReportName, strFormatXml);
        relayedStream = streamRPD;
    }
    void PrintToServer(QString& ReportName, QString& strXmlFormat, QString& strServerPrinterName, std::int32_t intCopies,
                       QString& strPages, std::int32_t intColorMode, std::int32_t intPrintQuality,
                       QString& strReturnInfo) override {
        // Every argument goes into one line so a test compares a single string; possibly empty
        // ones are bracketed so they stay visible.
        relayed << QStringLiteral("PrintToServer %1 %2 [%3] %4 [%5] %6 %7 [%8]")
                       .arg(ReportName, strXmlFormat, strServerPrinterName)
                       .arg(intCopies)
                       .arg(strPages)
                       .arg(intColorMode)
                       .arg(intPrintQuality)
                       .arg(strReturnInfo);
    }

    int opened = 0, quits = 0, saves = 0;
    // Lets a test act inside the Quit event, for example by releasing the object.
    std::function<void()> onQuit;
    bool refuseSaves = false;
    QString savedName, savedXml;
    StreamPtr savedStream, relayedStream;
    QStringList relayed;
};

// Windows closed or left behind are deleted once control is back in the
// event loop; a test asks for that at once.
void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Counts every top-level DesignWindow, including hidden ones that are still waiting for deletion.
int openWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<DesignWindow*>(widget)) ++count;
    return count;
}

// Answers the next message box with `button` once it is up, while it lives;
// a box that never comes fails the test's checks instead of hanging it.
class QuestionAnswer {
public:
    explicit QuestionAnswer(QMessageBox::StandardButton button) {
        // On each 20 ms tick, looks at the active modal widget and leaves anything alone that is
        // not a message box offering the button.
        QObject::connect(&poll_, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->button(button)) return;
            // Stopping before the click means one object answers at most one box.
            poll_.stop();
            asked_ = box->windowTitle() + u'|' + box->text();
            box->button(button)->click();
        });
        poll_.start(20);
    }
    // "TITLE|TEXT" of the box answered, empty while none was.
    const QString& asked() const { return asked_; }

private:
    // The timer is owned by the object, so polling ends when the object goes out of scope; tests
    // put an answer in its own block when another follows.
    QTimer poll_;
    QString asked_;
};

class RpdWindowTest : public ::testing::Test {
protected:
    // Each test starts with fresh() and ends with release(), so a window left open fails the test
    // that left it.
    void SetUp() override { fresh(); }
    void TearDown() override { release(); }

    // A new report object with a new sink, as a host makes it.
    void fresh() {
        // Replacing report destroys any earlier object first. The new sink starts every counter at
        // zero.
        report = std::make_unique<RPD>(session, printers, QStringLiteral("/opt/ky"));
        messages.clear();
        // Messages are recorded as "TITLE|TEXT" so tests can compare them.
        report->setMessageFunction([this](const QString& title, const QString& text) { messages << title + u'|' + text; });
        sink = std::make_shared<RecordingSink>();
        report->advise(sink);
        report->setReportName(QStringLiteral("血常规"));
        report->setAppName(QStringLiteral("检验"));
        report->setAllowDesign(true);
    }
    // Releases it; no window may stay behind.
    void release() {
        report.reset();
        // Deferred deletes must run first; otherwise a closed window would still be counted.
        runDeferredDeletes();
        EXPECT_EQ(openWindows(), 0);
        // No relay may outlive its window either.
        EXPECT_EQ(WindowEventRelay::alive(), 0);
    }

    void setTemplate(const QString& name) { report->setFormatXMLStream(exampleFile(name)); }

    std::shared_ptr<ReportSession> session = std::make_shared<ReportSession>();
    std::shared_ptr<FixedPrinterService> printers =
        std::make_shared<FixedPrinterService>(QStringList{QStringLiteral("Local A")});
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::unique_ptr<RPD> report;
    QStringList messages;
};

TEST_F(RpdWindowTest, ModeMethodsOpenTheWindowInTheModeAsked) {
    struct Case {
        const char* what;
        bool allowDesign;
        bool allowSubmit;
        std::function<void(RPD&)> open;
        bool design;
    };
    // Design mode needs both a design method and allowDesign; without it, DesignReport opens the
    // preview.
    const Case cases[] = {
        {"ViewReport", true, false, [](RPD& r) { r.ViewReport(); }, false},
        {"DesignReport", true, true, [](RPD& r) { r.DesignReport(); }, true},
        {"DesignReport without design allowed", false, false, [](RPD& r) { r.DesignReport(); }, false},
        {"ViewRPD", true, false, [](RPD& r) { r.ViewRPD(reportDataFile()); }, false},
        {"DesignRPD", true, true, [](RPD& r) { r.DesignRPD(reportDataFile()); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        report->setAllowDesign(c.allowDesign);
        report->setAllowSubmitRPT(c.allowSubmit);
        setTemplate(QStringLiteral("templates/blood_count.rpx"));
        // Set before opening to show that every opening clears it.
        session->formatChanged = true;
        c.open(*report);

        DesignWindow* window = report->window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(sink->opened, 1);
        EXPECT_EQ(window->isDesignMode(), c.design);
        // The title is "report name (mode)-app name", with the mode word chosen by design versus
        // preview.
        EXPECT_EQ(window->windowTitle(),
                  c.design ? QStringLiteral("血常规 (设计报表)-检验") : QStringLiteral("血常规 (预览报表)-检验"));
        EXPECT_EQ(window->blnShowSubmitRPTbtn, c.allowSubmit);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));
        EXPECT_FALSE(session->formatChanged);  // cleared by every opening
        EXPECT_NE(report->hWnd(), 0);
        // hWnd is the window's winId narrowed to 32 bits.
        EXPECT_EQ(report->hWnd(), static_cast<std::int32_t>(window->winId()));
        EXPECT_EQ(openWindows(), 1);
        EXPECT_TRUE(messages.isEmpty());
        release();
    }
}

TEST_F(RpdWindowTest, AReportDataFileBringsItsRecordSetsIntoThePreview) {
    report->ViewRPD(reportDataFile());
    DesignWindow* window = report->window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(session->recordSets.slots()[0], nullptr);
    // A data file opens the preview at page 1, and the status line states the page count and 100%
    // zoom.
    EXPECT_EQ(window->previewPage(), 1);
    ASSERT_GE(window->previewPageCount(), 1);
    EXPECT_EQ(window->statusLine()->leftCaption(),
              QStringLiteral("预览报表,共有【%1】页,当前显示第【1】页,显示倍数100%").arg(window->previewPageCount()));
}

TEST_F(RpdWindowTest, ASecondModeMethodReusesTheOpenWindow) {
    setTemplate(QStringLiteral("templates/blood_count.rpx"));
    report->ViewReport();
    const QPointer<DesignWindow> first = report->window();
    ASSERT_TRUE(first);
    report->DesignReport();
    EXPECT_EQ(report->window(), first.data());
    EXPECT_TRUE(first->isDesignMode());
    // Every mode method raises FormOpenFinished, including one that reuses the window.
    EXPECT_EQ(sink->opened, 2);
    EXPECT_EQ(openWindows(), 1);
}

TEST_F(RpdWindowTest, DesignReportWithoutATemplateStartsANewOne) {
    report->DesignReport();
    ASSERT_NE(report->window(), nullptr);
    EXPECT_TRUE(report->window()->isDesignMode());
    EXPECT_EQ(sink->opened, 2);  // NewReport's opening, then its own
    EXPECT_EQ(openWindows(), 1);
    ASSERT_NE(report->templateStream(), nullptr);
    // The new template is an empty stream, not a null one.
    EXPECT_EQ(report->templateStream()->size(), 0);
}

TEST_F(RpdWindowTest, NewReportStartsEmptyEvenWithATemplateHeld) {
    setTemplate(QStringLiteral("templates/blood_count.rpx"));
    report->NewReport();
    ASSERT_NE(report->window(), nullptr);
    EXPECT_TRUE(report->window()->isDesignMode());
    EXPECT_EQ(sink->opened, 1);
    // The held template is replaced by an empty stream.
    EXPECT_EQ(report->templateStream()->size(), 0);
}

TEST_F(RpdWindowTest, ViewReportWithoutATemplateSaysSoAndQuits) {
    report->ViewReport();
    // No window opens. The message goes through the message function, and Quit still reaches the
    // host.
    EXPECT_EQ(messages, QStringList{QStringLiteral("错误|没有设置报表格式，不能预览报表")});
    EXPECT_EQ(sink->quits, 1);
    EXPECT_EQ(sink->opened, 0);
    EXPECT_EQ(report->window(), nullptr);
    EXPECT_EQ(report->hWnd(), 0);
    EXPECT_EQ(openWindows(), 0);
}

TEST_F(RpdWindowTest, CloseRptClosesTheWindowAndRaisesQuit) {
    EXPECT_TRUE(report->CloseRPT());  // none open
    EXPECT_EQ(sink->quits, 0);

    setTemplate(QStringLiteral("templates/blood_count.rpx"));
    report->ViewReport();
    const QPointer<DesignWindow> window = report->window();
    ASSERT_TRUE(window);
    // Closing an open window raises Quit once and drops the window and its handle at once.
    EXPECT_TRUE(report->CloseRPT());
    EXPECT_EQ(sink->quits, 1);
    EXPECT_EQ(report->window(), nullptr);
    EXPECT_EQ(report->hWnd(), 0);
    EXPECT_TRUE(window.isNull() || !window->isVisible());  // deleted when CloseRPT let events run, or soon
    runDeferredDeletes();
    // After the deferred deletes run, the window is gone.
    EXPECT_TRUE(window.isNull());

    // The next mode method makes a window again.
    report->ViewReport();
    EXPECT_NE(report->window(), nullptr);
    // The count includes the earlier opening, since the sink is not replaced.
    EXPECT_EQ(sink->opened, 2);
}

TEST_F(RpdWindowTest, CloseRptAsksAboutAChangedFormatAndCancelKeepsTheWindow) {
    report->DesignReport();
    ASSERT_NE(report->window(), nullptr);
    session->formatChanged = true;
    {
        // Scoped so its timer is destroyed before the next answer object starts polling.
        const QuestionAnswer cancel(QMessageBox::Cancel);
        // Cancel makes CloseRPT return false, keep the window and raise no Quit.
        EXPECT_FALSE(report->CloseRPT());
        EXPECT_EQ(cancel.asked(), QStringLiteral("保存|是否保存报告格式更改？"));
    }
    EXPECT_NE(report->window(), nullptr);
    EXPECT_EQ(sink->quits, 0);

    const QuestionAnswer no(QMessageBox::No);
    // Answering No closes the window without raising SaveFormat.
    EXPECT_TRUE(report->CloseRPT());
    EXPECT_FALSE(no.asked().isEmpty());
    EXPECT_EQ(sink->quits, 1);
    EXPECT_EQ(sink->saves, 0);
}

TEST_F(RpdWindowTest, AHostRefusingTheSaveOnClosingKeepsTheWindowOpen) {
    report->DesignReport();
    session->formatChanged = true;
    sink->refuseSaves = true;
    {
        const QuestionAnswer yes(QMessageBox::Yes);
        // Yes raises SaveFormat. The host's refusal makes CloseRPT return false and keeps the
        // window.
        EXPECT_FALSE(report->CloseRPT());
        EXPECT_FALSE(yes.asked().isEmpty());
    }
    EXPECT_EQ(sink->saves, 1);
    EXPECT_NE(report->window(), nullptr);
    EXPECT_EQ(sink->quits, 0);

    sink->refuseSaves = false;
    // Set again so the second close is sure to ask.
    session->formatChanged = true;
    const QuestionAnswer yes(QMessageBox::Yes);
    EXPECT_TRUE(report->CloseRPT());
    EXPECT_EQ(sink->saves, 2);
    EXPECT_EQ(sink->quits, 1);
}

TEST_F(RpdWindowTest, ASavedTemplateBecomesTheTemplateAndTheHostMayRefuseIt) {
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "accepted");
        fresh();
        setTemplate(QStringLiteral("templates/blood_count.rpx"));
        const StreamPtr before = report->templateStream();
        report->DesignReport();
        DesignWindow* window = report->window();
        ASSERT_NE(window, nullptr);
        sink->refuseSaves = refuse;
        // Drives the window's save path directly, without a question box.
        window->saveTemplate();

        ASSERT_EQ(sink->saves, 1);
        EXPECT_EQ(sink->savedName, QStringLiteral("血常规"));
        EXPECT_TRUE(sink->savedXml.contains(QStringLiteral("<Report>")));
        // The saved stream is the template from now on, refused or not.
        ASSERT_NE(sink->savedStream, nullptr);
        EXPECT_NE(report->templateStream(), before);
        EXPECT_EQ(report->templateStream(), sink->savedStream);
        EXPECT_EQ(report->templateStream()->position(), 0);
        ASSERT_NE(report->templateDom(), nullptr);
        EXPECT_TRUE(report->templateDom()->child("Report").child("Pages"));
        // The status line reports failure or completion depending on the host's answer.
        EXPECT_EQ(window->statusLine()->leftCaption(), refuse ? QStringLiteral("保存失败") : QStringLiteral("保存完毕"));
        release();
    }
}

// The relay of the window whose events these are.
designer::DesignWindowEvents* relayOf(DesignWindow* window) {
    // The relay is a child of the window, found by dynamic_cast because its concrete class is not
    // named here.
    for (QObject* child : window->children())
        if (auto* relay = dynamic_cast<designer::DesignWindowEvents*>(child)) return relay;
    return nullptr;
}

TEST_F(RpdWindowTest, PrintSubmitAndServerPrintReachTheHostWithTheReportName) {
    setTemplate(QStringLiteral("templates/blood_count.rpx"));
    report->ViewReport();
    auto* relay = relayOf(report->window());
    ASSERT_NE(relay, nullptr);
    const StreamPtr file = makeStream("rpd");
    // Printer name, copies, pages, colour mode and quality, in the order the relayed line shows
    // them.
    session->serverPrint = {QStringLiteral("服务器上的_检验科服务器上的_2楼"), 3, QStringLiteral("1-2"), 1, -4};

    relay->PrintReport(QStringLiteral("<a/>"), file);
    EXPECT_EQ(sink->relayedStream, file);
    relay->SubmitReport(QStringLiteral("<b/>"), file);
    relay->PrintToServer(QStringLiteral("<c/>"));
    // The relay fills in the report name. The printer name loses every 服务器上的_ prefix, so
    // 服务器上的_检验科服务器上的_2楼 becomes 检验科2楼.
    EXPECT_EQ(sink->relayed, (QStringList{QStringLiteral("PrintReport 血常规 <a/>"), QStringLiteral("SubmitReport 血常规 <b/>"),
                                          QStringLiteral("PrintToServer 血常规 <c/> [检验科2楼] 3 [1-2] 1 -4 []")}));
}

TEST_F(RpdWindowTest, GetRpdFileAsksTheOpenWindow) {
    StreamPtr file;
    // With no window open there is nothing to ask, so GetRPDFile throws.
    EXPECT_THROW(report->GetRPDFile(file), ComError);  // no window
    report->ViewRPD(reportDataFile());
    report->GetRPDFile(file);
    ASSERT_NE(file, nullptr);
    // UnpackReportData splits the file into its format and data parts.
    const auto parts = UnpackReportData(file);
    ASSERT_TRUE(parts);
    ASSERT_TRUE(parts->format && parts->data);
    EXPECT_TRUE(parts->format->bytes().contains("<Report>"));
}

TEST_F(RpdWindowTest, ReleasingTheObjectHidesItsWindowAndEventsReachNoOneAfterwards) {
    setTemplate(QStringLiteral("templates/blood_count.rpx"));
    report->ViewReport();
    const QPointer<DesignWindow> window = report->window();
    auto* relay = relayOf(window);
    report.reset();
    // Releasing the object hides the window, but its deletion waits for the event loop.
    ASSERT_TRUE(window);  // deleted once back in the event loop
    EXPECT_FALSE(window->isVisible());
    relay->PrintToServer(QStringLiteral("<c/>"));
    relay->frmClose();
    // Relay calls made after the release reach no sink.
    EXPECT_TRUE(sink->relayed.isEmpty());
    EXPECT_EQ(sink->quits, 0);
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(RpdWindowTest, AHostMayReleaseTheObjectInItsQuitHandler) {
    setTemplate(QStringLiteral("templates/blood_count.rpx"));
    report->ViewReport();
    const QPointer<DesignWindow> window = report->window();
    RPD* closing = report.get();
    // The sink destroys the object during its own Quit event. CloseRPT must still return true, and
    // the window must still be deleted.
    sink->onQuit = [this] { report.reset(); };
    // Called through a raw pointer because report is reset inside the call.
    EXPECT_TRUE(closing->CloseRPT());
    EXPECT_EQ(report, nullptr);
    EXPECT_EQ(sink->quits, 1);
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST(ServerPrinterName, EveryListPrefixIsRemoved) {
    EXPECT_EQ(serverPrinterName(QStringLiteral("服务器上的_检验科")), QStringLiteral("检验科"));
    // Every occurrence is removed, not only a leading one, so "A服务器上的_B服务器上的_" gives AB.
    EXPECT_EQ(serverPrinterName(QStringLiteral("A服务器上的_B服务器上的_")), QStringLiteral("AB"));
    EXPECT_EQ(serverPrinterName(QStringLiteral("本地打印机")), QStringLiteral("本地打印机"));
}

}  // namespace
}  // namespace ky
