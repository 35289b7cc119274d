/*
 * Drives the preview dialog, its printing and the progress window as a user would, over reports
 * prepared from small templates. threeForms() supplies the three-page report the dialog tests
 * start from, and widgets are looked up by object name, so renaming one in the dialog breaks the
 * lookups here. The printing test saves a PDF through the dialog, prints the same report to other
 * PDFs and compares them with the poppler command line tools, which must be installed. The last
 * test stops a running preparation from within the progress window's own event handling.
 */
#include "LrfBuilder.h"
#include "report/ReportError.h"
#include "report/ui/Presenters.h"
#include "report/ui/PreviewDialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace report;
using report::test::LrfBuilder;

namespace {

// One master band over three rows gives three pages; page 1, counted from 0, reads "Primalac Nalog
// 2". The data set ends with this function, so the prepared report must stand without it.
PreparedReport threeForms() {
    MemoryDataSet ds = test::orders(3);
    return test::run(
        LrfBuilder()
            .band(QStringLiteral("Form"), QStringLiteral("btMasterData"), 0, 300, 0x02,
                  QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"))
            .memo(QStringLiteral("N"), 10, 10, 300, 18, QStringLiteral("Primalac [NAZIV]"))
            .bytes(),
        &ds);
}

// A poppler tool's output for pages `first` to `last` (1-based) of a PDF.
QString poppler(const QString& tool, const QString& pdf, int first, int last,
                const QStringList& more = {}) {
    QProcess proc;
    // The page range comes first, then the PDF, and `more` last, because pdftotext takes its
    // output file after the input.
    proc.start(tool, QStringList{QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                                 QString::number(last), pdf} +
                         more);
    // A tool that does not start or finish within 30 seconds gives an empty string. The print test
    // therefore asserts three sheets first, or it could end up comparing nothing with nothing.
    return proc.waitForFinished(30000) ? QString::fromUtf8(proc.readAllStandardOutput())
                                       : QString();
}

// The "-" sends the text to standard output, where poppler() reads it. A last page of 99 runs to
// the end of the short PDFs used here.
QString textOf(const QString& pdf, int first = 1, int last = 99) {
    return poppler(QStringLiteral("pdftotext"), pdf, first, last, {QStringLiteral("-")});
}

// "Page    1 size: 842 x 595 pts (A4)" and the like, one a page.
QStringList sheetsOf(const QString& pdf, int first = 1, int last = 99) {
    // Only the part after " size:" is kept, so the page number is gone and page 2 of one PDF can
    // equal page 1 of another: "Page    2 size: 842 x 595 pts" leaves " 842 x 595 pts".
    QStringList sheets;
    for (const QString& line : poppler(QStringLiteral("pdfinfo"), pdf, first, last).split(u'\n'))
        if (line.startsWith(QLatin1String("Page ")) && line.contains(QLatin1String(" size:")))
            sheets << line.section(QLatin1String(" size:"), 1);
    return sheets;
}

} // namespace

TEST(Preview, SevenButtonsReachableBySerbianLabels) {
    ui::PreviewDialog dialog(threeForms());
    // The ampersand marks the access key. The letters U, O, S, T, P, M and Z all differ, so each
    // one reaches a single button; a new label has to keep clear of them.
    const std::vector<std::pair<const char*, const char*>> buttons{
        {"zoomButton", "&Uvećanje"}, {"loadButton", "&Otvori"},  {"saveButton", "&Sačuvaj"},
        {"printButton", "Š&tampaj"}, {"findButton", "&Pronađi"}, {"helpButton", "Po&moć"},
        {"closeButton", "&Zatvori"}};
    for (const auto& [name, text] : buttons) {
        auto* b = dialog.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(text));
        // The focus policy is a set of flags, so the Tab bit is tested by itself and a button that
        // also takes focus on a click still passes.
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << name;
    }
    EXPECT_TRUE(dialog.isModal());
    EXPECT_DOUBLE_EQ(dialog.zoom(), 100);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("pageCount"))->text(),
              QStringLiteral("od 3"));
}

