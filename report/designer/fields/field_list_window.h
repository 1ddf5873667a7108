#pragma once
// The field list ("数据字段列表"): the fields of the main record sets or of
// the selected child report's record set, narrowed by a search text, dragged
// onto the design page as their names separated by carriage returns; and the
// option to add a caption label to each field dropped on the page.

#include "report/data/report_session.h"

#include <QListWidget>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ky::designer {

// The list as a drag source: the selected names, separated by carriage returns.
class FieldNamesView : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    static QString dragText(const QStringList& names);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class FieldListWindow : public QWidget {
    Q_OBJECT
public:
    FieldListWindow(ReportSession& session, QWidget* parent = nullptr);

    // The source for the selection: the child report's record set (its key)
    // for a child report, its content area or an element inside one;
    // otherwise the main record sets. Refills the list.
    void LoadList(bool child, const QString& childRecordSetKey);
    // Refills the list for the chosen source and the search text.
    void FieldList();
    bool childSource() const;

    QComboBox* sourceList() const { return source_; }
    QLineEdit* searchBox() const { return search_; }
    FieldNamesView* fieldList() const { return fields_; }
    QCheckBox* captionOption() const { return captions_; }

private:
    QStringList namesOfSource() const;

    ReportSession& session_;
    QString childKey_;
    QComboBox* source_;
    QLineEdit* search_;
    FieldNamesView* fields_;
    QCheckBox* captions_;
};

}  // namespace ky::designer
