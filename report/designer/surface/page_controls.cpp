/*
 * Builds and keeps the design page's controls as views over a page model's elements. rebuild walks
 * the page and each child report's main area depth first. add numbers each control within its kind
 * and registers it in views_ and in its container's stack. The stacks hold bottom-first orders
 * that painting, hit testing and front/back moves all read. A child report gets two controls that
 * share one model and one index: its frame and its content area. Controls live in a deque, so
 * addresses kept in views_ stay valid as more are pushed, until clear drops them all.
 */
#include "report/designer/surface/page_controls.h"

#include "report/template/elements/child_report_model.h"
#include "report/template/page_model.h"

#include <algorithm>

namespace ky::designer {

// A frame and a content area both carry the child report as their model, so the cast holds for
// either kind; any other kind gives null.
ChildReportModel* Control::childReport() const { return isChild() ? static_cast<ChildReportModel*>(model) : nullptr; }

// A content area's rectangle is the child report's main size at (0,0); containerOrigin supplies
// the frame's offset. This relies on a content area always having a child report model.
Geometry Control::geometry() const {
    if (!isContentArea()) return model->geometry;
    const ChildReportModel* report = childReport();
    return {0, 0, report->mainWidth, report->mainHeight};
}

// The model reacts to a new rectangle through resized(). A content area keeps only width and
// height, because its left and top always read back as 0.
void Control::setGeometry(const Geometry& g) {
    if (!isContentArea()) {
        model->geometry = g;
        model->resized();
        return;
    }
    ChildReportModel* report = childReport();
    report->mainWidth = g.width;
    report->mainHeight = g.height;
}

bool Control::deleted() const { return model->deleted; }

QString Control::name() const { return controlArrayName(kind); }

QString controlArrayName(ControlKind kind) {
    switch (kind) {
    case ControlKind::TextBox: return QStringLiteral("WDT");
    case ControlKind::Label: return QStringLiteral("WDL");
    case ControlKind::Line: return QStringLiteral("WDLine");
    case ControlKind::Box: return QStringLiteral("WDJ");
    case ControlKind::Image: return QStringLiteral("WDPIC");
    case ControlKind::ChildReport: return QStringLiteral("ChildRPT");
    case ControlKind::ContentArea: return QStringLiteral("ChildMN");
    case ControlKind::Check: return QStringLiteral("WDC");
    }
    return {};
}

// Drops every control, view and stack and forgets the page, so containerOf gives null for the page
// until the next rebuild or attach.
void PageControls::clear() {
    controls_.clear();
    views_.clear();
    stacks_.clear();
    page_ = nullptr;
}

// Element list order becomes each container's bottom-first stacking order.
void PageControls::rebuild(PageModel& page) {
    clear();
    page_ = &page;
    collect(page.elements, nullptr);
}

// Only the page's empty stack is made; add registers each child report's stack as the report
// arrives.
void PageControls::attach(PageModel& page) {
    clear();
    page_ = &page;
    stackOf(nullptr);
}

// A child report's own elements are collected right after it, under its own stack, before its next
// sibling. Every container gets a stack even when it is empty.
void PageControls::collect(ElementContainer& container, ChildReportModel* owner) {
    stackOf(owner);
    for (const auto& element : container.elements) {
        add(*element, owner);
        if (auto* report = dynamic_cast<ChildReportModel*>(element.get())) collect(report->main, report);
    }
}

// The upper bound counts every control of the kind, deleted ones included, so indices are not
// reused while the page is shown. For example, labels 1, 2 and 5 make the next label 6. An index
// above 0 is used as given.
Control& PageControls::add(ElementModel& model, ChildReportModel* owner, int index) {
    const ControlKind kind = controlKindOf(model.kind());
    const auto upper = [this](ControlKind k) {
        int highest = 0;
        for (const Control& c : controls_)
            if (c.kind == k) highest = std::max(highest, c.index);
        return highest;
    };
    controls_.push_back({kind, index > 0 ? index : upper(kind) + 1, &model, owner});
    Control& added = controls_.back();
    views_[&model].element = &added;
    stackOf(owner).order.push_back(&model);
    // The content area takes the frame's index, so find(ContentArea, i) and find(ChildReport, i)
    // pair up. An empty stack is also made for the report's main area.
    if (kind == ControlKind::ChildReport) {
        controls_.push_back({ControlKind::ContentArea, added.index, &model, owner});
        views_[&model].contentArea = &controls_.back();
        stackOf(static_cast<ChildReportModel*>(&model));
    }
    return added;
}

// Makes an empty stack at the end when none exists, so stacks_ is in creation order;
// stackingSnapshot and restoreStacking pair stacks by that order.
PageControls::Stack& PageControls::stackOf(const ChildReportModel* owner) {
    for (Stack& stack : stacks_)
        if (stack.owner == owner) return stack;
    stacks_.push_back({const_cast<ChildReportModel*>(owner), {}});
    return stacks_.back();
}

// Unlike the mutable overload, gives null instead of creating a stack.
const PageControls::Stack* PageControls::stackOf(const ChildReportModel* owner) const {
    for (const Stack& stack : stacks_)
        if (stack.owner == owner) return &stack;
    return nullptr;
}

Control* PageControls::find(ControlKind kind, int index) {
    for (Control& c : controls_)
        if (c.kind == kind && c.index == index) return &c;
    return nullptr;
}

// Compares array names derived from each control's kind, so a frame and a content area with the
// same index are told apart by name.
Control* PageControls::find(const QString& arrayName, int index) {
    for (Control& c : controls_)
        if (c.name() == arrayName && c.index == index) return &c;
    return nullptr;
}

// Null for a model without a control; with contentArea set, also null for any model that is not a
// child report.
Control* PageControls::controlOf(const ElementModel* model, bool contentArea) {
    const auto it = views_.find(model);
    if (it == views_.end()) return nullptr;
    return contentArea ? it->second.contentArea : it->second.element;
}

Control* PageControls::contentAreaOf(const ChildReportModel* report) { return controlOf(report, true); }

// Adds offsets from the inside out: a content area first adds its frame's left and top, then each
// owning report's left and top. The walk climbs through each owner's frame control. Example: an
// element in a report at (300,200) that sits inside a report at (1000,500) gets origin (1300,700).
QPointF PageControls::containerOrigin(const Control& control) const {
    QPointF origin;
    // A content area lies at its frame's origin, in the frame's container.
    if (control.isContentArea()) origin += QPointF(control.model->geometry.left, control.model->geometry.top);
    for (const ChildReportModel* level = control.owner; level;) {
        origin += QPointF(level->geometry.left, level->geometry.top);
        const auto it = views_.find(level);
        level = it != views_.end() && it->second.element ? it->second.element->owner : nullptr;
    }
    return origin;
}

QRectF PageControls::pageRect(const Control& control) const {
    const Geometry g = control.geometry();
    return QRectF(containerOrigin(control) + QPointF(g.left, g.top), QSizeF(g.width, g.height));
}

// Skips models without a control and deleted ones, so a deleted report also hides everything
// inside it. A frame is followed by its content area and then, recursively, its own elements. A
// report's contents therefore paint over its frame but under anything stacked later in the same
// container.
void PageControls::appendInOrder(const Stack& stack, std::vector<const Control*>& out) const {
    for (const ElementModel* model : stack.order) {
        const auto it = views_.find(model);
        if (it == views_.end()) continue;
        const Control* control = it->second.element;
        if (!control || control->deleted()) continue;
        out.push_back(control);
        if (control->kind != ControlKind::ChildReport) continue;
        if (it->second.contentArea) out.push_back(it->second.contentArea);
        if (const Stack* inner = stackOf(control->childReport())) appendInOrder(*inner, out);
    }
}

std::vector<const Control*> PageControls::paintingOrder() const {
    std::vector<const Control*> out;
    if (const Stack* page = stackOf(nullptr)) appendInOrder(*page, out);
    return out;
}

// Walks painting order from the end so the topmost control wins; deleted controls are never in
// that order.
const Control* PageControls::hitTest(QPointF pagePoint) const {
    const auto order = paintingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Control* c = *it;
        // Thin elements (a line, a zero-size click) are still hit within two pixels.
        if (pageRect(*c).adjusted(-30, -30, 30, 30).contains(pagePoint)) return c;
    }
    return nullptr;
}

