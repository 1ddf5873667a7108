#pragma once
// Draws a template page's elements as the design page shows them, in twips:
// label captions and text-box fields in their fonts, check boxes, lines,
// boxes with their grid lines, pictures and child-report frames with their
// main areas. Outlines show where elements without ink of their own lie.

class QPainter;

namespace ky {
struct ElementContainer;
struct PageModel;
}

namespace ky::designer {

// The painter is set up in twips.
void paintDesignPage(QPainter& painter, const PageModel& page);
void paintElements(QPainter& painter, const ElementContainer& elements);

}  // namespace ky::designer
