#pragma once
// The preview's paging: which page is shown at which zoom, the bounds the
// paging and zoom commands keep, and the runs of the engine that draw a
// page. A page is drawn by a run that starts from the nearest page start the
// pager has kept, so any page of a long batch shows at once; the starts are
// completed in idle time (`indexSome`) after the first page is shown.

#include "report/engine/fill/print_pages.h"

#include <QString>

#include <optional>

namespace ky::designer {

class PreviewPager {
public:
    static constexpr int kMaxZoom = 500;
    static constexpr int kMaxChosenZoom = 400;

    // Zoom commands: in by 50 up to 500; out by 50 down to 20 (below 70: 20).
    static int zoomedIn(int zoom);
    static int zoomedOut(int zoom);
    // The zoom list's text ("150%"): its whole number, 100 when below 1.
    static int chosenZoom(const QString& text);
    // The page box's text: its leading number rounded, when it is a page
    // other than the one shown; nothing otherwise.
    static std::optional<int> typedPage(const QString& text, int pageCount, int current);

    // Forgets the pages counted and the starts kept: the template or the
    // data changed.
    void reset();

    // Draws the page `page` (clamped to the report) at the pager's zoom on
    // the surface; the engine's message, empty on success. The page and the
    // page count are those of the run.
    QString render(Surface& surface, const QString& templateXml, const ReportData& data);

    // Keeps page starts for up to `pages` more pages, drawing one page on
    // the surface; false when every start is known (nothing was done).
    bool indexSome(Surface& surface, const QString& templateXml, const ReportData& data, int pages);
    bool indexComplete() const;

    int page() const { return page_; }
    void setPage(int page) { page_ = page; }
    int pageCount() const { return pageCount_; }
    int zoom() const { return zoom_; }
    // Any zoom below 1 is 100.
    void setZoom(int zoom) { zoom_ = zoom < 1 ? 100 : zoom; }

    const PreviewIndex& index() const { return index_; }
    // What paging keeps in memory, in bytes: the page starts with their cursors.
    std::size_t indexBytes() const;

private:
    ReportEngine engine_;
    PreviewIndex index_;
    int page_ = 1;
    int pageCount_ = 0;
    int zoom_ = 100;
};

}  // namespace ky::designer
