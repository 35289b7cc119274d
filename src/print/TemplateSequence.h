#pragma once
// How every print button ends: load its template from the current directory, if there is
// one, and show the report prepared from the order list.

#include "report/Report.h"

#include <string_view>

namespace print {

class QueryDataSet;

struct ReportOutput {
    report::PreviewPresenter& preview;
    report::ErrorSink& errors;
    report::ProgressSink* progress = nullptr;
};

// Loads `templateName` from the current directory into `report` when a regular file of
// that name is there (a directory of that name counts as missing), then shows the report:
// with no template loaded yet, nothing opens. A file that is not a template throws
// report::ReportError and nothing is shown. The list is held still while the report is
// prepared from it, and let go when the sequence ends, whichever way.
void runTemplateSequence(report::Report& report, QueryDataSet& data, std::string_view templateName,
                         const ReportOutput& output);

} // namespace print
