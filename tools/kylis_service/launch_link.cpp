/*
 * Builds the client's launch link from a command, a data kind and the identifying fields. The
 * command and kind are matched against known lists without regard to case and are written in the
 * list's spelling. Session, record, template and parent must hold no character the link cannot
 * carry, and the record ID must not be empty. The seven fields are then joined with %7C after the
 * scheme. `namesStoredReport` picks out the one command whose template field names a stored
 * report.
 */
#include "tools/kylis_service/launch_link.h"

#include "tools/kylis_service/report_service.h"

#include <QStringList>

namespace ky::lis {

namespace {

const QStringList kCommands{QStringLiteral("Print"), QStringLiteral("DesignRPD"), QStringLiteral("WordDoc"),
                            QStringLiteral("EditWord"), QStringLiteral("DesignWord")};

// Matches without regard to case and returns the list's own spelling, so "worddoc" gives
// "WordDoc". It returns an empty string when nothing matches, which callers treat as unknown.
QString spelled(const QStringList& names, const QString& name) {
    for (const QString& known : names)
        if (known.compare(name, Qt::CaseInsensitive) == 0) return known;
    return {};
}

// "|" and "%" would split or re-encode the link; blanks and control
// characters do not survive a browser.
bool fitsInLink(const QString& field) {
    for (const QChar c : field)
        if (c == u'|' || c == u'%' || c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

}  // namespace

// Only EditWord, in any case, counts as naming a stored report.
bool namesStoredReport(const QString& command) { return command.compare(u"EditWord"_qs, Qt::CaseInsensitive) == 0; }

Result<QString> launchLink(const LinkFields& fields) {
    const QString command = spelled(kCommands, fields.command);
    if (command.isEmpty())
        return fail(QStringLiteral("unknown command '%1' (%2)").arg(fields.command, kCommands.join(u", "_qs)));
    const QString kind = spelled(dataKinds(), fields.kind);
    if (kind.isEmpty())
        return fail(QStringLiteral("unknown data kind '%1' (%2)").arg(fields.kind, dataKinds().join(u", "_qs)));
    // The service base is not checked here, and empty session, template or parent values pass,
    // since an empty field has no character to refuse.
    const std::pair<const char*, const QString*> checked[] = {{"session", &fields.session},
                                                              {"record ID", &fields.record},
                                                              {"template ID", &fields.templateId},
                                                              {"parent ID", &fields.parent}};
    for (const auto& [what, value] : checked)
        if (!fitsInLink(*value))
            return fail(QStringLiteral("the %1 '%2' holds a character a link cannot carry ('|', '%', a blank)")
                            .arg(QString::fromLatin1(what), *value));
    if (fields.record.isEmpty()) return fail(QStringLiteral("the record ID is empty"));
    const QStringList parts{fields.serviceBase, fields.session,    command,      kind,
                            fields.record,      fields.templateId, fields.parent};
    // Seven fields give six separators, so an empty template and parent leave the link ending in
    // the record ID followed by "%7C%7C".
    return QStringLiteral("KyLISClient://") + parts.join(u"%7C"_qs);
}

}  // namespace ky::lis
