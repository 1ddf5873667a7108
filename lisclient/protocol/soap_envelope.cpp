/*
 * Builds the text of a SOAP 1.2 request. The service namespace comes from the environment or the
 * default. Each parameter value is escaped for element content. BuildSoapRequest wraps the
 * operation element, with one child per parameter, in the Envelope and Body.
 */
#include "lisclient/protocol/soap_envelope.h"

namespace ky::lisclient {

QString serviceNamespace() {
    const QString configured = qEnvironmentVariable("KY_LIS_NAMESPACE");
    // An unset variable and one set to an empty string both give the default namespace.
    return configured.isEmpty() ? QString::fromUtf16(kDefaultServiceNamespace) : configured;
}

QString escapeParameterValue(QString value) {
    // None of the replacement texts holds any of the four characters, so no later step rewrites an
    // earlier one: "a<b" becomes "a&lt;b", while "a&b" stays "a&b".
    value.replace(u'>', QStringLiteral("&gt;"));
    value.replace(u'<', QStringLiteral("&lt;"));
    value.replace(u'"', QStringLiteral("&quot;"));
    value.replace(u'\'', QStringLiteral("&apos;"));
    return value;
}

QString BuildSoapRequest(const QString& operation, const SoapParameters& parameters, const QString& namespaceUri) {
    // The namespace is configuration, not a parameter; it is made safe for
    // its attribute all the same.
    QString uri = namespaceUri;
    // The ampersand goes first, so the "&" of the "&lt;" and "&quot;" added after it is not
    // escaped again; ">" and the apostrophe stay, as a double-quoted attribute allows.
    uri.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'"', QStringLiteral("&quot;"));
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">");
    // The operation name opens here and closes the element at the end, so the two tags always
    // match.
    text += QStringLiteral("<soap12:Body><") + operation + QStringLiteral(" xmlns=\"") + uri + QStringLiteral("\">");
    // Parameters keep their order; an empty list gives an empty operation element.
    for (const SoapParameter& parameter : parameters)
        text += u'<' + parameter.name + u'>' + escapeParameterValue(parameter.value) + QStringLiteral("</") +
                parameter.name + u'>';
    text += QStringLiteral("</") + operation + QStringLiteral("></soap12:Body></soap12:Envelope>");
    return text;
}

}  // namespace ky::lisclient
