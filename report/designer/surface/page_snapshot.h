#pragma once
// A picture of the design page for undo and redo: every element's record as
// its writer writes it (deleted ones too), with its control index, its
// container and the stacking order, so that restoring gives back exactly
// the controls, indexes and records there were.

#include "report/designer/surface/page_controls.h"
#include "platform/result.h"

#include <string>
#include <vector>

namespace ky::designer {

struct ElementSnapshot {
    ElementKind kind;
    int index = 0;
    bool deleted = false;
    int owner = -1;  // the entry of the child report whose main area holds it; -1: the page
    std::string record;
    double mainWidth = 0, mainHeight = 0;  // a child report's main area
    friend bool operator==(const ElementSnapshot&, const ElementSnapshot&) = default;
};

struct PageSnapshot {
    std::vector<ElementSnapshot> elements;  // containers' elements in their order, owners first
    std::vector<std::vector<int>> stacking;
    friend bool operator==(const PageSnapshot&, const PageSnapshot&) = default;
};

PageSnapshot snapshotOf(const PageControls& controls);

// Replaces the page's elements and controls with the snapshot's.
Status restoreSnapshot(const PageSnapshot& snapshot, PageModel& page, PageControls& controls);

}  // namespace ky::designer
