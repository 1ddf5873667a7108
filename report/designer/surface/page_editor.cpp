/*
 * Applies the designer's edits to the page shown and keeps undo working. Each editing method
 * records a snapshot of the controls into history_ before it changes the model, then calls notify
 * so the listener can repaint. showPage resets the selection and rebuilds the controls. draw,
 * dropFields and paste create elements through add, which puts the model in its container before
 * giving it a control. Typed edits through change merge into one undo step per property and
 * element. Deletion only marks a model deleted and notes its array name and index for undoDelete.
 */
#include "report/designer/surface/page_editor.h"

#include "report/template/element_tree.h"
#include "report/template/elements/box_model.h"
#include "report/template/elements/check_box_model.h"
#include "report/template/elements/child_report_model.h"
#include "report/template/elements/image_model.h"
#include "report/template/elements/label_model.h"
#include "report/template/elements/line_model.h"
#include "report/template/elements/text_box_model.h"
#include "report/template/page_model.h"
#include "report/template/record_fields.h"

#include <algorithm>

namespace ky::designer {

namespace {

// Only labels, text boxes and check boxes carry font fields; any other kind gives null.
FontFields* fontOf(ElementModel* model) {
    if (auto* label = dynamic_cast<LabelModel*>(model)) return label;
    if (auto* box = dynamic_cast<TextBoxModel*>(model)) return box;
    if (auto* check = dynamic_cast<CheckBoxModel*>(model)) return check;
    return nullptr;
}

// A check box lays its caption out again when its font changes.
void fontChanged(ElementModel* model) {
    if (auto* check = dynamic_cast<CheckBoxModel*>(model)) check->relayout();
}

// The record name that copy writes for an element kind; null when the kind has no record.
const char* recordNameOf(ElementKind kind) {
    for (const RecordKind& k : elementRecordKinds())
        if (k.kind == kind) return k.record;
    return nullptr;
}

}  // namespace

// The page number keys the history, so undo steps stay with their page. The report's default font
// size is used for new text elements. A null page leaves no controls.
void PageEditor::showPage(PageModel* page, int pageNumber) {
    page_ = page;
    pageNumber_ = pageNumber;
    selection_ = nullptr;
    formatSource_ = nullptr;
    dragging_ = false;
    if (page) {
        controls_.rebuild(*page);
        defaultFontSize_ = page->report.DefFontSize;
    } else {
        controls_.clear();
    }
    notify();
}

void PageEditor::notify() {
    if (changed_) changed_();
}

// Clearing lastChange_ makes the next change() start a fresh undo step. Nothing is recorded
// without a page.
void PageEditor::record() {
    lastChange_.clear();
    lastChanged_ = nullptr;
    if (page_) history_.record(pageNumber_, snapshotOf(controls_));
}

// Consecutive calls with the same property name on the same element share one undo step, so a
// caption typed letter by letter undoes at once. A new name or a new element starts another step.
// Nothing happens without a selection. For a content area, apply receives the child report.
void PageEditor::change(const QString& what, const std::function<void(ElementModel&)>& apply) {
    if (!selection_) return;
    ElementModel* model = selection_->model;
    if (what != lastChange_ || model != lastChanged_) {
        record();
        lastChange_ = what;
        lastChanged_ = model;
    }
    apply(*model);
    fontChanged(model);
    notify();
}

// Runs once per model, skipping content areas so a child report is not changed twice. Deleted
// elements are included.
void PageEditor::changeAll(const std::function<void(ElementModel&)>& apply) {
    if (!page_) return;
    record();
    for (const Control& c : controls_.controls()) {
        if (c.isContentArea()) continue;
        apply(*c.model);
        fontChanged(c.model);
    }
    notify();
}

// Each field becomes one element, placed 350 twips below the one before, starting at `at`. Types
// 128, 204 and 205 become 1000×1000 images, type 11 a check box captioned with the field name, and
// any other type a text box. Text and check boxes are 1000 wide on the page and 500 inside a child
// report. Example: three fields dropped at (2000,100) get tops 100, 450 and 800.
std::vector<Control*> PageEditor::dropFields(const std::vector<DroppedField>& fields, ChildReportModel* owner, QPointF at,
                                             int dataSourceId, bool captions) {
    std::vector<Control*> added;
    if (!page_ || fields.empty()) return added;
    record();
    const bool onPage = owner == nullptr;
    const double width = onPage ? 1000 : 500;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DroppedField& field = fields[i];
        const double top = at.y() + static_cast<double>(i) * 350;
        std::unique_ptr<ElementModel> element;
        if (field.type == 128 || field.type == 204 || field.type == 205) {
            auto image = std::make_unique<ImageModel>(ImageModel::newElement());
            image->DataField = field.name;
            image->DataSourceID = dataSourceId;
            image->geometry = {at.x(), top, 1000, 1000};
            element = std::move(image);
        } else if (field.type == 11) {
            auto check = std::make_unique<CheckBoxModel>(CheckBoxModel::newElement());
            check->DataField = field.name;
            check->DataSourceID = dataSourceId;
            check->Caption = field.name;
            check->geometry = {at.x(), top, width, 270};
            check->relayout();
            element = std::move(check);
        } else {
            auto box = std::make_unique<TextBoxModel>(TextBoxModel::newElement());
            box->DataField = field.name;
            box->DataSourceID = dataSourceId;
            box->FontSize = defaultFontSize_;
            box->geometry = {at.x(), top, width, 270};
            element = std::move(box);
            // A caption label only goes with a text box on the page, 1200 wide, starting 1400
            // twips left of the box. A drop at x 2000 puts it at 600; a drop at x 1400 or less
            // puts it at 0. The label is added before its box, so it lies underneath.
            if (onPage && captions) {
                auto label = std::make_unique<LabelModel>(LabelModel::newElement());
                label->Caption = field.name;
                label->FontSize = defaultFontSize_;
                label->geometry = {at.x() > 1400 ? at.x() - 1400 : 0, top, 1200, 270};
                added.push_back(add(std::move(label), owner));
            }
        }
        element->resized();
        added.push_back(add(std::move(element), owner));
    }
    // The last element added becomes the selection, and the whole drop is one undo step.
    selection_ = added.back();
    notify();
    return added;
}

