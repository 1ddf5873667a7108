#pragma once
// A design window over an example report, its events recorded, and a way
// to answer the modal dialog a command opens.

#include "report/data/json_to_record_sets.h"
#include "report/designer/window/design_window.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <functional>
#include <memory>

namespace ky::designer::window_testing {

struct RecordedEvents final : DesignWindowEvents {
    QStringList raised;
    bool vetoSave = false;
    StreamPtr lastStream;
    void frmClose() override { raised << QStringLiteral("frmClose"); }
    void XMlSave(const QString&, const StreamPtr& stream, bool& isOk) override {
        raised << QStringLiteral("XMlSave");
        lastStream = stream;
        if (vetoSave) isOk = false;
    }
    void PrintReport(const QString&, const StreamPtr& stream) override {
        raised << QStringLiteral("PrintReport");
        lastStream = stream;
    }
    void SubmitReport(const QString&, const StreamPtr& stream) override {
        raised << QStringLiteral("SubmitReport");
        lastStream = stream;
    }
    void PrintToServer(const QString&) override { raised << QStringLiteral("PrintToServer"); }
};

inline StreamPtr fileStream(const QString& path) {
    auto stream = makeStream();
    static_cast<void>(stream->loadFromFile(path));
    return stream;
}

// The session's record sets from a JSON data file of the examples.
inline void loadJsonData(ReportSession& session, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    JsonToRPD_Rst converter;
    if (!converter.ParseStringToRPDRs(QString::fromUtf8(file.readAll())).isEmpty()) return;
    for (int i = 0; i < converter.RPDRecordsetCount(); ++i)
        if (auto slot = converter.RPDRecordset(i)) static_cast<void>(session.recordSets.addRPDData(slot.get()));
    static_cast<void>(buildMainFieldLists(session.recordSets, session.mainFieldLists));
}

struct WindowUnderTest {
    std::shared_ptr<ReportSession> session = std::make_shared<ReportSession>();
    std::shared_ptr<FixedPrinterService> printers = std::make_shared<FixedPrinterService>(QStringList{QStringLiteral("Office")});
    RecordedEvents events;
    std::unique_ptr<DesignWindow> window;

    // The example report `name` with its data, design allowed or not.
    explicit WindowUnderTest(const QString& name = QStringLiteral("blood_routine"), bool allowDesign = true, bool submit = false,
                             const QString& settingsFile = {}) {
        session->reportName = name;
        session->appName = QStringLiteral("KyReport");
        session->allowDesign = allowDesign;
        loadJsonData(*session, QStringLiteral(KY_EXAMPLES_DIR "/data/%1.json").arg(name));
        window = std::make_unique<DesignWindow>(WindowServices{session, printers, nullptr, {}, settingsFile}, &events);
        window->blnShowSubmitRPTbtn = submit;
        window->load();
        window->LoadRPX(fileStream(QStringLiteral(KY_EXAMPLES_DIR "/templates/%1.rpx").arg(name)));
    }
};

// Runs `answer` on the next modal dialog that opens within five seconds.
// The watch ends with the returned timer, so a dialog one test expected and
// never saw cannot be answered in the next.
[[nodiscard]] inline std::unique_ptr<QTimer> answerNextModal(std::function<void(QWidget*)> answer) {
    auto timer = std::make_unique<QTimer>();
    QTimer* watch = timer.get();
    auto waited = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, [watch, answer, waited] {
        *waited += watch->interval();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            watch->stop();
            answer(modal);
        } else if (*waited > 5000) {
            watch->stop();
        }
    });
    watch->start(10);
    return timer;
}

}  // namespace ky::designer::window_testing
