// The request envelope byte for byte, and the escaping order of values.

#include "lisclient/protocol/soap_envelope.h"

#include <gtest/gtest.h>

namespace ky::lisclient {
namespace {

// Every expected request begins with this text exactly: the declaration, the soap12 Envelope with
// its xsi, xsd and soap12 namespaces, and the opening Body, with no whitespace between them.
const QString kHead = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>");
const QString kTail = QStringLiteral("</soap12:Body></soap12:Envelope>");

TEST(SoapEnvelopeTest, EnvelopesByteForByte) {
    struct Case {
        Operation operation;
        SoapParameters parameters;
        QString body;
    };
    const Case cases[] = {
        {Operation::GetBDSYRecordSet,
         {{QStringLiteral("strSessionID"), QStringLiteral("S1")}, {QStringLiteral("strRecordID"), QStringLiteral("R1")}},
         QStringLiteral("<GetBDSYRecordSet xmlns=\"http://tempuri.org/\"><strSessionID>S1</strSessionID>"
                        "<strRecordID>R1</strRecordID></GetBDSYRecordSet>")},
        {Operation::GetRPX, {}, QStringLiteral("<GetRPX xmlns=\"http://tempuri.org/\"></GetRPX>")},
        {Operation::SaveRPX,
         {{QStringLiteral("strRptName"), QStringLiteral("血常规")}, {QStringLiteral("strFormatXml"), QString()}},
         QStringLiteral("<SaveRPX xmlns=\"http://tempuri.org/\"><strRptName>血常规</strRptName>"
                        "<strFormatXml></strFormatXml></SaveRPX>")},
        {Operation::ServerPrintRPD,
         {{QStringLiteral("intCopies"), 2}, {QStringLiteral("intColorMode"), -1}},
         QStringLiteral("<ServerPrintRPD xmlns=\"http://tempuri.org/\"><intCopies>2</intCopies>"
                        "<intColorMode>-1</intColorMode></ServerPrintRPD>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(operationName(c.operation).toStdString());
        EXPECT_EQ(BuildSoapRequest(operationName(c.operation), c.parameters), kHead + c.body + kTail);
    }
}

// Only <, >, " and ' are replaced, for example "a<b>\"c'd" becomes "a&lt;b&gt;&quot;c&apos;d".
// Ampersands are left alone, so "A&amp;B" stays as it is inside escaped markup. Carriage returns,
// line feeds and tabs pass through literally.
TEST(SoapEnvelopeTest, ValuesEscapedInOrderWithAmpersandsUnchanged) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a<b>\"c'd"), QStringLiteral("a&lt;b&gt;&quot;c&apos;d")},
        {QStringLiteral("a & b"), QStringLiteral("a & b")},
        // Entities already in the text pass unchanged; their ampersand is not escaped.
        {QStringLiteral("&lt;x&gt;"), QStringLiteral("&lt;x&gt;")},
        {QStringLiteral("<Report><Name>A&amp;B</Name></Report>"),
         QStringLiteral("&lt;Report&gt;&lt;Name&gt;A&amp;B&lt;/Name&gt;&lt;/Report&gt;")},
        {QStringLiteral(">>"), QStringLiteral("&gt;&gt;")},
        {QStringLiteral("line\r\nbreak\t"), QStringLiteral("line\r\nbreak\t")},
    };
    for (const auto& [value, sent] : cases) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(escapeParameterValue(value), sent);
        // BuildSoapRequest applies the same escaping to any operation name.
        EXPECT_EQ(BuildSoapRequest(QStringLiteral("Op"), {{QStringLiteral("v"), value}}),
                  kHead + QStringLiteral("<Op xmlns=\"http://tempuri.org/\"><v>") + sent + QStringLiteral("</v></Op>") +
                      kTail);
    }
}

TEST(SoapEnvelopeTest, NamespaceFromTheEnvironment) {
    qunsetenv("KY_LIS_NAMESPACE");
    EXPECT_EQ(serviceNamespace(), QStringLiteral("http://tempuri.org/"));
    qputenv("KY_LIS_NAMESPACE", "http://lab.example/report/");
    EXPECT_EQ(serviceNamespace(), QStringLiteral("http://lab.example/report/"));
    EXPECT_EQ(BuildSoapRequest(QStringLiteral("GetRPX"), {}, serviceNamespace()),
              kHead + QStringLiteral("<GetRPX xmlns=\"http://lab.example/report/\"></GetRPX>") + kTail);
    qputenv("KY_LIS_NAMESPACE", "");
    EXPECT_EQ(serviceNamespace(), QStringLiteral("http://tempuri.org/"));
    qunsetenv("KY_LIS_NAMESPACE");
}

}  // namespace
}  // namespace ky::lisclient
