/*
 * Geometry rules for editing elements on the design surface, in twips. They place an element's
 * resize handles, find the handle under a point and pick its cursor, and compute the new Geometry
 * after a drag, a handle drag, an arrow key or a freshly drawn rectangle. Each function takes the
 * current Geometry and input and returns a new value, leaving the caller to apply it. Handle
 * numbers are shared across handlePositions, handleAt, handleCursor and the resize functions. For
 * ordinary elements 0 to 7 run left to right, top to bottom around the box; the content area has
 * three: 0 bottom-right, 1 bottom-middle, 2 right-middle.
 */
#include "report/designer/surface/element_geometry.h"

#include <cmath>

namespace ky::designer {

namespace {

// Handles 0, 3 and 5 form the left column, 2, 4 and 7 the right, 0 to 2 the top row and 5 to 7 the
// bottom; so 1 and 6 act only vertically, and 3 and 4 only horizontally.
bool onLeft(int handle) { return handle == 0 || handle == 3 || handle == 5; }
bool onRight(int handle) { return handle == 2 || handle == 4 || handle == 7; }
bool onTop(int handle) { return handle == 0 || handle == 1 || handle == 2; }
bool onBottom(int handle) { return handle == 5 || handle == 6 || handle == 7; }

// A box's size steps by whole pixels of 15 twips.
double roundedTo15(double value) { return std::round(value / 15) * 15; }

}  // namespace

ControlKind controlKindOf(ElementKind kind) {
    switch (kind) {
    case ElementKind::Label: return ControlKind::Label;
    case ElementKind::TextBox: return ControlKind::TextBox;
    case ElementKind::Check: return ControlKind::Check;
    case ElementKind::Line: return ControlKind::Line;
    case ElementKind::Box: return ControlKind::Box;
    case ElementKind::Image: return ControlKind::Image;
    case ElementKind::ChildReport: return ControlKind::ChildReport;
    }
    // Reached only for a value outside the listed kinds.
    return ControlKind::Label;
}

std::vector<QPointF> handlePositions(ControlKind kind, double w, double h) {
    // Each position is the top-left corner of a handle square, measured from the element's own
    // top-left.
    if (kind == ControlKind::ContentArea) return {{w - 80, h - 80}, {(w - 80) / 2, h - 80}, {w - 80, (h - 80) / 2}};
    return {{0, 0}, {w / 2 - 45, 0}, {w - 75, 0}, {0, h / 2 - 40}, {w - 75, h / 2 - 40}, {0, h - 75}, {w / 2 - 45, h - 75}, {w - 75, h - 75}};
}

int handleAt(ControlKind kind, double width, double height, QPointF point) {
    const auto positions = handlePositions(kind, width, height);
    // The last placed handle is on top where handles overlap.
    for (int i = static_cast<int>(positions.size()) - 1; i >= 0; --i)
        if (QRectF(positions[static_cast<std::size_t>(i)], QSizeF(kHandleTwips, kHandleTwips)).contains(point)) return i;
    // -1 means the point is on no handle.
    return -1;
}

Qt::CursorShape handleCursor(ControlKind kind, int handle) {
    if (kind == ControlKind::ContentArea) {
        switch (handle) {
        case 0: return Qt::SizeFDiagCursor;
        case 1: return Qt::SizeVerCursor;
        case 2: return Qt::SizeHorCursor;
        default: return Qt::ArrowCursor;
        }
    }
    switch (handle) {
    case 1:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 4: return Qt::SizeHorCursor;
    case 2:
    case 5: return Qt::SizeBDiagCursor;
    case 0:
    case 7: return Qt::SizeFDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

Geometry movedByDrag(const Geometry& g, QPointF pressed, QPointF now) {
    Geometry moved = g;
    // The pointer's travel from pressed to now is added, clamped so the element never passes the
    // top or left edge; e.g. left 100 dragged by -300 ends at 0.
    moved.left = std::max(0.0, g.left - pressed.x() + now.x());
    moved.top = std::max(0.0, g.top - pressed.y() + now.y());
    return moved;
}

Geometry resizedByHandle(ControlKind kind, const Geometry& g, int handle, QPointF pressed, QPointF now) {
    (void)kind;
    Geometry r = g;
    // A left or top handle moves that edge: the size shrinks by the pointer's coordinate and the
    // position grows by the same amount, so the opposite edge stays put. A result at or below
    // kMinimumHandleSize is ignored for that axis.
    if (onLeft(handle)) {
        if (const double width = g.width - now.x(); width > kMinimumHandleSize) {
            r.width = width;
            r.left = g.left + now.x();
        }
    } else if (onRight(handle)) {
        // Right and bottom handles add the travel since the press to the size, e.g. width 1000
        // pressed at 990 and now at 1090 gives 1100.
        if (const double width = g.width - pressed.x() + now.x(); width > kMinimumHandleSize) r.width = width;
    }
    if (onTop(handle)) {
        if (const double height = g.height - now.y(); height > kMinimumHandleSize) {
            r.height = height;
            r.top = g.top + now.y();
        }
    } else if (onBottom(handle)) {
        if (const double height = g.height - pressed.y() + now.y(); height > kMinimumHandleSize) r.height = height;
    }
    return r;
}

Geometry resizedContentArea(const Geometry& g, int handle, QPointF pressed, QPointF now, QSizeF frame) {
    Geometry r = g;
    // Handle 0 resizes both axes, 2 only the width, 1 only the height, and neither size ever
    // exceeds the frame.
    if (handle == 0 || handle == 2)
        if (const double width = g.width - pressed.x() + now.x(); width > kMinimumHandleSize) r.width = std::min(width, frame.width());
    if (handle == 0 || handle == 1)
        if (const double height = g.height - pressed.y() + now.y(); height > kMinimumHandleSize)
            r.height = std::min(height, frame.height());
    return r;
}

std::optional<Geometry> nudged(ControlKind kind, const Geometry& g, int key, Qt::KeyboardModifiers modifiers, QSizeF frame) {
    const bool left = key == Qt::Key_Left, right = key == Qt::Key_Right, up = key == Qt::Key_Up, down = key == Qt::Key_Down;
    if (!left && !right && !up && !down) return std::nullopt;
    const bool gridLike = kind == ControlKind::Box || kind == ControlKind::ContentArea;
    Geometry r = g;
    // Shift resizes instead of moving: Left and Up shrink, Right and Down grow, and a size that
    // would reach zero or less returns nothing.
    if (modifiers & Qt::ShiftModifier) {
        const double step = gridLike ? 15 : 10;
        if (left || right) {
            const double width = g.width + (left ? -step : step);
            if (width <= 0) return std::nullopt;
            r.width = gridLike ? roundedTo15(width) : width;
        } else {
            const double height = g.height + (up ? -step : step);
            if (height <= 0) return std::nullopt;
            r.height = gridLike ? roundedTo15(height) : height;
        }
        // The content area cannot grow past its frame, but one already larger is kept and can
        // still shrink: width 1000 in a 900 frame with Shift+Right gives 1020, clamped back to
        // 1000.
        if (kind == ControlKind::ContentArea) {
            r.width = std::min(r.width, std::max(g.width, frame.width()));
            r.height = std::min(r.height, std::max(g.height, frame.height()));
        }
        return r;
    }
    if (kind == ControlKind::ContentArea) return std::nullopt;  // it stays at its frame's origin
    const bool fine = modifiers & Qt::ControlModifier;
    // Plain arrows move the element, and Ctrl makes the step a tenth. Left and up stop at 0; right
    // and down are unbounded.
    const double step = kind == ControlKind::Box ? (fine ? 15 : 150) : (fine ? 5.67 : 56.7);
    if (left) r.left = std::max(0.0, g.left - step);
    if (right) r.left = g.left + step;
    if (up) r.top = std::max(0.0, g.top - step);
    if (down) r.top = g.top + step;
    return r;
}

Geometry drawnGeometry(ControlKind kind, QPointF start, QPointF end) {
    // The rectangle is normalized so the drag may go any way. A child report gets at least 2000 by
    // 1000, so a click without dragging still makes a usable one.
    Geometry g{std::min(start.x(), end.x()), std::min(start.y(), end.y()), std::abs(end.x() - start.x()), std::abs(end.y() - start.y())};
    if (kind == ControlKind::ChildReport) {
        g.width = std::max(g.width, 2000.0);
        g.height = std::max(g.height, 1000.0);
    }
    return g;
}

int drawnLineDirection(QPointF start, QPointF end) {
    // 1 when the drag runs down-right or up-left, or either extent is zero; 2 for down-left or
    // up-right.
    return (end.x() - start.x()) * (end.y() - start.y()) >= 0 ? 1 : 2;
}

}  // namespace ky::designer
