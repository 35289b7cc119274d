#pragma once
// How every print button ends: load its template from the current directory, if there is
// one, and show the report prepared from the order list.

#include "report/Report.h"

#include <string_view>

namespace print {

struct ReportOutput {
    report::PreviewPresenter& preview;
    report::ErrorSink& errors;
    report::ProgressSink* progress = nullptr;
};

// Loads `templateName` from the current directory into `report` when a regular file of
// that name is there (a directory of that name counts as missing), then shows the report:
// with no template loaded yet, nothing opens. A file that is not a template throws
// report::ReportError and nothing is shown.
void runTemplateSequence(report::Report& report, report::DataSet& data,
                         std::string_view templateName, const ReportOutput& output);

} // namespace print
