// Filling and saving a Word document through the office: 20 pages with 200
// placeholders (some across two formatting runs, some in a table), from the
// hand-over of the document to the SaveWordDoc event of a user's save.
// Cold: the office starts for the document (a new report object). Warm: the
// report object's office is already running. Goals: cold at most 5 s, warm at
// most 1 s.

#include "report/api/rpd.h"
#include "report/word/word_bridge.h"
#include "platform/base64.h"
#include "platform/printer_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace ky {
namespace {

// Each page holds kPlaceholdersPerPage - 2 = 8 paragraph fields plus 2 table cells, so 20 pages
// give 200 fields, the same count makeData fills.
constexpr int kPages = 20;
constexpr int kPlaceholdersPerPage = 10;

// fillAndSave compares saves before and after a call to know that a new SaveWordDoc arrived.
// lastPages keeps the page count from the latest event for the "pages" counter.
struct SaveCounter final : IRPDEvents {
    void SaveWordDoc(QString&, std::int16_t& pages, QString&, bool&) override {
        ++saves;
        lastPages = pages;
    }
    int saves = 0;
    int lastPages = 0;
};

// Three digits with zero padding, e.g. 7 → "Field007". Because every name has the same width,
// left(3)/mid(3) always splits it into "Fie" and "ld007".
QString fieldName(int i) { return QStringLiteral("Field%1").arg(i, 3, 10, QLatin1Char('0')); }

// The document as flat ODF text, turned into .docx by the office once.
QByteArray makeDocument(const QTemporaryDir& folder) {
    QString body;
    int field = 0;
    for (int page = 0; page < kPages; ++page) {
        // The first page's title uses "Standard"; every later title uses "Break", whose style
        // starts a new page, which gives kPages pages.
        body += QStringLiteral("<text:p text:style-name=\"%1\">第%2页 检验报告</text:p>")
                    .arg(page == 0 ? QStringLiteral("Standard") : QStringLiteral("Break"))
                    .arg(page + 1);
        for (int i = 0; i < kPlaceholdersPerPage - 2; ++i, ++field) {
            const QString name = fieldName(field);
            // For i = 0, 3 and 6 the placeholder's tail is set in the bold span "B", so
            // "[Field000]" is split across two formatting runs.
            body += i % 3 == 0 ? QStringLiteral("<text:p>项目 [%1<text:span text:style-name=\"B\">%2</text:span>] 结束</text:p>")
                                     .arg(name.left(3), name.mid(3))
                               : QStringLiteral("<text:p>项目 [%1] 结束</text:p>").arg(name);
        }
        body += QStringLiteral("<table:table><table:table-column table:number-columns-repeated=\"2\"/><table:table-row>"
                               "<table:table-cell><text:p>[%1]</text:p></table:table-cell>"
                               "<table:table-cell><text:p>[%2]</text:p></table:table-cell></table:table-row></table:table>")
                    .arg(fieldName(field), fieldName(field + 1));
        // The two table fields were used without advancing field, so it moves past both here.
        field += 2;
    }
    const QString fodt = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:automatic-styles>"
        "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"Break\" style:family=\"paragraph\"><style:paragraph-properties fo:break-before=\"page\"/>"
        "</style:style></office:automatic-styles><office:body><office:text>%1</office:text></office:body></office:document>")
                             .arg(body);
    // Any failure (writing, conversion, missing output) returns an empty array. The base64 text is
    // then empty and both benchmarks skip.
    QFile source(folder.filePath(QStringLiteral("bench.fodt")));
    if (!source.open(QIODevice::WriteOnly)) return {};
    source.write(fodt.toUtf8());
    source.close();
    QProcess convert;
    // The office gets its own profile inside the temporary folder.
    convert.start(QStringLiteral("soffice"),
                  {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("convert_profile")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("docx"),
                   QStringLiteral("--outdir"), folder.path(), source.fileName()});
    // Waits up to 3 minutes. On a timeout the converter is killed and given 5 s to end.
    if (!convert.waitForFinished(180000)) {
        convert.kill();
        convert.waitForFinished(5000);
        return {};
    }
    // The converter names its output after the source, bench.docx, in the output folder.
    QFile docx(folder.filePath(QStringLiteral("bench.docx")));
    return docx.open(QIODevice::ReadOnly) ? docx.readAll() : QByteArray();
}

