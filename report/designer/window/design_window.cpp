/*
 * Builds and runs the report designer's main window. It holds three toolbars, two rulers, a grey
 * work area with scroll bars and a status line, and the work area shows either the design page
 * view or the preview picture. The template document reports back through the nested View, which
 * passes status text, page-button states, prompts and file choices to the window's widgets. load
 * must run once after construction: it adds the toolbars, installs the application-wide event
 * filter and starts the status timer. CaoZuo switches between design and preview by hiding one
 * picture and its toolbar and showing the other. Scroll bar values are millimetres;
 * updateScrollBars, scrolled and placePictures turn them into pixel offsets for both pictures and
 * the rulers.
 */
#include "report/designer/window/design_window.h"

#include "report/designer/controls/qm_status_bar.h"
#include "report/designer/controls/qm_toolbar.h"
#include "report/designer/controls/ruler.h"
#include "report/designer/controls/toolbar_strips.h"
#include "report/designer/controls/wheel_capture.h"
#include "report/designer/dialogs/input_box.h"
#include "report/designer/surface/page_editor.h"
#include "report/designer/window/design_page_view.h"
#include "report/template/elements/child_report_model.h"
#include "report/designer/window/preview_pager.h"
#include "report/designer/window/preview_view.h"
#include "report/engine/qt/picture_surface.h"
#include "report/engine/qt/qt_text_metrics.h"
#include "report/template/template_document.h"
#include "report/template/xml_document.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace ky::designer {

namespace {

// 15 twips a pixel, the same scale the page view draws at; 56.7 twips a millimetre, the unit of
// the scroll bars' values.
constexpr double kTwipsPerPixel = 15;
constexpr double kMillimetreTwips = 56.7;
// Around the page in the work area, in pixels.
constexpr int kPageMargin = 10;

// The colour handed to AddBitmap with each toolbar's image strip.
constexpr int kMagenta = 0xFF00FF;

}  // namespace

// What the template document tells the window.
class DesignWindow::View final : public TemplateView {
public:
    // Holds only a reference to the window; every callback writes straight into the window's
    // widgets and members.
    explicit View(DesignWindow& window) : window_(window) {}

