#pragma once
// The SOAP 1.2 request envelope, built as text the way the laboratory
// server's clients have always built it.

#include "lisclient/protocol/service_operations.h"

#include <QString>

namespace ky::lisclient {

// The service namespace of servers that never set their own.
inline constexpr char16_t kDefaultServiceNamespace[] = u"http://tempuri.org/";

// KY_LIS_NAMESPACE when set and not empty, else the default.
QString serviceNamespace();

// A parameter value as it goes into the envelope: ">", "<", the double quote
// and the apostrophe escaped in that order; an ampersand stays as it is,
// because servers read the text that way.
QString escapeParameterValue(QString value);

// The envelope: declaration, Envelope with the xsi, xsd and soap12 prefixes,
// Body, the operation element in the service namespace, one element per
// parameter.
QString BuildSoapRequest(const QString& operation, const SoapParameters& parameters,
                         const QString& namespaceUri = QString::fromUtf16(kDefaultServiceNamespace));

}  // namespace ky::lisclient
