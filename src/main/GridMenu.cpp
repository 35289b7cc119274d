/*
 * Fills the grid's menu and carries out its longer commands: exporting orders to a bank or CSV
 * file, importing a CSV file, and repeating orders with a new value date. A triggered action runs
 * its command through the deliver callback. Commands ask their questions first and return on a
 * cancelled answer, so files and orders are written after the last one. Long walks run beside a
 * stop window whose callbacks throw ImportStopped or ExportStopped; the throw unwinds the walk,
 * closes the window and ends in a message. Import and repeat refilter the list afterwards to show
 * the new orders.
 */
#include "main/GridMenu.h"

#include "exchange/CsvIn.h"
#include "exchange/Export.h"
#include "main/Dialogs.h"
#include "main/QrDrop.h"
#include "main/RestoreDeleted.h"
#include "orders/Commands.h"
#include "orders/OrderList.h"
#include "orders/Repeat.h"
#include "orders/StoredOrder.h"
#include "platform/Signals.h"
#include "report/ui/Presenters.h"
#include "text/Formats.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>

namespace mainwindow {
namespace {

// A refused file's reasons, at most this many in the box; the tool lists them all.
constexpr qsizetype kShownReasons = 20;

// `count`: every reason, of which `reasons` holds the first.
QString reasonList(const QString& headline, const QStringList& reasons, qsizetype count = 0) {
    // A caller that passes all its reasons can leave `count` out, since the list's own size then
    // wins. With 25 reasons, 20 lines are shown and the last line says that 5 more follow.
    count = std::max(count, reasons.size());
    QString text = headline;
    for (qsizetype i = 0; i < reasons.size() && i < kShownReasons; ++i)
        text += QLatin1Char('\n') + reasons[i];
    if (count > kShownReasons)
        text += QStringLiteral("\n… i još %1").arg(count - kShownReasons);
    return text;
}

// The orders the user sees named: "nalog 3, 7 i 9".
QString orderIds(const std::vector<std::int64_t>& ids) {
    // `ids` must not be empty, because takeLast() below needs an element; exportList() checks this
    // before it calls.
    QStringList names;
    for (const std::int64_t id : ids)
        names << QString::number(id);
    if (names.size() > kShownReasons) {
        const auto more = names.size() - kShownReasons;
        names = names.mid(0, kShownReasons);
        // The remainder becomes the last name and so follows the final "i": 25 orders give twenty
        // numbers and then "i još 5".
        names << QStringLiteral("još %1").arg(more);
    }
    // The last name is split off for the joining word. For 3, 7 and 9 it is "9", and "3, 7"
    // remains to be joined with commas. If nothing remains there was a single order, and the
    // singular "nalog" is used.
    const QString last = names.takeLast();
    return (names.isEmpty() ? QStringLiteral("nalog ") : QStringLiteral("nalozi ")) +
           (names.isEmpty() ? last
                            : names.join(QStringLiteral(", ")) + QStringLiteral(" i ") + last);
}

// The import's stop: "Prekini", Escape or a termination request.
struct ImportStopped {};

// The progress window of an import, as the print buttons have one: it shows once the import
// takes a while, and its "Prekini" stops it with nothing stored.
class ImportProgressWindow {
public:
    ImportProgressWindow(QWidget* parent, const QString& fileName)
        : m_window(parent, QStringLiteral("importProgress"), QStringLiteral("Uvoz naloga"),
                   QStringLiteral("Čitam %1…").arg(fileName)),
          m_fileName(fileName) {}