void PageEditor::select(Control* control) {
    if (control != selection_) lastChange_.clear();  // typing elsewhere is another step
    selection_ = control;
    notify();
}

bool PageEditor::isTextElement(const Control* control) const {
    return control && (control->kind == ControlKind::Label || control->kind == ControlKind::TextBox || control->kind == ControlKind::Check);
}

// The model must be in its container before PageControls::add sees it; its control then lies at
// the top of that container's stack.
Control* PageEditor::add(std::unique_ptr<ElementModel> element, ChildReportModel* owner) {
    ElementContainer& container = owner ? owner->main : page_->elements;
    ElementModel& added = container.add(std::move(element));
    return &controls_.add(added, owner);
}

// Inside a child report's main area, new text boxes, images and check boxes get data source 1; on
// the page they get 0. Without a drawing kind nothing is recorded or made.
Control* PageEditor::draw(ChildReportModel* owner, QPointF start, QPointF end) {
    if (!page_ || drawingKind_ == NoDrawing) return nullptr;
    record();
    const bool inContentArea = owner != nullptr;
    std::unique_ptr<ElementModel> element;
    ControlKind kind = ControlKind::Label;
    switch (drawingKind_) {
    case DrawTextBox: {
        auto box = std::make_unique<TextBoxModel>(TextBoxModel::newElement());
        box->FontSize = defaultFontSize_;
        box->DataSourceID = inContentArea ? 1 : 0;
        element = std::move(box);
        kind = ControlKind::TextBox;
        break;
    }
    case DrawLabel: {
        auto label = std::make_unique<LabelModel>(LabelModel::newElement());
        label->FontSize = defaultFontSize_;
        element = std::move(label);
        kind = ControlKind::Label;
        break;
    }
    case DrawLine: {
        auto line = std::make_unique<LineModel>(LineModel::newElement());
        line->Xiexian = drawnLineDirection(start, end);
        element = std::move(line);
        kind = ControlKind::Line;
        break;
    }
    case DrawBox:
        element = std::make_unique<BoxModel>(BoxModel::newElement());
        kind = ControlKind::Box;
        break;
    case DrawImage: {
        auto image = std::make_unique<ImageModel>(ImageModel::newElement());
        image->DataSourceID = inContentArea ? 1 : 0;
        element = std::move(image);
        kind = ControlKind::Image;
        break;
    }
    case DrawChildReport: {
        auto report = std::make_unique<ChildReportModel>();
        report->mainWidth = 1000;
        report->mainHeight = 300;
        element = std::move(report);
        kind = ControlKind::ChildReport;
        break;
    }
    case DrawCheck: {
        auto check = std::make_unique<CheckBoxModel>(CheckBoxModel::newElement());
        check->FontSize = defaultFontSize_;
        check->DataSourceID = inContentArea ? 1 : 0;
        element = std::move(check);
        kind = ControlKind::Check;
        break;
    }
    default: return nullptr;
    }
    // drawnGeometry keeps a child report at least 2000×1000. resized and the font hook run before
    // the control exists.
    element->geometry = drawnGeometry(kind, start, end);
    element->resized();
    fontChanged(element.get());
    Control* control = add(std::move(element), owner);
    // The report stores its control index, which its content area shares.
    if (auto* report = control->childReport()) {
        report->index = control->index;
        controls_.sendToBack(*control);  // a child report lies under what is drawn over it
    }
    // Unless goOn_ is set, drawing ends after one element.
    if (!goOn_) drawingKind_ = NoDrawing;
    selection_ = control;
    notify();
    return control;
}

