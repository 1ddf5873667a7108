// Reads arbitrary bytes as a report service answer: any bytes give an answer
// element or nothing, never a crash or a hang; a matched answer names its
// operation and its result reads as a boolean.
#include "lisclient/protocol/soap_answer.h"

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
    const auto element = ky::lisclient::ReadSoapResponse(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!element) return 0;
    for (const auto& [name, text] : element->fields) {
        check(ky::lisclient::ResponseField(*element, name, QStringLiteral("\x01")) != QStringLiteral("\x01"),
              "a field that is there reads as missing");
        (void)ky::lisclient::readBoolean(text);
    }
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        const auto answer = ky::lisclient::matchAnswer(*element, sensitivity);
        if (!answer) continue;
        check(element->name.compare(ky::lisclient::operationName(answer->operation) + QStringLiteral("Response"), sensitivity) ==
                  0,
              "an answer matched to another operation");
        check(answer->error == ky::lisclient::ResponseField(*element, QStringLiteral("strErr")), "strErr read differently");
    }
    return 0;
}
