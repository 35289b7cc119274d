/*
 * Clicks the print buttons of a window and checks what reaches the preview, the dialogs and the
 * print file. Templates are built in memory and put into the harness's folder, where the buttons
 * look for them; the title in the preview then tells which template ran, and the lines below it
 * which orders were walked and in what order. A click returns only when its walk is over, but the
 * walk serves the window's events. Whatever has to happen in the middle of it is therefore queued
 * before the click.
 */
#include "LrfBuilder.h"
#include "WindowHarness.h"
#include "widgets/DBGrid.h"

#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using report::test::LrfBuilder;
using testsupport::click;
using testsupport::WindowHarness;

namespace {

// A template whose title says which file it came from, with one line per order.
QByteArray templateNamed(const QString& title) {
    // The payer memo starts at 60, the top of the data band, so it is repeated for each order,
    // while the title at 0 is printed once.
    return LrfBuilder()
        .band(QStringLiteral("Title"), QStringLiteral("btReportTitle"), 0, 40)
        .memo(QStringLiteral("Name"), 0, 0, 300, 20, title)
        .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 60, 20, 0,
              QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"))
        .memo(QStringLiteral("Payer"), 0, 60, 300, 20, QStringLiteral("[PL_OPIS]"))
        .bytes();
}

// Replaces a file of the same name. The stream is a temporary, closed at the end of the statement,
// so the template is complete before a button reads it.
void put(const WindowHarness& h, const char* name, const QByteArray& bytes) {
    std::ofstream(h.folder.file(name), std::ios::binary).write(bytes.data(), bytes.size());
}

} // namespace

// With no template loaded yet there is nothing to fall back on, and the click passes without a
// preview or an error.
TEST(PrintButtons, MissingTemplateRightAfterStartShowsNothing) {
    WindowHarness h;
    for (QPushButton* b : {h.w().Button6, h.w().Button7, h.w().Button8})
        click(b);
    EXPECT_TRUE(h.preview.shown.empty());
    EXPECT_TRUE(h.dialogs.shown.empty());
}

// Button6 loads vir01.lrf. Button7 finds no file and Button8 only a folder, so both show the
// report loaded before: three previews, the last one still titled "uplata".
TEST(PrintButtons, MissingTemplateKeepsTheOneLoadedLast) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("pl_opis", "'Jovan Jović'");
    h.createWindow();
    put(h, "vir01.lrf", templateNamed(QStringLiteral("uplata")));
    std::filesystem::create_directory(h.folder.file("vir03z.lrf"));
    click(h.w().Button6);
    click(h.w().Button7);
    click(h.w().Button8);
    ASSERT_EQ(h.preview.shown.size(), 3u);
    EXPECT_EQ(h.preview.lastTexts(),
              (QStringList{QStringLiteral("uplata"), QStringLiteral("Jovan Jović")}));
    EXPECT_TRUE(h.dialogs.shown.empty());
}

// The orders are inserted with codes 2, 1, 3. The report follows the list, so Alfa comes before
// Beta, and the filter leaves out Gama.
TEST(PrintButtons, ReportHoldsExactlyTheFilteredOrdersInListOrder) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("sifkom, pl_opis", "'2', 'Beta d.o.o.'");
    h.folder.insertOrder("sifkom, pl_opis", "'1', 'Alfa d.o.o.'");
    h.folder.insertOrder("sifkom, pl_opis", "'3', 'Gama'");
    h.createWindow();
    put(h, "vir03.lrf", templateNamed(QStringLiteral("prenos")));
    h.w().Edit3->setText(QStringLiteral("d.o.o."));
    click(h.w().Button7);
    ASSERT_EQ(h.preview.shown.size(), 1u);
    EXPECT_EQ(h.preview.lastTexts(),
              (QStringList{QStringLiteral("prenos"), QStringLiteral("Alfa d.o.o."),
                           QStringLiteral("Beta d.o.o.")}));
}

TEST(PrintButtons, BrokenTemplateShowsTheEngineErrorAndNoPreview) {
    WindowHarness h;
    // Well-formed XML, so it is the report loader that refuses it.
    put(h, "vir01.lrf", "<?xml version=\"1.0\"?><CONFIG><LazReport><Pages/></LazReport></CONFIG>");
    click(h.w().Button6);
    EXPECT_TRUE(h.preview.shown.empty());
    EXPECT_EQ(h.dialogs.errors(), (std::vector<QString>{QStringLiteral(
                                      "Error while loading report: Invalid report format")}));
}