// Equal geometry returns early, so a no-op leaves no undo step.
void PageEditor::setGeometry(Control& control, const Geometry& g) {
    if (control.geometry() == g) return;
    record();
    control.setGeometry(g);
    notify();
}

// A label or check box takes the text as its caption, a text box as its data field. Other kinds
// change nothing but still record a step.
void PageEditor::setText(Control& control, const QString& text) {
    record();
    if (auto* label = dynamic_cast<LabelModel*>(control.model)) label->Caption = text;
    else if (auto* check = dynamic_cast<CheckBoxModel*>(control.model)) check->Caption = text, check->relayout();
    else if (auto* box = dynamic_cast<TextBoxModel*>(control.model)) box->DataField = text;
    notify();
}

// The snapshot is taken at press but enters history only when dragTo really moves something, so a
// click without movement leaves no undo step.
void PageEditor::beginDrag() {
    dragging_ = true;
    dragMoved_ = false;
    dragStart_ = snapshotOf(controls_);
}

// During a drag only the first real move records, using the press-time snapshot, so the whole drag
// undoes in one step. Outside a drag every move records.
void PageEditor::dragTo(Control& control, const Geometry& g) {
    if (control.geometry() == g) return;
    if (dragging_ && !dragMoved_) {
        history_.record(pageNumber_, dragStart_);
        dragMoved_ = true;
    } else if (!dragging_) {
        record();
    }
    control.setGeometry(g);
    notify();
}

void PageEditor::endDrag() { dragging_ = false; }

// Returns false without recording unless a label, text box or check box is selected.
bool PageEditor::editFont(const std::function<void(FontFields&)>& apply) {
    FontFields* font = isTextElement(selection_) ? fontOf(selection_->model) : nullptr;
    if (!font) return false;
    record();
    apply(*font);
    fontChanged(selection_->model);
    notify();
    return true;
}

bool PageEditor::setBold(bool on) {
    return editFont([on](FontFields& f) { f.FontBold = on; });
}

bool PageEditor::setItalic(bool on) {
    return editFont([on](FontFields& f) { f.FontItalic = on; });
}

bool PageEditor::setUnderline(bool on) {
    return editFont([on](FontFields& f) { f.FontUnderline = on; });
}

