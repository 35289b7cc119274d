// The grid's rows in the real window: orders with findings marked in the row indicator,
// deleted orders put back, a selection printed and exported.
#include "Eventually.h"
#include "LrfBuilder.h"
#include "WindowHarness.h"
#include "main/FieldChecks.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using testsupport::click;
using testsupport::retype;
using testsupport::WindowHarness;

namespace {

// The values built by order() below follow this list one for one, ten of each, so a column added,
// dropped or moved here needs the same change there.
constexpr const char* kColumns =
    "rbr, pl_opis, pl_tr, sifpl, iznos, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sv_opis";

// The payer's account is put between quotes here, so it must not hold an apostrophe; the amount
// goes in bare, as a number of SQL. The two parameters are the only values besides rbr that differ
// between the orders.
std::string order(int rbr, const char* payerAccount, const char* amount = "3596.13") {
    return std::to_string(rbr) + ", 'Milica Petrović', '" + payerAccount + "', '221', " + amount +
           ", 'JP EPS Beograd', '160-602-16', '97', '16 3220000111111111000', 'Račun za struju'";
}

// Every column of the order `id`, trailing blanks and line breaks as stored.
std::string wholeRow(const WindowHarness& h, const std::string& id) {
    // The bars between the columns keep a text that slid into the neighbouring column from
    // comparing equal: 'ab' and 'c' give ab|c, 'a' and 'bc' give a|bc.
    return h.folder.scalar(
        "select id||'|'||rbr||'|'||sifkom||'|'||pl_opis||'|'||pl_tr||'|'||pl_pnb11||'|'||"
        "pl_pnb12||'|'||pl_pnb21||'|'||pl_pnb22||'|'||sifpl||'|'||valuta||'|'||iznos||'|'||"
        "pr_sifra||'|'||pr_opis||'|'||pr_tr||'|'||pr_pnb21||'|'||pr_pnb22||'|'||sv_sifra||'|'||"
        "sv_opis||'|'||sv_pnb21||'|'||sv_pnb22||'|'||mestodat||'|'||datum from virman where id = " +
        id);
}

// Right click in the grid, then the entry `name` of its "Samo izabrane naloge".
void chooseForSelection(WindowHarness& h, const char* name) {
    // Queued before the right click is sent, because sendEvent() below does not return while a
    // menu run by exec() is open. The timer then fires in the menu's own event loop, where the
    // popup can be found.
    QTimer::singleShot(0, [name] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        auto* only = menu ? menu->findChild<QMenu*>(QStringLiteral("selectionMenu")) : nullptr;
        auto* action = only ? only->findChild<QAction*>(QLatin1String(name)) : nullptr;
        // Closed before anything is checked, so that a missing entry cannot leave the popup open
        // and the test waiting in it.
        if (menu)
            menu->close();
        // With no popup at all both pointers are null too, so this one check also reports a menu
        // that never opened.
        if (!only || !action) {
            ADD_FAILURE() << "no entry " << name << " under the selection's menu";
            return;
        }
        EXPECT_EQ(only->title(), QStringLiteral("Samo izabrane naloge"));
        action->trigger();
    });
    // The event goes to the viewport, which receives a scroll area's mouse and menu events. No
    // mouse press comes with it, so no press can alter the selection made before.
    QWidget* viewport = h.w().DBGrid1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            viewport->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(viewport, &event);
}

