#pragma once
// Undo and redo for the design page: before each change the page's snapshot
// is kept; undo goes back to it, redo forward again. Each template page has
// its own history, kept until the window closes.

#include "report/designer/surface/page_snapshot.h"

#include <deque>
#include <map>
#include <optional>

namespace ky::designer {

class PageHistory {
public:
    // How many steps each page keeps.
    static constexpr std::size_t kDepth = 200;

    // A change of page `page` is about to be made from `before`; redo ends.
    void record(int page, PageSnapshot before);
    // The snapshot to go back to from `current`, which redo then offers.
    std::optional<PageSnapshot> undo(int page, PageSnapshot current);
    std::optional<PageSnapshot> redo(int page, PageSnapshot current);
    bool canUndo(int page) const;
    bool canRedo(int page) const;
    // Page numbers changed (pages moved or deleted): histories no longer fit.
    void clear() { pages_.clear(); }

private:
    struct Steps {
        std::deque<PageSnapshot> undo, redo;
    };
    std::map<int, Steps> pages_;
};

}  // namespace ky::designer
