/*
 * Turns typing in the payer and payee fields into a list of parties from the database, and a
 * choice in that list into filled fields. A key press or an edit marks a field as typed, its text
 * change then runs lookUp(), which queries, rebuilds the model and opens or hides the popup.
 * Activating a row hands a copy of its party to fill(), which writes the order's controls. While
 * it writes, m_filling keeps those changes from starting lookups of their own. Queries go through
 * m_deliver, and what the schema offers is asked once and kept until the data source resets.
 */
#include "main/PartyCompletion.h"

#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/DataSource.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTextBlock>

namespace mainwindow {
namespace {

using orders::Column;
using orders::PartySide;

// Letters of a name, and characters of an account, before anything is offered.
constexpr int kNameStart = 2;
// Counted after trimming: "Pe" already looks up a name, while "16" in an account waits for a third
// character.
constexpr int kAccountStart = 3;

// Columns may hold CRLF line ends; the memo's text gets plain LF, so that no stray carriage return
// ends up in a line.
QString memoText(const QString& columnText) {
    QString text = columnText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

PartyCompletion::PartyCompletion(QWidget& window, const std::vector<BoundControl>& controls,
                                 widgets::DataSource& source, db::Connection& connection,
                                 Deliver deliver)
    : QObject(&window), m_controls(controls), m_connection(connection),
      m_deliver(std::move(deliver)) {
    // The order matters: the loop below takes positions 0 and 1 as names and 2 and 3 as accounts.
    // A control that is absent or of another class leaves a null widget, and that field is never
    // attached.
    const std::pair<PartySide, QWidget*> fields[] = {
        {PartySide::Payer, memo(Column::Payer)},
        {PartySide::Payee, memo(Column::Payee)},
        {PartySide::Payer, edit(Column::PayerAccount)},
        {PartySide::Payee, edit(Column::PayeeAccount)}};
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i].side = fields[i].first;
        m_fields[i].account = i >= 2;
        m_fields[i].widget = fields[i].second;
    }
    for (Field& field : m_fields)
        if (field.widget)
            attach(field);
    // Another program may have upgraded the database meanwhile; a reopened list looks again.
    connect(&source, &widgets::DataSource::reset, this, [this] { m_objects.reset(); });
}

// Null when no control shows the column or when the first one that does is not a DBEdit, so
// callers test the result.
widgets::DBEdit* PartyCompletion::edit(Column column) const {
    for (const BoundControl& c : m_controls)
        if (c.column == column)
            return qobject_cast<widgets::DBEdit*>(c.widget);
    return nullptr;
}

widgets::DBMemo* PartyCompletion::memo(Column column) const {
    for (const BoundControl& c : m_controls)
        if (c.column == column)
            return qobject_cast<widgets::DBMemo*>(c.widget);
    return nullptr;
}

// The handlers below keep a reference to the field. That holds because the fields live in the
// fixed array m_fields of this object, which is also the receiver of the connections.
void PartyCompletion::attach(Field& field) {
    field.model = new QStandardItemModel(this);
    field.completer = new QCompleter(field.model, this);
    // The lookup has chosen the rows already; the list shows them as they are.
    field.completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    field.completer->setWidget(field.widget);
    field.completer->popup()->setMinimumWidth(420);
    field.widget->installEventFilter(this);
    connect(field.completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this, &field](const QModelIndex& index) {
                // The item carries its position in field.found, set by lookUp(). The range check
                // covers a row that no longer matches what was found.
                const int row = index.data(Qt::UserRole).toInt();
                if (row < 0 || row >= static_cast<int>(field.found.size()))
                    return;
                // A copy, because a later lookup clears field.found while the party may still be
                // in use.
                const orders::Party party = field.found[static_cast<std::size_t>(row)];
                m_deliver([this, &field, &party] { fill(field.side, party); });
            });
    if (auto* m = qobject_cast<widgets::DBMemo*>(field.widget)) {
        m->setOffersPopup(field.completer->popup());
        connect(m, &QPlainTextEdit::textChanged, this, [this, &field] { lookUp(field); });
    } else if (auto* e = qobject_cast<widgets::DBEdit*>(field.widget)) {
        e->setOffersPopup(field.completer->popup());
        // textEdited comes from the user's edits and not from setText(), so the field can be
        // marked as typed right here. The memo's textChanged also comes from changes made by the
        // program, which is why the memo depends on the key presses noted in eventFilter().
        connect(e, &QLineEdit::textEdited, this, [this, &field] {
            field.typed = true;
            lookUp(field);
        });
    }
}

QCompleter* PartyCompletion::offers(PartySide side, bool account) const {
    for (const Field& field : m_fields)
        if (field.side == side && field.account == account)
            return field.completer;
    return nullptr;
}

