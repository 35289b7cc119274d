/*
 * Keeps the totals behind aggregate calls, keyed by the address of the call's node, so the plan's
 * expressions must stay alive while this object is used. reset() zeroes the calls of a footer and
 * add() feeds them from each printed data row, while addWholeSets() settles the calls outside
 * footers in one walk before layout. value() reads whatever total is stored at the moment the call
 * is evaluated.
 */
#include "report/Aggregates.h"

#include "report/BoundDataSets.h"
#include "report/ReportError.h"
#include "report/RowCursor.h"
#include "report/Warnings.h"

namespace report {

// A null value counts for none of sum, minimum and maximum.
void Aggregates::Accumulator::take(const Value& v) {
    if (v.isNull())
        return;
    sum = report::add(sum, v);
    if (min.isNull() || compare(v, min) < 0)
        min = v;
    if (max.isNull() || compare(v, max) > 0)
        max = v;
}

void Aggregates::reset(const BandInfo* band) {
    if (!band)
        return;
    for (const expr::Node* n : band->aggregates)
        m_values[n] = Accumulator{};
}

void Aggregates::add(const BandPlan& plan, const BandInfo& data, expr::Context& context) {
    const QString& dataBand = data.band->name;
    // The band may be given as a name or a literal. Any other expression yields an empty text,
    // which is treated like no band at all, so the row is counted.
    auto bandArg = [](const expr::Node& n) -> QString {
        if (n.kind == expr::Node::Kind::Name)
            return n.name.join(QLatin1Char('.'));
        return n.kind == expr::Node::Kind::Literal ? n.literal.toText() : QString();
    };
    for (const auto& b : plan.bands) {
        for (const expr::Node* n : b->aggregates) {
            // The optional band comes first in COUNT(Band1) but second in SUM(x, Band1), after the
            // value.
            const bool isCount = n->function == QLatin1String("COUNT");
            const std::size_t bandIndex = isCount ? 0 : 1;
            if (n->args.size() > bandIndex) {
                const QString wanted = bandArg(*n->args[bandIndex]);
                if (!wanted.isEmpty() && wanted.compare(dataBand, Qt::CaseInsensitive) != 0)
                    continue;
            }
            Accumulator& a = m_values[n];
            ++a.count;
            if (isCount)
                continue;
            if (n->args.empty())
                throw ReportError(QStringLiteral("%1 traži vrednost").arg(n->function));
            a.take(expr::evaluate(*n->args[0], context));
        }
    }
}

// Walked before the pages are laid out, so no band's position moves.
void Aggregates::addWholeSets(const BandPlan& plan, const BoundDataSets& sets,
                              QStringList& warnings) {
    for (const auto& [node, object] : plan.wholeSetAggregates) {
        DataSet* set = nullptr;
        QString column;
        const expr::Node* arg = node->args.size() == 1 ? node->args[0].get() : nullptr;
        // The column is the last part of the name and the data set the part before it; a lone
        // column is looked up across the bound sets. Calls of any other shape leave set null and
        // end up in m_valueless.
        if (arg && arg->kind == expr::Node::Kind::Name &&
            node->function != QLatin1String("COUNT")) {
            column = arg->name.last();
            set = arg->name.size() > 1 ? sets.find(arg->name[arg->name.size() - 2])
                                       : sets.withColumn(column);
        }
        RowCursor cursor(set, 0);
        const int index = set ? cursor.column(column) : -1;
        if (index < 0) {
            m_valueless.insert(node);
            addWarning(warnings,
                       QStringLiteral("%1: %2 van podnožja nema vrednost, štampa se prazno")
                           .arg(object, node->function));
            continue;
        }
        Accumulator a;
        for (cursor.first(); !cursor.atEnd(); cursor.advance()) {
            ++a.count;
            a.take((*cursor.current())[static_cast<std::size_t>(index)]);
        }
        m_values[node] = a;
    }
}

Value Aggregates::value(const expr::Node& call) const {
    if (m_valueless.count(&call))
        return Value();
    // A call that no row has reached reads as a fresh accumulator: SUM and COUNT give 0, MIN and
    // MAX give null.
    const auto found = m_values.find(&call);
    const Accumulator a = found == m_values.end() ? Accumulator{} : found->second;
    const QString& f = call.function;
    if (f == QLatin1String("COUNT"))
        return Value(static_cast<std::int64_t>(a.count));
    if (f == QLatin1String("SUM"))
        return a.sum;
    if (f == QLatin1String("MIN"))
        return a.min;
    if (f == QLatin1String("MAX"))
        return a.max;
    // The count includes rows whose value was null, so 10, null and 20 average to 30 / 3 = 10.
    // With no rows the result is 0, which avoids dividing by zero.
    return a.count ? divide(a.sum, Value(static_cast<std::int64_t>(a.count))) : Value(0);
}

} // namespace report
