// The grid's context menu in the real window: export of the list as filtered, import of a
// CSV file, the window's questions answered as the user would.
#include "SystemFacts.h"
#include "WindowHarness.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using testsupport::WindowHarness;

namespace {

// Binary mode leaves line ends and encoding as they were written. A file that cannot be opened
// reads as an empty string, so a caller's search for text fails instead of crashing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Right click in the grid, then the menu's entry `name`, which must read `caption`; the
// window's questions take the answers planned in h.dialogs.
void chooseInGridMenu(WindowHarness& h, const char* name, const QString& caption) {
    // The menu runs its own event loop inside the sendEvent below, so the choice has to be queued
    // beforehand and is made from within that loop. The captures are copies because, when no menu
    // opens, the timer can fire after this function has returned.
    QTimer::singleShot(0, [name, caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "the grid's menu did not open";
            return;
        }
        auto* action = menu->findChild<QAction*>(QLatin1String(name));
        // Closing comes before the check for a missing entry: otherwise an open menu would keep
        // its loop running and the test would hang. The action was looked up first, while the menu
        // was certain to exist.
        menu->close();
        if (!action) {
            ADD_FAILURE() << "no menu entry " << name;
            return;
        }
        EXPECT_EQ(action->text(), caption);
        // trigger() runs the command to its end, questions included. When chooseInGridMenu
        // returns, the result can be checked without waiting.
        action->trigger();
    });
    // A scroll area takes its mouse input through the viewport, so the event goes there. It
    // carries the same point twice, in local and in global coordinates.
    QWidget* viewport = h.w().DBGrid1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            viewport->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(viewport, &event);
}

void chooseExport(WindowHarness& h) {
    chooseInGridMenu(h, "exportAction", QStringLiteral("Izvezi…"));
}

void chooseImport(WindowHarness& h, const std::string& path) {
    // Planned before the menu opens, because the command asks for the path while chooseInGridMenu
    // is still running. The assignment also drops an answer left over from an earlier call.
    h.dialogs.pathAnswers = {QString::fromStdString(path)};
    chooseInGridMenu(h, "importAction", QStringLiteral("Uvezi…"));
}

// "Izvezi…", CSV, into `path`.
void exportAsCsv(WindowHarness& h, const std::string& path) {
    // The first question is the format and the second the path. A CSV export needs no choice of
    // payer account, so one item answer is enough.
    h.dialogs.itemAnswers = {QStringLiteral("CSV (sve kolone)")};
    h.dialogs.pathAnswers = {QString::fromStdString(path)};
    chooseExport(h);
}

// The accounts are written in both accepted forms, with dashes and as 18 plain digits.
// 160-5100000000123-09 becomes 160510000000012309 where a bank export offers it. The second
// order's payee is a letter that Windows-1250 lacks, so CSV can carry the order and the Halcom
// file cannot.
void insertTwoPayers(const WindowHarness& h) {
    h.folder.insertOrder("sifkom, pl_opis, pl_tr, pr_opis, pr_tr, sifpl, iznos, sv_opis",
                         "'1', 'Petar Perić', '160-5100000000123-09', 'JKP Vodovod', "
                         "'840-0000000123456-09', '221', 10.50, 'Voda'");
    h.folder.insertOrder("sifkom, pl_opis, pl_tr, pr_opis, pr_tr, sifpl, iznos, sv_opis",
                         "'2', 'Ana Anić', '205000000000000185', 'Ы', '840-0000000123456-09', "
                         "'221', 3, 'Struja'");
}

} // namespace