TEST(Preview, NavigationFindAndZoom) {
    ui::PreviewDialog dialog(threeForms());
    dialog.findChild<QPushButton*>(QStringLiteral("lastPageButton"))->click();
    EXPECT_EQ(dialog.currentPage(), 2);
    // On the last page "next" has nowhere to go and must leave the page as it is, unlike the
    // search below, which wraps.
    dialog.findChild<QPushButton*>(QStringLiteral("nextPageButton"))->click();
    EXPECT_EQ(dialog.currentPage(), 2);
    dialog.findChild<QPushButton*>(QStringLiteral("firstPageButton"))->click();
    EXPECT_EQ(dialog.currentPage(), 0);

    // find() returns the number of hits, ignores case and moves to a hit: "nalog 2" occurs once,
    // on page 1.
    EXPECT_EQ(dialog.find(QStringLiteral("nalog 2")), 1);
    EXPECT_EQ(dialog.currentPage(), 1);
    // Each page holds one hit and the search goes on from the current page 1, so two steps lead to
    // 2 and then 0, and one step back leads to 2 again.
    EXPECT_EQ(dialog.find(QStringLiteral("primalac")), 3);
    dialog.findNext();
    dialog.findNext();
    EXPECT_EQ(dialog.currentPage(), 0); // wrapped around
    dialog.findPrevious();
    EXPECT_EQ(dialog.currentPage(), 2);

    dialog.setZoom(200);
    EXPECT_DOUBLE_EQ(dialog.zoom(), 200);
    dialog.resize(600, 800);
    dialog.setFit(ui::PreviewDialog::Fit::WholePage);
    // The fitted zoom depends on the window's size, so only the drop from 200 is checked, not an
    // exact figure.
    EXPECT_LT(dialog.zoom(), 200);
}

TEST(Preview, SavesAndLoadsPreparedReportsAndPdf) {
    QTemporaryDir dir;
    ui::PreviewDialog dialog(threeForms());
    // Only the file name differs between the two calls, so the extension decides which format is
    // written.
    dialog.saveTo(dir.filePath(QStringLiteral("r.tpr")));
    dialog.saveTo(dir.filePath(QStringLiteral("r.pdf")));
    EXPECT_TRUE(QFile(dir.filePath(QStringLiteral("r.pdf"))).size() > 1000);

    // Starts with a single page, so that the loaded report shows as a change from 1 to 3.
    ui::PreviewDialog other(test::run(
        LrfBuilder().memo(QStringLiteral("M"), 0, 0, 100, 18, QStringLiteral("x")).bytes(),
        nullptr));
    EXPECT_EQ(other.report().pages.size(), 1u);
    other.loadFrom(dir.filePath(QStringLiteral("r.tpr")));
    EXPECT_EQ(other.report().pages.size(), 3u);
    EXPECT_EQ(other.findChild<QLabel*>(QStringLiteral("pageCount"))->text(),
              QStringLiteral("od 3"));
    // A PDF can be saved but not loaded. The failed load must leave the report already held in
    // place, still with its 3 pages.
    EXPECT_THROW(other.loadFrom(dir.filePath(QStringLiteral("r.pdf"))), ReportError);
    EXPECT_EQ(other.report().pages.size(), 3u);
}

TEST(Preview, FitsIntoTheScreenWithEveryButtonInReach) {
    ui::PreviewDialog dialog(threeForms());
    dialog.show();
    // The frame's geometry counts the title bar and borders, which exist only once the dialog is
    // shown; the available area leaves out the space taken by panels.
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
        << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " in "
        << area.width() << "x" << area.height();
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("closeButton"));
    // The button is checked separately, in screen coordinates, because a dialog that fits could
    // still have its lowest row pushed out of view.
    EXPECT_TRUE(area.contains(QRect(close->mapToGlobal(QPoint(0, 0)), close->size())));
}

// What the engine left out is one click away and leaves the pages usable.
TEST(Preview, ListsTheWarningsOnRequest) {
    PreparedReport withWarnings = threeForms();
    withWarnings.warnings = {QStringLiteral("Memo1: skripta se ne izvršava"),
                             QStringLiteral("Slika: slika iz polja se ne može pročitati")};
    ui::PreviewDialog dialog(withWarnings);
    // A child of a window that is not shown reports itself as invisible, so without show() the
    // visibility checks would say nothing about the warnings.
    dialog.show();
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("warningsButton"));
    auto* list = dialog.findChild<QLabel*>(QStringLiteral("warningsList"));
    ASSERT_TRUE(button && list);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Upozorenja: 2"));
    EXPECT_FALSE(list->isVisible());
    button->click();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->text(), withWarnings.warnings.join(QLatin1Char('\n')));
    dialog.goToPage(2);
    EXPECT_EQ(dialog.currentPage(), 2);

    ui::PreviewDialog clean(threeForms());
    // Shown for the same reason: otherwise the button would count as invisible even if the dialog
    // offered it without warnings.
    clean.show();
    EXPECT_FALSE(clean.findChild<QPushButton*>(QStringLiteral("warningsButton"))->isVisible());
}

