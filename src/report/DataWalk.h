#pragma once
// The data loop: walks a master band's rows, with its groups and the deeper levels run in
// full for each row, placing their bands and counting their aggregates.

#include "Aggregates.h"
#include "BandPlacer.h"
#include "BoundDataSets.h"
#include "DataPosition.h"

namespace report {

class ProgressSink;

class DataWalk {
public:
    DataWalk(const BandPlan& plan, BandPlacer& placer, const PageFlow& flow, Aggregates& aggregates,
             DataPosition& position, const BoundDataSets& sets, expr::Context& context,
             ProgressSink* progress)
        : m_plan(plan), m_placer(placer), m_flow(flow), m_aggregates(aggregates),
          m_position(position), m_sets(sets), m_context(context), m_progress(progress) {}

    /// Walks one master run; `grouped` when the plan's groups surround it.
    void run(const DataLevel& master, bool grouped);

private:
    void placeRow(const DataLevel& level);
    void placeData(const DataLevel& level);
    void runLevel(const DataLevel& level, std::unique_ptr<RowCursor> cursor);

    const BandPlan& m_plan;
    BandPlacer& m_placer;
    const PageFlow& m_flow;
    Aggregates& m_aggregates;
    DataPosition& m_position;
    const BoundDataSets& m_sets;
    expr::Context& m_context;
    ProgressSink* m_progress;
    int m_rowsDone = 0;
};

} // namespace report