    // The callbacks hold `this`, so the window object must outlive the import they are handed to.
    // importFile() keeps it as a local variable around the whole importCsv() call.
    exchange::ImportProgress callbacks() {
        exchange::ImportProgress progress;
        progress.checked = [this](std::size_t done) {
            m_window.dialog().setLabelText(
                QStringLiteral("Čitam %1: proverenih redova %2").arg(m_fileName).arg(done));
            checkpoint();
        };
        progress.stored = [this](std::size_t done, std::size_t total) {
            QProgressDialog& dialog = m_window.dialog();
            // The range is set again only when the total differs from the present one. Both total
            // and progress are cut at INT_MAX because QProgressDialog counts in int.
            if (dialog.maximum() != static_cast<int>(std::min<std::size_t>(total, INT_MAX)))
                dialog.setRange(0, static_cast<int>(std::min<std::size_t>(total, INT_MAX)));
            dialog.setLabelText(QStringLiteral("Upisujem naloge: %1 od %2").arg(done).arg(total));
            dialog.setValue(static_cast<int>(std::min<std::size_t>(done, INT_MAX)));
            checkpoint();
        };
        return progress;
    }

private:
    void checkpoint() {
        // Asked after each progress report, so a stop takes effect at the next report and not in
        // the middle of one. The exception passes through importCsv() and is caught in
        // importFile().
        if (m_window.stopAsked() || platform::terminationRequested())
            throw ImportStopped{};
    }

