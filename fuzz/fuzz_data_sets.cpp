// A template and two CSV data sets, cut from one input at lines "----": preparation over
// several named data sets must end in pages or a ReportError, strict or lenient.
#include "report/CsvDataSet.h"
#include "report/Preparer.h"
#include "report/ReportError.h"
#include "report/TemplateReader.h"
#include "text/Formats.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <list>

// Fontconfig keeps its caches to the end of the process, which the sanitizer calls a leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_data_sets";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // text layout needs the fonts
    text::useProgramFormats();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> parts = bytes.split('\x1e'); // record separator: template|A|B
    try {
        const report::Template t = report::readTemplate(parts[0], QStringLiteral("fuzz.lrf"));
        std::list<report::MemoryDataSet> sets;
        std::vector<report::DataSet*> bound;
        const QStringList names{QStringLiteral("A"), QStringLiteral("B")};
        for (qsizetype i = 1; i < parts.size() && i <= names.size(); ++i) {
            sets.push_back(report::readCsv(parts[i], {names[i - 1]}, QStringLiteral("fuzz.csv")));
            bound.push_back(&sets.back());
        }
        for (bool lenient : {false, true}) {
            report::PrepareOptions options;
            options.ignoreMissing = lenient;
            options.now = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
            try {
                report::prepare(t, bound, options);
            } catch (const report::ReportError&) {
            }
        }
    } catch (const report::ReportError&) {
        // Refusing bad input with a message is the expected outcome.
    }
    return 0;
}