bool PageEditor::setAlignment(int alignment) {
    return editFont([alignment](FontFields& f) { f.Alignment = alignment; });
}

bool PageEditor::setFontName(const QString& name) {
    return editFont([name = name.trimmed()](FontFields& f) { f.FontName = name; });
}

// Only sizes strictly between 3 and 1000 pass: 3 and 1000 fail, 3.5 passes. NaN fails too, since
// both comparisons are false.
bool PageEditor::setFontSize(double size) {
    if (!(size > 3 && size < 1000)) return false;
    return editFont([size](FontFields& f) { f.FontSize = size; });
}

// Text kinds take a fore color; lines and boxes take a border color. The box branch is skipped for
// a content area. Returns false without recording for any other kind.
bool PageEditor::setColor(int color) {
    if (!selection_) return false;
    ElementModel* model = selection_->model;
    if (auto* label = dynamic_cast<LabelModel*>(model)) {
        record();
        label->ForeColor = color;
    } else if (auto* box = dynamic_cast<TextBoxModel*>(model)) {
        record();
        box->ForeColor = color;
    } else if (auto* check = dynamic_cast<CheckBoxModel*>(model)) {
        record();
        check->ForeColor = color;
    } else if (auto* line = dynamic_cast<LineModel*>(model)) {
        record();
        line->BorderColor = color;
    } else if (auto* grid = dynamic_cast<BoxModel*>(model); grid && !selection_->isContentArea()) {
        record();
        grid->BorderColor = color;
    } else {
        return false;
    }
    notify();
    return true;
}

// Nothing for a frame or content area; otherwise the same field setColor writes.
std::optional<int> PageEditor::selectionColor() const {
    if (!selection_ || selection_->isChild()) return std::nullopt;
    ElementModel* model = selection_->model;
    if (auto* label = dynamic_cast<LabelModel*>(model)) return label->ForeColor;
    if (auto* box = dynamic_cast<TextBoxModel*>(model)) return box->ForeColor;
    if (auto* check = dynamic_cast<CheckBoxModel*>(model)) return check->ForeColor;
    if (auto* line = dynamic_cast<LineModel*>(model)) return line->BorderColor;
    if (auto* grid = dynamic_cast<BoxModel*>(model)) return grid->BorderColor;
    return std::nullopt;
}

const FontFields* PageEditor::selectionFont() const { return isTextElement(selection_) ? fontOf(selection_->model) : nullptr; }

bool PageEditor::arrangementDown(int button) const { return std::find(pressed_.begin(), pressed_.end(), button) != pressed_.end(); }

void PageEditor::releaseArrangement(int from, int to) {
    std::erase_if(pressed_, [from, to](int b) { return b >= from && b <= to; });
}

// Any of the four edge buttons releases all four first, so they act as one group; any other button
// releases only itself. On press, the selection's geometry becomes the reference that
// applyArrangement copies. ToLeft and ToRigth keep a top or bottom edge, ToTop and ToBottom a left
// or right edge. Without a selection, the old references stay.
void PageEditor::pressArrangement(int button, bool down) {
    if (button >= ToLeft && button <= ToBottom) releaseArrangement(ToLeft, ToBottom);  // one radio group
    else releaseArrangement(button, button);
    if (!down) return;
    pressed_.push_back(button);
    const Control* s = selection_;
    // A check box can be adjusted but is never a reference.
    if (!s || s->kind == ControlKind::Check) return;
    const Geometry g = s->geometry();
    switch (button) {
    case ToLeft: edgeReference_ = g.top; break;
    case ToRigth: edgeReference_ = g.top + g.height; break;
    case ToTop: edgeReference_ = g.left; break;
    case ToBottom: edgeReference_ = g.left + g.width; break;
    case ToWidth: widthReference_ = g.width; break;
    case ToHeight: heightReference_ = g.height; break;
    case ToSize:
        widthReference_ = g.width;
        heightReference_ = g.height;
        break;
    case ToFormat:
        // Only a label or text box can become the format source.
        if (s->kind == ControlKind::Label || s->kind == ControlKind::TextBox) formatSource_ = s->model;
        break;
    default: break;
    }
}

