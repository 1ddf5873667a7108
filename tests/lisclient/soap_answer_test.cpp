// Reading answers: the element inside the body by local names, results as
// the server writes them, fields, and bodies that are not answers.

#include "lisclient/protocol/soap_answer.h"

#include <gtest/gtest.h>

namespace ky::lisclient {
namespace {

// Wraps an answer element in a SOAP 1.2 Envelope and Body under the given prefix; passing "s"
// shows the prefix does not change what is read.
QByteArray envelope(const QByteArray& inner, const QByteArray& prefix = "soap") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + prefix + ":Envelope xmlns:" + prefix +
           "=\"http://www.w3.org/2003/05/soap-envelope\"><" + prefix + ":Body>" + inner + "</" + prefix + ":Body></" +
           prefix + ":Envelope>";
}

// The same answer comes in three forms: in a default namespace, under a prefix with CDATA, and
// with no namespace after a header, whitespace and a comment. Each gives the local name
// GetRPXResponse. The field text is decoded: "&lt;Report/&gt;" and the CDATA both give
// "<Report/>". A missing field gives the default passed as the third argument.
TEST(SoapAnswerTest, ElementAndFieldsByLocalName) {
    const QByteArray bodies[] = {
        envelope("<GetRPXResponse xmlns=\"http://tempuri.org/\"><GetRPXResult>true</GetRPXResult>"
                 "<strFormatXml>&lt;Report/&gt;</strFormatXml></GetRPXResponse>"),
        envelope("<t:GetRPXResponse xmlns:t=\"urn:x\"><t:GetRPXResult>true</t:GetRPXResult>"
                 "<t:strFormatXml><![CDATA[<Report/>]]></t:strFormatXml></t:GetRPXResponse>",
                 "s"),
        // Whitespace, a comment and a header before the body.
        "<?xml version=\"1.0\"?>\n<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\">\n"
        "<e:Header><x>1</x></e:Header>\n<e:Body>\n<!-- c --><GetRPXResponse>\n <GetRPXResult>true</GetRPXResult>"
        "<strFormatXml>&lt;Report/&gt;</strFormatXml></GetRPXResponse></e:Body></e:Envelope>",
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        const auto element = ReadSoapResponse(body);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->name, QStringLiteral("GetRPXResponse"));
        EXPECT_EQ(ResponseField(*element, QStringLiteral("strFormatXml")), QStringLiteral("<Report/>"));
        EXPECT_EQ(ResponseField(*element, QStringLiteral("strSrvPrtNames"), QStringLiteral("none")), QStringLiteral("none"));
        // matchAnswer maps "GetRPXResponse" to Operation::GetRPX and reads "GetRPXResult" as the
        // result.
        const auto answer = matchAnswer(*element);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->operation, Operation::GetRPX);
        EXPECT_TRUE(answer->result);
    }
}

// Result text is trimmed and compared without regard to case, and the numbers "1" and "-1" count
// as true. "0", "false", "yes", empty text and a missing result all give false. A result element
// in lower case is not found, so the answer still matches but its result is false.
TEST(SoapAnswerTest, ResultTexts) {
    const std::pair<QByteArray, bool> cases[] = {
        {"<SaveRPXResult>true</SaveRPXResult>", true},   {"<SaveRPXResult>TRUE</SaveRPXResult>", true},
        {"<SaveRPXResult>True</SaveRPXResult>", true},   {"<SaveRPXResult> true </SaveRPXResult>", true},
        {"<SaveRPXResult>-1</SaveRPXResult>", true},     {"<SaveRPXResult>1</SaveRPXResult>", true},
        {"<SaveRPXResult>false</SaveRPXResult>", false}, {"<SaveRPXResult>0</SaveRPXResult>", false},
        {"<SaveRPXResult>yes</SaveRPXResult>", false},   {"<SaveRPXResult></SaveRPXResult>", false},
        {"", false},                                     {"<saverpxresult>true</saverpxresult>", false},
    };
    for (const auto& [result, expected] : cases) {
        SCOPED_TRACE(result.toStdString());
        // For instance, "<SaveRPXResult>-1</SaveRPXResult><strErr>E</strErr>" inside
        // SaveRPXResponse gives result true and error "E"; strErr is read whatever the result is.
        const auto element = ReadSoapResponse(envelope("<SaveRPXResponse>" + result + "<strErr>E</strErr></SaveRPXResponse>"));
        ASSERT_TRUE(element);
        const auto answer = matchAnswer(*element);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result, expected);
        EXPECT_EQ(answer->error, QStringLiteral("E"));
    }
}

