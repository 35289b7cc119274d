// Any bytes given as a template must end in a template or a ReportError.
#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        report::readTemplate(bytes, QStringLiteral("fuzz.lrf"));
    } catch (const report::ReportError&) {
        // Refusing bad input with a message is the expected outcome.
    }
    return 0;
}
