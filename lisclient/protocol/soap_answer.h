#pragma once
// Reading the report service's answers: the operation's response element,
// its fields, and which operation it answers. Elements are matched by their
// local names, whatever prefix the service's namespace has.

#include "lisclient/protocol/service_operations.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace ky::lisclient {

// The response element: its local name and the text of each child element,
// in document order.
struct SoapAnswer {
    QString name;
    std::vector<std::pair<QString, QString>> fields;
};

// The element inside the SOAP body of an answer, or nothing when the body
// does not parse or has no such element.
std::optional<SoapAnswer> ReadSoapResponse(QByteArrayView body);

// The text of the first child named `child` (case-sensitive), or `fallback`.
QString ResponseField(const SoapAnswer& answer, const QString& child, const QString& fallback = QString());

// The way the server's boolean texts read: "true" in any letter case, or a
// number other than zero; anything else is false.
bool readBoolean(const QString& text);

// An answer read for one operation: its result and the server's error text.
struct ServiceAnswer {
    Operation operation;
    bool result = false;
    QString error;  // strErr
    SoapAnswer element;

    QString field(const QString& child, const QString& fallback = QString()) const {
        return ResponseField(element, child, fallback);
    }
};

// The operation whose name + "Response" is the element's name (compared
// with `sensitivity`), with its result (operation + "Result", default
// "False"); nothing when no operation matches.
std::optional<ServiceAnswer> matchAnswer(const SoapAnswer& element, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

// The same for one expected operation only.
std::optional<ServiceAnswer> matchAnswerOf(const SoapAnswer& element, Operation operation, Qt::CaseSensitivity sensitivity);

}  // namespace ky::lisclient
