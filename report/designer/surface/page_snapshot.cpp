/*
 * Turns a design page's controls into a list of element records and rebuilds the page model and
 * its controls from such a list. Each record is the XML that the element's own writer produces.
 * snapshotOf walks the controls in their order, skips content areas, and links each entry to its
 * owning child report by that report's position in the list. restoreSnapshot reads the entries
 * back in the same order, so an owner's entry must come before the entries of its main area.
 */
#include "report/designer/surface/page_snapshot.h"

#include "report/template/element_tree.h"
#include "report/template/elements/child_report_model.h"
#include "report/template/page_model.h"
#include "report/template/record_fields.h"

#include <pugixml.hpp>

#include <sstream>

namespace ky::designer {

namespace {

const char* recordName(ElementKind kind) {
    // Child reports are checked before the table of record kinds, by name here and by constructor
    // in create. Any other kind missing from the table gets the name "Element", but create returns
    // no model for it, so restoring such an entry fails.
    if (kind == ElementKind::ChildReport) return "ChildReport";
    for (const RecordKind& k : elementRecordKinds())
        if (k.kind == kind) return k.record;
    return "Element";
}

std::unique_ptr<ElementModel> create(ElementKind kind) {
    if (kind == ElementKind::ChildReport) return std::make_unique<ChildReportModel>();
    for (const RecordKind& k : elementRecordKinds())
        if (k.kind == kind) return k.create();
    return nullptr;
}

std::string recordOf(const ElementModel& model) {
    pugi::xml_document document;
    auto writer = RecordWriter::fresh(document.append_child(recordName(model.kind())));
    model.write(writer);
    std::ostringstream text;
    // Raw format writes no indentation or line breaks, so equal models give equal strings and the
    // defaulted == of snapshots can compare them.
    document.save(text, "", pugi::format_raw);
    return text.str();
}

}  // namespace

PageSnapshot snapshotOf(const PageControls& controls) {
    PageSnapshot snapshot;
    std::vector<const ElementModel*> entries;
    for (const Control& c : controls.controls()) {
        if (c.isContentArea()) continue;
        ElementSnapshot entry{c.model->kind(), c.index, c.model->deleted, -1, recordOf(*c.model)};
        // The owner is found by pointer among the models already entered. An owner not yet
        // entered, or no owner, leaves -1, which means the page.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == c.owner) entry.owner = static_cast<int>(i);
        if (const ChildReportModel* report = c.childReport()) {
            entry.mainWidth = report->mainWidth;
            entry.mainHeight = report->mainHeight;
        }
        entries.push_back(c.model);
        snapshot.elements.push_back(std::move(entry));
    }
    snapshot.stacking = controls.stackingSnapshot();
    return snapshot;
}

Status restoreSnapshot(const PageSnapshot& snapshot, PageModel& page, PageControls& controls) {
    // The page's elements are dropped and the controls are attached to the emptied page before
    // each entry is rebuilt and added back.
    page.elements.elements.clear();
    controls.attach(page);
    std::vector<ChildReportModel*> reports;  // by entry, for the owners
    for (const ElementSnapshot& entry : snapshot.elements) {
        auto model = create(entry.kind);
        if (!model) return fail(QStringLiteral("an element of an unknown kind"));
        pugi::xml_document document;
        if (!document.load_string(entry.record.c_str())) return fail(QStringLiteral("an element record does not read back"));
        RecordReader reader(document.first_child());
        model->read(reader, {});
        if (!reader.ok()) return fail(reader.detail());
        model->deleted = entry.deleted;
        // An owner index outside the reports collected so far falls back to the page.
        ChildReportModel* owner = entry.owner >= 0 && static_cast<std::size_t>(entry.owner) < reports.size() ? reports[static_cast<std::size_t>(entry.owner)] : nullptr;
        auto* report = dynamic_cast<ChildReportModel*>(model.get());
        if (report) {
            report->mainWidth = entry.mainWidth;
            report->mainHeight = entry.mainHeight;
            report->index = entry.index;
        }
        // Pushed for every entry, null for non-reports, so a position in reports equals the entry
        // number that later entries give as their owner.
        reports.push_back(report);
        ElementContainer& container = owner ? owner->main : page.elements;
        ElementModel& added = container.add(std::move(model));
        controls.add(added, owner, entry.index);
    }
    controls.restoreStacking(snapshot.stacking);
    return {};
}

}  // namespace ky::designer
