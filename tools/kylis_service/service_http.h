#pragma once
// The report service over HTTP: POST /kylisclient/report.asmx (a query such
// as "?WSDL" is ignored) takes a SOAP 1.2 request and gives its answer as
// "application/soap+xml; charset=utf-8"; a request that cannot be read
// gets a SOAP fault with HTTP 400 (500 for an envelope of another SOAP
// version); the service's own failures are answers with result false.

#include "tools/kylis_service/report_service.h"

#include <QByteArray>

#include <cstdio>

class QHttpServer;

namespace ky::lis {

inline constexpr const char* kServicePath = "/kylisclient/report.asmx";
// Templates with pictures and Word documents are large, but not this large.
inline constexpr qsizetype kMaxRequestBytes = 64 * 1024 * 1024;

struct HttpAnswer {
    int status = 200;
    QByteArray body;
};

// One request body answered; each answer is also noted as one line on `log` (may be null).
HttpAnswer answerRequest(ReportService& service, const QByteArray& body, std::FILE* log);

void addServiceRoutes(QHttpServer& server, ReportService& service, std::FILE* log);

}  // namespace ky::lis