// One record set, "main", with a single row that holds every field, e.g. "Field000":"值0" and
// "Field199":"值199".
QString makeData() {
    QString row;
    for (int i = 0; i < kPages * kPlaceholdersPerPage; ++i)
        row += QStringLiteral("%1\"%2\":\"值%3\"").arg(i ? QStringLiteral(",") : QString(), fieldName(i)).arg(i);
    return QStringLiteral("[{\"K\":\"main\",\"P\":\"\",\"D\":\"bench\",\"U\":\"\",\"L\":\"\",\"F\":\"\",\"R\":[{%1}]}]").arg(row);
}

// folder is declared first, so it exists when the constructor body converts into it. It stays
// alive as long as the fixture.
struct Fixture {
    QTemporaryDir folder;
    QString base64;
    QString data = makeData();
    Fixture() { base64 = encodeBase64(makeDocument(folder)); }
};

// Built on the first call, before either benchmark's timed loop, and shared by both.
Fixture& fixture() {
    static Fixture made;
    return made;
}

// The counter is advised before the data is set. A non-empty message from SetJsonData means
// refusal, and the result is then nullptr.
std::unique_ptr<RPD> makeReport(const QString& appPath, const std::shared_ptr<SaveCounter>& counter) {
    auto report = std::make_unique<RPD>(std::make_shared<ReportSession>(),
                                        std::make_shared<FixedPrinterService>(QStringList{}), appPath);
    report->setAppPath(appPath);
    report->advise(counter);
    if (!report->SetJsonData(fixture().data).isEmpty()) return nullptr;
    return report;
}

// Hands the document over, fills it, saves it as a user does and waits for
// SaveWordDoc (bounded).
bool fillAndSave(RPD& report, SaveCounter& counter) {
    // Only a save that arrives after this point counts.
    const int before = counter.saves;
    if (!report.SetWordBase64Data(fixture().base64)) return false;
    report.LoadWordDoc(true);
    if (!report.wordBridge()->saveAsUser()) return false;
    const QDeadlineTimer deadline{std::chrono::seconds(60)};
    while (counter.saves == before && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return counter.saves > before;
}

void BM_WordColdFillAndSave(benchmark::State& state) {
    if (fixture().base64.isEmpty()) return state.SkipWithError("the office could not make the document");
    for (auto _ : state) {
        // Creating the report object is untimed. The timed part runs from the document hand-over
        // through the office's start to the save event.
        state.PauseTiming();
        QTemporaryDir app;
        auto counter = std::make_shared<SaveCounter>();
        auto report = makeReport(app.path(), counter);
        state.ResumeTiming();
        if (!report || !fillAndSave(*report, *counter)) return state.SkipWithError("no SaveWordDoc");
        state.PauseTiming();
        state.counters["pages"] = counter->lastPages;
        report.reset();  // the office ends here, untimed
        state.ResumeTiming();
    }
}
// A fixed count, because each iteration starts the office again.
BENCHMARK(BM_WordColdFillAndSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WordWarmFillAndSave(benchmark::State& state) {
    if (fixture().base64.isEmpty()) return state.SkipWithError("the office could not make the document");
    QTemporaryDir app;
    auto counter = std::make_shared<SaveCounter>();
    auto report = makeReport(app.path(), counter);
    // This first fill and save starts the office outside the timed loop, so every timed iteration
    // reuses the running one.
    if (!report || !fillAndSave(*report, *counter)) return state.SkipWithError("the office did not start");
    for (auto _ : state) {
        if (!fillAndSave(*report, *counter)) return state.SkipWithError("no SaveWordDoc");
    }
    state.counters["pages"] = counter->lastPages;
}
BENCHMARK(BM_WordWarmFillAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace ky

int main(int argc, char** argv) {
    // Set before the application and any report object exist.
    qputenv("KY_WORD_HEADLESS", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
