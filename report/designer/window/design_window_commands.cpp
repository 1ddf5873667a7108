// The window's commands: toolbars, popup menus, keys, paging, zoom, the
// wheel, the page commands and closing.
#include "report/designer/window/design_window.h"

#include "report/designer/controls/qm_status_bar.h"
#include "report/designer/controls/qm_toolbar.h"
#include "report/designer/controls/wheel_capture.h"
#include "report/designer/dialogs/page_setup_dialog.h"
#include "report/designer/surface/page_editor.h"
#include "report/designer/window/design_page_view.h"
#include "report/designer/window/preview_pager.h"
#include "report/designer/window/preview_view.h"
#include "report/template/template_document.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

namespace ky::designer {

namespace {

// Shows a modal question box with the given buttons and default, and returns the standard button
// the user clicked.
QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Ctrl alone, without Shift or Alt.
bool ctrlOnly(const QKeyEvent* event) {
    // Only Ctrl, Shift and Alt are compared, so other modifiers are ignored; for example,
    // Ctrl+Shift+S does not count as Ctrl alone.
    return (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

}  // namespace

// Dispatches on the button's key; the index is not used. Any key not listed below, such as the
// preview button, switches to preview through `CaoZuo(true)`.
void DesignWindow::mainToolbarClicked(int index, const QString& key) {
    (void)index;
    if (key == u"PageOPT") return;  // its drop-down opens the page menu
    if (key == u"PageUp" || key == u"PageDown") {
        // The edits on the current page are written back before moving, so they are not lost when
        // another page is shown.
        document_->writeCurrentPage();
        const int step = key == u"PageUp" ? -1 : 1;
        // A failed `showPage` shows its error, but `pageShown` still runs, so the editor
        // redisplays whatever page the document now holds.
        if (Status shown = document_->showPage(document_->currentPageNumber() + step); !shown) showError(shown.error());
        pageShown();
        updateScrollBars();
    } else if (key == u"PageSetup") {
        pageSetup();
    } else if (key == u"ReportFields") {
        showFieldList();
    } else if (key == u"DesignRPT") {
        // Passes `!allowDesign`, so the button enters design mode only when the session allows
        // design, and otherwise stays in preview.
        CaoZuo(!services_.session->allowDesign);
    } else if (key == u"PrintRPT") {
        printFromDialog();
    } else if (key == u"SaveRPT") {
        saveTemplate();
    } else if (key == u"OutputRPT") {
        exportReport();
    } else if (key == u"InputPT") {
        document_->openTemplateFile();
        pageShown();
        updateScrollBars();
    } else if (key == u"SubmitRPT") {
        submit();
    } else if (key == u"Quit") {
        close();
    } else {
        CaoZuo(true);
    }
}

// The indexes are button positions on the preview toolbar: 1 prints the current page, 2 prints all
// pages, 6 goes back and 10 goes forward. Any other index does nothing here.
void DesignWindow::previewToolbarClicked(int index) {
    switch (index) {
    case 1: printFromPreview(false); break;
    case 2: printFromPreview(true); break;
    case 6: previewBack(); break;
    case 10: previewForward(); break;
    default: break;
    }
}


void DesignWindow::previewBack() {
    if (preview_->isHidden()) return;
    // A hidden preview means design mode, so paging is ignored there. Going back from page 1 stays
    // on page 1 and draws it again.
    showPreviewPage(std::max(1, pager_->page() - 1));
}

void DesignWindow::previewForward() {
    if (preview_->isHidden()) return;
    // The page is clamped at the page count, so on page 5 of 5 the window stays on page 5.
    showPreviewPage(std::min(pager_->pageCount(), pager_->page() + 1));
}

void DesignWindow::showPreviewPage(int page) {
    // Only the lower bound is enforced here: 0 or a negative page becomes page 1.
    pager_->setPage(std::max(1, page));
    renderPreview();
    updatePreviewButtons();
}

void DesignWindow::zoomIn() {
    if (preview_->isHidden()) return;
    applyZoom(PreviewPager::zoomedIn(pager_->zoom()));
}

void DesignWindow::zoomOut() {
    if (preview_->isHidden()) return;
    applyZoom(PreviewPager::zoomedOut(pager_->zoom()));
}

void DesignWindow::zoom100() {
    // Returning early when the zoom is already 100 avoids a redraw and keeps the current scroll
    // position.
    if (preview_->isHidden() || pager_->zoom() == 100) return;
    applyZoom(100);
}

void DesignWindow::chooseZoom(const QString& text) {
    const int previous = pager_->zoom();
    const int zoom = PreviewPager::chosenZoom(text);
    if (zoom == previous) return;
    // A zoom above `kMaxChosenZoom` is stored but not drawn. In design mode the zoom is only
    // stored, so that the preview uses it when it is next shown.
    if (zoom > PreviewPager::kMaxChosenZoom) {
        pager_->setZoom(zoom);  // kept for the next command, not shown
        return;
    }
    if (preview_->isHidden()) {
        pager_->setZoom(zoom);
        return;
    }
    applyZoom(zoom);
}

void DesignWindow::applyZoom(int zoom) {
    pager_->setZoom(zoom);
    // Pages are measured at the zoom they are drawn at: count them again.
    pager_->reset();
    // The old pan and scroll values belong to the old page size, so the view returns to the
    // top-left corner.
    pan_ = {};
    hScroll_->setValue(0);
    vScroll_->setValue(0);
    renderPreview();
    updatePreviewButtons();
    // The list shows the zoom the pager actually kept, written as a percentage; for example, 150
    // becomes "150%".
    if (zoomList_) zoomList_->setCurrentText(QString::number(pager_->zoom()) + u'%');
}

void DesignWindow::pageBoxLeft() {
    if (!pageBox_ || preview_->isHidden()) return;
    // `typedPage` reads the box against the page count and the current page. When it yields no
    // page, the preview stays where it is.
    if (const auto page = PreviewPager::typedPage(pageBox_->text(), pager_->pageCount(), pager_->page())) showPreviewPage(*page);
}

void DesignWindow::saveTemplate() {
    // `formatChanged` is cleared only when the save succeeds, so after a failed save the close
    // question still asks.
    if (document_->saveTemplate()) services_.session->formatChanged = false;
}

void DesignWindow::wheelTurned(int delta) {
    // The vertical bar is preferred, and the horizontal bar is used only when the vertical bar is
    // hidden.
    QScrollBar* bar = !vScroll_->isHidden() ? vScroll_ : !hScroll_->isHidden() ? hScroll_ : nullptr;
    if (!bar) return;
    // One standard wheel notch of 120 moves the bar 4 units, and turning forward lowers the value.
    // Integer division drops small turns: a delta of 20 moves nothing.
    const int value = bar->value() - delta / 30;
    // A turn that would pass either end is dropped, not clamped. For example, at value 2 a notch
    // forward would give -2, so nothing moves.
    if (value >= 0 && value <= bar->maximum()) bar->setValue(value);
}

bool DesignWindow::eventFilter(QObject* watched, QEvent* event) {
    // When the work area is resized, the scroll bar ranges are recomputed. When the page box loses
    // focus, the typed page number is applied.
    if (watched == work_ && event->type() == QEvent::Resize) {
        updateScrollBars();
    } else if (watched == pageBox_ && event->type() == QEvent::FocusOut) {
        pageBoxLeft();
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // Keys of this window only, before the focused control sees them.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys of other top-level windows, such as the field list or the property editor, pass
        // through untouched.
        if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting a `ShortcutOverride` makes Qt deliver the key as a `KeyPress`, which this
        // filter then handles. Returning false lets the event continue on its way.
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the window's keys before a line edit takes them as its own shortcuts.
            if (ownsKey(key)) event->accept();
            return false;
        }
        return keyPressed(key, widget);
    }
    return QMainWindow::eventFilter(watched, event);
}

// This list must stay in step with the Ctrl cases in `keyPressed`. A key handled there but missing
// here could be taken by a line edit as its own shortcut, such as Ctrl+Z.
bool DesignWindow::ownsKey(const QKeyEvent* event) const {
    if (ctrlOnly(event))
        return event->key() == Qt::Key_S || event->key() == Qt::Key_O || event->key() == Qt::Key_P || event->key() == Qt::Key_Q ||
               event->key() == Qt::Key_E || event->key() == Qt::Key_W || event->key() == Qt::Key_Z || event->key() == Qt::Key_Y;
    return false;
}

// Returns true when the key is consumed, so the focused control never sees it.
bool DesignWindow::keyPressed(QKeyEvent* event, QWidget* target) {
    const bool allowDesign = services_.session->allowDesign;
    if (ctrlOnly(event)) {
        switch (event->key()) {
        case Qt::Key_S: saveTemplate(); return true;
        case Qt::Key_O:
            document_->openTemplateFile();
            pageShown();
            return true;
        case Qt::Key_P: printFromDialog(); return true;
        case Qt::Key_Q: editor_->copy(); return true;
        case Qt::Key_E: editor_->paste(true); return true;
        case Qt::Key_W: editor_->paste(false); return true;
        case Qt::Key_Z: editor_->undo(); return true;
        case Qt::Key_Y: editor_->redo(); return true;
        default: break;
        }
    }
    switch (event->key()) {
    // F4 is consumed even when design is not allowed, so it never reaches the focused control.
    case Qt::Key_F4:
        if (allowDesign) showPropertyEditor();
        return true;
    case Qt::Key_Delete:
        // A text box keeps its Delete.
        if (qobject_cast<QLineEdit*>(target) || qobject_cast<QComboBox*>(target)) return false;
        // Delete is consumed without design too. `deleteSelection` checks `allowDesign` again.
        if (allowDesign) deleteSelection();
        return true;
    case Qt::Key_PageUp: previewBack(); return true;
    case Qt::Key_PageDown: previewForward(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // A selected element moves itself; the page and the preview scroll.
        if (!(target == page_ && !editor_->selection()) && target != preview_) return false;
        const bool across = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
        QScrollBar* bar = across ? hScroll_ : vScroll_;
        const int step = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? -5 : 5;
        // Each press moves the bar 5 units, and a step that would pass either end is dropped.
        // `scrolled()` still runs either way.
        if (!bar->isHidden() && bar->value() + step >= 0 && bar->value() + step <= bar->maximum()) bar->setValue(bar->value() + step);
        scrolled();
        return true;
    }
    default: return false;
    }
}

void DesignWindow::pageSetup() {
    // The dialog edits a copy of the setup. A copy left with a `PageWidth` of 0 leaves the page
    // untouched.
    PageSetup copy = document_->page().setup;
    PageSetupDialog dialog(copy, *services_.session, this);
    dialog.exec();
    if (copy.PageWidth == 0) return;
    document_->page().setup = copy;
    pageShown();
    updateScrollBars();
}

void DesignWindow::newPage() {
    // As with paging, an error is shown but the page is still redisplayed.
    if (Status added = document_->addPage(); !added) showError(added.error());
    pageShown();
    updateScrollBars();
}

void DesignWindow::movePage(int delta) {
    const int current = document_->currentPageNumber();
    // Moves outside pages 1 to `pageCount` are ignored; for example, page 1 with a delta of -1
    // gives 0, so nothing happens.
    if (current + delta < 1 || current + delta > document_->pageCount()) return;
    // The current page is written before it moves, and the undo history is cleared. Then the page
    // is shown again at its new position, `current + delta`.
    document_->writeCurrentPage();
    document_->movePage(current, delta);
    editor_->forgetHistory();
    if (Status shown = document_->showPage(current + delta); !shown) showError(shown.error());
    pageShown();
}

void DesignWindow::deletePage() {
    // No is the default, so Escape or closing the box cancels as well.
    if (ask(this, services_.session->appName, QStringLiteral("该操作不可恢复，您确定要删除当前页吗？"), QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No) != QMessageBox::Yes)
        return;
    // The undo history is cleared before the page is removed.
    editor_->forgetHistory();
    if (Status shown = document_->deleteCurrentPage(); !shown) showError(shown.error());
    pageShown();
    updateScrollBars();
}

void DesignWindow::askClearPage() {
    if (ask(this, QStringLiteral("确认删除"), QStringLiteral("您确定要删除当前页面的格式吗？该操作将删掉所有的标签、网格和直线"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    editor_->clearFormat();
}

void DesignWindow::previewContextMenu(const QPoint& globalPosition) {
    // The first action, by its position as `buildMenus` adds it, is enabled only when the session
    // allows design.
    previewMenu_->actions().at(0)->setEnabled(services_.session->allowDesign);
    previewMenu_->popup(globalPosition);
}

void DesignWindow::designContextMenu(const QPoint& globalPosition) {
    const QList<QAction*> items = designMenu_->actions();
    // Positions 2 and 4 depend on the order in `buildMenus`. Item 2 needs a selection, and item 4
    // needs a delete that can be undone.
    items.at(2)->setEnabled(editor_->selection() != nullptr);
    items.at(4)->setEnabled(editor_->canUndoDelete());
    designMenu_->popup(globalPosition);
}

bool DesignWindow::closeQuestion() {
    // Returns true when closing may go on. The user is asked only when the session or the document
    // holds unsaved changes.
    if (!services_.session->formatChanged && !document_->hasUnsavedChanges()) return true;
    switch (ask(this, QStringLiteral("保存"), QStringLiteral("是否保存报告格式更改？"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Yes)) {
    case QMessageBox::Yes:
        // Yes saves, and a failed save keeps the window open. No closes without saving. Cancel or
        // Escape keeps the window open.
        if (!document_->saveTemplate()) return false;
        services_.session->formatChanged = false;
        return true;
    case QMessageBox::No: return true;
    default: return false;
    }
}

void DesignWindow::closeEvent(QCloseEvent* event) {
    if (!closeQuestion()) {
        // Ignoring the event keeps the window open, with nothing stopped.
        event->ignore();
        return;
    }
    // The wheel capture, both timers and the application-wide key filter are stopped before the
    // close is accepted, so no key or tick reaches a closing window.
    wheel_->DisableWheel();
    timer_->stop();
    indexTimer_->stop();
    qApp->removeEventFilter(this);
    event->accept();
    // The owner may drop the window in its handler (later, not at once).
    if (events_) events_->frmClose();
}

}  // namespace ky::designer
