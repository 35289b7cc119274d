#include "print/OrderName.h"

#include "db/Query.h"
#include "orders/OrderColumns.h"

#include <QRegularExpression>
#include <QStringList>

namespace print {
namespace {

using orders::Column;

QString textOf(const db::Query& list, std::size_t row, Column column) {
    const std::optional<std::size_t> index = list.findField(orders::columnName(column));
    return index ? QString::fromStdString(list.textAt(row, *index)).trimmed() : QString();
}

} // namespace

QString orderName(const db::Query& list, std::size_t row) {
    const QString client = textOf(list, row, Column::ClientCode);
    const QString number = textOf(list, row, Column::Number);
    const QString id = textOf(list, row, Column::Id);
    // The payer's first line, as the grid's cell begins.
    const QString payer = textOf(list, row, Column::Payer)
                              .section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0)
                              .trimmed();
    QString name = QStringLiteral("Nalog");
    if (!client.isEmpty() || !number.isEmpty())
        name += u' ' + client + u'/' + number;
    QStringList beside;
    if (!id.isEmpty())
        beside << QStringLiteral("ID ") + id;
    if (!payer.isEmpty())
        beside << payer;
    if (client.isEmpty() && number.isEmpty() && beside.isEmpty())
        return QStringLiteral("Nalog u redu %1").arg(row + 1);
    if (!beside.isEmpty())
        name += QStringLiteral(" (") + beside.join(QStringLiteral(", ")) + u')';
    return name;
}

} // namespace print
