// What is designed on the page is what is saved and what prints: a page
// drawn through the window's commands saves as the template writers write
// it (a load and save changes nothing), and the engine draws every element
// where the design page showed it, from the page's margins.
#include "tests/designer/window_fixture.h"

#include "report/designer/surface/page_editor.h"
#include "report/designer/window/design_page_view.h"
#include "report/engine/fill/print_pages.h"
#include "report/engine/surface/text_metrics.h"
#include "report/engine/surface/recording_surface.h"
#include "report/template/elements/label_model.h"
#include "report/template/elements/text_box_model.h"
#include "report/template/template_document.h"
#include "report/template/xml_document.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace ky::designer {
namespace {

using window_testing::WindowUnderTest;

// What `kyreport normalize` writes: every page loaded and written back.
QByteArray normalized(const StreamPtr& saved) {
    ReportSession session;
    TemplateDocument document(session);
    if (!document.loadRPX(saved)) return {};
    document.showPage(1);
    document.writeCurrentPage();
    return document.save();
}

TEST(DesignRoundTrip, ADrawnPageSavesAsTheWritersWriteItAndPrintsWhereItWasDrawn) {
    WindowUnderTest w;
    w.window->CaoZuo(false);
    PageEditor& editor = w.window->editor();
    editor.clearFormat();  // start from the data-bound elements only
    editor.setDrawingKind(DrawLabel);
    Control* label = editor.draw(nullptr, {1000, 7000}, {3000, 7400});
    static_cast<LabelModel*>(label->model)->Caption = QStringLiteral("设计的标签");
    editor.select(label);
    QTest::keyClick(w.window->designView(), Qt::Key_Right);  // 56.7 twips, kept as such
    editor.setDrawingKind(DrawChildReport);
    Control* report = editor.draw(nullptr, {0, 8000}, {6000, 9500});
    editor.setDrawingKind(DrawTextBox);
    Control* inner = editor.draw(report->childReport(), {100, 0}, {2100, 300});
    static_cast<TextBoxModel*>(inner->model)->DataField = QStringLiteral("Test");
    editor.setDrawingKind(DrawLine);
    editor.draw(nullptr, {0, 9600}, {6000, 9690});

    QTest::keyClick(w.window->designView(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(w.events.lastStream);
    const QByteArray saved = w.events.lastStream->bytes();
    EXPECT_EQ(normalized(makeStream(saved)), saved);
    EXPECT_TRUE(saved.contains("<Left>1056.7</Left>"));

    // The engine draws the label at the page's margins plus where it was drawn.
    pugi::xml_document document;
    ASSERT_TRUE(loadXmlBytes(document, saved));
    const QString xml = saveXmlText(document);
    FixedTextMetrics metrics;
    RecordingSurface surface(metrics, RecordingSurface::Mode::Picture);
    ReportEngine engine;
    int pages = 0;
    PrintRequest request;
    ASSERT_EQ(engine.PrintPages(surface, &xml, ReportData(w.session->recordSets), pages, request), QString());
    const PageSetup& setup = w.window->document().page().setup;
    const QPointF margins(setup.LeftMargin * 567, setup.TopMargin * 567);
    bool found = false;
    for (const DrawOp& op : surface.pages().back().ops) {
        if (op.text != QStringLiteral("设计的标签")) continue;
        found = true;
        // A centred caption: its text stands in the middle of the label's rectangle.
        const QPointF centre = margins + QPointF(1056.7 + 1000, 7000 + 200);
        EXPECT_NEAR(op.rect.center().x(), centre.x(), 0.01);
        EXPECT_NEAR(op.rect.center().y(), centre.y(), 0.01);
    }
    EXPECT_TRUE(found);
}

TEST(DesignRoundTrip, UndoAndRedoPassThroughTheWindowsKeysAndSurviveASave) {
    WindowUnderTest w;
    w.window->CaoZuo(false);
    PageEditor& editor = w.window->editor();
    const std::size_t before = w.window->document().page().elements.elements.size();
    editor.setDrawingKind(DrawBox);
    editor.draw(nullptr, {0, 0}, {3000, 900});
    QTest::keyClick(w.window->designView(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.window->designView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.window->document().page().elements.elements.size(), before);
    QTest::keyClick(w.window->designView(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.window->document().page().elements.elements.size(), before + 1);
}

TEST(DesignRoundTrip, DeleteAndTheDesignMenusUndoDelete) {
    WindowUnderTest w;
    w.window->CaoZuo(false);
    PageEditor& editor = w.window->editor();
    editor.setDrawingKind(DrawLabel);
    Control* label = editor.draw(nullptr, {0, 0}, {1000, 300});
    QTest::keyClick(w.window->designView(), Qt::Key_Delete);
    EXPECT_TRUE(label->deleted());
    EXPECT_EQ(editor.selection(), nullptr);
    w.window->designMenu()->actions().at(4)->trigger();  // 撤销删除
    EXPECT_FALSE(label->deleted());
}

}  // namespace
}  // namespace ky::designer
