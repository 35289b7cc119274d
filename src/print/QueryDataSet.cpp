#include "print/QueryDataSet.h"

#include "db/Query.h"
#include "print/PaymentOrder.h"

namespace print {

void QueryDataSet::openIfClosed() {
    m_row.reset(); // a new walk starts at first()
    if (!m_query.isOpen())
        m_query.open();
}

void QueryDataSet::first() {
    m_query.first(); // posts a pending edit, as any move does
    m_end = m_query.eof();
    m_row = m_query.currentRow();
}

void QueryDataSet::next() {
    if (!m_row) {
        m_query.next();
        return;
    }
    if (m_end)
        return;
    ++*m_row;
    if (*m_row < m_query.fetchedCount() || m_query.fetchMore(256) > 0)
        return;
    m_end = true;
    // Where a walk of next() calls ends: on the last row, past the end.
    m_query.last();
    m_query.next();
}

bool QueryDataSet::eof() const {
    return m_row ? m_end : m_query.eof();
}

QStringList QueryDataSet::columnNames() const {
    QStringList names;
    for (std::size_t i = 0; i < m_query.fieldCount(); ++i)
        names << QString::fromStdString(m_query.field(i).name);
    names << QLatin1String(kIpsQrColumn);
    return names;
}

report::Value QueryDataSet::value(const QString& column) const {
    if (column.compare(QLatin1String(kIpsQrColumn), Qt::CaseInsensitive) == 0)
        return ipsQrText(paymentOrder(m_query, m_row));
    const std::size_t index = m_query.fieldIndex(column.toStdString());
    db::Value v = m_row ? m_query.valueAt(*m_row, index) : m_query.value(index);
    return std::visit(
        [](const auto& x) -> report::Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return QString::fromUtf8(x.data(), static_cast<qsizetype>(x.size()));
            else if constexpr (std::is_same_v<T, db::Time>) {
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
