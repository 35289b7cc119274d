#pragma once
// The data sets bound to a preparation, found by the names templates give them.

#include "report/BandPlan.h"
#include "report/DataSet.h"
#include "report/RowCursor.h"

#include <memory>
#include <vector>

namespace report {

class BoundDataSets {
public:
    // The first set is the report's own, even when null; other null entries are ignored.
    // With `ignoreMissing`, a data band without a data set prints once, empty, and is
    // listed in `warnings`; without, it stops the report.
    BoundDataSets(const std::vector<DataSet*>& sets, bool ignoreMissing, QStringList& warnings)
        : m_sets(sets), m_ignoreMissing(ignoreMissing), m_warnings(warnings) {}

    const std::vector<DataSet*>& all() const { return m_sets; }
    // A data-set name as bands and fields write it: "Form.Component" names the component.
    DataSet* find(const QString& name) const;
    // The first set that has the column.
    DataSet* withColumn(const QString& column) const;
    // A cursor for a data band: over a virtual number of rows, its named data set, or, for a
    // master band naming none, the report's own.
    std::unique_ptr<RowCursor> open(const BandInfo& data) const;

private:
    const std::vector<DataSet*>& m_sets;
    bool m_ignoreMissing;
    QStringList& m_warnings;
};

} // namespace report
