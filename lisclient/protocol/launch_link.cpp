/*
 * Turns the launch link into a LaunchState and builds the start-up requests from that state.
 * readLaunchLink splits the link, looks the command up in kCommands and the data kind in
 * kDataKinds, and checks the address with isServiceAddress. dataRequest and templateRequest read
 * only the filled state, so they are meant for a reading whose outcome is ok.
 */
#include "lisclient/protocol/launch_link.h"

#include <QUrl>

#include <array>
#include <utility>

namespace ky::lisclient {

namespace {

// One known command word and the mode flags it sets: word becomes wordMode and design becomes
// designMode.
struct CommandEntry {
    QStringView name;
    LinkCommand command;
    bool word;
    bool design;
};

constexpr std::array<CommandEntry, 5> kCommands{{
    {u"Print", LinkCommand::Print, false, false},
    {u"DesignRPD", LinkCommand::DesignRPD, false, true},
    {u"WordDoc", LinkCommand::WordDoc, true, false},
    {u"EditWord", LinkCommand::EditWord, true, false},
    {u"DesignWord", LinkCommand::DesignWord, true, true},
}};

// Data kinds are matched against field 3 in any letter case; a kind not listed leaves
// dataOperation empty.
constexpr std::array<std::pair<QStringView, Operation>, 5> kDataKinds{{
    {u"test", Operation::GetTestRecordSet},
    {u"order", Operation::GetOrderRecordset},
    {u"rwd", Operation::GetRWDRecordset},
    {u"bdsy", Operation::GetBDSYRecordSet},
    {u"qrcodepool", Operation::GetQRCodePoolRecordSet},
}};

// A reading that stops start-up; its state stays default-constructed.
LinkReading failure(LinkReading::Outcome outcome, QString message) {
    LinkReading reading;
    reading.outcome = outcome;
    reading.message = std::move(message);
    return reading;
}

}  // namespace

bool isServiceAddress(const QString& field) {
    if (!field.startsWith(u"http://", Qt::CaseInsensitive) && !field.startsWith(u"https://", Qt::CaseInsensitive))
        return false;
    // The address the requests go to must be one URL with a host, as written.
    const QUrl url(field + QStringLiteral("kylisclient/report.asmx?WSDL"), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString linkFromArguments(const QStringList& arguments) {
    QStringList parts = arguments;
    if (!parts.isEmpty() && parts.front() == u"--") parts.removeFirst();
    return parts.join(u' ');
}

LinkReading readLaunchLink(const QString& commandLine) {
    QString link = commandLine;
    // "%7C" is replaced first, so that an encoded separator splits like "|". The prefix is removed
    // wherever it occurs, not only at the start.
    link.replace(QStringLiteral("%7C"), QStringLiteral("|"), Qt::CaseInsensitive);
    link.remove(QStringLiteral("KyLISClient://"), Qt::CaseInsensitive);
    const QStringList fields = link.split(u'|');
    const QString parameterError = commandLine + u'\n' + QString::fromUtf16(kParameterError);
    if (fields.size() < 4) return failure(LinkReading::Outcome::endProgram, parameterError);

    const CommandEntry* command = nullptr;
    for (const CommandEntry& entry : kCommands)
        if (fields[2].compare(entry.name, Qt::CaseInsensitive) == 0) command = &entry;
    // The command is checked before the field count. "a|b|Foo|c" therefore ends with the
    // unsupported-command message and closeWindow, while "a|b|Print|c" goes on and fails the count
    // check.
    if (!command) return failure(LinkReading::Outcome::closeWindow, QString::fromUtf16(kUnsupportedCommand));
    if (fields.size() != 7) return failure(LinkReading::Outcome::endProgram, QString::fromUtf16(kPrintParameterError));
    if (!isServiceAddress(fields[0])) return failure(LinkReading::Outcome::endProgram, parameterError);

    LinkReading reading;
    LaunchState& state = reading.state;
    state.serviceUrl = fields[0] + QStringLiteral("kylisclient/report.asmx?WSDL");
    state.sessionId = fields[1];
    state.command = fields[2];
    state.dataKind = fields[3];
    state.recordId = fields[4];
    state.templateId = fields[5];
    state.parentId = fields[6];
    state.linkCommand = command->command;
    state.wordMode = command->word;
    state.designMode = command->design;
    for (const auto& [kind, operation] : kDataKinds)
        if (state.dataKind.compare(kind, Qt::CaseInsensitive) == 0) state.dataOperation = operation;
    state.testMode = state.dataOperation == Operation::GetTestRecordSet;
    state.formatReady = !state.hasTemplate();
    return reading;
}

SoapCall dataRequest(const LaunchState& state) {
    // An unknown kind still yields a request, for GetTestRecordSet.
    return {state.dataOperation.value_or(Operation::GetTestRecordSet),
            {{QStringLiteral("strSessionID"), state.sessionId}, {QStringLiteral("strRecordID"), state.recordId}}};
}

SoapCall templateRequest(const LaunchState& state) {
    // EditWord sends the same field 5 value under a different parameter name.
    const QString parameter = state.linkCommand == LinkCommand::EditWord ? QStringLiteral("strTestRecordReportID")
                                                                          : QStringLiteral("strTemplateID");
    return {Operation::GetRPX, {{QStringLiteral("strSessionID"), state.sessionId}, {parameter, state.templateId}}};
}

}  // namespace ky::lisclient
