/*
 * Posts SOAP envelopes through pooled XmlHttpRequest objects, and each asynchronous post is paired
 * with a pooled XmlHttpAsync handler. When a request reaches ready state 4, Calc reads its status
 * and body and lets go of it. A 200 body then goes to handleAnswer; any other status is shown on
 * the ClientWindow. handleAnswer matches the answer to its operation and calls the window method
 * for that operation. releasePools deletes handlers, so it must not run from inside one.
 */
#include "lisclient/service_client.h"

#include "lisclient/protocol/soap_answer.h"
#include "lisclient/protocol/soap_envelope.h"

namespace ky::lisclient {

namespace {

// The first empty slot, or a new one at the end, takes a new object.
template <class T, class Make>
T* takeSlot(std::vector<std::unique_ptr<T>>& pool, const Make& make) {
    // The null slot left by resetPools is filled first; after that the pool grows, because nothing
    // here empties a slot again.
    for (auto& slot : pool)
        if (!slot) return (slot = make()).get();
    pool.push_back(make());
    return pool.back().get();
}

}  // namespace

QString httpFailureStatus(int status, const QString& statusText) {
    // A request that timed out or failed before any HTTP answer shows status 0 here, with its own
    // text.
    return QStringLiteral("出错了！错误号%1，%2").arg(status).arg(statusText);
}

QString httpFailureMessage(int status, const QString& statusText) {
    return QStringLiteral("服务器错误:%1\n%2").arg(status).arg(statusText);
}

void XmlHttpAsync::Calc() {
    XmlHttpRequest* request = XmlHttpObj;
    // A null pointer means the request was deleted or already handled by this handler.
    if (!request || request->readyState() != XmlHttpRequest::done) return;
    // The handler lets go of its request before anything it starts can
    // close the program.
    XmlHttpObj.clear();
    // Disconnecting keeps this handler from being called again by the same request.
    request->disconnect(this);
    const int status = request->status();
    const QString statusText = request->statusText();
    // The body is taken before releaseBody, so handleAnswer still has it after the request drops
    // its own.
    const QByteArray body = request->responseBody();
    request->releaseBody();
    if (status == 200) {
        handleAnswer(body);
        return;
    }
    window_.setProcessDesc(httpFailureStatus(status, statusText));
    window_.showMessage(httpFailureMessage(status, statusText));
    // ErrToExit decides between ending the program and only hiding the window.
    if (ErrToExit) window_.closeOnError();
    else window_.hideWindow();
}

void XmlHttpAsync::handleAnswer(const QByteArray& body) {
    const auto element = ReadSoapResponse(body);
    if (!element) return;  // not an answer: ignored
    // Operation names are compared case-sensitively; an answer matching no operation shows
    // nothing.
    const auto answer = matchAnswer(*element, Qt::CaseSensitive);
    if (!answer) return;
    // Shows the server's error text, and closes only with ErrToExit; otherwise the window stays as
    // it is.
    const auto failed = [&] {
        window_.showMessage(answer->error);
        if (ErrToExit) window_.closeOnError();
    };
    switch (answer->operation) {
    case Operation::GetTestRecordSet:
    case Operation::GetOrderRecordset:
    case Operation::GetRWDRecordset:
    case Operation::GetBDSYRecordSet:
    case Operation::GetQRCodePoolRecordSet:
        if (answer->result) window_.SetReportData(answer->field(QStringLiteral("strReturnJson")));
        else failed();
        break;
    case Operation::GetRPX:
        if (answer->result)
            window_.SetReportFormat(answer->field(QStringLiteral("strFormatXml")),
                                    readBoolean(answer->field(QStringLiteral("blnAllowPrintToServer"), QStringLiteral("False"))),
                                    answer->field(QStringLiteral("strSrvPrtNames")));
        else failed();
        break;
    case Operation::ServerPrintRPD:
        if (answer->result) {
            window_.setProcessDesc(QStringLiteral("在服务器上打印成功.."));
        } else {
            window_.showMessage(answer->error);
            window_.setProcessDesc(QStringLiteral("在服务器上打印失败了.."));
        }
        // The window is hidden after a server print whether it succeeded or not.
        window_.hideWindow();
        break;
    case Operation::ClientPrintRPX:
    case Operation::SaveRPX:
        // Answers to client print and save show only failures.
        if (!answer->result) window_.showMessage(answer->error);
        break;
    case Operation::ClientSubmitRPX:
        window_.showMessage(answer->result ? QStringLiteral("提交报表成功") : answer->error);
        break;
    // Answers to ClientSubmitDoc need no action.
    case Operation::ClientSubmitDoc: break;
    }
}

ServiceClient::ServiceClient(ClientWindow& window) : window_(window) {
    // Each request says on its own that it wants HTTP/1.1; nothing is kept
    // between runs.
    network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    resetPools();
}

ServiceClient::~ServiceClient() { releasePools(); }

void ServiceClient::resetPools() {
    releasePools();
    // After the clear, resize(1) adds one null slot to each pool.
    requests_.resize(1);
    handlers_.resize(1);
}

void ServiceClient::abortAll() {
    // A handler may be on the call stack: objects go only with the pools.
    for (auto& request : requests_)
        if (request) request->abort();
}

void ServiceClient::releasePools() {
    // Aborting first sets each request silent, so no handler runs while the pools are torn down.
    abortAll();
    handlers_.clear();
    requests_.clear();
}

XmlHttpRequest* ServiceClient::PostSoapRequest(const QString& serviceUrl, const QString& envelope, bool async, bool errToExit) {
    XmlHttpRequest* request = takeSlot(requests_, [this] { return std::make_unique<XmlHttpRequest>(network_); });
    if (request->readyState() != XmlHttpRequest::unsent) return request;
    if (async) {
        // Synchronous posts get no handler, so nothing here acts on their completion.
        XmlHttpAsync* handler = takeSlot(handlers_, [this] { return std::make_unique<XmlHttpAsync>(window_); });
        handler->ErrToExit = errToExit;
        handler->XmlHttpObj = request;
        // Connected before send, so the completion cannot come before the handler is listening.
        QObject::connect(request, &XmlHttpRequest::readyStateChange, handler, &XmlHttpAsync::Calc);
    }
    request->open(serviceUrl, async);
    // The limits are read from the environment on every post.
    request->send(envelope.toUtf8(), requestLimitsFromEnvironment());
    return request;
}

XmlHttpRequest* ServiceClient::post(const QString& serviceUrl, const SoapCall& call, bool async, bool errToExit) {
    // The namespace is looked up on each call, so a changed KY_LIS_NAMESPACE applies to the next
    // post.
    return PostSoapRequest(serviceUrl, BuildSoapRequest(operationName(call.operation), call.parameters, serviceNamespace()),
                           async, errToExit);
}

}  // namespace ky::lisclient