// Applies every pressed geometry button in a fixed order, then the format copy, all in one undo
// step. Example: with ToRigth down and a reference of 2000, a clicked element 300 high gets top
// 1700.
void PageEditor::applyArrangement(Control& clicked) {
    if (pressed_.empty()) return;
    record();
    Geometry g = clicked.geometry();
    for (int button : {int(ToLeft), int(ToRigth), int(ToTop), int(ToBottom), int(ToWidth), int(ToHeight), int(ToSize)}) {
        if (!arrangementDown(button)) continue;
        switch (button) {
        case ToLeft: g.top = edgeReference_; break;
        case ToRigth: g.top = edgeReference_ - g.height; break;
        case ToTop: g.left = edgeReference_; break;
        case ToBottom: g.left = edgeReference_ - g.width; break;
        case ToWidth: g.width = widthReference_; break;
        case ToHeight: g.height = heightReference_; break;
        case ToSize:
            g.width = widthReference_;
            g.height = heightReference_;
            break;
        default: break;
        }
    }
    clicked.setGeometry(g);
    // Copies font fields, vertical alignment, auto size and fore color from the source label or
    // text box onto a clicked label or text box other than the source. The number format fields
    // copy only from a text box to a text box.
    if (arrangementDown(ToFormat) && formatSource_ && formatSource_ != clicked.model) {
        auto* sourceLabel = dynamic_cast<const LabelModel*>(formatSource_);
        auto* sourceBox = dynamic_cast<const TextBoxModel*>(formatSource_);
        auto* label = dynamic_cast<LabelModel*>(clicked.model);
        auto* box = dynamic_cast<TextBoxModel*>(clicked.model);
        const FontFields* font = sourceLabel ? static_cast<const FontFields*>(sourceLabel) : sourceBox;
        FontFields* target = label ? static_cast<FontFields*>(label) : box;
        if (font && target) {
            *target = *font;  // name, size, styles, alignment
            const int vAlignment = sourceLabel ? sourceLabel->VAlignment : sourceBox->VAlignment;
            const bool autoSize = sourceLabel ? sourceLabel->AutoCHSize : sourceBox->AutoCHSize;
            const int color = sourceLabel ? sourceLabel->ForeColor : sourceBox->ForeColor;
            if (label) label->VAlignment = vAlignment, label->AutoCHSize = autoSize, label->ForeColor = color;
            if (box) box->VAlignment = vAlignment, box->AutoCHSize = autoSize, box->ForeColor = color;
            if (sourceBox && box) {
                box->Format = sourceBox->Format;
                box->CusFormat = sourceBox->CusFormat;
                box->RPZero = sourceBox->RPZero;
                box->XSWS = sourceBox->XSWS;
                box->ZeroIsNull = sourceBox->ZeroIsNull;
                box->XYJG = sourceBox->XYJG;
            }
        }
    }
    // Unless goOn_ is set, every button numbered ToLeft through ToFormat is released after one
    // click.
    if (!goOn_) releaseArrangement(ToLeft, ToFormat);
    notify();
}

// A content area cannot be restacked; a frame moves within its own container's stack.
void PageEditor::bringToFront() {
    if (!selection_ || selection_->isContentArea()) return;
    record();
    controls_.bringToFront(*selection_);
    notify();
}

void PageEditor::sendToBack() {
    if (!selection_ || selection_->isContentArea()) return;
    record();
    controls_.sendToBack(*selection_);
    notify();
}

// Replaces any earlier copy with one record under a CopyControl node. Frames and content areas
// cannot be copied.
bool PageEditor::copy() {
    if (!selection_ || selection_->isChild()) return false;
    const char* name = recordNameOf(selection_->model->kind());
    if (!name) return false;
    copyBuffer_.reset();
    pugi::xml_node holder = copyBuffer_.append_child("CopyControl");
    auto writer = RecordWriter::fresh(holder.append_child(name));
    selection_->model->write(writer);
    return true;
}

