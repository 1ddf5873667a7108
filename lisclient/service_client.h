#pragma once
// The client's side of the report service: the request and handler pools,
// posting envelopes, and XmlHttpAsync, the completion handler that turns an
// answer into the main window's next step.

#include "lisclient/protocol/service_operations.h"
#include "lisclient/xml_http_request.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace ky::lisclient {

// What a completion handler asks of the main window.
class ClientWindow {
public:
    virtual ~ClientWindow() = default;
    virtual void SetReportData(const QString& strJsonData) = 0;
    virtual void SetReportFormat(const QString& strXmlFormat, bool blnAllowPrintToServer, const QString& strServerPrinters) = 0;
    // ProcessDesc: the status text.
    virtual void setProcessDesc(const QString& text) = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void hideWindow() = 0;
    // Closes the main window after a failure, which ends the program.
    virtual void closeOnError() = 0;
};

// The status text of an HTTP failure: "出错了！错误号" + status + "，" + text.
QString httpFailureStatus(int status, const QString& statusText);
// The message of an HTTP failure: "服务器错误:" + status + line break + text.
QString httpFailureMessage(int status, const QString& statusText);

class XmlHttpAsync final : public QObject {
    Q_OBJECT
public:
    explicit XmlHttpAsync(ClientWindow& window) : window_(window) {}

    QPointer<XmlHttpRequest> XmlHttpObj;
    bool ErrToExit = false;

    // Acts once the request is done, then lets go of it.
    void Calc();

private:
    void handleAnswer(const QByteArray& body);
    ClientWindow& window_;
};

class ServiceClient {
public:
    explicit ServiceClient(ClientWindow& window);
    ~ServiceClient();

    // The pools start with one empty slot each.
    void resetPools();
    // Aborts every request still running; no completion handler runs after it.
    void abortAll();
    // Aborts and empties the pools; never from a completion handler.
    void releasePools();

    // Posts the envelope; asynchronous requests get a completion handler.
    XmlHttpRequest* PostSoapRequest(const QString& serviceUrl, const QString& envelope, bool async, bool errToExit);
    // BuildSoapRequest in the service namespace, then PostSoapRequest.
    XmlHttpRequest* post(const QString& serviceUrl, const SoapCall& call, bool async, bool errToExit);

    QNetworkAccessManager& network() { return network_; }

private:
    ClientWindow& window_;
    QNetworkAccessManager network_;
    std::vector<std::unique_ptr<XmlHttpRequest>> requests_;
    std::vector<std::unique_ptr<XmlHttpAsync>> handlers_;
};

}  // namespace ky::lisclient
