#pragma once
// The operations of the report service: each request checked against the
// store and answered with its result, fields and error text, as the
// laboratory client reads them.

#include "tools/kylis_service/service_store.h"
#include "tools/kylis_service/soap_envelope.h"

#include <QStringList>

#include <variant>

namespace ky::lis {

struct ServerPrintRequest {
    QString json;         // the record's report data
    QString templateXml;  // the template the client sent
    QString reportName;
    QString printer;
    int copies = 1;
    QString pages;  // a page list, "ALL" for every page
    int colorMode = 0;
    int printQuality = 0;
};

// Where server print jobs go: the printers there are and a print of one report.
class ServerPrinter {
public:
    virtual ~ServerPrinter() = default;
    virtual QStringList printerNames() = 0;
    // The number of pages printed, or why nothing was.
    virtual Result<int> print(const ServerPrintRequest& request) = 0;
};

class ReportService {
public:
    ReportService(ServiceStore& store, ServerPrinter& printer, QString ns);

    // The answer to a request, or a fault for an operation the service does not have.
    std::variant<SoapAnswer, SoapFault> handle(const SoapRequest& request);

    const QString& serviceNamespace() const { return ns_; }

private:
    SoapAnswer getData(const SoapRequest& request, const QString& kind);
    SoapAnswer getRpx(const SoapRequest& request);
    SoapAnswer saveRpx(const SoapRequest& request);
    SoapAnswer submitDoc(const SoapRequest& request);
    SoapAnswer submitRpx(const SoapRequest& request);
    SoapAnswer serverPrint(const SoapRequest& request);
    // Empty when the request's session is known, else the error text.
    QString sessionError(const SoapRequest& request);

    ServiceStore& store_;
    ServerPrinter& printer_;
    QString ns_;
};

// The data request of each data kind, and back.
QString dataOperationOf(const QString& kind);
QString dataKindOf(const QString& operation);
inline const QStringList& dataKinds() {
    static const QStringList kinds{QStringLiteral("test"), QStringLiteral("order"), QStringLiteral("rwd"),
                                   QStringLiteral("bdsy"), QStringLiteral("qrcodepool")};
    return kinds;
}

}  // namespace ky::lis
