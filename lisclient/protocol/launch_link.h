#pragma once
// The launch link "KyLISClient://ADDRESS|SESSION|COMMAND|KIND|RECORD|TEMPLATE|PARENT"
// and what the client sends for it. The link comes from any web page, so
// nothing of it is trusted: the address must be an http or https address,
// and no part of it is ever used as a file name, an option or a command.

#include "lisclient/protocol/service_operations.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ky::lisclient {

enum class LinkCommand { Print, DesignRPD, WordDoc, EditWord, DesignWord };

// The launch state the link fills.
struct LaunchState {
    QString serviceUrl;  // field 0 + "kylisclient/report.asmx?WSDL"
    QString sessionId;
    QString command;     // as written in the link
    QString dataKind;    // as written; sent as strDataType
    QString recordId;
    QString templateId;  // may be empty
    QString parentId;
    LinkCommand linkCommand = LinkCommand::Print;
    // The data request of the data kind; nothing for an unknown kind.
    std::optional<Operation> dataOperation;
    bool testMode = false;
    bool wordMode = false;
    bool designMode = false;
    // A template is there (or none is needed): the template ID is blank.
    bool formatReady = false;

    bool hasTemplate() const { return !templateId.trimmed().isEmpty(); }
};

// What reading the link gives: the state, or a message and how the program ends.
struct LinkReading {
    enum class Outcome {
        ok,
        endProgram,   // message, then the program ends
        closeWindow,  // message, then the window closes (which ends the program too)
    };
    Outcome outcome = Outcome::ok;
    QString message;
    LaunchState state;
};

// The texts of the link's failures.
inline constexpr char16_t kParameterError[] = u"获取参数错误";
inline constexpr char16_t kUnsupportedCommand[] = u"暂时不支持的命令";
inline constexpr char16_t kPrintParameterError[] = u"Print参数错误";
inline constexpr char16_t kInvalidDataKind[] = u"无效的命令格式";

// The link from the program's arguments (without the program's name): a
// leading "--" is skipped, so that a link beginning with "-" is still a
// link; the rest is joined with blanks, as one command line would be.
QString linkFromArguments(const QStringList& arguments);

// Reads the command line (the link): "%7C" becomes "|" and "KyLISClient://"
// goes (both in any letter case), the rest splits at "|". Fewer than 4
// fields, or an address that is not http(s): the command line, a line break
// and "获取参数错误". An unknown command: "暂时不支持的命令". Not exactly 7
// fields: "Print参数错误".
LinkReading readLaunchLink(const QString& commandLine);

// Whether field 0 is an address the client may post to.
bool isServiceAddress(const QString& field);

// The start-up requests: the data request (when the kind is known) and,
// with a template ID, GetRPX.
SoapCall dataRequest(const LaunchState& state);
SoapCall templateRequest(const LaunchState& state);

}  // namespace ky::lisclient