bool PageEditor::hasCopy() const { return static_cast<bool>(copyBuffer_.child("CopyControl").first_child()); }

// The record's node name picks the element kind; if several match, the last wins. With a child
// report selected, the copy goes into its main area at (100,100). Beside any other selection it
// goes into the same container, 100 twips to the right or below. With nothing selected it goes
// onto the page at (500,500). The reader is given that position.
Control* PageEditor::paste(bool toTheRight) {
    if (!page_ || !hasCopy()) return nullptr;
    const pugi::xml_node recordNode = copyBuffer_.child("CopyControl").first_child();
    const RecordKind* kind = nullptr;
    for (const RecordKind& k : elementRecordKinds())
        if (QString::fromUtf8(recordNode.name()) == QString::fromLatin1(k.record)) kind = &k;
    if (!kind) return nullptr;
    ChildReportModel* owner = nullptr;
    QPointF at(500, 500);
    if (selection_ && selection_->isChild()) {
        owner = selection_->childReport();
        at = {100, 100};
    } else if (selection_) {
        owner = selection_->owner;
        const Geometry g = selection_->geometry();
        at = toTheRight ? QPointF(g.left + 100, g.top) : QPointF(g.left, g.top + 100);
    }
    record();
    auto element = kind->create();
    RecordReader reader(recordNode);
    element->read(reader, {at.x(), at.y(), true});
    Control* control = add(std::move(element), owner);
    selection_ = control;
    notify();
    return control;
}

// Notes the array name and the index as text, then only hides the model; the control stays so
// undoDelete can find it again.
void PageEditor::markDeleted(Control& control) {
    deletions_.emplace_back(control.name(), QString::number(control.index));
    control.model->deleted = true;
}

// Deleting a content area deletes its frame, found by the shared index.
bool PageEditor::deleteSelection() {
    if (!selection_) return false;
    record();
    // A child report goes with its content area: the frame is what is noted.
    Control* target = selection_->isContentArea() ? controls_.find(ControlKind::ChildReport, selection_->index) : selection_;
    if (!target) return false;
    markDeleted(*target);
    selection_ = nullptr;
    notify();
    return true;
}

// Acts only while more than one deletion is noted, so the first noted entry stays. The note is
// popped even when no control matches it any more.
void PageEditor::undoDelete() {
    if (deletions_.size() <= 1) return;
    const auto& [name, index] = deletions_.back();
    Control* control = controls_.find(name, index.toInt());
    record();
    if (control) control->model->deleted = false;
    deletions_.pop_back();
    notify();
}

// Marks every label, line and box not yet deleted, noting each for undoDelete. Text boxes, images,
// check boxes and child reports stay.
void PageEditor::clearFormat() {
    if (!page_) return;
    record();
    for (const Control& c : controls_.controls()) {
        if (c.deleted() || !(c.kind == ControlKind::Label || c.kind == ControlKind::Line || c.kind == ControlKind::Box)) continue;
        markDeleted(const_cast<Control&>(c));
    }
    selection_ = nullptr;
    notify();
}

// The current state goes to history so redo can return to it. The earlier snapshot is then
// restored into the page and its controls, and the selection and format source are dropped.
bool PageEditor::undo() {
    if (!page_) return false;
    auto back = history_.undo(pageNumber_, snapshotOf(controls_));
    if (!back) return false;
    static_cast<void>(restoreSnapshot(*back, *page_, controls_));
    selection_ = nullptr;
    formatSource_ = nullptr;
    notify();
    return true;
}

// Mirrors undo: the current state goes back to history, and the next snapshot is restored.
bool PageEditor::redo() {
    if (!page_) return false;
    auto forward = history_.redo(pageNumber_, snapshotOf(controls_));
    if (!forward) return false;
    static_cast<void>(restoreSnapshot(*forward, *page_, controls_));
    selection_ = nullptr;
    formatSource_ = nullptr;
    notify();
    return true;
}

}  // namespace ky::designer
