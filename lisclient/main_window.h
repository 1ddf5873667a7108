#pragma once
// frm_Main: the client's small status window, its launch state, the report
// object and the report flows. The window is a plain frameless top-level
// window above the others, with a transparent background, so only its text
// shows.

#include "lisclient/protocol/launch_link.h"
#include "lisclient/report_object.h"
#include "lisclient/service_client.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace ky::lisclient {

// The title of the client's message boxes.
inline constexpr char16_t kClientTitle[] = u"Ky_LIS_Client";

class ClientEvents;

class MainWindow final : public QWidget, public ClientWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // The start-up: status window, link, start-up requests. `commandLine`
    // is the link as the program received it.
    void start(const QString& commandLine);

    // Whether the program is ending, and its exit status (0 after Quit or
    // the user's exit, 1 after a failure).
    bool ending() const { return closing_; }
    int exitCode() const { return exitCode_; }

    // ProcessDesc: the same text on the three labels, shown at once.
    void setProcessDesc(const QString& text) override;
    QString processDesc() const;

    void SetReportData(const QString& strJsonData) override;
    void SetReportFormat(const QString& strXmlFormat, bool blnAllowPrintToServer, const QString& strServerPrinters) override;
    void OpenReport();

    void showMessage(const QString& text) override;
    void hideWindow() override { hide(); }
    void closeOnError() override { closeMainWindow(1); }
    // Aborts every request still running and ends the event loop; the pools
    // and the report object go in releaseAll, once nothing of them runs.
    void closeMainWindow(int exitCode);
    void releaseAll();

    // How the event loop is told to end (QCoreApplication::exit); for tests,
    // which have no loop of the program's own to end.
    void setEndProgram(std::function<void(int exitCode)> end) { endProgram_ = std::move(end); }

    // For tests.
    const LaunchState& launchState() const { return state_; }
    bool dataReady() const { return dataReady_; }
    IRPD* report() const { return report_.report.get(); }
    // The report object came from a registered component library.
    bool reportByProgId() const { return report_.runtime != nullptr; }

    // The report object's events.
    void R_FormOpenFinished();
    void R_SaveFormat(QString& ReportName, QString& strFormatXml, StreamPtr& streamFormat, bool& isOk);
    void R_PrintReport() {}
    void R_SubmitReport(QString& ReportName, QString& strFormatXml);
    void R_PrintToServer(QString& ReportName, QString& strXmlFormat, QString& strServerPrinterName, std::int32_t intCopies,
                         QString& strPages, std::int32_t intColorMode, std::int32_t intPrintQuality);
    void R_SaveWordDoc(QString& ReportName, QString& strDocBase64, bool& isOk);
    void R_Quit() { closeMainWindow(0); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Creates the report object when there is none; false (after the
    // message, the program ending) when it cannot be made.
    bool ensureReport();
    // Runs a call into the report object; a failure is shown and ends the program.
    template <class Call>
    bool guarded(const Call& call);
    // A synchronous save and the answer rules of saves.
    void saveSynchronously(const SoapCall& call, bool& isOk);

    std::array<QLabel*, 3> labels_{};
    ServiceClient client_;
    LaunchState state_;
    ReportObject report_;
    std::shared_ptr<ClientEvents> events_;
    bool dataReady_ = false;
    bool opened_ = false;
    bool closing_ = false;
    int exitCode_ = 0;
    std::function<void(int)> endProgram_;
};

}  // namespace ky::lisclient