// Clicks the middle of the row's cell in the third column. Rows count from 0, and the row must be
// scrolled into view, as visualRect() gives viewport coordinates. With Ctrl the click adds the row
// to the selection or takes it out.
void clickRow(WindowHarness& h, int row, Qt::KeyboardModifiers modifiers = {}) {
    widgets::DBGrid* grid = h.w().DBGrid1;
    const QRect cell = grid->visualRect(grid->model()->index(row, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// The default role gives the text of the indicator, ToolTipRole the reasons and BackgroundRole the
// colour; an invalid QVariant means that the model has nothing for that role.
QVariant indicator(WindowHarness& h, int row, int role = Qt::DisplayRole) {
    return h.w().DBGrid1->model()->headerData(row, Qt::Vertical, role);
}

} // namespace

TEST(GridRows, AnOrderWithFindingsIsMarkedInTheRowIndicatorWithItsReasons) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder(kColumns, order(1, "000-0000000000000-00"));
    // One digit away from 160-602-16, the account stored below as the right one, so only the
    // control number can be at fault.
    h.folder.insertOrder(kColumns, order(2, "160-602-17"));
    h.folder.insertOrder(kColumns, order(3, "160-602-16", "0"));
    ASSERT_TRUE(h.open());
    ASSERT_EVENTUALLY_EQ(h.w().DBGrid1->model()->rowCount(), 3);
    // Grid rows count from 0 and rbr from 1: row 1 is the order with rbr 2.
    EXPECT_EQ(indicator(h, 1).toString(), QStringLiteral("!"));
    EXPECT_EQ(indicator(h, 1, Qt::ToolTipRole).toString(),
              QStringLiteral("račun platioca ima pogrešan kontrolni broj"));
    EXPECT_EQ(indicator(h, 1, Qt::BackgroundRole).value<QColor>(),
              mainwindow::FieldChecks::findingColor());
    EXPECT_EQ(indicator(h, 2).toString(), QStringLiteral("!"));
    EXPECT_EQ(indicator(h, 2, Qt::ToolTipRole).toString(),
              QStringLiteral("iznos mora biti veći od nule"));
    // The current row keeps its indicator; a right order has no mark and no tooltip.
    EXPECT_EQ(indicator(h, 0).toString(), widgets::QueryTableModel::browseIndicator());
    // The current row shows the browse sign whether it has findings or not, so the tooltip and the
    // background have to tell that it has none.
    EXPECT_FALSE(indicator(h, 0, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(indicator(h, 0, Qt::BackgroundRole).isValid());

    // Mended in the fields and stored, the order loses its mark; spoiled while current, the
    // current row's tooltip gives the reasons at once.
    h.w().DBGrid1->setFocus();
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    // The typed text goes to the current row, so a wrong row here would make the checks that
    // follow meaningless.
    ASSERT_EQ(h.w().ZQuery1.currentRow(), std::optional<std::size_t>(1));
    retype(h.w().DBEdit5, QStringLiteral("160-602-16"));
    click(h.w().Button4);
    EXPECT_EQ(h.folder.scalar("select pl_tr from virman where rbr = 2"), "160-602-16");
    ASSERT_EVENTUALLY_EQ(h.w().DBGrid1->model()->rowCount(), 3);
    EXPECT_FALSE(indicator(h, 1, Qt::ToolTipRole).isValid());
    // Empty, not even the browse sign: after storing, another row is current. That is why Down is
    // pressed again before the second edit.
    EXPECT_EQ(indicator(h, 1).toString(), QString());
    h.w().DBGrid1->setFocus();
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    retype(h.w().DBEdit5, QStringLiteral("160-602-18"));
    h.w().DBEdit2->setFocus(); // the typed text goes to the row
    // Nothing has been stored since the edit, so the reason can only come from the row as it is
    // being typed.
    EXPECT_EQ(indicator(h, 1, Qt::ToolTipRole).toString(),
              QStringLiteral("račun platioca ima pogrešan kontrolni broj"));
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(GridRows, CtrlZPutsTheOrdersDeletedLastBackByteForByte) {
    WindowHarness h({.createWindow = false});
    // Values that a careless copy would change: a line break inside a name, trailing blanks, an
    // empty text beside one of two blanks, leading zeros and an amount with decimals.
    h.folder.insertOrder(
        "sifkom, rbr, pl_opis, pl_tr, pl_pnb11, pl_pnb12, pl_pnb21, pl_pnb22, sifpl, valuta, "
        "iznos, pr_sifra, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sv_sifra, sv_opis, sv_pnb21, "
        "sv_pnb22, mestodat, datum",
        "'7', 3, 'Đorđe Šćekić' || ascii_char(13) || ascii_char(10) || 'Niš  ', "
        "'160-5100000000123-09', '97', '12 345', '', '  ', '221', 'RSD', 1234567.89, 'P1', "
        "'JKP Čistoća', '840-0000000123456-09', '97', '16 3220000111111111000', 'S9', "
        "'Račun 11/2026 ', '1', '2', 'Beograd, 3.11.2026', '2026-11-30'");
    h.folder.insertOrder("sifkom, rbr, pl_opis", "'8', 1, 'Ana'");
    // Both IDs and both rows are read while the orders still exist, to be compared after the
    // deletions.
    const std::string first = h.folder.scalar("select id from virman where sifkom = '7'");
    const std::string second = h.folder.scalar("select id from virman where sifkom = '8'");
    const std::string firstRow = wholeRow(h, first);
    const std::string secondRow = wholeRow(h, second);
    ASSERT_TRUE(h.open());
    auto& w = h.w();

    // "Briši" on the first order, then Ctrl+Delete in the grid on the second: both gone.
    click(w.Button3);
    w.DBGrid1->setFocus();
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "0");

    // Ctrl+Z puts back the one deleted last, ID and all, and shows it; again, the other.
    QTest::keyClick(w.DBGrid1, Qt::Key_Z, Qt::ControlModifier);
    // Looked up by the old ID, so an order put back under a new one would not be found.
    EXPECT_EQ(wholeRow(h, second), secondRow);
    EXPECT_EQ(w.ZQuery1.fieldText("id"), second);
    QTest::keyClick(w.DBGrid1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(wholeRow(h, first), firstRow);
    EXPECT_EQ(w.ZQuery1.fieldText("id"), first);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "2");
    EXPECT_TRUE(h.dialogs.messages().empty());

    // Nothing left to put back; in a text field Ctrl+Z is the field's own undo.
    QTest::keyClick(w.DBGrid1, Qt::Key_Z, Qt::ControlModifier);
    // The whole list is compared: the two successful returns gave no message, and this one gave
    // exactly one.
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<QString>{QStringLiteral("Nema obrisanih naloga za vraćanje.")});
    click(w.Button3);
    retype(w.DBEdit5, QStringLiteral("1"));
    QTest::keyClick(w.DBEdit5, Qt::Key_Z, Qt::ControlModifier);
    // One order is deleted again first, so there is something to put back; had the field's Ctrl+Z
    // reached the grid's command, the count would be 2.
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "1");

    // The grid's menu does the same; an order another desk put back already is not doubled.
    auto* restore = w.findChild<QAction*>(QStringLiteral("restoreDeletedAction"));
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->text(), QStringLiteral("Vrati obrisani nalog"));
    restore->trigger();
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "2");
    click(w.Button3);
    // Plays the other desk: the deleted order's ID is free again, and a row takes it directly in
    // the database.
    h.folder.insertOrder("id, sifkom", first + ", '7'");
    restore->trigger();
    // The messages pile up during the test, so the last one is the one to look at.
    EXPECT_EQ(h.dialogs.messages().back(),
              QStringLiteral("Nalog ID %1 je već u bazi (vraćen je na drugom mestu); ništa "
                             "nije upisano.")
                  .arg(QString::fromStdString(first)));
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(GridRows, PrintingAndExportingASelectionTakeOnlyItAndLeaveTheListWhereItWas) {
    WindowHarness h({.createWindow = false});
    for (const char* payer : {"Prvi", "Drugi", "Treći", "Četvrti"})
        h.folder.insertOrder("sifkom, pl_opis, iznos", std::string("'1', '") + payer + "', 5");
    // One band over the orders with one memo for the payer: each printed order yields one text,
    // and the texts of a preview read as the list of its payers.
    const QByteArray slip =
        report::test::LrfBuilder()
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 20, 0,
                  QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"))
            .memo(QStringLiteral("Payer"), 0, 0, 300, 20, QStringLiteral("[PL_OPIS]"))
            .bytes();
    for (const char* name : {"vir01.lrf", "vir03b.lrf"})
        std::ofstream(h.folder.file(name), std::ios::binary).write(slip.data(), slip.size());
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    ASSERT_EVENTUALLY_EQ(w.DBGrid1->model()->rowCount(), 4);
    clickRow(h, 3);
    clickRow(h, 1, Qt::ControlModifier);
    clickRow(h, 0, Qt::ControlModifier);
    // Clicked in the order 3, 1, 0 but reported ascending.
    EXPECT_EQ(w.DBGrid1->selectedRows(), (std::vector<std::size_t>{0, 1, 3}));
    clickRow(h, 1, Qt::ControlModifier); // off again
    // Ctrl+click took row 1 out of the selection yet left it current. The current row thus lies
    // outside the selection, and a command that walks rows 0 and 3 without returning would be
    // noticed.
    ASSERT_EQ(w.ZQuery1.currentRow(), std::optional<std::size_t>(1));
    EXPECT_EQ(w.DBGrid1->selectedRows(), (std::vector<std::size_t>{0, 3}));

    chooseForSelection(h, "Button6Selection");
    ASSERT_EQ(h.preview.shown.size(), 1u);
    EXPECT_EQ(h.preview.lastTexts(),
              (QStringList{QStringLiteral("Prvi"), QStringLiteral("Četvrti")}));
    EXPECT_EQ(w.ZQuery1.currentRow(), std::optional<std::size_t>(1));
    EXPECT_EQ(w.DBGrid1->selectedRows(), (std::vector<std::size_t>{0, 3}));

    // The form-filling entry writes only the selection into the print file as well.
    chooseForSelection(h, "Button5Selection");
    // The expected texts equal those of the first preview, so the count has to prove that a second
    // one was shown.
    ASSERT_EQ(h.preview.shown.size(), 2u);
    EXPECT_EQ(h.preview.lastTexts(),
              (QStringList{QStringLiteral("Prvi"), QStringLiteral("Četvrti")}));
    std::ifstream printFile(h.folder.file("virman.txt"), std::ios::binary);
    const std::string records{std::istreambuf_iterator<char>(printFile), {}};
    EXPECT_NE(records.find("Prvi"), std::string::npos);
    // The search goes byte by byte; finding this name shows that its letters are written as they
    // are spelled here, so the absence of "Treći" below means something.
    EXPECT_NE(records.find("Četvrti"), std::string::npos);
    EXPECT_EQ(records.find("Drugi"), std::string::npos);
    EXPECT_EQ(records.find("Treći"), std::string::npos);

    // Exported as CSV: the two orders alone.
    const std::string csv = h.folder.file("izabrani.csv");
    // The answers must be in place before the entry is triggered, since the command asks for them
    // while it runs.
    h.dialogs.itemAnswers = {QStringLiteral("CSV (sve kolone)")};
    h.dialogs.pathAnswers = {QString::fromStdString(csv)};
    chooseForSelection(h, "exportSelectionAction");
    EXPECT_EQ(h.dialogs.messages().back(), QStringLiteral("U izabrani.csv upisano naloga: 2."));
    EXPECT_EQ(w.ZQuery1.currentRow(), std::optional<std::size_t>(1));

    // Repeated: the two orders alone, stored again as new ones.
    h.dialogs.textAnswers = {QStringLiteral("5.12.2026"), QStringLiteral("Beograd, 1.12.2026"),
                             std::nullopt, std::nullopt};
    h.dialogs.confirmAnswer = true;
    chooseForSelection(h, "repeatSelectionAction");
    EXPECT_EQ(h.dialogs.messages().back(), QStringLiteral("Ponovljeno naloga: 2."));
    // The date typed as 5.12.2026 is stored as 2026-12-05 and picks out the repeated orders;
    // sorted by ID, they keep the order of the list.
    EXPECT_EQ(h.folder.scalar("select list(pl_opis, ',') from (select pl_opis from virman "
                              "where datum = '2026-12-05' order by id)"),
              "Prvi,Četvrti");
    // Four orders and two repeated ones: the originals stay.
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "6");

    // The print button still prints the whole list.
    click(w.Button6);
    ASSERT_EQ(h.preview.shown.size(), 3u);
    // Six payers, so the selection does not limit this button and the repeated orders are in the
    // list already.
    EXPECT_EQ(h.preview.lastTexts().size(), 6);
    EXPECT_TRUE(h.dialogs.errors().empty());
}
