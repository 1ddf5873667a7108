#pragma once
// Launch links for the laboratory client: "KyLISClient://" and seven fields
// (service base address, session, command, data kind, record ID, template
// ID, parent ID) separated by "%7C", the "|" as a browser hands it over.

#include "platform/result.h"

#include <QString>

namespace ky::lis {

struct LinkFields {
    QString serviceBase;  // "http://HOST:PORT/"
    QString session;
    QString command;
    QString kind;
    QString record;
    QString templateId;  // may be empty
    QString parent;      // may be empty
};

// The command and data kind in their usual spelling; fails on a command or
// kind the client does not have, or a field that would split the link.
Result<QString> launchLink(const LinkFields& fields);

// The commands whose template field names a stored Word report, not a template.
bool namesStoredReport(const QString& command);

}  // namespace ky::lis
