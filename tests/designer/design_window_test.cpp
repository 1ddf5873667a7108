// The design and preview window as a user drives it, offscreen: toolbar
// states per mode and per setting, paging and zoom, the page box, keys,
// the close question, export by file name and the print dialog's choices.
#include "tests/designer/window_fixture.h"

#include "report/designer/controls/qm_status_bar.h"
#include "report/designer/controls/qm_toolbar.h"
#include "report/designer/dialogs/print_dialog.h"
#include "report/designer/surface/page_editor.h"
#include "report/designer/window/design_page_view.h"
#include "report/designer/window/preview_pager.h"
#include "report/designer/window/preview_view.h"
#include "report/template/template_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ky::designer {
namespace {

using window_testing::answerNextModal;
using window_testing::WindowUnderTest;
using window_testing::fileStream;

// Shorthand so expected Chinese texts can be written as char16_t literals.
QString s(const char16_t* text) { return QString::fromUtf16(text); }

// Called inside answerNextModal callbacks: the ASSERT ends the callback if the modal is not a
// QMessageBox, otherwise the chosen standard button is clicked.
void clickButton(QWidget* modal, QMessageBox::StandardButton which) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    box->button(which)->click();
}

// Each step is 50, clamped to the range 20 to 500: 460 in gives 500 instead of 510, and 60 out
// gives 20 instead of 10.
TEST(PreviewPager, ZoomCommandsKeepTheirBounds) {
    const struct {
        int zoom, in, out;
    } cases[] = {{100, 150, 50}, {500, 500, 450}, {460, 500, 410}, {70, 120, 20}, {60, 110, 20}, {20, 70, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewPager::zoomedIn(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(PreviewPager::zoomedOut(c.zoom), c.out) << c.zoom;
    }
}

// chosenZoom reads the number before the percent sign and falls back to 100 for 0 or for text
// without a number. typedPage is given 5 pages and a third argument of 2. It rounds 2.6 to 3 and
// reads the leading number of " 4abc". It gives nothing for 0, negatives, empty or non-numeric
// text, pages past 5, and 2 itself.
TEST(PreviewPager, TheZoomListAndThePageBoxReadTheirText) {
    EXPECT_EQ(PreviewPager::chosenZoom(s(u"150%")), 150);
    EXPECT_EQ(PreviewPager::chosenZoom(s(u"0%")), 100);
    EXPECT_EQ(PreviewPager::chosenZoom(s(u"abc")), 100);
    EXPECT_EQ(PreviewPager::chosenZoom(s(u"450%")), 450);
    const struct {
        const char16_t* text;
        std::optional<int> page;
    } cases[] = {{u"3", 3}, {u"2.6", 3}, {u" 4abc", 4}, {u"1", 1}, {u"0", {}}, {u"abc", {}}, {u"6", {}}, {u"2", {}}, {u"", {}}, {u"-1", {}}};
    for (const auto& c : cases) EXPECT_EQ(PreviewPager::typedPage(s(c.text), 5, 2), c.page) << QString::fromUtf16(c.text).toStdString();
}

TEST(DesignWindow, MainToolbarStatesFollowTheModeAndTheSettings) {
    WindowUnderTest designable;
    // Toolbar buttons are addressed by numbered strings, and ButtonKey maps a number to its
    // command name.
    QmToolbar& bar = *designable.window->mainToolbar();
    EXPECT_EQ(bar.ButtonCount(), 16);  // no submit button, no separator before it
    EXPECT_EQ(bar.ButtonKey(QStringLiteral("16")), QStringLiteral("Quit"));
    EXPECT_EQ(bar.ButtonKey(QStringLiteral("15")), QString());
    designable.window->CaoZuo(false);
    EXPECT_TRUE(designable.window->isDesignMode());
    EXPECT_EQ(designable.window->windowTitle(), s(u"blood_routine (设计报表)-KyReport"));
    for (const char* button : {"1", "5", "6", "12", "14"}) EXPECT_TRUE(bar.ButtonEnabled(QString::fromLatin1(button))) << button;
    EXPECT_FALSE(bar.ButtonEnabled(QStringLiteral("2")));  // the only page
    EXPECT_FALSE(bar.ButtonEnabled(QStringLiteral("3")));
    EXPECT_TRUE(designable.window->formatToolbar()->isVisibleTo(designable.window.get()));
    EXPECT_FALSE(designable.window->previewToolbar()->isVisibleTo(designable.window.get()));

    // Switching the same window to preview checks button 9 and turns off the design-only buttons.
    designable.window->CaoZuo(true);
    EXPECT_FALSE(designable.window->isDesignMode());
    EXPECT_TRUE(bar.ButtonChecked(QStringLiteral("9")));
    EXPECT_TRUE(bar.ButtonEnabled(QStringLiteral("8")));
    EXPECT_TRUE(bar.ButtonEnabled(QStringLiteral("12")));
    for (const char* button : {"1", "2", "3", "5", "6", "14"}) EXPECT_FALSE(bar.ButtonEnabled(QString::fromLatin1(button))) << button;
    EXPECT_EQ(designable.window->windowTitle(), s(u"blood_routine (预览报表)-KyReport"));

    // Built with other flags, this window puts SubmitRPT at 16 and moves Quit to 18.
    WindowUnderTest viewOnly(QStringLiteral("blood_routine"), false, true);
    QmToolbar& viewBar = *viewOnly.window->mainToolbar();
    EXPECT_EQ(viewBar.ButtonKey(QStringLiteral("16")), QStringLiteral("SubmitRPT"));
    EXPECT_EQ(viewBar.ButtonKey(QStringLiteral("18")), QStringLiteral("Quit"));
    viewOnly.window->CaoZuo(false);  // design is not allowed: the preview opens
    EXPECT_FALSE(viewOnly.window->isDesignMode());
    EXPECT_FALSE(viewBar.ButtonEnabled(QStringLiteral("8")));
    EXPECT_FALSE(viewBar.ButtonEnabled(QStringLiteral("12")));
    // The first preview-menu action is enabled by hand so that the context-menu request can be
    // seen turning it off for this window.
    viewOnly.window->previewMenu()->actions().at(0)->setEnabled(true);
    viewOnly.window->previewView()->setFocus();
    Q_EMIT viewOnly.window->previewView()->menuRequested(QPoint(10, 10));
    EXPECT_FALSE(viewOnly.window->previewMenu()->actions().at(0)->isEnabled());
    viewOnly.window->previewMenu()->close();
}

// The fixture's report previews as five pages, and paging stops at both ends. Preview button 6 is
// off on page 1 and button 10 on page 5.
TEST(DesignWindow, PreviewPagesStayWithinTheReport) {
    WindowUnderTest w;
    w.window->CaoZuo(true);
    ASSERT_EQ(w.window->previewPageCount(), 5);
    EXPECT_EQ(w.window->previewPage(), 1);
    EXPECT_EQ(w.window->statusLine()->leftCaption(), s(u"预览报表,共有【5】页,当前显示第【1】页,显示倍数100%"));
    QmToolbar& bar = *w.window->previewToolbar();
    EXPECT_FALSE(bar.ButtonEnabled(QStringLiteral("6")));
    EXPECT_TRUE(bar.ButtonEnabled(QStringLiteral("10")));

    w.window->previewBack();  // stays on page 1
    EXPECT_EQ(w.window->previewPage(), 1);
    // PageDown on the focused view moves one page, and the page box text follows it.
    QTest::keyClick(w.window->previewView(), Qt::Key_PageDown);
    EXPECT_EQ(w.window->previewPage(), 2);
    EXPECT_EQ(w.window->pageBox()->text(), QStringLiteral("2"));
    w.window->showPreviewPage(5);
    w.window->previewForward();
    EXPECT_EQ(w.window->previewPage(), 5);
    EXPECT_FALSE(bar.ButtonEnabled(QStringLiteral("10")));

    // The page box acts when left: "0", "abc" and pages beyond the report change nothing.
    for (const char* ignored : {"0", "abc", "9"}) {
        // pageBoxLeft stands for the box losing focus; an ignored entry stays in the box rather
        // than being reset to the page shown.
        w.window->pageBox()->setText(QString::fromLatin1(ignored));
        w.window->pageBoxLeft();
        EXPECT_EQ(w.window->previewPage(), 5) << ignored;
        EXPECT_EQ(w.window->pageBox()->text(), QString::fromLatin1(ignored));
    }
    w.window->pageBox()->setText(QStringLiteral("3"));
    w.window->pageBoxLeft();
    EXPECT_EQ(w.window->previewPage(), 3);
}

// At 150 the view is about 1.5 times its width at 100, within 2 pixels for rounding, and the zoom
// list and status line show the new value.
TEST(DesignWindow, ZoomRendersThePageLargerAndTheListFollows) {
    WindowUnderTest w;
    w.window->CaoZuo(true);
    const QSize normal = w.window->previewView()->size();
    w.window->zoomIn();
    EXPECT_EQ(w.window->zoom(), 150);
    EXPECT_NEAR(w.window->previewView()->width(), normal.width() * 1.5, 2);
    EXPECT_EQ(w.window->zoomList()->currentText(), QStringLiteral("150%"));
    EXPECT_EQ(w.window->statusLine()->leftCaption(), s(u"预览报表,共有【5】页,当前显示第【1】页,显示倍数150%"));
    EXPECT_FALSE(w.window->verticalBar()->isHidden());  // the page no longer fits

    w.window->chooseZoom(QStringLiteral("450%"));  // kept, not shown
    EXPECT_EQ(w.window->zoom(), 450);
    EXPECT_NEAR(w.window->previewView()->width(), normal.width() * 1.5, 2);
    // zoom100 restores exactly the size measured before zooming.
    w.window->zoom100();
    EXPECT_EQ(w.window->zoom(), 100);
    EXPECT_EQ(w.window->previewView()->size(), normal);
    // Four steps out from 100 give 50, 20, 20 and 20.
    for (int i = 0; i < 4; ++i) w.window->zoomOut();
    EXPECT_EQ(w.window->zoom(), 20);
}

// After two zoom-ins one Down moves the vertical bar by 5. Up past the top stays at 0, and a wheel
// delta of -120 from 0 lands on 4.
TEST(DesignWindow, ArrowKeysScrollTheFocusedPageAndTheWheelScrollsIt) {
    WindowUnderTest w;
    w.window->CaoZuo(true);
    w.window->zoomIn();
    w.window->zoomIn();
    QScrollBar* bar = w.window->verticalBar();
    ASSERT_FALSE(bar->isHidden());
    w.window->previewView()->setFocus();
    QTest::keyClick(w.window->previewView(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), 5);
    QTest::keyClick(w.window->previewView(), Qt::Key_Up);
    QTest::keyClick(w.window->previewView(), Qt::Key_Up);  // would go below 0: stays
    EXPECT_EQ(bar->value(), 0);
    w.window->wheelTurned(-120);
    EXPECT_EQ(bar->value(), 4);
    // In the page box, the arrows are the box's.
    w.window->pageBox()->setFocus();
    // With focus in the page box, Down goes to the line edit and the bar stays at 4.
    QTest::keyClick(w.window->pageBox(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), 4);
}

// Ctrl+S in design mode raises XMlSave with a stream holding the report XML, and nothing else.
TEST(DesignWindow, CtrlSSavesAndAVetoedSaveKeepsTheWindowOpen) {
    WindowUnderTest w;
    w.window->CaoZuo(false);
    QTest::keyClick(w.window->designView(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.events.raised, QStringList{QStringLiteral("XMlSave")});
    ASSERT_TRUE(w.events.lastStream);
    EXPECT_TRUE(w.events.lastStream->bytes().contains("<Report"));

    // A changed format asks; a vetoed save keeps the window.
    w.session->formatChanged = true;
    w.events.vetoSave = true;
    // The callback answers the modal that close() opens below. Yes with a vetoed save keeps the
    // window and raises no frmClose.
    auto answer = answerNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), s(u"保存"));
        EXPECT_EQ(qobject_cast<QMessageBox*>(modal)->text(), s(u"是否保存报告格式更改？"));
        clickButton(modal, QMessageBox::Yes);
    });
    EXPECT_FALSE(w.window->close());
    EXPECT_FALSE(w.events.raised.contains(QStringLiteral("frmClose")));

    answer = answerNextModal([](QWidget* modal) { clickButton(modal, QMessageBox::Cancel); });
    EXPECT_FALSE(w.window->close());

    // No closes without saving, and frmClose is the last event raised.
    answer = answerNextModal([](QWidget* modal) { clickButton(modal, QMessageBox::No); });
    EXPECT_TRUE(w.window->close());
    EXPECT_EQ(w.events.raised.back(), QStringLiteral("frmClose"));
}

