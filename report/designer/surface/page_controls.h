#pragma once
// The element controls of the page shown: one control array per kind, in
// the order elements were loaded or made (index 0 of every array is the
// hidden template and never an element), the stacking order of each
// container, and where each control lies on the page. Controls are views on
// the page model's elements; a deleted element stays, hidden with "DEL".

#include "report/designer/surface/element_geometry.h"
#include "report/template/element_container.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <deque>
#include <unordered_map>
#include <vector>

namespace ky {
class ChildReportModel;
struct PageModel;
}

namespace ky::designer {

struct Control {
    ControlKind kind;
    int index = 0;                       // in its control array, from 1
    ElementModel* model = nullptr;       // a content area's is its child report
    ChildReportModel* owner = nullptr;   // the child report whose main area holds it; null: the page

    bool isContentArea() const { return kind == ControlKind::ContentArea; }
    bool isChild() const { return kind == ControlKind::ChildReport || kind == ControlKind::ContentArea; }
    ChildReportModel* childReport() const;
    // The element's rectangle in its container (a content area's own size at its frame's origin).
    Geometry geometry() const;
    void setGeometry(const Geometry& g);
    bool deleted() const;
    QString Tag() const { return deleted() ? QStringLiteral("DEL") : QString(); }
    QString name() const;
};

// The control array's name of a kind: "WDT", "WDL", "WDLine", "WDJ", "WDPIC", "ChildRPT", "ChildMN", "WDC".
QString controlArrayName(ControlKind kind);

class PageControls {
public:
    // Controls for every element of the page, its child reports' main areas
    // and what they hold, depth first.
    void rebuild(PageModel& page);
    // No controls yet: they are added one by one (restoring a snapshot).
    void attach(PageModel& page);
    void clear();

    // Controls keep their place in memory while the page is shown.
    const std::deque<Control>& controls() const { return controls_; }
    Control* find(ControlKind kind, int index);
    Control* find(const QString& arrayName, int index);
    Control* controlOf(const ElementModel* model, bool contentArea = false);
    // The content area of a child report.
    Control* contentAreaOf(const ChildReportModel* report);

    // Adds a new element's control (and a child report's content area) at
    // the top of its container; the element must already be in the container.
    // Its index is the array's upper bound + 1 unless one is given.
    Control& add(ElementModel& model, ChildReportModel* owner, int index = 0);

    // Where the container of `control` starts on the page, in twips.
    QPointF containerOrigin(const Control& control) const;
    QRectF pageRect(const Control& control) const;
    // The visible control under a page point, topmost first; null for the page.
    const Control* hitTest(QPointF pagePoint) const;
    // Controls in painting order: each container's in its stacking order,
    // a child report's content area and its elements after its frame.
    std::vector<const Control*> paintingOrder() const;

    void bringToFront(const Control& control);
    void sendToBack(const Control& control);

    // The stacking order of a container, as positions in its element list.
    std::vector<std::vector<int>> stackingSnapshot() const;
    void restoreStacking(const std::vector<std::vector<int>>& orders);

private:
    struct Stack {
        ChildReportModel* owner;         // null: the page
        std::vector<ElementModel*> order;  // bottom first
    };
    void collect(ElementContainer& container, ChildReportModel* owner);
    Stack& stackOf(const ChildReportModel* owner);
    const Stack* stackOf(const ChildReportModel* owner) const;
    void appendInOrder(const Stack& stack, std::vector<const Control*>& out) const;
    ElementContainer* containerOf(const ChildReportModel* owner) const;

    PageModel* page_ = nullptr;
    std::deque<Control> controls_;
    // Each element's control and, for a child report, its content area's.
    struct Views {
        Control* element = nullptr;
        Control* contentArea = nullptr;
    };
    std::unordered_map<const ElementModel*, Views> views_;
    std::vector<Stack> stacks_;
};

}  // namespace ky::designer
