/*
 * Shows, in a tool window, the field names of one source filtered by the search text. The source
 * is either the session's main field lists or the fields of the child record set whose key
 * LoadList last received. Changing the source or the search refills the list. The caption option
 * writes the session's flag as soon as it is toggled.
 */
#include "report/designer/fields/field_list_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>

namespace ky::designer {

// Example: the names Name and Age drag as "Name\rAge"; a single name drags with no separator.
QString FieldNamesView::dragText(const QStringList& names) { return names.join(u'\r'); }

QMimeData* FieldNamesView::mimeData(const QList<QListWidgetItem*>& items) const {
    QStringList names;
    for (const QListWidgetItem* item : items) names << item->text();
    auto* data = new QMimeData;
    data->setText(dragText(names));
    return data;
}

FieldListWindow::FieldListWindow(ReportSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session), source_(new QComboBox(this)), search_(new QLineEdit(this)),
      fields_(new FieldNamesView(this)), captions_(new QCheckBox(QStringLiteral("拖放时增加名称标签"), this)) {
    setWindowTitle(QStringLiteral("数据字段列表"));
    source_->addItems({QStringLiteral("主表数据"), QStringLiteral("子表数据")});
    source_->setAccessibleName(QStringLiteral("数据源"));
    search_->setAccessibleName(QStringLiteral("查找字段"));
    search_->setPlaceholderText(QStringLiteral("查找字段"));
    search_->setClearButtonEnabled(true);
    fields_->setAccessibleName(QStringLiteral("字段"));
    fields_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fields_->setDragEnabled(true);
    fields_->setDragDropMode(QAbstractItemView::DragOnly);
    // Starts from the session's flag, so the option keeps the state last chosen for this session.
    captions_->setChecked(session_.addCaptionOnDrop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source_);
    layout->addWidget(search_);
    layout->addWidget(fields_, 1);
    layout->addWidget(captions_);
    resize(220, 420);
    // activated fires only for a user's choice, so LoadList has to refill the list itself.
    connect(source_, &QComboBox::activated, this, [this] { FieldList(); });
    connect(search_, &QLineEdit::textChanged, this, [this] { FieldList(); });
    connect(captions_, &QCheckBox::toggled, this, [this](bool on) { session_.addCaptionOnDrop = on; });
    FieldList();
}

bool FieldListWindow::childSource() const { return source_->currentIndex() == 1; }

void FieldListWindow::LoadList(bool child, const QString& childRecordSetKey) {
    childKey_ = childRecordSetKey;
    source_->setCurrentIndex(child ? 1 : 0);
    FieldList();
}

QStringList FieldListWindow::namesOfSource() const {
    QStringList names;
    if (!childSource()) {
        // Empty parts are skipped: "A;;B;" gives A and B.
        for (const QString& name : session_.mainFieldLists.all.split(u';', Qt::SkipEmptyParts)) names << name;
        return names;
    }
    // An unknown key, or a slot without a record set, leaves the list empty.
    if (const RpdRecordSetPtr child = session_.recordSets.findByKey(childKey_); child && child->recordSet())
        for (int i = 0; i < child->recordSet()->fieldCount(); ++i) names << child->recordSet()->field(i).name;
    return names;
}

void FieldListWindow::FieldList() {
    fields_->clear();
    const QString wanted = search_->text();
    // Matches case-insensitively anywhere in the name; an empty search keeps every name.
    for (const QString& name : namesOfSource())
        if (name.contains(wanted, Qt::CaseInsensitive)) fields_->addItem(name);
}

}  // namespace ky::designer
