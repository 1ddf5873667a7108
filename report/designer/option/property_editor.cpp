/*
 * Builds the property window as a stack of pages, one per element kind plus one for the report,
 * each filled by a PropertyPageBuilder. For each control the builder registers a reload closure
 * under its page in reloads_ and connects the user's edits to the page editor's change, tagged
 * with the control's object name. ShowContent runs whenever the window is activated: it picks the
 * page from the selection's kind and runs that page's reloads in order with reloading_ set. The
 * report page writes to the session and the page model directly and sets formatChanged. Every
 * dialog goes through the function members set in the constructor.
 */
#include "report/designer/option/property_editor.h"

#include "report/designer/dialogs/input_box.h"
#include "report/designer/option/field_combo_box.h"
#include "report/designer/option/record_set_export.h"
#include "report/designer/surface/page_editor.h"
#include "report/data/field_type.h"
#include "report/template/elements/box_model.h"
#include "report/template/elements/check_box_model.h"
#include "report/template/elements/child_report_model.h"
#include "report/template/elements/image_model.h"
#include "report/template/elements/label_model.h"
#include "report/template/elements/picture_format.h"
#include "report/template/elements/text_box_model.h"
#include "report/template/page_model.h"
#include "report/template/value_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>

namespace ky::designer {

namespace {

const QString kPictureFilter = QStringLiteral("图像文件 (*.bmp *.jpg *.jpeg *.gif *.png *.emf *.wmf)");

// Both ends are included: numbers(0, 9) gives the ten items "0" to "9", and numbers(-1, 6) gives
// eight.
QStringList numbers(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i) list << QString::number(i);
    return list;
}

// The text is trimmed first, so " 0.5 " passes while "" and "abc" fail.
bool isNumberText(const QString& text) {
    bool ok = false;
    static_cast<void>(text.trimmed().toDouble(&ok));
    return ok;
}

}  // namespace

// Rows of one page of the editor: each control bound to a property of the
// element kind `Model`, reloaded from it and writing to it when the user
// changes it.
class PropertyPageBuilder {
public:
    // The editor owns each builder through builders_, so the closures that capture the builder's
    // this live as long as the window.
    PropertyPageBuilder(PropertyEditor& editor, PropertyEditor::Page page)
        : editor_(editor), page_(page), widget_(new QWidget), form_(new QFormLayout(widget_)) {}

    QWidget* widget() const { return widget_; }