// With no format change, close() opens no box and frmClose is the only event.
TEST(DesignWindow, ClosingWithoutAChangeAsksNothing) {
    WindowUnderTest w;
    w.window->CaoZuo(true);
    EXPECT_TRUE(w.window->close());
    EXPECT_EQ(w.events.raised, QStringList{QStringLiteral("frmClose")});
}

// exportTo picks its writer from the ending, ignoring case. .BMP writes an image the size of the
// previewed page, .rpx the format and .Rpd the data report. Blank names and other endings write
// nothing, so three files remain.
TEST(DesignWindow, ExportTakesItsBranchFromTheFileNamesEnding) {
    QTemporaryDir folder;
    WindowUnderTest w;
    w.window->CaoZuo(true);
    const QString bmp = folder.filePath(QStringLiteral("page.BMP"));
    w.window->exportTo(bmp);
    EXPECT_EQ(QImage(bmp).size(), w.window->previewView()->page().size());
    const QString rpx = folder.filePath(QStringLiteral("format.rpx"));
    w.window->exportTo(rpx);
    EXPECT_TRUE(fileStream(rpx)->bytes().startsWith("<?xml") || fileStream(rpx)->bytes().contains("<Report"));
    const QString rpd = folder.filePath(QStringLiteral("report.Rpd"));
    w.window->exportTo(rpd);
    EXPECT_TRUE(fileStream(rpd)->bytes().contains("<DataReport"));
    w.window->exportTo(QStringLiteral("   "));
    w.window->exportTo(folder.filePath(QStringLiteral("notes.txt")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);

    // Without the virtual printer the page formats say so and write nothing.
    QString shown;
    // The message text is captured before Ok is pressed, so it can be checked after exportTo
    // returns.
    auto answer = answerNextModal([&shown](QWidget* modal) {
        shown = qobject_cast<QMessageBox*>(modal)->text();
        clickButton(modal, QMessageBox::Ok);
    });
    w.window->exportTo(folder.filePath(QStringLiteral("pages.emf")));
    EXPECT_TRUE(shown.startsWith(s(u"当前系统不支持或者没有安装内置的虚拟打印机")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

// Server printing is allowed and a server printer name is set, so the dialog lists that printer
// under kServerPrinterPrefix. Choosing it with 2 copies raises PrintToServer and stores the
// printer name and copies in the session.
TEST(DesignWindow, AServerPrinterFromThePrintDialogGoesToTheHost) {
    QTemporaryDir folder;
    WindowUnderTest w(QStringLiteral("blood_routine"), true, false, folder.filePath(QStringLiteral("Xelmora.ini")));
    w.session->allowPrintToServer = true;
    w.session->serverPrinterNames = QStringLiteral("LabPrinter");
    w.window->CaoZuo(true);
    auto answer = answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<PrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->serverBox()->setChecked(true);
        const int server = dialog->printerList()->findText(kServerPrinterPrefix, Qt::MatchStartsWith);
        ASSERT_GE(server, 0);
        dialog->printerList()->setCurrentIndex(server);
        dialog->copiesBox()->setText(QStringLiteral("2"));
        dialog->accept();
    });
    // Ctrl+P on the preview opens the print dialog that the callback above answers.
    QTest::keyClick(w.window->previewView(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w.events.raised, QStringList{QStringLiteral("PrintToServer")});
    EXPECT_TRUE(w.session->serverPrint.printerName.startsWith(kServerPrinterPrefix));
    EXPECT_EQ(w.session->serverPrint.copies, 2);

    // Cancelled: nothing printed, nothing raised.
    answer = answerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // A rejected dialog adds nothing, so only the earlier PrintToServer is in the list.
    w.window->printFromDialog();
    EXPECT_EQ(w.events.raised.size(), 1);
}

// The page menu's first action adds an empty page and shows it, the third shows the previous page,
// and the sixth deletes the current page after Yes.
TEST(DesignWindow, DesignPagesAreAddedMovedAndDeleted) {
    WindowUnderTest w;
    w.window->CaoZuo(false);
    TemplateDocument& document = w.window->document();
    const int pages = document.pageCount();
    w.window->pageMenu()->actions().at(0)->trigger();  // 新建页
    EXPECT_EQ(document.pageCount(), pages + 1);
    EXPECT_EQ(document.currentPageNumber(), pages + 1);
    EXPECT_TRUE(document.page().elements.elements.empty());
    w.window->pageMenu()->actions().at(2)->trigger();  // one page earlier
    EXPECT_EQ(document.currentPageNumber(), pages);
    auto answer = answerNextModal([](QWidget* modal) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(modal)->text(), s(u"该操作不可恢复，您确定要删除当前页吗？"));
        clickButton(modal, QMessageBox::Yes);
    });
    w.window->pageMenu()->actions().at(5)->trigger();
    EXPECT_EQ(document.pageCount(), pages);
    // The page that took its number is shown: the report's own page.
    EXPECT_EQ(document.currentPageNumber(), pages);
    EXPECT_FALSE(document.page().elements.elements.empty());
    // Back to the report's own pages, button 3 is off again as on the single page at the start.
    EXPECT_FALSE(w.window->mainToolbar()->ButtonEnabled(QStringLiteral("3")));
}

}  // namespace
}  // namespace ky::designer
