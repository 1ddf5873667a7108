/*
 * Reads SOAP 1.2 request bodies with pugixml into a SoapRequest, and writes answers and faults as
 * UTF-8 text. Parsing checks, in order: an empty body, well-formed XML, an Envelope root in the
 * SOAP 1.2 namespace, a Body in that namespace, and an element inside it. The first check that
 * fails becomes a SoapFault naming the problem. Elements are matched by local name, and namespaces
 * are resolved by walking the xmlns declarations, so any prefix works. Output is plain string
 * building around one fixed envelope header, with every value passed through escapeXmlText.
 */
#include "tools/kylis_service/soap_envelope.h"

#include <pugixml.hpp>

#include <cstring>

namespace ky::lis {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QString localName(const pugi::xml_node& node) {
    const char* name = node.name();
    // Everything after the first colon: "soap:Body" gives "Body", and an unprefixed "Body" stays
    // as it is.
    const char* colon = std::strchr(name, ':');
    return text(colon ? colon + 1 : name);
}

// The namespace an element's prefix (or the default namespace) stands for,
// from the nearest declaration on the element or its ancestors.
QString namespaceOf(const pugi::xml_node& node) {
    const std::string name = node.name();
    const auto colon = name.find(':');
    // "s:Body" looks for xmlns:s and "Body" looks for xmlns. The walk stops at the document node,
    // giving an empty namespace when nothing declares it.
    const std::string attribute = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
    for (pugi::xml_node n = node; n.type() == pugi::node_element; n = n.parent())
        if (const pugi::xml_attribute declared = n.attribute(attribute.c_str())) return text(declared.value());
    return {};
}

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    // Text, comments and processing instructions are skipped, so whitespace before the operation
    // does not count as the operation.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return {};
}

// The element's own text (its text and CDATA children); nested elements are not a value.
QString ownText(const pugi::xml_node& element) {
    QByteArray bytes;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) bytes += child.value();
    return QString::fromUtf8(bytes);
}

ParsedRequest refuse(SoapFault::Code code, QString reason) {
    return {std::nullopt, SoapFault{code, std::move(reason)}};
}

}  // namespace

QString serviceNamespace() {
    // Read on every call, so a change to the environment shows on the next answer.
    const QString configured = qEnvironmentVariable("KY_LIS_NAMESPACE");
    return configured.isEmpty() ? QStringLiteral("http://tempuri.org/") : configured;
}

QString SoapRequest::parameter(const QString& name) const {
    // With duplicate names, the first one in document order wins.
    for (const auto& [key, value] : parameters)
        if (key == name) return value;
    return {};
}

bool SoapRequest::has(const QString& name) const {
    for (const auto& parameter : parameters)
        if (parameter.first == name) return true;
    return false;
}

