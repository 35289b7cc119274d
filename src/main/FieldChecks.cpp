/*
 * Marks the fields of the current order that have findings and helps to fill in payment codes and
 * reference numbers. The constructor keeps the bound controls that belong to an order field and
 * watches their events. Loss of focus, a change of row and a reset of the list lead to
 * scheduleRecheck(), which folds them into one recheck() from the event loop; that reads the order
 * and sets every kept control's background and tooltip anew. F4 and the context menu both reach
 * writeControlNumber() through the deliver callback.
 */
#include "main/FieldChecks.h"

#include "main/Help.h"
#include "orders/StoredOrder.h"
#include "payments/Account.h"
#include "payments/Catalogues.h"
#include "payments/Reference.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/DataSource.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace mainwindow {
namespace {

using F = payments::OrderField;

// The payment codes a completer offers: the code is what goes into the edit, the code
// with its basis is what the list shows.
class PaymentCodeModel : public QAbstractListModel {
public:
    // Every basis is listed once per leading digit, the number padded to two places: basis 5 gives
    // 105, 205 and 305. The rows are built once, here, and do not change afterwards.
    explicit PaymentCodeModel(QObject* parent) : QAbstractListModel(parent) {
        for (QChar form : {u'1', u'2', u'3'})
            for (const payments::PaymentBasis& b : payments::paymentCodes().all())
                m_rows.emplace_back(
                    QStringLiteral("%1%2").arg(form).arg(b.number, 2, 10, QLatin1Char('0')),
                    b.latin);
    }
    int rowCount(const QModelIndex& parent) const override {
        // A flat list: a valid parent is one of the rows, and rows have no children.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const auto& [code, name] = m_rows[static_cast<std::size_t>(index.row())];
        // QCompleter matches on EditRole unless told otherwise, so typing narrows the list by code
        // and not by the name shown beside it.
        if (role == Qt::EditRole)
            return code;
        if (role == Qt::DisplayRole)
            return code + u' ' + name;
        return {};
    }

private:
    std::vector<std::pair<QString, QString>> m_rows;
};

// The reference edits say what their key writes.
const QString kControlNumberHint = QStringLiteral(
    "F4: upisuje kontrolni broj (model 97) ispred upisanog broja, osim kad je poziv na broj "
    "već ispravan.");

QString widgetText(const QWidget* w) {
    if (const auto* e = qobject_cast<const widgets::DBEdit*>(w))
        return e->text();
    if (const auto* m = qobject_cast<const widgets::DBMemo*>(w))
        return m->toPlainText();
    return {};
}

// The model field beside a reference field.
std::optional<F> modelOf(F field) {
    if (field == F::PayerReference)
        return F::PayerModel;
    if (field == F::PayeeReference)
        return F::PayeeModel;
    return std::nullopt;
}

} // namespace

QColor FieldChecks::findingColor() {
    return {255, 205, 205};
}

FieldChecks::FieldChecks(QWidget& window, const std::vector<BoundControl>& controls,
                         widgets::DataSource& source, Deliver deliver)
    : QObject(&window), m_source(source), m_deliver(std::move(deliver)) {
    for (const BoundControl& control : controls)
        if (const std::optional<F> field = orders::orderField(control.column)) {
            // The palette is copied before the first mark is set; recheck() goes back to this copy
            // to remove a mark.
            m_controls.push_back({*field, control.widget, control.widget->palette()});
            control.widget->installEventFilter(this);
        }
    // From here on the fields are looked up with edit(), which searches m_controls, so the loop
    // above has to be finished first.
    addCompleter();
    for (const F reference : {F::PayerReference, F::PayeeReference})
        if (widgets::DBEdit* e = edit(reference))
            addControlNumberAction(e);
    connect(&source, &widgets::DataSource::currentChanged, this, &FieldChecks::scheduleRecheck);
    connect(&source, &widgets::DataSource::reset, this, &FieldChecks::scheduleRecheck);
}

// Gives nullptr both when the window has no control for the field and when the control is not a
// line edit, such as a memo; callers have to check.
widgets::DBEdit* FieldChecks::edit(F field) const {
    for (const Control& c : m_controls)
        if (c.field == field)
            return qobject_cast<widgets::DBEdit*>(c.widget);
    return nullptr;
}

bool FieldChecks::isReference(const QObject* control) const {
    // The null test comes first because edit() gives nullptr for an absent field, and a null
    // control would then compare equal to it.
    return control && (control == edit(F::PayerReference) || control == edit(F::PayeeReference));
}

void FieldChecks::addCompleter() {
    auto* completer = new QCompleter(new PaymentCodeModel(this), this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Wide enough for the names; the edit itself keeps its size.
    completer->popup()->setMinimumWidth(420);
    widgets::DBEdit* code = edit(F::PaymentCode);
    if (!code)
        return;
    code->setCompleter(completer);
    // The completer sets the text the way a program does; the order must see it as typed.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), code,
            [code](const QString& text) { code->enterText(text); });
}

