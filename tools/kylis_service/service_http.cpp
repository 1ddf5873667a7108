/*
 * Connects the report service to HTTP: answerRequest turns a POST body into a status and a SOAP
 * envelope, and addServiceRoutes registers it at the service path. A body over the size limit gets
 * the fault's status and envelope, and so does one that does not parse or a request the service
 * faults. Any answer, refused or not, goes out with status 200. Each outcome writes one line to
 * the log when a log is given.
 */
#include "tools/kylis_service/service_http.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>

namespace ky::lis {

namespace {

// A null log silences every line; each line is flushed so it appears while the request is handled.
void note(std::FILE* log, const QString& line) {
    if (!log) return;
    std::fputs((line + u'\n').toUtf8().constData(), log);
    std::fflush(log);
}

HttpAnswer faulted(const SoapFault& fault, std::FILE* log) {
    note(log, QStringLiteral("fault %1: %2").arg(fault.httpStatus()).arg(fault.reason));
    return {fault.httpStatus(), faultEnvelope(fault)};
}

}  // namespace

HttpAnswer answerRequest(ReportService& service, const QByteArray& body, std::FILE* log) {
    if (body.size() > kMaxRequestBytes)
        return faulted(
            {SoapFault::Code::Sender, QStringLiteral("the request is larger than %1 bytes").arg(kMaxRequestBytes)},
            log);
    const ParsedRequest parsed = parseSoapRequest(body);
    if (!parsed.request) return faulted(parsed.fault, log);
    const auto handled = service.handle(*parsed.request);
    if (const auto* fault = std::get_if<SoapFault>(&handled)) return faulted(*fault, log);
    const auto& answer = std::get<SoapAnswer>(handled);
    note(log, answer.result ? QStringLiteral("%1: true").arg(answer.operation)
                            : QStringLiteral("%1: false: %2").arg(answer.operation, answer.error));
    return {200, answerEnvelope(answer, service.serviceNamespace())};
}

void addServiceRoutes(QHttpServer& server, ReportService& service, std::FILE* log) {
    // The router reads the path as a regular expression.
    const QString path = QRegularExpression::escape(QString::fromLatin1(kServicePath));
    // The lambda keeps a reference to the service, which must outlive the server.
    server.route(path, QHttpServerRequest::Method::Post, [&service, log](const QHttpServerRequest& request) {
        const HttpAnswer answer = answerRequest(service, request.body(), log);
        return QHttpServerResponse(QByteArrayLiteral("application/soap+xml; charset=utf-8"), answer.body,
                                   static_cast<QHttpServerResponse::StatusCode>(answer.status));
    });
    // Every other method on the service's address.
    server.route(path, [](const QHttpServerRequest&) {
        QHttpServerResponse response(QByteArrayLiteral("text/plain; charset=utf-8"),
                                     QByteArrayLiteral("The report service takes SOAP 1.2 requests by POST.\n"),
                                     QHttpServerResponse::StatusCode::MethodNotAllowed);
        response.setHeader(QByteArrayLiteral("Allow"), QByteArrayLiteral("POST"));
        return response;
    });
}

}  // namespace ky::lis