    template <class Model, class Owner>
    QLineEdit* text(const QString& label, const char* name, QString Owner::*field) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(name));
        row(label, box);
        reload<Model>([box, field](Model& m) { box->setText(m.*field); });
        // textEdited fires only for the user's typing, not for the reload's setText, so reloading
        // never writes back. Each keystroke is one change.
        QObject::connect(box, &QLineEdit::textEdited, box, [this, name, field](const QString& value) {
            write<Model>(name, [field, value](Model& m) { m.*field = value; });
        });
        return box;
    }

    template <class Model, class Owner, class Number>
    QLineEdit* number(const QString& label, const char* name, Number Owner::*field) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(name));
        row(label, box);
        // The value is shown through writeDecimal and written back through readNumber, cast to the
        // field's own type.
        reload<Model>([box, field](Model& m) { box->setText(writeDecimal(static_cast<double>(m.*field))); });
        QObject::connect(box, &QLineEdit::textEdited, box, [this, name, field](const QString& value) {
            write<Model>(name, [field, value](Model& m) { m.*field = static_cast<Number>(readNumber(value)); });
        });
        return box;
    }

    template <class Model, class Owner>
    QCheckBox* flag(const QString& label, const char* name, bool Owner::*field) {
        auto* box = new QCheckBox(label);
        box->setObjectName(QString::fromLatin1(name));
        form_->addRow(box);
        reload<Model>([box, field](Model& m) { box->setChecked(m.*field); });
        // clicked, unlike toggled, fires only for the user, so the reload's setChecked writes
        // nothing.
        QObject::connect(box, &QCheckBox::clicked, box, [this, name, field](bool on) {
            write<Model>(name, [field, on](Model& m) { m.*field = on; });
        });
        return box;
    }

    // A list whose position is the value (from `first`).
    template <class Model, class Owner>
    QComboBox* choice(const QString& label, const char* name, const QStringList& items, int Owner::*field, int first = 0) {
        auto* list = new QComboBox;
        list->setObjectName(QString::fromLatin1(name));
        list->addItems(items);
        row(label, list);
        // The stored value minus first is the list index. With first 1, a width of 3 selects index
        // 2, and choosing index 4 writes 5.
        reload<Model>([list, field, first](Model& m) { list->setCurrentIndex(m.*field - first); });
        QObject::connect(list, &QComboBox::activated, list, [this, name, field, first](int index) {
            write<Model>(name, [field, index, first](Model& m) { m.*field = index + first; });
        });
        return list;
    }

    // A list of texts that may also be typed.
    template <class Model, class Owner>
    QComboBox* choiceText(const QString& label, const char* name, const QStringList& items, QString Owner::*field) {
        auto* list = new QComboBox;
        list->setObjectName(QString::fromLatin1(name));
        list->setEditable(true);
        // NoInsert keeps typed texts out of the list while still writing them. Both a chosen item
        // and each keystroke write the value.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->addItems(items);
        row(label, list);
        reload<Model>([list, field](Model& m) { list->setCurrentText(m.*field); });
        const auto written = [this, name, field](const QString& value) {
            write<Model>(name, [field, value](Model& m) { m.*field = value; });
        };
        QObject::connect(list, &QComboBox::textActivated, list, written);
        QObject::connect(list->lineEdit(), &QLineEdit::textEdited, list, written);
        return list;
    }

    // The data field: a list of the fields the element can bind, typed or
    // chosen, and "…" for an input box.
    template <class Model, class Owner>
    FieldComboBox* dataField(const char* name, QString Owner::*field, bool placeholders, const QString& prompt) {
        auto* list = new FieldComboBox;
        list->setObjectName(QString::fromLatin1(name));
        // The names are fetched each time the popup opens, so they follow the selection at that
        // moment.
        list->names = [this, placeholders] { return fieldNames(placeholders); };
        auto* more = new QPushButton(QStringLiteral("…"));
        more->setAccessibleName(QStringLiteral("编辑字段值"));
        more->setFixedWidth(28);
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list, 1);
        layout->addWidget(more);
        row(QStringLiteral("数据字段"), line);
        list->setAccessibleName(QStringLiteral("数据字段"));
        reload<Model>([list, field](Model& m) { list->setCurrentText(m.*field); });
        const auto written = [this, name, field](const QString& value) {
            write<Model>(name, [field, value](Model& m) { m.*field = value; });
        };
        QObject::connect(list, &QComboBox::textActivated, list, written);
        QObject::connect(list->lineEdit(), &QLineEdit::textEdited, list, written);
        QObject::connect(more, &QPushButton::clicked, list, [this, list, written, prompt] {
            // The input box starts from the shown text, and Cancel changes nothing. setCurrentText
            // emits no textEdited, so the value is written explicitly.
            const auto typed = editor_.askText(QStringLiteral("编辑字段值"), prompt, list->currentText());
            if (!typed) return;
            list->setCurrentText(*typed);
            written(*typed);
        });
        return list;
    }

    QPushButton* command(const QString& caption, std::function<void()> action) {
        auto* button = new QPushButton(caption);
        form_->addRow(button);
        QObject::connect(button, &QPushButton::clicked, button, std::move(action));
        return button;
    }

    void row(const QString& label, QWidget* field) {
        // The label becomes the accessible name unless the control already has one.
        if (field->accessibleName().isEmpty()) field->setAccessibleName(label);
        form_->addRow(label, field);
    }

    template <class Model>
    void reload(std::function<void(Model&)> fill) {
        // Reloads run in the order they were added. One registered for a Model is skipped when
        // nothing is selected or the selection is another kind.
        editor_.reloads_[page_].push_back([this, fill = std::move(fill)] {
            if (auto* m = dynamic_cast<Model*>(editor_.current())) fill(*m);
        });
    }
    // Runs whatever is selected, for controls that read the session or the page.
    void reloadAlways(std::function<void()> fill) { editor_.reloads_[page_].push_back(std::move(fill)); }

    template <class Model>
    void write(const char* name, std::function<void(Model&)> apply) {
        // Hands the page editor's change the property name and an edit that touches only elements
        // of kind Model.
        editor_.editor_.change(QString::fromLatin1(name), [apply = std::move(apply)](ElementModel& e) {
            if (auto* m = dynamic_cast<Model*>(&e)) apply(*m);
        });
    }

    // The fields an element can bind: the main record sets' on the page, the
    // child report's record set's inside one.
    QStringList fieldNames(bool placeholders) const {
        QStringList names;
        if (placeholders) names << QStringLiteral("[页码]") << QStringLiteral("[总页数]") << QStringLiteral("[记录序号]");
        const Control* selection = editor_.editor_.selection();
        // A selected child report uses its own record set, and any other element uses the child
        // report it belongs to, if any. A text box inside a child report therefore lists that
        // report's record set's fields, not the main lists.
        const ChildReportModel* report = selection ? (selection->isChild() ? selection->childReport() : selection->owner) : nullptr;
        if (report) {
            if (const RpdRecordSetPtr child = editor_.session_.recordSets.findByKey(report->CRSIndex); child && child->recordSet())
                for (int i = 0; i < child->recordSet()->fieldCount(); ++i) names << child->recordSet()->field(i).name;
            return names;
        }
        // Outside any child report, the main lists are split on ';' with empty parts dropped.
        names << editor_.session_.mainFieldLists.all.split(u';', Qt::SkipEmptyParts);
        return names;
    }

    QStringList recordSetKeys() const {
        QStringList keys;
        // Empty slots are skipped, so a key's position in this list need not match its slot.
        for (const RpdRecordSetPtr& slot : editor_.session_.recordSets.slots())
            if (slot) keys << slot->key();
        return keys;
    }

private:
    PropertyEditor& editor_;
    PropertyEditor::Page page_;
    QWidget* widget_;
    QFormLayout* form_;
};