void FieldChecks::addControlNumberAction(widgets::DBEdit* reference) {
    reference->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reference, &QWidget::customContextMenuRequested, this,
            [this, reference](const QPoint& at) {
                QMenu* menu = reference->createStandardContextMenu();
                // popup() returns while the menu is still open, so the menu cannot live on the
                // stack; it deletes itself when it closes.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->addSeparator();
                // The tab puts F4 in the menu's shortcut column as text only; the key itself is
                // handled in eventFilter().
                QAction* write = menu->addAction(QStringLiteral("Upiši kontrolni broj\tF4"));
                write->setEnabled(!reference->isReadOnly());
                connect(write, &QAction::triggered, this, [this, reference] {
                    m_deliver([this, reference] { writeControlNumber(reference); });
                });
                menu->popup(reference->mapToGlobal(at));
            });
}

bool FieldChecks::writeControlNumber(widgets::DBEdit* reference) {
    if (!isReference(reference))
        return false;
    // isReference() has passed, so an edit that is not the payer's must be the payee's.
    const F field = reference == edit(F::PayerReference) ? F::PayerReference : F::PayeeReference;
    if (!referenceUnderModel97(field) || reference->isReadOnly())
        return false;
    const std::optional<QString> written = payments::model97WithControl(reference->text());
    // Cut by the column, the reference would lose its end.
    if (!written || written->size() > reference->maxLength())
        return false;
    // The text is entered first and handed over second, so that the row receives the new reference
    // and not the one typed before.
    reference->enterText(*written);
    // Only this edit's text goes to the row now: another field's text that does not convert
    // stays typed, for the post to name.
    reference->handOver();
    // Checked directly rather than scheduled, so the mark and the tooltip are already up to date
    // when this returns.
    recheck();
    return true;
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // The edit hands its text to the row in its own handler, after this one.
        scheduleRecheck();
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 && isReference(watched)) {
        // The work goes through m_deliver because an exception must not leave an event filter and
        // run into Qt's event loop. F4 is consumed even when nothing gets written.
        m_deliver([this, watched] { writeControlNumber(static_cast<widgets::DBEdit*>(watched)); });
        return true;
    }
    // A loss of focus is only noted above and still passed on, so the control handles it as usual.
    return QObject::eventFilter(watched, event);
}

void FieldChecks::scheduleRecheck() {
    if (m_scheduled)
        return;
    // Further requests before the timer fires are dropped: a focus loss followed by a row change
    // gives one recheck, not two. The timer is bound to this object, so nothing runs after its
    // destruction.
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check, so a request that arises during recheck() gets a pass of its
        // own.
        m_scheduled = false;
        recheck();
    });
}

QString FieldChecks::information(F field, const QString& text) const {
    if (field == F::PayerAccount || field == F::PayeeAccount) {
        // The first three digits of the account number select the bank; text without valid digits
        // or with an unlisted prefix gives no information.
        if (const auto digits = payments::accountDigits(text))
            if (const payments::Bank* bank = payments::banks().find(digits->left(3)))
                return QStringLiteral("Banka: %1").arg(bank->name);
    } else if (field == F::PaymentCode) {
        const QString code = text.trimmed();
        // The last two digits are the basis: for "221", mid(1) is "21" and basis 21 is looked up.
        // A code still being typed, such as "22", says nothing.
        if (code.size() == 3)
            if (const payments::PaymentBasis* b =
                    payments::paymentCodes().basis(code.mid(1).toInt()))
                return QStringLiteral("%1: %2").arg(code, b->latin);
    }
    return {};
}

bool FieldChecks::referenceUnderModel97(F field) const {
    const std::optional<F> modelField = modelOf(field);
    const widgets::DBEdit* model = modelField ? edit(*modelField) : nullptr;
    // Reads the model as it stands in its edit, so a 97 just typed counts before it reaches the
    // row. A field that is no reference, or whose model has no line edit, gives false.
    return model && model->text().trimmed() == QLatin1String("97");
}

void FieldChecks::recheck() {
    const db::Query* list = m_source.query();
    std::vector<payments::Finding> findings;
    // Without an open list or a current row the findings stay empty, and the loop below then
    // clears the marks left by the previous order.
    if (list && list->isOpen() && list->currentRow()) {
        try {
            findings = payments::orderFindings(orders::readOrder(*list));
        } catch (const std::exception&) {
            // A row that cannot be read now marks nothing; reading it again will say why.
        }
    }
    for (const Control& c : m_controls) {
        QStringList reasons;
        for (const payments::Finding& f : findings)
            if (f.field == c.field)
                reasons << f.reason;
        // Starts from the saved palette and not from the widget's present one; otherwise a
        // corrected field would keep the reddish background.
        QPalette palette = c.palette;
        if (!reasons.isEmpty())
            palette.setColor(QPalette::Base, findingColor());
        c.widget->setPalette(palette);
        // Bank or basis is told only when there is no finding, so it does not dilute the reasons.
        // It is taken from the widget's text, whereas the findings come from the order read above.
        if (reasons.isEmpty())
            if (const QString info = information(c.field, widgetText(c.widget)); !info.isEmpty())
                reasons << info;
        if (referenceUnderModel97(c.field))
            reasons << kControlNumberHint;
        // The field's own line stays, under what the check says.
        if (const QString tip = c.widget->property(kHelpTipProperty).toString(); !tip.isEmpty())
            reasons << tip;
        c.widget->setToolTip(reasons.join(u'\n'));
    }
}

} // namespace mainwindow