TEST(GridMenu, ExportWritesTheListAsFilteredAndRefusesWhatTheFormatCannotCarry) {
    WindowHarness h({.createWindow = false});
    insertTwoPayers(h);
    h.createWindow();
    // Set after the window exists, as the filter works on the open list. The export then has to
    // follow it and leave out the second payer.
    h.w().Edit3->setText(QStringLiteral("Petar"));
    const std::string csv = h.folder.file("izvoz.csv");
    exportAsCsv(h, csv);
    const std::string text = readFile(csv);
    // Matching from the very first byte also shows that no byte order mark stands before the
    // header.
    EXPECT_TRUE(text.starts_with("ID,RBR,SIFKOM,PL_OPIS,PL_TR,")) << text;
    EXPECT_NE(text.find("Petar Perić"), std::string::npos);
    EXPECT_EQ(text.find("Ana Anić"), std::string::npos);
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<QString>{QStringLiteral("U izvoz.csv upisano naloga: 1.")});
    EXPECT_TRUE(h.dialogs.errors().empty());

    // The whole list is of two payer accounts: the user picks one, whose order the
    // format cannot carry (a Russian letter in Windows-1250); nothing is written.
    h.w().Edit3->setText(QStringLiteral("*"));
    const std::string halcom = h.folder.file("nalozi.txt");
    h.dialogs.itemAnswers = {QStringLiteral("Halcom (Multi E-bank)"),
                             QStringLiteral("205000000000000185")};
    h.dialogs.pathAnswers = {QString::fromStdString(halcom)};
    chooseExport(h);
    // Both queues being empty proves that the format, the account and the path were all asked for,
    // so the refusal came after the choices and not in place of them.
    EXPECT_TRUE(h.dialogs.itemAnswers.empty() && h.dialogs.pathAnswers.empty());
    EXPECT_FALSE(std::filesystem::exists(halcom));
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    // The 3 is the order's id, not its place in the list. The column and the offending character
    // are named so that the user can find and correct it.
    EXPECT_EQ(h.dialogs.errors()[0],
              QStringLiteral("Datoteka nije upisana:\nnalog 3, PR_OPIS: naziv primaoca sadrži "
                             "znak \"Ы\" koji datoteka ne može da zapiše"));
}

TEST(GridMenu, ImportAddsTheFileOrdersToTheListOrRefusesTheWholeFile) {
    // The harness opens its window on an empty list here, so the columns compared below hold only
    // imported orders.
    WindowHarness h;
    const std::string good = h.folder.file("dobri.csv");
    // The quotes keep the comma inside the name and inside the amount. In "1,234.50" that comma
    // separates thousands, so the value is 1234.5.
    std::ofstream(good, std::ios::binary) << "SIFKOM,PL_OPIS,IZNOS\r\n"
                                             "5,\"Perić, Petar\",\"1,234.50\"\r\n"
                                             "6,Ana,7\r\n";
    chooseImport(h, good);
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<QString>{QStringLiteral("Iz dobri.csv uvezeno naloga: 2.")});
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(h.column("PL_OPIS"), (std::vector<std::string>{"Perić, Petar", "Ana"}));
    EXPECT_EQ(h.column("IZNOS"), (std::vector<std::string>{"1234.5", "7"}));

    // As a spreadsheet in Serbia saves it: semicolons, a decimal comma, Windows-1250.
    const std::string sheet = h.folder.file("tabela.csv");
    // Byte E6 is ć in Windows-1250 and is not valid UTF-8 before a semicolon, so the encoding has
    // to be recognised. The quoted semicolon belongs to the name. In 4.512,37 the point groups
    // thousands and the comma is the decimal sign, giving 4512.37.
    std::ofstream(sheet, std::ios::binary) << "SIFKOM;PL_OPIS;IZNOS\r\n"
                                              "7;\"Peri\xE6; Petar\";4.512,37\r\n";
    chooseImport(h, sheet);
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(h.column("PL_OPIS"),
              (std::vector<std::string>{"Perić, Petar", "Ana", "Perić; Petar"}));
    EXPECT_EQ(h.column("IZNOS"), (std::vector<std::string>{"1234.5", "7", "4512.37"}));

    const std::string bad = h.folder.file("losi.csv");
    // The first order is valid and the second is not. The header counts as row 1, which puts
    // "jedan" in row 3, and IZNOS, the second column, is named B as in a spreadsheet.
    std::ofstream(bad, std::ios::binary) << "SIFKOM,IZNOS\r\n7,1\r\n8,jedan\r\n";
    chooseImport(h, bad);
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_EQ(h.dialogs.errors()[0],
              QStringLiteral("Datoteka nije uvezena; ništa nije upisano:\nred 3, kolona B (IZNOS): "
                             "\"jedan\" nije iznos sa najviše 2 decimale"));
    // The list already had a 7 from the spreadsheet file. A partly stored import would show here
    // as a second 7.
    EXPECT_EQ(h.column("SIFKOM"), (std::vector<std::string>{"5", "6", "7"}));
}

