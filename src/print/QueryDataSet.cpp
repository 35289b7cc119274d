#include "print/QueryDataSet.h"

#include "db/Query.h"
#include "payments/OrderCheck.h"
#include "print/PaymentOrder.h"

namespace print {

namespace {
// Orders named one by one in the warnings; talupex-admin check names them all.
constexpr std::size_t kListedOrders = 1000;
} // namespace

void QueryDataSet::openIfClosed() {
    m_row.reset(); // a new walk starts at first()
    if (!m_query.isOpen())
        m_query.open();
}

void QueryDataSet::first() {
    m_query.first(); // posts a pending edit, as any move does
    m_end = m_query.eof();
    m_row = m_query.currentRow();
    m_codeRow.reset(); // the first row may be another one now
    checkCurrentRow();
}

void QueryDataSet::next() {
    if (!m_row) {
        m_query.next();
        return;
    }
    if (m_end)
        return;
    ++*m_row;
    if (*m_row < m_query.fetchedCount() || m_query.fetchMore(256) > 0) {
        checkCurrentRow();
        return;
    }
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
    names << QLatin1String(kIpsQrColumn) << QLatin1String(kIpsQrCaptionColumn);
    return names;
}

QString QueryDataSet::ipsQr() const {
    if (!m_row)
        return ipsQrText(paymentOrder(m_query));
    if (m_codeRow != m_row) {
        m_code = ipsQrText(paymentOrder(m_query, m_row));
        m_codeRow = m_row;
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
    if (!m_collecting || !m_row || m_end || *m_row < m_checkedRows)
        return;
    m_checkedRows = *m_row + 1;
    const QStringList problems = payments::orderProblems(paymentOrder(m_query, m_row));
    if (problems.isEmpty())
        return;
    if (++m_ordersWithFindings > kListedOrders)
        return;
    const std::optional<std::size_t> id = m_query.findField("ID");
    const QString order =
        id ? QStringLiteral("Nalog ID %1").arg(QString::fromStdString(m_query.textAt(*m_row, *id)))
           : QStringLiteral("Nalog u redu %1").arg(*m_row + 1);
    m_findings << order + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
}

QStringList QueryDataSet::rowWarnings() const {
    QStringList out = m_findings;
    if (m_ordersWithFindings > kListedOrders)
        out << QStringLiteral("… i još %1 naloga sa nalazima (sve navodi talupex-admin check)")
                   .arg(m_ordersWithFindings - kListedOrders);
    return out;
}

report::Value QueryDataSet::value(const QString& column) const {
    if (column.compare(QLatin1String(kIpsQrColumn), Qt::CaseInsensitive) == 0)
        return ipsQr();
    if (column.compare(QLatin1String(kIpsQrCaptionColumn), Qt::CaseInsensitive) == 0)
        return ipsQr().isEmpty() ? QString() : QString::fromUtf8(kIpsQrCaption);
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
