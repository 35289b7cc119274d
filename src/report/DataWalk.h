#pragma once
// The data loop: walks a master band's rows, with its groups and the deeper levels run in
// full for each row, placing their bands and counting their aggregates.

#include "report/Aggregates.h"
#include "report/BandPlacer.h"
#include "report/BoundDataSets.h"
#include "report/DataPosition.h"

#include <functional>

namespace report {

class ProgressSink;

class DataWalk {
public:
    DataWalk(const BandPlan& plan, BandPlacer& placer, const PageFlow& flow, Aggregates& aggregates,
             DataPosition& position, const BoundDataSets& sets, expr::Context& context,
             ProgressSink* progress, const std::function<void()>& checkpoint)
        : m_plan(plan), m_placer(placer), m_flow(flow), m_aggregates(aggregates),
          m_position(position), m_sets(sets), m_context(context), m_progress(progress),
          m_checkpoint(checkpoint) {}

    // Walks one master run; `grouped` when the plan's groups surround it.
    void run(const DataLevel& master, bool grouped);

private:
    void placeRow(const DataLevel& level);
    void placeData(const DataLevel& level);
    void runLevel(const DataLevel& level, std::unique_ptr<RowCursor> cursor);
    // After each row of any level: the checkpoint, and now and then the progress.
    void rowDone();

    const BandPlan& m_plan;
    BandPlacer& m_placer;
    const PageFlow& m_flow;
    Aggregates& m_aggregates;
    DataPosition& m_position;
    const BoundDataSets& m_sets;
    expr::Context& m_context;
    ProgressSink* m_progress;
    const std::function<void()>& m_checkpoint;
    int m_rowsDone = 0;
};

} // namespace report
