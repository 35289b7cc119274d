// One figure of the real main window, headless, in the current working folder (which
// must hold talupex.fdb with orders). Prints "RESULT name median-ms peak-kB note" lines.
//
//   bench_window FIGURE [--runs K] [--prefix N] [--delay MS]
//
// FIGURE: startup, index-ready, filter-selective, filter-unselective, filter-nomatch,
// filter-range, filter-range-few, totals, add, duplicate, complete-payee, complete-payer,
// complete-account, confirm-filter, confirm-plain, delete, scroll, last, print-file,
// type-filter-block (which also prints type-filter-total), type-filter-early (which also
// prints type-filter-early-settle), print-walk-block, report-walk-block, or template:NAME.lrf
// (which also prints pdf:NAME, and the plain painting of the same pages onto an image, paint:NAME,
// and into a PDF through Qt alone, paintpdf:NAME).
// --prefix N gives the list "select first N ..." before a print figure, to bound the
// work at large N. --delay MS starts type-filter-early's typing MS after the window opens. Each
// figure runs in its own process, so the peak is that figure's. Every figure but startup,
// index-ready and type-filter-early is timed once the window's list index has arrived (or failed
// to); its note counts the runs that began with the index in place.
#include "BenchCommon.h"
#include "main/Dialogs.h"
#include "main/ListIndexLink.h"
#include "main/ListSearch.h"
#include "main/PartyCompletion.h"
#include "main/Tfmain.h"
#include "main/TotalsLine.h"
#include "orders/Filter.h"
#include "orders/OrderList.h"
#include "print/PrintFile.h"
#include "print/TemplateSequence.h"
#include "report/Pdf.h"
#include "report/ui/Presenters.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Every dialog is answered at once; errors are kept and fail the figure at its end
// (throwing here would cross the window's event handling).
class SilentDialogs : public mainwindow::Dialogs {
public:
    std::vector<QString> errors;
    void message(const QString&) override {}
    int question(const QString&, const QString&,
                 const std::vector<mainwindow::QuestionButton>&) override {
        return 6;
    }
    bool confirm(const QString&) override { return true; }
    void error(const QString& text) override { errors.push_back(text); }
    std::optional<QString> chooseItem(const QString&, const QString&, const QStringList&) override {
        return std::nullopt;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&) override { return {}; }
};

// Notes when the report is handed over (the end of the timed part) and keeps a copy.
class KeepingPreview : public report::PreviewPresenter {
public:
    std::optional<bench::Clock::time_point> shownAt;
    report::PreparedReport last;
    void show(const report::PreparedReport& r) override {
        shownAt = bench::Clock::now();
        last = r;
    }
};

class KeptErrors : public report::ErrorSink {
public:
    std::vector<QString>* into = nullptr;
    void showError(const QString& message) override { into->push_back(message); }
};

struct Bench {
    SilentDialogs dialogs;
    KeepingPreview preview;
    KeptErrors errors;
    report::ui::ProgressWindow progress; // as the program gives the window its own
    std::unique_ptr<mainwindow::Tfmain> window;

    Bench() { errors.into = &dialogs.errors; }
    void check() const {
        if (!dialogs.errors.empty())
            throw std::runtime_error("the window reported: " +
                                     dialogs.errors.front().toStdString());
    }

