#pragma once
// The design page: the current template page at its paper size, its
// background grid and picture, and every element control drawn from the
// page model at 15 twips a pixel. The mouse selects, moves, resizes and
// draws elements, the keys nudge the selected one, F2 and a double click
// edit a text in place; what changes goes through the page editor. For
// screen readers and test tools the page is one object.

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace ky {
class ChildReportModel;
struct PageModel;
}

namespace ky::designer {

class PageEditor;
struct Control;

class DesignPageView : public QWidget {
    Q_OBJECT
public:
    // The background grid's spacing: 5 mm.
    static constexpr double kGridTwips = 283.5;
    static constexpr double kTwipsPerPixel = 15;

    explicit DesignPageView(PageEditor& editor, QWidget* parent = nullptr);

    // The page drawn; it must outlive the view or be replaced.
    void setPage(const PageModel* page);
    void setGridShown(bool shown);
    bool gridShown() const { return grid_; }
    // The page's size in twips (A4 portrait when the page has none).
    QSizeF pageTwips() const;

    // Fits the selected label or text box into the cell of ruled lines around it.
    void AutoFitGrid();
    // Drops field names (as the field list drags them) at a page point.
    void dropFieldNames(const QString& text, QPointF pagePoint);
    // Starts editing the selected label's caption or text box's field in place.
    void editInPlace();
    QLineEdit* inPlaceEditor() const { return inPlace_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void menuRequested(QPoint globalPosition);
    // An element or the page was clicked with the left button (the window
    // applies pending arrangement commands and refreshes its toolbars).
    void controlClicked();
    // Field names from the field list were dropped at `at` (twips) in the
    // content area of `owner`, or on the page when it is null.
    void fieldsDropped(const QStringList& names, QPointF at, ky::ChildReportModel* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Drag { None, Body, Handle, Band };

    QPointF twipsAt(QPointF pixels) const { return pixels * kTwipsPerPixel; }
    void paintGrid(QPainter& painter, const QRect& area);
    void paintHandles(QPainter& painter, const Control& control);
    void finishInPlace(bool keep);
    void updateCursor(QPointF pagePoint);

    PageEditor& editor_;
    const PageModel* page_ = nullptr;
    bool grid_ = true;

    Drag drag_ = Drag::None;
    int handle_ = -1;
    QPointF pressed_;             // in the element's (or handle's) own coordinates
    QPointF bandStart_, bandEnd_; // in the drawing container's coordinates
    ChildReportModel* bandOwner_ = nullptr;
    QPointF bandOrigin_;          // the drawing container's origin on the page
    QLineEdit* inPlace_ = nullptr;
};

}  // namespace ky::designer
