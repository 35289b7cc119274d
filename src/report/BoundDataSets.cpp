/*
 * Resolves the data-set names written in templates to the bound sets and opens the cursors that
 * data bands walk. A band's name is read first as a row count, then as the name of a set; an empty
 * name falls back to the report's own set, for a master band only. A band left without a set
 * either stops the report or prints once with a warning, as m_ignoreMissing says.
 */
#include "report/BoundDataSets.h"

#include "report/ReportError.h"
#include "report/Warnings.h"

namespace report {
namespace {

constexpr qint64 kMaxVirtualRows = 1000000;

} // namespace

DataSet* BoundDataSets::find(const QString& name) const {
    // "Form.Component" leaves "Component"; a name without a dot stays whole.
    const QString bare = name.section(QLatin1Char('.'), -1);
    for (DataSet* s : m_sets)
        if (s && s->names().contains(bare, Qt::CaseInsensitive))
            return s;
    return nullptr;
}

DataSet* BoundDataSets::withColumn(const QString& column) const {
    for (DataSet* s : m_sets)
        if (s && s->columnNames().contains(column, Qt::CaseInsensitive))
            return s;
    return nullptr;
}

std::unique_ptr<RowCursor> BoundDataSets::open(const BandInfo& data) const {
    const QString ds = dataSetName(*data.band);
    const QString& band = data.band->name;
    if (!ds.isEmpty() && ds[0] >= QLatin1Char('1') && ds[0] <= QLatin1Char('9')) {
        bool ok = false;
        // "12" gives 12 rows with no set behind them, "5000000" is cut to a million, and "3abc",
        // which does not convert, gives one row.
        const qint64 n = ds.toLongLong(&ok);
        return std::make_unique<RowCursor>(nullptr, ok ? std::min(n, kMaxVirtualRows) : 1);
    }
    DataSet* main = m_sets.empty() ? nullptr : m_sets.front();
    DataSet* set = ds.isEmpty() ? (data.type() == BandType::MasterData ? main : nullptr) : find(ds);
    if (set)
        return std::make_unique<RowCursor>(set, 0);
    QString problem;
    if (!ds.isEmpty())
        problem = QStringLiteral("%1: skup podataka \"%2\" ne postoji").arg(band, ds);
    else if (data.type() == BandType::MasterData)
        problem = QStringLiteral("%1: izveštaj nema skup podataka").arg(band);
    else
        problem = QStringLiteral("%1: traka nema skup podataka").arg(band);
    if (!m_ignoreMissing)
        throw ReportError(problem);
    addWarning(
        m_warnings,
        QStringLiteral("%1: skup podataka nije zadat, traka se štampa jednom, prazna").arg(band));
    return std::make_unique<RowCursor>(nullptr, 1);
}

} // namespace report
