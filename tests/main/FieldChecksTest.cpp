// The current order's checks in the window: marks and tooltips while editing, the payment
// code's completion, and the print preview's list of orders with findings.
#include "main/FieldChecks.h"

#include "Eventually.h"
#include "LrfBuilder.h"
#include "WindowHarness.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

using mainwindow::FieldChecks;
using testsupport::click;
using testsupport::retype;
using testsupport::WindowHarness;

namespace {

// The order of these ten names has to match the ten values that order() writes.
constexpr const char* kColumns =
    "rbr, pl_opis, pl_tr, sifpl, iznos, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sv_opis";

// Only the number and the payer's account vary. The payee's account and reference carry correct
// control numbers (16 in both), so a finding on either field comes from what a test types into it.
std::string order(int rbr, const char* payerAccount) {
    return std::to_string(rbr) + ", 'Milica Petrović', '" + payerAccount +
           "', '221', 3596.13, 'JP EPS Beograd', '160-602-16', '97', "
           "'16 3220000111111111000', 'Račun za struju'";
}

// A mark is the Base colour of the field's palette. Comparing with findingColor() keeps the tests
// independent of the shade chosen.
bool marked(const QWidget* w) {
    return w->palette().color(QPalette::Base) == FieldChecks::findingColor();
}

} // namespace

TEST(FieldChecks, WrongFieldsAreMarkedWithTheirReasonsAndTheOrderIsStoredAllTheSame) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder(kColumns, order(1, "000-0000000000000-00"));
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    // Each field's own line stays under what the check says.
    const QString payeeAccount =
        QStringLiteral("\nRačun primaoca: 160-0000000012345-67 ili 18 cifara");
    const QString payeeReference = QStringLiteral("\nPoziv na broj odobrenja");
    // The tooltip is awaited because the check need not have run by the time open() returns. The
    // tooltips and marks read after it rely on this wait.
    ASSERT_EVENTUALLY_EQ(w.DBEdit8->toolTip(),
                         QStringLiteral("Banka: Banca Intesa") + payeeAccount);
    EXPECT_EQ(w.DBEdit8->toolTip(), QStringLiteral("Banka: Banca Intesa") + payeeAccount);
    EXPECT_EQ(w.DBEdit2->toolTip(),
              QStringLiteral("221: Promet robe i usluga - finalna potrošnja\nŠifra plaćanja, tri "
                             "cifre; prve cifre nude izbor iz šifarnika"));
    for (const QWidget* field : {w.DBEdit2, w.DBEdit4, w.DBEdit8, w.DBEdit10})
        EXPECT_FALSE(marked(field));

    // Both values differ from the stored ones only in the control number, 17 for 16, so each field
    // has exactly one reason to be marked.
    retype(w.DBEdit8, QStringLiteral("160-602-17"));
    retype(w.DBEdit10, QStringLiteral("17-3220000111111111000"));
    // Focus goes to a third field so that the reference, typed last, has been left as well. Its
    // mark is awaited, and the account's is then read directly.
    w.DBEdit2->setFocus();
    ASSERT_EVENTUALLY(marked(w.DBEdit10));
    EXPECT_TRUE(marked(w.DBEdit8));
    EXPECT_EQ(w.DBEdit8->toolTip(),
              QStringLiteral("račun primaoca ima pogrešan kontrolni broj") + payeeAccount);
    // The reference says what F4 does, after its reasons.
    const QString hint = QStringLiteral("F4: upisuje kontrolni broj (model 97) ispred upisanog "
                                        "broja, osim kad je poziv na broj već ispravan.");
    // The tooltip is put together in a fixed order: the reasons, then the F4 hint, then the
    // field's own line. When the reasons are gone, the other two stay, as the check after F4
    // shows.
    EXPECT_EQ(w.DBEdit10->toolTip(),
              QStringLiteral("poziv na broj primaoca ima pogrešan kontrolni broj (model 97); "
                             "ispravno je 16-3220000111111111000\n") +
                  hint + payeeReference);
    EXPECT_FALSE(marked(w.DBEdit2));

    // F4 writes the control number in front of the body as typed, and the mark goes; on a
    // valid reference it writes nothing.
    retype(w.DBEdit10, QStringLiteral("3220000111111111000"));
    // The body is typed without its control number. F4 puts 16 in front with no dash, and text,
    // mark and tooltip are expected to be up to date as soon as the key has been handled.
    QTest::keyClick(w.DBEdit10, Qt::Key_F4);
    EXPECT_EQ(w.DBEdit10->text(), QStringLiteral("163220000111111111000"));
    EXPECT_FALSE(marked(w.DBEdit10));
    EXPECT_EQ(w.DBEdit10->toolTip(), hint + payeeReference);
    // The account is still wrong: clearing one field's mark leaves the others alone.
    EXPECT_TRUE(marked(w.DBEdit8));
    // The reference is valid now. A second prefix would give a number that starts with two control
    // numbers.
    QTest::keyClick(w.DBEdit10, Qt::Key_F4);
    EXPECT_EQ(w.DBEdit10->text(), QStringLiteral("163220000111111111000"));

    // A new row is checked when it becomes current: no amount yet.
    click(w.Button4);
    // The wrong account reaches the table as typed. A finding informs the user and does not hold
    // the order back.
    EXPECT_EQ(h.folder.scalar("select pr_tr from virman where rbr = 1"), "160-602-17");
    EXPECT_EQ(h.folder.scalar("select pr_pnb22 from virman where rbr = 1"),
              "163220000111111111000");
    click(w.Button2);
    ASSERT_EVENTUALLY(marked(w.DBEdit4));
    EXPECT_EQ(w.DBEdit4->toolTip(),
              QStringLiteral("iznos mora biti veći od nule\nIznos: 4512.37, 4512,37 ili 4.512,37"));
    // Findings show only as marks and tooltips, so this whole run raises no error dialog.
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(FieldChecks, ThePaymentCodeCompletesFromTheCatalogue) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder(kColumns, order(1, "000-0000000000000-00"));
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    // Kept for the comparison after the choice: taking an entry from the list must not move or
    // resize the field.
    const QRect geometry = w.DBEdit2->geometry();
    retype(w.DBEdit2, QStringLiteral("22"));
    QCompleter* completer = w.DBEdit2->completer();
    ASSERT_NE(completer, nullptr);
    ASSERT_EVENTUALLY(completer->popup()->isVisible());
    QStringList offered;
    // completionModel() holds only the entries that match the typed prefix, whereas model() would
    // be the whole catalogue.
    for (int i = 0; i < completer->completionModel()->rowCount(); ++i)
        offered << completer->completionModel()->index(i, 0).data().toString();
    EXPECT_EQ(offered.size(), 10); // 220 to 229
    EXPECT_TRUE(offered.contains(QStringLiteral("221 Promet robe i usluga - finalna potrošnja")));
    EXPECT_TRUE(offered.contains(QStringLiteral("229 Digitalna imovina")));

    // Escape closes the list first, and what was typed stays.
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
    EXPECT_FALSE(completer->popup()->isVisible());
    // The stored code is 221, so finding 22 here shows that Escape closed the list without undoing
    // the edit.
    EXPECT_EQ(w.DBEdit2->text(), QStringLiteral("22"));

    retype(w.DBEdit2, QStringLiteral("22"));
    ASSERT_EVENTUALLY(completer->popup()->isVisible());
    ASSERT_TRUE(completer->popup()->isVisible());
    // The first Down enters the list at 220 and the second reaches 221. Return then writes only
    // the code, although the entry shows its description too.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(w.DBEdit2->text(), QStringLiteral("221"));
    EXPECT_EQ(w.DBEdit2->geometry(), geometry);
    // The column holds three characters: a fourth is not taken.
    QTest::keyClicks(w.DBEdit2, QStringLiteral("9"));
    EXPECT_EQ(w.DBEdit2->text(), QStringLiteral("221"));
    w.DBGrid1->setFocus();
    click(w.Button4);
    EXPECT_EQ(h.folder.scalar("select sifpl from virman where rbr = 1"), "221");
}