ParsedRequest parseSoapRequest(const QByteArray& body) {
    using Code = SoapFault::Code;
    // A body of only whitespace is refused here, before the parser runs.
    if (body.trimmed().isEmpty()) return refuse(Code::Sender, QStringLiteral("the request is empty"));
    pugi::xml_document document;
    // Whitespace-only values are values too, and line ends stay as sent
    // (a template's CR LF comes back as it went).
    const pugi::xml_parse_result parsed =
        document.load_buffer(body.constData(), static_cast<size_t>(body.size()),
                             (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol);
    if (!parsed)
        return refuse(Code::Sender, QStringLiteral("the request is not well-formed XML: %1 at byte %2")
                                        .arg(text(parsed.description()))
                                        .arg(parsed.offset));
    const pugi::xml_node envelope = document.document_element();
    // A wrong root name is a Sender fault (HTTP 400). A right name in another namespace reaches
    // the next check and gets VersionMismatch (HTTP 500).
    if (localName(envelope) != u"Envelope"_qs)
        return refuse(Code::Sender,
                      QStringLiteral("the request is not a SOAP envelope (<%1>)").arg(text(envelope.name())));
    if (namespaceOf(envelope) != QLatin1String(kSoap12Namespace))
        return refuse(Code::VersionMismatch,
                      QStringLiteral("the envelope is not SOAP 1.2 (namespace \"%1\")").arg(namespaceOf(envelope)));
    pugi::xml_node body12;
    // The Body must be a direct child of the envelope; a Header and any Body in another namespace
    // are passed over.
    for (pugi::xml_node child = envelope.first_child(); child && !body12; child = child.next_sibling())
        if (child.type() == pugi::node_element && localName(child) == u"Body"_qs &&
            namespaceOf(child) == QLatin1String(kSoap12Namespace))
            body12 = child;
    if (!body12) return refuse(Code::Sender, QStringLiteral("the envelope has no Body"));
    // Only the first element of the Body is read; any later siblings are ignored.
    const pugi::xml_node operation = firstElement(body12);
    if (!operation) return refuse(Code::Sender, QStringLiteral("the Body holds no operation"));

    SoapRequest request;
    request.operation = localName(operation);
    request.operationNamespace = namespaceOf(operation);
    for (pugi::xml_node child = operation.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) request.parameters.append({localName(child), ownText(child)});
    return {std::move(request), {}};
}

bool carriesInXml(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A valid surrogate pair is stepped over as one character. A lone surrogate, U+FFFE,
        // U+FFFF or a control character other than tab, LF or CR makes the text unfit.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

QString escapeXmlText(const QString& value) {
    QString out;
    // Room for about one escape in every sixteen characters, to limit reallocations.
    out.reserve(value.size() + value.size() / 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const char16_t u = c.unicode();
        if (u == u'&')
            out += u"&amp;"_qs;
        else if (u == u'<')
            out += u"&lt;"_qs;
        else if (u == u'>')
            out += u"&gt;"_qs;
        else if (u == u'\r')
            out += u"&#13;"_qs;
        else if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            out += c;
            out += value[++i];
        } else if ((u < 0x20 && u != u'\t' && u != u'\n') || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            out += QChar(QChar::ReplacementCharacter);
        else
            out += c;
    }
    return out;
}

namespace {

const QString kEnvelopeStart = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<soap12:Body>");
const QString kEnvelopeEnd = QStringLiteral("</soap12:Body></soap12:Envelope>");

// escapeXmlText leaves double quotes alone, so they are escaped here for the quoted xmlns value.
QString escapeAttribute(const QString& value) { return escapeXmlText(value).replace(u'"', u"&quot;"_qs); }

void appendElement(QString& out, const QString& name, const QString& value) {
    out += u'<' + name + u'>' + escapeXmlText(value) + u"</"_qs + name + u'>';
}

}  // namespace

// For operation "GetData", result true and the field ("strXml", "<a/>"), the body becomes
// <GetDataResponse
// xmlns="NS"><GetDataResult>true</GetDataResult><strXml>&lt;a/&gt;</strXml></GetDataResponse>.
// Operation and field names go in unescaped, so they must be valid element names.
QByteArray answerEnvelope(const SoapAnswer& answer, const QString& ns) {
    QString out = kEnvelopeStart;
    const QString element = answer.operation + u"Response"_qs;
    out += u'<' + element + u" xmlns=\""_qs + escapeAttribute(ns) + u"\">"_qs;
    appendElement(out, answer.operation + u"Result"_qs, answer.result ? u"true"_qs : u"false"_qs);
    for (const auto& [name, value] : answer.fields) appendElement(out, name, value);
    if (!answer.error.isEmpty()) appendElement(out, QStringLiteral("strErr"), answer.error);
    out += u"</"_qs + element + u'>' + kEnvelopeEnd;
    return out.toUtf8();
}

QByteArray faultEnvelope(const SoapFault& fault) {
    // The value carries the soap12 prefix that kEnvelopeStart declares, so it resolves to the SOAP
    // 1.2 fault code.
    const QString code = fault.code == SoapFault::Code::VersionMismatch ? u"VersionMismatch"_qs : u"Sender"_qs;
    QString out = kEnvelopeStart;
    out += u"<soap12:Fault><soap12:Code><soap12:Value>soap12:"_qs + code +
           u"</soap12:Value></soap12:Code><soap12:Reason><soap12:Text xml:lang=\"en\">"_qs +
           escapeXmlText(fault.reason) + u"</soap12:Text></soap12:Reason></soap12:Fault>"_qs + kEnvelopeEnd;
    return out.toUtf8();
}

}  // namespace ky::lis
