#pragma once
// Preparation: runs a template over a data set and lays out the output pages.

#include "report/DataSet.h"
#include "report/PreparedReport.h"
#include "report/Template.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

namespace report {

// Told about progress while a long report is prepared (user-interface thread).
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void progress(int rowsDone, int pagesDone) = 0;
    virtual void finished() = 0;
    // For PrepareOptions::checkpoint: throws PreparationCancelled once stopping was asked.
    virtual void checkpoint() {}
};

// Counts the pages and drops them: how long a report is, without holding it.
class PageCounter : public PageSink {
public:
    void takePage(PreparedPage&& /*page*/) override { ++m_count; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// The most pages one preparation makes.
inline constexpr qsizetype kMaxPreparedPages = 1000000;

struct PrepareOptions {
    // Values the host supplies by name; they win over fields and report variables.
    QHash<QString, Value> variables;
    // The moment [DATE] and [TIME] show; the current time when unset.
    std::optional<QDateTime> now;
    ProgressSink* progress = nullptr;
    // For previews without the real data: an undefined name prints empty and a data band
    // whose data set is not bound prints once, empty; each is listed in the warnings.
    // Off, both stop the report with an error.
    bool ignoreMissing = false;
    // When set, each finished page goes here at once and the result holds no pages: the
    // pages are never all in memory. A report that counts its pages is run twice.
    PageSink* pages = nullptr;
    // Called at every row of every data band, in every pass: a way to stop a long
    // preparation (what it throws passes through).
    std::function<void()> checkpoint;
    // Past this many pages the report stops with an error: a template whose data never
    // ends must not fill the disk.
    qsizetype maxPages = kMaxPreparedPages;
};

// Prepares the pages. `data` may be null for a report without data. Throws ReportError
// for anything that stops the report: an undefined name or field, a bad expression, an
// unknown data set; also passes on exceptions of the data set. What was left out is
// listed in the result's warnings, the template's own first.
PreparedReport prepare(const Template& report, DataSet* data, const PrepareOptions& options = {});

// The same over several data sets, each found by its names(). The first is the report's
// own: a master band without a data set runs over it, and bare field names look there
// first. Null entries are ignored.
PreparedReport prepare(const Template& report, const std::vector<DataSet*>& dataSets,
                       const PrepareOptions& options = {});

} // namespace report
