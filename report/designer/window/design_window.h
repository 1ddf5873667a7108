#pragma once
// The design and preview window: the template's current page on a design
// page, or the filled report page by page; three toolbars, rulers, scroll
// bars in millimetres, popup menus, the keyboard table, zoom, printing and
// export. It talks to its owner, the report object, only through its events.

#include "platform/byte_stream.h"
#include "platform/printer_service.h"
#include "platform/result.h"
#include "report/data/report_session.h"
#include "report/engine/output/page_files.h"
#include "report/engine/print/print_targets.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTimer;
class QToolButton;

namespace ky {
class ChildReportModel;
class QtTextMetrics;
class TemplateDocument;
}

namespace ky::designer {

class DesignPageView;
class FieldListWindow;
class PropertyEditor;
class PageEditor;
class PreviewPager;
class PreviewView;
class QmStatusBar;
class QmToolbar;
class Ruler;
class WheelCapture;

// The window's events, in the order the report object relays them.
class DesignWindowEvents {
public:
    virtual ~DesignWindowEvents() = default;
    // The window closed.
    virtual void frmClose() {}
    // The template was saved: the owner stores it and may veto with isOk = false.
    virtual void XMlSave(const QString& xml, const StreamPtr& stream, bool& isOk) { (void)xml, (void)stream, (void)isOk; }
    // The report was printed; the stream is its report data file.
    virtual void PrintReport(const QString& xml, const StreamPtr& stream) { (void)xml, (void)stream; }
    virtual void SubmitReport(const QString& xml, const StreamPtr& stream) { (void)xml, (void)stream; }
    // A server printer was chosen; the choices are in the session's server print selection.
    virtual void PrintToServer(const QString& xml) { (void)xml; }
};

// What the window works with, handed over by its owner.
struct WindowServices {
    std::shared_ptr<ReportSession> session;
    std::shared_ptr<PrinterService> printers;
    std::shared_ptr<PrintTargets> targets;  // nothing: printing fails with a message
    PageWait pageWait;                      // how long export waits for the virtual printer
    QString printSettingsFile;              // the print dialog's choices; empty: the user's own file
};

class DesignWindow : public QMainWindow {
    Q_OBJECT
public:
    // `events` may be null and must outlive the window.
    DesignWindow(WindowServices services, DesignWindowEvents* events, QWidget* parent = nullptr);
    ~DesignWindow() override;

    // Whether the submit button is created: set before `load`.
    bool blnShowSubmitRPTbtn = false;

    // The loading steps: lists, toolbars, layout; then the window is shown
    // maximised and takes the focus. Runs once.
    void load();
    // Replaces the template from the stream (the default new-report document
    // when it holds none) and shows its first page.
    void LoadRPX(const StreamPtr& stream);
    // The mode switch: preview when `preview` or design is not allowed.
    void CaoZuo(bool preview);
    // The report data file of the template and the session's record sets.
    Result<StreamPtr> GetRPDFile();

    bool isDesignMode() const;
    int previewPage() const;
    int previewPageCount() const;
    int zoom() const;

    // For tests and accessibility tools.
    QmToolbar* mainToolbar() const { return toolbar1_; }
    QmToolbar* formatToolbar() const { return toolbar2_; }
    QmToolbar* previewToolbar() const { return toolbar3_; }
    QmStatusBar* statusLine() const { return status_; }
    QComboBox* zoomList() const { return zoomList_; }
    QLineEdit* pageBox() const { return pageBox_; }
    QScrollBar* horizontalBar() const { return hScroll_; }
    QScrollBar* verticalBar() const { return vScroll_; }
    QMenu* previewMenu() const { return previewMenu_; }
    QMenu* designMenu() const { return designMenu_; }
    QMenu* pageMenu() const { return pageMenu_; }
    QMenu* drawMenu() const { return drawMenu_; }
    PreviewView* previewView() const { return preview_; }
    DesignPageView* designView() const { return page_; }
    PageEditor& editor() { return *editor_; }
    // Null until the field list was first shown.
    FieldListWindow* fieldListWindow() const { return fieldList_; }
    PropertyEditor* propertyEditor() const { return properties_; }
    TemplateDocument& document() { return *document_; }

