/*
 * Keeps the preview's page, zoom and page count, and the bounds its paging and zoom commands keep.
 * It draws pages by running the engine with `index_`, which records page starts on each run and
 * lets later runs begin near the page asked for. `render` draws the shown page, and `indexSome`
 * extends the starts in steps until `indexComplete`. `reset` must follow any change of template or
 * data, because the kept starts belong to the old run.
 */
#include "report/designer/window/preview_pager.h"

#include <QRegularExpression>

#include <cmath>

namespace ky::designer {

int PreviewPager::zoomedIn(int zoom) { return std::min(zoom + 50, kMaxZoom); }

// From 70 up, the zoom drops by 50, so 100 becomes 50 and 70 becomes 20. Below 70 it goes straight
// to 20.
int PreviewPager::zoomedOut(int zoom) { return zoom >= 70 ? zoom - 50 : 20; }

int PreviewPager::chosenZoom(const QString& text) {
    QString number = text;
    number.remove(u'%');
    // The zoom is truncated, so "12.7%" gives 12, and text that is not a number gives 0, which
    // becomes 100.
    const int zoom = static_cast<int>(number.trimmed().toDouble());
    return zoom < 1 ? 100 : zoom;
}

std::optional<int> PreviewPager::typedPage(const QString& text, int pageCount, int current) {
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto match = leading.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // Only the leading number counts, so "3abc" gives 3. It is rounded to nearest in the current
    // rounding mode.
    const double number = std::nearbyint(match.captured(0).trimmed().toDouble());
    if (!(number >= 1 && number <= pageCount) || static_cast<int>(number) == current) return std::nullopt;
    return static_cast<int>(number);
}

void PreviewPager::reset() {
    index_ = PreviewIndex();
    pageCount_ = 0;
}

QString PreviewPager::render(Surface& surface, const QString& templateXml, const ReportData& data) {
    PrintRequest request{page_, QStringLiteral("ALL"), zoom_};
    int total = 0;
    const QString message = engine_.PrintPages(surface, &templateXml, data, total, request, index_);
    pageCount_ = total;
    // The engine may change the requested page, for instance by clamping it, so the pager takes
    // the page the run actually drew. On failure the page stays, but the count is still updated.
    if (message.isEmpty()) page_ = request.requestedPage;
    return message;
}

bool PreviewPager::indexComplete() const {
    if (index_.totalPages < 0) return false;
    // This is the number of starts needed, one per `kEvery` pages, rounded up. With a `kEvery` of
    // 10, 25 pages want 24/10+1 = 3 starts.
    const auto wanted = static_cast<std::size_t>((index_.totalPages - 1) / PreviewIndex::kEvery + 1);
    return index_.starts.size() >= wanted;
}

bool PreviewPager::indexSome(Surface& surface, const QString& templateXml, const ReportData& data, int pages) {
    if (index_.totalPages < 0 || indexComplete()) return false;
    const int known = static_cast<int>(index_.starts.size()) * PreviewIndex::kEvery;
    // The run is asked for the page `pages` beyond the last kept start, capped at the total, so
    // the engine passes those pages and records their starts. `page_` and `pageCount_` are left as
    // they were.
    PrintRequest request{std::min(known + pages, index_.totalPages), QStringLiteral("ALL"), zoom_};
    int total = 0;
    if (!engine_.PrintPages(surface, &templateXml, data, total, request, index_).isEmpty()) return false;
    return true;
}

std::size_t PreviewPager::indexBytes() const {
    // A hash entry: its node, key and value (the keys are shared texts).
    constexpr std::size_t kHashEntry = 48;
    // This counts capacity rather than size, since the vector's unused slots are allocated too.
    std::size_t bytes = index_.starts.capacity() * sizeof(PreviewIndex::PageStart);
    for (const PreviewIndex::PageStart& start : index_.starts)
        bytes += static_cast<std::size_t>(start.cursors.size() + start.moved.size()) * kHashEntry;
    return bytes;
}

}  // namespace ky::designer