    mainwindow::Services services() {
        mainwindow::Services s;
        s.dialogs = &dialogs;
        s.screen = {1024, 96, 96};
        s.requestTermination = [] {};
        s.preview = &preview;
        s.reportErrors = &errors;
        s.reportProgress = &progress;
        return s;
    }
    void open() {
        window = std::make_unique<mainwindow::Tfmain>(services());
        window->show();
        shown();
    }
    // What a user sees: pending events handled and the grid painted.
    void shown() {
        QCoreApplication::processEvents();
        window->DBGrid1->viewport()->repaint();
    }
    // Until the list index read beside the window has arrived (or failed), then painted.
    void waitIndex() {
        while (window->listIndex().loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        shown();
    }
    mainwindow::Tfmain& w() { return *window; }
};

void click(Bench& b, QPushButton* button) {
    button->click();
    b.shown();
}

// The same text items and frames drawn straight with QPainter, without the engine: on
// one image reused for every page, or (pdf) into a PDF through Qt's own PDF writer.
double paintPlain(const report::PreparedReport& r, bool pdf) {
    const QSize units = r.pages.empty() ? QSize(752, 1071) : r.pages.front().sizeUnits;
    QImage image(units, QImage::Format_ARGB32_Premultiplied);
    auto start = bench::Clock::now();
    std::unique_ptr<QPdfWriter> writer;
    QPainter p;
    if (pdf) {
        writer = std::make_unique<QPdfWriter>(QStringLiteral("plain.pdf"));
        writer->setPageSize(QPageSize(QPageSize::A4));
        writer->setPageMargins({});
        p.begin(writer.get());
        p.scale(writer->width() / double(units.width()), writer->height() / double(units.height()));
    }
    bool firstPage = true;
    for (const report::PreparedPage& page : r.pages) {
        if (pdf) {
            if (!firstPage)
                writer->newPage();
        } else {
            image.fill(Qt::white);
            p.begin(&image);
        }
        firstPage = false;
        for (const report::PreparedItem& item : page.items) {
            if (item.frame.any())
                p.drawRect(item.rect);
            if (item.kind != report::PreparedItem::Kind::Text)
                continue;
            QFont font(item.font.family);
            font.setPixelSize(item.pixelSize);
            p.setFont(font);
            for (const report::TextLine& line : item.lines)
                p.drawText(item.rect.topLeft() + line.pos + QPointF(0, item.pixelSize), line.text);
        }
        if (!pdf)
            p.end();
    }
    if (pdf)
        p.end();
    const double ms = bench::msSince(start);
    std::remove("plain.pdf");
    return ms;
}

// One key typed into a field, as the keyboard sends it.
void typeKey(QWidget* field, QChar c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &release);
}

// The list as the window has it: the unfiltered list with its statement for reading many
// orders, or a prefix of it.
void setListSql(orders::OrderList& list, const std::string& sql) {
    orders::ListQuery query;
    query.sql = sql;
    if (sql == orders::kOrderListSql)
        query = orders::unfilteredQuery();
    list.open(query);
}

} // namespace

