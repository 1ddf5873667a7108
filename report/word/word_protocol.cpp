/*
 * Frames messages one per line. encodeLine writes compact JSON plus a newline; decodeLine trims
 * the line and returns nothing unless it parses cleanly as an object.
 */
#include "report/word/word_protocol.h"

#include <QJsonDocument>

namespace ky::word {

QByteArray encodeLine(const QJsonObject& message) {
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> decodeLine(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

}  // namespace ky::word