    report::ui::StopWindow m_window;
    QString m_fileName;
};

// One line of the export's format question, with what follows from choosing it: the format, the
// encoding put into the Asseco options, and the file name and filter offered when saving.
struct FormatChoice {
    QString caption;
    exchange::Format format;
    exchange::AssecoOptions::Encoding encoding = exchange::AssecoOptions::Encoding::Utf8;
    QString fileName;
    QString filter;
};

const std::vector<FormatChoice>& formatChoices() {
    using Encoding = exchange::AssecoOptions::Encoding;
    // Captions must differ from each other: exportList() gets back only the chosen text and finds
    // the entry by its position among the captions. The list is static, so the reference kept
    // there stays valid.
    static const std::vector<FormatChoice> choices = {
        {QStringLiteral("Halcom (Multi E-bank)"), exchange::Format::Halcom, Encoding::Utf8,
         QStringLiteral("nalozi.txt"), QStringLiteral("Halcom (*.txt)")},
        {QStringLiteral("Asseco XML (UTF-8)"), exchange::Format::Asseco, Encoding::Utf8,
         QStringLiteral("nalozi.xml"), QStringLiteral("XML (*.xml)")},
        {QStringLiteral("Asseco XML (UTF-16)"), exchange::Format::Asseco, Encoding::Utf16Le,
         QStringLiteral("nalozi.xml"), QStringLiteral("XML (*.xml)")},
        {QStringLiteral("Raiffeisen ROL (XML)"), exchange::Format::Rol, Encoding::Utf8,
         QStringLiteral("nalozi.xml"), QStringLiteral("XML (*.xml)")},
        {QStringLiteral("CSV (sve kolone)"), exchange::Format::Csv, Encoding::Utf8,
         QStringLiteral("nalozi.csv"), QStringLiteral("CSV (*.csv)")},
    };
    return choices;
}

// The export's stop: "Prekini", Escape or a termination request.
struct ExportStopped {};

// Runs one walk of an export with a stop window once it takes a while.
// `walk` is handed the progress of the orders read and what writes the file beside the
// window's events.
template <typename Walk> auto withExportStopWindow(QWidget* parent, const Walk& walk) {
    // The stop window lives for one walk. exportList() may run two, reading the payers and writing
    // the file, and the first window is gone before the next question is asked.
    report::ui::StopWindow stop(parent, QStringLiteral("exportProgress"),
                                QStringLiteral("Izvoz naloga"), QStringLiteral("Čitam naloge…"));
    return walk(
        [&stop](std::size_t read) {
            // The label changes at every thousandth order, at 3000 but not at 3001, while a stop
            // is looked for at each order reported.
            if (read % 1000 == 0)
                stop.setLabel(QStringLiteral("Čitam naloge: %1").arg(read));
            if (stop.stopAsked() || platform::terminationRequested())
                throw ExportStopped{};
        },
        [&stop](const std::function<void()>& step) { stop.runBeside(step); });
}

} // namespace

void exportList(const GridCommands& c, const orders::RowWalk::Rows& rows) {
    // The order of questions is format, payer account where needed, then file name. Cancelling any
    // of them returns before exportOrders() is called, so no file is begun.
    const std::vector<FormatChoice>& choices = formatChoices();
    QStringList captions;
    for (const FormatChoice& f : choices)
        captions << f.caption;
    const std::optional<QString> caption = c.dialogs.chooseItem(
        QStringLiteral("Izvoz naloga"), QStringLiteral("Format datoteke:"), captions);
    // Makes sure that indexOf() below finds the caption; its -1 for an unknown text would turn
    // into a huge index.
    if (!caption || !captions.contains(*caption))
        return;
    const FormatChoice& choice = choices[static_cast<std::size_t>(captions.indexOf(*caption))];
    db::Query& list = c.orderList.query();
    exchange::ExportOptions options;
    options.format = choice.format;
    options.asseco.encoding = choice.encoding;
    options.rows = rows;
    // CSV skips this walk and leaves payerAccount unset.
    if (choice.format != exchange::Format::Csv) {
        // A bank file is for one payer account: with several in the list, the user says
        // which. Orders without a valid account go into no bank file; they are named.
        std::optional<exchange::PayerAccounts> read;
        // The result is kept outside the try block so that the questions below run after the walk
        // has ended and its stop window has closed.
        try {
            read = withExportStopWindow(&c.window, [&](const auto& progress, const auto&) {
                return exchange::payerAccounts(list, rows, progress);
            });
        } catch (const ExportStopped&) {
            c.dialogs.message(QStringLiteral("Izvoz je prekinut; datoteka nije upisana."));
            return;
        }
        const exchange::PayerAccounts& payers = *read;
        // With one account or none there is nothing to choose, and payerAccount keeps its default.
        if (payers.accounts.size() > 1) {
            QString label =
                QStringLiteral("Nalozi su sa više računa platioca. Datoteka je za račun:");
            if (!payers.withoutAccount.empty())
                label.prepend(QStringLiteral("Bez ispravnog računa platioca (ne ulaze u "
                                             "datoteku): %1.\n")
                                  .arg(orderIds(payers.withoutAccount)));
            const std::optional<QString> account =
                c.dialogs.chooseItem(QStringLiteral("Izvoz naloga"), label, payers.accounts);
            if (!account)
                return;
            options.payerAccount = *account;
        }
    }
    const QString path =
        c.dialogs.saveFile(QStringLiteral("Izvoz naloga"), choice.fileName, choice.filter);
    if (path.isEmpty())
        return;
    try {
        const std::size_t count =
            withExportStopWindow(&c.window, [&](const auto& progress, const auto& finish) {
                // Both callbacks refer to the stop window inside withExportStopWindow(), so they
                // can be set only here, within the walk. After it returns they point to a window
                // that is gone, and `options` must not be used for another export.
                options.progress = progress;
                options.finish = finish;
                return exchange::exportOrders(list, options, path.toStdString());
            });
        // Reached once the stop window has been destroyed, as are the handlers below, so the
        // message does not compete with it.
        c.dialogs.message(
            QStringLiteral("U %1 upisano naloga: %2.").arg(QFileInfo(path).fileName()).arg(count));
    } catch (const exchange::ExportRefused& refused) {
        c.dialogs.error(reasonList(QStringLiteral("Datoteka nije upisana:"), refused.reasons()));
    } catch (const ExportStopped&) {
        c.dialogs.message(QStringLiteral("Izvoz je prekinut; datoteka nije upisana."));
    }
}

namespace {

void importFile(const GridCommands& c) {
    const QString path =
        c.dialogs.openFile(QStringLiteral("Uvoz naloga"), QStringLiteral("CSV (*.csv);;Sve (*)"));
    if (path.isEmpty())
        return;
    const QString fileName = QFileInfo(path).fileName();
    std::size_t count = 0;
    try {
        // Declared inside the try block so that the progress window closes before a handler shows
        // its message, whether the import succeeds, is refused or is stopped.
        ImportProgressWindow progress(&c.window, fileName);
        count = exchange::importCsv(c.orderList.query().connection(), path.toStdString(),
                                    {.progress = progress.callbacks()});
    } catch (const exchange::ImportRefused& refused) {
        QStringList problems;
        for (const exchange::ImportProblem& p : refused.problems())
            problems << p.text();
        // refused.count() is passed separately because problems() may hold only the first of them;
        // the closing line then still tells how many there are in all.
        c.dialogs.error(reasonList(QStringLiteral("Datoteka nije uvezena; ništa nije upisano:"),
                                   problems, static_cast<qsizetype>(refused.count())));
        return;
    } catch (const ImportStopped&) {
        c.dialogs.message(
            QStringLiteral("Uvoz iz %1 je prekinut; ništa nije upisano.").arg(fileName));
        return;
    }
    // Done after a successful import only; a refused or stopped one has returned above and leaves
    // the list as it was.
    c.refilter();
    c.dialogs.message(QStringLiteral("Iz %1 uvezeno naloga: %2.").arg(fileName).arg(count));
}

QString repeatTitle() {
    return QStringLiteral("Ponavljanje naloga");
}

// The new value date, asked until it is a date; nullopt when the user cancels.
std::optional<db::Date> askValueDate(const GridCommands& c) {
    QString typed = QString::fromStdString(text::formatDate(std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()))));
    // Ends with a date or a cancelled question. MessageBoxDialogs also answers nullopt once the
    // program is ending, so the loop cannot keep it alive.
    for (;;) {
        const std::optional<QString> answer = c.dialogs.askText(
            repeatTitle(), QStringLiteral("Datum valute novih naloga (dd.mm.gggg):"), typed);
        if (!answer)
            return std::nullopt;
        if (const std::optional<db::Date> date = text::parseDate(answer->trimmed().toStdString()))
            return date;
        c.dialogs.error(QStringLiteral("„%1” nije datum (dd.mm.gggg).").arg(*answer));
        // The rejected text is offered again, so the user corrects it instead of typing the date
        // anew.
        typed = *answer;
    }
}

} // namespace

