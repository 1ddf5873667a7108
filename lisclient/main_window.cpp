/*
 * Runs the client's small status window. It reads the launch link, posts the data and template
 * requests, and opens the report object once through OpenReport after both answers are stored by
 * SetReportData and SetReportFormat, in either order. The report object's events reach the window
 * through ClientEvents, which forwards them to the R_ handlers until it is detached. Every status
 * text runs pending events, so answers, events and closing can arrive in the middle of another
 * handler. For that reason closing_, dataReady_, formatReady and opened_ are checked again after
 * each status text. Failures are shown and then end the client through closeMainWindow; releaseAll
 * frees the pools, the events and the report object, in that order.
 */
#include "lisclient/main_window.h"

#include "lisclient/client_log.h"
#include "lisclient/protocol/soap_answer.h"
#include "platform/com_error.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QMessageBox>
#include <QScreen>

#include <exception>

namespace ky::lisclient {

// The report object's events, passed on to the main window while it is there.
class ClientEvents final : public IRPDEvents {
public:
    // window_ does not own the window. After detach it is null, so events that arrive once
    // releaseAll has run are dropped instead of reaching a window that is going away.
    explicit ClientEvents(MainWindow* window) : window_(window) {}
    void detach() { window_ = nullptr; }

    void FormOpenFinished() override {
        if (window_) window_->R_FormOpenFinished();
    }
    void SaveFormat(QString& ReportName, QString& strFormatXml, StreamPtr& streamFormat, bool& isOk) override {
        if (window_) window_->R_SaveFormat(ReportName, strFormatXml, streamFormat, isOk);
    }
    void PrintReport(QString&, QString&, StreamPtr&) override {
        if (window_) window_->R_PrintReport();
    }
    void SubmitReport(QString& ReportName, QString& strFormatXml, StreamPtr&) override {
        if (window_) window_->R_SubmitReport(ReportName, strFormatXml);
    }
    void Quit() override {
        if (window_) window_->R_Quit();
    }
    void PrintToServer(QString& ReportName, QString& strXmlFormat, QString& strServerPrinterName, std::int32_t intCopies,
                       QString& strPages, std::int32_t intColorMode, std::int32_t intPrintQuality, QString&) override {
        if (window_)
            window_->R_PrintToServer(ReportName, strXmlFormat, strServerPrinterName, intCopies, strPages, intColorMode,
                                     intPrintQuality);
    }
    void SaveWordDoc(QString& ReportName, std::int16_t&, QString& strDocBase64, bool& isOk) override {
        if (window_) window_->R_SaveWordDoc(ReportName, strDocBase64, isOk);
    }

private:
    MainWindow* window_;
};

namespace {

// Wraps a null-terminated UTF-16 constant, such as kClientTitle, as a QString.
QString text(const char16_t* chinese) { return QString::fromUtf16(chinese); }

}  // namespace

// The window is frameless and stays on top, and only its labels are painted over a translucent
// background.
MainWindow::MainWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), client_(*this) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(text(kClientTitle));
    setAccessibleName(text(kClientTitle));
    resize(520, 40);
    // Three labels with the same text: two dark ones a pixel off each side
    // outline the light one on top, so the text reads over any background.
    const std::array<QPoint, 3> offsets{QPoint(1, 1), QPoint(-1, -1), QPoint(0, 0)};
    const std::array<QString, 3> colours{QStringLiteral("#202020"), QStringLiteral("#202020"), QStringLiteral("#ffffff")};
    for (size_t i = 0; i < labels_.size(); ++i) {
        auto* label = new QLabel(this);
        // Each label is inset 8 pixels on every side and then shifted by its offset. In the 520x40
        // window that gives 504x24, with the dark copies at (9,9) and (7,7).
        label->setGeometry(QRect(QPoint(8, 8) + offsets[i], QSize(width() - 16, height() - 16)));
        label->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(colours[i]));
        label->setTextFormat(Qt::PlainText);
        labels_[i] = label;
    }
    // Centred on the primary screen, when there is one.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// releaseAll also runs from main before the window is destroyed. Its events and report steps check
// their pointers first, so the second call skips them.
MainWindow::~MainWindow() { releaseAll(); }

