// The property window, the field list and dropping fields, as a user edits:
// each edit reaches the element at once and the saved record, invalid
// numbers are refused with the message, drops make the element of the
// field's type, and property changes and drops are undo steps.
#include "tests/designer/window_fixture.h"

#include "report/designer/fields/field_list_window.h"
#include "report/designer/option/property_editor.h"
#include "report/designer/surface/page_editor.h"
#include "report/designer/window/design_page_view.h"
#include "report/template/elements/box_model.h"
#include "report/template/elements/check_box_model.h"
#include "report/template/elements/child_report_model.h"
#include "report/template/elements/image_model.h"
#include "report/template/elements/label_model.h"
#include "report/template/elements/text_box_model.h"
#include "report/template/template_document.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ky::designer {
namespace {

using window_testing::WindowUnderTest;

// Looks up a widget of the property editor by its object name. A missing widget records a failure
// that names it, and the null is still returned to the caller.
template <class Widget>
Widget* control(PropertyEditor* editor, const char* name) {
    auto* found = editor->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Typing as the keyboard does, Chinese included (key clicks know Latin keys only).
void type(QWidget* widget, const QString& text) {
    // Each character goes out as its own key press carrying the character as event text, with no
    // release. A line edit inserts it as typed, so the editor sees one edit per character rather
    // than one pasted string.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void choose(QComboBox* list, int index) {
    // setCurrentIndex alone does not emit activated or textActivated, because Qt sends those only
    // for a user's choice. Both are emitted by hand so the editor handles the change as a user
    // pick.
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
    Q_EMIT list->textActivated(list->currentText());
}

// Keeps the window's page editor at hand. Drawing, selecting and saving all go through the same
// window, so a test can read the effect of one edit in the model, the controls and the saved bytes
// alike. The constructor calls CaoZuo with false before any test step runs.
struct Designing : WindowUnderTest {
    PageEditor& editor;
    Designing() : editor(window->editor()) { window->CaoZuo(false); }

    // The kind is set on the editor first, because draw takes its kind from there. owner names the
    // child report to draw into, and stays null for the page itself.
    Control* draw(int kind, QPointF from, QPointF to, ChildReportModel* owner = nullptr) {
        editor.setDrawingKind(kind);
        return editor.draw(owner, from, to);
    }
    // Selecting comes before showing, so the editor opens on the page of the selected element. A
    // null selection shows the report page.
    PropertyEditor* properties(Control* selected) {
        editor.select(selected);
        window->showPropertyEditor();
        return window->propertyEditor();
    }
    QByteArray saved() {
        return window->document().save();
    }
};

TEST(PropertyEditor, EditsReachTheElementAndTheSavedRecord) {
    Designing d;
    Control* box = d.draw(DrawTextBox, {0, 8000}, {2000, 8300});
    PropertyEditor* editor = d.properties(box);
    EXPECT_EQ(editor->shownPage(), PropertyEditor::TextBoxPage);
    auto* model = static_cast<TextBoxModel*>(box->model);

    auto* field = control<QComboBox>(editor, "comDataField");
    // The field combo is cleared first so that the typed name replaces its current text instead of
    // being appended to it.
    field->lineEdit()->clear();
    type(field->lineEdit(), QStringLiteral("SampleNo"));
    choose(control<QComboBox>(editor, "comFormat"), 6);
    // One click is enough for ZeroIsNull to read true below, so the box starts unchecked.
    control<QCheckBox>(editor, "chkZeroIsNull")->click();
    auto* zero = control<QLineEdit>(editor, "txtRPZero");
    zero->clear();
    type(zero, QStringLiteral("--"));
    // The model already holds the values here, with no save or apply step in between.
    EXPECT_EQ(model->DataField, QStringLiteral("SampleNo"));
    EXPECT_EQ(model->Format, 6);  // "QRCode二维码"
    EXPECT_TRUE(model->ZeroIsNull);
    const QByteArray saved = d.saved();
    EXPECT_TRUE(saved.contains("<DataField>SampleNo</DataField>"));
    EXPECT_TRUE(saved.contains("<Format>6</Format>"));
    EXPECT_TRUE(saved.contains("<RPZero>--</RPZero>"));

    // Typing a field name is one step; undo takes the whole name back (and
    // makes the page's controls anew).
    const int index = box->index;
    // box->index was taken before undoing because undo rebuilds the page's controls, which leaves
    // box and its model pointer stale. The restored text box is found again by its kind and that
    // index.
    d.editor.undo();  // RPZero
    d.editor.undo();  // ZeroIsNull
    d.editor.undo();  // Format
    d.editor.undo();  // DataField, every letter of it
    auto* restored = static_cast<TextBoxModel*>(d.editor.controls().find(ControlKind::TextBox, index)->model);
    EXPECT_EQ(restored->DataField, QString());
}

TEST(PropertyEditor, NumbersOnlyForDecimalPlacesAndRounding) {
    Designing d;
    Control* box = d.draw(DrawTextBox, {0, 8000}, {2000, 8300});
    PropertyEditor* editor = d.properties(box);
    // Only the message text of inform is kept; its title argument is ignored.
    QString said;
    editor->inform = [&said](const QString&, const QString& text) { said = text; };
    auto* places = control<QComboBox>(editor, "comXSWS");
    // The text is set and activation is emitted by hand, as a user typing into the editable combo
    // and confirming would do.
    places->setCurrentText(QStringLiteral("abc"));
    Q_EMIT places->textActivated(QStringLiteral("abc"));
    EXPECT_EQ(said, QStringLiteral("请输入正确的数字。"));
    // The refused text leaves XSWS at -1, the value it had before any edit.
    EXPECT_EQ(static_cast<TextBoxModel*>(box->model)->XSWS, -1);
    places->setCurrentText(QStringLiteral("2"));
    Q_EMIT places->textActivated(QStringLiteral("2"));
    EXPECT_EQ(static_cast<TextBoxModel*>(box->model)->XSWS, 2);
    auto* rounding = control<QComboBox>(editor, "comXYJG");
    // There is no setCurrentText here: the emitted string alone is enough to set XYJG.
    Q_EMIT rounding->textActivated(QStringLiteral("0.5"));
    EXPECT_EQ(static_cast<TextBoxModel*>(box->model)->XYJG, 0.5);
}

TEST(PropertyEditor, EachKindShowsItsPageAndWrites) {
    Designing d;
    Control* label = d.draw(DrawLabel, {0, 8000}, {2000, 8300});
    PropertyEditor* editor = d.properties(label);
    EXPECT_EQ(editor->shownPage(), PropertyEditor::LabelPage);
    auto* caption = control<QLineEdit>(editor, "txtCaption");
    caption->clear();
    type(caption, QStringLiteral("检验日期："));
    EXPECT_EQ(static_cast<LabelModel*>(label->model)->Caption, QStringLiteral("检验日期："));

    Control* grid = d.draw(DrawBox, {0, 9000}, {3000, 9900});
    // The same editor pointer is still checked after a new selection, so properties hands back one
    // editor that reloads its pages.
    d.properties(grid);
    EXPECT_EQ(editor->shownPage(), PropertyEditor::BoxPage);
    auto* rows = control<QSpinBox>(editor, "BoxRows");
    // setValue emits valueChanged, so the row count reaches the box model without any key press.
    rows->setValue(3);
    EXPECT_EQ(static_cast<BoxModel*>(grid->model)->rows(), 3);

    Control* report = d.draw(DrawChildReport, {4000, 9000}, {8000, 10000});
    d.properties(d.editor.controls().contentAreaOf(report->childReport()));
    EXPECT_EQ(editor->shownPage(), PropertyEditor::ChildReportPage);  // the content area edits its child report
    // A single click sets EOFEnd on the child report, not on the content area's own control.
    control<QCheckBox>(editor, "chk_EOFEnd")->click();
    EXPECT_TRUE(report->childReport()->EOFEnd);

    d.properties(nullptr);
    EXPECT_EQ(editor->shownPage(), PropertyEditor::ReportPage);
    auto* name = control<QLineEdit>(editor, "txtReportName");
    name->clear();
    type(name, QStringLiteral("血常规"));
    // The name is stored on the session, not in the page's elements, and it also forms the window
    // title.
    EXPECT_EQ(d.session->reportName, QStringLiteral("血常规"));
    EXPECT_EQ(d.window->windowTitle(), QStringLiteral("血常规 (设计报表)-KyReport"));

    // Selecting another element reloads without writing to either.
    d.properties(label);
    // The label page shows the caption typed earlier, and the box still has its three rows.
    // Switching pages therefore wrote no values from one page into another element.
    EXPECT_EQ(control<QLineEdit>(editor, "txtCaption")->text(), QStringLiteral("检验日期："));
    EXPECT_EQ(static_cast<BoxModel*>(grid->model)->rows(), 3);
}

TEST(PropertyEditor, DefaultFontSizeForEveryTextElementAfterTheQuestion) {
    Designing d;
    Control* label = d.draw(DrawLabel, {0, 8000}, {2000, 8300});
    // The size is set straight on the model, so the checks below can tell an untouched 20 from the
    // default size.
    static_cast<LabelModel*>(label->model)->FontSize = 20;
    PropertyEditor* editor = d.properties(nullptr);
    int asked = 0;
    // asked counts the questions. The first answer is No and the second is Yes, so the first press
    // must leave 20 in place and the second must apply the default.
    editor->askYesNo = [&asked](const QString&, const QString&) { return ++asked == 2; };  // No, then Yes
    const auto press = [editor] {
        // The button is found by its caption text rather than by an object name, and every button
        // with that caption is clicked.
        for (QPushButton* button : editor->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("设置默认字号")) button->click();
    };
    press();
    EXPECT_EQ(static_cast<LabelModel*>(label->model)->FontSize, 20);
    press();
    EXPECT_EQ(static_cast<LabelModel*>(label->model)->FontSize, d.editor.defaultFontSize());
    EXPECT_EQ(asked, 2);
}

TEST(PropertyEditor, TheChildDataListExportsItsRowsOrSaysItHasNone) {
    QTemporaryDir folder;
    Designing d;
    const Control* area = nullptr;
    // The page holds a content area before anything is drawn, so the window's template already has
    // a child report. The last one found is used.
    for (const Control& c : d.editor.controls().controls())
        if (c.isContentArea()) area = &c;
    ASSERT_NE(area, nullptr);
    PropertyEditor* editor = d.properties(const_cast<Control*>(area));
    QString said, opened;
    editor->inform = [&said](const QString&, const QString& text) { said = text; };
    editor->openFolder = [&opened](const QString& path) { opened = path; };
    const QString file = folder.filePath(QStringLiteral("items.txt"));
    // The prompt returns the same path in the temporary folder every time. Its .txt name picks the
    // tab-separated export.
    editor->chooseSaveFile = [&file](const QString&, const QString&) { return file; };
    const auto press = [editor] {
        for (QPushButton* button : editor->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("导出&T")) button->click();
    };
    press();
    // An empty message means the export succeeded. After writing, the folder holding the file is
    // opened.
    EXPECT_EQ(said, QString());
    EXPECT_EQ(opened, folder.path());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(QStringLiteral("白细胞计数 WBC")));

    // A child report whose record set has no rows cannot be exported.
    area->childReport()->CRSIndex = QStringLiteral("nothing");
    press();
    // This is the same message that exportRecordSet gives for an empty record set.
    EXPECT_EQ(said, QStringLiteral("列表没有数据可以导出"));
}

TEST(FieldList, ListsTheSourceOfTheSelectionNarrowedBySearch) {
    Designing d;
    d.window->showFieldList();
    FieldListWindow* list = d.window->fieldListWindow();
    ASSERT_NE(list, nullptr);
    // Before anything is selected, the list shows the page's own source, not the child one.
    EXPECT_FALSE(list->childSource());
    EXPECT_GT(list->fieldList()->count(), 5);
    // The lower-case "sample" matches SampleNo and SampleTime, so the search ignores case.
    list->searchBox()->setText(QStringLiteral("sample"));
    QStringList shown;
    for (int i = 0; i < list->fieldList()->count(); ++i) shown << list->fieldList()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("SampleNo"), QStringLiteral("SampleTime")}));
    // The search is cleared so that the child field list checked below is not narrowed by it.
    list->searchBox()->clear();

    // Selecting the child report's content area shows its record set's fields.
    const Control* area = nullptr;
    for (const Control& c : d.editor.controls().controls())
        if (c.isContentArea()) area = &c;
    ASSERT_NE(area, nullptr);
    d.editor.select(const_cast<Control*>(area));
    EXPECT_TRUE(list->childSource());
    EXPECT_EQ(list->fieldList()->findItems(QStringLiteral("Result"), Qt::MatchExactly).size(), 1);
    // dragText joins the names with a lone CR, and dropFieldNames below accepts that as well as
    // CRLF.
    EXPECT_EQ(FieldNamesView::dragText({QStringLiteral("Test"), QStringLiteral("Unit")}), QStringLiteral("Test\rUnit"));
}

