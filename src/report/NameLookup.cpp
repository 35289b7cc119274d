/*
 * Resolves the names in memo expressions to values while a report runs. A single name is tried
 * against host values, report variables, fields and finally the engine's own names, and the first
 * hit wins. A dotted name goes straight to one data set. What nothing resolves ends in undefined,
 * which stops the report or records a warning.
 */
#include "report/NameLookup.h"

#include "report/Warnings.h"

#include <chrono>

namespace report {

Value NameLookup::lookup(const QStringList& name) {
    const QString full = name.join(QLatin1Char('.'));
    if (name.size() == 1) {
        const QString upper = name[0].toUpper();
        // Host values are matched by the name as written, the later sources by its upper-case
        // form.
        if (auto it = m_sources.hostValues.constFind(name[0]);
            it != m_sources.hostValues.constEnd())
            return *it;
        // The lookup passes itself along, so the variables can look up names through it in turn.
        if (auto v = m_sources.variables.value(upper, *this))
            return *v;
        if (auto v = m_position.field(upper))
            return *v;
        // Sets are searched in their stored order, so the first one with such a field wins; null
        // entries are skipped.
        for (DataSet* s : m_sources.sets.all())
            if (s)
                if (auto v = m_position.fieldOf(s, upper))
                    return *v;
        // Coming last, the engine's names can be hidden: a field called DATE is used instead of
        // the current date.
        if (auto v = special(upper))
            return *v;
        return undefined(full);
    }
    // Only the last two parts count: in a.b.c, b names the set and c the field. The name must have
    // at least one part.
    if (DataSet* set = m_sources.sets.find(name[name.size() - 2]))
        if (auto v = m_position.fieldOf(set, name.last()))
            return *v;
    return undefined(full);
}

// The names the engine itself defines.
std::optional<Value> NameLookup::special(const QString& upper) const {
    if (upper == QLatin1String("PAGE#"))
        return Value(static_cast<std::int64_t>(m_flow.pageNumber()));
    if (upper == QLatin1String("TOTALPAGES"))
        return Value(m_sources.totalPages);
    if (upper == QLatin1String("LINE#"))
        return Value(static_cast<std::int64_t>(m_position.line()));
    if (upper == QLatin1String("LINETHROUGH#") || upper == QLatin1String("CURRENT#"))
        return Value(static_cast<std::int64_t>(m_position.lineThrough()));
    // PageFlow counts columns from 0, the printed number starts at 1.
    if (upper == QLatin1String("COLUMN#"))
        return Value(m_flow.column() + 1);
    const QDateTime& now = m_sources.now;
    if (upper == QLatin1String("DATE")) {
        const QDate d = now.date();
        return Value(text::Date{std::chrono::year{d.year()},
                                std::chrono::month{static_cast<unsigned>(d.month())},
                                std::chrono::day{static_cast<unsigned>(d.day())}});
    }
    if (upper == QLatin1String("TIME")) {
        const QTime t = now.time();
        // The time is text, not a time value, with two digits per part: five past nine gives
        // "09:05:00".
        return Value(QStringLiteral("%1:%2:%3")
                         .arg(t.hour(), 2, 10, QLatin1Char('0'))
                         .arg(t.minute(), 2, 10, QLatin1Char('0'))
                         .arg(t.second(), 2, 10, QLatin1Char('0')));
    }
    if (upper == QLatin1String("REPORTTITLE"))
        return Value(m_sources.report.title);
    // An empty optional means the name is not the engine's, which leaves the decision to lookup.
    return std::nullopt;
}

Value NameLookup::undefined(const QString& name) {
    if (!m_sources.ignoreMissing)
        throw ReportError(QStringLiteral("Undefined symbol: %1").arg(name));
    addWarning(m_sources.warnings, QStringLiteral("%1: nepoznato ime, štampa se prazno").arg(name));
    return Value();
}

} // namespace report