int main(int argc, char** argv) try {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string figure;
    int runs = 5;
    long prefix = 0;
    int delayMs = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--delay" && i + 1 < argc)
            delayMs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--prefix" && i + 1 < argc)
            prefix = std::atol(argv[++i]);
        else
            figure = a;
    }
    Bench b;
    const std::string prefixNote = prefix > 0 ? "first-" + std::to_string(prefix) + "-rows" : "-";
    auto listSql = [&] {
        std::string sql(orders::kOrderListSql);
        if (prefix > 0)
            sql.replace(0, 6, "select first " + std::to_string(prefix));
        return sql;
    };

    if (figure == "startup") {
        double ms = bench::medianMs(
            runs, [&] { b.window.reset(); }, [&] { b.open(); });
        b.check();
        bench::result(figure, ms, "rows-fetched=" + std::to_string(b.w().ZQuery1.fetchedCount()));
        return 0;
    }
    if (figure == "index-ready") {
        std::vector<double> afterPaint;
        double ms = bench::medianMs(
            runs, [&] { b.window.reset(); },
            [&] {
                b.open();
                auto painted = bench::Clock::now();
                b.waitIndex();
                afterPaint.push_back(
                    std::chrono::duration<double, std::milli>(bench::Clock::now() - painted)
                        .count());
            });
        b.check();
        bench::result(
            figure, ms,
            std::string("ready=") + (b.w().listIndex().ready() ? "yes" : "no") +
                ",after-first-paint-ms=" + std::to_string(int(bench::median(afterPaint))));
        return 0;
    }
    if (figure == "type-filter-early") {
        // A payer typed letter by letter at once after start-up (or --delay later), before
        // the list index has come: the longest time one key holds the event loop, and how
        // long the last key's list then takes to be shown. The first letters keep many
        // orders (their list opens at once), the last ones few (searched beside the window).
        const QString name = QString::fromUtf8("DUŠAN ČOLIĆ");
        std::vector<double> settles, longest;
        int early = 0;
        for (int run = 0; run < runs; ++run) {
            b.window.reset();
            b.open();
            for (QDeadlineTimer until(delayMs); !until.hasExpired();)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            b.w().Edit3->setFocus();
            b.w().Edit3->selectAll();
            double most = 0;
            for (QChar c : name) {
                auto start = bench::Clock::now();
                typeKey(b.w().Edit3, c);
                b.shown();
                most = std::max(most, bench::msSince(start));
            }
            longest.push_back(most);
            if (!b.w().listIndex().ready())
                ++early;
            auto typed = bench::Clock::now();
            b.w().listSearch().settle();
            b.shown();
            settles.push_back(bench::msSince(typed));
        }
        b.check();
        const std::string note = "typed='DUŠAN ČOLIĆ',delay-ms=" + std::to_string(delayMs) +
                                 ",rows=" + std::to_string(b.w().ZQuery1.recordCount()) +
                                 ",before-index=" + std::to_string(early) + "/" +
                                 std::to_string(runs);
        bench::result(figure, bench::median(longest), "longest-key," + note);
        bench::result("type-filter-early-settle", bench::median(settles), note);
        return 0;
    }
    b.open();
    b.waitIndex();
    auto& w = b.w();
    // How many of the timed runs started with the index in place: a change the index cannot
    // follow drops it, and the statements serve until it has been read again.
    int runsWithIndex = 0, runsTimed = 0;
    auto measure = [&](const std::function<void()>& setup, const std::function<void()>& work) {
        return bench::medianMs(runs, setup, [&] {
            ++runsTimed;
            if (w.listIndex().ready())
                ++runsWithIndex;
            work();
        });
    };
    auto typeInto = [&](QLineEdit* edit, const char* text) {
        edit->setText(QString::fromUtf8(text));
        b.shown();
    };
    // The longest gap between turns of the event loop while `work` runs from it: a timer
    // asks for a turn every 5 ms.
    auto longestGap = [](const std::function<void()>& work) {
        double gap = 0;
        auto lastTick = bench::Clock::now();
        bool done = false;
        QTimer ticks;
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            gap = std::max(gap, bench::msSince(lastTick));
            lastTick = bench::Clock::now();
        });
        QTimer::singleShot(0, [&] {
            work();
            done = true;
        });
        lastTick = bench::Clock::now();
        ticks.start();
        // Until the work is over and the timer has had its turn after it.
        auto after = std::optional<bench::Clock::time_point>();
        while (!after || bench::msSince(*after) < 20) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (done && !after)
                after = bench::Clock::now();
        }
        ticks.stop();
        return gap;
    };
    double ms = 0;
    std::string note = "-";
    // The figures over the whole list start from a list just opened; how long the opening
    // took is kept too, since the list index moves the sort from the opening into them.
    std::vector<double> opens;
    // Without a prefix it is the window's own list opened again (from the index when the
    // window has it, every row then counting as fetched).
    auto openList = [&] {
        auto start = bench::Clock::now();
        if (prefix > 0)
            setListSql(w.orderList, listSql());
        else
            w.orderList.reopen();
        b.shown();
        opens.push_back(bench::msSince(start));
    };
    if (figure == "filter-selective" || figure == "filter-unselective" ||
        figure == "filter-nomatch") {
        // About one payer in 210 of the demo orders, nearly all of them, or none.
        const char* pattern = figure == "filter-selective"     ? "DUŠAN ČOLIĆ"
                              : figure == "filter-unselective" ? "A"
                                                               : "XQXQ";
        ms = measure([&] { typeInto(w.Edit3, "*"); }, [&] { typeInto(w.Edit3, pattern); });
        note = "pattern='" + std::string(pattern) + "'";
    } else if (figure == "filter-range") {
        // "0a" is normalised back to "0": the handler runs twice, as it must.
        ms = measure([&] { typeInto(w.Edit1, "0"); }, [&] { typeInto(w.Edit1, "0a"); });
        note = "Edit1='0a'";
    } else if (figure == "filter-range-few") {
        // The range 0 to 0: only the orders added by hand (the demo's client codes are 1
        // to 250), so every order is read for a few.
        ms = measure([&] { typeInto(w.Edit2, "999"); }, [&] { typeInto(w.Edit2, "0"); });
        note = "Edit2='0',rows=" + std::to_string(w.ZQuery1.recordCount());
    } else if (figure == "totals") {
        // The line under the grid counts each list beside the window. A filter keystroke
        // typed once the count has come (idle) and at once after another, while its count
        // still runs and is cancelled (busy), and how long the busy one's count takes to
        // reach the line; "*" and "A" (nearly every order) in turn.
        const auto* line = w.DBGrid1->findChild<QLabel*>(mainwindow::TotalsLine::labelName());
        if (!line)
            throw std::runtime_error("no totals line under the grid");
        auto waitCounted = [&] {
            while (line->text().isEmpty() || line->text().contains(QStringLiteral("broji")))
                QCoreApplication::processEvents(QEventLoop::AllEvents |
                                                QEventLoop::WaitForMoreEvents);
        };
        // Each run types two patterns; over two runs the busy one is each of them once.
        const char* patterns[] = {"A", "*", "*", "A"};
        int next = 0;
        std::vector<double> idle, busy;
        std::map<std::string, std::vector<double>> arrive;
        std::map<std::string, std::string> counted;
        for (int i = 0; i < runs; ++i) {
            waitCounted();
            auto start = bench::Clock::now();
            typeInto(w.Edit3, patterns[next++ % 4]);
            idle.push_back(bench::msSince(start));
            const char* pattern = patterns[next++ % 4];
            start = bench::Clock::now();
            typeInto(w.Edit3, pattern);
            busy.push_back(bench::msSince(start));
            waitCounted();
            arrive[pattern].push_back(bench::msSince(start));
            counted[pattern] = line->text().replace(u' ', u'_').toStdString();
        }
        b.check();
        bench::result("totals-keystroke-idle", bench::median(idle), "patterns='A','*'");
        bench::result("totals-keystroke-busy", bench::median(busy), "patterns='A','*'");
        for (const auto& [pattern, times] : arrive)
            bench::result("totals-arrive:" + pattern, bench::median(times), counted[pattern]);
        return 0;
    } else if (figure == "add") {
        ms = measure({}, [&] { click(b, w.Button2); });
    } else if (figure == "duplicate") {
        ms = measure({}, [&] { click(b, w.Button9); });
    } else if (figure == "delete") {
        ms = measure({}, [&] { click(b, w.Button3); });
    } else if (figure == "complete-payee" || figure == "complete-payer" ||
               figure == "complete-account") {
        // A new order, then its name (or account) typed again and again: the keystroke
        // that reaches the start a lookup needs, until the list of offers is shown.
        const bool payee = figure == "complete-payee";
        const bool account = figure == "complete-account";
        const QString start = payee     ? QStringLiteral("JK")
                              : account ? QStringLiteral("160")
                                        : QStringLiteral("Mi");
        QWidget* field = payee     ? static_cast<QWidget*>(w.DBMemo2)
                         : account ? static_cast<QWidget*>(w.DBEdit8)
                                   : static_cast<QWidget*>(w.DBMemo3);
        QCompleter* offers = w.partyCompletion().offers(
            payee || account ? orders::PartySide::Payee : orders::PartySide::Payer, account);
        click(b, w.Button2);
        field->setFocus();
        std::int64_t reads = 0;
        ms = measure(
            [&] {
                offers->popup()->hide();
                if (auto* m = qobject_cast<widgets::DBMemo*>(field))
                    m->selectAll();
                else
                    static_cast<widgets::DBEdit*>(field)->selectAll();
                for (qsizetype i = 0; i + 1 < start.size(); ++i)
                    typeKey(field, start[i]);
                b.shown();
            },
            [&] {
                const std::int64_t before = w.ZConnection1.pageReads();
                typeKey(field, start.back());
                b.shown();
                reads += w.ZConnection1.pageReads() - before;
                if (!offers->popup()->isVisible())
                    throw std::runtime_error("nothing was offered for " + start.toStdString());
            });
        note = "typed='" + start.toStdString() +
               "',offered=" + std::to_string(offers->completionModel()->rowCount()) +
               ",page-reads-all-runs=" + std::to_string(reads);
    } else if (figure == "confirm-filter") {
        ms = measure([&] { typeInto(w.Edit3, "DUŠAN ČOLIĆ"); }, [&] { click(b, w.Button4); });
    } else if (figure == "confirm-plain") {
        ms = measure({}, [&] { click(b, w.Button4); });
    } else if (figure == "scroll") {
        // Drags the scroll bar to its end until the grid has the last row: the view asks
        // the model for more whenever the bar reaches its end.
        QScrollBar* bar = w.DBGrid1->verticalScrollBar();
        std::vector<double> events, steps;
        int batches = 0;
        // A list reopened again and again under the drag never reaches its end: bounded.
        constexpr double kMostMs = 120000;
        ms = measure(openList, [&] {
            double inEvents = 0, longest = 0;
            batches = 0;
            auto began = bench::Clock::now();
            do {
                if (bench::msSince(began) > kMostMs)
                    throw std::runtime_error("the list had not reached its last row after 120 s, " +
                                             std::to_string(batches) + " batches, " +
                                             std::to_string(w.ZQuery1.fetchedCount()) +
                                             " rows fetched");
                auto step = bench::Clock::now();
                bar->setValue(bar->maximum());
                auto start = bench::Clock::now();
                QCoreApplication::processEvents();
                inEvents += bench::msSince(start);
                longest = std::max(longest, bench::msSince(step));
                ++batches;
            } while (!w.ZQuery1.allFetched() || bar->value() != bar->maximum());
            b.shown();
            events.push_back(inEvents);
            steps.push_back(longest);
        });
        // How much of it is the view's own relayout and repaint between the batches.
        note = "rows=" + std::to_string(w.ZQuery1.fetchedCount()) +
               ",batches=" + std::to_string(batches) +
               ",repaint-ms=" + std::to_string(int(bench::median(events))) +
               ",longest-step-ms=" + std::to_string(int(bench::median(steps)));
    } else if (figure == "last") {
        // The list moved to its last row at once (everything fetched), then shown.
        ms = measure(openList, [&] {
            w.ZQuery1.last();
            b.shown();
        });
        note = "rows=" + std::to_string(w.ZQuery1.fetchedCount());
    } else if (figure == "print-file") {
        std::size_t records = 0;
        ms = measure(openList,
                     [&] { records = print::writePrintFile(w.ZQuery1, "virman-bench.txt"); });
        note = "records=" + std::to_string(records) + (prefix > 0 ? "," + prefixNote : "");
    } else if (figure == "type-filter-block") {
        // A payer typed letter by letter over "*" selected, each key painted before the
        // next: the event loop is blocked for each key's whole filter.
        const QString name = QString::fromUtf8("PETROVIĆ");
        std::vector<double> longest;
        std::size_t rows = 0;
        ms = measure(
            [&] {
                typeInto(w.Edit3, "*");
                w.Edit3->setFocus();
                w.Edit3->selectAll();
            },
            [&] {
                double most = 0;
                for (QChar c : name) {
                    auto start = bench::Clock::now();
                    typeKey(w.Edit3, c);
                    b.shown();
                    most = std::max(most, bench::msSince(start));
                }
                longest.push_back(most);
            });
        // Counted after the timing: a list from a statement fetches every row to count.
        rows = w.ZQuery1.recordCount();
        if (w.Edit3->text() != name)
            throw std::runtime_error("Edit3 holds '" + w.Edit3->text().toStdString() + "'");
        b.check();
        const std::string index =
            ",index-runs=" + std::to_string(runsWithIndex) + "/" + std::to_string(runsTimed);
        bench::result(figure, bench::median(longest),
                      "longest-key,typed='PETROVIĆ',rows=" + std::to_string(rows) + index);
        bench::result("type-filter-total", ms, "8-keys" + index);
        return 0;
    } else if (figure == "print-walk-block") {
        // The longest gap between turns of the event loop while the print file is written.
        std::size_t records = 0;
        std::vector<double> gaps;
        const double walk = measure(openList, [&] {
            gaps.push_back(longestGap([&] {
                // As the print button writes it: with its stop window, into virman.txt.
                w.writePrintFile();
                records = w.ZQuery1.fetchedCount();
            }));
        });
        ms = bench::median(gaps);
        opens.clear(); // the opening is no gap of the walk
        note = "records=" + std::to_string(records) + ",walk-ms=" + std::to_string(int(walk));
    } else if (figure == "report-walk-block") {
        // The same while "Virman 3" (vir03.lrf) prepares its report, as its button does, over
        // the orders of one payer ("DUŠAN ČOLIĆ", one in 210): about 5,000 forms at a million.
        typeInto(w.Edit3, "DUŠAN ČOLIĆ");
        std::vector<double> gaps;
        const double walk = measure({}, [&] {
            b.preview.shownAt.reset();
            gaps.push_back(longestGap([&] { w.Button7->click(); }));
            if (!b.preview.shownAt)
                throw std::runtime_error("no report was shown for vir03.lrf");
        });
        ms = bench::median(gaps);
        note = "forms=" + std::to_string(w.ZQuery1.recordCount()) +
               ",pages=" + std::to_string(b.preview.last.pages.size()) +
               ",walk-ms=" + std::to_string(int(walk));
    } else if (figure.rfind("template:", 0) == 0) {
        const std::string name = figure.substr(9);
        std::vector<double> prepared, pdf, paint, paintPdf;
        for (int i = 0; i < runs; ++i) {
            setListSql(w.orderList, listSql());
            b.preview.shownAt.reset();
            auto start = bench::Clock::now();
            print::runTemplateSequence(w.frReport1, w.frDBDataSet1, name, {b.preview, b.errors});
            if (!b.preview.shownAt)
                throw std::runtime_error("no report was shown for " + name);
            prepared.push_back(
                std::chrono::duration<double, std::milli>(*b.preview.shownAt - start).count());
            start = bench::Clock::now();
            report::writePdf(b.preview.last, QStringLiteral("bench.pdf"));
            pdf.push_back(bench::msSince(start));
            paint.push_back(paintPlain(b.preview.last, false));
            paintPdf.push_back(paintPlain(b.preview.last, true));
        }
        const std::string pages = "pages=" + std::to_string(b.preview.last.pages.size()) +
                                  (prefix > 0 ? "," + prefixNote : "");
        b.check();
        const auto& kept = b.preview.last.pages;
        bench::result(
            "prepare:" + name, bench::median(prepared),
            pages + ",bytes-per-page=" +
                std::to_string(kept.encodedBytes() / std::max<qsizetype>(1, kept.size())));
        bench::result("pdf:" + name, bench::median(pdf), pages);
        bench::result("paint:" + name, bench::median(paint), pages);
        bench::result("paintpdf:" + name, bench::median(paintPdf), pages);
        std::remove("bench.pdf");
        return 0;
    } else {
        std::cerr << "bench_window: unknown figure '" << figure << "'\n";
        return 2;
    }
    b.check();
    if (runsTimed > 0) {
        const std::string index =
            "index-runs=" + std::to_string(runsWithIndex) + "/" + std::to_string(runsTimed);
        note = note == "-" ? index : note + "," + index;
    }
    bench::result(figure, ms, note);
    if (!opens.empty())
        bench::result(figure + "+open", bench::median(opens) + ms,
                      "open-ms=" + std::to_string(int(bench::median(opens))));
    return 0;
} catch (const std::exception& e) {
    std::cerr << "bench_window: " << e.what() << '\n';
    return 1;
}
