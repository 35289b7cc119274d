/*
 * Picks up the template if there is one, shows the report, and ends the data walk whether showing
 * returns or throws.
 */
#include "print/TemplateSequence.h"

#include "platform/Paths.h"
#include "print/QueryDataSet.h"

#include <filesystem>

namespace print {

void runTemplateSequence(report::Report& report, QueryDataSet& data, std::string_view templateName,
                         const ReportOutput& output) {
    const std::string path = platform::inCurrentDirectory(templateName);
    std::error_code ec;
    // With the error code, a lookup that fails yields false instead of throwing, so it counts as
    // no template.
    if (std::filesystem::is_regular_file(platform::fileSystemPath(path), ec))
        report.loadFromFile(QString::fromStdString(path));
    report::PrepareOptions options;
    options.progress = output.progress;
    if (output.progress)
        options.checkpoint = [progress = output.progress] { progress->checkpoint(); };
    try {
        report.show(data, output.preview, output.errors, options);
    } catch (...) {
        // Released before rethrowing, or the list would stay held after a failed report.
        data.endWalk();
        throw;
    }
    data.endWalk();
}

} // namespace print
