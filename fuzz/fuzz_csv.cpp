// Any bytes given as CSV must end in a data set or a ReportError.
#include "report/CsvDataSet.h"
#include "report/ReportError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        report::MemoryDataSet set =
            report::readCsv(bytes, {QStringLiteral("D")}, QStringLiteral("fuzz.csv"));
        set.openIfClosed();
        for (set.first(); !set.eof(); set.next())
            for (const QString& c : set.columnNames())
                set.value(c).toText();
    } catch (const report::ReportError&) {
        // Refusing bad input with a message is the expected outcome.
    }
    return 0;
}
