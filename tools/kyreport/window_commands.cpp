// kyreport view, design and new: the design and preview window, opened by the
// report object as a laboratory client opens it, with the host's side of its
// events: saved templates and submitted reports go to files, prints are
// reported, and closing the window ends the program.

#include "tools/kyreport/command.h"
#include "tools/kyreport/option_parser.h"
#include "tools/kyreport/report_inputs.h"

#include "platform/com_error.h"
#include "platform/component_runtime.h"
#include "platform/registry_store.h"
#include "report/api/rpd.h"
#include "report/api/system_print_targets.h"
#include "report/template/report_data_file.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>

#include <optional>

namespace ky::cli {

namespace {

const QString kInputOptions = QStringLiteral(
    "[--data DATA.json | --rpd REPORT.rpd] [--report-name NAME] [--app-name NAME] [--no-design] [--submit] "
    "[--submit-to FILE.rpd]");
const QString kViewUsage = QStringLiteral("usage: kyreport view TEMPLATE ") + kInputOptions;
const QString kDesignUsage = QStringLiteral("usage: kyreport design TEMPLATE ") + kInputOptions;
const QString kNewUsage =
    QStringLiteral("usage: kyreport new [--data DATA.json] --out FILE.rpx [--report-name NAME] [--app-name NAME]");
const QString kProgId = QStringLiteral("Ky_Qm_NEWRPD.RPD");

enum class Mode { view, design, create };

bool isReportDataFile(const QString& path) { return path.endsWith(QStringLiteral(".rpd"), Qt::CaseInsensitive); }

// What the command line asks for.
struct WindowRequest {
    Mode mode = Mode::view;
    QString templatePath;  // may be empty with --rpd, and is for new
    QString jsonPath;
    QString rpdPath;
    QString saveTo;        // where saved templates go, as given on the command line
    bool saveIntoReportDataFile = false;  // saveTo is a report data file: its data stays
    QString submitTo;      // where submitted reports go; empty: nowhere
    QString reportName;
    QString appName;
    bool allowDesign = true;
    bool allowSubmit = false;
};

// The request, or the reason the command line is wrong.
Result<WindowRequest> parseRequest(Mode mode, const QStringList& args) {
    const bool creating = mode == Mode::create;
    const OptionParser options = creating
        ? OptionParser(args, {"--data", "--out", "--report-name", "--app-name"})
        : OptionParser(args, {"--data", "--rpd", "--report-name", "--app-name", "--submit-to"}, {"--no-design", "--submit"});
    if (!options.ok()) return fail(options.error());
    WindowRequest request;
    request.mode = mode;
    request.jsonPath = options.value("--data");
    request.rpdPath = options.value("--rpd");
    request.submitTo = options.value("--submit-to");
    request.appName = options.value("--app-name", QStringLiteral("KyReport"));
    request.allowDesign = !options.has("--no-design");
    // Somewhere to send a submitted report is no use without the button.
    request.allowSubmit = options.has("--submit") || options.has("--submit-to");
    if (creating) {
        if (!options.positional().isEmpty())
            return fail(QStringLiteral("new takes no template: it starts from an empty one"));
        if (!options.has("--out")) return fail(QStringLiteral("new needs --out FILE.rpx for the saved template"));
        request.saveTo = options.value("--out");
        if (isReportDataFile(request.saveTo))
            return fail(QStringLiteral("new writes a template (.rpx); a report data file is designed with design --rpd"));
        request.reportName = options.value("--report-name", QStringLiteral("新报表"));
        return request;
    }
    if (options.positional().size() > 1)
        return fail(QStringLiteral("one template only, not %1").arg(options.positional().join(u' ')));
    if (options.has("--data") && options.has("--rpd")) return fail(QStringLiteral("--data and --rpd exclude each other"));
    if (options.positional().isEmpty() && !options.has("--rpd")) return fail(QStringLiteral("a template is needed"));
    request.templatePath = options.positional().value(0);
    // A report data file holds the template as well: saving rewrites it.
    request.saveTo = request.rpdPath.isEmpty() ? request.templatePath : request.rpdPath;
    request.saveIntoReportDataFile = !request.rpdPath.isEmpty() || isReportDataFile(request.saveTo);
    const QString named = request.templatePath.isEmpty() ? request.rpdPath : request.templatePath;
    request.reportName = options.value("--report-name", QFileInfo(named).completeBaseName());
    return request;
}

// The report object and what keeps its code loaded; the object goes first.
struct ReportObject {
    std::unique_ptr<com::ComponentRuntime> runtime;
    std::shared_ptr<IRPD> report;
};

// By ProgID, as every host creates it, when the component is registered in
// the registry store; otherwise the report object this program was built
// with, so that the window also opens from a build tree nobody registered.
Result<ReportObject> createReportObject() {
    ReportObject made;
    RegistryStore store(RegistryStore::defaultPath());
    auto tree = store.read();
    if (tree && com::findClassRegistration(tree.value(), kProgId)) {
        made.runtime = std::make_unique<com::ComponentRuntime>(store);
        auto created = made.runtime->create<IRPD>(kProgId);
        if (!created)
            return fail(QStringLiteral("%1 (registered in %2; register the current library again with kyreport register)")
                            .arg(created.error(), store.path()));
        made.report = created.value();
        return made;
    }
    auto report = std::make_shared<RPD>(std::make_shared<ReportSession>(), hostPrinters(),
                                        QCoreApplication::applicationDirPath());
    report->setPrintTargets(std::make_shared<SystemPrintTargets>());
    made.report = std::move(report);
    return made;
}

// The host's side of the window's events.
class HostEvents final : public IRPDEvents {
public:
    HostEvents(const WindowRequest& request, StreamPtr keptData, const Output& io)
        : request_(request), keptData_(std::move(keptData)), io_(io) {}

