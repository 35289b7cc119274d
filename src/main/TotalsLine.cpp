/*
 * Keeps a label beside the grid's horizontal scroll bar with the number and total of the listed
 * orders, and of the selected ones. Changes of the list and of the selection both start a
 * zero-length timer, whose refresh starts a new count only if the list changed and then redraws
 * the line. The counter's answer is queued to this object's thread, where counted drops it unless
 * it belongs to the latest request. The text is put together in show from m_state and the grid's
 * selection.
 */
#include "main/TotalsLine.h"

#include "orders/OrderColumns.h"
#include "orders/StoredOrder.h"
#include "store/ErrorText.h"
#include "text/Formats.h"
#include "widgets/DBGrid.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QScrollBar>

namespace mainwindow {

namespace {

QString number(std::int64_t n) {
    return QString::fromStdString(text::formatFloat("#,##0", text::Decimal{n, 0}));
}

// As the grid shows an amount.
QString amount(std::int64_t hundredths) {
    // The 2 is the number of decimal places, so 123456 hundredths stand for 1234.56 and no
    // floating point is involved.
    return QString::fromStdString(text::formatFloat("#,##0.00", text::Decimal{hundredths, 2}));
}

// The grid's horizontal bar, as tall as the line beside it in the window's font.
class BarBesideLine : public QScrollBar {
public:
    BarBesideLine(QLabel& line, QWidget* parent)
        : QScrollBar(Qt::Horizontal, parent), m_line(line) {}
    QSize sizeHint() const override {
        QSize size = QScrollBar::sizeHint();
        // The taller of the two wins: a bar of 14 pixels beside a label of 18 becomes 18 high, so
        // the label's text is not cut off.
        size.setHeight(std::max(size.height(), m_line.sizeHint().height()));
        return size;
    }

private:
    QLabel& m_line;
};

} // namespace

QString TotalsLine::labelName() {
    return QStringLiteral("totalsLine");
}

TotalsLine::TotalsLine(widgets::DBGrid& grid, orders::OrderList& list,
                       std::function<store::ConnectionSettings()> settings)
    : QObject(&grid), m_grid(grid), m_list(list), m_settings(std::move(settings)),
      m_label(new QLabel(&grid)) {
    // Left of the horizontal bar, which always shows so that the line does: the rows keep
    // all of the grid's height.
    m_label->setObjectName(labelName());
    m_label->setTextFormat(Qt::PlainText);
    m_label->setContentsMargins(4, 0, 8, 0);
    grid.setHorizontalScrollBar(new BarBesideLine(*m_label, &grid));
    grid.addScrollBarWidget(m_label, Qt::AlignLeft);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_later.setSingleShot(true);
    // With an interval of 0 the timer fires once control is back in the event loop, and a start
    // while it is pending only restarts it.
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &TotalsLine::refresh);
    // This starts the timer without setting m_listChanged, so a new selection redraws the line but
    // does not count the list again.
    connect(grid.selectionModel(), &QItemSelectionModel::selectionChanged, &m_later,
            qOverload<>(&QTimer::start));
    m_list.query().addListener(this);
    // Called once by hand, since the list may have been opened before the listener was added.
    listChanged();
}

TotalsLine::~TotalsLine() {
    m_list.query().removeListener(this);
    m_counter.reset(); // before the members its thread reports to
}

void TotalsLine::rowChanged(std::size_t /*row*/) {
    // A post or a cancel; a write while editing changes nothing stored yet.
    if (m_list.query().state() == db::QueryState::Browse)
        listChanged();
}

void TotalsLine::listChanged() {
    // The count running now is of no use any more: stopped at once, it leaves the server to
    // the list's own statement, which runs next.
    if (m_counter)
        m_counter->forget();
    m_listChanged = true;
    m_later.start();
}

// The flag is cleared before counting, so a later change asks for a new count. A list that gives
// no statement drops any running count and empties the line's first part.
void TotalsLine::refresh() {
    if (m_listChanged) {
        m_listChanged = false;
        if (std::optional<orders::OrderList::Statement> statement = m_list.totalsStatement()) {
            if (!m_counter) {
                // Made at the first count, when the settings have been loaded. They are read here
                // and copied into the lambda, so the counter does not call back for them.
                m_counter = std::make_unique<orders::TotalsCounter>(
                    [settings = m_settings()](db::Connection& connection) {
                        store::ConfigureConnection(connection, settings);
                    },
                    [this](std::uint64_t request, const std::optional<orders::ListTotals>& totals,
                           const std::exception_ptr& failure) {
                        QString text;
                        if (failure) {
                            try {
                                std::rethrow_exception(failure);
                            } catch (const std::exception& e) {
                                text = QString::fromStdString(store::userMessage(e));
                            } catch (...) {
                                text = QStringLiteral("nepoznata greška");
                            }
                        }
                        // Queued because the answer comes from the counter's thread, while the
                        // label may be touched only in the window's. The exception has become
                        // plain text by then.
                        QMetaObject::invokeMethod(
                            this, [this, request, totals, text] { counted(request, totals, text); },
                            Qt::QueuedConnection);
                    });
            }
            m_counter->count(std::move(*statement));
            m_state = State::Counting;
        } else {
            if (m_counter)
                m_counter->forget();
            m_state = State::None;
        }
    }
    show();
}

void TotalsLine::counted(std::uint64_t request, const std::optional<orders::ListTotals>& totals,
                         const QString& failure) {
    // An answer may still wait in the event queue when a newer count starts: with request 2 under
    // way, the result of request 1 is dropped here and does not overwrite the state.
    if (!m_counter || !m_counter->isLatest(request))
        return;
    if (totals) {
        m_state = State::Counted;
        m_totals = *totals;
    } else {
        m_state = State::Failed;
        m_failure = failure;
    }
    show();
}

void TotalsLine::show() {
    QString line;
    QString tip;
    switch (m_state) {
    case State::None:
        break;
    case State::Counting:
        line = QStringLiteral("Naloga: broji se…");
        break;
    case State::Counted:
        line = QStringLiteral("Naloga: %1, ukupno %2")
                   .arg(number(m_totals.orders), amount(m_totals.amountHundredths));
        break;
    case State::Failed:
        line = QStringLiteral("Naloga: nije prebrojano");
        tip = m_failure;
        break;
    }
    const std::vector<std::size_t> rows = m_grid.selectedRows();
    const db::Query& list = m_list.query();
    // One selected row is the current order, whose amount the fields show already.
    if (rows.size() > 1 && list.isOpen()) {
        const std::optional<std::size_t> column =
            list.findField(orders::columnName(orders::Column::Amount));
        std::int64_t sum = 0;
        std::int64_t count = 0;
        // Rows not fetched are left out of both figures. A row whose amount cannot be read still
        // counts, with 0: amounts of 100.00, none and 50.00 give 3 orders and 15000 hundredths,
        // that is 150.00.
        for (const std::size_t row : rows) {
            if (row >= list.fetchedCount())
                continue;
            ++count;
            if (column)
                sum += orders::amountOf(list.valueAt(row, *column)).value_or(0);
        }
        line += QStringLiteral("; izabrano: %1, ukupno %2").arg(number(count), amount(sum));
    }
    m_label->setText(line);
    m_label->setToolTip(tip);
}

} // namespace mainwindow