// "Ponovi naloge…": the orders of `rows` stored again as new orders, once the user has
// given the new value date, place and period and has seen their count and total.
void repeatSet(const GridCommands& c, const orders::ListRows& rows) {
    db::Query& list = c.orderList.query();
    const orders::OrdersTotal total = orders::ordersTotal(list, rows);
    // This test has to come before readOrder() below, which needs a first row to read.
    if (total.count == 0) {
        c.dialogs.message(QStringLiteral("Lista nema nijedan nalog."));
        return;
    }
    // The first order supplies the place and period offered in the questions. Without a row
    // selection the whole list is meant, so its row 0 is taken; otherwise it is the first selected
    // row.
    const orders::StoredOrder first =
        orders::readOrder(list, rows.rows ? rows.rows->front() : std::size_t{0});
    const std::optional<db::Date> date = askValueDate(c);
    if (!date)
        return;
    orders::RepeatChange change{*date, {}, {}, {}};
    const std::optional<QString> place = c.dialogs.askText(
        repeatTitle(), QStringLiteral("Mesto i datum prijema novih naloga:"), first.place);
    if (!place)
        return;
    change.place = *place;
    // nextPeriod() yields a pair: the period found in the text and the one that follows it. Only
    // the found one is offered here; without a find the field starts empty.
    const auto guess = orders::nextPeriod(first.purpose);
    const std::optional<QString> from = c.dialogs.askText(
        repeatTitle(),
        QStringLiteral("Period koji se menja u svrhama i pozivima na broj (prazno: nijedan):"),
        guess ? guess->first : QString());
    if (!from)
        return;
    change.periodFrom = from->trimmed();
    // An empty answer means that no period changes: the second question is skipped and periodTo
    // stays empty as well.
    if (!change.periodFrom.isEmpty()) {
        const auto next = orders::nextPeriod(change.periodFrom);
        const std::optional<QString> to = c.dialogs.askText(
            repeatTitle(), QStringLiteral("Novi period umesto „%1”:").arg(change.periodFrom),
            next && next->first == change.periodFrom ? next->second : QString());
        if (!to)
            return;
        change.periodTo = to->trimmed();
    }
    // The total is an integer count of hundredths with a scale of 2, so 150000 stands for an
    // amount of 1500 and no rounding enters the sum shown.
    const QString question =
        QStringLiteral("Ponoviti naloga: %1, ukupan iznos %2, sa datumom valute %3?")
            .arg(total.count)
            .arg(QString::fromStdString(
                text::formatFloat("#,##0.00", text::Decimal{total.amountHundredths, 2})))
            .arg(QString::fromStdString(text::formatDate(*date)));
    // The last point at which the user can back out; the next call stores the new orders.
    if (!c.dialogs.confirm(question))
        return;
    const std::vector<std::int64_t> ids = orders::repeatOrders(list, rows, change);
    if (!ids.empty()) {
        // As the filter shows them, or in the whole list when the filter does not.
        const std::string id = std::to_string(ids.front());
        // The list is refreshed before the search, as the new orders were stored after its rows
        // were read. locate() tries the first new order among the filtered rows, and
        // reloadAtOrder() is the fallback when it is not there.
        c.refilter();
        if (!c.orderList.locate(id))
            orders::reloadAtOrder(c.orderList, id);
    }
    c.dialogs.message(QStringLiteral("Ponovljeno naloga: %1.").arg(ids.size()));
}

