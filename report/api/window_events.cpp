/*
 * Turns a window's events into its report object's host events through the shared WindowLink, so a
 * report object released early leaves later events with no one to reach. Each handler keeps its
 * own reference to the link, counts itself in the link's relaying for its duration, does nothing
 * once the report is gone, and otherwise raises the matching event on every sink.
 */
#include "report/api/window_events.h"

#include "report/api/rpd.h"

namespace ky {

namespace {

// Only the user-interface thread makes and ends windows.
int relaysAlive = 0;

// Counts an event being relayed for as long as it runs.
class Relaying {
public:
    explicit Relaying(WindowLink& link) : link_(link) { ++link_.relaying; }
    ~Relaying() { --link_.relaying; }
    Relaying(const Relaying&) = delete;
    Relaying& operator=(const Relaying&) = delete;

private:
    WindowLink& link_;
};

}  // namespace

// Removes every occurrence of the prefix, e.g. "服务器上的_Office1" becomes "Office1".
QString serverPrinterName(QString listed) { return listed.remove(QStringLiteral("服务器上的_")); }

WindowEventRelay::WindowEventRelay(std::shared_ptr<WindowLink> link) : link_(std::move(link)) { ++relaysAlive; }

WindowEventRelay::~WindowEventRelay() { --relaysAlive; }

int WindowEventRelay::alive() { return relaysAlive; }

void WindowEventRelay::frmClose() {
    // The local copy keeps the link and its counter alive even if the relay is deleted while the
    // event runs.
    const std::shared_ptr<WindowLink> link = link_;
    Relaying relaying(*link);
    if (!link->report) return;
    // The window stops being the report's before Quit is raised, since a Quit handler may release
    // the report object.
    link->report->dropWindow(window_);
    link->report->raise([](IRPDEvents& sink) { sink.Quit(); });
}

void WindowEventRelay::XMlSave(const QString& xml, const StreamPtr& stream, bool& isOk) {
    const std::shared_ptr<WindowLink> link = link_;
    Relaying relaying(*link);
    RPD* report = link->report;
    if (!report) return;
    // What the window saved is the template from now on, for printing and
    // output as well.
    report->setFormatXMLStream(stream);
    QString name = report->session_->reportName;
    QString text = xml;
    // Read after setFormatXMLStream, so sinks get the template as the report now holds it.
    StreamPtr saved = report->templateStream_;
    report->raise([&](IRPDEvents& sink) {
        // Each sink gets its own copy of the pointer, while name, text and isOk are shared, so
        // changes to those carry on to the next sink.
        StreamPtr handed = saved;
        sink.SaveFormat(name, text, handed, isOk);
    });
}

void WindowEventRelay::PrintReport(const QString& xml, const StreamPtr& stream) { relayReport(xml, stream, &IRPDEvents::PrintReport); }

void WindowEventRelay::SubmitReport(const QString& xml, const StreamPtr& stream) { relayReport(xml, stream, &IRPDEvents::SubmitReport); }

void WindowEventRelay::relayReport(const QString& xml, const StreamPtr& stream, void (IRPDEvents::*event)(QString&, QString&, StreamPtr&)) {
    const std::shared_ptr<WindowLink> link = link_;
    Relaying relaying(*link);
    if (!link->report) return;
    QString name = link->report->session_->reportName;
    QString text = xml;
    link->report->raise([&](IRPDEvents& sink) {
        StreamPtr handed = stream;
        (sink.*event)(name, text, handed);
    });
}

void WindowEventRelay::PrintToServer(const QString& xml) {
    const std::shared_ptr<WindowLink> link = link_;
    Relaying relaying(*link);
    if (!link->report) return;
    const ServerPrintSelection& chosen = link->report->session_->serverPrint;
    QString name = link->report->session_->reportName;
    QString text = xml;
    QString printer = serverPrinterName(chosen.printerName);
    QString pages = chosen.pages;
    const std::int32_t copies = chosen.copies, colorMode = chosen.colorMode, quality = chosen.printQuality;
    link->report->raise([&](IRPDEvents& sink) {
        // A fresh, empty reply for each sink; whatever a sink writes here is not read back.
        QString returnInfo;
        sink.PrintToServer(name, text, printer, copies, pages, colorMode, quality, returnInfo);
    });
}

}  // namespace ky