// An amount typed and not yet stored is what the user sees: the export stores it first and
// writes it, as a print does.
TEST(GridMenu, StoppingAnExportWritesNoFile) {
    WindowHarness h(testsupport::noWindow());
    // One block inserts 300 orders with the codes 000 to 299, giving the export a walk long enough
    // to be stopped on the way.
    h.folder.execute("execute block as declare i int = 0; begin while (i < 300) do begin "
                     "insert into virman (sifkom, pl_opis) values (lpad(:i, 3, '0'), 'P' || :i); "
                     "i = i + 1; end end");
    h.createWindow();
    // "Prekini" as soon as the export's walk serves the window's events.
    QTimer stopper;
    // With interval 0 the timer fires whenever events are served. Until the progress window
    // exists, its handler finds nothing and simply tries again.
    stopper.setInterval(0);
    QObject::connect(&stopper, &QTimer::timeout, [&h, &stopper] {
        if (auto* stop = h.w().findChild<QProgressDialog*>(QStringLiteral("exportProgress"))) {
            stop->cancel();
            // Stopped after the first cancel, so that later rounds of the event loop do not cancel
            // again.
            stopper.stop();
        }
    });
    stopper.start();
    const std::string path = h.folder.file("nalozi.csv");
    exportAsCsv(h, path);
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<QString>{QStringLiteral("Izvoz je prekinut; datoteka nije upisana.")});
    // Stopping must leave no partial file behind, and the query must be back in Browse, ready for
    // further work.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Browse);
}

TEST(GridMenu, ExportStoresAndWritesWhatWasTypedBeforeIt) {
    WindowHarness h({.createWindow = false});
    insertTwoPayers(h);
    h.createWindow();
    h.w().DBEdit4->setFocus();
    h.w().DBEdit4->selectAll();
    QTest::keyClicks(h.w().DBEdit4, QStringLiteral("77.25"));
    // Confirms that the amount is typed but not yet stored. Without that, the export would have
    // nothing to store and the test would prove nothing.
    ASSERT_EQ(h.w().ZQuery1.state(), db::QueryState::Edit);
    const std::string csv = h.folder.file("izvoz.csv");
    exportAsCsv(h, csv);
    EXPECT_TRUE(h.dialogs.errors().empty());
    // The commas on both sides make this match a whole field, not part of a longer number.
    EXPECT_NE(readFile(csv).find(",77.25,"), std::string::npos) << readFile(csv);
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Browse);
    // The amount has to be in the table as well as in the file: the export stores the row and does
    // not merely write out what the field shows.
    EXPECT_EQ(h.folder.scalar("select iznos from virman where sifkom = '1'"), "77.25");
}

// Orders of two payer accounts and one without any: the choice offers the two real
// accounts and names the order that goes into no bank file.
TEST(GridMenu, BankExportOffersOnlyRealAccountsAndNamesTheOrdersWithoutOne) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("sifkom, pl_opis, pl_tr, pr_opis, pr_tr, sifpl, iznos, sv_opis",
                         "'0', 'Bez računa', '', 'JKP Vodovod', '840-0000000123456-09', '221', "
                         "4, 'Voda'");
    insertTwoPayers(h);
    const QString without =
        QString::fromStdString(h.folder.scalar("select id from virman where sifkom = '0'"));
    h.createWindow();
    const std::string halcom = h.folder.file("nalozi.txt");
    // The account is chosen in its 18-digit form, although the order itself is stored with dashes.
    h.dialogs.itemAnswers = {QStringLiteral("Halcom (Multi E-bank)"),
                             QStringLiteral("160510000000012309")};
    h.dialogs.pathAnswers = {QString::fromStdString(halcom)};
    chooseExport(h);
    const std::vector<testsupport::ShownDialog> choices = h.dialogs.choices();
    // The first choice is the format and the second the account. The size has to be asserted
    // before choices[1] is read.
    ASSERT_EQ(choices.size(), 2u);
    const QString& label = choices[1].text;
    EXPECT_EQ(choices[1].items, (QStringList{QStringLiteral("160510000000012309"),
                                             QStringLiteral("205000000000000185")}));
    EXPECT_TRUE(label.startsWith(
        QStringLiteral("Bez ispravnog računa platioca (ne ulaze u datoteku): nalog %1.\n")
            .arg(without)))
        << label.toStdString();
    EXPECT_TRUE(h.dialogs.errors().empty());
    // One order is written, the one of the chosen account. The order with Ы belongs to the other
    // account, so it does not get in the way here.
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<QString>{QStringLiteral("U nalozi.txt upisano naloga: 1.")});
    EXPECT_TRUE(std::filesystem::exists(halcom));

    // Filtered to one account and the order without one, nothing is asked: the file is
    // refused, naming that order.
    h.w().Edit3->setText(QStringLiteral("e"));
    // The earlier dialogs and the earlier file are both removed, so the counts and the check for
    // the file speak of the second export alone.
    h.dialogs.shown.clear();
    std::filesystem::remove(halcom);
    h.dialogs.itemAnswers = {QStringLiteral("Halcom (Multi E-bank)")};
    h.dialogs.pathAnswers = {QString::fromStdString(halcom)};
    chooseExport(h);
    EXPECT_EQ(h.dialogs.choices().size(), 1u) << "a second choice was asked for";
    EXPECT_FALSE(std::filesystem::exists(halcom));
    // Earlier the order was left out after the account question had named it. This time no such
    // question came up, and the file is refused instead of being written without that order.
    EXPECT_EQ(h.dialogs.errors(),
              std::vector<QString>{
                  QStringLiteral("Datoteka nije upisana:\nnalog %1, PL_TR: račun nije upisan")
                      .arg(without)});
}

