#pragma once
// Preparation: runs a template over a data set and lays out the output pages.

#include "DataSet.h"
#include "PreparedReport.h"
#include "Template.h"

#include <QDateTime>
#include <QHash>
#include <optional>

namespace report {

/// Told about progress while a long report is prepared (user-interface thread).
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void progress(int rowsDone, int pagesDone) = 0;
    virtual void finished() = 0;
};

struct PrepareOptions {
    /// Values the host supplies by name; they win over fields and report variables.
    QHash<QString, Value> variables;
    /// The moment [DATE] and [TIME] show; the current time when unset.
    std::optional<QDateTime> now;
    ProgressSink* progress = nullptr;
};

/// Prepares the pages. `data` may be null for a report without data. Throws ReportError
/// for anything that stops the report: an undefined name or field, a bad expression, an
/// unknown data set; also passes on exceptions of the data set.
PreparedReport prepare(const Template& report, DataSet* data, const PrepareOptions& options = {});

} // namespace report
