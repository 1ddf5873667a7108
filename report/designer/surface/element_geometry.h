#pragma once
// How an element's rectangle changes on the design page: its selection
// handles, moving with the mouse, resizing with a handle, and the keys that
// nudge and resize it. Twips in the element's container throughout.

#include "report/template/element_model.h"

#include <QPointF>
#include <QRectF>

#include <Qt>

#include <optional>
#include <vector>

namespace ky::designer {

// What a control on the design page is: an element of a kind, or a child
// report's main area (the content area inside its frame).
enum class ControlKind { Label, TextBox, Check, Line, Box, Image, ChildReport, ContentArea };

ControlKind controlKindOf(ElementKind kind);

// A handle's side in twips, and the index the body answers to.
inline constexpr double kHandleTwips = 75;
inline constexpr int kBodyHandle = 8;
// Sizes a handle never makes smaller or equal.
inline constexpr double kMinimumHandleSize = 75;

// The top-left corners of the handles, in the element's own coordinates:
// eight around an element, three at a content area's lower right.
std::vector<QPointF> handlePositions(ControlKind kind, double width, double height);
// The handle under the point (element coordinates), or -1.
int handleAt(ControlKind kind, double width, double height, QPointF point);
Qt::CursorShape handleCursor(ControlKind kind, int handle);

// A drag of the body: the pointer went down at `pressed` (element
// coordinates) and is now at `now` (element coordinates at the element's
// current place); never left of or above the container.
Geometry movedByDrag(const Geometry& g, QPointF pressed, QPointF now);

// A drag of handle `handle`: `pressed` and `now` in the handle's own
// coordinates, the handle where the current geometry puts it. Each
// dimension changes only when the result exceeds the minimum.
Geometry resizedByHandle(ControlKind kind, const Geometry& g, int handle, QPointF pressed, QPointF now);

// A content area's handles grow its lower right corner within its frame.
Geometry resizedContentArea(const Geometry& g, int handle, QPointF pressed, QPointF now, QSizeF frame);

// A key on a selected element: arrows move, Shift+arrows resize, Ctrl+arrows
// move a little. Nothing when the key does nothing to this kind.
// `frame` is the content area's frame size (ignored for other kinds).
std::optional<Geometry> nudged(ControlKind kind, const Geometry& g, int key, Qt::KeyboardModifiers modifiers, QSizeF frame = {});

// A drawn rectangle from the drag's start to its end: the smaller corner and
// the absolute differences; a child report is at least 2000 × 1000.
Geometry drawnGeometry(ControlKind kind, QPointF start, QPointF end);
// A line falls (1) when its drag went right and down or left and up, rises (2) otherwise.
int drawnLineDirection(QPointF start, QPointF end);

}  // namespace ky::designer
