// Moving an element on a crowded design page: one step of a drag (the
// element's new place, the page painted again) with 500 elements, the way
// the design page does it on every mouse move.

#include "report/designer/surface/page_editor.h"
#include "report/designer/window/design_page_view.h"
#include "report/template/page_model.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace ky::designer {
namespace {

constexpr int kElements = 500;

void fill(PageEditor& editor) {
    for (int i = 0; i < kElements; ++i) {
        editor.setDrawingKind(i % 3 == 0 ? DrawLabel : i % 3 == 1 ? DrawTextBox : DrawBox);
        const double left = (i % 10) * 1100.0, top = (i / 10) * 330.0;
        editor.draw(nullptr, {left, top}, {left + 1000, top + 300});
    }
}

void BM_DragStepOn500Elements(benchmark::State& state) {
    PageModel page;
    page.setup.PageWidth = 29.7;
    page.setup.PageHeight = 42;
    PageEditor editor;
    editor.showPage(&page, 1);
    fill(editor);
    DesignPageView view(editor);
    view.setPage(&page);
    QImage screen(view.size(), QImage::Format_RGB32);
    Control* moving = editor.controls().find(ControlKind::TextBox, 1);
    editor.select(moving);
    editor.beginDrag();
    double x = 0;
    for (auto _ : state) {
        Geometry g = moving->geometry();
        g.left = x;
        x = x > 8000 ? 0 : x + 15;
        editor.dragTo(*moving, g);
        QPainter painter(&screen);
        view.render(&painter);
    }
    editor.endDrag();
}
BENCHMARK(BM_DragStepOn500Elements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ky::designer

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
