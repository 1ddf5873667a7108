/*
 * Holds a template as one XML document whose Report root carries report-wide settings and a Pages
 * list of Page records, and expands one page at a time into the page model. loadRPX parses the
 * bytes and shows page 1, showPage finds a record by its PageNo and reads it, and writeCurrentPage
 * turns the model back into a record in the same place. Every page operation and save writes the
 * shown page back first. currentNode_ is the record of the page shown, or null while that page has
 * never been written.
 */
#include "report/template/template_document.h"

#include "report/template/dom_helpers.h"
#include "report/template/record_fields.h"
#include "report/template/xml_document.h"
#include "platform/saturating_int.h"

#include <algorithm>

namespace ky {

int pageNumberOf(pugi::xml_node page) {
    return saturatingInt(readNumber(GetChildText(page, QStringLiteral("PageNo"), {})));
}

namespace {

void writeSetup(RecordWriter& size, const PageSetup& setup) {
    size.number("PageWidth", setup.PageWidth);
    size.number("PageHeight", setup.PageHeight);
    size.number("LeftMargin", setup.LeftMargin);
    size.number("TopMargin", setup.TopMargin);
    size.number("RightMargin", setup.RightMargin);
    size.number("BottomMargin", setup.BottomMargin);
    size.integer("Orientation", setup.Orientation);
    // A PageSize of 0 is stored as 9, the same value readSetup assumes when the field is missing.
    size.integer("PageSize", setup.PageSize == 0 ? 9 : setup.PageSize);
}

PageSetup readSetup(const RecordReader& size) {
    PageSetup setup;
    setup.PageWidth = size.number("PageWidth", 0);
    setup.PageHeight = size.number("PageHeight", 0);
    setup.LeftMargin = size.number("LeftMargin", 0);
    setup.TopMargin = size.number("TopMargin", 0);
    setup.RightMargin = size.number("RightMargin", 0);
    setup.BottomMargin = size.number("BottomMargin", 0);
    setup.Orientation = size.integer("Orientation", 1);
    setup.PageSize = size.integer("PageSize", 9);
    return setup;
}

}  // namespace

TemplateDocument::TemplateDocument(ReportSession& session, TemplateView* view) : session_(session), view_(view) {}

QByteArray TemplateDocument::defaultDocument() {
    pugi::xml_document document;
    pugi::xml_node report = document.append_child("Report");
    pugi::xml_node page = report.append_child("Pages").append_child("Page");
    auto pageFields = RecordWriter::fresh(page);
    pageFields.integer("PageNo", 1);
    AppendBinaryElement(page, QStringLiteral("Background"), nullptr);
    pageFields.number("bgLeft", -0.4);
    pageFields.number("bgTop", -0.4);
    auto size = RecordWriter::fresh(page.append_child("Size"));
    // 21 by 29.7 with zero margins, orientation 1 and paper size 9, matching readSetup's defaults
    // for the last two.
    writeSetup(size, PageSetup{21, 29.7, 0, 0, 0, 0, 1, 9});
    appendEmptyCollections(page.append_child("Controls"));
    RecordWriter fields(report);
    fields.text("Name", {});
    fields.integer("XianKuan", 1);
    fields.flag("NeedCFG", false);
    fields.text("NoDataRP", {});
    fields.flag("TaoDa", false);
    fields.integer("DefFontSize", 10);
    return saveXmlBytes(document);
}

void TemplateDocument::status(const QString& text) {
    if (view_) view_->showStatus(text);
}

std::vector<pugi::xml_node> TemplateDocument::pageNodes() const {
    std::vector<pugi::xml_node> pages;
    for (pugi::xml_node page : pages_.children("Page")) pages.push_back(page);
    return pages;
}

Status TemplateDocument::loadRPX(const StreamPtr& stream) {
    if (!stream) return {};
    document_.reset();
    stream->setPosition(0);
    // Only a document with a Report root is a template; anything else gets the default one.
    if (!loadXmlBytes(document_, stream->bytes()) || !document_.child("Report")) {
        (void)loadXmlBytes(document_, defaultDocument());
    }
    report_ = document_.child("Report");
    pages_ = report_.child("Pages");
    Status loaded;
    if (!pages_) {
        // The older single-page form: its page is imported, and written as page 1 on the next save.
        pages_ = report_.append_child("Pages");
        currentNode_ = {};
        currentPage_ = pageCount_ = 1;
        // importSinglePage parses the stream again into its own document, since this form's Size
        // and Controls sit directly under Report.
        loaded = importSinglePage(stream);
    } else {
        pageCount_ = static_cast<int>(pageNodes().size());
        loaded = showPage(1);
    }
    // Every one of them: a second copy left behind would be taken for the
    // page on the next load, so a saved template would not save the same.
    while (report_.remove_child("Controls")) {}
    while (report_.remove_child("Size")) {}
    return loaded;
}

Status TemplateDocument::importSinglePage(const StreamPtr& stream) {
    pugi::xml_document single;
    if (!loadXmlBytes(single, stream->bytes())) return fail(kTemplateLoadError);
    const pugi::xml_node report = single.child("Report");
    pugi::xml_node controls = report.child("Controls");
    if (controls) {
        // Only the first ChildReport directly under Controls is moved into a new ChildReports
        // collection; any further ones stay where they are.
        pugi::xml_node collection = controls.append_child("ChildReports");
        if (pugi::xml_node child = controls.child("ChildReport")) collection.append_move(child);
    }
    return readPage(report);
}

// Looking up by PageNo rather than by position means a number with no record, as after addPage,
// gives a null node and an empty page.
Status TemplateDocument::showPage(int n) {
    currentNode_ = {};
    for (pugi::xml_node page : pageNodes()) {
        if (pageNumberOf(page) == n) {
            currentNode_ = page;
            break;
        }
    }
    currentPage_ = n;
    // Previous is enabled from page 2 on, next below the last page: page 1 of 3 gives false, true.
    if (view_) view_->pageButtonsChanged(n > 1, n < pageCount_);
    Status read = readPage(currentNode_);
    status(QStringLiteral("设计报表,当前第【%1】页,共有【%2】页。").arg(n).arg(pageCount_));
    return read;
}

void TemplateDocument::readReportSettings() {
    RecordReader report(report_);
    // The template's name is used, and reported to the view, only while the session has none; once
    // set it is not read again.
    if (session_.reportName.isEmpty()) {
        session_.reportName = report.text("Name");
        if (view_) {
            view_->reportNameRead(session_.reportName);
            view_->captionChanged(designCaption());
        }
    }
    ReportSettings& settings = page_.report;
    settings.Name = session_.reportName;
    settings.XianKuan = report.integer("XianKuan", 1);
    settings.NeedCFG = report.flag("NeedCFG", true);
    settings.NoDataRP = report.text("NoDataRP", QStringLiteral("未定义"));
    settings.TaoDa = report.flag("TaoDa", false);
    settings.DefFontSize = report.number("DefFontSize", 12);
    settings.OrderBy = report.text("OrderBy");
}

Status TemplateDocument::readPage(pugi::xml_node page) {
    status(QStringLiteral("删除当前设置...."));
    // The model is cleared before anything is checked, so a failed read leaves it with no elements
    // and no background rather than the previous page's.
    page_.elements = ElementContainer{};
    status(QStringLiteral("删除当前设置....完成!"));
    page_.background = nullptr;
    if (!page) {
        // A page that was never saved: the surface keeps its setup and starts empty.
        status(QStringLiteral("新建页....完成!"));
        return {};
    }
    status(QStringLiteral("读取报表配置...."));
    readReportSettings();
    // A missing Size fails the load after the report settings have already been read into the
    // model.
    if (!page.child("Size")) return fail(kTemplateLoadError);
    page_.setup = readSetup(RecordReader(page.child("Size")));
    RecordReader pageFields(page);
    page_.background = pageFields.stream("Background");
    page_.bgLeft = pageFields.number("bgLeft", 0);
    page_.bgTop = pageFields.number("bgTop", 0);
    // Checked once, after the background and both offsets have been read.
    if (!pageFields.ok()) return fail(kTemplateLoadError);

    status(QStringLiteral("加载模板...."));
    if (Status read = ElementTreeReader(view_).read(page.child("Controls"), page_.elements); !read)
        return fail(kTemplateLoadError);
    status(QStringLiteral("加载模板....完成"));
    status(QStringLiteral("加载报表表完成"));
    return {};
}

void TemplateDocument::writeCurrentPage() {
    RecordWriter report(report_);
    const ReportSettings& settings = page_.report;
    report.text("Name", session_.reportName);
    report.integer("XianKuan", std::max(1, settings.XianKuan));
    report.flag("NeedCFG", settings.NeedCFG);
    report.text("NoDataRP", settings.NoDataRP);
    report.flag("TaoDa", settings.TaoDa);
    report.number("DefFontSize", settings.DefFontSize);

    // The new page takes the current one's place; a page never saved is appended.
    pugi::xml_node page = currentNode_ ? pages_.insert_child_before("Page", currentNode_) : pages_.append_child("Page");
    if (currentNode_) pages_.remove_child(currentNode_);
    currentNode_ = page;

    auto fields = RecordWriter::fresh(page);
    // PageNo comes from currentPage_, so a page never saved takes the number it was shown under.
    fields.integer("PageNo", currentPage_);
    AppendBinaryElement(page, QStringLiteral("Background"), page_.background);
    fields.number("bgLeft", page_.bgLeft);
    fields.number("bgTop", page_.bgTop);
    auto size = RecordWriter::fresh(page.append_child("Size"));
    writeSetup(size, page_.setup);
    pugi::xml_node controls = page.append_child("Controls");
    appendEmptyCollections(controls);
    writeElementTree(controls, page_.elements, kPageSurfaceName);
}

// The new count is a number no record carries yet, so showPage reads an empty page that keeps the
// current setup; it becomes a record on its next write-back.
Status TemplateDocument::addPage() {
    writeCurrentPage();
    ++pageCount_;
    return showPage(pageCount_);
}

Status TemplateDocument::deleteCurrentPage() {
    // Writing back first gives a page that was never saved a record, so there is a node to remove.
    writeCurrentPage();
    pages_.remove_child(currentNode_);
    currentNode_ = pugi::xml_node();
    renumberPages();
    // After deleting page 2 of 3 the old page 3 is renumbered 2 and shown; after deleting page 3
    // of 3 the count is 2 and page 2 is shown.
    return showPage(std::min(currentPage_, pageCount_));
}

void TemplateDocument::movePage(int n, int delta) {
    // Only PageNo texts change; records keep their XML order and currentPage_ is not updated.
    const int target = n + delta;
    if (target < 1 || target > pageCount_) return;
    for (pugi::xml_node page : pageNodes()) {
        const int f = pageNumberOf(page);
        int moved = f;
        // Pages between the old and new place shift by one towards the gap: moving 4 by -2 turns 4
        // into 2 and 2, 3 into 3, 4; moving 2 by +2 turns 2 into 4 and 3, 4 into 2, 3.
        if (f == n)
            moved = target;
        else if (delta < 0 && target <= f && f < n)
            moved = f + 1;
        else if (delta > 0 && n < f && f <= target)
            moved = f - 1;
        if (moved != f) SetChildText(page, QStringLiteral("PageNo"), QString::number(moved));
    }
}

// Each page gets its rank among the sorted numbers, so 2, 5, 9 become 1, 2, 3; lower_bound gives
// equal numbers the same rank, so 1, 1, 3 stays 1, 1, 3.
void TemplateDocument::renumberPages() {
    const auto pages = pageNodes();
    if (pages.empty()) return;
    std::vector<int> sorted;
    for (pugi::xml_node page : pages) sorted.push_back(pageNumberOf(page));
    std::sort(sorted.begin(), sorted.end());
    for (pugi::xml_node page : pages) {
        const auto position = std::lower_bound(sorted.begin(), sorted.end(), pageNumberOf(page)) - sorted.begin();
        SetChildText(page, QStringLiteral("PageNo"), QString::number(position + 1));
    }
    pageCount_ = static_cast<int>(pages.size());
}

QByteArray TemplateDocument::save() {
    writeCurrentPage();
    return saveXmlBytes(document_);
}

}  // namespace ky