PropertyEditor::PropertyEditor(PageEditor& editor, ReportSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), editor_(editor), session_(session), pages_(new QStackedWidget(this)) {
    setWindowTitle(QStringLiteral("属性窗口"));
    askYesNo = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, this);
        // The box opens on No, so pressing Enter does not confirm a destructive action.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    inform = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
        box.exec();
    };
    chooseFile = [this](const QString& title, const QString& filter) { return QFileDialog::getOpenFileName(this, title, {}, filter); };
    // The folder with the new file, as the desktop shows it.
    openFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    chooseSaveFile = [this](const QString& title, const QString& filter) {
        QString chosenFilter;
        QString path = QFileDialog::getSaveFileName(this, title, {}, filter, &chosenFilter);
        // The extension of the chosen kind when the name has none.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
            // Example: with the chosen filter "Excel文件 (*.xlsx)" and the name "report", the text
            // from the dot after "*" up to ')' is ".xlsx", and the path becomes "report.xlsx". A
            // filter without "*." adds nothing.
            const qsizetype star = chosenFilter.indexOf(u"*.");
            if (star >= 0) path += chosenFilter.mid(star + 1, chosenFilter.indexOf(u')', star) - star - 1);
        }
        return path;
    };
    askText = [this](const QString& title, const QString& prompt, const QString& value) -> std::optional<QString> {
        InputBox box(this);
        box.ShowAct(prompt, title, value);
        // Cancel gives an empty optional, so a confirmed empty text stays distinct from a cancel.
        if (box.Cancel()) return std::nullopt;
        return box.ReturnValue();
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(pages_);
    layout->addWidget(scroll);
    buildPages();
    resize(360, 560);
}

PropertyEditor::~PropertyEditor() {
    // The controls go after their builders: nothing they say may reach them then.
    for (QWidget* child : findChildren<QWidget*>()) child->blockSignals(true);
}

bool PropertyEditor::event(QEvent* event) {
    // Reloading on activation shows whatever element was selected while the window was in the
    // background.
    if (event->type() == QEvent::WindowActivate) ShowContent();
    return QWidget::event(event);
}

ElementModel* PropertyEditor::current() const {
    const Control* selection = editor_.selection();
    // Null when nothing is selected; the Model reloads then do nothing.
    return selection ? selection->model : nullptr;
}

PageModel* PropertyEditor::page() const { return editor_.page(); }

PropertyPageBuilder& PropertyEditor::addPage(Page page) {
    // addPage appends, so the nth call is stack index n. buildPages must add pages in the order of
    // their Page values, because ShowContent and shownPage use those values as indices.
    builders_.push_back(std::make_unique<PropertyPageBuilder>(*this, page));
    pages_->addWidget(builders_.back()->widget());
    return *builders_.back();
}

void PropertyEditor::exportChildData() {
    const Control* selection = editor_.selection();
    // Only a selected child report exports, not an element inside one.
    const ChildReportModel* report = selection ? selection->childReport() : nullptr;
    if (!report) return;
    const RpdRecordSetPtr records = session_.recordSets.findByKey(report->CRSIndex);
    // A missing or empty record set stops the export before any file dialog opens.
    if (!records || !records->recordSet() || records->recordSet()->recordCount() == 0) {
        inform(session_.appName, kNothingToExport);
        return;
    }
    const QString path = chooseSaveFile(QStringLiteral("将数据导出到"),
                                        QStringLiteral("文本文件 (*.txt);;Excel文件 (*.xlsx);;网页文件 (*.htm);;Xml文件 (*.xml)"));
    if (path.isEmpty()) return;
    // The format comes from the path's extension; an extension with no matching format is reported
    // as a failed export.
    const auto format = exportFormatOf(path);
    if (!format) {
        inform(session_.appName, QStringLiteral("导出失败!"));
        return;
    }
    if (Status written = exportRecordSet(*records->recordSet(), path, *format); !written) {
        // A workbook is written without a spreadsheet program; when it fails the user may choose another format.
        inform(session_.appName, *format == ExportFormat::Excel
                                     ? QStringLiteral("对不起，系统不能将数据导出到Excel文件，可能是您没有安装 Office Excel，您可以将数据导出为别的格式") +
                                           u'\n' + written.error()
                                     : QStringLiteral("导出失败!") + u'\n' + written.error());
        return;
    }
    openFolder(QFileInfo(path).absolutePath());
}

// The inverse of ShowContent's setCurrentIndex.
PropertyEditor::Page PropertyEditor::shownPage() const { return static_cast<Page>(pages_->currentIndex()); }

void PropertyEditor::ShowContent() {
    const Control* selection = editor_.selection();
    // With no selection the report page is shown.
    Page shown = ReportPage;
    if (selection) {
        switch (selection->kind) {
        case ControlKind::Label: shown = LabelPage; break;
        case ControlKind::Check: shown = CheckPage; break;
        case ControlKind::TextBox: shown = TextBoxPage; break;
        case ControlKind::Box: shown = BoxPage; break;
        case ControlKind::Image: shown = ImagePage; break;
        case ControlKind::ChildReport:
        case ControlKind::ContentArea: shown = ChildReportPage; break;
        case ControlKind::Line: shown = ReportPage; break;  // a line has nothing to edit here
        }
    }
    pages_->setCurrentIndex(shown);
    // reloading_ stays on while the fills run, so a control whose change signal also fires for
    // programmatic sets, such as the row and column spin boxes, does not write back.
    reloading_ = true;
    for (const auto& fill : reloads_[shown]) fill();
    reloading_ = false;
}