    bool quitRaised() const { return quit_; }

    void SaveFormat(QString&, QString&, StreamPtr& streamFormat, bool& isOk) override {
        if (!streamFormat) {
            io_.error(QStringLiteral("kyreport: the window saved no template; %1 is unchanged").arg(request_.saveTo));
            isOk = false;
            return;
        }
        // Into a report data file with the data it held, or as the template alone.
        const StreamPtr bytes = request_.saveIntoReportDataFile ? PackReportData(streamFormat, keptData_) : streamFormat;
        if (Status saved = bytes->saveToFile(request_.saveTo); !saved) {
            io_.error(QStringLiteral("kyreport: %1").arg(saved.error()));
            isOk = false;
            return;
        }
        say(QStringLiteral("saved %1").arg(request_.saveTo));
    }

    void SubmitReport(QString&, QString&, StreamPtr& streamRPD) override {
        if (request_.submitTo.isEmpty()) {
            say(QStringLiteral("submitted"));
            return;
        }
        if (Status written = streamRPD ? streamRPD->saveToFile(request_.submitTo) : fail(QStringLiteral("nothing was submitted"));
            !written) {
            io_.error(QStringLiteral("kyreport: %1").arg(written.error()));
            return;
        }
        say(QStringLiteral("submitted %1").arg(request_.submitTo));
    }

    void PrintReport(QString&, QString&, StreamPtr&) override { say(QStringLiteral("printed")); }

    void PrintToServer(QString&, QString&, QString& strServerPrinterName, std::int32_t intCopies, QString& strPages,
                       std::int32_t intColorMode, std::int32_t intPrintQuality, QString&) override {
        say(QStringLiteral("print to server: %1|%2|%3|%4|%5")
                .arg(strServerPrinterName)
                .arg(intCopies)
                .arg(strPages)
                .arg(intColorMode)
                .arg(intPrintQuality));
    }

    void Quit() override {
        quit_ = true;
        QCoreApplication::exit(exitOk);
    }

private:
    // Whoever runs the program (a test, a script) reads each line as it happens.
    void say(const QString& line) const {
        io_.print(line + u'\n');
        std::fflush(io_.out);
    }