    void showStatus(const QString& text) override { window_.status_->setLeftCaption(text); }
    void reportNameRead(const QString&) override {}
    void pageButtonsChanged(bool previousEnabled, bool nextEnabled) override {
        // The page buttons stay disabled in preview, or when the session forbids design, whatever
        // the document reports about neighbouring pages.
        const bool allowed = window_.services_.session->allowDesign && window_.isDesignMode();
        window_.toolbar1_->setButtonEnabled(QStringLiteral("2"), previousEnabled && allowed);
        window_.toolbar1_->setButtonEnabled(QStringLiteral("3"), nextEnabled && allowed);
    }
    void captionChanged(const QString& caption) override { window_.setWindowTitle(caption); }
    void busyChanged(bool busy) override {
        // Override cursors stack, so each busyChanged(true) needs a matching false; the destructor
        // pops any that are left.
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
    std::optional<QString> askText(const QString& title, const QString& prompt) override {
        InputBox box(&window_);
        box.ShowAct(prompt, title);
        // A cancelled box returns nullopt, so the document can tell a cancel apart from an empty
        // answer.
        if (box.Cancel()) return std::nullopt;
        return box.ReturnValue();
    }
    std::optional<QString> chooseTemplateFile(const QString& title, const QString& filter) override {
        const QString path = QFileDialog::getOpenFileName(&window_, title, QString(), qtFilter(filter));
        // The dialog returns an empty path when it is cancelled, and that becomes nullopt.
        if (path.isEmpty()) return std::nullopt;
        return path;
    }
    void showMessage(const QString& title, const QString& text) override { showInformation(&window_, title, text); }
    void xmlSaved(const QString& xml, const StreamPtr& stream, bool& isOk) override {
        // The save is forwarded only when an events sink was given; with none, isOk keeps whatever
        // value the caller set.
        if (window_.events_) window_.events_->XMlSave(xml, stream, isOk);
    }

    // "描述|*.a|描述|*.b" as Qt's file dialogs write filters.
    static QString qtFilter(const QString& filter) {
        // Parts are taken in pairs of description and pattern: "A|*.a|B|*.b" gives "A (*.a);;B
        // (*.b)". A trailing unpaired part fails the i + 1 test and is dropped; an empty filter
        // gives an empty string.
        const QStringList parts = filter.split(u'|');
        QStringList filters;
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
        return filters.join(QStringLiteral(";;"));
    }

private:
    DesignWindow& window_;
};

// Modal: returns only after the box is closed.
void showInformation(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

// Members initialise in declaration order, and document_ takes services_.session and view_.get(),
// so both must be declared before document_ or it would receive unbuilt objects.
DesignWindow::DesignWindow(WindowServices services, DesignWindowEvents* events, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), events_(events), view_(std::make_unique<View>(*this)),
      document_(std::make_unique<TemplateDocument>(*services_.session, view_.get())),
      pager_(std::make_unique<PreviewPager>()), metrics_(std::make_unique<QtTextMetrics>()),
      editor_(std::make_unique<PageEditor>()) {
    // Closing only hides the window; it is not deleted on close.
    setAttribute(Qt::WA_DeleteOnClose, false);  // the owner decides when the window goes
    setObjectName(QStringLiteral("frmDesign"));

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    toolbar1_ = new QmToolbar(central);
    toolbar2_ = new QmToolbar(central);
    toolbar3_ = new QmToolbar(central);
    hRuler_ = new Ruler(Qt::Horizontal, central);
    vRuler_ = new Ruler(Qt::Vertical, central);
    work_ = new QWidget(central);
    work_->setObjectName(QStringLiteral("Pic_Main"));
    work_->setAutoFillBackground(true);
    QPalette workPalette = work_->palette();
    workPalette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    work_->setPalette(workPalette);
    hScroll_ = new QScrollBar(Qt::Horizontal, central);
    vScroll_ = new QScrollBar(Qt::Vertical, central);
    hScroll_->setAccessibleName(QStringLiteral("水平滚动条"));
    vScroll_->setAccessibleName(QStringLiteral("垂直滚动条"));
    status_ = new QmStatusBar(central);

    // A square as thick as the horizontal ruler fills the corner where the two rulers meet.
    auto* corner = new QWidget(central);
    corner->setFixedSize(hRuler_->sizeHint().height(), hRuler_->sizeHint().height());
    // Rows 0 to 2 hold the toolbars across all three columns. Row 3 holds the corner and
    // horizontal ruler, row 4 the vertical ruler, work area and vertical scroll bar, row 5 the
    // horizontal scroll bar and row 6 the status line. Only row 4 and column 1 stretch, so the
    // work area takes all spare room.
    grid->addWidget(toolbar1_, 0, 0, 1, 3);
    grid->addWidget(toolbar2_, 1, 0, 1, 3);
    grid->addWidget(toolbar3_, 2, 0, 1, 3);
    grid->addWidget(corner, 3, 0);
    grid->addWidget(hRuler_, 3, 1, 1, 2);
    grid->addWidget(vRuler_, 4, 0, 2, 1);
    grid->addWidget(work_, 4, 1);
    grid->addWidget(vScroll_, 4, 2);
    grid->addWidget(hScroll_, 5, 1);
    grid->addWidget(status_, 6, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    setCentralWidget(central);
    // Nothing is rearranged below 3000 × 2000 twips.
    setMinimumSize(static_cast<int>(3000 / kTwipsPerPixel), static_cast<int>(2000 / kTwipsPerPixel));

    // Both pictures are children of the work area: placePictures moves them around inside it, and
    // the work area clips whatever lies outside.
    page_ = new DesignPageView(*editor_, work_);
    page_->setObjectName(QStringLiteral("Pic_Page"));
    // Every change the page editor makes comes back through pageEdited.
    editor_->setChanged([this] { pageEdited(); });
    connect(page_, &DesignPageView::controlClicked, this, &DesignWindow::controlClicked);
    connect(page_, &DesignPageView::fieldsDropped, this, &DesignWindow::fieldsDropped);
    preview_ = new PreviewView(work_);
    preview_->setObjectName(QStringLiteral("Pic_Print"));
    preview_->hide();
    // The window's eventFilter also receives the work area's events, besides the application-wide
    // ones installed in load.
    work_->installEventFilter(this);

    connect(hScroll_, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    // Dragging the preview adds to pan_, an offset placePictures applies on top of the scroll
    // position; CaoZuo resets it on each switch to preview.
    connect(preview_, &PreviewView::dragged, this, [this](QPoint delta) {
        pan_ += delta;
        placePictures();
    });
    connect(preview_, &PreviewView::menuRequested, this, &DesignWindow::previewContextMenu);
    connect(page_, &DesignPageView::menuRequested, this, &DesignWindow::designContextMenu);

    wheel_ = new WheelCapture(this);
    // Only the wheel delta is passed on; the other arguments are ignored.
    connect(wheel_, &WheelCapture::WheelScroll, this, [this](int, int delta, int, int) { wheelTurned(delta); });
    timer_ = new QTimer(this);
    // tick refreshes the status line captions ten times a second once load starts the timer.
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &DesignWindow::tick);
    indexTimer_ = new QTimer(this);
    // With interval 0, indexSome runs whenever the event loop is idle. renderPreview starts this
    // timer, and indexSome stops it when it is finished or the preview is hidden.
    indexTimer_->setInterval(0);
    connect(indexTimer_, &QTimer::timeout, this, &DesignWindow::indexSome);
    buildMenus();
}

// Undoes the application-wide filter from load and pops every override cursor still pushed, so the
// application is not left with a wait cursor.
DesignWindow::~DesignWindow() {
    qApp->removeEventFilter(this);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void DesignWindow::load() {
    // Guarded so that a second call does nothing; toolbars would otherwise be built twice.
    if (loaded_) return;
    loaded_ = true;
    // Matches the page view's default of showing the grid. setChecked does not emit triggered, so
    // only the menu's check mark changes.
    gridAction_->setChecked(true);
    if (const StreamPtr& icon = services_.session->icon) {
        QPixmap picture;
        // An icon that fails to decode leaves the window icon unchanged.
        if (picture.loadFromData(icon->bytes())) setWindowIcon(QIcon(picture));
    }
    wheel_->setCapture(work_);
    wheel_->EnableWheel();
    pager_->setZoom(100);
    pager_->setPage(1);
    buildToolbars();
    // Installed only once the toolbars exist, so the filter never sees a window without them.
    qApp->installEventFilter(this);  // the window sees every key first
    showMaximized();
    // The pictures are placed once here; later resizes go through resizeEvent and
    // updateScrollBars.
    placePictures();
    timer_->start();
    activateWindow();
    setFocus();
}

// Runs from buildToolbars after the combo boxes exist; before then the list pointers are unset.
void DesignWindow::buildLists() {
    fontNames_->clear();
    // The faces templates name first: the fonts file maps them to installed ones.
    fontNames_->addItems({QStringLiteral("宋体"), QStringLiteral("黑体")});
    for (const QString& family : QFontDatabase::families())
        if (!family.isEmpty() && fontNames_->findText(family) < 0) fontNames_->addItem(family);
    fontSizes_->clear();
    // 35 sizes, from 6 to 40.
    for (int size = 6; size <= 40; ++size) fontSizes_->addItem(QString::number(size));
    // A new element's font until an element is selected.
    fontSizes_->setCurrentText(QStringLiteral("9"));
    zoomList_->clear();
    // 40 entries, from 10% to 400% in steps of 10.
    for (int zoom = 10; zoom <= 400; zoom += 10) zoomList_->addItem(QString::number(zoom) + u'%');
    zoomList_->setCurrentText(QStringLiteral("100%"));
}

namespace {

// Labelled controls standing in a toolbar: a caption before each, both
// reachable by screen readers and test tools.
class LabelledControls {
public:
    // Holds a horizontal row of caption and control pairs in one widget, which a toolbar then
    // embeds.
    explicit LabelledControls(QWidget* parent) : holder_(new QWidget(parent)), layout_(new QHBoxLayout(holder_)) {
        layout_->setContentsMargins(4, 0, 4, 0);
        layout_->setSpacing(4);
        // As wide as its controls: a toolbar gives an expanding widget all its room.
        holder_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    template <class Widget>
    Widget* add(const QString& caption, int width) {
        // The caption doubles as the accessible name, and the label's buddy links the caption to
        // its control.
        auto* widget = new Widget(holder_);
        widget->setAccessibleName(caption);
        widget->setFixedWidth(width);
        widget->setSizePolicy(QSizePolicy::Fixed, widget->sizePolicy().verticalPolicy());
        // An empty caption adds no label; the colour button uses this and gets its accessible name
        // afterwards.
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, holder_);
            label->setBuddy(widget);
            layout_->addWidget(label);
        }
        layout_->addWidget(widget);
        return widget;
    }
    QWidget* holder() const { return holder_; }

private:
    QWidget* holder_;
    QHBoxLayout* layout_;
};

// A toolbar's buttons in the order of its table.
struct Button {
    const char* key;
    const char16_t* caption;
    const char16_t* tip;
    int image;
    int style;
};

// N is deduced from the array, so each table's length never has to be passed or kept in step.
template <std::size_t N>
void addButtons(QmToolbar* toolbar, const Button (&buttons)[N]) {
    // Keys are Latin-1 and captions and tips UTF-16; separators carry an empty key and image -1.
    for (const Button& b : buttons)
        toolbar->AddButton(QString::fromLatin1(b.key), QString::fromUtf16(b.caption), b.image, QString::fromUtf16(b.tip), b.style);
}

}  // namespace

void DesignWindow::buildToolbars() {
    // Each toolbar strip is requested at the screen's device pixel ratio.
    const double ratio = devicePixelRatioF();
    // Main toolbar: captions under the images.
    toolbar1_->Initialize(16, true, false, true);
    toolbar1_->AddBitmap(toolbarStrip(1, ratio), kMagenta);
    using S = QmToolbar::Style;
    // Buttons are numbered from 1 in table order with separators counted. So 1 is the page menu, 5
    // page setup, 8 design and 9 preview, and the string keys passed to setButtonEnabled elsewhere
    // use these positions.
    const Button mainButtons[] = {
        {"PageOPT", u"页操作", u"增加或删除报表中的页", 0, S::WholeDropDown},
        {"PageUp", u"向上一页", u"设计上一页", 1, S::Button},
        {"PageDown", u"向下一页", u"设计下一页", 2, S::Button},
        {"", u"", u"", -1, S::Separator},
        {"PageSetup", u"页面设置", u"页面设置", 3, S::Button},
        {"ReportFields", u"字段列表", u"打开报表数据字段列表", 4, S::Button},
        {"", u"", u"", -1, S::Separator},
        {"DesignRPT", u"设计报表", u"设计修改报表格式", 5, S::CheckGroup},
        {"PreViewRPT", u"预览报表", u"预览修改后的报表格式", 6, S::CheckGroup},
        {"", u"", u"", -1, S::Separator},
        {"PrintRPT", u"打印报表", u"将报表输出到打印机进行打印", 7, S::Button},
        {"SaveRPT", u"保存报表", u"保存修改", 8, S::Button},
        {"OutputRPT", u"导出报表", u"将报表导出为文件", 10, S::Button},
        {"InputPT", u"导入报表", u"从文件中导入", 9, S::Button},
    };
    addButtons(toolbar1_, mainButtons);
    // The submit button and its separator are added only when blnShowSubmitRPTbtn is set, after
    // the table's buttons and before Quit.
    if (blnShowSubmitRPTbtn) {
        toolbar1_->AddButton({}, {}, -1, {}, S::Separator);
        toolbar1_->AddButton(QStringLiteral("SubmitRPT"), QStringLiteral("提交报表"), 12,
                             QStringLiteral("将当前预览的报表提交到系统中，根据系统需要进行下一步操作，如审核、上报或者作为批量打印的默认表格。"),
                             S::Button);
    }
    toolbar1_->AddButton({}, {}, -1, {}, S::Separator);
    toolbar1_->AddButton(QStringLiteral("Quit"), QStringLiteral("退出"), 11, QStringLiteral("退出报表系统"), S::Button);
    connect(toolbar1_, &QmToolbar::ButtonClick, this, &DesignWindow::mainToolbarClicked);
    // Position 1 is the page-operations drop-down, which opens the page menu at the reported
    // point.
    connect(toolbar1_, &QmToolbar::ButtonDropDown, this, [this](int index, const QString&, int x, int y) {
        if (index == 1) pageMenu_->popup(mapToGlobal(QPoint(x, y)));
    });

    // Formatting toolbar: captions beside the images; the first button holds the font lists.
    toolbar2_->Initialize(16, true, true, true);
    toolbar2_->AddBitmap(toolbarStrip(2, ratio), kMagenta);
    // A captionless first button padded with spaces reserves the width that embed(1, ...) fills
    // with the font lists, so every later button shifts one place.
    toolbar2_->AddButton({}, QStringLiteral("字体             字号        "), -1, {}, S::Button, false);
    const Button formatButtons[] = {
        {"Bold", u"", u"粗体", 0, S::Check},
        {"Itilik", u"", u"斜体", 1, S::Check},
        {"UnderLine", u"", u"下划线", 2, S::Check},
        {"", u"", u"", -1, S::Separator},
        {"Left", u"", u"左对齐", 3, S::CheckGroup},
        {"Center", u"", u"居中对齐", 4, S::CheckGroup},
        {"Right", u"", u"右对齐", 5, S::CheckGroup},
        {"", u"", u"", -1, S::Separator},
        {"Draw", u"绘制", u"绘制页面控件", 6, S::WholeDropDown},
        {"", u"", u"", -1, S::Separator},
        {"ToLeft", u"", u"向上对齐", 7, S::CheckGroup},
        {"ToRigth", u"", u"向下对齐", 8, S::CheckGroup},
        {"ToTop", u"", u"向左对齐", 9, S::CheckGroup},
        {"ToBottom", u"", u"向右对齐", 10, S::CheckGroup},
        {"ToWidth", u"", u"使等宽", 11, S::Check},
        {"ToHeight", u"", u"使等高", 12, S::Check},
        {"ToSize", u"", u"使大小相同", 13, S::Check},
        {"ToFormat", u"", u"使格式相同", 14, S::Check},
        {"", u"", u"", -1, S::Separator},
        {"ZorderUp", u"", u"将当前选中项置顶", 15, S::Button},
        {"ZorderDown", u"", u"将当前选中项置底", 16, S::Button},
        {"", u"", u"", -1, S::Separator},
        {"GoOn", u"", u"连续进行某项操作", 17, S::Check},
        {"", u"", u"", -1, S::Separator},
        {"Prop", u"", u"打开当前选择项的属性页面", 18, S::Check},
    };
    addButtons(toolbar2_, formatButtons);
    connect(toolbar2_, &QmToolbar::ButtonClick, this, [this](int index, const QString&) { formatToolbarClicked(index); });
    connect(toolbar2_, &QmToolbar::ButtonDropDown, this, [this](int index, const QString&, int x, int y) {
        // With the font placeholder at 1, the Draw drop-down lands at position 10 and opens the
        // drawing menu.
        if (index == 10) drawMenu_->popup(mapToGlobal(QPoint(x, y)));
    });
    {
        // The helper itself is temporary; its holder stays as a child of the toolbar and is handed
        // to embed.
        LabelledControls fonts(toolbar2_);
        fontNames_ = fonts.add<QComboBox>(QStringLiteral("字体"), 150);
        fontSizes_ = fonts.add<QComboBox>(QStringLiteral("字号"), 56);
        colorButton_ = fonts.add<QToolButton>(QString(), 28);
        colorButton_->setAccessibleName(QStringLiteral("颜色"));
        colorButton_->setToolTip(QStringLiteral("修改所选内容的前景色"));
        colorButton_->setText(QStringLiteral("A"));
        colorButton_->setObjectName(QStringLiteral("CmdColor"));
        fontNames_->setObjectName(QStringLiteral("comFontName"));
        fontSizes_->setObjectName(QStringLiteral("comFontSize"));
        // Editable with NoInsert, so a typed size is applied through editingFinished without being
        // added to the list.
        fontSizes_->setEditable(true);
        fontSizes_->setInsertPolicy(QComboBox::NoInsert);
        fontSizes_->lineEdit()->setAccessibleName(QStringLiteral("字号"));
        connect(fontNames_, &QComboBox::textActivated, this, &DesignWindow::fontNameChosen);
        connect(fontSizes_, &QComboBox::textActivated, this, &DesignWindow::fontSizeChosen);
        connect(fontSizes_->lineEdit(), &QLineEdit::editingFinished, this, [this] { fontSizeChosen(fontSizes_->currentText()); });
        connect(colorButton_, &QToolButton::clicked, this, &DesignWindow::chooseColor);
        toolbar2_->embed(1, fonts.holder());
    }

    // Preview toolbar: the zoom list and the page box sit over buttons 4 and 8.
    toolbar3_->Initialize(16, true, true, true);
    toolbar3_->AddBitmap(toolbarStrip(3, ratio), kMagenta);
    const Button previewButtons[] = {
        {"PrintCur", u"打印当前页", u"打印当前页", 0, S::Button},
        {"PrintAll", u"打印所有页", u"打印所有页", 1, S::Button},
        {"", u"", u"", -1, S::Separator},
        {"", u"显示比例", u"", -1, S::Button},
        {"", u"", u"", -1, S::Separator},
        {"PageUp", u"上一页", u"向上翻页", 2, S::Button},
        {"", u"", u"", -1, S::Separator},
        {"", u"页码", u"", -1, S::Button},
        {"", u"", u"", -1, S::Separator},
        {"PageUp", u"下一页", u"向下翻页", 3, S::Button},
    };
    addButtons(toolbar3_, previewButtons);
    connect(toolbar3_, &QmToolbar::ButtonClick, this, [this](int index, const QString&) { previewToolbarClicked(index); });
    {
        // The zoom list and page box take the places of the captioned placeholders at positions 4
        // and 8 of the preview table.
        LabelledControls zoom(toolbar3_);
        zoomList_ = zoom.add<QComboBox>(QStringLiteral("显示比例"), 80);
        zoomList_->setObjectName(QStringLiteral("Com_ViewPercent"));
        zoomList_->setEditable(true);
        zoomList_->setInsertPolicy(QComboBox::NoInsert);
        zoomList_->lineEdit()->setAccessibleName(QStringLiteral("显示比例"));
        connect(zoomList_, &QComboBox::textActivated, this, &DesignWindow::chooseZoom);
        toolbar3_->embed(4, zoom.holder());
        LabelledControls page(toolbar3_);
        pageBox_ = page.add<QLineEdit>(QStringLiteral("页码"), 56);
        pageBox_->setObjectName(QStringLiteral("txtPageIndex"));
        // The window filters the page box's events, and Return applies the typed page number.
        pageBox_->installEventFilter(this);
        connect(pageBox_, &QLineEdit::returnPressed, this, &DesignWindow::pageBoxLeft);
        toolbar3_->embed(8, page.holder());
    }
    buildLists();
    // Each toolbar is fixed at its own height, so the grid never stretches the toolbar rows.
    for (QmToolbar* toolbar : {toolbar1_, toolbar2_, toolbar3_}) toolbar->setFixedHeight(toolbar->ToolbarHeight());
    // The window opens in design mode, so the preview toolbar stays hidden until CaoZuo switches
    // to preview.
    toolbar3_->hide();
}

void DesignWindow::buildMenus() {
    // The menu is the connection's context object, so every item's slot is disconnected with its
    // menu. The action is returned so that callers can set a shortcut, check state or visibility.
    auto item = [](QMenu* menu, const QString& caption, auto action) {
        QAction* added = menu->addAction(caption);
        QObject::connect(added, &QAction::triggered, menu, action);
        return added;
    };
    previewMenu_ = new QMenu(QStringLiteral("mnu_PrintP"), this);
    item(previewMenu_, QStringLiteral("设计报表"), [this] { CaoZuo(false); });
    previewMenu_->addSeparator();
    item(previewMenu_, QStringLiteral("放大"), [this] { zoomIn(); });
    item(previewMenu_, QStringLiteral("缩小"), [this] { zoomOut(); });
    item(previewMenu_, QStringLiteral("100%比例显示"), [this] { zoom100(); });
    previewMenu_->addSeparator();
    item(previewMenu_, QStringLiteral("打印当前页"), [this] { printFromPreview(false); });
    item(previewMenu_, QStringLiteral("打印所有页"), [this] { printFromPreview(true); });
    // After any preview menu item, the zoom list shows the pager's zoom, which covers zoom in,
    // zoom out and 100%.
    connect(previewMenu_, &QMenu::triggered, this, [this] {
        if (zoomList_) zoomList_->setCurrentText(QString::number(pager_->zoom()) + u'%');
    });

    designMenu_ = new QMenu(QStringLiteral("mnu_DesignP"), this);
    item(designMenu_, QStringLiteral("属性"), [this] { showPropertyEditor(); });
    designMenu_->addSeparator();
    item(designMenu_, QStringLiteral("删除"), [this] { deleteSelection(); });
    designMenu_->addSeparator();
    item(designMenu_, QStringLiteral("撤销删除"), [this] { editor_->undoDelete(); });
    designMenu_->addSeparator();
    item(designMenu_, QStringLiteral("打印预览"), [this] { CaoZuo(true); });
    // Reuses the main toolbar handler with page setup's position and key.
    item(designMenu_, QStringLiteral("页面设置"), [this] { mainToolbarClicked(5, QStringLiteral("PageSetup")); });
    item(designMenu_, QStringLiteral("另存为.."), [this] { exportReport(); });
    item(designMenu_, QStringLiteral("保存"), [this] { saveTemplate(); });
    item(designMenu_, QStringLiteral("导入"), [this] { document_->openTemplateFile(); });
    // This separator and the no-op item are added but never shown.
    designMenu_->addSeparator()->setVisible(false);
    item(designMenu_, QStringLiteral("设计报表底板"), [] {})->setVisible(false);
    designMenu_->addSeparator();
    item(designMenu_, QStringLiteral("复制"), [this] { editor_->copy(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    item(designMenu_, QStringLiteral("粘贴"), [this] { editor_->paste(false); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    designMenu_->addSeparator();
    // gridAction_ is read inside the slot, which can only run after this assignment has finished.
    gridAction_ = item(designMenu_, QStringLiteral("背景网格"), [this] { page_->setGridShown(gridAction_->isChecked()); });
    gridAction_->setCheckable(true);
    item(designMenu_, QStringLiteral("去除格式"), [this] { askClearPage(); });
    // The shortcuts are the window's keys; the menu only shows them.
    for (QAction* action : designMenu_->actions()) action->setShortcutContext(Qt::WidgetShortcut);

    pageMenu_ = new QMenu(QStringLiteral("mnuR_PageOpt"), this);
    item(pageMenu_, QStringLiteral("新建页(&N)"), [this] { newPage(); });
    pageMenu_->addSeparator();
    item(pageMenu_, QStringLiteral("将当前页提前一页(&U)"), [this] { movePage(-1); });
    item(pageMenu_, QStringLiteral("将当前页置后一页(&D)"), [this] { movePage(+1); });
    pageMenu_->addSeparator();
    item(pageMenu_, QStringLiteral("删除当前页(&E)"), [this] { deletePage(); });

    drawMenu_ = new QMenu(QStringLiteral("mnuR_DrawControl"), this);
    // Each caption is paired with the drawing kind that the page editor receives when the item is
    // chosen.
    const std::pair<const char16_t*, int> drawings[] = {{u"网格或方框(&G)", DrawBox},          {u"直线(&L)", DrawLine},
                                                         {u"绑定的数据字段(&T)", DrawTextBox},    {u"固定的文本标签(&C)", DrawLabel},
                                                         {u"图片或者曲线图(&I)", DrawImage},      {u"子报表或者数据列表(&D)", DrawChildReport},
                                                         {u"复选框(&B)", DrawCheck}};
    for (const auto& [caption, kind] : drawings)
        item(drawMenu_, QString::fromUtf16(caption), [this, kind = kind] {
            editor_->setDrawingKind(kind);
            // The cross cursor marks that the next drag on the page draws an element of this kind.
            page_->setCursor(Qt::CrossCursor);
        });
}

void DesignWindow::LoadRPX(const StreamPtr& stream) {
    // A failed load is reported, but the steps below still run: the format flag is cleared, the
    // pager reset and the page shown.
    if (Status loaded = document_->loadRPX(stream); !loaded) showError(loaded.error());
    services_.session->formatChanged = false;
    pager_->reset();
    pageShown();
    updateScrollBars();
}

void DesignWindow::CaoZuo(bool preview) {
    const bool allowDesign = services_.session->allowDesign;
    const QString& name = services_.session->reportName;
    const QString& app = services_.session->appName;
    // A session without design permission always takes the preview branch, whatever was asked.
    if (preview || !allowDesign) {
        setWindowTitle(name + QStringLiteral(" (预览报表)-") + app);
        document_->writeCurrentPage();
        toolbar1_->setButtonChecked(QStringLiteral("8"), false);
        // The design button is enabled only with design permission, so a viewer-only session
        // cannot switch back.
        toolbar1_->setButtonEnabled(QStringLiteral("8"), allowDesign);
        toolbar1_->setButtonChecked(QStringLiteral("9"), true);
        // Page setup (5), field list (6), import (14), the page menu (1) and page up and down (2,
        // 3) cannot be used in preview.
        for (const char* button : {"5", "6", "14", "1", "2", "3"}) toolbar1_->setButtonEnabled(QString::fromLatin1(button), false);
        toolbar1_->setButtonEnabled(QStringLiteral("12"), allowDesign);
        toolbar2_->hide();
        toolbar3_->show();
        toolbar3_->setFocus();
        page_->hide();
        pan_ = {};
        hScroll_->setValue(0);
        vScroll_->setValue(0);
        // The template may have changed since the last preview: count again.
        previewXml_ = templateXml();
        pager_->reset();
        renderPreview();
        updatePreviewButtons();
        preview_->show();
        preview_->raise();
        preview_->setFocus();
        // Runs at once so that the design caption on the right clears without waiting for the
        // timer.
        tick();
        return;
    }
    setWindowTitle(name + QStringLiteral(" (设计报表)-") + app);
    // Any background page counting for the preview stops on returning to design.
    indexTimer_->stop();
    toolbar1_->setButtonChecked(QStringLiteral("8"), true);
    toolbar1_->setButtonChecked(QStringLiteral("9"), false);
    for (const char* button : {"5", "6", "14", "1", "12"}) toolbar1_->setButtonEnabled(QString::fromLatin1(button), allowDesign);
    const int pageNumber = document_->currentPageNumber();
    // Previous is enabled only from page 2 on, and next only before the last page; for example, on
    // page 1 of 3 only next is enabled.
    toolbar1_->setButtonEnabled(QStringLiteral("2"), pageNumber >= 2 && allowDesign);
    toolbar1_->setButtonEnabled(QStringLiteral("3"), pageNumber < document_->pageCount() && allowDesign);
    toolbar2_->show();
    toolbar3_->hide();
    preview_->hide();
    page_->show();
    hScroll_->setValue(0);
    vScroll_->setValue(0);
    updateScrollBars();
    tick();
    page_->setFocus();
}

// The checked state of button 8 is the single record of the mode; everything else asks here.
bool DesignWindow::isDesignMode() const { return toolbar1_->ButtonChecked(QStringLiteral("8")); }
int DesignWindow::previewPage() const { return pager_->page(); }
int DesignWindow::previewPageCount() const { return pager_->pageCount(); }
int DesignWindow::zoom() const { return pager_->zoom(); }

Result<StreamPtr> DesignWindow::GetRPDFile() { return document_->GetRPDFile(); }

// The page being edited is written back into the document before serialising, so unsaved edits are
// included.
QString DesignWindow::templateXml() {
    document_->writeCurrentPage();
    return saveXmlText(document_->document());
}

void DesignWindow::renderPreview() {
    status_->setLeftCaption(QStringLiteral("请稍后，正在重新列印报表……"));
    // Pushed here and popped below, around a render that runs synchronously.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const double ratio = devicePixelRatioF();
    // The surface is drawn at the device pixel ratio and the image is tagged with that ratio, so
    // the preview stays sharp on high-density screens.
    PictureSurface surface(*metrics_, ratio);
    const QString message = pager_->render(surface, previewXml_, ReportData(services_.session->recordSets));
    QImage picture = surface.image();
    picture.setDevicePixelRatio(ratio);
    preview_->setPage(std::move(picture));
    QApplication::restoreOverrideCursor();
    if (!message.isEmpty()) status_->setLeftCaption(message);
    else showPreviewStatus();
    // pageBox_ stays null until buildToolbars has run.
    if (pageBox_) pageBox_->setText(QString::number(pager_->page()));
    updateScrollBars();
    // When the pager has not yet counted every page, the idle timer continues the count after the
    // first page is shown.
    if (!pager_->indexComplete()) indexTimer_->start();
    Q_EMIT previewRendered();
}

void DesignWindow::indexSome() {
    // A hidden preview means the window is back in design, so counting stops.
    if (preview_->isHidden()) {
        indexTimer_->stop();
        return;
    }
    // About a frame's worth of pages at a time, so the window stays responsive.
    constexpr int kPagesPerStep = 512;
    // This surface's image is never used; only the pager's progress through the pages is kept.
    PictureSurface surface(*metrics_, 0.05);
    // The timer stops once indexSome reports that nothing is left to count.
    if (!pager_->indexSome(surface, previewXml_, ReportData(services_.session->recordSets), kPagesPerStep)) indexTimer_->stop();
}

void DesignWindow::showPreviewStatus() {
    status_->setLeftCaption(QStringLiteral("预览报表,共有【%1】页,当前显示第【%2】页,显示倍数%3%")
                                .arg(pager_->pageCount())
                                .arg(pager_->page())
                                .arg(pager_->zoom()));
}

void DesignWindow::updatePreviewButtons() {
    // Previous (6) is disabled on the first page and next (10) on the last; with one page, both
    // are disabled.
    toolbar3_->setButtonEnabled(QStringLiteral("6"), pager_->page() != 1);
    toolbar3_->setButtonEnabled(QStringLiteral("10"), pager_->page() != pager_->pageCount());
    if (pageBox_) pageBox_->setText(QString::number(pager_->page()));
}

QSize DesignWindow::shownPictureSize() const {
    if (!isDesignMode()) return preview_->size();
    return page_->size();
}

void DesignWindow::updateScrollBars() {
    // The preview page has a margin of the work area around it; the design page none.
    const int margin = isDesignMode() ? 0 : 2 * kPageMargin;
    const QSize picture = shownPictureSize() + QSize(margin, margin);
    const QSize area = work_->size();
    auto setUp = [](QScrollBar* bar, int pictureExtent, int areaExtent) {
        const double pictureTwips = pictureExtent * kTwipsPerPixel, areaTwips = areaExtent * kTwipsPerPixel;
        // A bar is hidden while the picture fits in the area less 300 twips (20 pixels). For
        // example, a 1000-pixel picture (15000 twips) in an 800-pixel area (12000 twips) needs a
        // bar. Its maximum is (15000 - 12000 + 300) / 56.7 = 58, plus 10 gives 68, and its page
        // step is 12000 / 56.7 = 211 millimetres.
        if (pictureTwips <= areaTwips - 300) {
            // The value is reset before hiding, so a bar shown again later starts at the top or
            // left.
            bar->setValue(0);
            bar->hide();
            return;
        }
        bar->setMaximum(static_cast<int>((pictureTwips - areaTwips + 300) / kMillimetreTwips) + 10);
        bar->setPageStep(std::max(1, static_cast<int>(areaTwips / kMillimetreTwips)));
        bar->setSingleStep(5);
        bar->show();
    };
    setUp(hScroll_, picture.width(), area.width());
    setUp(vScroll_, picture.height(), area.height());
    // Rulers measure at 100% in design and at the pager's zoom in preview.
    const int zoom = isDesignMode() ? 100 : pager_->zoom();
    hRuler_->setScale(picture.width() * kTwipsPerPixel, area.width() * kTwipsPerPixel, zoom);
    vRuler_->setScale(picture.height() * kTwipsPerPixel, area.height() * kTwipsPerPixel, zoom);
    placePictures();
}

void DesignWindow::scrolled() {
    // A hidden bar counts as 0 even if it still holds an old value.
    hRuler_->setScrollMillimetres(hScroll_->isHidden() ? 0 : hScroll_->value());
    vRuler_->setScrollMillimetres(vScroll_->isHidden() ? 0 : vScroll_->value());
    placePictures();
}

void DesignWindow::placePictures() {
    const auto offset = [](QScrollBar* bar) {
        // Millimetres become pixels as value × 56.7 / 15: 10 mm gives 37.8, truncated to 37
        // pixels.
        return bar->isHidden() ? 0 : static_cast<int>(bar->value() * kMillimetreTwips / kTwipsPerPixel);
    };
    const QPoint scroll(offset(hScroll_), offset(vScroll_));
    // The design page starts at the work area's corner, where the rulers start;
    // a preview page narrower than the work area stands in its middle.
    page_->move(-scroll);
    // Half the free width centres the preview. When the preview is wider than the work area, free
    // is negative and clamped to 0, so the preview starts at the margin and scrolls from there.
    const int free = work_->width() - preview_->width() - 2 * kPageMargin;
    preview_->move(QPoint(kPageMargin + std::max(0, free / 2), kPageMargin) - scroll + pan_);
}

void DesignWindow::tick() {
    // The design page's caption, on the right of the status line.
    status_->setRightCaption(isDesignMode() ? QStringLiteral("设计报表,当前第【%1】页,共有【%2】页。")
                                                  .arg(document_->currentPageNumber())
                                                  .arg(document_->pageCount())
                                            : QString());
    status_->setCenterCaption(dataCaption());
}

void DesignWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The scroll bars, rulers and picture positions follow every change of window size.
    updateScrollBars();
}

void DesignWindow::showError(const QString& text) {
    // Modal and titled with the application's name, like the other message boxes here.
    QMessageBox box(QMessageBox::Critical, services_.session->appName, text, QMessageBox::Ok, this);
    box.exec();
}

}  // namespace ky::designer