TEST(FieldDrops, EachTypeMakesItsElementOnThePageAndInAContentArea) {
    Designing d;
    // With this flag set, each text field dropped gets a label of its own. The check box needs
    // none, because its Caption already holds the field name.
    d.session->addCaptionOnDrop = true;
    d.window->showFieldList();
    const std::size_t before = d.window->document().page().elements.elements.size();
    // A boolean field, then two text fields, dropped at (1000, 7200) with captions.
    d.window->designView()->dropFieldNames(QStringLiteral("Urgent\r\nName\rAge"), QPointF(1000, 7200));
    const auto& elements = d.window->document().page().elements.elements;
    ASSERT_EQ(elements.size(), before + 5);  // a check box, two text boxes, two captions
    const auto* check = dynamic_cast<const CheckBoxModel*>(elements[before].get());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->DataField, QStringLiteral("Urgent"));
    EXPECT_EQ(check->Caption, QStringLiteral("Urgent"));
    EXPECT_EQ(check->geometry, (Geometry{1000, 7200, 1000, 270}));
    const auto* caption = dynamic_cast<const LabelModel*>(elements[before + 1].get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->geometry, (Geometry{0, 7550, 1200, 270}));  // 1000 is not beyond 1400
    const auto* box = dynamic_cast<const TextBoxModel*>(elements[before + 4].get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->DataField, QStringLiteral("Age"));
    // Each field sits 350 below the one before it: 7200 for Urgent, 7550 for Name, then 7900 for
    // Age.
    EXPECT_EQ(box->geometry.top, 7900);

    // Into the content area, with the child data listed: half as wide, bound to the child data.
    ChildReportModel* report = nullptr;
    for (const Control& c : d.editor.controls().controls())
        if (c.isContentArea()) report = c.childReport();
    ASSERT_NE(report, nullptr);
    d.editor.select(d.editor.controls().contentAreaOf(report));
    const QRectF area = d.editor.controls().pageRect(*d.editor.controls().contentAreaOf(report));
    const std::size_t inside = report->main.elements.size();
    // Dropping 200 right of the area's corner gives a left of 200 and a top of 0 in the child
    // report's own coordinates.
    d.window->designView()->dropFieldNames(QStringLiteral("Result"), area.topLeft() + QPointF(200, 0));
    ASSERT_EQ(report->main.elements.size(), inside + 1);
    const auto* result = dynamic_cast<const TextBoxModel*>(report->main.elements.back().get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->geometry, (Geometry{200, 0, 500, 270}));
    EXPECT_EQ(result->DataSourceID, 1);

    // A drop is one step (the page's elements are made anew from their records).
    d.editor.undo();
    // The report pointer is not reused after undo. The child report is found anew among the
    // rebuilt controls.
    const ChildReportModel* restored = nullptr;
    for (const Control& c : d.editor.controls().controls())
        if (c.isContentArea()) restored = c.childReport();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->main.elements.size(), inside);
}

}  // namespace
}  // namespace ky::designer
