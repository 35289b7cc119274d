#pragma once
// The report engine's view of the order list: every row from the first to the last, in
// the list's order, all columns by name, and the computed IPS_QR and its caption
// (SlipCode.h).

#include "orders/OrderColumns.h"
#include "orders/OrderList.h"
#include "report/DataSet.h"

#include <cstddef>
#include <optional>

namespace print {

class QueryDataSet : public report::DataSet {
public:
    // `name` is how templates may qualify the fields ([frDBDataSet1."PL_OPIS"]).
    QueryDataSet(db::Query& query, QString name) : m_query(query), m_name(std::move(name)) {}

    QStringList names() const override { return {m_name}; }
    // Opens a closed list and leaves it open afterwards.
    void openIfClosed() override;
    void first() override;
    void next() override;
    bool eof() const override;
    QStringList columnNames() const override;
    report::Value value(const QString& column) const override;

    // Ends the walk first() began, and with it the walk's hold on the list (orders::RowWalk):
    // whoever prepares a report from the window's list calls it once the report is done.
    void endWalk() {
        m_walk.reset();
        m_selectedWalk.reset();
    }
    // From now on walks read only `rows` of the list (a selection: fetched rows, ascending),
    // in place, so the list does not move; none: every row, from the first to the last.
    void onlyRows(orders::RowWalk::Rows rows) { m_only = std::move(rows); }

    // From now on every row a walk reaches is checked (payments::orderFindings), and
    // rowWarnings() names those with findings; each call starts a new list.
    void collectFindings();
    QStringList rowWarnings() const override;

private:
    QString ipsQr() const;
    void checkCurrentRow();
    // The row the walk stands on (one past the last at its end); none before first().
    std::optional<std::size_t> walkRow() const;

    db::Query& m_query;
    QString m_name;
    // Rows are read by position (orders::ListWalk, or a RowWalk of the selection) from
    // first() on.
    std::optional<orders::ListWalk> m_walk;
    std::optional<orders::RowWalk> m_selectedWalk;
    orders::RowWalk::Rows m_only;
    bool walking() const { return m_walk || m_selectedWalk; }
    bool walkAtEnd() const { return m_walk ? m_walk->atEnd() : m_selectedWalk->atEnd(); }
    // Looked up once a walk needs them: a list of other columns can still be walked.
    const orders::OrderColumns& columns() const;
    mutable std::optional<orders::OrderColumns> m_columns;
    // The code of the row last asked for: a slip asks for the code and its caption.
    mutable std::optional<std::size_t> m_codeRow;
    mutable QString m_code;
    // Findings: rows below m_checkedRows are done (a two-pass preparation walks twice).
    bool m_collecting = false;
    std::size_t m_checkedRows = 0;
    std::size_t m_ordersWithFindings = 0;
    QStringList m_findings;
};

} // namespace print
