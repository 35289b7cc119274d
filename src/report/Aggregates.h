#pragma once
// The running values of a run's aggregate calls (SUM, COUNT, AVG, MIN, MAX).

#include "report/BandPlan.h"
#include "report/Evaluator.h"

#include <map>
#include <set>

namespace report {

class BoundDataSets;

class Aggregates {
public:
    // Starts the aggregates of a footer afresh. Null does nothing.
    void reset(const BandInfo* band);
    // Counts a printed row of `data` into every aggregate of the plan that takes it: those
    // naming no band, or naming this one.
    void add(const BandPlan& plan, const BandInfo& data, expr::Context& context);
    // Walks the data sets once for the aggregates outside footers. Only one over one field
    // of a whole data set has a value; any other prints empty and is listed in `warnings`.
    void addWholeSets(const BandPlan& plan, const BoundDataSets& sets, QStringList& warnings);

    Value value(const expr::Node& call) const;

private:
    struct Accumulator {
        Value sum = Value(0);
        qint64 count = 0;
        Value min, max;

        void take(const Value& v);
    };

    std::map<const expr::Node*, Accumulator> m_values;
    std::set<const expr::Node*> m_valueless;
};

} // namespace report
