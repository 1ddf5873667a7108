#pragma once
// Draws a template page's elements as the design page shows them, in twips:
// label captions and text-box fields in their fonts, check boxes, lines,
// boxes with their grid lines, pictures and child-report frames with their
// main areas. Outlines show where elements without ink of their own lie.

class QPainter;

namespace ky {
class ElementModel;
struct PageModel;
}

namespace ky::designer {

// The painter is set up in twips, at the element's container.
// A child report paints its frame only; its main area and elements are
// painted as controls of their own.
void paintElement(QPainter& painter, const ElementModel& element);
// The page's background picture, at its offset, as wide as the page.
void paintBackground(QPainter& painter, const PageModel& page, double pageWidthTwips);
// A child report's main area: its outline in the area's tint.
void paintContentArea(QPainter& painter, double width, double height);

}  // namespace ky::designer