    // The commands, as the toolbars, menus and keys run them.
    void previewBack();
    void previewForward();
    void showPreviewPage(int page);
    void zoomIn();
    void zoomOut();
    void zoom100();
    void chooseZoom(const QString& text);
    void pageBoxLeft();
    void saveTemplate();
    void printFromDialog();
    void printFromPreview(bool allPages);
    void submit();
    // The export command: a file dialog, then `exportTo`.
    void exportReport();
    // Writes the report, by the name's last three letters, to the file.
    void exportTo(const QString& fileName);
    // What the wheel does with a turn of `delta`.
    void wheelTurned(int delta);
    // The field list and the property window, shown without blocking.
    void showFieldList();
    void showPropertyEditor();

Q_SIGNALS:
    // The preview page was drawn again (for tests and tools).
    void previewRendered();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class View;
    friend class View;

    void buildLists();
    void buildToolbars();
    void buildMenus();
    void layOut();
    void mainToolbarClicked(int index, const QString& key);
    void previewToolbarClicked(int index);
    void formatToolbarClicked(int index);
    void renderPreview();
    // Keeps more page starts while the window is idle.
    void indexSome();
    QSize shownPictureSize() const;
    void placePictures();
    void askClearPage();
    // The design page's editing (design_window_editing.cpp).
    void pageShown();
    void pageEdited();
    void controlClicked();
    void syncFormatToolbar();
    void deleteSelection();
    QString dataCaption() const;
    void fontNameChosen(const QString& name);
    void fontSizeChosen(const QString& size);
    void chooseColor();

    // The field list's source for the selection.
    void loadFieldList();
    void fieldsDropped(const QStringList& names, QPointF at, ChildReportModel* owner);
    bool closeQuestion();
    void showPreviewStatus();
    void updatePreviewButtons();
    void updateScrollBars();
    void scrolled();
    void tick();
    // `target` is the control the key goes to.
    bool keyPressed(QKeyEvent* event, QWidget* target);
    bool ownsKey(const QKeyEvent* event) const;
    void applyZoom(int zoom);
    // Prints the page list on the current printer and raises PrintReport.
    void printPages(const QString& xml, const QString& pageList);
    // Raises a print or submit event with the report data file.
    void raiseWithReportFile(const QString& xml, void (DesignWindowEvents::*event)(const QString&, const StreamPtr&));
    void pageSetup();
    void newPage();
    void movePage(int delta);
    void deletePage();
    void previewContextMenu(const QPoint& globalPosition);
    void designContextMenu(const QPoint& globalPosition);
    QString templateXml();
    void showError(const QString& text);

    WindowServices services_;
    DesignWindowEvents* events_;
    std::unique_ptr<View> view_;
    std::unique_ptr<TemplateDocument> document_;
    std::unique_ptr<PreviewPager> pager_;
    std::unique_ptr<QtTextMetrics> metrics_;
    std::unique_ptr<PageEditor> editor_;
    QString previewXml_;  // the template the preview's pages come from
    QPoint pan_;          // the preview dragged away from its place
    QTimer* indexTimer_ = nullptr;
    bool loaded_ = false;
    bool showingPage_ = false;  // a page shown is no change of it

    QmToolbar* toolbar1_ = nullptr;
    QmToolbar* toolbar2_ = nullptr;
    QmToolbar* toolbar3_ = nullptr;
    QComboBox* fontNames_ = nullptr;
    QComboBox* fontSizes_ = nullptr;
    QToolButton* colorButton_ = nullptr;
    QComboBox* zoomList_ = nullptr;
    QLineEdit* pageBox_ = nullptr;
    Ruler* hRuler_ = nullptr;
    Ruler* vRuler_ = nullptr;
    QWidget* work_ = nullptr;
    DesignPageView* page_ = nullptr;
    PreviewView* preview_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QmStatusBar* status_ = nullptr;
    WheelCapture* wheel_ = nullptr;
    QTimer* timer_ = nullptr;
    QMenu* previewMenu_ = nullptr;
    QMenu* designMenu_ = nullptr;
    QMenu* pageMenu_ = nullptr;
    QMenu* drawMenu_ = nullptr;
    QAction* gridAction_ = nullptr;
    FieldListWindow* fieldList_ = nullptr;
    PropertyEditor* properties_ = nullptr;
    bool showGrid_ = true;
};

// A message box with the information icon, as the report object shows its
// own messages.
void showInformation(QWidget* parent, const QString& title, const QString& text);

}  // namespace ky::designer