TEST(PrintButtons, FormFillingWritesThePrintFileThenRunsItsTemplate) {
    WindowHarness h;
    std::ofstream(h.folder.file("virman.txt")) << "old content";
    click(h.w().Button5);
    // With no orders in the list the file is still written anew: the old content is gone and
    // nothing takes its place.
    EXPECT_EQ(std::filesystem::file_size(h.folder.file("virman.txt")), 0u);
    EXPECT_TRUE(h.preview.shown.empty()) << "no template yet: nothing to show";
    EXPECT_TRUE(h.dialogs.shown.empty());

    h.folder.insertOrder("pl_opis", "'Milica'");
    click(h.w().Button4);
    put(h, "vir03b.lrf", templateNamed(QStringLiteral("na obrazac")));
    click(h.w().Button5);
    const std::string bytes = [&h] { // closed again: Windows removes no open file
        std::ifstream in(h.folder.file("virman.txt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // Seven bytes: escape, "M", three spaces, carriage return and line feed.
    EXPECT_EQ(bytes.substr(0, 7), "\x1bM   \r\n");
    EXPECT_NE(bytes.find("   Milica"), std::string::npos);
    ASSERT_EQ(h.preview.shown.size(), 1u);
    EXPECT_EQ(h.preview.lastTexts(),
              (QStringList{QStringLiteral("na obrazac"), QStringLiteral("Milica")}));

    // A print file that cannot be created stops the command before the template runs.
    std::filesystem::remove(h.folder.file("virman.txt"));
    // A folder under the file's name makes creating the file fail. The preview count stays at 1,
    // although the template is there and could run.
    std::filesystem::create_directory(h.folder.file("virman.txt"));
    click(h.w().Button5);
    EXPECT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_EQ(h.preview.shown.size(), 1u);

    // One that cannot take the old file's place at the end, where the sync and the
    // replacement run beside the window, is reported the same way: a folder that is not
    // empty takes the file's name once the walk has begun.
    std::filesystem::remove(h.folder.file("virman.txt"));
    // The timer cannot fire before the click, because no events are served until the walk does so.
    // The subfolder matters: an empty folder might be replaced, one with content is not.
    QTimer::singleShot(0, h.window.get(), [&h] {
        std::filesystem::create_directories(h.folder.file("virman.txt") + "/held");
    });
    click(h.w().Button5);
    // The dialogs add up over the clicks: one error from the folder above, one from this walk.
    ASSERT_EQ(h.dialogs.errors().size(), 2u);
    // The word tells the failed replacement from a failure to create the file.
    EXPECT_TRUE(h.dialogs.errors().back().contains(QStringLiteral("zamena")))
        << h.dialogs.errors().back().toStdString();
    EXPECT_EQ(h.preview.shown.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(h.folder.file("virman.txt") + "/held"));
}

// Stopping has to leave three things untouched: the old file, the preview and the state of the
// list.
TEST(PrintButtons, StoppingThePrintFileKeepsTheOldFileAndRunsNoTemplate) {
    WindowHarness h(testsupport::noWindow());
    h.folder.execute("execute block as declare i int = 0; begin while (i < 300) do begin "
                     "insert into virman (sifkom, pl_opis) values (lpad(:i, 3, '0'), 'P' || :i); "
                     "i = i + 1; end end");
    h.createWindow();
    put(h, "vir03b.lrf", templateNamed(QStringLiteral("na obrazac")));
    std::ofstream(h.folder.file("virman.txt")) << "old content";
    // "Prekini" while the walk serves the window's events.
    QTimer::singleShot(0, h.window.get(), [&h] {
        // The progress window is found by its object name while the walk runs. If it were missing,
        // the assertion would leave only this lambda; the walk would go on to its end and the test
        // would still fail.
        auto* stop = h.w().findChild<QProgressDialog*>(QStringLiteral("printFileProgress"));
        ASSERT_NE(stop, nullptr);
        stop->cancel();
    });
    click(h.w().Button5);
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<QString>{QStringLiteral(
                  "Upis u virman.txt je prekinut; datoteka je ostala kakva je bila.")});
    std::ifstream in(h.folder.file("virman.txt"), std::ios::binary);
    // The old content survives because the new file takes its place only at the end of a complete
    // walk.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "old content");
    // The template was put in place above, so it is the stop that kept it from running.
    EXPECT_TRUE(h.preview.shown.empty());
    // The list is as it was, and the next print file is whole.
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Browse);
    // On Windows a file still open for reading could not be replaced by the next click. The timer
    // fired once, so nothing stops that walk.
    in.close();
    click(h.w().Button5);
    EXPECT_EQ(h.preview.shown.size(), 1u);
}

namespace {

// The progress window's part in a walk: events are processed (user input excluded), and
// the first time a queued action of the grid is waiting among them.
class GridActionDuringWalk : public report::ProgressSink {
public:
    // Does nothing special until the test has set the grid. The flag is set before the call is
    // queued, so later progress reports do not queue it again.
    void progress(int /*rowsDone*/, int /*pagesDone*/) override {
        if (grid && !m_posted) {
            m_posted = true;
            // Queued, so the key is pressed from within the event processing below and not
            // directly from this call.
            QMetaObject::invokeMethod(
                grid, [this] { QTest::keyClick(grid, Qt::Key_Insert); }, Qt::QueuedConnection);
        }
        // The exclusion holds back input from the window system only. The queued call is no user
        // input and its key still reaches the grid, which has to ignore it by itself.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void finished() override {}

    // Not owned; null until the window exists.
    QWidget* grid = nullptr;

private:
    bool m_posted = false;
};

} // namespace

TEST(PrintButtons, GridActionQueuedDuringTheWalkLeavesTheListAlone) {
    WindowHarness h(testsupport::noWindow());
    // The codes are padded to three digits because they sort as text: "002" comes before "010",
    // and the list runs from P0 to P499 as expected below.
    h.folder.execute("execute block as declare i int = 0; begin while (i < 500) do begin "
                     "insert into virman (sifkom, pl_opis) values (lpad(:i, 3, '0'), 'P' || :i); "
                     "i = i + 1; end end");
    GridActionDuringWalk progress;
    h.reportProgress = &progress;
    h.createWindow();
    progress.grid = h.w().DBGrid1;
    put(h, "vir03.lrf", templateNamed(QStringLiteral("prenos")));
    click(h.w().Button7);
    ASSERT_EQ(h.preview.shown.size(), 1u);
    QStringList expected{QStringLiteral("prenos")};
    for (int i = 0; i < 500; ++i)
        expected << QStringLiteral("P%1").arg(i);
    EXPECT_EQ(h.preview.lastTexts().join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
    // Had the grid acted on the key, the list would now be in the Insert state.
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Browse);
    EXPECT_EQ(h.column("pl_opis").size(), 500u);
    // The walk is over: the grid acts again.
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Insert);
    // The same key works now, so it was the walk that held it back and not a key without effect.
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Insert);
}
