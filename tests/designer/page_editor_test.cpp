// Editing the design page without a window: element geometry rules, drawing,
// arrangement, copy and paste, delete with undo, and undo/redo of records.
#include "report/designer/surface/element_geometry.h"
#include "report/designer/surface/page_editor.h"
#include "report/template/elements/box_model.h"
#include "report/template/elements/child_report_model.h"
#include "report/template/elements/label_model.h"
#include "report/template/elements/line_model.h"
#include "report/template/elements/text_box_model.h"
#include "report/template/page_model.h"

#include <gtest/gtest.h>

namespace ky::designer {
namespace {

// The eight handles are numbered row by row from top-left 0 to bottom-right 7. For a 1000 by 400
// text box the right and bottom ones start at 925 and 325, and the middle ones at 455 and 160. A
// content area gets three: right-bottom, middle-bottom and right-middle.
TEST(ElementGeometry, HandlesSitWhereTheirNumbersSay) {
    const auto eight = handlePositions(ControlKind::TextBox, 1000, 400);
    ASSERT_EQ(eight.size(), 8u);
    const QPointF expected[] = {{0, 0}, {455, 0}, {925, 0}, {0, 160}, {925, 160}, {0, 325}, {455, 325}, {925, 325}};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(eight[i], expected[i]) << i;
    const auto three = handlePositions(ControlKind::ContentArea, 1000, 300);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], QPointF(920, 220));
    EXPECT_EQ(three[1], QPointF(460, 220));
    EXPECT_EQ(three[2], QPointF(920, 110));
    // A point inside handle 7's square finds it, and a point away from every handle gives -1.
    EXPECT_EQ(handleAt(ControlKind::TextBox, 1000, 400, {930, 330}), 7);
    EXPECT_EQ(handleAt(ControlKind::TextBox, 1000, 400, {500, 200}), -1);
    EXPECT_EQ(handleCursor(ControlKind::TextBox, 1), Qt::SizeVerCursor);
    EXPECT_EQ(handleCursor(ControlKind::TextBox, 5), Qt::SizeBDiagCursor);
}

TEST(ElementGeometry, DragsKeepElementsInsideAndHandlesAboveTheMinimum) {
    const Geometry g{200, 300, 1000, 400};
    // The pointer travels -550 and 30, so left would be -350 and stops at 0 while top becomes 330.
    EXPECT_EQ(movedByDrag(g, {50, 50}, {-500, 80}), (Geometry{0, 330, 1000, 400}));  // past the left edge: 0
    const struct {
        int handle;
        QPointF pressed, now;
        Geometry expected;
    } cases[] = {
        {7, {10, 10}, {110, 60}, {200, 300, 1100, 450}},  // right and bottom grow by the pointer's travel
        {0, {10, 10}, {-90, -40}, {110, 260, 1090, 440}}, // left and top follow the pointer
        {1, {10, 10}, {500, -40}, {200, 260, 1000, 440}}, // a middle handle changes one dimension
        {4, {10, 10}, {-950, 0}, {200, 300, 1000, 400}},  // 60 twips wide is refused
        {6, {0, 0}, {0, -324}, {200, 300, 1000, 76}},     // 76 is allowed
    };
    // For handle 7 the pointer travels 100 and 50, so width becomes 1100 and height 450 while the
    // origin stays put.
    for (const auto& c : cases)
        EXPECT_EQ(resizedByHandle(ControlKind::TextBox, g, c.handle, c.pressed, c.now), c.expected) << c.handle;
    // The pointer asks for width 5000 and height 400; width stops at 2000, the fifth argument's
    // width, and height takes the full 100.
    EXPECT_EQ(resizedContentArea({0, 0, 1000, 300}, 0, {0, 0}, {5000, 100}, {2000, 1000}), (Geometry{0, 0, 2000, 400}));
}

