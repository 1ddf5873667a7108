/*
 * Shows the design page as a widget and turns mouse, key and drop input into calls on the shared
 * PageEditor, which holds the controls, the selection and the undo history. Painting works in
 * twips, scaled down 15 to a pixel: the background first, then every control in the controls'
 * painting order at its container's origin, then the selection's handles or the band being drawn.
 * A press starts one of three drags: a band while a drawing kind is chosen, a handle resize, or a
 * body move. Moves feed dragTo, and the release ends the drag or draws the element.
 */
#include "report/designer/window/design_page_view.h"

#include "report/designer/surface/page_editor.h"
#include "report/designer/window/design_page_painter.h"
#include "report/template/elements/check_box_model.h"
#include "report/template/elements/child_report_model.h"
#include "report/template/elements/label_model.h"
#include "report/template/elements/text_box_model.h"
#include "report/template/page_model.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace ky::designer {

namespace {

constexpr double kTwipsPerCentimetre = 567;
// The page size used when no page is shown or the paper size is not positive.
constexpr QSizeF kA4Twips{11906, 16838};

// Both callers check isTextElement first. Any model that is neither a label nor a check box is
// taken to be a text box. The reference gives the text as it stands in the model.
QString& inPlaceText(ElementModel* model) {
    if (auto* label = dynamic_cast<LabelModel*>(model)) return label->Caption;
    if (auto* check = dynamic_cast<CheckBoxModel*>(model)) return check->Caption;
    return static_cast<TextBoxModel*>(model)->DataField;
}

}  // namespace

DesignPageView::DesignPageView(PageEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    // Strong focus lets keys reach keyPressEvent. Mouse tracking delivers moves with no button
    // held, so the cursor can change over handles. paintEvent fills every exposed rect, so the
    // widget paints opaque.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAccessibleName(QStringLiteral("设计页面"));
}

void DesignPageView::setPage(const PageModel* page) {
    // An open in-place editor is closed without writing its text back.
    finishInPlace(false);
    page_ = page;
    resize(sizeHint());
    update();
}

void DesignPageView::setGridShown(bool shown) {
    grid_ = shown;
    update();
}

QSizeF DesignPageView::pageTwips() const {
    if (!page_ || page_->setup.PageWidth <= 0 || page_->setup.PageHeight <= 0) return kA4Twips;
    // For example, 21 by 29.7 cm gives 11907 by 16839.9 twips; Orientation 2 swaps them.
    const QSizeF size(page_->setup.PageWidth * kTwipsPerCentimetre, page_->setup.PageHeight * kTwipsPerCentimetre);
    // Landscape paper keeps its portrait measures: the page lies across, as it prints.
    return page_->setup.Orientation == 2 ? size.transposed() : size;
}

// At 15 twips per pixel the A4 fallback is 794 by 1123 pixels after rounding.
QSize DesignPageView::sizeHint() const { return (pageTwips() / kTwipsPerPixel).toSize(); }

void DesignPageView::paintGrid(QPainter& painter, const QRect& area) {
    // Grid lines on whole device pixels: one pixel wide at every display scaling.
    painter.setPen(QPen(QColor(176, 227, 162), 0));
    // The grid is drawn before the painter is scaled, so the pitch is in widget pixels. Lines
    // start at the grid line at or before the area's edge, so partial repaints line up with full
    // ones.
    const double pitch = kGridTwips / kTwipsPerPixel;
    for (double x = std::floor(area.left() / pitch) * pitch; x <= area.right() + 1; x += pitch)
        painter.drawLine(QPointF(std::round(x), area.top()), QPointF(std::round(x), area.bottom() + 1));
    for (double y = std::floor(area.top() / pitch) * pitch; y <= area.bottom() + 1; y += pitch)
        painter.drawLine(QPointF(area.left(), std::round(y)), QPointF(area.right() + 1, std::round(y)));
}

void DesignPageView::paintHandles(QPainter& painter, const Control& control) {
    const QRectF rect = editor_.controls().pageRect(control);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x50, 0xA0));
    // Handle offsets are relative to the control's page rectangle, the same positions that
    // handleAt tests on a press.
    for (const QPointF& at : handlePositions(control.kind, rect.width(), rect.height()))
        painter.drawRect(QRectF(rect.topLeft() + at, QSizeF(kHandleTwips, kHandleTwips)));
}

void DesignPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The white fill and grid are painted even when no page is set.
    painter.fillRect(event->rect(), Qt::white);
    if (grid_) paintGrid(painter, event->rect());
    if (!page_) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(1 / kTwipsPerPixel, 1 / kTwipsPerPixel);
    // Elements are placed from the page's corner: the printer adds the margins.
    paintBackground(painter, *page_, pageTwips().width());
    const PageControls& controls = editor_.controls();
    // Each control is drawn at its container's page origin, so geometries stay relative to the
    // page or to a child report's main area. Content areas get their tint; every other control
    // gets its model's drawing.
    for (const Control* control : controls.paintingOrder()) {
        painter.save();
        const QPointF origin = controls.containerOrigin(*control);
        painter.translate(origin);
        if (control->isContentArea()) paintContentArea(painter, control->geometry().width, control->geometry().height);
        else paintElement(painter, *control->model);
        painter.restore();
    }
    // Handles are left out for a deleted selection and while any drag is in progress.
    if (const Control* selected = editor_.selection(); selected && !selected->deleted() && drag_ == Drag::None)
        paintHandles(painter, *selected);
    if (drag_ == Drag::Band) {
        QPen dotted(Qt::black, 0, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // The band's points are relative to the container, so the origin is added back. normalized
        // lets a drag up or left still draw a rectangle.
        painter.drawRect(QRectF(bandStart_, bandEnd_).normalized().translated(bandOrigin_));
    }
}

void DesignPageView::updateCursor(QPointF pagePoint) {
    // While a drawing kind is set, the cross shows everywhere. Otherwise only the selected
    // control's handles change the cursor.
    if (editor_.drawingKind() != NoDrawing) {
        setCursor(Qt::CrossCursor);
        return;
    }
    if (const Control* selected = editor_.selection()) {
        const QRectF rect = editor_.controls().pageRect(*selected);
        const int handle = handleAt(selected->kind, rect.width(), rect.height(), pagePoint - rect.topLeft());
        if (handle >= 0) {
            setCursor(handleCursor(selected->kind, handle));
            return;
        }
    }
    setCursor(Qt::ArrowCursor);
}

void DesignPageView::mousePressEvent(QMouseEvent* event) {
    // A pending in-place edit is written back first, while the selection is still the element it
    // was opened for.
    finishInPlace(true);
    setFocus(Qt::MouseFocusReason);
    const QPointF point = twipsAt(event->position());
    PageControls& controls = editor_.controls();
    if (event->button() == Qt::LeftButton && editor_.drawingKind() != NoDrawing) {
        // Drawing: into the content area under the pointer, or onto the page.
        const Control* hit = controls.hitTest(point);
        while (hit && !hit->isContentArea() && hit->owner) hit = controls.contentAreaOf(hit->owner);
        bandOwner_ = hit && hit->isContentArea() ? hit->childReport() : nullptr;
        bandOrigin_ = hit && hit->isContentArea() ? controls.pageRect(*hit).topLeft() : QPointF();
        // Band points are kept relative to the container, in the units draw expects.
        bandStart_ = bandEnd_ = point - bandOrigin_;
        drag_ = Drag::Band;
        update();
        return;
    }
    // The selected control's handles come first: they may lie over a neighbour.
    if (Control* selected = editor_.selection(); selected && event->button() == Qt::LeftButton) {
        const QRectF rect = controls.pageRect(*selected);
        const int handle = handleAt(selected->kind, rect.width(), rect.height(), point - rect.topLeft());
        if (handle >= 0) {
            drag_ = Drag::Handle;
            handle_ = handle;
            // pressed_ is the grab offset from the handle's own corner, so the rectangle does not
            // jump by that offset when the resize starts.
            pressed_ = point - rect.topLeft() - handlePositions(selected->kind, rect.width(), rect.height())[static_cast<std::size_t>(handle)];
            editor_.beginDrag();
            update();
            return;
        }
    }
    // A miss selects null, which stands for the page itself.
    auto* hit = const_cast<Control*>(controls.hitTest(point));
    editor_.select(hit);
    if (event->button() != Qt::LeftButton) return;
    // Emitted for every left click, including clicks on empty page, before any drag starts.
    Q_EMIT controlClicked();
    // A content area can be selected but is only resized through its handles, never moved by its
    // body.
    if (hit && !hit->isContentArea()) {
        drag_ = Drag::Body;
        pressed_ = point - controls.pageRect(*hit).topLeft();
        editor_.beginDrag();
    }
    update();
}

