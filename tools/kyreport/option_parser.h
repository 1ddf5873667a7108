#pragma once
// Command lines of the form POSITIONAL... [--name VALUE]... [--flag]...: the
// value options a command takes each carry one value, its flags none;
// anything else starting with "--" is an error.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace ky::cli {

class OptionParser {
public:
    OptionParser(const QStringList& args, std::initializer_list<const char*> valueOptions,
                 std::initializer_list<const char*> flags = {}) {
        QStringList known, switches;
        for (const char* name : valueOptions) known << QString::fromLatin1(name);
        for (const char* name : flags) switches << QString::fromLatin1(name);
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString& arg = args[i];
            if (!arg.startsWith(u"--"_qs)) {
                positional_ << arg;
            } else if (switches.contains(arg)) {
                flags_.insert(arg);
            } else if (!known.contains(arg)) {
                error_ = QStringLiteral("unknown option %1").arg(arg);
            } else if (i + 1 >= args.size()) {
                error_ = QStringLiteral("%1 needs a value").arg(arg);
            } else {
                values_.insert(arg, args[++i]);
            }
        }
    }

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const QStringList& positional() const { return positional_; }
    // A value option given, or a flag set.
    bool has(const char* name) const {
        const QString key = QString::fromLatin1(name);
        return values_.contains(key) || flags_.contains(key);
    }
    QString value(const char* name, const QString& fallback = {}) const {
        return values_.value(QString::fromLatin1(name), fallback);
    }

private:
    QStringList positional_;
    QHash<QString, QString> values_;
    QSet<QString> flags_;
    QString error_;
};

}  // namespace ky::cli