    const WindowRequest& request_;
    StreamPtr keptData_;
    const Output& io_;
    bool quit_ = false;
};

Result<ReportDataParts> reportDataParts(const QString& path) {
    auto file = makeStream();
    if (Status read = file->loadFromFile(path); !read) return fail(read.error());
    return UnpackReportData(file);
}

// Checks a template; the exit status when it cannot be used.
std::optional<int> checkedTemplate(const QString& who, const QString& path, const StreamPtr& bytes, const Output& io) {
    if (Status loads = checkTemplate(path, bytes); !loads) {
        io.error(QStringLiteral("%1: %2").arg(who, loads.error()));
        return exitUsage;  // not a template that loads: status 2, as normalize says
    }
    return std::nullopt;
}

int openWindow(Mode mode, const QStringList& args, const Output& io, const std::function<void()>& startApplication) {
    const QString& usage = mode == Mode::view ? kViewUsage : mode == Mode::design ? kDesignUsage : kNewUsage;
    const QString who = QStringLiteral("kyreport ") + helpLine(usage).section(u' ', 0, 0);
    const auto parsed = parseRequest(mode, args);
    if (!parsed) {
        io.error(QStringLiteral("%1: %2\n%3").arg(who, parsed.error(), usage));
        return exitUsage;
    }
    const WindowRequest& request = parsed.value();

    StreamPtr templateBytes;
    if (!request.templatePath.isEmpty()) {
        auto read = templateOf(request.templatePath);
        if (!read) {
            io.error(QStringLiteral("%1: %2").arg(who, read.error()));
            return exitFailed;
        }
        templateBytes = read.value();
        if (const auto failed = checkedTemplate(who, request.templatePath, templateBytes, io)) return *failed;
    }
    // A report data file opened with --rpd, or saved into, keeps its data.
    StreamPtr keptData;
    StreamPtr reportFile;  // what ViewRPD/DesignRPD open
    if (request.saveIntoReportDataFile) {
        auto parts = reportDataParts(request.saveTo);
        if (!parts) {
            io.error(QStringLiteral("%1: %2").arg(who, parts.error()));
            return exitFailed;
        }
        keptData = parts->data;
        if (!request.rpdPath.isEmpty()) {
            // TEMPLATE, when given, is shown over the file's data.
            if (!templateBytes && parts->format) {
                templateBytes = parts->format;
                if (const auto failed = checkedTemplate(who, request.rpdPath, templateBytes, io)) return *failed;
            }
            reportFile = PackReportData(templateBytes, keptData);
        }
    }
    QString json;
    if (!request.jsonPath.isEmpty()) {
        auto text = readText(request.jsonPath);
        if (!text) {
            io.error(QStringLiteral("%1: %2").arg(who, text.error()));
            return exitFailed;
        }
        json = text.value();
    }

    startApplication();
    auto object = createReportObject();
    if (!object) {
        io.error(QStringLiteral("%1: %2").arg(who, object.error()));
        return exitFailed;
    }
    IRPD& report = *object->report;
    const auto events = std::make_shared<HostEvents>(request, keptData, io);
    // Only the report object's Quit ends the program, whatever windows come and go.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    try {
        report.advise(events);
        report.setAppName(request.appName);
        report.setReportName(request.reportName);
        report.setAllowDesign(request.allowDesign);
        report.setAllowSubmitRPT(request.allowSubmit);
        if (!json.isEmpty())
            if (const QString message = report.SetJsonData(json); !message.isEmpty())
                io.error(QStringLiteral("%1: %2: %3").arg(who, request.jsonPath, message));
        if (reportFile && mode == Mode::view) {
            report.ViewRPD(reportFile);
        } else if (reportFile) {
            report.DesignRPD(reportFile);
        } else {
            if (templateBytes) report.setFormatXMLStream(templateBytes);
            if (mode == Mode::view) report.ViewReport();
            else if (mode == Mode::design) report.DesignReport();
            else report.NewReport();
        }
    } catch (const ComError& error) {
        io.error(QStringLiteral("%1: %2").arg(who, error.message()));
        report.unadvise(events);
        return exitFailed;
    }
    if (!events->quitRaised()) QCoreApplication::exec();
    report.unadvise(events);
    // The closed window is deleted before its code may be unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    object->report.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitOk;
}

}  // namespace

std::vector<Command> windowCommands() {
    const auto runIn = [](Mode mode) {
        return [mode](const QStringList& args, const Output& io, const std::function<void()>& startApplication) {
            return openWindow(mode, args, io, startApplication);
        };
    };
    Command view{QStringLiteral("view"), helpLine(kViewUsage),
                 QStringLiteral("preview a report in the report window (--rpd: a report data file; --no-design: no "
                                "design mode; --submit: the submit button, --submit-to: where submitted reports go)"),
                 {}};
    view.runWindow = runIn(Mode::view);
    Command design{QStringLiteral("design"), helpLine(kDesignUsage),
                   QStringLiteral("design a template in the report window; saving writes TEMPLATE (with --rpd, the "
                                  "report data file)"),
                   {}};
    design.runWindow = runIn(Mode::design);
    Command create{QStringLiteral("new"), helpLine(kNewUsage),
                   QStringLiteral("design a new template in the report window; saving writes --out"), {}};
    create.runWindow = runIn(Mode::create);
    return {view, design, create};
}

}  // namespace ky::cli
