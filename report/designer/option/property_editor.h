#pragma once
// The property window ("属性窗口"): the properties of the selected element,
// or the report's own settings when the page itself is selected, one page of
// controls per kind. Controls write only when the user changes them (so a
// reload never writes), each change through the page editor as an undo step
// and shown on the design page at once.

#include "report/data/report_session.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QStackedWidget;

namespace ky {
class ElementModel;
struct PageModel;
}

namespace ky::designer {

class PageEditor;
class PropertyPageBuilder;

class PropertyEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 7;
    enum Page { LabelPage, CheckPage, TextBoxPage, BoxPage, ImagePage, ChildReportPage, ReportPage };

    PropertyEditor(PageEditor& editor, ReportSession& session, QWidget* parent = nullptr);
    ~PropertyEditor() override;

    // Reloads every control from the selection (or the report).
    void ShowContent();
    Page shownPage() const;

    // How a command on the editor asks the user: replaced in tests.
    std::function<bool(const QString& title, const QString& text)> askYesNo;
    std::function<void(const QString& title, const QString& text)> inform;
    std::function<QString(const QString& title, const QString& filter)> chooseFile;
    std::function<QString(const QString& title, const QString& filter)> chooseSaveFile;
    std::function<void(const QString& folder)> openFolder;
    std::function<std::optional<QString>(const QString& title, const QString& prompt, const QString& value)> askText;

Q_SIGNALS:
    // The window closed (the Prop button is released).
    void closed();
    // The report's name changed (the window's caption follows).
    void reportNameChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class PropertyPageBuilder;
    ElementModel* current() const;
    PageModel* page() const;
    void buildPages();
    PropertyPageBuilder& addPage(Page page);
    // "导出&T": the child report's rows to a file.
    void exportChildData();

    PageEditor& editor_;
    ReportSession& session_;
    QStackedWidget* pages_;
    std::vector<std::function<void()>> reloads_[kPageCount];
    std::vector<std::unique_ptr<PropertyPageBuilder>> builders_;
    bool reloading_ = false;  // controls that say every change (spin boxes) write nothing then
};

}  // namespace ky::designer