// "Uvezi…" shows the progress window the print buttons have; its "Prekini" while the
// orders are being stored stops the import with nothing stored.
TEST(GridMenu, ImportStoppedWhileStoringStoresNothing) {
    if (testsupport::underWine())
        GTEST_SKIP() << "under Wine the grid menu's loop does not end after the import's "
                        "progress window was stopped over it";
    WindowHarness h;
    const std::string many = h.folder.file("mnogo.csv");
    {
        // The inner block closes the stream, so the whole file is on disk before the import opens
        // it.
        std::ofstream out(many, std::ios::binary);
        out << "SIFKOM,PL_OPIS,IZNOS\n";
        // 20000 orders keep the storing busy long enough for the timer to catch it. The remainder
        // by 1000 holds the codes to three digits at most.
        for (int i = 0; i < 20000; ++i)
            out << i % 1000 << ",Platilac " << i << ",1.50\n";
    }
    QString caption;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // The label is checked too, because the same window can already be up in an earlier stage.
        // Cancelling there would not test a stop in the middle of storing.
        auto* progress = h.w().findChild<QProgressDialog*>(QStringLiteral("importProgress"));
        if (!progress || !progress->labelText().startsWith(QStringLiteral("Upisujem naloge")))
            return;
        // Read before cancel(), while the window is certainly still showing its button.
        if (auto* button = progress->findChild<QPushButton*>())
            caption = button->text();
        progress->cancel(); // as "Prekini" does
        stopper.stop();
    });
    stopper.start(5);
    chooseImport(h, many);
    // The import has finished by now, stopped or not. A timer that still runs means its handler
    // never saw the storing stage.
    EXPECT_FALSE(stopper.isActive()) << "the import never came to storing";
    EXPECT_EQ(caption, QStringLiteral("Prekini"));
    EXPECT_EQ(h.dialogs.messages(), std::vector<QString>{QStringLiteral(
                                        "Uvoz iz mnogo.csv je prekinut; ništa nije upisano.")});
    // Orders already stored when the stop came have to be gone as well, so the count is zero and
    // not some part of 20000.
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "0");
}

