#pragma once
// What a name in a memo means while a design page runs: a host value, a report variable,
// a field, a page or line number, the date.

#include "report/Aggregates.h"
#include "report/BoundDataSets.h"
#include "report/DataPosition.h"
#include "report/PageFlow.h"
#include "report/ReportVariables.h"

#include <QDateTime>
#include <QHash>

namespace report {

struct NameSources {
    const Template& report;
    // Values the host supplies; they win over everything else.
    const QHash<QString, Value>& hostValues;
    ReportVariables& variables;
    const BoundDataSets& sets;
    // With it, an undefined name prints empty and is listed in `warnings`; without, it
    // stops the report.
    bool ignoreMissing;
    QStringList& warnings;
    QDateTime now;
    int totalPages; // 0 on the pass that counts them
};

class NameLookup final : public expr::Context {
public:
    NameLookup(const NameSources& sources, DataPosition& position, const PageFlow& flow,
               const Aggregates& aggregates)
        : m_sources(sources), m_position(position), m_flow(flow), m_aggregates(aggregates) {}

    Value lookup(const QStringList& name) override;
    Value aggregate(const expr::Node& call) override { return m_aggregates.value(call); }

private:
    std::optional<Value> special(const QString& upperName) const;
    Value undefined(const QString& name);

    const NameSources& m_sources;
    DataPosition& m_position;
    const PageFlow& m_flow;
    const Aggregates& m_aggregates;
};

} // namespace report