// Takes note of the key and passes the event on; the text has not changed yet at this point, so
// the lookup waits for the change signal.
bool PartyCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        for (Field& field : m_fields)
            if (field.widget == watched)
                field.typed = true;
    return QObject::eventFilter(watched, event);
}

// Asks the database at the first lookup after a reset and answers from m_objects afterwards. Names
// need the parties object, while each side's accounts have an object of their own.
bool PartyCompletion::available(const Field& field) {
    if (!m_objects)
        m_objects = orders::partyObjects(m_connection);
    if (!field.account)
        return m_objects->parties;
    return field.side == PartySide::Payer ? m_objects->payerAccounts : m_objects->payeeAccounts;
}

void PartyCompletion::lookUp(Field& field) {
    // Keys typed while the list is open reach the field past its event filter.
    const bool typed = field.typed || field.completer->popup()->isVisible();
    // Cleared before the early return, so one key press accounts for one text change and a later
    // change by the program, such as moving to another order, opens no list.
    field.typed = false;
    if (m_filling || !typed)
        return;
    QString start;
    bool readOnly = true;
    if (auto* m = qobject_cast<widgets::DBMemo*>(field.widget)) {
        // Only the name's first line is looked up, while the user is typing it.
        if (m->textCursor().blockNumber() == 0)
            start = m->document()->firstBlock().text().trimmed();
        readOnly = m->isReadOnly();
    } else if (auto* e = qobject_cast<widgets::DBEdit*>(field.widget)) {
        start = e->text().trimmed();
        readOnly = e->isReadOnly();
    }
    // Emptied before the conditions are tested: a short text, a read-only field or a cursor below
    // the first line then falls through to an empty model and a hidden popup.
    field.found.clear();
    // The function refers to locals and its result is used right below, so m_deliver has to run it
    // before returning.
    if (!readOnly && start.size() >= (field.account ? kAccountStart : kNameStart))
        m_deliver([this, &field, &start] {
            try {
                if (!available(field))
                    return;
                field.found = field.account
                                  ? orders::partiesWithAccount(m_connection, field.side, start)
                                  : orders::partiesNamed(m_connection, field.side, start);
            } catch (...) {
                // Said once: no more offers until the list is opened again.
                m_objects = orders::PartyObjects{};
                throw;
            }
        });
    field.model->clear();
    for (std::size_t i = 0; i < field.found.size(); ++i) {
        const orders::Party& p = field.found[i];
        auto* item =
            new QStandardItem(field.account ? p.account + QStringLiteral("   ") + p.firstLine()
                                            : p.firstLine() + QStringLiteral("   ") + p.account);
        // The position in field.found, read back when the row is activated; the shown text is not
        // parsed.
        item->setData(static_cast<int>(i), Qt::UserRole);
        item->setEditable(false);
        field.model->appendRow(item);
    }
    if (field.found.empty()) {
        field.completer->popup()->hide();
        return;
    }
    // The list opens below the whole edit, but in a memo, which can be tall, below the line with
    // the cursor.
    QRect under = field.widget->rect();
    if (auto* m = qobject_cast<widgets::DBMemo*>(field.widget))
        under = m->cursorRect().adjusted(0, 0, 0, 2);
    field.completer->complete(under);
}

// Writes nothing when the name's memo is absent or read-only. The other controls are optional, and
// each one missing is passed over.
void PartyCompletion::fill(PartySide side, const orders::Party& party) {
    const bool payee = side == PartySide::Payee;
    widgets::DBMemo* name = memo(payee ? Column::Payee : Column::Payer);
    if (!name || name->isReadOnly())
        return;
    // Restored on every way out, an exception included; otherwise a failed fill would leave the
    // lookups switched off.
    QScopedValueRollback guard(m_filling, true);
    // Read first: a failed lookup leaves the order as it was.
    const std::optional<orders::StoredOrder> latest =
        payee ? orders::storedOrder(m_connection, party.latestOrder) : std::nullopt;
    name->setPlainText(memoText(party.name));
    name->moveCursor(QTextCursor::End);
    if (widgets::DBEdit* account = edit(payee ? Column::PayeeAccount : Column::PayerAccount))
        account->enterText(party.account);
    // The way out for a payer, whose latest order is not read, and for a payee whose latest order
    // was not found: name and account are filled, the rest stays.
    if (!latest)
        return;
    if (widgets::DBEdit* model = edit(Column::PayeeModel))
        model->enterText(latest->payeeModel);
    if (widgets::DBEdit* code = edit(Column::PaymentCode))
        code->enterText(latest->paymentCode);
    if (widgets::DBMemo* purpose = memo(Column::Purpose))
        purpose->setPlainText(memoText(latest->purpose));
    // References that differ from order to order would be wrong to repeat, so the field then keeps
    // what it has.
    if (!party.referencesChange)
        if (widgets::DBEdit* reference = edit(Column::PayeeReference))
            reference->enterText(latest->payeeReference);
}

} // namespace mainwindow
