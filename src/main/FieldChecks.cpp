#include "main/FieldChecks.h"

#include "main/Tfmain.h"
#include "orders/StoredOrder.h"
#include "payments/Account.h"
#include "payments/Catalogues.h"
#include "payments/Reference.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"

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
    explicit PaymentCodeModel(QObject* parent) : QAbstractListModel(parent) {
        for (QChar form : {u'1', u'2', u'3'})
            for (const payments::PaymentBasis& b : payments::paymentCodes().all())
                m_rows.emplace_back(
                    QStringLiteral("%1%2").arg(form).arg(b.number, 2, 10, QLatin1Char('0')),
                    b.latin);
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const auto& [code, name] = m_rows[static_cast<std::size_t>(index.row())];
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

} // namespace

QColor FieldChecks::findingColor() {
    return {255, 205, 205};
}

FieldChecks::FieldChecks(Tfmain& window) : QObject(&window), m_window(window) {
    const std::pair<F, QWidget*> fields[] = {
        {F::Payer, window.DBMemo3},          {F::Purpose, window.DBMemo1},
        {F::Payee, window.DBMemo2},          {F::PaymentCode, window.DBEdit2},
        {F::Currency, window.DBEdit3},       {F::Amount, window.DBEdit4},
        {F::PayerAccount, window.DBEdit5},   {F::PayerModel, window.DBEdit6},
        {F::PayerReference, window.DBEdit7}, {F::PayeeAccount, window.DBEdit8},
        {F::PayeeModel, window.DBEdit9},     {F::PayeeReference, window.DBEdit10},
    };
    for (const auto& [field, widget] : fields) {
        m_controls.push_back({field, widget, widget->palette()});
        widget->installEventFilter(this);
    }
    addCompleter();
    addControlNumberAction(window.DBEdit7);
    addControlNumberAction(window.DBEdit10);
    connect(&window.DataSource1, &widgets::DataSource::currentChanged, this,
            &FieldChecks::scheduleRecheck);
    connect(&window.DataSource1, &widgets::DataSource::reset, this, &FieldChecks::scheduleRecheck);
}

void FieldChecks::addCompleter() {
    auto* completer = new QCompleter(new PaymentCodeModel(this), this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Wide enough for the names; the edit itself keeps its size.
    completer->popup()->setMinimumWidth(420);
    widgets::DBEdit* edit = m_window.DBEdit2;
    edit->setCompleter(completer);
    // The completer sets the text the way a program does; the order must see it as typed.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), edit,
            [edit](const QString& code) { edit->enterText(code); });
}

void FieldChecks::addControlNumberAction(widgets::DBEdit* reference) {
    reference->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reference, &QWidget::customContextMenuRequested, this,
            [this, reference](const QPoint& at) {
                QMenu* menu = reference->createStandardContextMenu();
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->addSeparator();
                QAction* write = menu->addAction(QStringLiteral("Upiši kontrolni broj\tF4"));
                write->setEnabled(!reference->isReadOnly());
                connect(write, &QAction::triggered, this, [this, reference] {
                    m_window.deliver([this, reference] { writeControlNumber(reference); });
                });
                menu->popup(reference->mapToGlobal(at));
            });
}

bool FieldChecks::writeControlNumber(widgets::DBEdit* reference) {
    const bool payer = reference == m_window.DBEdit7;
    const QString model = (payer ? m_window.DBEdit6 : m_window.DBEdit9)->text().trimmed();
    if (model != QLatin1String("97") || reference->isReadOnly())
        return false;
    const std::optional<QString> written = payments::model97WithControl(reference->text());
    // Cut by the column, the reference would lose its end.
    if (!written || written->size() > reference->maxLength())
        return false;
    reference->enterText(*written);
    // Only this edit's text goes to the row now: another field's text that does not convert
    // stays typed, for the post to name.
    reference->handOver();
    recheck();
    return true;
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // The edit hands its text to the row in its own handler, after this one.
        scheduleRecheck();
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 &&
               (watched == m_window.DBEdit7 || watched == m_window.DBEdit10)) {
        m_window.deliver(
            [this, watched] { writeControlNumber(static_cast<widgets::DBEdit*>(watched)); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FieldChecks::scheduleRecheck() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        recheck();
    });
}

QString FieldChecks::information(F field, const QString& text) const {
    if (field == F::PayerAccount || field == F::PayeeAccount) {
        if (const auto digits = payments::accountDigits(text))
            if (const payments::Bank* bank = payments::banks().find(digits->left(3)))
                return QStringLiteral("Banka: %1").arg(bank->name);
    } else if (field == F::PaymentCode) {
        const QString code = text.trimmed();
        if (code.size() == 3)
            if (const payments::PaymentBasis* b =
                    payments::paymentCodes().basis(code.mid(1).toInt()))
                return QStringLiteral("%1: %2").arg(code, b->latin);
    }
    return {};
}

bool FieldChecks::referenceUnderModel97(F field) const {
    const widgets::DBEdit* model = field == F::PayerReference   ? m_window.DBEdit6
                                   : field == F::PayeeReference ? m_window.DBEdit9
                                                                : nullptr;
    return model && model->text().trimmed() == QLatin1String("97");
}

void FieldChecks::recheck() {
    db::Query& list = m_window.ZQuery1;
    std::vector<payments::Finding> findings;
    if (list.isOpen() && list.currentRow()) {
        try {
            findings = payments::orderFindings(orders::readOrder(list));
        } catch (const std::exception&) {
            // A row that cannot be read now marks nothing; reading it again will say why.
        }
    }
    for (const Control& c : m_controls) {
        QStringList reasons;
        for (const payments::Finding& f : findings)
            if (f.field == c.field)
                reasons << f.reason;
        QPalette palette = c.palette;
        if (!reasons.isEmpty())
            palette.setColor(QPalette::Base, findingColor());
        c.widget->setPalette(palette);
        if (reasons.isEmpty())
            if (const QString info = information(c.field, widgetText(c.widget)); !info.isEmpty())
                reasons << info;
        if (referenceUnderModel97(c.field))
            reasons << kControlNumberHint;
        c.widget->setToolTip(reasons.join(u'\n'));
    }
}

} // namespace mainwindow
