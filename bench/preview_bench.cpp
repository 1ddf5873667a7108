// The preview's paging on a long batch: the lab-fees example report over
// 5,000 patients with 45 fee rows each (15,000 pages), shown the way the
// preview window asks for a page (a picture of page N), with fixed text
// widths. Without an index every page is a run from the first record; the
// preview's pager runs from the nearest page start it keeps.

#include "bench/record_sets_from_json.h"
#include "report/designer/window/preview_pager.h"
#include "report/engine/fill/print_pages.h"
#include "report/engine/surface/recording_surface.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace ky {
namespace {

constexpr int kPatients = 5000, kFees = 45;

QString feesJson() {
    QString json = QStringLiteral(R"([{"K":"main","P":"","D":"收费单","U":"","L":"","F":"","R":[)");
    for (int p = 0; p < kPatients; ++p) {
        QString fees;
        for (int f = 0; f < kFees; ++f) {
            const int quantity = 1 + (p + f) % 3;
            const double price = 5 + (p * 7 + f * 13) % 200;
            fees += QStringLiteral(R"(%1{"Item":"检验项目%2","Price":%3,"Quantity":%4,"Amount":%5})")
                        .arg(f ? QStringLiteral(",") : QString())
                        .arg(f)
                        .arg(price)
                        .arg(quantity)
                        .arg(price * quantity);
        }
        json += QStringLiteral(R"(%1{"Name":"病人%2","AdmissionNo":"ZY2026-%3","SettleDate":"2026-12-10","Fees":[%4]})")
                    .arg(p ? QStringLiteral(",") : QString())
                    .arg(p)
                    .arg(p, 5, 10, QLatin1Char('0'))
                    .arg(fees);
    }
    return json + QStringLiteral("]}]");
}

QString feesTemplate() {
    QFile file(QStringLiteral(KY_EXAMPLES_DIR "/templates/lab_fees.rpx"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

struct Batch {
    RecordSetList data = recordSetsOf(feesJson());
    QString xml = feesTemplate();
    FixedTextMetrics metrics;
};

Batch& batch() {
    static Batch shared;
    return shared;
}

// One page as the preview shows it; the page count in `pages`.
void showPage(benchmark::State& state, int page) {
    Batch& b = batch();
    int pages = 0;
    for (auto _ : state) {
        RecordingSurface surface(b.metrics, RecordingSurface::Mode::Picture);
        ReportEngine engine;
        PrintRequest request{page, QStringLiteral("ALL"), 100};
        if (!engine.PrintPages(surface, &b.xml, ReportData(b.data), pages, request).isEmpty())
            state.SkipWithError("the report failed");
        benchmark::DoNotOptimize(surface.pages().size());
    }
    state.counters["pages"] = pages;
}

// Without an index: each page a run from the first record.
void BM_PreviewFirstPage(benchmark::State& state) { showPage(state, 1); }
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

// Pages past the end are shown as the last one.
void BM_PreviewMiddlePage(benchmark::State& state) { showPage(state, 6000); }
BENCHMARK(BM_PreviewMiddlePage)->Unit(benchmark::kMillisecond);

void BM_PreviewLastPage(benchmark::State& state) { showPage(state, 1 << 30); }
BENCHMARK(BM_PreviewLastPage)->Unit(benchmark::kMillisecond);

// The preview's own paging path: the window's pager. Opening is page 1 of a
// new pager (its run counts the pages); the window then keeps page starts
// in idle time, in steps; afterwards any page is a short run.
int showWithPager(designer::PreviewPager& pager, int page) {
    Batch& b = batch();
    RecordingSurface surface(b.metrics, RecordingSurface::Mode::Picture);
    pager.setPage(page);
    static_cast<void>(pager.render(surface, b.xml, ReportData(b.data)));
    benchmark::DoNotOptimize(surface.pages().size());
    return pager.pageCount();
}

void indexInIdleSteps(designer::PreviewPager& pager) {
    Batch& b = batch();
    RecordingSurface surface(b.metrics, RecordingSurface::Mode::Picture);
    while (pager.indexSome(surface, b.xml, ReportData(b.data), 512)) {
    }
}

// Counting the pages alone: a printer run that draws none of them.
void BM_CountPagesOnly(benchmark::State& state) {
    Batch& b = batch();
    int pages = 0;
    for (auto _ : state) {
        RecordingSurface surface(b.metrics, RecordingSurface::Mode::Printer);
        ReportEngine engine;
        PrintRequest request{1, QStringLiteral("1000000"), 100};  // a page no batch has
        static_cast<void>(engine.PrintPages(surface, &b.xml, ReportData(b.data), pages, request));
        benchmark::DoNotOptimize(surface.pages().size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CountPagesOnly)->Unit(benchmark::kMillisecond);

void BM_PagerOpen(benchmark::State& state) {
    for (auto _ : state) {
        designer::PreviewPager pager;
        benchmark::DoNotOptimize(showWithPager(pager, 1));
    }
}
BENCHMARK(BM_PagerOpen)->Unit(benchmark::kMillisecond);

// All the idle steps after opening, in one.
void BM_PagerIdleIndexing(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        designer::PreviewPager pager;
        showWithPager(pager, 1);
        state.ResumeTiming();
        indexInIdleSteps(pager);
    }
}
BENCHMARK(BM_PagerIdleIndexing)->Unit(benchmark::kMillisecond);

// One idle step: what the window gives up to paging at a time.
void BM_PagerIdleStep(benchmark::State& state) {
    Batch& b = batch();
    designer::PreviewPager pager;
    showWithPager(pager, 1);
    for (auto _ : state) {
        state.PauseTiming();
        if (pager.indexComplete()) {
            pager.reset();
            showWithPager(pager, 1);
        }
        RecordingSurface surface(b.metrics, RecordingSurface::Mode::Picture);
        state.ResumeTiming();
        benchmark::DoNotOptimize(pager.indexSome(surface, b.xml, ReportData(b.data), 512));
    }
}
BENCHMARK(BM_PagerIdleStep)->Unit(benchmark::kMillisecond);

void pagerPage(benchmark::State& state, int page) {
    designer::PreviewPager pager;
    const int pages = showWithPager(pager, 1);
    indexInIdleSteps(pager);
    for (auto _ : state) benchmark::DoNotOptimize(showWithPager(pager, page));
    state.counters["pages"] = pages;
    state.counters["index_bytes_per_page"] = static_cast<double>(pager.indexBytes()) / pages;
}

void BM_PagerPage1(benchmark::State& state) { pagerPage(state, 1); }
BENCHMARK(BM_PagerPage1)->Unit(benchmark::kMillisecond);

void BM_PagerMiddlePage(benchmark::State& state) { pagerPage(state, 6000); }
BENCHMARK(BM_PagerMiddlePage)->Unit(benchmark::kMillisecond);

void BM_PagerLastPage(benchmark::State& state) { pagerPage(state, 1 << 30); }
BENCHMARK(BM_PagerLastPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ky