void DesignPageView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = twipsAt(event->position());
    Control* selected = editor_.selection();
    switch (drag_) {
    case Drag::None: updateCursor(point); return;
    case Drag::Band:
        bandEnd_ = point - bandOrigin_;
        update();
        return;
    case Drag::Body:
        if (selected) {
            const QRectF rect = editor_.controls().pageRect(*selected);
            // movedByDrag gets the grab offset and the pointer relative to the control's current
            // corner; dragTo keeps the whole drag as the one undo step that beginDrag recorded.
            editor_.dragTo(*selected, movedByDrag(selected->geometry(), pressed_, point - rect.topLeft()));
        }
        return;
    case Drag::Handle:
        if (selected) {
            const QRectF rect = editor_.controls().pageRect(*selected);
            const QPointF handleAt = rect.topLeft() + handlePositions(selected->kind, rect.width(), rect.height())[static_cast<std::size_t>(handle_)];
            const QPointF now = point - handleAt;
            Geometry g = selected->geometry();
            // A content area is resized by its own rule, given the size of the child report's
            // frame that holds it.
            if (selected->isContentArea()) {
                const Geometry frame = selected->model->geometry;
                g = resizedContentArea(g, handle_, pressed_, now, QSizeF(frame.width, frame.height));
            } else {
                g = resizedByHandle(selected->kind, g, handle_, pressed_, now);
            }
            editor_.dragTo(*selected, g);
        }
        return;
    }
}

void DesignPageView::mouseReleaseEvent(QMouseEvent* event) {
    // The drag is reset before the element is drawn, so the repaint that follows shows the new
    // selection's handles.
    const Drag ended = drag_;
    drag_ = Drag::None;
    handle_ = -1;
    if (ended == Drag::Band && event->button() == Qt::LeftButton) {
        // Only a left release draws, so a band ended by another button adds nothing.
        editor_.draw(bandOwner_, bandStart_, bandEnd_);
        updateCursor(twipsAt(event->position()));
    } else if (ended == Drag::Body || ended == Drag::Handle) {
        editor_.endDrag();
    }
    update();
    // The context menu request follows the release, at the pointer's global position.
    if (event->button() == Qt::RightButton) Q_EMIT menuRequested(event->globalPosition().toPoint());
}

void DesignPageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && editor_.isTextElement(editor_.selection())) editInPlace();
}

void DesignPageView::keyPressEvent(QKeyEvent* event) {
    Control* selected = editor_.selection();
    if (!selected) {
        QWidget::keyPressEvent(event);
        return;
    }
    // F2 and Alt+A act only on labels and text boxes; every other key goes to nudged.
    const bool textual = selected->kind == ControlKind::Label || selected->kind == ControlKind::TextBox;
    if (event->key() == Qt::Key_F2 && textual) {
        editInPlace();
        return;
    }
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::AltModifier && textual) {
        AutoFitGrid();
        return;
    }
    QSizeF frame;
    if (selected->isContentArea()) frame = QSizeF(selected->model->geometry.width, selected->model->geometry.height);
    // nudged returns no geometry for keys it does not handle, and those keys go on to QWidget.
    if (const auto g = nudged(selected->kind, selected->geometry(), event->key(), event->modifiers(), frame)) {
        editor_.setGeometry(*selected, *g);  // each press one step
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DesignPageView::editInPlace() {
    Control* selected = editor_.selection();
    if (!editor_.isTextElement(selected)) return;
    finishInPlace(true);
    // The line edit is a child of the view placed over the element's pixel rectangle, 4 pixels
    // taller than it.
    inPlace_ = new QLineEdit(this);
    inPlace_->setAccessibleName(QStringLiteral("编辑内容"));
    inPlace_->setText(inPlaceText(selected->model));
    const QRectF rect = editor_.controls().pageRect(*selected);
    inPlace_->setGeometry(QRectF(rect.topLeft() / kTwipsPerPixel, rect.size() / kTwipsPerPixel).toAlignedRect().adjusted(0, 0, 0, 4));
    connect(inPlace_, &QLineEdit::returnPressed, this, [this] {
        finishInPlace(true);
        setFocus();
    });
    // The filter catches Escape and focus loss, which the line edit does not report by signal.
    inPlace_->installEventFilter(this);
    inPlace_->show();
    inPlace_->setFocus();
    inPlace_->selectAll();
}

void DesignPageView::finishInPlace(bool keep) {
    if (!inPlace_) return;
    // inPlace_ is cleared first, so the focus-out that hide() can cause no longer matches in
    // eventFilter and cannot write the text a second time.
    QLineEdit* editor = inPlace_;
    inPlace_ = nullptr;
    Control* selected = editor_.selection();
    // The text is written only when it differs, so opening and leaving the editor unchanged adds
    // no undo step.
    if (keep && selected && editor_.isTextElement(selected) && inPlaceText(selected->model) != editor->text()) {
        editor_.setText(*selected, editor->text());
    }
    editor->hide();
    // deleteLater, because this can run from the line edit's own returnPressed signal or its event
    // filter.
    editor->deleteLater();
    update();
}

bool DesignPageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inPlace_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Escape discards the typed text and is consumed, so the line edit does not see it.
            finishInPlace(false);
            setFocus();
            return true;
        }
        // Losing focus keeps the text. The event is not consumed, so the line edit still handles
        // it.
        if (event->type() == QEvent::FocusOut) finishInPlace(true);
    }
    return QWidget::eventFilter(watched, event);
}