// nudged returns a new geometry, or nothing when the key or kind does not apply. For a text box,
// plain arrows move by 56.7 twips, Ctrl arrows by 5.67, and Shift arrows resize by 10. A box moves
// by 150 and resizes by 15.
TEST(ElementGeometry, KeysNudgeAndResizeByKind) {
    const Geometry g{200, 200, 1000, 300};
    const struct {
        ControlKind kind;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<Geometry> expected;
    } cases[] = {
        {ControlKind::TextBox, Qt::Key_Up, Qt::NoModifier, Geometry{200, 143.3, 1000, 300}},
        {ControlKind::TextBox, Qt::Key_Right, Qt::ControlModifier, Geometry{205.67, 200, 1000, 300}},
        {ControlKind::TextBox, Qt::Key_Left, Qt::ShiftModifier, Geometry{200, 200, 990, 300}},
        {ControlKind::Box, Qt::Key_Down, Qt::NoModifier, Geometry{200, 350, 1000, 300}},
        {ControlKind::Box, Qt::Key_Down, Qt::ShiftModifier, Geometry{200, 200, 1000, 315}},
        {ControlKind::ContentArea, Qt::Key_Down, Qt::NoModifier, std::nullopt},  // it stays at its frame's origin
        {ControlKind::TextBox, Qt::Key_A, Qt::NoModifier, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = nudged(c.kind, g, c.key, c.modifiers);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        // Positions use a tolerance because the 56.7 and 5.67 steps are not exact in binary, while
        // sizes must match exactly.
        EXPECT_NEAR(got->left, c.expected->left, 1e-9);
        EXPECT_NEAR(got->top, c.expected->top, 1e-9);
        EXPECT_EQ(got->width, c.expected->width);
        EXPECT_EQ(got->height, c.expected->height);
    }
    // Up five times from 200: 143.3, 86.6, 29.9, then 0 and 0.
    Geometry moving = g;
    for (int i = 0; i < 5; ++i) moving = *nudged(ControlKind::Label, moving, Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(moving.top, 0);
    // Shift+Left on a width of 10 would leave 0, so nothing is returned.
    EXPECT_FALSE(nudged(ControlKind::TextBox, {0, 0, 10, 300}, Qt::Key_Left, Qt::ShiftModifier));
}

// A page shown in a PageEditor with no window. draw sets the kind and draws in one call, on the
// page when owner is null, otherwise in that child report's content area.
struct EditorUnderTest {
    PageModel page;
    PageEditor editor;
    EditorUnderTest() { editor.showPage(&page, 1); }

    Control* draw(int kind, QPointF from, QPointF to, ChildReportModel* owner = nullptr) {
        editor.setDrawingKind(kind);
        return editor.draw(owner, from, to);
    }
};

// The line is stored as left 1000, top 500, 2000 by 1500, whichever corner it started from. A
// child report drawn 50 by 20 gets 2000 by 1000, and its content area sits at 0,0 with 1000 by
// 300.
TEST(PageEditor, DrawingPlacesEachKindAsDrawn) {
    EditorUnderTest t;
    Control* line = t.draw(DrawLine, {1000, 2000}, {3000, 500});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->geometry(), (Geometry{1000, 500, 2000, 1500}));
    EXPECT_EQ(static_cast<LineModel*>(line->model)->Xiexian, 2);  // drawn rising
    EXPECT_EQ(t.editor.drawingKind(), NoDrawing);                  // without GoOn the kind ends
    Control* report = t.draw(DrawChildReport, {100, 100}, {150, 120});
    EXPECT_EQ(report->geometry(), (Geometry{100, 100, 2000, 1000}));
    EXPECT_EQ(report->index, 1);
    Control* area = t.editor.controls().contentAreaOf(report->childReport());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->geometry(), (Geometry{0, 0, 1000, 300}));
    // Inside the content area: a text box bound to the child data.
    Control* inner = t.draw(DrawTextBox, {10, 10}, {510, 280}, report->childReport());
    EXPECT_EQ(inner->owner, report->childReport());
    EXPECT_EQ(static_cast<TextBoxModel*>(inner->model)->DataSourceID, 1);
    // A box at 10,10 in the content area of a report at 100,100 lands on page point 110,110.
    EXPECT_EQ(t.editor.controls().pageRect(*inner).topLeft(), QPointF(110, 110));
    t.editor.setGoOn(true);
    t.draw(DrawLabel, {0, 0}, {0, 0});
    EXPECT_EQ(t.editor.drawingKind(), DrawLabel);  // GoOn keeps it
}

// With an element selected, a pressed arrangement button copies that element's property onto the
// next element applied: a takes the line's 700 top and 2000 width. Without GoOn the buttons
// release after one element, so b keeps 800. With GoOn, ToHeight copies a's 300 to b and to the
// line.
TEST(PageEditor, ArrangementAppliesToOneClickUnlessGoOn) {
    EditorUnderTest t;
    Control* line = t.draw(DrawLine, {0, 700}, {2000, 790});
    Control* a = t.draw(DrawTextBox, {0, 0}, {500, 300});
    Control* b = t.draw(DrawTextBox, {0, 1000}, {800, 1300});
    t.editor.select(line);
    t.editor.pressArrangement(ToLeft, true);  // records the line's top
    t.editor.pressArrangement(ToWidth, true);
    t.editor.applyArrangement(*a);
    EXPECT_EQ(a->geometry().top, 700);
    EXPECT_EQ(a->geometry().width, 2000);
    EXPECT_FALSE(t.editor.arrangementDown(ToLeft));
    t.editor.applyArrangement(*b);
    EXPECT_EQ(b->geometry().width, 800);  // released after one element

    t.editor.setGoOn(true);
    t.editor.select(a);
    t.editor.pressArrangement(ToHeight, true);
    t.editor.applyArrangement(*b);
    t.editor.applyArrangement(*line);
    EXPECT_EQ(b->geometry().height, 300);
    EXPECT_EQ(line->geometry().height, 300);
}