// The end of the stack is the top. A control whose model is not in its container's stack is left
// where it is.
void PageControls::bringToFront(const Control& control) {
    auto& order = stackOf(control.owner).order;
    const auto it = std::find(order.begin(), order.end(), control.model);
    if (it == order.end()) return;
    order.erase(it);
    order.push_back(control.model);
}

void PageControls::sendToBack(const Control& control) {
    auto& order = stackOf(control.owner).order;
    const auto it = std::find(order.begin(), order.end(), control.model);
    if (it == order.end()) return;
    order.erase(it);
    order.insert(order.begin(), control.model);
}

// A null owner means the page's own list, or null when no page is attached.
ElementContainer* PageControls::containerOf(const ChildReportModel* owner) const {
    if (!owner) return page_ ? &page_->elements : nullptr;
    return &const_cast<ChildReportModel*>(owner)->main;
}

// For each stack in creation order, gives the positions of its models in the container's element
// list, bottom first. For example, elements [A,B,C] stacked C,A,B give {2,0,1}. A model no longer
// in the list adds nothing.
std::vector<std::vector<int>> PageControls::stackingSnapshot() const {
    std::vector<std::vector<int>> orders;
    for (const Stack& stack : stacks_) {
        const ElementContainer* container = containerOf(stack.owner);
        std::vector<int> positions;
        for (const ElementModel* model : stack.order)
            for (std::size_t i = 0; container && i < container->elements.size(); ++i)
                if (container->elements[i].get() == model) positions.push_back(static_cast<int>(i));
        orders.push_back(std::move(positions));
    }
    return orders;
}

// Orders pair with stacks by position, so the stacks must have been created in the same sequence
// as at snapshot time. Out-of-range positions are dropped. A stack is replaced only when the count
// still matches; otherwise it keeps its current order.
void PageControls::restoreStacking(const std::vector<std::vector<int>>& orders) {
    for (std::size_t s = 0; s < stacks_.size() && s < orders.size(); ++s) {
        const ElementContainer* container = containerOf(stacks_[s].owner);
        if (!container) continue;
        std::vector<ElementModel*> order;
        for (int position : orders[s])
            if (position >= 0 && static_cast<std::size_t>(position) < container->elements.size())
                order.push_back(container->elements[static_cast<std::size_t>(position)].get());
        if (order.size() == stacks_[s].order.size()) stacks_[s].order = std::move(order);
    }
}

}  // namespace ky::designer