void PropertyEditor::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

void PropertyEditor::buildPages() {
    const QString dataPrompt = QStringLiteral(
        "请输入绑定的数据字段的名字或者表达式：\n 您可以使用[页码]表示当前页码，[总页数]表示报表总页数，以及所有的vbSctript函数，"
        "关于函数的用法，可以参考Microsoft Office中的VBA中的帮助。");
    // Returns nothing on Cancel without a message, and returns nothing with a message when the
    // file can't be read or isPicture rejects its bytes.
    const auto picture = [this](const QString& title) -> std::optional<StreamPtr> {
        const QString path = chooseFile(title, kPictureFilter);
        if (path.isEmpty()) return std::nullopt;
        auto stream = makeStream();
        if (Status read = stream->loadFromFile(path); !read) {
            inform(session_.appName, read.error());
            return std::nullopt;
        }
        if (!isPicture(stream->bytes())) {
            inform(session_.appName, QStringLiteral("%1 不是可以使用的图片文件（BMP、JPEG、GIF、PNG、EMF 或 WMF）").arg(path));
            return std::nullopt;
        }
        return stream;
    };

    {  // label
        PropertyPageBuilder& b = addPage(LabelPage);
        QLineEdit* caption = b.text<LabelModel>(QStringLiteral("标签内容"), "txtCaption", &LabelProperties::Caption);
        b.command(QStringLiteral("编辑标签值…"), [this, caption] {
            const auto typed = askText(QStringLiteral("编辑标签值"), QStringLiteral("请输入标签显示的内容，可以按Ctrl+Enter(回车)进行换行。"),
                                       caption->text());
            if (!typed) return;
            // setText emits no textEdited, so the chosen caption is written here under the same
            // property name as the line edit's.
            caption->setText(*typed);
            editor_.change(QStringLiteral("txtCaption"), [text = *typed](ElementModel& e) {
                if (auto* label = dynamic_cast<LabelModel*>(&e)) label->Caption = text;
            });
        });
        b.flag<LabelModel>(QStringLiteral("垂直居中"), "chkLAutoCenter", &LabelProperties::AutoCenter);
        b.flag<LabelModel>(QStringLiteral("字号随大小变化"), "chkLAutoSize", &LabelProperties::AutoCHSize);
        b.number<LabelModel>(QStringLiteral("行距（毫米）"), "txtLHangJu", &LabelProperties::HangJu);
        b.flag<LabelModel>(QStringLiteral("背景透明"), "chkBackTrans", &LabelProperties::BackTrans);
    }
    {  // check box
        PropertyPageBuilder& b = addPage(CheckPage);
        QComboBox* side = new QComboBox;
        side->setObjectName(QStringLiteral("comCDuiQi"));
        side->addItems({QStringLiteral("复选框在左"), QStringLiteral("复选框在右")});
        b.row(QStringLiteral("复选框位置"), side);
        // Index 0 stands for ZDuiQi true and index 1 for false.
        b.reload<CheckBoxModel>([side](CheckBoxModel& m) { side->setCurrentIndex(m.ZDuiQi ? 0 : 1); });
        QObject::connect(side, &QComboBox::activated, side, [this](int index) {
            editor_.change(QStringLiteral("comCDuiQi"), [index](ElementModel& e) {
                if (auto* check = dynamic_cast<CheckBoxModel*>(&e)) check->setZDuiQi(index == 0);
            });
        });
        b.flag<CheckBoxModel>(QStringLiteral("垂直居中"), "chkCAutoCenter", &CheckBoxProperties::AutoCenter);
        b.flag<CheckBoxModel>(QStringLiteral("字号随大小变化"), "chkCAutoSize", &CheckBoxProperties::AutoCHSize);
        b.text<CheckBoxModel>(QStringLiteral("标签内容"), "txtCCaption", &CheckBoxProperties::Caption);
        b.number<CheckBoxModel>(QStringLiteral("行距（毫米）"), "txtCHangJu", &CheckBoxProperties::HangJu);
        b.dataField<CheckBoxModel>("comCDataField", &CheckBoxProperties::DataField, false, dataPrompt);
        b.choice<CheckBoxModel>(QStringLiteral("数据源"), "Com_CDatasourceID", numbers(0, 9), &CheckBoxProperties::DataSourceID);
    }
    {  // text box
        PropertyPageBuilder& b = addPage(TextBoxPage);
        // Only the text box's data field list offers the page-number, page-count and record-number
        // placeholders.
        b.dataField<TextBoxModel>("comDataField", &TextBoxProperties::DataField, true, dataPrompt);
        b.choice<TextBoxModel>(QStringLiteral("数据源"), "Com_TDataSourceId", numbers(0, 9), &TextBoxProperties::DataSourceID);
        b.choice<TextBoxModel>(QStringLiteral("显示格式"), "comFormat",
                               {QStringLiteral("常规"), QStringLiteral("普通数字（如 -123.23）"), QStringLiteral("长日期（如 2004年09月03日）"),
                                QStringLiteral("短日期（如 2004-09-03）"), QStringLiteral("人民币大写金额"), QStringLiteral("自定义"),
                                QStringLiteral("QRCode二维码")},
                               &TextBoxProperties::Format);
        b.text<TextBoxModel>(QStringLiteral("自定义格式"), "txtFormat", &TextBoxProperties::CusFormat);
        // Decimal places and rounding take numbers only.
        const auto numeric = [this, &b](const char* name, const QStringList& items, auto apply, auto show) {
            auto* list = new QComboBox;
            list->setObjectName(QString::fromLatin1(name));
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            list->addItems(items);
            b.row(QString::fromLatin1(name) == u"comXSWS" ? QStringLiteral("小数位数") : QStringLiteral("舍入间隔"), list);
            b.reload<TextBoxModel>([list, show](TextBoxModel& m) { list->setCurrentText(show(m)); });
            const auto written = [this, list, name, apply](const QString& value) {
                // Non-numeric text shows a message, and the reload puts the model's value back
                // into the list.
                if (!isNumberText(value)) {
                    inform(session_.appName, QStringLiteral("请输入正确的数字。"));
                    ShowContent();
                    return;
                }
                // The number is parsed once when written; XSWS truncates it, so "2.7" stores 2.
                editor_.change(QString::fromLatin1(name), [apply, number = value.trimmed().toDouble()](ElementModel& e) {
                    if (auto* box = dynamic_cast<TextBoxModel*>(&e)) apply(*box, number);
                });
            };
            QObject::connect(list, &QComboBox::textActivated, list, written);
            // Typed text is checked only when editing finishes, not on every keystroke.
            QObject::connect(list->lineEdit(), &QLineEdit::editingFinished, list, [list, written] { written(list->currentText()); });
        };
        numeric("comXSWS", numbers(-1, 6), [](TextBoxModel& m, double v) { m.XSWS = static_cast<int>(v); },
                [](TextBoxModel& m) { return QString::number(m.XSWS); });
        numeric("comXYJG",
                {QStringLiteral("0"), QStringLiteral("0.1"), QStringLiteral("0.01"), QStringLiteral("0.001"), QStringLiteral("0.0001"),
                 QStringLiteral("0.2"), QStringLiteral("0.02"), QStringLiteral("0.002"), QStringLiteral("0.0002"), QStringLiteral("0.5"),
                 QStringLiteral("0.05"), QStringLiteral("0.005"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                 QStringLiteral("10")},
                [](TextBoxModel& m, double v) { m.XYJG = v; }, [](TextBoxModel& m) { return writeDecimal(m.XYJG); });
        // Sums: the record set summed, then its numeric fields' page and grand totals.
        auto* sumSet = new QComboBox;
        sumSet->setObjectName(QStringLiteral("Com_SumCRSIndex"));
        auto* sumKind = new QComboBox;
        sumKind->setObjectName(QStringLiteral("Com_HJLX"));
        b.row(QStringLiteral("合计数据"), sumSet);
        b.row(QStringLiteral("合计方式"), sumKind);
        // "无合计" always comes first, then two kinds for each numeric field: a field Amount adds
        // "Amount！页合计" and "Amount！总合计". An unknown key leaves only "无合计".
        const auto fillSums = [this, sumKind](const QString& key) {
            sumKind->clear();
            sumKind->addItem(QStringLiteral("无合计"));
            const RpdRecordSetPtr records = session_.recordSets.findByKey(key);
            if (!records || !records->recordSet()) return;
            for (int i = 0; i < records->recordSet()->fieldCount(); ++i) {
                const FieldInfo& field = records->recordSet()->field(i);
                if (!isNumericFieldType(field.type)) continue;
                sumKind->addItem(field.name + QStringLiteral("！页合计"));
                sumKind->addItem(field.name + QStringLiteral("！总合计"));
            }
        };
        // The keys are refilled from the session before the saved key is selected; a saved key
        // that is not present leaves no set selected. A saved kind missing from the refilled list
        // shows as "无合计".
        b.reload<TextBoxModel>([&b, sumSet, sumKind, fillSums](TextBoxModel& m) {
            sumSet->clear();
            sumSet->addItems(b.recordSetKeys());
            sumSet->setCurrentIndex(sumSet->findText(m.SumCRSIndex));
            fillSums(m.SumCRSIndex);
            const int kind = sumKind->findText(m.SumLX);
            sumKind->setCurrentIndex(kind >= 0 ? kind : 0);
        });
        QObject::connect(sumSet, &QComboBox::textActivated, sumSet, [this, fillSums](const QString& key) {
            editor_.change(QStringLiteral("Com_SumCRSIndex"), [key](ElementModel& e) {
                if (auto* box = dynamic_cast<TextBoxModel*>(&e)) box->SumCRSIndex = key;
            });
            // Choosing another set refills the kinds for that set.
            fillSums(key);
        });
        QObject::connect(sumKind, &QComboBox::textActivated, sumKind, [this](const QString& kind) {
            editor_.change(QStringLiteral("Com_HJLX"), [kind](ElementModel& e) {
                if (auto* box = dynamic_cast<TextBoxModel*>(&e)) box->SumLX = kind;
            });
        });
        b.choice<TextBoxModel>(QStringLiteral("垂直对齐"), "txtVAlignment", {QStringLiteral("靠上"), QStringLiteral("靠下"), QStringLiteral("居中")},
                               &TextBoxProperties::VAlignment);
        b.flag<TextBoxModel>(QStringLiteral("零值为空"), "chkZeroIsNull", &TextBoxProperties::ZeroIsNull);
        b.text<TextBoxModel>(QStringLiteral("为空时显示"), "txtRPZero", &TextBoxProperties::RPZero);
        b.command(QStringLiteral("设置所有"), [this] {
            auto* source = dynamic_cast<TextBoxModel*>(current());
            if (!source || !askYesNo(session_.appName, QStringLiteral("该操作会将目前页面上的所有的文本框的数据为空时显示的内容统一设置为当前文本框的设置，"
                                                                     "该操作请慎重！是否继续？")))
                return;
            // Copies the current text box's ZeroIsNull and RPZero into every text box the page
            // editor changes.
            editor_.changeAll([zero = source->ZeroIsNull, text = source->RPZero](ElementModel& e) {
                if (auto* box = dynamic_cast<TextBoxModel*>(&e)) box->ZeroIsNull = zero, box->RPZero = text;
            });
        });
        b.choiceText<TextBoxModel>(QStringLiteral("显示页"), "ShowInPage", {QStringLiteral("默认"), QStringLiteral("最后一")},
                                   &TextBoxProperties::ShowInPage);
        b.text<TextBoxModel>(QStringLiteral("其它页显示"), "OtherPageText", &TextBoxProperties::OtherPageText);
        b.flag<TextBoxModel>(QStringLiteral("字号随大小变化"), "chkTAutoSize", &TextBoxProperties::AutoCHSize);
        b.number<TextBoxModel>(QStringLiteral("行距（毫米）"), "txtHangJu", &TextBoxProperties::HangJu);
        b.flag<TextBoxModel>(QStringLiteral("背景透明"), "chkTxtBackTrans", &TextBoxProperties::BackTrans);
        b.flag<TextBoxModel>(QStringLiteral("自动换行"), "chkTxtEditCtlWB", &TextBoxProperties::EditCtlWordBreak);
        b.number<TextBoxModel>(QStringLiteral("二维码图标大小（%）"), "txt_QRICO_Size", &TextBoxProperties::CenterICONSize);
        // A cancelled or rejected picture changes nothing.
        b.command(QStringLiteral("加载二维码图标"), [this, picture] {
            if (auto stream = picture(QStringLiteral("选择图片文件")))
                editor_.change(QStringLiteral("QRICONStm"), [s = *stream](ElementModel& e) {
                    if (auto* box = dynamic_cast<TextBoxModel*>(&e)) box->QRICONStm = s;
                });
        });
        b.command(QStringLiteral("清除二维码图标"), [this] {
            editor_.change(QStringLiteral("QRICONStm"), [](ElementModel& e) {
                if (auto* box = dynamic_cast<TextBoxModel*>(&e)) box->QRICONStm = nullptr;
            });
        });
    }
    {  // box
        PropertyPageBuilder& b = addPage(BoxPage);
        // Widths 1 to 10 are stored as themselves because first is 1.
        b.choice<BoxModel>(QStringLiteral("边框宽度"), "ComBoxWidth", numbers(1, 10), &BoxModel::BorderWidth, 1);
        b.choice<BoxModel>(QStringLiteral("网格线宽度"), "ComRCWidth", numbers(1, 10), &BoxModel::RCWidth, 1);
        const auto count = [this, &b](const QString& label, const char* name, bool rows) {
            auto* box = new QSpinBox;
            box->setObjectName(QString::fromLatin1(name));
            // Rows and columns share the range 1 to kMaxRows.
            box->setRange(1, BoxModel::kMaxRows);
            b.row(label, box);
            b.reload<BoxModel>([box, rows](BoxModel& m) { box->setValue(rows ? m.rows() : m.cols()); });
            QObject::connect(box, &QSpinBox::valueChanged, box, [this, name, rows](int n) {
                // valueChanged also fires for the reload's setValue; without this check every
                // reload would write the shown count back.
                if (reloading_) return;  // a reload, not the user
                editor_.change(QString::fromLatin1(name), [n, rows](ElementModel& e) {
                    if (auto* grid = dynamic_cast<BoxModel*>(&e)) rows ? grid->setRows(n) : grid->setCols(n);
                });
            });
        };
        count(QStringLiteral("行数"), "BoxRows", true);
        count(QStringLiteral("列数"), "BoxCols", false);
        b.flag<BoxModel>(QStringLiteral("打印边框"), "BoxPrintBox", &BoxModel::PrintBox);
        b.flag<BoxModel>(QStringLiteral("显示左边线"), "chkBoxShowLeftBolder", &BoxModel::ShowLeftBolder);
        b.flag<BoxModel>(QStringLiteral("显示上边线"), "chkBoxShowTopBolder", &BoxModel::ShowTopBolder);
        b.flag<BoxModel>(QStringLiteral("显示右边线"), "chkBoxShowRightBolder", &BoxModel::ShowRightBolder);
        b.flag<BoxModel>(QStringLiteral("显示下边线"), "chkBoxShowBottomBolder", &BoxModel::ShowBottomBolder);
        b.command(QStringLiteral("平均分布行"), [this] {
            editor_.change(QStringLiteral("PJFH"), [](ElementModel& e) {
                if (auto* grid = dynamic_cast<BoxModel*>(&e)) grid->distributeRows();
            });
        });
        b.command(QStringLiteral("平均分布列"), [this] {
            editor_.change(QStringLiteral("PJFL"), [](ElementModel& e) {
                if (auto* grid = dynamic_cast<BoxModel*>(&e)) grid->distributeCols();
            });
        });
    }
    {  // image
        PropertyPageBuilder& b = addPage(ImagePage);
        b.flag<ImageModel>(QStringLiteral("拉伸图片"), "chkIAutoSize", &ImageModel::AutoSize);
        b.dataField<ImageModel>("comIDataField", &ImageModel::DataField, false, dataPrompt);
        b.choice<ImageModel>(QStringLiteral("数据源"), "Com_IDataSourceId", numbers(0, 9), &ImageModel::DataSourceID);
        b.command(QStringLiteral("插入图片"), [this, picture] {
            if (auto stream = picture(QStringLiteral("选择图片文件")))
                editor_.change(QStringLiteral("PicStm"), [s = *stream](ElementModel& e) {
                    if (auto* image = dynamic_cast<ImageModel*>(&e)) static_cast<void>(image->setPicStm(s));
                });
        });
        b.command(QStringLiteral("清除图片"), [this] {
            editor_.change(QStringLiteral("PicStm"), [](ElementModel& e) {
                if (auto* image = dynamic_cast<ImageModel*>(&e)) image->PicStm = nullptr;
            });
        });
    }
    {  // child report
        PropertyPageBuilder& b = addPage(ChildReportPage);
        auto* across = new QRadioButton(QStringLiteral("先列后行 "));
        auto* down = new QRadioButton(QStringLiteral("先行后列 "));
        across->setObjectName(QStringLiteral("OptCRPTFX0"));
        down->setObjectName(QStringLiteral("OptCRPTFX1"));
        b.row(QStringLiteral("列印方向"), across);
        b.row(QString(), down);
        b.reload<ChildReportModel>([across, down](ChildReportModel& m) {
            // Direction 1 checks the first button and 2 the second.
            across->setChecked(m.ChildRPTFangXiang == 1);
            down->setChecked(m.ChildRPTFangXiang == 2);
        });
        for (auto [button, value] : {std::pair{across, 1}, std::pair{down, 2}})
            QObject::connect(button, &QRadioButton::clicked, button, [this, value = value] {
                editor_.change(QStringLiteral("OptCRPTFX"), [value](ElementModel& e) {
                    if (auto* report = dynamic_cast<ChildReportModel*>(&e)) report->ChildRPTFangXiang = value;
                });
            });
        b.flag<ChildReportModel>(QStringLiteral("套打"), "ChKChildTD", &ChildReportModel::ChildTaoDa);
        b.flag<ChildReportModel>(QStringLiteral("记录列印完后停止"), "chk_EOFEnd", &ChildReportModel::EOFEnd);
        b.flag<ChildReportModel>(QStringLiteral("按文字流控制"), "chk_FlowText", &ChildReportModel::IsFlowText);
        // Starts with no items; the reloadAlways below fills in the keys.
        QComboBox* keys = b.choiceText<ChildReportModel>(QStringLiteral("子表数据"), "ComCRSIndex", {}, &ChildReportModel::CRSIndex);
        // Registered after choiceText's reload, so it runs once the model's key is shown, then
        // refills the list and restores that text.
        b.reloadAlways([keys, &b] {
            const QString shown = keys->currentText();
            keys->clear();
            keys->addItems(b.recordSetKeys());
            keys->setCurrentText(shown);
        });
        b.text<ChildReportModel>(QStringLiteral("筛选条件"), "txtChdFilter", &ChildReportModel::CHDFilter);
        b.text<ChildReportModel>(QStringLiteral("排序"), "txtChildPaixu", &ChildReportModel::OrderBy);
        // The & makes T the button's mnemonic.
        b.command(QStringLiteral("导出&T"), [this] { exportChildData(); });
    }
    {  // the report
        PropertyPageBuilder& b = addPage(ReportPage);
        const auto reportText = [this, &b](const QString& label, const char* name, std::function<QString()> get,
                                           std::function<void(const QString&)> set) {
            auto* box = new QLineEdit;
            box->setObjectName(QString::fromLatin1(name));
            b.row(label, box);
            // Each row reloads from its getter on every ShowContent. On a user edit it calls its
            // setter and marks the format changed.
            b.reloadAlways([box, get] { box->setText(get()); });
            QObject::connect(box, &QLineEdit::textEdited, box, [this, set](const QString& value) {
                set(value);
                session_.formatChanged = true;
            });
            return box;
        };
        reportText(QStringLiteral("报表名称"), "txtReportName", [this] { return session_.reportName; },
                   [this](const QString& value) {
                       // The session's name and the page's report name are kept equal, and
                       // listeners learn of the new name through reportNameChanged.
                       session_.reportName = value;
                       if (page()) page()->report.Name = value;
                       Q_EMIT reportNameChanged();
                   });
        auto* lineWidth = new QComboBox;
        lineWidth->setObjectName(QStringLiteral("ComXianKuan"));
        lineWidth->addItems(numbers(1, 10));
        b.row(QStringLiteral("线宽"), lineWidth);
        b.reloadAlways([this, lineWidth] { lineWidth->setCurrentText(page() ? QString::number(page()->report.XianKuan) : QString()); });
        QObject::connect(lineWidth, &QComboBox::textActivated, lineWidth, [this](const QString& value) {
            // toInt of a listed item, and the list only offers 1 to 10.
            if (page()) page()->report.XianKuan = value.toInt();
            session_.formatChanged = true;
        });
        reportText(QStringLiteral("无数据时显示"), "txtNodataRP", [this] { return page() ? page()->report.NoDataRP : QString(); },
                   [this](const QString& value) {
                       if (page()) page()->report.NoDataRP = value;
                   });
        reportText(QStringLiteral("排序"), "txtPaixu", [this] { return page() ? page()->report.OrderBy : QString(); },
                   [this](const QString& value) {
                       if (page()) page()->report.OrderBy = value;
                   });
        auto* fontSize = new QComboBox;
        fontSize->setObjectName(QStringLiteral("DefFontSize"));
        fontSize->addItems(numbers(6, 30));
        b.row(QStringLiteral("默认字号"), fontSize);
        b.reloadAlways([this, fontSize] { fontSize->setCurrentText(page() ? writeDecimal(page()->report.DefFontSize) : QString()); });
        QObject::connect(fontSize, &QComboBox::textActivated, fontSize, [this](const QString& value) {
            if (page()) page()->report.DefFontSize = readNumber(value);
            // The page editor gets the same size, which the 设置默认字号 command reads back.
            editor_.setDefaultFontSize(readNumber(value));
            session_.formatChanged = true;
        });
        b.command(QStringLiteral("设置默认字号"), [this] {
            const double size = editor_.defaultFontSize();
            // Sizes of 1 or less stop here, and so does NaN, because the comparison is false for
            // it.
            if (!(size > 1)) return;
            if (!askYesNo(session_.appName, QStringLiteral("该操作会将目前页面上的所有页面元素的字号全部设为默认字号，该操作请慎重！是否继续？"))) return;
            // Only labels, text boxes and check boxes get the size; other kinds are left
            // untouched.
            editor_.changeAll([size](ElementModel& e) {
                if (auto* label = dynamic_cast<LabelModel*>(&e)) label->FontSize = size;
                if (auto* box = dynamic_cast<TextBoxModel*>(&e)) box->FontSize = size;
                if (auto* check = dynamic_cast<CheckBoxModel*>(&e)) check->FontSize = size;
            });
        });
        auto* overlay = new QCheckBox(QStringLiteral("套打"));
        overlay->setObjectName(QStringLiteral("ChkTaoDa"));
        b.row(QString(), overlay);
        b.reloadAlways([this, overlay] { overlay->setChecked(page() && page()->report.TaoDa); });
        QObject::connect(overlay, &QCheckBox::clicked, overlay, [this](bool on) {
            if (page()) page()->report.TaoDa = on;
            session_.formatChanged = true;
        });
        reportText(QStringLiteral("背景左边距（厘米）"), "txtBgLeft", [this] { return page() ? writeDecimal(page()->bgLeft) : QString(); },
                   [this](const QString& value) {
                       if (page()) page()->bgLeft = readNumber(value);
                       editor_.changeAll([](ElementModel&) {});  // the page paints again
                   });
        reportText(QStringLiteral("背景上边距（厘米）"), "txtBgTop", [this] { return page() ? writeDecimal(page()->bgTop) : QString(); },
                   [this](const QString& value) {
                       if (page()) page()->bgTop = readNumber(value);
                       editor_.changeAll([](ElementModel&) {});
                   });
        b.command(QStringLiteral("加载背景"), [this, picture] {
            if (!page()) return;
            if (auto stream = picture(QStringLiteral("选择图片文件"))) {
                // The picture replaces the background, and the empty changeAll makes the page
                // repaint.
                page()->background = *stream;
                session_.formatChanged = true;
                editor_.changeAll([](ElementModel&) {});
            }
        });
        b.command(QStringLiteral("清除背景"), [this] {
            // With no background there is nothing to clear, so no question is asked.
            if (!page() || !page()->background) return;
            if (!askYesNo(session_.appName, QStringLiteral("您是否要清除文档格式模板？该操作不可恢复，请慎重操作，建议修改前请先备份该报表。"))) return;
            page()->background = nullptr;
            session_.formatChanged = true;
            editor_.changeAll([](ElementModel&) {});
        });
    }
}

}  // namespace ky::designer
