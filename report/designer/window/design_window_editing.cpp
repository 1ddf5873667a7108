// The design page's editing as the window drives it: the page shown, the
// formatting toolbar and its lists, arrangement clicks, delete, and the
// data caption of the status line.
#include "report/designer/window/design_window.h"

#include "report/designer/controls/qm_status_bar.h"
#include "report/designer/controls/qm_toolbar.h"
#include "report/designer/fields/field_list_window.h"
#include "report/designer/option/property_editor.h"
#include "report/designer/surface/page_editor.h"
#include "report/engine/fill/report_data.h"
#include "report/template/elements/child_report_model.h"
#include "report/designer/window/design_page_view.h"
#include "report/template/elements/check_box_model.h"
#include "report/template/elements/image_model.h"
#include "report/template/elements/text_box_model.h"
#include "report/template/template_document.h"

#include <QColorDialog>
#include <QScreen>
#include <QComboBox>
#include <QToolButton>

namespace ky::designer {

namespace {

// The value holds red in its low byte, then green, then blue. For example, 255 gives pure red and
// 0xFF0000 gives pure blue, while a negative value gives black. `colorValueOf` packs a colour back
// the same way.
QColor qColorOf(int value) { return value < 0 ? QColor(Qt::black) : QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
int colorValueOf(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

// With a colour, the button's text is drawn bold in that colour. With no colour, the style sheet
// is cleared.
void paintButton(QToolButton* button, std::optional<int> color) {
    button->setStyleSheet(color ? QStringLiteral("QToolButton { color: %1; font-weight: bold; }").arg(qColorOf(*color).name())
                                : QString());
}

}  // namespace

void DesignWindow::pageShown() {
    // The flag is raised only while the editor loads the page, so that any `pageEdited` reached
    // meanwhile does not mark the format as changed.
    showingPage_ = true;
    editor_->showPage(&document_->page(), document_->currentPageNumber());
    showingPage_ = false;
    page_->setPage(&document_->page());
}

void DesignWindow::pageEdited() {
    // The property editor refreshes on every selection: the format counts as changed.
    if (loaded_ && !showingPage_ && isDesignMode()) services_.session->formatChanged = true;
    page_->update();
    syncFormatToolbar();
    status_->setCenterCaption(dataCaption());
    // The side windows are refreshed only while they are visible.
    if (fieldList_ && fieldList_->isVisible()) loadFieldList();
    if (properties_ && properties_->isVisible()) properties_->ShowContent();
}

void DesignWindow::showPropertyEditor() {
    // The editor is created once, on first use. Its closed signal unchecks format button 26, and a
    // report name change retitles this window.
    if (!properties_) {
        properties_ = new PropertyEditor(*editor_, *services_.session, this);
        connect(properties_, &PropertyEditor::closed, this, [this] { toolbar2_->setButtonChecked(QStringLiteral("26"), false); });
        connect(properties_, &PropertyEditor::reportNameChanged, this, [this] {
            setWindowTitle(services_.session->reportName + QStringLiteral(" (设计报表)-") + services_.session->appName);
        });
        // A third of the free room from the screen's top-left corner.
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            // For example, with a free area of 1920×1040 at the origin and an editor of 400×600,
            // the editor is placed at (506, 146).
            properties_->move(area.left() + (area.width() - properties_->width()) / 3, area.top() + (area.height() - properties_->height()) / 3);
        }
    }
    // The button is checked only once the toolbar exists, since this can run before the toolbars
    // are built.
    if (toolbar2_->initialized()) toolbar2_->setButtonChecked(QStringLiteral("26"), true);
    properties_->ShowContent();
    properties_->show();
    properties_->raise();
}

void DesignWindow::showFieldList() {
    // The window is created on first use, and its list is reloaded each time it is shown.
    if (!fieldList_) fieldList_ = new FieldListWindow(*services_.session, this);
    loadFieldList();
    fieldList_->show();
    fieldList_->raise();
}

void DesignWindow::loadFieldList() {
    const Control* selection = editor_->selection();
    // A child-report control supplies its own child report; any other control supplies its owner.
    // The result is null when nothing is selected or the control has no owner.
    const ChildReportModel* report = selection ? (selection->isChild() ? selection->childReport() : selection->owner) : nullptr;
    // When there is no report, the list gets false and an empty index.
    fieldList_->LoadList(report != nullptr, report ? report->CRSIndex : QString());
}

void DesignWindow::fieldsDropped(const QStringList& names, QPointF at, ChildReportModel* owner) {
    const ReportData data(services_.session->recordSets);
    // In a content area the child record set's fields, when the list shows them; otherwise the main data's.
    const bool child = owner && fieldList_ && fieldList_->childSource();
    const RpdRecordSetPtr childRecords = child ? data.FindRecordSet(owner->CRSIndex) : nullptr;
    std::vector<PageEditor::DroppedField> fields;
    for (const QString& name : names) {
        const RpdRecordSetPtr source = child ? childRecords : data.FindFieldRecordSet(name);
        int type = 0;
        if (source && source->recordSet())
            if (const int index = source->recordSet()->fieldIndex(name); index >= 0) type = source->recordSet()->field(index).type;
        fields.push_back({name, type});
    }
    editor_->dropFields(fields, owner, at, child ? 1 : 0, services_.session->addCaptionOnDrop);
    // Focus returns to the page so that the window's keys reach it after the drop.
    page_->setFocus();
}

void DesignWindow::controlClicked() {
    Control* clicked = editor_->selection();
    if (!clicked) {
        // With nothing selected, every arrangement from `ToLeft` to `ToFormat` is released. A
        // content area releases only `ToLeft` to `ToBottom`.
        editor_->releaseArrangement(ToLeft, ToFormat);  // the empty page releases them all
    } else if (clicked->isContentArea()) {
        editor_->releaseArrangement(ToLeft, ToBottom);
    } else {
        editor_->applyArrangement(*clicked);
    }
    syncFormatToolbar();
}

void DesignWindow::formatToolbarClicked(int index) {
    if (!toolbar2_->initialized()) return;
    // Clicks are ignored until the toolbar exists. `checked` is the button's state after the click
    // has toggled it.
    const bool checked = toolbar2_->ButtonChecked(QString::number(index));
    switch (index) {
    case 1: saveTemplate(); break;
    case 2: editor_->setBold(checked); break;
    case 3: editor_->setItalic(checked); break;
    case 4: editor_->setUnderline(checked); break;
    case 6: editor_->setAlignment(0); break;
    // Unchecking button 7 or 8 returns to alignment 0. Checking 7 gives 2, and checking 8 gives 1.
    case 7: editor_->setAlignment(checked ? 2 : 0); break;
    case 8: editor_->setAlignment(checked ? 1 : 0); break;
    case 21: editor_->bringToFront(); break;
    case 22: editor_->sendToBack(); break;
    case 24: editor_->setGoOn(checked); break;
    case 26:
        if (checked) showPropertyEditor();
        else if (properties_) properties_->close();
        // Returns without syncing the toolbar or refocusing the page.
        return;
    default:
        // Any other index inside the arrangement range is passed on with its checked state; other
        // indexes do nothing.
        if (index >= ToLeft && index <= ToFormat) editor_->pressArrangement(index, checked);
        break;
    }
    syncFormatToolbar();
    page_->setFocus();
}

void DesignWindow::syncFormatToolbar() {
    if (!toolbar2_->initialized()) return;
    const FontFields* font = editor_->selectionFont();
    // The font buttons and lists are enabled only when the selection has font fields. Without
    // them, every font button is unchecked.
    for (int button : {2, 3, 4, 6, 7, 8}) toolbar2_->setButtonEnabled(QString::number(button), font != nullptr);
    fontNames_->setEnabled(font != nullptr);
    fontSizes_->setEnabled(font != nullptr);
    const auto check = [this](int button, bool on) { toolbar2_->setButtonChecked(QString::number(button), on); };
    check(2, font && font->FontBold);
    check(3, font && font->FontItalic);
    check(4, font && font->FontUnderline);
    check(6, font && font->Alignment == 0);
    check(7, font && font->Alignment == 2);
    check(8, font && font->Alignment == 1);
    if (font) {
        // A font missing from the list is added first, so that `setCurrentText` can select it.
        if (fontNames_->findText(font->FontName) < 0) fontNames_->addItem(font->FontName);
        fontNames_->setCurrentText(font->FontName);
        fontSizes_->setCurrentText(QString::number(font->FontSize));
    }
    const auto color = editor_->selectionColor();
    // The colour button is enabled only when the selection has a colour.
    colorButton_->setEnabled(color.has_value());
    paintButton(colorButton_, color);
    const Control* selection = editor_->selection();
    // The arrangement buttons are enabled by any selection, and each one shows whether
    // `arrangementDown` holds for it.
    for (int button = ToLeft; button <= ToFormat; ++button) {
        toolbar2_->setButtonEnabled(QString::number(button), selection != nullptr);
        check(button, editor_->arrangementDown(button));
    }
    check(24, editor_->goOn());
}

void DesignWindow::deleteSelection() {
    if (services_.session->allowDesign) editor_->deleteSelection();
}

QString DesignWindow::dataCaption() const {
    const Control* selection = editor_->selection();
    // Text boxes, check boxes and images show their `DataField` after the prefix. Any other
    // element, no selection, or preview mode gives an empty caption.
    if (!selection || !isDesignMode()) return {};
    if (const auto* box = dynamic_cast<const TextBoxModel*>(selection->model)) return QStringLiteral("显示数据：") + box->DataField;
    if (const auto* check = dynamic_cast<const CheckBoxModel*>(selection->model)) return QStringLiteral("显示数据：") + check->DataField;
    if (const auto* image = dynamic_cast<const ImageModel*>(selection->model)) return QStringLiteral("显示数据：") + image->DataField;
    return {};
}

void DesignWindow::fontNameChosen(const QString& name) {
    editor_->setFontName(name);
    page_->setFocus();
}

void DesignWindow::fontSizeChosen(const QString& size) {
    bool ok = false;
    // The text is trimmed and parsed: "10.5" gives 10.5, while text that does not parse, such as
    // "abc", changes nothing.
    const double value = size.trimmed().toDouble(&ok);
    if (ok) editor_->setFontSize(value);
}

void DesignWindow::chooseColor() {
    const auto current = editor_->selectionColor();
    // The dialog starts from the selection's colour, or from 0 (black) when there is none.
    const QColor chosen = QColorDialog::getColor(qColorOf(current.value_or(0)), this, QString(), QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour, so nothing changes.
    if (!chosen.isValid()) return;
    editor_->setColor(colorValueOf(chosen));
    page_->setFocus();
}

}  // namespace ky::designer