// Names match in their exact case unless the caller asks otherwise. With Qt::CaseInsensitive,
// "getrpxresponse" matches GetRPX and its GetRPXResult is still read, but the same element does
// not match SaveRPX.
TEST(SoapAnswerTest, NamesInAnotherLetterCaseMatchOnlyWhenAsked) {
    const auto element = ReadSoapResponse(envelope("<getrpxresponse><GetRPXResult>true</GetRPXResult></getrpxresponse>"));
    ASSERT_TRUE(element);
    EXPECT_FALSE(matchAnswer(*element));
    EXPECT_FALSE(matchAnswerOf(*element, Operation::GetRPX, Qt::CaseSensitive));
    const auto answer = matchAnswerOf(*element, Operation::GetRPX, Qt::CaseInsensitive);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->result);
    EXPECT_FALSE(matchAnswerOf(*element, Operation::SaveRPX, Qt::CaseInsensitive));
}

// Each operation's name plus "Response" must map back to that operation, so a name missing from
// the lookup fails here.
TEST(SoapAnswerTest, EveryOperationIsRecognised) {
    for (Operation operation : kAllOperations) {
        const QByteArray name = operationName(operation).toUtf8();
        const auto element = ReadSoapResponse(envelope("<" + name + "Response><" + name + "Result>true</" + name +
                                                        "Result></" + name + "Response>"));
        ASSERT_TRUE(element);
        const auto answer = matchAnswer(*element);
        ASSERT_TRUE(answer) << name.constData();
        EXPECT_EQ(answer->operation, operation);
    }
}

// Each body must either give no element or give an element that matches no operation. That covers
// empty text, non-XML, a cut-off document, a missing or empty Body, text alone, and a body
// carrying a DOCTYPE.
TEST(SoapAnswerTest, BodiesThatAreNotAnswers) {
    const QByteArray bodies[] = {
        "",
        "not xml at all",
        "<Envelope><Body><GetRPXResponse>",      // cut short
        "<Envelope/>",                           // no body
        "<Envelope><Body/></Envelope>",          // empty body
        "<Envelope><Body>text only</Body></Envelope>",
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>",
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        const auto element = ReadSoapResponse(body);
        // Either outcome passes, so this test does not fix which of the two steps turns the body
        // away.
        EXPECT_TRUE(!element || !matchAnswer(*element));
    }
}

// A field's text is the text of all nested elements joined in document order: "p", then "q" from
// <b>, then "r", then "x" from 100,000 nested <a> levels, giving "pqrx". The reader must get
// through that depth and still return the element.
TEST(SoapAnswerTest, FieldTextOfNestedElementsAndDeepNesting) {
    QByteArray deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    deep += "x";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    const auto element = ReadSoapResponse(envelope("<GetRPXResponse><strFormatXml>p<b>q</b>r" + deep +
                                                   "</strFormatXml></GetRPXResponse>"));
    ASSERT_TRUE(element);
    EXPECT_EQ(ResponseField(*element, QStringLiteral("strFormatXml")), QStringLiteral("pqrx"));
}

// A UTF-16 answer with the FF FE byte-order mark. The code units are copied in host order, which
// matches that mark on a little-endian host. The answer has no result element, so result is false,
// while strErr is still read.
TEST(SoapAnswerTest, Utf16Answers) {
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><Envelope><Body><GetRPXResponse>"
                                        "<strErr>无此模板</strErr></GetRPXResponse></Body></Envelope>");
    QByteArray bytes("\xff\xfe", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const auto element = ReadSoapResponse(bytes);
    ASSERT_TRUE(element);
    const auto answer = matchAnswer(*element);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->result);
    EXPECT_EQ(answer->error, QStringLiteral("无此模板"));
}

}  // namespace
}  // namespace ky::lisclient
