/*
 * Turns a template and its data sets into laid-out pages. prepare() plans each visible design
 * page, opens the data sets and calls runOnce once, or twice when the page total is needed.
 * runOnce drives one PageRun per plan, all feeding the same PageStore, so the output continues
 * from one design page to the next. Both passes share the plans and the parsed variables, while
 * the layouter, the name sources and the result are made anew for each.
 */
#include "report/Preparer.h"

#include "report/Aggregates.h"
#include "report/BandPlacer.h"
#include "report/BandRenderer.h"
#include "report/BoundDataSets.h"
#include "report/DataPosition.h"
#include "report/DataWalk.h"
#include "report/NameLookup.h"
#include "report/PageFlow.h"
#include "report/ReportVariables.h"

namespace report {
namespace {

// One run of one design page over the data.
class PageRun {
public:
    PageRun(const BandPlan& plan, const NameSources& names, PageStore& pages, PreparedReport& out,
            TextLayouter& layouter, const PrepareOptions& options)
        : m_plan(plan), m_names(names), m_flow(*plan.page, BandPlacer::footerHeight(plan), pages),
          m_renderer(layouter, &out.warnings), m_lookup(names, m_position, m_flow, m_aggregates),
          m_placer(plan, m_flow, m_renderer, m_lookup, m_aggregates, m_position),
          m_walk(plan, m_placer, m_flow, m_aggregates, m_position, names.sets, m_lookup,
                 options.progress, options.checkpoint) {}

    void run() {
        // Done before the first page starts, because the lookup and the placer both work with
        // m_aggregates.
        m_aggregates.addWholeSets(m_plan, m_names.sets, m_names.warnings);
        m_placer.startPage(true);
        for (std::size_t i = 0; i < m_plan.masters.size(); ++i)
            m_walk.run(m_plan.masters[i], i == m_plan.groupedMaster);
        m_placer.placeBand(m_plan.summary);
        m_placer.finishPage(true);
    }

private:
    const BandPlan& m_plan;
    const NameSources& m_names;
    // Members are constructed in this order, and the later ones are given the earlier ones: the
    // walk takes the placer, which takes the lookup. Moving one up would hand over an object not
    // yet constructed.
    PageFlow m_flow;
    Aggregates m_aggregates;
    DataPosition m_position;
    BandRenderer m_renderer;
    NameLookup m_lookup;
    BandPlacer m_placer;
    DataWalk m_walk;
};

// Lays the pages out into the result or, given a sink, into the sink; `pageCount` is how
// many there were.
PreparedReport runOnce(const Template& t, const std::vector<BandPlan>& plans,
                       const std::vector<DataSet*>& sets, ReportVariables& variables,
                       const PrepareOptions& options, int totalPages, qsizetype& pageCount) {
    PreparedReport out;
    out.title = t.title;
    PageStore pages(out, options.pages, options.maxPages);
    TextLayouter layouter;
    const BoundDataSets bound(sets, options.ignoreMissing, out.warnings);
    // The moment is taken once here, so all pages of a run share it even when options.now is
    // unset.
    const NameSources names{t,
                            options.variables,
                            variables,
                            bound,
                            options.ignoreMissing,
                            out.warnings,
                            options.now.value_or(QDateTime::currentDateTime()),
                            totalPages};
    for (const auto& plan : plans) {
        PageRun run(plan, names, pages, out, layouter, options);
        run.run();
    }
    pages.finish();
    // Returned separately because with a sink the result holds no pages to count.
    pageCount = pages.count();
    return out;
}

} // namespace

PreparedReport prepare(const Template& t, DataSet* data, const PrepareOptions& options) {
    return prepare(t, std::vector<DataSet*>{data}, options);
}

PreparedReport prepare(const Template& t, const std::vector<DataSet*>& dataSets,
                       const PrepareOptions& options) {
    QStringList warnings = t.warnings;
    std::vector<BandPlan> plans;
    bool twoPasses = t.doublePass;
    for (const auto& p : t.pages) {
        // A hidden page gets no plan, so its use of the page total does not cause a second pass
        // either.
        if (!p.visible)
            continue;
        plans.push_back(planPage(p));
        warnings << plans.back().warnings;
        twoPasses = twoPasses || plans.back().usesTotalPages;
    }
    // The first set stays first even when null: it is the report's own.
    const std::vector<DataSet*>& sets = dataSets;
    for (DataSet* s : sets)
        if (s)
            s->openIfClosed();
    ReportVariables variables(t.variables);
    qsizetype total = 0;
    // The counting pass runs with a total of 0 and its result is dropped, warnings included. If it
    // makes 12 pages, the real pass gets 12 as its total; without this pass the total stays 0.
    if (twoPasses) {
        PageCounter counter;
        PrepareOptions quiet = options;
        // Only the progress display is silenced; the checkpoint is kept, so a long count can be
        // stopped too.
        quiet.progress = nullptr;
        quiet.pages = &counter;
        runOnce(t, plans, sets, variables, quiet, 0, total);
    }
    qsizetype count = 0;
    PreparedReport r = runOnce(t, plans, sets, variables, options, static_cast<int>(total), count);
    // The second run's warnings follow those of the template and the plans, skipping texts already
    // listed.
    for (const QString& w : r.warnings)
        if (!warnings.contains(w))
            warnings << w;
    // Asked for only after the run, when the rows have been read, and only of the report's own
    // set.
    if (!sets.empty() && sets.front())
        warnings << sets.front()->rowWarnings();
    r.warnings = std::move(warnings);
    // Reached only on success; when preparation throws, the caller has to end the progress, as
    // Report::show does.
    if (options.progress)
        options.progress->finished();
    return r;
}

} // namespace report
