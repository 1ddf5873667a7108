/*
 * Parses a service answer with pugixml and reduces it to the response element's local name and the
 * flattened text of each direct child. ReadSoapResponse does the parsing, and ResponseField and
 * readBoolean read single fields. matchAnswerOf and matchAnswer pair the element with an Operation
 * by name, filling result and strErr from its fields.
 */
#include "lisclient/protocol/soap_answer.h"

#include <pugixml.hpp>

#include <cstring>

namespace ky::lisclient {

namespace {

QString localName(const pugi::xml_node& node) {
    const char* name = node.name();
    // The last colon is used, so "soap:Body" and "Body" both give "Body".
    const char* colon = std::strrchr(name, ':');
    return QString::fromUtf8(colon ? colon + 1 : name);
}

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return {};
}

// The text of an element and all its descendants, without recursion: an
// answer may nest as deep as it likes.
QString elementText(const pugi::xml_node& element) {
    QByteArray text;
    pugi::xml_node node = element.first_child();
    while (node) {
        // Text and CDATA from all depths are joined in document order: <a>x<b>y</b>z</a> gives
        // "xyz".
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling()) node = node.parent();
        if (node == element) break;
        node = node.next_sibling();
    }
    return QString::fromUtf8(text);
}

}  // namespace

std::optional<SoapAnswer> ReadSoapResponse(QByteArrayView body) {
    pugi::xml_document document;
    if (!document.load_buffer(body.data(), static_cast<size_t>(body.size()), pugi::parse_default, pugi::encoding_auto))
        return std::nullopt;
    const pugi::xml_node envelope = document.document_element();
    // The element inside the body: a header before the body is stepped over.
    pugi::xml_node body_element;
    for (pugi::xml_node child = envelope.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && localName(child) == u"Body") {
            body_element = child;
            break;
        }
    // When no child is named Body, the envelope's first element is used instead.
    if (!body_element) body_element = firstElement(envelope);
    const pugi::xml_node answer = firstElement(body_element);
    // An empty or missing body, or a document without a root element, ends here.
    if (!answer) return std::nullopt;
    SoapAnswer read;
    read.name = localName(answer);
    for (pugi::xml_node child = answer.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) read.fields.emplace_back(localName(child), elementText(child));
    return read;
}

QString ResponseField(const SoapAnswer& answer, const QString& child, const QString& fallback) {
    for (const auto& [name, text] : answer.fields)
        if (name == child) return text;
    return fallback;
}

bool readBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    bool number = false;
    const double value = trimmed.toDouble(&number);
    // " TRUE " and "2" read as true; "0", "0.0", "yes" and "" read as false.
    return number && value != 0;
}

std::optional<ServiceAnswer> matchAnswerOf(const SoapAnswer& element, Operation operation, Qt::CaseSensitivity sensitivity) {
    const QString name = operationName(operation);
    if (element.name.compare(name + QStringLiteral("Response"), sensitivity) != 0) return std::nullopt;
    ServiceAnswer answer{operation, false, {}, element};
    // For GetRPX the element must be "GetRPXResponse" and the result comes from "GetRPXResult";
    // without that child the result is false.
    answer.result = readBoolean(ResponseField(element, name + QStringLiteral("Result"), QStringLiteral("False")));
    answer.error = ResponseField(element, QStringLiteral("strErr"));
    return answer;
}

std::optional<ServiceAnswer> matchAnswer(const SoapAnswer& element, Qt::CaseSensitivity sensitivity) {
    for (Operation operation : kAllOperations)
        if (auto answer = matchAnswerOf(element, operation, sensitivity)) return answer;
    return std::nullopt;
}

}  // namespace ky::lisclient