// Order 1 has to add nothing to the list. Order 2 ends in 17 where 160-602 needs 16. Order 3 has
// the right control number, 51, for 999-1, so its only finding is the unknown bank.
TEST(FieldChecks, ThePreviewListsEveryPrintedOrderWithFindings) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder(kColumns, order(1, "000-0000000000000-00"));
    h.folder.insertOrder(kColumns, order(2, "160-602-17"));
    h.folder.insertOrder(kColumns, order(3, "999-1-51"));
    // The database assigns the ids and the warnings quote them, so they are read back instead of
    // being written into the expected texts.
    const std::string id2 = h.folder.scalar("select id from virman where rbr = 2");
    const std::string id3 = h.folder.scalar("select id from virman where rbr = 3");
    ASSERT_TRUE(h.open());
    // A minimal slip: one master data band bound to the orders' dataset, with a single memo for
    // the payer's name.
    const QByteArray slip =
        report::test::LrfBuilder()
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 20, 0,
                  QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"))
            .memo(QStringLiteral("Payer"), 0, 0, 300, 20, QStringLiteral("[PL_OPIS]"))
            .bytes();
    // Binary mode keeps the bytes as built. The temporary stream is closed at the end of this
    // statement, so the report is complete on disk before the click that needs it.
    std::ofstream(h.folder.file("vir01.lrf"), std::ios::binary).write(slip.data(), slip.size());
    click(h.w().Button6);
    ASSERT_EQ(h.preview.shown.size(), 1u);
    // The whole list is compared, so an extra warning, a missing one or a changed order of the two
    // fails the test.
    EXPECT_EQ(h.preview.shown[0].warnings,
              (QStringList{QStringLiteral("Nalog 0/2 (ID %1, Milica Petrović): račun platioca ima "
                                          "pogrešan kontrolni broj")
                               .arg(QString::fromStdString(id2)),
                           QStringLiteral("Nalog 0/3 (ID %1, Milica Petrović): račun platioca: "
                                          "banka 999 nije na spisku banaka")
                               .arg(QString::fromStdString(id3))}));
}