// Paste beside puts the copy 100 to the right, at 1100. Otherwise it goes 100 below the selection,
// at 1100 too, or at left 500 with nothing selected. With a child report selected it goes into
// that report's content area at left 100.
TEST(PageEditor, PasteGoesBesideBelowOrIntoTheContentArea) {
    EditorUnderTest t;
    Control* label = t.draw(DrawLabel, {1000, 1000}, {2000, 1300});
    static_cast<LabelModel*>(label->model)->Caption = QStringLiteral("姓名");
    EXPECT_FALSE(t.editor.paste(false));  // nothing copied yet
    ASSERT_TRUE(t.editor.copy());
    Control* right = t.editor.paste(true);
    EXPECT_EQ(right->geometry(), (Geometry{1100, 1000, 1000, 300}));
    EXPECT_EQ(static_cast<LabelModel*>(right->model)->Caption, QStringLiteral("姓名"));
    t.editor.select(label);
    EXPECT_EQ(t.editor.paste(false)->geometry().top, 1100);
    t.editor.select(nullptr);
    EXPECT_EQ(t.editor.paste(false)->geometry().left, 500);
    Control* report = t.draw(DrawChildReport, {0, 3000}, {4000, 5000});
    t.editor.select(report);
    Control* inside = t.editor.paste(false);
    EXPECT_EQ(inside->owner, report->childReport());
    EXPECT_EQ(inside->geometry().left, 100);
}

// Delete marks the label with Tag DEL instead of removing it, and undoDelete clears the tag.
// clearFormat deletes only elements not bound to data and leaves three entries in the deletion
// list.
TEST(PageEditor, DeleteUndoDeleteAndClearFormat) {
    EditorUnderTest t;
    Control* label = t.draw(DrawLabel, {0, 0}, {1000, 300});
    Control* box = t.draw(DrawTextBox, {0, 400}, {1000, 700});
    t.draw(DrawBox, {0, 800}, {3000, 1600});
    t.editor.select(label);
    ASSERT_TRUE(t.editor.deleteSelection());
    EXPECT_EQ(label->Tag(), QStringLiteral("DEL"));
    EXPECT_TRUE(t.editor.canUndoDelete());
    t.editor.undoDelete();
    EXPECT_EQ(label->Tag(), QString());
    EXPECT_FALSE(t.editor.canUndoDelete());  // only the start column is left

    t.editor.clearFormat();
    EXPECT_TRUE(label->deleted());
    EXPECT_FALSE(box->deleted());  // data-bound elements stay
    EXPECT_EQ(t.editor.deletionList().size(), 3u);
}

// The move, the bold and the stacking each undo as one step, newest first. Redoing them all
// reproduces the edited snapshot, and undoing everything, both draws included, leaves the page
// empty.
TEST(PageEditor, UndoAndRedoRestoreRecordsIndexesAndStacking) {
    EditorUnderTest t;
    t.draw(DrawLabel, {0, 0}, {1000, 300});
    Control* box = t.draw(DrawTextBox, {0, 400}, {1000, 700});
    t.editor.select(box);
    // 56.7 is one arrow-key step, and the geometry keeps the fraction.
    t.editor.setGeometry(*box, {56.7, 400, 1000, 300});
    t.editor.setBold(true);
    t.editor.sendToBack();
    const PageSnapshot edited = snapshotOf(t.editor.controls());
    ASSERT_TRUE(t.editor.undo());  // the stacking
    ASSERT_TRUE(t.editor.undo());  // bold
    ASSERT_TRUE(t.editor.undo());  // the move
    // Found again by kind and index 1 rather than through box.
    Control* restored = t.editor.controls().find(ControlKind::TextBox, 1);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->geometry().left, 0);
    EXPECT_FALSE(static_cast<TextBoxModel*>(restored->model)->FontBold);
    while (t.editor.redo()) {
    }
    EXPECT_EQ(snapshotOf(t.editor.controls()), edited);
    EXPECT_EQ(t.editor.controls().find(ControlKind::TextBox, 1)->geometry().left, 56.7);  // kept in decimal twips
    while (t.editor.undo()) {
    }
    EXPECT_TRUE(t.page.elements.elements.empty());
}

}  // namespace
}  // namespace ky::designer
