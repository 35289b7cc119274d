#include "print/QueryDataSet.h"

#include "db/Query.h"
#include "orders/OrderList.h"
#include "orders/StoredOrder.h"
#include "payments/OrderCheck.h"
#include "print/OrderName.h"
#include "print/SlipCode.h"

namespace print {

namespace {
// Orders named one by one in the warnings; talupex-admin check names them all.
constexpr std::size_t kListedOrders = 1000;
} // namespace

void QueryDataSet::openIfClosed() {
    endWalk(); // a new walk starts at first()
    if (!m_query.isOpen())
        m_query.open();
}

void QueryDataSet::first() {
    endWalk();
    if (m_only)
        m_selectedWalk.emplace(m_query, m_only);
    else
        m_walk.emplace(m_query); // posts a pending edit, as any move does
    m_columns.reset();
    m_codeRow.reset(); // the first row may be another one now
    checkCurrentRow();
}

void QueryDataSet::next() {
    if (!walking()) {
        m_query.next();
        return;
    }
    if (m_walk)
        m_walk->next();
    else
        m_selectedWalk->next();
    checkCurrentRow();
}

bool QueryDataSet::eof() const {
    return walking() ? walkAtEnd() : m_query.eof();
}

const orders::OrderColumns& QueryDataSet::columns() const {
    if (!m_columns)
        m_columns.emplace(m_query);
    return *m_columns;
}

std::optional<std::size_t> QueryDataSet::walkRow() const {
    if (m_walk)
        return m_walk->row();
    if (m_selectedWalk)
        return m_selectedWalk->row();
    return std::nullopt;
}

QStringList QueryDataSet::columnNames() const {
    QStringList names;
    for (std::size_t i = 0; i < m_query.fieldCount(); ++i)
        names << QString::fromStdString(m_query.field(i).name);
    names << QLatin1String(kIpsQrColumn) << QLatin1String(kIpsQrCaptionColumn);
    return names;
}

QString QueryDataSet::ipsQr() const {
    const std::optional<std::size_t> row = walkRow();
    if (!row)
        return ipsQrText(orders::readOrder(m_query));
    if (m_codeRow != row) {
        m_code = ipsQrText(orders::readOrder(m_query, columns(), row));
        m_codeRow = row;
    }
    return m_code;
}

void QueryDataSet::collectFindings() {
    m_collecting = true;
    m_checkedRows = 0;
    m_ordersWithFindings = 0;
    m_findings.clear();
}

void QueryDataSet::checkCurrentRow() {
    if (!m_collecting || !walking() || walkAtEnd() || *walkRow() < m_checkedRows)
        return;
    const std::size_t row = *walkRow();
    m_checkedRows = row + 1;
    const QStringList problems =
        payments::orderProblems(orders::readOrder(m_query, columns(), row));
    if (problems.isEmpty())
        return;
    if (++m_ordersWithFindings > kListedOrders)
        return;
    m_findings << orderName(m_query, row) + QStringLiteral(": ") +
                      problems.join(QStringLiteral("; "));
}

QStringList QueryDataSet::rowWarnings() const {
    QStringList out = m_findings;
    if (m_ordersWithFindings > kListedOrders)
        out << QStringLiteral("… i još %1 naloga sa nalazima (sve navodi talupex-admin check)")
                   .arg(m_ordersWithFindings - kListedOrders);
    return out;
}

report::Value QueryDataSet::value(const QString& column) const {
    // The two computed names are tried before the query's fields, so a field of the same name
    // would be hidden behind them.
    if (column.compare(QLatin1String(kIpsQrColumn), Qt::CaseInsensitive) == 0)
        return ipsQr();
    if (column.compare(QLatin1String(kIpsQrCaptionColumn), Qt::CaseInsensitive) == 0)
        return ipsQr().isEmpty() ? QString() : QString::fromUtf8(kIpsQrCaption);
    const std::size_t index = m_query.fieldIndex(column.toStdString());
    const std::optional<std::size_t> row = walkRow();
    db::Value v = row ? m_query.valueAt(*row, index) : m_query.value(index);
    return std::visit(
        [](const auto& x) -> report::Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return QString::fromUtf8(x.data(), static_cast<qsizetype>(x.size()));
            else if constexpr (std::is_same_v<T, db::Time>) {
                // Dividing by 10000 leaves whole seconds since midnight: 452960000 becomes 45296,
                // which prints as 12:34:56.
                unsigned s = x.fractions / 10000;
                return QString::asprintf("%02u:%02u:%02u", s / 3600, s / 60 % 60, s % 60);
            } else if constexpr (std::is_same_v<T, db::Timestamp>) {
                unsigned s = x.fractions / 10000;
                return report::DateTime{x.date, static_cast<int>(s / 3600),
                                        static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
            } else
                return x;
        },
        v);
}

} // namespace print
