/*
 * Keeps an undo stack and a redo stack of page snapshots for each page number. A change pushes the
 * state before it and empties redo. Undo and redo each push the current state onto the opposite
 * stack and return the top of their own stack.
 */
#include "report/designer/surface/page_history.h"

namespace ky::designer {

void PageHistory::record(int page, PageSnapshot before) {
    Steps& steps = pages_[page];
    steps.undo.push_back(std::move(before));
    // Past kDepth steps the oldest snapshot is dropped, so the change it came before can no longer
    // be undone.
    if (steps.undo.size() > kDepth) steps.undo.pop_front();
    steps.redo.clear();
}

std::optional<PageSnapshot> PageHistory::undo(int page, PageSnapshot current) {
    Steps& steps = pages_[page];
    if (steps.undo.empty()) return std::nullopt;
    PageSnapshot back = std::move(steps.undo.back());
    steps.undo.pop_back();
    steps.redo.push_back(std::move(current));
    return back;
}

std::optional<PageSnapshot> PageHistory::redo(int page, PageSnapshot current) {
    Steps& steps = pages_[page];
    if (steps.redo.empty()) return std::nullopt;
    PageSnapshot forward = std::move(steps.redo.back());
    steps.redo.pop_back();
    steps.undo.push_back(std::move(current));
    return forward;
}

bool PageHistory::canUndo(int page) const {
    // find, unlike the operator[] of the other methods, queries without creating an entry for the
    // page.
    const auto it = pages_.find(page);
    return it != pages_.end() && !it->second.undo.empty();
}

bool PageHistory::canRedo(int page) const {
    const auto it = pages_.find(page);
    return it != pages_.end() && !it->second.redo.empty();
}

}  // namespace ky::designer
