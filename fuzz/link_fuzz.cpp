// Reads arbitrary text as a launch link: any text gives a launch state or a
// message, never a crash; a state always posts to an http(s) address, and its
// start-up envelopes build.
#include "lisclient/protocol/launch_link.h"
#include "lisclient/protocol/soap_envelope.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString commandLine = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ky::lisclient::LinkReading reading = ky::lisclient::readLaunchLink(commandLine);
    if (reading.outcome != ky::lisclient::LinkReading::Outcome::ok) {
        check(!reading.message.isEmpty(), "a refused link without a message");
        return 0;
    }
    const ky::lisclient::LaunchState& state = reading.state;
    check(state.serviceUrl.startsWith(u"http://", Qt::CaseInsensitive) ||
              state.serviceUrl.startsWith(u"https://", Qt::CaseInsensitive),
          "a service address that is not http(s)");
    check(state.serviceUrl.endsWith(u"kylisclient/report.asmx?WSDL"), "a service address without the service path");
    for (const QString* field : {&state.sessionId, &state.command, &state.dataKind, &state.recordId, &state.templateId,
                                 &state.parentId})
        check(!field->contains(u'|'), "a field with a separator");
    check(state.formatReady == !state.hasTemplate(), "format ready while a template is asked for");
    // Values never add markup: an envelope has as many tags as with empty values.
    const auto checkEnvelope = [](ky::lisclient::SoapCall call) {
        const QString name = ky::lisclient::operationName(call.operation);
        const qsizetype tags = ky::lisclient::BuildSoapRequest(name, call.parameters).count(u'<');
        for (auto& parameter : call.parameters) parameter.value.clear();
        check(tags == ky::lisclient::BuildSoapRequest(name, call.parameters).count(u'<'), "a tag injected through a value");
    };
    if (state.dataOperation) {
        check(ky::lisclient::isDataOperation(ky::lisclient::dataRequest(state).operation), "a data request that is not one");
        checkEnvelope(ky::lisclient::dataRequest(state));
    }
    if (state.hasTemplate()) checkEnvelope(ky::lisclient::templateRequest(state));
    return 0;
}
