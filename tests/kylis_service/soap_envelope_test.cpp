// Reading requests whatever prefixes their sender chose, refusing what is
// not a SOAP 1.2 request with a reason, and the exact text of answers.
#include "tools/kylis_service/soap_envelope.h"

#include <gtest/gtest.h>

namespace ky::lis {
namespace {

// Converts a UTF-8 literal to QString, so expected values with Chinese text compare equal to what
// the parser returns.
QString str(const char* utf8) { return QString::fromUtf8(utf8); }

// The only envelope namespace the parser accepts; the SOAP 1.1 namespace in the refusal cases gets
// a version-mismatch fault instead.
constexpr const char* kSoap = "http://www.w3.org/2003/05/soap-envelope";

// Builds a whole request around a Body payload. For example, prefix "env" gives <env:Envelope
// xmlns:env="..."> … <env:Body>body</env:Body></env:Envelope>. An empty prefix declares the
// default namespace, so Envelope and Body are unprefixed.
QByteArray envelope(const QByteArray& prefix, const QByteArray& body, const QByteArray& header = {}) {
    const QByteArray p = prefix.isEmpty() ? QByteArray() : prefix + ':';
    const QByteArray declaration = prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + prefix;
    // The header is pasted verbatim before Body, so it must already carry the same prefix as the
    // envelope.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + p + "Envelope " + declaration + "=\"" + kSoap + "\">" +
           header + "<" + p + "Body>" + body + "</" + p + "Body></" + p + "Envelope>";
}

// One accepted request: a trace label, the raw bytes, and the expected operation local name,
// namespace and parameters.
struct Readable {
    const char* name;
    QByteArray body;
    const char* operation;
    const char* ns;
    // Ordered pairs of parameter name and text, so the comparison also checks that parameters keep
    // their document order.
    QList<QPair<QString, QString>> parameters;
};

TEST(SoapRequest, ReadsOperationAndParametersByLocalNames) {
    // The operation declares a default namespace that its children inherit, yet the parameters are
    // still expected by their local names alone.
    const QByteArray op =
        "<GetRPX "
        "xmlns=\"http://tempuri.org/\"><strSessionID>S1</strSessionID><strTemplateID>T1</strTemplateID></GetRPX>";
    const QList<QPair<QString, QString>> both{{str("strSessionID"), str("S1")}, {str("strTemplateID"), str("T1")}};
    // The cases cover several things. A prefix can be declared on the Envelope and used inside
    // Body. A self-closing operation gives no parameters. A bare ampersand ("e&f") passes through
    // unchanged. Whitespace-only text is kept. Both <b/> and <c></c> give an empty value. Line
    // ends are not normalised: CR LF and a lone CR survive, and &#13; becomes CR. CDATA joins the
    // text after it.
    const Readable cases[] = {
        {"the client's own prefix", envelope("soap12", op), "GetRPX", "http://tempuri.org/", both},
        {"another prefix", envelope("env", op), "GetRPX", "http://tempuri.org/", both},
        {"default namespace", envelope("", op), "GetRPX", "http://tempuri.org/", both},
        {"prefixed operation and parameters",
         envelope("s", "<t:SaveRPX xmlns:t=\"urn:lab\"><t:strRptName>R</t:strRptName></t:SaveRPX>"),
         "SaveRPX",
         "urn:lab",
         {{str("strRptName"), str("R")}}},
        {"namespace declared on the envelope",
         "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
         "xmlns:t=\"urn:x\"><s:Body><t:GetRPX/></s:Body></s:Envelope>",
         "GetRPX",
         "urn:x",
         {}},
        {"header skipped", envelope("soap12", op, "<soap12:Header><a>1</a></soap12:Header>"), "GetRPX",
         "http://tempuri.org/", both},
        {"escapes as the client writes them, ampersand bare",
         envelope("soap12", "<SaveRPX xmlns=\"urn:x\"><v>a&lt;b&gt;&quot;c&apos;d &amp; e&f</v></SaveRPX>"),
         "SaveRPX",
         "urn:x",
         {{str("v"), str("a<b>\"c'd & e&f")}}},
        {"blank and empty values kept",
         envelope("soap12", "<SaveRPX xmlns=\"urn:x\"><a>  </a><b/><c></c></SaveRPX>"),
         "SaveRPX",
         "urn:x",
         {{str("a"), str("  ")}, {str("b"), QString()}, {str("c"), QString()}}},
        {"line ends as sent",
         envelope("soap12", "<SaveRPX xmlns=\"urn:x\"><v>a\r\nb\rc&#13;</v></SaveRPX>"),
         "SaveRPX",
         "urn:x",
         {{str("v"), str("a\r\nb\rc\r")}}},
        {"CDATA and Chinese text",
         envelope("soap12", "<SaveRPX xmlns=\"urn:x\"><a><![CDATA[<Report/>]]>报表</a></SaveRPX>"),
         "SaveRPX",
         "urn:x",
         {{str("a"), str("<Report/>报表")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedRequest parsed = parseSoapRequest(c.body);
        // On failure the fault reason is printed; the ASSERT ends the whole test, not just this
        // case.
        ASSERT_TRUE(parsed.request) << parsed.fault.reason.toStdString();
        EXPECT_EQ(parsed.request->operation, str(c.operation));
        EXPECT_EQ(parsed.request->operationNamespace, str(c.ns));
        EXPECT_EQ(parsed.request->parameters, c.parameters);
    }
}

TEST(SoapRequest, RefusesWhatIsNotARequestWithAReason) {
    using Code = SoapFault::Code;
    // The document is 100000 nested <b> elements after <a> with no closing tags, so whatever the
    // depth, the expected outcome is a not-well-formed fault.
    QByteArray deep = "<a>";
    for (int i = 0; i < 100000; ++i) deep += "<b>";
    // The expected reason is a fragment, checked with contains, so the fault text may say more
    // around it.
    const struct {
        const char* name;
        QByteArray body;
        Code code;
        const char* reason;
    } cases[] = {
        {"empty", "", Code::Sender, "the request is empty"},
        {"blank", " \r\n ", Code::Sender, "the request is empty"},
        {"not XML", "GetRPX please", Code::Sender, "not well-formed XML"},
        {"cut short", envelope("soap12", "<GetRPX xmlns=\"urn:x\"><a>1</a></GetRPX>").left(120), Code::Sender,
         "not well-formed XML"},
        {"binary", QByteArray("\x00\x01\xff\xfe<", 5), Code::Sender, "not well-formed XML"},
        {"unclosed nesting", deep, Code::Sender, "not well-formed XML"},
        {"another root", "<Report/>", Code::Sender, "not a SOAP envelope"},
        {"SOAP 1.1",
         "<soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><GetRPX/></soap:Body></soap:Envelope>",
         Code::VersionMismatch, "not SOAP 1.2"},
        {"undeclared prefix", "<soap12:Envelope><soap12:Body><GetRPX/></soap12:Body></soap12:Envelope>",
         Code::VersionMismatch, "not SOAP 1.2"},
        {"no Body", "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Header/></e:Envelope>",
         Code::Sender, "has no Body"},
        {"Body of another namespace",
         "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><Body><GetRPX/></Body></e:Envelope>",
         Code::Sender, "has no Body"},
        {"empty Body", envelope("soap12", "  "), Code::Sender, "holds no operation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedRequest parsed = parseSoapRequest(c.body);
        EXPECT_FALSE(parsed.request);
        EXPECT_EQ(parsed.fault.code, c.code);
        EXPECT_TRUE(parsed.fault.reason.contains(str(c.reason))) << parsed.fault.reason.toStdString();
        // Sender faults map to HTTP 400 and every other code here (VersionMismatch) maps to 500.
        EXPECT_EQ(parsed.fault.httpStatus(), c.code == Code::Sender ? 400 : 500);
    }
}

// An answer is written as <Op>Response in the given namespace. The Result element comes first,
// holding true or false, and the output parameters follow in the order given.
TEST(SoapAnswer, IsWrittenInTheServiceNamespace) {
    const SoapAnswer answer{str("GetRPX"),
                            true,
                            {{str("strFormatXml"), str("<Report a=\"1\">&\r\n</Report>")},
                             {str("blnAllowPrintToServer"), str("true")},
                             {str("strSrvPrtNames"), str("pdf|kestrow printer")}},
                            {}};
    // Only <, > and & are escaped in text; the double quote stays as it is. CR is written as &#13;
    // and LF is kept, so "&\r\n" becomes "&amp;&#13;\n" and a reader gets CR LF back.
    EXPECT_EQ(
        answerEnvelope(answer, str("http://tempuri.org/")),
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
            "<GetRPXResponse xmlns=\"http://tempuri.org/\"><GetRPXResult>true</GetRPXResult>"
            "<strFormatXml>&lt;Report a=\"1\"&gt;&amp;&#13;\n&lt;/Report&gt;</strFormatXml>"
            "<blnAllowPrintToServer>true</blnAllowPrintToServer>"
            "<strSrvPrtNames>pdf|kestrow printer</strSrvPrtNames>"
            "</GetRPXResponse></soap12:Body></soap12:Envelope>"));
}

TEST(SoapAnswer, FalseCarriesTheErrorText) {
    // The fourth SoapAnswer member is written as strErr after a false Result. The namespace holds
    // quotes, so inside the attribute they become &quot;.
    const QByteArray text = answerEnvelope({str("SaveRPX"), false, {}, str("会话无效 <x>")}, str("urn:\"q\""));
    EXPECT_TRUE(
        text.contains("<SaveRPXResponse xmlns=\"urn:&quot;q&quot;\"><SaveRPXResult>false</SaveRPXResult>"
                      "<strErr>会话无效 &lt;x&gt;</strErr></SaveRPXResponse>"));
    // Read back as the client reads it.
    const ParsedRequest back = parseSoapRequest(text);
    ASSERT_TRUE(back.request);
    EXPECT_EQ(back.request->parameter(str("strErr")), str("会话无效 <x>"));
    EXPECT_EQ(back.request->operationNamespace, str("urn:\"q\""));
}

TEST(SoapFault, NamesItsCodeAndReason) {
    // The fault code is written as a soap12-prefixed name inside Value, and the reason sits in
    // Text with xml:lang="en", with & escaped.
    const QByteArray text = faultEnvelope({SoapFault::Code::Sender, str("the Body holds no operation & more")});
    EXPECT_TRUE(
        text.contains("<soap12:Fault><soap12:Code><soap12:Value>soap12:Sender</soap12:Value></soap12:Code>"
                      "<soap12:Reason><soap12:Text xml:lang=\"en\">the Body holds no operation &amp; more"
                      "</soap12:Text></soap12:Reason></soap12:Fault>"));
    EXPECT_TRUE(faultEnvelope({SoapFault::Code::VersionMismatch, str("x")}).contains("soap12:VersionMismatch"));
}

TEST(XmlText, KeepsWhatXmlCanCarry) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {str("a&b<c>d\"e'f"), str("a&amp;b&lt;c&gt;d\"e'f")},  {str("line\r\nnext\ttab"), str("line&#13;\nnext\ttab")},
        {str("bell\x07") + QChar(0), str("bell\uFFFD\uFFFD")}, {str("化验单 😀"), str("化验单 😀")},
        {QString(QChar(0xD83D)) + u'x', str("\uFFFDx")},       {QString(QChar(0xFFFE)), str("\uFFFD")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeXmlText(c.in), c.out) << c.in.toStdString();
        // Only what had to be replaced could not be carried.
        EXPECT_EQ(carriesInXml(c.in), !c.out.contains(QChar(QChar::ReplacementCharacter))) << c.in.toStdString();
    }
    // Input that already holds U+FFFD is carriable, so the rule in the loop only holds for inputs
    // without that character.
    EXPECT_TRUE(carriesInXml(str("\uFFFD already")));
}

}  // namespace
}  // namespace ky::lis
