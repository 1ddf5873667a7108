// kyreport word: a Word document opened through the report object's Word
// bridge, filled from JSON data as the laboratory client fills it; every save
// in the word processor writes the document back to DOC (or --out). With
// --save the document is saved once as a user's save would and closed, with
// no person in front of it (the office then runs without a window).

#include "tools/kyreport/command.h"
#include "tools/kyreport/option_parser.h"
#include "tools/kyreport/report_inputs.h"

#include "platform/base64.h"
#include "platform/byte_stream.h"
#include "platform/com_error.h"
#include "report/api/rpd.h"
#include "report/word/word_bridge.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace ky::cli {
namespace {

const QString kWordUsage =
    QStringLiteral("usage: kyreport word DOC [--data DATA.json] [--no-fill] [--out FILE] [--save]");

class WordHostEvents final : public IRPDEvents {
public:
    WordHostEvents(QString saveTo, const Output& io) : saveTo_(std::move(saveTo)), io_(io) {}

    void SaveWordDoc(QString&, std::int16_t& intPageCount, QString& strDocBase64, bool& isOk) override {
        const Result<QByteArray> bytes = decodeBase64(strDocBase64);
        Status written = bytes ? makeStream(bytes.value())->saveToFile(saveTo_) : fail(bytes.error());
        if (!written) {
            io_.error(QStringLiteral("kyreport word: %1").arg(written.error()));
            isOk = false;
            return;
        }
        ++saves;
        io_.print(QStringLiteral("saved %1 (%2 pages)\n").arg(saveTo_).arg(intPageCount));
        std::fflush(io_.out);
    }
    void Quit() override {
        quit = true;
        QCoreApplication::exit(exitOk);
    }

    int saves = 0;
    bool quit = false;

private:
    QString saveTo_;
    const Output& io_;
};

int runWord(const QStringList& args, const Output& io) {
    const OptionParser options(args, {"--data", "--out"}, {"--no-fill", "--save"});
    if (!options.ok() || options.positional().size() != 1) {
        io.error(QStringLiteral("kyreport word: %1\n%2")
                     .arg(options.ok() ? QStringLiteral("one document is needed") : options.error(), kWordUsage));
        return exitUsage;
    }
    const QString documentPath = options.positional().front();
    QFile document(documentPath);
    if (!document.open(QIODevice::ReadOnly)) {
        io.error(QStringLiteral("kyreport word: cannot read %1").arg(documentPath));
        return exitFailed;
    }
    const QByteArray bytes = document.readAll();
    QString json;
    if (options.has("--data")) {
        auto text = readText(options.value("--data"));
        if (!text) {
            io.error(QStringLiteral("kyreport word: %1").arg(text.error()));
            return exitFailed;
        }
        json = text.value();
    }
    const bool unattended = options.has("--save");
    // Without a person the office needs no window.
    if (unattended) qputenv("KY_WORD_HEADLESS", "1");

    // The report object this program was built with: --save acts for the
    // user through its bridge.
    auto report = std::make_unique<RPD>(std::make_shared<ReportSession>(), hostPrinters(),
                                        QCoreApplication::applicationDirPath());
    const auto events = std::make_shared<WordHostEvents>(options.value("--out", documentPath), io);
    report->advise(events);
    int status = exitOk;
    try {
        if (!json.isEmpty())
            if (const QString message = report->SetJsonData(json); !message.isEmpty())
                io.error(QStringLiteral("kyreport word: %1: %2").arg(options.value("--data"), message));
        if (!report->SetWordBase64Data(encodeBase64(bytes))) throw ComError(QStringLiteral("the document was not stored"));
        report->LoadWordDoc(!options.has("--no-fill"));
        report->WordActive();
        if (unattended) {
            word::WordBridge& bridge = *report->wordBridge();
            if (Status saved = bridge.saveAsUser(); !saved) throw ComError(saved.error());
            // The save's event arrives through the event loop; the document is
            // closed once it has been written.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (events->saves == 0) return;
                poll.stop();
                if (Status closed = bridge.closeDocument(); !closed) QCoreApplication::exit(exitFailed);
            });
            poll.start(20);
            QTimer::singleShot(120000, [&] {
                io.error(QStringLiteral("kyreport word: the office did not save the document within 120 s"));
                QCoreApplication::exit(exitFailed);
            });
            if (!events->quit) status = QCoreApplication::exec();
            if (events->saves == 0) status = exitFailed;
        } else if (!events->quit) {
            status = QCoreApplication::exec();
        }
    } catch (const ComError& error) {
        io.error(QStringLiteral("kyreport word: %1").arg(error.message()));
        status = exitFailed;
    }
    report->unadvise(events);
    report.reset();
    return status;
}

}  // namespace

std::vector<Command> wordCommands() {
    Command word;
    word.name = QStringLiteral("word");
    word.usage = helpLine(kWordUsage);
    word.summary = QStringLiteral(
        "open a Word document in the office's word processor, its [field] placeholders filled from --data "
        "(--no-fill: as it is); each save writes DOC or --out; --save: save once and close");
    word.run = runWord;
    return {word};
}

}  // namespace ky::cli
