// One request to the service and its bounds: what a handler reads when it is
// done, the connect limit that a slow answer does not trip, the limits that
// end a request nobody answers, and the quiet abort.

#include "lisclient/xml_http_request.h"
#include "tests/lisclient/fake_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace ky::lisclient {
namespace {

using namespace std::chrono_literals;
using test::FakeService;
using test::ScriptedReply;

// Polls the condition and runs the event loop for up to 20 ms at a time, so both the client and
// the in-process FakeService make progress. It returns false once more than `ms` has passed, 30 s
// by default.
bool waitFor(const std::function<bool()>& condition, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Only the Body part is sent; FakeService picks the scripted replies by the element inside the
// body, here GetRPX.
const QByteArray kEnvelope = "<soap12:Body><GetRPX xmlns=\"http://tempuri.org/\"></GetRPX></soap12:Body>";

// Each test gets its own network manager and its own fake service, so scripts and recorded
// requests never carry over between tests.
class XmlHttpRequestTest : public testing::Test {
protected:
    QNetworkAccessManager network;
    FakeService service;
};

// readyState goes from unsent to opened when open() is called and to done when the answer arrives.
// readyStateChange fires once here. The status and the reason are taken from the scripted status
// line "201 Created", and the body the service records is exactly what send() was given.
TEST_F(XmlHttpRequestTest, AnswerStatusAndBodyOnceDone) {
    service.script(QStringLiteral("GetRPX"), {{201, "Created", "answer"}});
    XmlHttpRequest request(network);
    EXPECT_EQ(request.readyState(), XmlHttpRequest::unsent);
    int changes = 0;
    QObject::connect(&request, &XmlHttpRequest::readyStateChange, [&] { ++changes; });
    request.open(service.address() + QStringLiteral("kylisclient/report.asmx?WSDL"), true);
    EXPECT_EQ(request.readyState(), XmlHttpRequest::opened);
    request.send(kEnvelope, {});
    ASSERT_TRUE(waitFor([&] { return request.readyState() == XmlHttpRequest::done; }));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(request.status(), 201);
    EXPECT_EQ(request.statusText(), QStringLiteral("Created"));
    EXPECT_EQ(request.responseBody(), "answer");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].body, kEnvelope);
}

// The limits are {answer 30 s, connect 100 ms}. The reply comes 800 ms after the request, well
// past the connect limit, yet it arrives with status 200, so the connect limit stops counting once
// the connection is made.
TEST_F(XmlHttpRequestTest, ASlowAnswerIsNotAConnectFailure) {
    ScriptedReply slow{200, "OK", "late"};
    slow.delayMs = 800;
    service.script(QStringLiteral("GetRPX"), {slow});
    XmlHttpRequest request(network);
    request.open(service.address(), false);
    request.send(kEnvelope, {30s, 100ms});
    ASSERT_TRUE(waitForAnswer(request));
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.responseBody(), "late");
}

// A reply marked never keeps the connection open and sends nothing. Both limits end the same way:
// status 0, the timeout text, and an empty body.
TEST_F(XmlHttpRequestTest, LimitsEndRequestsNobodyAnswers) {
    ScriptedReply never;
    never.never = true;
    service.script(QStringLiteral("GetRPX"), {never});
    // The answer limit: connected, request sent, no answer.
    // The connect limit: an https address whose server never completes the handshake.
    const struct {
        const char* name;
        QString url;
        RequestLimits limits;
    } cases[] = {
        {"answer limit", service.address(), {300ms, 60s}},
        {"connect limit", QString(service.address()).replace(QStringLiteral("http://"), QStringLiteral("https://")),
         {120s, 300ms}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlHttpRequest request(network);
        request.open(c.url, false);
        request.send(kEnvelope, c.limits);
        // The wait's own bound is the request's: waitForAnswer returns once it ends.
        ASSERT_TRUE(waitForAnswer(request));
        EXPECT_EQ(request.status(), 0);
        EXPECT_EQ(request.statusText(), QStringLiteral("请求超时"));
        EXPECT_TRUE(request.responseBody().isEmpty());
    }
}

// Waiting until the service has recorded the request puts the abort in the middle of the exchange.
// abort() moves straight to done without emitting readyStateChange, but it emits settled once,
// which is what lets waitForAnswer return.
TEST_F(XmlHttpRequestTest, AbortIsQuietButEndsWaits) {
    ScriptedReply never;
    never.never = true;
    service.script(QStringLiteral("GetRPX"), {never});
    XmlHttpRequest request(network);
    int changes = 0, settled = 0;
    QObject::connect(&request, &XmlHttpRequest::readyStateChange, [&] { ++changes; });
    QObject::connect(&request, &XmlHttpRequest::settled, [&] { ++settled; });
    request.open(service.address(), true);
    request.send(kEnvelope, {});
    ASSERT_TRUE(waitFor([&] { return !service.requests().empty(); }));
    request.abort();
    EXPECT_EQ(request.readyState(), XmlHttpRequest::done);
    EXPECT_TRUE(waitForAnswer(request));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(settled, 1);
}

// KY_LIS_TIMEOUT_S is in seconds. Unset, it gives 60 s to answer and 10 s to connect. "120" raises
// only the answer limit, and "2.5" gives 2500 ms to both; in these rows the connect limit is the
// smaller of 10 s and the answer limit. Zero, negative, non-numeric and "1e9" values fall back to
// the defaults.
TEST(RequestLimitsTest, FromTheEnvironment) {
    const struct {
        const char* value;
        std::chrono::milliseconds answer, connect;
    } cases[] = {
        {nullptr, 60s, 10s}, {"120", 120s, 10s}, {"2.5", 2500ms, 2500ms}, {"0", 60s, 10s},
        {"-3", 60s, 10s},    {"soon", 60s, 10s}, {"1e9", 60s, 10s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) qputenv("KY_LIS_TIMEOUT_S", c.value);
        else qunsetenv("KY_LIS_TIMEOUT_S");
        const RequestLimits limits = requestLimitsFromEnvironment();
        EXPECT_EQ(limits.answer, c.answer);
        EXPECT_EQ(limits.connect, c.connect);
    }
    // The variable is cleared so that later tests read the default limits.
    qunsetenv("KY_LIS_TIMEOUT_S");
}

}  // namespace
}  // namespace ky::lisclient
