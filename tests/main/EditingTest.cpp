/*
 * Drives the order window with synthesized keys, clicks and focus changes, then compares what the
 * widgets show with what the query holds and what the virman table stores. Each test starts its
 * harness without a window and lets fill insert the rows before opening it, so the first payer is
 * the current row from the start. A move to another row is awaited with ASSERT_EVENTUALLY_EQ
 * before the table is read, because the move is also what stores the row being left. Questions and
 * errors go to h.dialogs, which records them and gives the planned answers.
 */
#include "Eventually.h"
#include "WindowHarness.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::click;
using testsupport::WindowHarness;

namespace {

// Numbers the rows from 1 in list order, so {"Prvi", "Drugi"} can later be found in the table as
// rbr = 1 and rbr = 2. The rows have to go in before createWindow for the window to open on them.
void fill(WindowHarness& h, std::initializer_list<const char*> payers) {
    int rbr = 0;
    for (const char* p : payers)
        h.folder.insertOrder("rbr, pl_opis", std::to_string(++rbr) + ", '" + p + "'");
    h.createWindow();
    h.w().show();
    // EXPECT and not ASSERT: a window that is not exposed in time is recorded as a failure, but
    // the calling test still runs on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&h.w()));
}

// Types any text, letters outside ASCII included, as key presses ('\n' as Return).
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(w, Qt::Key_Return);
            continue;
        }
        // The character travels only in the event's text, which is what Qt's text widgets insert,
        // so no key code is needed for a letter such as ž. sendEvent is synchronous: the text is
        // in the widget when the loop goes on.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

TEST(Editing, BoundFieldsStoreTheirTextWhenTheUserMovesOn) {
    WindowHarness h({.createWindow = false});
    fill(h, {"Prvi", "Drugi"});
    EXPECT_EQ(h.w().DBMemo3->toPlainText(), QStringLiteral("Prvi"));
    h.w().DBEdit4->setFocus();
    h.w().DBEdit4->selectAll();
    QTest::keyClicks(h.w().DBEdit4, QStringLiteral("1234.5"));
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Edit);
    // No store button is pressed here. Focus leaves the amount, and Down in the grid leaves row 1,
    // which stores it.
    h.w().DBGrid1->setFocus();
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    ASSERT_EVENTUALLY_EQ(h.w().DBMemo3->toPlainText(), QStringLiteral("Drugi"));
    EXPECT_EQ(h.folder.scalar("select iznos from virman where rbr = 1"), "1234.5");
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(Editing, FieldsTakeWhatTheirColumnsHoldAndWhatDoesNotFitIsRefusedWithNothingLost) {
    WindowHarness h({.createWindow = false});
    fill(h, {"Prvi", "Drugi"});
    auto& w = h.w();
    // The payer's column holds 50 characters, a line break taking two: three lines that
    // fit the form's box but not the column lose their last character as it is typed.
    w.DBMemo3->setFocus();
    // The count is 17 + 2 + 22 + 2 + 8 = 51 with each line break as two, one over the column, so
    // only the final d of "Sad" is dropped.
    w.DBMemo3->selectAll();
    typeText(w.DBMemo3, QStringLiteral("Žitopromet d.o.o.\nBulevar oslobođenja 15\nNovi Sad"));
    EXPECT_EQ(w.DBMemo3->toPlainText(),
              QStringLiteral("Žitopromet d.o.o.\nBulevar oslobođenja 15\nNovi Sa"));
    // A paste too long for the column keeps what fits.
    w.DBMemo3->selectAll();
    // Ž takes two bytes in UTF-8, so keeping exactly 50 of the 60 shows that the limit counts
    // characters and not bytes.
    w.DBMemo3->insertPlainText(QString(60, u'Ž'));
    EXPECT_EQ(w.DBMemo3->toPlainText(), QString(50, u'Ž'));
    // A grid cell's editor takes no more than its column either (SIFKOM: 10).
    w.DBGrid1->setFocus();
    const QModelIndex code = w.DBGrid1->model()->index(0, 0);
    w.DBGrid1->setCurrentIndex(code);
    QTest::keyClick(w.DBGrid1, Qt::Key_F2);
    auto* cell = qobject_cast<QLineEdit*>(w.DBGrid1->indexWidget(code));
    // The cast gives null when F2 opened no line editor, and the lines below dereference the
    // result.
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("123456789012"));
    EXPECT_EQ(cell->text(), QStringLiteral("1234567890"));
    // Return ends the cell's editing and Down leaves the row, so the query below finds both the
    // pasted payer and the new code in row 1.
    QTest::keyClick(cell, Qt::Key_Return);
    QTest::keyClick(w.DBGrid1, Qt::Key_Down);
    ASSERT_EVENTUALLY_EQ(w.DBMemo3->toPlainText(), QStringLiteral("Drugi"));
    EXPECT_EQ(h.folder.scalar("select char_length(pl_opis) || ' ' || sifkom from virman where "
                              "rbr = 1"),
              "50 1234567890");
    EXPECT_TRUE(h.dialogs.errors().empty());

    // A text longer than its column that reaches the row all the same is refused by name,
    // and the row keeps it for correction.
    w.ZQuery1.setFieldText("PR_OPIS", std::string(51, 'x'));
    // The current row is now row 2, and setFieldText has put the text there past the widgets and
    // their limits.
    click(w.Button4);
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_EQ(h.dialogs.errors()[0],
              QStringLiteral("Polje „poverilac-primalac“: tekst je duži nego što polje prima "
                             "(znakova: 51, najviše 50)."));
    EXPECT_EQ(w.ZQuery1.state(), db::QueryState::Edit);
    EXPECT_EQ(w.ZQuery1.fieldText("PR_OPIS"), std::string(51, 'x'));
    EXPECT_EQ(h.folder.scalar("select pr_opis from virman where rbr = 2"), ".");

    // A date that is no date is refused the same way.
    h.w().ZQuery1.cancel();
    // The recorded dialogs add up over a test. Without clearing them, the count of one error below
    // would include the refusal above.
    h.dialogs.shown.clear();
    h.w().DBEdit11->setFocus();
    h.w().DBEdit11->selectAll();
    QTest::keyClicks(h.w().DBEdit11, QStringLiteral("32.13.2020"));
    QTest::mouseClick(h.w().Button4, Qt::LeftButton);
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_TRUE(h.dialogs.errors()[0].contains(QStringLiteral("32.13.2020")));
    EXPECT_EQ(h.w().DBEdit11->text(), QStringLiteral("32.13.2020"));
}

TEST(Editing, GridDeletesOnlyAfterTheQuestionAndDropsABlankNewRow) {
    WindowHarness h({.createWindow = false});
    fill(h, {"Prvi", "Drugi"});
    h.w().DBGrid1->setFocus();
    // The answer has to be planned before the key is pressed, since the question is asked and
    // answered inside keyClick.
    h.dialogs.confirmAnswer = false;
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(h.dialogs.texts(testsupport::ShownDialog::Confirm).size(), 1u);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "2");
    h.dialogs.confirmAnswer = true;
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EVENTUALLY_EQ(h.folder.scalar("select count(*) from virman"), std::string("1"));

    QTest::keyClick(h.w().DBGrid1, Qt::Key_Insert);
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Insert);
    // Nothing was typed into the new row, so leaving it discards it: the model falls back to one
    // row and the table gets no blank order.
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    ASSERT_EVENTUALLY_EQ(h.w().ZQuery1.state(), db::QueryState::Browse);
    EXPECT_EQ(h.w().DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "1");
}