// The print button's path once its dialog is accepted, with a printer that writes PDF:
// the sheets and the text are those of the PDF output, in the range the dialog chose.
TEST(Preview, PrintsWhatThePdfHolds) {
    const PreparedReport forms = threeForms();
    PreparedReport turned = forms;
    turned.pages = PageList();
    for (qsizetype p = 0; p < forms.pages.size(); ++p) {
        PreparedPage page = forms.pages[p];
        if (p == 1) { // a landscape sheet between two portrait ones
            // Both sizes are turned together, so that millimetres and units still describe the
            // same sheet.
            page.sizeMm.transpose();
            page.sizeUnits.transpose();
        }
        turned.pages.push_back(page);
    }
    ui::PreviewDialog dialog(turned);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("saved.pdf"));
    dialog.saveTo(pdf);
    ASSERT_EQ(sheetsOf(pdf).size(), 3);
    // If the middle sheet had the same size as the first, comparing sizes could not reveal a page
    // printed on the wrong paper.
    ASSERT_NE(sheetsOf(pdf)[0], sheetsOf(pdf)[1]);

    struct Case {
        QPrinter::PrintRange range;
        int from, to;    // the dialog's page range, 1-based
        int first, last; // the pages of the PDF that should come out
    } cases[] = {{QPrinter::AllPages, 0, 0, 1, 3},
                 {QPrinter::PageRange, 2, 3, 2, 3},
                 {QPrinter::CurrentPage, 0, 0, 2, 2}};
    // Pages count from 0 here and from 1 in the PDF, so this is PDF page 2, the one the
    // CurrentPage case expects.
    dialog.goToPage(1);
    for (const Case& c : cases) {
        const QString printed = dir.filePath(QStringLiteral("printed%1.pdf").arg(c.range));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        dialog.setUpPrinter(printer);
        // The range is set after setUpPrinter(), as a choice made in a dialog opened on an already
        // prepared printer would be.
        printer.setPrintRange(c.range);
        printer.setFromTo(c.from, c.to);
        dialog.print(printer);
        EXPECT_EQ(sheetsOf(printed), sheetsOf(pdf, c.first, c.last)) << c.range;
        const QString text = textOf(printed);
        EXPECT_EQ(text, textOf(pdf, c.first, c.last)) << c.range;
        // pdftotext ends each page with a form feed, so the count is the number of pages: the
        // range 2 to 3 gives 2.
        EXPECT_EQ(text.count(u'\f'), c.last - c.first + 1) << c.range;
        // Page 2 belongs to all three ranges, so this text must be in each output; it also rules
        // out two empty texts passing as equal.
        EXPECT_TRUE(text.contains(QStringLiteral("Primalac Nalog 2"))) << text.toStdString();
    }

    // The folder does not exist, so the output cannot be opened, and print() must report that by
    // throwing.
    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/p.pdf")));
    dialog.setUpPrinter(nowhere);
    EXPECT_THROW(dialog.print(nowhere), ReportError);
}

namespace {

// One object serves as both presenter and error sink, so a stopped preparation can be checked for
// having reached neither.
struct Recorder final : PreviewPresenter, ErrorSink {
    int shown = 0;
    QStringList errors;
    void show(const PreparedReport& /*report*/) override { ++shown; }
    void showError(const QString& message) override { errors << message; }
};

} // namespace

// A long preparation can be stopped from its progress window: its "Prekini" button, Escape,
// or the program's end; nothing half-made is shown and nothing is reported as an error.
TEST(Preview, ProgressWindowStopsAPreparationThatNeverEnds) {
    // A million virtual rows over a million: it never ends by itself.
    const QString path = QStringLiteral(TALUPEX_TEST_FIXTURES "/report/fixtures/endless.lrf");
    Report report;
    report.loadFromFile(path);
    MemoryDataSet none({QStringLiteral("frDBDataSet1")}, {});
    enum class Stop { Button, Escape, Ending };
    for (Stop stop : {Stop::Button, Stop::Escape, Stop::Ending}) {
        // A new window for each way of stopping, so that one round's cancellation cannot end the
        // next.
        ui::ProgressWindow progress;
        PrepareOptions options;
        options.progress = &progress;
        // show() blocks this thread until the preparation ends, so the timer below can fire only
        // while events are handled during that call.
        options.checkpoint = [&progress] { progress.checkpoint(); };
        // Acts once the window shows (after its half second), from the window's own events.
        QTimer act;
        QObject::connect(&act, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (stop == Stop::Ending) {
                // The program's end need not wait for the window, so this acts on the first tick
                // whether or not anything is visible yet.
                progress.cancel();
            } else if (dialog && dialog->isVisible()) {
                if (stop == Stop::Button) {
                    auto* button = dialog->findChild<QPushButton*>();
                    ASSERT_TRUE(button);
                    EXPECT_EQ(button->text(), QStringLiteral("Prekini"));
                    button->click();
                } else {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                }
            } else {
                // The window is not up yet. The timer keeps running and tries again 100 ms later.
                return;
            }
            act.stop();
        });
        act.start(100);
        Recorder recorder;
        EXPECT_FALSE(report.show(none, recorder, recorder, options));
        // The timer stops only after one of the actions, so a timer still active means show()
        // returned without being told to.
        EXPECT_FALSE(act.isActive()) << "stopped by itself?";
        EXPECT_EQ(recorder.shown, 0);
        EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join(u'\n').toStdString();
    }
}
