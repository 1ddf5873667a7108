#pragma once
// The SOAP 1.2 envelopes of the report service: a request read by the local
// names of its elements (whatever prefixes the sender chose), and answers and
// faults written as text, the operation's answer element in the service's
// namespace.

#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace ky::lis {

inline constexpr const char* kSoap12Namespace = "http://www.w3.org/2003/05/soap-envelope";

// The service's namespace: KY_LIS_NAMESPACE, or "http://tempuri.org/".
QString serviceNamespace();

struct SoapRequest {
    QString operation;  // the Body's first element, by its local name
    QString operationNamespace;
    QList<QPair<QString, QString>> parameters;  // the operation's child elements, in order

    // The text of the parameter named `name` (case-sensitive); empty when absent.
    QString parameter(const QString& name) const;
    bool has(const QString& name) const;
};

// Why a request is refused: SOAP 1.2's fault codes for requests, and the
// HTTP status the HTTP binding gives each.
struct SoapFault {
    enum class Code { VersionMismatch, Sender };
    Code code = Code::Sender;
    QString reason;
    int httpStatus() const { return code == Code::Sender ? 400 : 500; }
};

// Reads a request body. A body that is not XML, not a SOAP 1.2 envelope, or
// has no operation element is a fault with a reason that says which.
struct ParsedRequest {
    std::optional<SoapRequest> request;
    SoapFault fault;
};
ParsedRequest parseSoapRequest(const QByteArray& body);

struct SoapAnswer {
    QString operation;
    bool result = false;
    QList<QPair<QString, QString>> fields;  // after the result, in order
    QString error;                          // strErr, written when not empty
};

// <?xml ...?><soap12:Envelope ...><soap12:Body><OpResponse xmlns="NS">
// <OpResult>true|false</OpResult>[fields][<strErr>..</strErr>]</OpResponse>...
QByteArray answerEnvelope(const SoapAnswer& answer, const QString& ns);
QByteArray faultEnvelope(const SoapFault& fault);

// Text as element content: markup characters as references, a carriage
// return as "&#13;" (a reader would fold CR LF to LF), and characters XML
// cannot carry at all as U+FFFD.
QString escapeXmlText(const QString& text);
// Whether every character of the text can stand in an XML document.
bool carriesInXml(const QString& text);

}  // namespace ky::lis
