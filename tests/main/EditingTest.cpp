#include "WindowHarness.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::WindowHarness;

namespace {

void fill(WindowHarness& h, std::initializer_list<const char*> payers) {
    int rbr = 0;
    for (const char* p : payers)
        h.folder.insertOrder("rbr, pl_opis", std::to_string(++rbr) + ", '" + p + "'");
    h.createWindow();
    h.w().show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&h.w()));
}

// Types any text, letters outside ASCII included, as key presses.
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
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
    h.w().DBGrid1->setFocus();
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    QTRY_COMPARE(h.w().DBMemo3->toPlainText(), QStringLiteral("Drugi"));
    EXPECT_EQ(h.folder.scalar("select iznos from virman where rbr = 1"), "1234.5");
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(Editing, TextThatDoesNotFitIsRefusedAndNothingTypedIsLost) {
    WindowHarness h({.createWindow = false});
    fill(h, {"Prvi", "Drugi"});
    const QString sixty(60, u'Ž');
    h.w().DBMemo3->setFocus();
    h.w().DBMemo3->selectAll();
    typeText(h.w().DBMemo3, sixty);
    h.w().DBGrid1->setFocus();
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    QTRY_COMPARE(h.dialogs.errors().size(), std::size_t{1});
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Edit);
    EXPECT_EQ(h.w().DBMemo3->toPlainText(), sixty);
    EXPECT_EQ(h.folder.scalar("select pl_opis from virman where rbr = 1"), "Prvi");

    // A date that is no date is refused the same way.
    h.w().ZQuery1.cancel();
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
    h.dialogs.confirmAnswer = false;
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(h.dialogs.texts(testsupport::ShownDialog::Confirm).size(), 1u);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "2");
    h.dialogs.confirmAnswer = true;
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    QTRY_COMPARE(h.folder.scalar("select count(*) from virman"), std::string("1"));

    QTest::keyClick(h.w().DBGrid1, Qt::Key_Insert);
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Insert);
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    QTRY_COMPARE(h.w().ZQuery1.state(), db::QueryState::Browse);
    EXPECT_EQ(h.w().DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "1");
}
