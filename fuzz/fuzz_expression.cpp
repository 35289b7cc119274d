// Any memo text must compile or fail with a ReportError; compiled text must evaluate or fail
// the same way.
#include "report/MemoText.h"
#include "report/ReportError.h"

#include <cstddef>
#include <cstdint>

namespace {

// Compiles arbitrary text as a memo and expands it against a tiny fixed set of data. A name whose
// last part is x, in either case, yields a decimal and an aggregate yields 1; other names throw
// the ReportError that the entry point accepts, so a different exception type would escape.
class FuzzContext final : public report::expr::Context {
public:
    report::Value lookup(const QStringList& name) override {
        if (name.last().compare(QLatin1String("x"), Qt::CaseInsensitive) == 0)
            return report::Value(text::Decimal{12345, 2});
        throw report::ReportError(QStringLiteral("Undefined symbol"));
    }
    report::Value aggregate(const report::expr::Node&) override { return report::Value(1); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        // Each newline starts a new memo line.
        const auto lines = report::compileMemo(text.split(QLatin1Char('\n')));
        FuzzContext context;
        report::expandMemo(lines, context, report::DisplayFormat{}, false);
    } catch (const report::ReportError&) {
    }
    return 0;
}
