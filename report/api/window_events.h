#pragma once
// The report object's listener on its window: each window event becomes the
// report object's own event for its host. One relay per window, owned by the
// window, so it lives exactly as long as the window does; the report object
// may be released first (by a host's Quit handler, say), and later events
// then reach no one.

#include "report/api/rpd_interface.h"
#include "report/designer/window/design_window.h"

#include <QObject>

#include <memory>

namespace ky {

class RPD;

// What a report object and the relays of its windows share.
struct WindowLink {
    RPD* report = nullptr;  // nothing once the report object is gone
    int relaying = 0;       // events being relayed now (the window is on the call stack)
};

class WindowEventRelay final : public QObject, public designer::DesignWindowEvents {
public:
    explicit WindowEventRelay(std::shared_ptr<WindowLink> link);
    ~WindowEventRelay() override;

    // Relays alive in this module: while there are any, windows made by its
    // code exist and the code must stay loaded.
    static int alive();

    // The window whose events these are, set once it exists.
    void setWindow(designer::DesignWindow* window) { window_ = window; }

    void frmClose() override;
    void XMlSave(const QString& xml, const StreamPtr& stream, bool& isOk) override;
    void PrintReport(const QString& xml, const StreamPtr& stream) override;
    void SubmitReport(const QString& xml, const StreamPtr& stream) override;
    void PrintToServer(const QString& xml) override;

private:
    // Raises a print or submit event of the report object with its report name.
    void relayReport(const QString& xml, const StreamPtr& stream, void (IRPDEvents::*event)(QString&, QString&, StreamPtr&));

    std::shared_ptr<WindowLink> link_;
    designer::DesignWindow* window_ = nullptr;
};

// The server printer's name as the host knows it: the print dialog lists
// server printers with a prefix of its own.
QString serverPrinterName(QString listed);

}  // namespace ky