// "Ponovi naloge…" copies the list as filtered, once the user has seen its count and total:
// a new value date and place, the period moved on in purposes and references, every other
// column as it was; then the new orders show.
TEST(GridMenu, RepeatStoresACopyOfEveryOrderOfTheListWithTheNewDateAndPeriod) {
    WindowHarness h({.createWindow = false});
    const char* columns = "sifkom, rbr, pl_opis, pl_tr, pl_pnb11, pl_pnb12, pl_pnb21, sifpl, "
                          "iznos, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sv_opis, mestodat, datum";
    // The period stands in the purpose. The place field has a full date, and pl_pnb21 is a bare
    // 11, which is no period and has to be copied unchanged.
    h.folder.insertOrder(columns, "'7', 1, 'Firma doo', '160-5100000000123-09', ' ', ' ', '11', "
                                  "'253', 1000, 'Poreska uprava', '840-0000000123456-09', '97', "
                                  "'12', 'Porez za 11/2026', 'Niš, 30.11.2026', '2026-11-30'");
    // Here the period also stands in a reference, and the purpose holds 111/2026, which contains
    // the text 11/2026 but is a different number.
    h.folder.insertOrder(columns, "'7', 2, 'Firma doo', '160-5100000000123-09', ' ', "
                                  "'11/2026', ' ', '240', 500.25, 'Pera', "
                                  "'205000000000000185', ' ', ' ', 'Plata 11/2026, ne 111/2026', "
                                  "'Niš', '2026-11-30'");
    // Contains the same period but has SIFKOM 8, so the filter below must keep it from being
    // copied.
    h.folder.insertOrder(columns, "'8', 1, 'Druga firma', '160-5100000000123-09', ' ', ' ', ' ', "
                                  "'221', 3, 'EPS', '840-0000000123456-09', ' ', ' ', "
                                  "'Struja 11/2026', 'Niš', '2026-11-30'");
    h.createWindow();
    h.w().Edit1->setText(QStringLiteral("7"));
    h.w().Edit2->setText(QStringLiteral("7"));
    // Plans the four text answers afresh on each call: value date, place, old period and new
    // period. An empty optional accepts the text the window offers.
    const auto repeat = [&](bool confirm) {
        h.dialogs.textAnswers = {QStringLiteral("5.12.2026"), QStringLiteral("Beograd, 1.12.2026"),
                                 std::nullopt, std::nullopt}; // the periods as offered
        h.dialogs.confirmAnswer = confirm;
        chooseInGridMenu(h, "repeatAction", QStringLiteral("Ponovi naloge…"));
    };

    // Declined at the count and the total: nothing is stored.
    repeat(false);
    // The total is 1000 + 500.25, from the two filtered orders only. The date typed as 5.12.2026
    // is repeated in full as 05.12.2026.
    EXPECT_EQ(h.dialogs.texts(testsupport::ShownDialog::Confirm),
              std::vector<QString>{QStringLiteral(
                  "Ponoviti naloga: 2, ukupan iznos 1,500.25, sa datumom valute 05.12.2026?")});
    // Picks the text questions out of all recorded dialogs, in the order asked, to see what each
    // one offered as its default.
    const std::vector<testsupport::ShownDialog> asked = [&] {
        std::vector<testsupport::ShownDialog> texts;
        for (const testsupport::ShownDialog& d : h.dialogs.shown)
            if (d.kind == testsupport::ShownDialog::Text)
                texts.push_back(d);
        return texts;
    }();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1].items, QStringList{QStringLiteral("Niš, 30.11.2026")});
    // The old period is proposed from the orders themselves, and the new one is the month after
    // it, 12/2026.
    EXPECT_EQ(asked[2].items, QStringList{QStringLiteral("11/2026")});
    EXPECT_EQ(asked[3].items, QStringList{QStringLiteral("12/2026")});
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "3");

    repeat(true);
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(h.dialogs.messages(), std::vector<QString>{QStringLiteral("Ponovljeno naloga: 2.")});
    // The copies are the rows above id 4, as the three originals end there. Joining everything
    // into one string checks every listed column at once. A null in any of them would make that
    // row's whole text null, so blanks have to be copied as blanks.
    const char* copied =
        "select list(sifkom || '|' || rbr || '|' || pl_opis || '|' || pl_tr || '|' || pl_pnb12 "
        "|| '|' || pl_pnb21 || '|' || sifpl || '|' || iznos || '|' || pr_opis || '|' || pr_tr "
        "|| '|' || pr_pnb21 || '|' || pr_pnb22 || '|' || sv_opis || '|' || mestodat || '|' || "
        "datum, '#') from (select * from virman where id > 4 order by id)";
    // 11/2026 turns into 12/2026 in the purposes and in pl_pnb12, while 111/2026 and the bare 11
    // stay. Both copies take the new place and date, and codes, row numbers, accounts and amounts
    // are unchanged.
    EXPECT_EQ(h.folder.scalar(copied),
              "7|1|Firma doo|160-5100000000123-09| |11|253|1000.00|Poreska uprava|"
              "840-0000000123456-09|97|12|Porez za 12/2026|Beograd, 1.12.2026|2026-12-05#"
              "7|2|Firma doo|160-5100000000123-09|12/2026| |240|500.25|Pera|205000000000000185| "
              "| |Plata 12/2026, ne 111/2026|Beograd, 1.12.2026|2026-12-05");
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "5");
    // The list as filtered, at the first new order.
    EXPECT_EQ(h.column("SIFKOM"), (std::vector<std::string>{"7", "7", "7", "7"}));
    // The purpose with the new period shows that the current row is the first copy and not the
    // order it was made from.
    EXPECT_EQ(h.w().DBMemo1->toPlainText(), QStringLiteral("Porez za 12/2026"));
}
