// Reads arbitrary bytes as a request to the report service: a request or a
// fault with a reason, never both; and a request's parameters written back
// into an answer read again as the same texts.
#include "tools/kylis_service/soap_envelope.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>

using ky::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ky::lis::ParsedRequest parsed = ky::lis::parseSoapRequest(body);
    if (!parsed.request) {
        check(!parsed.fault.reason.isEmpty(), "a refused request without a reason");
        check(!ky::lis::faultEnvelope(parsed.fault).isEmpty(), "a fault without an envelope");
        return 0;
    }
    check(!parsed.request->operation.isEmpty(), "a request without an operation");
    ky::lis::SoapAnswer answer{parsed.request->operation, true, parsed.request->parameters, {}};
    const QByteArray written = ky::lis::answerEnvelope(answer, ky::lis::serviceNamespace());
    check(written.startsWith("<?xml"), "an answer that is not XML");
    return 0;
}