// This is where re-entry happens. Answers, report events and a close can all be handled inside
// processEvents, so every caller checks closing_ afterwards.
void MainWindow::setProcessDesc(const QString& desc) {
    logStatus(desc);
    for (QLabel* label : labels_) label->setText(desc);
    // Shown at once; the user's clicks wait for the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// All three labels hold the same text; the last one is the light label on top.
QString MainWindow::processDesc() const { return labels_.back()->text(); }

void MainWindow::showMessage(const QString& message) {
    logMessage(message);
    QMessageBox box(QMessageBox::NoIcon, text(kClientTitle), message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // the server's and the link's text, never markup
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// The state and pools are reset before the link is read. A refused link shows its message and
// exits with 1. The data request is always posted, while the template request is posted only when
// the link asks for a template.
void MainWindow::start(const QString& commandLine) {
    setProcessDesc(QStringLiteral("请稍后，正在解析参数......"));
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    state_ = LaunchState();
    client_.resetPools();

    const LinkReading reading = readLaunchLink(commandLine);
    if (reading.outcome != LinkReading::Outcome::ok) {
        showMessage(reading.message);
        closeMainWindow(1);
        return;
    }
    state_ = reading.state;
    setProcessDesc(QStringLiteral("解析参数成功，发送获取数据请求......"));
    if (closing_) return;
    if (!state_.dataOperation) {
        showMessage(text(kInvalidDataKind));
        closeMainWindow(1);
        return;
    }
    client_.post(state_.serviceUrl, dataRequest(state_), true, true);
    if (state_.hasTemplate()) {
        setProcessDesc(QStringLiteral("解析参数成功，发送获取报表格式请求......"));
        if (closing_) return;
        client_.post(state_.serviceUrl, templateRequest(state_), true, true);
    }
}

// Runs call. A ComError or std::exception shows its message, closes the client with exit code 1
// and returns false. Exceptions of any other type are not caught here.
template <class Call>
bool MainWindow::guarded(const Call& call) {
    QString failure;
    try {
        call();
        return true;
    } catch (const ComError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    showMessage(failure);
    closeMainWindow(1);
    return false;
}

// Creates the report object on first use. Both SetReportData and SetReportFormat call this, so
// whichever answer arrives first creates it. If creation fails, the error is shown and the client
// exits with 1.
bool MainWindow::ensureReport() {
    if (report_.report) return true;
    auto made = createReportObject();
    if (!made) {
        showMessage(made.error());
        closeMainWindow(1);
        return false;
    }
    report_ = std::move(made.value());
    events_ = std::make_shared<ClientEvents>(this);
    return guarded([&] {
        report_.report->advise(events_);
        // The object's window shows the client's icon, when it has one.
        const QIcon icon = windowIcon();
        // With no window icon, the object keeps its own icon.
        if (icon.isNull()) return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icon.pixmap(32, 32).save(&buffer, "PNG");
        report_.report->setIcon(makeStream(png));
    });
}

// The status text depends on whether the format has already arrived. A non-empty message from
// SetJsonData is a refusal: it is shown and the client exits with 1.
void MainWindow::SetReportData(const QString& strJsonData) {
    if (closing_) return;
    setProcessDesc(state_.formatReady ? QStringLiteral("数据获取成功，解析数据和格式......")
                                      : QStringLiteral("数据获取成功，等待报表格式......"));
    if (closing_ || !ensureReport()) return;
    QString message;
    if (!guarded([&] { message = report_.report->SetJsonData(strJsonData); })) return;
    if (!message.isEmpty()) {
        showMessage(message);
        closeMainWindow(1);
        return;
    }
    // Ready before the status text lets events run: a template answer handled
    // there finds the data and says so.
    dataReady_ = true;
    setProcessDesc(state_.formatReady ? QStringLiteral("设置报表数据和格式成功，打开预览界面......")
                                      : QStringLiteral("设置报表数据成功，仍在等待报表格式......"));
    if (closing_) return;
    OpenReport();
}

// Whichever half arrives second triggers OpenReport. If this half is first, OpenReport returns
// because dataReady_ is still false.
void MainWindow::SetReportFormat(const QString& strXmlFormat, bool blnAllowPrintToServer, const QString& strServerPrinters) {
    if (closing_) return;
    setProcessDesc(dataReady_ ? QStringLiteral("格式获取成功，解析数据和格式......")
                              : QStringLiteral("格式获取成功，等待报表数据......"));
    if (closing_ || !ensureReport()) return;
    IRPD& report = *report_.report;
    // In Word mode printing to the server is turned off. formatReady follows what
    // SetWordBase64Data returns, so a document that was not stored keeps OpenReport waiting.
    if (state_.wordMode) {
        // The template field carries the Word document as base64.
        bool stored = false;
        if (!guarded([&] {
                report.setAllowPrintToServer(false);
                report.setServerPrinterNames(QString());
                stored = report.SetWordBase64Data(strXmlFormat);
            }))
            return;
        state_.formatReady = stored;
    } else {
        if (!guarded([&] {
                report.setAllowPrintToServer(blnAllowPrintToServer);
                report.setServerPrinterNames(strServerPrinters);
                report.setFormatXMLString(strXmlFormat);
            }))
            return;
        state_.formatReady = true;
    }
    setProcessDesc(dataReady_ ? QStringLiteral("设置报表数据和格式成功，打开预览界面......")
                              : QStringLiteral("设置报表格式成功，仍在等待报表数据......"));
    OpenReport();
}

void MainWindow::OpenReport() {
    // Both halves may arrive while a status text lets events run: the report opens once.
    if (closing_ || opened_ || !state_.formatReady || !dataReady_) return;
    // Set before any status text runs events, so a re-entrant OpenReport returns at the check
    // above.
    opened_ = true;
    IRPD& report = *report_.report;
    if (state_.wordMode) {
        // The office may take a while to start the first time.
        setProcessDesc(QStringLiteral("正在打开Word文档......"));
        if (closing_) return;
        guarded([&] { report.LoadWordDoc(!state_.designMode); });
        return;
    }
    if (!guarded([&] {
            report.setAllowDesign(true);
            // Submitting is allowed only in test mode; designing is always allowed.
            report.setAllowSubmitRPT(state_.testMode);
        }))
        return;
    // With a template the report opens for design or for viewing; without one a new template is
    // started.
    if (state_.hasTemplate()) {
        setProcessDesc(QStringLiteral("报表格式和数据准备完毕，正在生成预览......"));
        if (closing_) return;
        guarded([&] {
            if (state_.designMode) report.DesignReport();
            else report.ViewReport();
        });
    } else {
        setProcessDesc(QStringLiteral("数据准备完毕，新建报表模板......"));
        if (closing_) return;
        guarded([&] { report.NewReport(); });
    }
}

// The report window becomes slightly translucent (245/255), and the client drops its stay-on-top
// flag and minimises. A ComError from WordActive is ignored.
void MainWindow::R_FormOpenFinished() {
    if (!report_.report) return;
    const std::int32_t handle = report_.report->hWnd();
    if (handle > 0)
        if (QWidget* window = QWidget::find(static_cast<WId>(handle))) window->setWindowOpacity(245.0 / 255.0);
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    showMinimized();
    try {
        report_.report->WordActive();
    } catch (const ComError&) {
        // The office has gone; its Quit ends the client.
    }
}

// Posts the request and waits for the answer. isOk becomes false with no request, no answer,
// closing during the wait, a non-200 status or a false result. An answer that cannot be read or is
// not this call's answer leaves isOk unchanged.
void MainWindow::saveSynchronously(const SoapCall& call, bool& isOk) {
    XmlHttpRequest* request = client_.post(state_.serviceUrl, call, false, false);
    // The client may be ending while it waits (the report window closed):
    // the save did not happen, and nothing more is shown.
    if (!request || !waitForAnswer(*request) || closing_) {
        isOk = false;
        return;
    }
    if (request->status() != 200) {
        // Why it failed, before the save's own words.
        if (request->status() == 0) setProcessDesc(httpFailureStatus(0, request->statusText()));
        isOk = false;
        setProcessDesc(QStringLiteral("保存报表失败"));
        return;
    }
    const auto element = ReadSoapResponse(request->responseBody());
    // The body is released once it has been read; everything after this uses the element.
    request->releaseBody();
    if (!element) return;
    const auto answer = matchAnswerOf(*element, call.operation, Qt::CaseInsensitive);
    if (!answer) return;  // another answer: isOk stays as it was
    if (answer->result) {
        setProcessDesc(QStringLiteral("保存报表成功！"));
        // Later saves send the template id the service returned.
        if (call.operation == Operation::SaveRPX) state_.templateId = answer->field(QStringLiteral("strTemplateID"));
    } else {
        isOk = false;
        setProcessDesc(QStringLiteral("保存报表失败"));
        showMessage(answer->error);
    }
}

// The status window is shown only while the save runs, then hidden again.
void MainWindow::R_SaveFormat(QString& ReportName, QString& strFormatXml, StreamPtr&, bool& isOk) {
    if (closing_) return;
    show();
    setProcessDesc(QStringLiteral("保存报表......"));
    saveSynchronously({Operation::SaveRPX,
                       {{QStringLiteral("strSessionID"), state_.sessionId},
                        {QStringLiteral("strParentID"), state_.parentId},
                        {QStringLiteral("strTemplateID"), state_.templateId},
                        {QStringLiteral("strRptName"), ReportName},
                        {QStringLiteral("strFormatXml"), strFormatXml}}},
                      isOk);
    hide();
}

// In design mode the document is saved as the template, with its base64 text sent as strFormatXml.
// Otherwise it is submitted for the record. Either way the window is minimised again afterwards.
void MainWindow::R_SaveWordDoc(QString& ReportName, QString& strDocBase64, bool& isOk) {
    if (closing_) return;
    showNormal();
    setProcessDesc(QStringLiteral("保存报表......"));
    if (state_.designMode)
        saveSynchronously({Operation::SaveRPX,
                           {{QStringLiteral("strSessionID"), state_.sessionId},
                            {QStringLiteral("strParentID"), state_.parentId},
                            {QStringLiteral("strTemplateID"), state_.templateId},
                            {QStringLiteral("strRptName"), ReportName},
                            {QStringLiteral("strFormatXml"), strDocBase64}}},
                          isOk);
    else
        saveSynchronously({Operation::ClientSubmitDoc,
                           {{QStringLiteral("strSessionID"), state_.sessionId},
                            {QStringLiteral("strRecordID"), state_.recordId},
                            {QStringLiteral("strDataType"), state_.dataKind},
                            {QStringLiteral("strTemplateID"), state_.templateId},
                            {QStringLiteral("strRptName"), ReportName},
                            {QStringLiteral("strDocBase64"), strDocBase64}}},
                          isOk);
    showMinimized();
}

// Posted without waiting for the answer and without a status text.
void MainWindow::R_SubmitReport(QString& ReportName, QString& strFormatXml) {
    if (closing_) return;
    client_.post(state_.serviceUrl,
                 {Operation::ClientSubmitRPX,
                  {{QStringLiteral("strSessionID"), state_.sessionId},
                   {QStringLiteral("strTemplateID"), state_.templateId},
                   {QStringLiteral("strRecordID"), state_.recordId},
                   {QStringLiteral("strDataType"), state_.dataKind},
                   {QStringLiteral("strRptName"), ReportName},
                   {QStringLiteral("strFormatXml"), strFormatXml}}},
                 true, false);
}

void MainWindow::R_PrintToServer(QString& ReportName, QString& strXmlFormat, QString& strServerPrinterName,
                                 std::int32_t intCopies, QString& strPages, std::int32_t intColorMode,
                                 std::int32_t intPrintQuality) {
    if (closing_) return;
    show();
    setProcessDesc(QStringLiteral("正在将报表发往服务器....."));
    if (closing_) return;
    client_.post(state_.serviceUrl,
                 {Operation::ServerPrintRPD,
                  {{QStringLiteral("strSessionID"), state_.sessionId},
                   {QStringLiteral("strRecordID"), state_.recordId},
                   {QStringLiteral("strDataType"), state_.dataKind},
                   {QStringLiteral("strRptName"), ReportName},
                   {QStringLiteral("strFormatXml"), strXmlFormat},
                   {QStringLiteral("strPrinterName"), strServerPrinterName},
                   {QStringLiteral("intCopies"), intCopies},
                   {QStringLiteral("strPages"), strPages},
                   {QStringLiteral("intColorMode"), intColorMode},
                   {QStringLiteral("intPrintQuality"), intPrintQuality}}},
                 true, false);
}

// The default button is No. Yes exits with 0; No only minimises the window.
void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    const QString question = QStringLiteral("是否退出?");
    logMessage(question);
    QMessageBox box(QMessageBox::Question, text(kClientTitle), question, QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes) closeMainWindow(0);
    else showMinimized();
}

// Closing the window is an ordinary exit with code 0.
void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    closeMainWindow(0);
}

void MainWindow::closeMainWindow(int exitCode) {
    // Only the first call counts. For example, a failure that closes with 1 and the close event
    // that follows with 0 still leave exit code 1.
    if (closing_) return;
    closing_ = true;
    exitCode_ = exitCode;
    client_.abortAll();
    hide();
    // endProgram_ replaces leaving the event loop when it is set.
    if (endProgram_) endProgram_(exitCode);
    else QCoreApplication::exit(exitCode);
}

void MainWindow::releaseAll() {
    client_.releasePools();
    // Detached before unadvise, so no event reaches the window during teardown.
    if (events_) events_->detach();
    if (report_.report) {
        report_.report->unadvise(events_);
        // The report window is deleted before the component's code may be unloaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report_.report.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The runtime is released last, after the report object and its deleted windows are gone.
    report_.runtime.reset();
}

}  // namespace ky::lisclient
