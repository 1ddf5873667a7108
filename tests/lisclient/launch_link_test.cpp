// The launch link: how fields are split, which messages end the program, and
// which start-up requests each link sends.

#include "lisclient/protocol/launch_link.h"

#include <gtest/gtest.h>

namespace ky::lisclient {
namespace {

using Outcome = LinkReading::Outcome;

// The address field of a link; the tests expect the service URL to be this address with
// "kylisclient/report.asmx?WSDL" appended, which gives kUrl.
const QString kAddress = QStringLiteral("http://lab.example/");
const QString kUrl = QStringLiteral("http://lab.example/kylisclient/report.asmx?WSDL");

// Puts the launcher's scheme prefix in front of the fields; other tests show the prefix may be in
// any letter case or left out.
QString link(const QString& rest) { return QStringLiteral("KyLISClient://") + rest; }

// One link that must fail, with the outcome it must give and the exact message it must carry.
struct LinkCase {
    const char* name;
    QString commandLine;
    Outcome outcome;
    QString message;  // for failures
};

// Three kinds of failure are checked. A wrong field count before the command, or an address that
// is not a usable http or https address, ends the program with the whole command line echoed
// before paramError. An unknown command closes the window, even with only four fields, so the
// command is judged before the seven-field count. Print with six or eight fields ends the program
// with a message that names the command.
TEST(LaunchLinkTest, FailuresEndWithTheirMessage) {
    // paramError starts with a newline so it follows the echoed command line; for an empty command
    // line the echo is empty and the message is paramError alone.
    const QString paramError = QStringLiteral("\n获取参数错误");
    const LinkCase cases[] = {
        {"three fields", link(QStringLiteral("http://a/|s|Print")), Outcome::endProgram,
         link(QStringLiteral("http://a/|s|Print")) + paramError},
        {"empty command line", QString(), Outcome::endProgram, paramError},
        {"unsupported command", link(QStringLiteral("http://a/|s|Export|bdsy|r|t|p")), Outcome::closeWindow,
         QStringLiteral("暂时不支持的命令")},
        {"unsupported command, four fields", link(QStringLiteral("http://a/|s|Delete|bdsy")), Outcome::closeWindow,
         QStringLiteral("暂时不支持的命令")},
        {"six fields", link(QStringLiteral("http://a/|s|Print|bdsy|r|t")), Outcome::endProgram,
         QStringLiteral("Print参数错误")},
        {"eight fields", link(QStringLiteral("http://a/|s|Print|bdsy|r|t|p|x")), Outcome::endProgram,
         QStringLiteral("Print参数错误")},
        {"ftp address", link(QStringLiteral("ftp://a/|s|Print|bdsy|r|t|p")), Outcome::endProgram,
         link(QStringLiteral("ftp://a/|s|Print|bdsy|r|t|p")) + paramError},
        {"file address", link(QStringLiteral("file:///etc/|s|Print|bdsy|r|t|p")), Outcome::endProgram,
         link(QStringLiteral("file:///etc/|s|Print|bdsy|r|t|p")) + paramError},
        {"option-like address", QStringLiteral("--platform|s|Print|bdsy|r|t|p"), Outcome::endProgram,
         QStringLiteral("--platform|s|Print|bdsy|r|t|p") + paramError},
        {"no host", link(QStringLiteral("http:///|s|Print|bdsy|r|t|p")), Outcome::endProgram,
         link(QStringLiteral("http:///|s|Print|bdsy|r|t|p")) + paramError},
        {"address without slash makes a bad port", link(QStringLiteral("http://a:80|s|Print|bdsy|r|t|p")),
         Outcome::endProgram, link(QStringLiteral("http://a:80|s|Print|bdsy|r|t|p")) + paramError},
        {"blank before the address", link(QStringLiteral(" http://a/|s|Print|bdsy|r|t|p")), Outcome::endProgram,
         link(QStringLiteral(" http://a/|s|Print|bdsy|r|t|p")) + paramError},
    };
    // SCOPED_TRACE names the failing row, since every row runs in one test.
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LinkReading reading = readLaunchLink(c.commandLine);
        EXPECT_EQ(reading.outcome, c.outcome);
        EXPECT_EQ(reading.message, c.message);
    }
}

// The seven fields are, in order: address, session, command, data kind, record, template and
// parent. With data kind "bdsy" and template "T-1", the data request is GetBDSYRecordSet(session,
// record) and the template request is GetRPX(session, template). Because there is a template,
// formatReady stays false.
TEST(LaunchLinkTest, FieldsFillTheLaunchState) {
    const LinkReading reading =
        readLaunchLink(link(kAddress + QStringLiteral("|0123456789ABCDEF0123456789ABCDEF|Print|bdsy|R-1|T-1|P-1")));
    ASSERT_EQ(reading.outcome, Outcome::ok);
    const LaunchState& s = reading.state;
    EXPECT_EQ(s.serviceUrl, kUrl);
    EXPECT_EQ(s.sessionId, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(s.command, QStringLiteral("Print"));
    EXPECT_EQ(s.dataKind, QStringLiteral("bdsy"));
    EXPECT_EQ(s.recordId, QStringLiteral("R-1"));
    EXPECT_EQ(s.templateId, QStringLiteral("T-1"));
    EXPECT_EQ(s.parentId, QStringLiteral("P-1"));
    EXPECT_FALSE(s.formatReady);
    // The parameter lists compare as ordered name and value pairs, so the session ID must come
    // first.
    EXPECT_EQ(dataRequest(s), (SoapCall{Operation::GetBDSYRecordSet,
                                        {{QStringLiteral("strSessionID"), s.sessionId},
                                         {QStringLiteral("strRecordID"), QStringLiteral("R-1")}}}));
    EXPECT_EQ(templateRequest(s), (SoapCall{Operation::GetRPX,
                                            {{QStringLiteral("strSessionID"), s.sessionId},
                                             {QStringLiteral("strTemplateID"), QStringLiteral("T-1")}}}));
}

// "%7C" and "%7c" count as '|' even when mixed with bare bars, so decoding happens before the
// split. The scheme prefix matches in any case and may be missing; every spelling here gives the
// same state.
TEST(LaunchLinkTest, EncodedSeparatorsAndSchemeInAnyCase) {
    for (const QString& commandLine :
         {QStringLiteral("KyLISClient://http://lab.example/%7Cs%7CPrint%7Cbdsy%7Cr%7Ct%7Cp"),
          QStringLiteral("kylisclient://http://lab.example/%7cs%7cPrint%7cbdsy%7cr%7ct%7cp"),
          QStringLiteral("KYLISCLIENT://http://lab.example/|s%7CPrint|bdsy%7cr|t|p"),
          QStringLiteral("http://lab.example/|s|Print|bdsy|r|t|p")}) {
        SCOPED_TRACE(commandLine.toStdString());
        const LinkReading reading = readLaunchLink(commandLine);
        ASSERT_EQ(reading.outcome, Outcome::ok);
        EXPECT_EQ(reading.state.serviceUrl, kUrl);
        EXPECT_EQ(reading.state.sessionId, QStringLiteral("s"));
        EXPECT_EQ(reading.state.parentId, QStringLiteral("p"));
    }
}

// The expected state for one command and data kind. An empty templateParameter means hasTemplate()
// is false, so no GetRPX is sent.
struct DispatchCase {
    QString command;
    QString kind;
    QString templateId;
    LinkCommand linkCommand;
    bool word, design, test, formatReady;
    std::optional<Operation> data;
    QString templateParameter;  // empty: no GetRPX
};

// Command names and data kinds match in any letter case. WordDoc, EditWord and DesignWord set
// wordMode; DesignRPD and DesignWord set designMode; the kind "test" sets testMode. In every row
// formatReady is true exactly when there is no template, and a template of two blanks counts as
// none. The kind "patient" picks no data operation but still asks for its template. EditWord with
// "test" names its template parameter strTestRecordReportID.
TEST(LaunchLinkTest, CommandsAndDataKindsInAnyLetterCase) {
    const QString tid = QStringLiteral("T");
    const QString byTemplate = QStringLiteral("strTemplateID");
    const DispatchCase cases[] = {
        {QStringLiteral("Print"), QStringLiteral("bdsy"), tid, LinkCommand::Print, false, false, false, false,
         Operation::GetBDSYRecordSet, byTemplate},
        {QStringLiteral("print"), QStringLiteral("BDSY"), tid, LinkCommand::Print, false, false, false, false,
         Operation::GetBDSYRecordSet, byTemplate},
        {QStringLiteral("PRINT"), QStringLiteral("Test"), QString(), LinkCommand::Print, false, false, true, true,
         Operation::GetTestRecordSet, QString()},
        {QStringLiteral("Print"), QStringLiteral("order"), QStringLiteral("  "), LinkCommand::Print, false, false, false,
         true, Operation::GetOrderRecordset, QString()},
        {QStringLiteral("designrpd"), QStringLiteral("RWD"), tid, LinkCommand::DesignRPD, false, true, false, false,
         Operation::GetRWDRecordset, byTemplate},
        {QStringLiteral("DesignRPD"), QStringLiteral("QRCodePool"), tid, LinkCommand::DesignRPD, false, true, false,
         false, Operation::GetQRCodePoolRecordSet, byTemplate},
        {QStringLiteral("worddoc"), QStringLiteral("bdsy"), tid, LinkCommand::WordDoc, true, false, false, false,
         Operation::GetBDSYRecordSet, byTemplate},
        {QStringLiteral("EDITWORD"), QStringLiteral("test"), tid, LinkCommand::EditWord, true, false, true, false,
         Operation::GetTestRecordSet, QStringLiteral("strTestRecordReportID")},
        {QStringLiteral("DesignWord"), QStringLiteral("order"), tid, LinkCommand::DesignWord, true, true, false, false,
         Operation::GetOrderRecordset, byTemplate},
        {QStringLiteral("Print"), QStringLiteral("patient"), tid, LinkCommand::Print, false, false, false, false,
         std::nullopt, byTemplate},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE((c.command + u' ' + c.kind).toStdString());
        const LinkReading reading = readLaunchLink(
            link(kAddress + QStringLiteral("|S|%1|%2|R|%3|P").arg(c.command, c.kind, c.templateId)));
        ASSERT_EQ(reading.outcome, Outcome::ok);
        const LaunchState& s = reading.state;
        EXPECT_EQ(s.linkCommand, c.linkCommand);
        EXPECT_EQ(s.wordMode, c.word);
        EXPECT_EQ(s.designMode, c.design);
        EXPECT_EQ(s.testMode, c.test);
        EXPECT_EQ(s.formatReady, c.formatReady);
        EXPECT_EQ(s.dataOperation, c.data);
        EXPECT_EQ(s.hasTemplate(), !c.templateParameter.isEmpty());
        // Index 1 is the template parameter, because the session ID comes first in the template
        // request.
        if (s.hasTemplate()) EXPECT_EQ(templateRequest(s).parameters.at(1).name, c.templateParameter);
    }
}

TEST(LaunchLinkTest, HttpsAndAddressesWithPortsAndPaths) {
    for (const QString& address : {QStringLiteral("https://lab.example/"), QStringLiteral("HTTP://127.0.0.1:8080/"),
                                   QStringLiteral("http://[::1]:9/lis/")}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_TRUE(isServiceAddress(address));
        const LinkReading reading = readLaunchLink(link(address + QStringLiteral("|s|Print|bdsy|r|t|p")));
        ASSERT_EQ(reading.outcome, Outcome::ok);
        EXPECT_EQ(reading.state.serviceUrl, address + QStringLiteral("kylisclient/report.asmx?WSDL"));
    }
}

// linkFromArguments drops only one leading "--", so "--" "--" leaves "--". It joins the rest with
// single spaces, so "a|b" and "c|d" give "a|b c|d". No arguments give an empty string, which
// readLaunchLink reports as the bare paramError.
TEST(LaunchLinkTest, LinkFromTheProgramsArguments) {
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("--"), QStringLiteral("KyLISClient://x")}, QStringLiteral("KyLISClient://x")},
        {{QStringLiteral("KyLISClient://x")}, QStringLiteral("KyLISClient://x")},
        {{QStringLiteral("--"), QStringLiteral("-platform|s|Print")}, QStringLiteral("-platform|s|Print")},
        {{QStringLiteral("--"), QStringLiteral("--")}, QStringLiteral("--")},
        {{QStringLiteral("a|b"), QStringLiteral("c|d")}, QStringLiteral("a|b c|d")},
        {{}, QString()},
    };
    // Each row pairs the program's arguments with the link text expected from them.
    for (const auto& [arguments, expected] : cases) EXPECT_EQ(linkFromArguments(arguments), expected);
    // What stays of a link that begins with "-" is refused as a link, not read as an option.
    EXPECT_EQ(readLaunchLink(linkFromArguments({QStringLiteral("--"), QStringLiteral("-platform|s|Print|bdsy|r|t|p")})).outcome,
              Outcome::endProgram);
}

}  // namespace
}  // namespace ky::lisclient