// The actions outlive this call, so each handler made here holds its own copy of `commands`, and
// the inner lambda refers to that copy. The window is the connections' context object, so they end
// when it is destroyed.
void fillGridMenu(QMenu& menu, const GridCommands& commands) {
    QAction* exportAction = menu.addAction(QStringLiteral("Izvezi…"));
    exportAction->setObjectName(QStringLiteral("exportAction"));
    QObject::connect(exportAction, &QAction::triggered, &commands.window,
                     [commands] { commands.deliver([&] { exportList(commands); }); });
    QAction* importAction = menu.addAction(QStringLiteral("Uvezi…"));
    importAction->setObjectName(QStringLiteral("importAction"));
    QObject::connect(importAction, &QAction::triggered, &commands.window,
                     [commands] { commands.deliver([&] { importFile(commands); }); });
    addQrImportAction(menu,
                      {commands.window, commands.orderList, commands.dialogs, commands.deliver});
    // The window already owns this action, so the menu shows the same object instead of a second
    // one; if the window has none, the entry is left out.
    if (auto* restore = commands.window.findChild<QAction*>(RestoreDeleted::actionName()))
        menu.addAction(restore);
    // The key after the tab is caption text only; no shortcut is set on this action here.
    QAction* samePayee =
        menu.addAction(QStringLiteral("Novi nalog za istog primaoca\tCtrl+Shift+N"));
    samePayee->setObjectName(QStringLiteral("samePayeeAction"));
    QObject::connect(samePayee, &QAction::triggered, &commands.window, [commands] {
        commands.deliver([&] { orders::newOrderForSamePayee(commands.orderList); });
    });

    menu.addSeparator();
    QAction* repeatAction = menu.addAction(QStringLiteral("Ponovi naloge…"));
    repeatAction->setObjectName(QStringLiteral("repeatAction"));
    QObject::connect(repeatAction, &QAction::triggered, &commands.window, [commands] {
        // An empty ListRows carries no selection, so the menu entry repeats every order of the
        // list as it is filtered at that moment.
        commands.deliver([&] { repeatSet(commands, orders::ListRows{}); });
    });
}

} // namespace mainwindow
