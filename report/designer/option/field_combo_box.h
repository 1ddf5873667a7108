#pragma once
// A list of field names filled when it opens, so it always shows the fields
// of the data the element is bound to at that moment.

#include <QComboBox>

#include <functional>

namespace ky::designer {

class FieldComboBox : public QComboBox {
public:
    explicit FieldComboBox(QWidget* parent = nullptr) : QComboBox(parent) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    std::function<QStringList()> names;

    void showPopup() override {
        if (names) {
            const QString typed = currentText();
            clear();
            addItems(names());
            setCurrentText(typed);
        }
        QComboBox::showPopup();
    }
};

}  // namespace ky::designer