void DesignPageView::dragEnterEvent(QDragEnterEvent* event) {
    // Any text payload is accepted; dropFieldNames decides what it holds.
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void DesignPageView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void DesignPageView::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    dropFieldNames(event->mimeData()->text(), twipsAt(event->position()));
}

void DesignPageView::dropFieldNames(const QString& text, QPointF pagePoint) {
    QStringList names;
    // Names are split on carriage returns and any line feeds removed, so "A\r\nB\r\n" gives A and
    // B.
    for (QString name : text.split(u'\r', Qt::SkipEmptyParts)) {
        name.remove(u'\n');
        if (!name.isEmpty()) names << name;
    }
    if (names.isEmpty()) return;
    // Into the content area under the point, or onto the page.
    const PageControls& controls = editor_.controls();
    const Control* hit = controls.hitTest(pagePoint);
    while (hit && !hit->isContentArea() && hit->owner) hit = const_cast<PageControls&>(controls).contentAreaOf(hit->owner);
    // The drop point becomes relative to the content area's corner, as for drawing.
    if (hit && hit->isContentArea())
        Q_EMIT fieldsDropped(names, pagePoint - controls.pageRect(*hit).topLeft(), hit->childReport());
    else
        Q_EMIT fieldsDropped(names, pagePoint, nullptr);
    setFocus();
}

// Snaps a label or text box into the cell of ruled lines around it. The page is rendered to a
// widget-sized image without this element and without content areas. From each edge, a search
// along the element's top row or left column looks for the nearest exactly black pixel.
void DesignPageView::AutoFitGrid() {
    Control* selected = editor_.selection();
    if (!selected || !(selected->kind == ControlKind::Label || selected->kind == ControlKind::TextBox) || !page_) return;
    // The container as pixels, every other element drawn: exactly black pixels are ruled lines.
    const PageControls& controls = editor_.controls();
    const QPointF origin = controls.containerOrigin(*selected);
    // One image pixel per widget pixel; the painter is scaled as in paintEvent, so twip positions
    // map onto it.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(1 / kTwipsPerPixel, 1 / kTwipsPerPixel);
        paintBackground(painter, *page_, pageTwips().width());
        for (const Control* control : controls.paintingOrder()) {
            if (control == selected || control->isContentArea()) continue;
            painter.save();
            painter.translate(controls.containerOrigin(*control));
            paintElement(painter, *control->model);
            painter.restore();
        }
    }
    const auto black = [&image](double x, double y) {
        const QPoint p(static_cast<int>(x / kTwipsPerPixel), static_cast<int>(y / kTwipsPerPixel));
        // Points outside the image never count. Alpha is masked off, so only RGB 0,0,0 matches.
        return image.rect().contains(p) && (image.pixel(p) & 0xFFFFFF) == 0;
    };
    Geometry g = selected->geometry();
    const double pageLeft = origin.x() + g.left, pageTop = origin.y() + g.top;
    const double step = kTwipsPerPixel;
    // Starts 180 twips inside the left edge and steps one pixel outward. For example, with the
    // container at 0, a line found at 900 makes left 930.
    for (double x = pageLeft + 180; x >= 0; x -= step)
        if (black(x, pageTop)) {
            g.left = x - origin.x() + 30;
            break;
        }
    for (double y = pageTop + 180; y >= 0; y -= step)
        if (black(pageLeft, y)) {
            g.top = y - origin.y() + 30;
            break;
        }
    // The original right and bottom edges are used, because g.left and g.top may already have
    // moved.
    const double right = origin.x() + selected->geometry().left + selected->geometry().width;
    const double bottom = origin.y() + selected->geometry().top + selected->geometry().height;
    for (double x = right - 180; x < image.width() * kTwipsPerPixel; x += step)
        if (black(x, pageTop)) {
            // The width ends 30 twips before the line. With a line at 5000 and left 930 it becomes
            // 4040.
            g.width = x - origin.x() - 30 - g.left;
            break;
        }
    for (double y = bottom - 180; y < image.height() * kTwipsPerPixel; y += step)
        if (black(pageLeft, y)) {
            g.height = y - origin.y() - 30 - g.top;
            break;
        }
    // An edge with no line found stays where it was. The result is applied only when both sizes
    // are positive, as one undo step.
    if (g.width > 0 && g.height > 0) editor_.setGeometry(*selected, g);
    update();
}

}  // namespace ky::designer
