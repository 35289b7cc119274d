// The parties of earlier orders offered while typing a name or an account, and what choosing
// one fills in.
#include "main/PartyCompletion.h"

#include "Eventually.h"
#include "WindowHarness.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using orders::PartySide;
using testsupport::click;
using testsupport::WindowHarness;

namespace {

// Replaces the field's text by typing, letters beyond ASCII included.
void typeInto(QWidget* field, const QString& text) {
    // Focus moves before the keys are sent, so that the field is entered as a user would enter it.
    field->setFocus();
    // With everything selected, the first key typed replaces the old content. An empty text sends
    // no key at all and so leaves the field as it was.
    if (auto* memo = qobject_cast<widgets::DBMemo*>(field))
        memo->selectAll();
    else if (auto* edit = qobject_cast<widgets::DBEdit*>(field))
        edit->selectAll();
    // The loop goes by UTF-16 units: "Ž" is one unit and one key event. A line break becomes
    // Return, which starts a new line in a memo. A letter beyond ASCII has no key code here, so it
    // travels as the text of an unknown key.
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(field, Qt::Key_Return);
        else if (c.unicode() < 128)
            QTest::keyClick(field, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Reads the completion model, which holds only the rows that match the current prefix, in the
// order the popup shows them.
QStringList offered(const QCompleter* completer) {
    QStringList rows;
    for (int i = 0; i < completer->completionModel()->rowCount(); ++i)
        rows << completer->completionModel()->index(i, 0).data().toString();
    return rows;
}

// The row counts in the completion model, as in offered(). Return goes to the popup and not to the
// field, because the completer takes the choice from there. Callers wait for the popup to be
// visible first.
void choose(QCompleter* completer, int row) {
    QAbstractItemView* popup = completer->popup();
    popup->setCurrentIndex(completer->completionModel()->index(row, 0));
    QTest::keyClick(popup, Qt::Key_Return);
}

// The columns for insertOrder(): each value list used with them has to give nine values in just
// this order.
constexpr const char* kColumns = "rbr, pl_opis, pl_tr, sifpl, pr_opis, pr_tr, pr_pnb21, pr_pnb22, "
                                 "sv_opis";

} // namespace

// Types one complete order, then starts a second and picks the payee from the offers. The offer
// has to come from the order just stored, since the test inserts no others.
TEST(PartyCompletion, APayeeEnteredOnceIsOfferedAfterTwoLettersAndFillsItsOrder) {
    WindowHarness h({.createWindow = false});
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    // The first order, typed by hand.
    click(w.Button2);
    typeInto(w.DBMemo2, QStringLiteral("Žitopromet d.o.o.\nNovi Sad"));
    typeInto(w.DBEdit8, QStringLiteral("160-0000000012345-67"));
    typeInto(w.DBEdit9, QStringLiteral("97"));
    typeInto(w.DBEdit2, QStringLiteral("221"));
    typeInto(w.DBMemo1, QStringLiteral("Roba po fakturi"));
    typeInto(w.DBEdit10, QStringLiteral("1234"));
    click(w.Button4);
    const std::string first = h.folder.scalar("select max(id) from virman");

    click(w.Button2);
    // Lower case on purpose: "ži" has to find "Žitopromet", so the match ignores case for letters
    // beyond ASCII too.
    typeInto(w.DBMemo2, QStringLiteral("ži"));
    // The second argument picks the field: false for the offers under the name, true for those
    // under the account.
    QCompleter* offers = w.partyCompletion().offers(PartySide::Payee, false);
    ASSERT_EVENTUALLY(offers->popup()->isVisible());
    ASSERT_TRUE(offers->popup()->isVisible());
    // An offer shows the first line of the name and the account. "Novi Sad" is left out here, yet
    // choosing the offer fills in both lines.
    EXPECT_EQ(offered(offers),
              QStringList{QStringLiteral("Žitopromet d.o.o.   160-0000000012345-67")});
    choose(offers, 0);
    EXPECT_FALSE(offers->popup()->isVisible());
    EXPECT_EQ(w.DBMemo2->toPlainText(), QStringLiteral("Žitopromet d.o.o.\nNovi Sad"));
    EXPECT_EQ(w.DBEdit8->text(), QStringLiteral("160-0000000012345-67"));
    EXPECT_EQ(w.DBEdit9->text(), QStringLiteral("97"));
    EXPECT_EQ(w.DBEdit2->text(), QStringLiteral("221"));
    EXPECT_EQ(w.DBMemo1->toPlainText(), QStringLiteral("Roba po fakturi"));
    // One order of the party: whether its references change is not known yet.
    EXPECT_EQ(w.DBEdit10->text().trimmed(), QString());

    // Nothing is stored before the order is confirmed.
    const std::string second = h.folder.scalar("select max(id) from virman");
    // The highest ID has already moved on: the row of the new order exists before Button4 is
    // clicked. It still holds the account of zeros, so what was filled in is so far only in the
    // window.
    ASSERT_NE(first, second);
    EXPECT_EQ(h.folder.scalar("select pr_tr from virman where id = " + second),
              "000-0000000000000-00");
    click(w.Button4);
    // The memo's "\n" is stored as "\r\n". A null in one of these columns would make the whole
    // concatenation null, so the match also shows that none of the five is null.
    EXPECT_EQ(h.folder.scalar("select pr_opis || '|' || pr_tr || '|' || pr_pnb21 || '|' || sifpl "
                              "|| '|' || sv_opis from virman where id = " +
                              second),
              "Žitopromet d.o.o.\r\nNovi Sad|160-0000000012345-67|97|221|Roba po fakturi");
    EXPECT_TRUE(h.dialogs.errors().empty());
}

// Both payees have two orders. The tax office has 5511 in both, so 5511 is filled in; the bakery
// has 10/2026 and 11/2026, so its reference is left alone.
TEST(PartyCompletion, TheReferenceIsFilledOnlyWhenItDoesNotChangeFromOrderToOrder) {
    WindowHarness h({.createWindow = false});
    for (const char* values : {"1, 'A', '', '253', 'Poreska uprava', '840-1-11', '97', '5511', "
                               "'Porez'",
                               "2, 'A', '', '253', 'Poreska uprava', '840-1-11', '97', '5511', "
                               "'Porez'",
                               "3, 'A', '', '221', 'Pekara Šumadija', '325-2-22', '', '10/2026', "
                               "'Hleb'",
                               "4, 'A', '', '221', 'Pekara Šumadija', '325-2-22', '', '11/2026', "
                               "'Hleb'"})
        h.folder.insertOrder(kColumns, values);
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    QCompleter* offers = w.partyCompletion().offers(PartySide::Payee, false);
    // Each prefix fits one payee only, so row 0 is known without looking at the list.
    const struct {
        QString typed, reference;
    } cases[] = {{QStringLiteral("po"), QStringLiteral("5511")},
                 {QStringLiteral("pe"), QStringLiteral("(typed)")}};
    for (const auto& c : cases) {
        click(w.Button2);
        // Text typed beforehand tells a reference left alone from one that was cleared: for "pe"
        // it has to survive, for "po" it has to give way to 5511.
        typeInto(w.DBEdit10, QStringLiteral("(typed)"));
        typeInto(w.DBMemo2, c.typed);
        ASSERT_EVENTUALLY(offers->popup()->isVisible());
        // Checked once more so that a failure names the prefix typed.
        ASSERT_TRUE(offers->popup()->isVisible()) << c.typed.toStdString();
        choose(offers, 0);
        EXPECT_EQ(w.DBEdit10->text(), c.reference) << c.typed.toStdString();
    }
}

// "Mil" fits both payers. Milan's last order is number 3 and Milica's is number 1, so Milan comes
// first, and only once although he has two orders.
TEST(PartyCompletion, ATypedAccountOffersItsPartyAndTheMostRecentComeFirst) {
    WindowHarness h({.createWindow = false});
    for (const char* values :
         {"1, 'Milica Petrović', '160-5-55', '', 'JKP Čistoća', '115-9-99', '', '', ''",
          "2, 'Milan Jovanović', '160-6-66', '', 'JKP Čistoća', '115-9-99', '', '', ''",
          "3, 'Milan Jovanović', '160-6-66', '', 'JKP Čistoća', '115-9-99', '', '', ''"})
        h.folder.insertOrder(kColumns, values);
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    click(w.Button2);
    QCompleter* names = w.partyCompletion().offers(PartySide::Payer, false);
    typeInto(w.DBMemo3, QStringLiteral("Mil"));
    ASSERT_EVENTUALLY(names->popup()->isVisible());
    ASSERT_TRUE(names->popup()->isVisible());
    EXPECT_EQ(offered(names), (QStringList{QStringLiteral("Milan Jovanović   160-6-66"),
                                           QStringLiteral("Milica Petrović   160-5-55")}));
    // Escape closes the list and keeps what was typed.
    QTest::keyClick(names->popup(), Qt::Key_Escape);
    EXPECT_FALSE(names->popup()->isVisible());
    EXPECT_EQ(w.DBMemo3->toPlainText(), QStringLiteral("Mil"));

    // The account has a completer of its own, whose rows begin with the account. "160-5" leaves
    // out 160-6-66.
    QCompleter* accounts = w.partyCompletion().offers(PartySide::Payer, true);
    typeInto(w.DBEdit5, QStringLiteral("160-5"));
    ASSERT_EVENTUALLY(accounts->popup()->isVisible());
    ASSERT_TRUE(accounts->popup()->isVisible());
    EXPECT_EQ(offered(accounts), QStringList{QStringLiteral("160-5-55   Milica Petrović")});
    // Choosing by account fills in the name as well, replacing the "Mil" left in the memo.
    choose(accounts, 0);
    EXPECT_EQ(w.DBMemo3->toPlainText(), QStringLiteral("Milica Petrović"));
    EXPECT_EQ(w.DBEdit5->text(), QStringLiteral("160-5-55"));
}

TEST(PartyCompletion, ADatabaseWithoutThePartiesOffersNothingAndStoresAsBefore) {
    WindowHarness h({.createWindow = false});
    // An earlier order that fits both texts typed below, so an empty result is not for want of a
    // match.
    h.folder.insertOrder(kColumns, "1, 'A', '', '', 'JKP Čistoća', '115-9-99', '', '', ''");
    // Dependents go first: Firebird refuses to drop an object that another one still uses.
    h.folder.execute("drop trigger stranka_iz_naloga");
    h.folder.execute("drop procedure stranka_upis");
    h.folder.execute("drop table stranka");
    h.folder.execute("drop index virman_pr_tr");
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    click(w.Button2);
    typeInto(w.DBMemo2, QStringLiteral("JK"));
    typeInto(w.DBEdit8, QStringLiteral("115-9"));
    // There is no event to wait for when nothing should appear, so the event loop simply runs for
    // a while.
    QTest::qWait(50);
    EXPECT_FALSE(w.partyCompletion().offers(PartySide::Payee, false)->popup()->isVisible());
    EXPECT_FALSE(w.partyCompletion().offers(PartySide::Payee, true)->popup()->isVisible());
    click(w.Button4);
    // The partial account is stored as typed. The earlier order has 115-9-99 and is not counted.
    EXPECT_EQ(h.folder.scalar("select count(*) from virman where pr_tr = '115-9'"), "1");
    EXPECT_TRUE(h.dialogs.errors().empty());
}

// Orders 1 and 2 share the payee's name but not the account. Starting from order 1 still gives the
// data of order 2, so the name decides and the latest order wins.
TEST(PartyCompletion, ANewOrderForTheSamePayeeStartsFromItsLatestOrder) {
    WindowHarness h({.createWindow = false});
    for (const char* values : {"1, 'Firma', '160-1-11', '253', 'Poreska uprava', '840-1-11', "
                               "'97', '5511', 'Porez 1'",
                               "2, 'Firma', '160-1-11', '254', 'Poreska uprava', '840-1-12', "
                               "'97', '5511', 'Porez 2'",
                               "3, 'Firma', '160-1-11', '221', 'Pekara Šumadija', '325-2-22', "
                               "'', '10/2026', 'Hleb'",
                               "4, 'Firma', '160-1-11', '221', 'Pekara Šumadija', '325-2-22', "
                               "'', '11/2026', 'Hleb'"})
        h.folder.insertOrder(kColumns, values);
    // An amount and an old date in every order show that neither is copied: the new order has to
    // have 0.00 and today's date.
    h.folder.execute("update virman set iznos = 100, datum = '2020-01-01'");
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    // In the second case "|||" encloses two empty fields: the payee's orders have no pr_pnb21, and
    // their references differ, so none is taken over.
    const struct {
        int from; // RBR of the current order
        std::string expected;
    } cases[] = {
        {1, "Firma|160-1-11|254|Poreska uprava|840-1-12|97|5511|Porez 2|0.00|1"},
        {3, "Firma|160-1-11|221|Pekara Šumadija|325-2-22|||Hleb|0.00|1"},
    };
    for (const auto& c : cases) {
        w.ZQuery1.locate("rbr", std::to_string(c.from));
        QTest::keyClick(w.DBGrid1, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        const std::string id = h.folder.scalar("select max(id) from virman");
        // The new order is already stored and is also the current one in the list.
        EXPECT_EQ(w.ZQuery1.fieldText("id"), id);
        EXPECT_EQ(h.folder.scalar("select pl_opis || '|' || pl_tr || '|' || sifpl || '|' || "
                                  "pr_opis || '|' || pr_tr || '|' || pr_pnb21 || '|' || pr_pnb22 "
                                  "|| '|' || sv_opis || '|' || iznos || '|' || "
                                  "iif(datum = current_date, 1, 0) from virman where id = " +
                                  id),
                  c.expected)
            << c.from;
    }
    EXPECT_TRUE(h.dialogs.errors().empty());
}
