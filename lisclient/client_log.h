#pragma once
// Every status text and message the client shows also goes to standard error
// as one UTF-8 line, "status: TEXT" or "message: TEXT", so that support staff
// can follow a session in a log.

#include <QString>

#include <functional>

namespace ky::lisclient {

// The text on one line: each line break inside becomes the two characters "\n".
QString oneLine(const QString& text);

// Writes "KIND: TEXT" through the sink (standard error unless replaced).
void logLine(const QString& kind, const QString& text);
inline void logStatus(const QString& text) { logLine(QStringLiteral("status"), text); }
inline void logMessage(const QString& text) { logLine(QStringLiteral("message"), text); }

// Where lines go; an empty function restores standard error. For tests.
void setLogSink(std::function<void(const QString& line)> sink);

}  // namespace ky::lisclient
