/*
 * Turns each log entry into one line, "KIND: TEXT", with line breaks escaped. The line goes to a
 * sink set by setLogSink, or else to standard error, flushed at once. The sink is a single
 * function-local static, so replacing it affects every later call.
 */
#include "lisclient/client_log.h"

#include <cstdio>

namespace ky::lisclient {

namespace {

std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> current;
    return current;
}

}  // namespace

QString oneLine(const QString& text) {
    QString line = text;
    // "\r\n" is replaced first so that a Windows line break becomes one "\n" rather than two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    line.replace(u'\r', QStringLiteral("\\n"));
    line.replace(u'\n', QStringLiteral("\\n"));
    return line;
}

void logLine(const QString& kind, const QString& text) {
    const QString line = kind + QStringLiteral(": ") + oneLine(text);
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void setLogSink(std::function<void(const QString& line)> sink_) { sink() = std::move(sink_); }

}  // namespace ky::lisclient
