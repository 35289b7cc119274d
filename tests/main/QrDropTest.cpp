// Bills' QR codes into the real window: dropped, pasted, or chosen from the grid's menu.
#include "QrCodes.h"
#include "WindowHarness.h"
#include "exchange/QrDecode.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::WindowHarness;

namespace {

// The PNG stays in the harness's folder under the given name, so a test can use the returned image
// or ignore it and hand over the file's path. A failed write fails the test but does not end it;
// the caller then gets a null image.
QImage codeImage(WindowHarness& h, const QByteArray& text, const char* name) {
    const QString path = QString::fromStdString(h.folder.file(name));
    EXPECT_TRUE(testsupport::writeQrPng(text, path));
    return QImage(path);
}

// Chooses "Novi nalog iz QR koda…" in the grid's menu.
void chooseQrImport(WindowHarness& h) {
    // Queued before the signal goes out, because the lambda needs an open menu: it runs when
    // events are next processed, and by then the menu must be the active popup.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // ASSERT leaves only this lambda, not the test that called the helper; such a test runs on
        // and fails again at its own checks.
        ASSERT_TRUE(menu);
        auto* action = menu->findChild<QAction*>(QStringLiteral("qrImportAction"));
        ASSERT_TRUE(action);
        EXPECT_EQ(action->text(), QStringLiteral("Novi nalog iz QR koda…"));
        // The action is looked up while the menu is open but triggered after the menu has closed,
        // so the import does not start underneath an active popup.
        menu->close();
        action->trigger();
    });
    Q_EMIT h.w().DBGrid1->customContextMenuRequested(QPoint(5, 5));
}

// Stores one order before the window exists, so the list opens with a current row. The counts in
// these tests include it: one imported bill gives 2 rows, not 1.
void openWindow(WindowHarness& h) {
    h.folder.insertOrder("rbr, pl_opis", "1, 'Prvi'");
    h.createWindow();
    h.w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.w()));
}

} // namespace

TEST(QrDrop, ADroppedOrPastedBillBecomesTheCurrentOrder) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    // The window is held back so that the folder's database can be filled or altered before
    // anything reads it.
    WindowHarness h({.createWindow = false});
    openWindow(h);

    // An image dragged from another program onto the grid.
    QMimeData dragged;
    // The picture travels as image data, with no file path or URL, so the drop has to be read from
    // the pixels alone.
    dragged.setImageData(codeImage(h, testsupport::kNbsSampleF1, "eps.png"));
    QWidget* grid = h.w().DBGrid1->viewport();
    const QPoint at = grid->rect().center();
    // Events for a scrolling widget's content go to its viewport, so both are sent there, first
    // the enter and then the drop. sendEvent returns after the handler has run, which lets the
    // checks follow without waiting. Both events point at the same data, which must outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &drop);
    // The fields show the current order, not the one stored by openWindow, so these values prove
    // both that the bill was read and that the list moved to it.
    EXPECT_EQ(h.w().DBMemo2->toPlainText(), QStringLiteral("JP EPS BEOGRAD"));
    EXPECT_EQ(h.w().DBEdit8->text(), QStringLiteral("845-0000000404849-87"));
    EXPECT_EQ(h.w().DBEdit10->text(), QStringLiteral("163220000111111111000"));

    // An image pasted while the grid has the focus.
    QApplication::clipboard()->setImage(codeImage(h, testsupport::kInfostanSample, "info.png"));
    h.w().DBGrid1->setFocus();
    QTest::keyClick(h.w().DBGrid1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(h.w().DBMemo2->toPlainText(), QStringLiteral("JKP INFOSTAN TEHNOLOGIJE BEOGRAD"));
    EXPECT_EQ(h.w().DBEdit9->text(), QStringLiteral("11"));

    // Text is still pasted into the field that has the focus.
    QApplication::clipboard()->setText(QStringLiteral("Drugi"));
    h.w().DBMemo3->setFocus();
    // Selecting everything first makes the pasted word replace the field's text; otherwise it
    // would be joined to what the last bill left there.
    h.w().DBMemo3->selectAll();
    QTest::keyClick(h.w().DBMemo3, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(h.w().DBMemo3->toPlainText(), QStringLiteral("Drugi"));

    // Each import says what it made.
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<QString>(2, QStringLiteral("Iz QR kodova napravljeno naloga: 1.")));
    // One order from openWindow, one dropped and one pasted make 3.
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "3");
}

TEST(QrDrop, TheGridMenuMakesOrdersFromChosenFilesAndSaysWhatItRefused) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    WindowHarness h({.createWindow = false});
    openWindow(h);
    // Only the files matter here, so the returned images are dropped.
    codeImage(h, testsupport::kNbsSampleF2, "eps.png");
    codeImage(h, "https://example.com", "link.png");
    // One entry answers one file dialog, here with two files. The refused one comes first, so the
    // test also shows that a refusal does not keep the next file from being imported.
    h.dialogs.fileAnswers.push_back({QString::fromStdString(h.folder.file("link.png")),
                                     QString::fromStdString(h.folder.file("eps.png"))});
    chooseQrImport(h);

    EXPECT_EQ(h.w().DBMemo3->toPlainText(),
              QStringLiteral("MRĐO MAČKATOVIĆ\nŽUPSKA 13\nBEOGRAD 6"));
    // Both results share one box: the count of orders made, then the refused file with its reason.
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    const QString said = h.dialogs.messages()[0];
    EXPECT_TRUE(said.startsWith(QStringLiteral("Iz QR kodova napravljeno naloga: 1.")))
        << said.toStdString();
    EXPECT_TRUE(
        said.contains(QStringLiteral("link.png: nije NBS IPS QR kod: „https://example.com”")))
        << said.toStdString();
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "2");
}

// The database refuses the second order: the box says that the first was made and why the
// rest was not, and the list stands on the order made.
TEST(QrDrop, AnErrorWhileStoringSaysWhatWasMadeBeforeIt) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    WindowHarness h({.createWindow = false});
    // The rule is in the table before the window opens. Of the two bills chosen below, only the
    // second breaks it, so the first is already stored when the error comes.
    h.folder.execute("alter table virman add constraint bez_122 check (sifpl <> '122')");
    openWindow(h);
    codeImage(h, testsupport::kNbsSampleF1, "eps.png");
    codeImage(h, testsupport::kInfostanSample, "info.png");
    h.dialogs.fileAnswers.push_back({QString::fromStdString(h.folder.file("eps.png")),
                                     QString::fromStdString(h.folder.file("info.png"))});
    chooseQrImport(h);

    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    const QString said = h.dialogs.errors()[0];
    // The two chosen codes are fully accounted for: 1 made and 1 not stored.
    EXPECT_TRUE(said.startsWith(QStringLiteral("Iz QR kodova napravljeno naloga: 1.\n\n"
                                               "Upis je prekinut greškom; nije upisano kodova: "
                                               "1.\n")))
        << said.toStdString();
    // Firebird keeps unquoted names in upper case, so bez_122 comes back as BEZ_122.
    EXPECT_TRUE(said.contains(QStringLiteral("BEZ_122"))) << said.toStdString();
    EXPECT_TRUE(h.dialogs.messages().empty());
    EXPECT_EQ(h.w().DBMemo2->toPlainText(), QStringLiteral("JP EPS BEOGRAD"));
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "2");
}

// A PDF whose page tree names itself never ends in the PDF library: the window stays served,
// its progress window's "Prekini" stops the reading, and nothing is stored or reported.
TEST(QrDrop, AReadingThatNeverEndsIsStoppedFromItsProgressWindow) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    WindowHarness h({.createWindow = false});
    openWindow(h);
    const std::string path = TALUPEX_TEST_FIXTURES "/exchange/fixtures/page-tree-loop.pdf";
    h.dialogs.fileAnswers.push_back({QString::fromStdString(path)});

    // Proves that the reading was stopped by the button. Without it the test would also pass if
    // the reading ended by itself and no progress window came up.
    bool clicked = false;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        // The progress window may not be up at the first tick, so the timer keeps firing every 100
        // ms until it is visible, and stops only after the click.
        if (!progress || !progress->isVisible())
            return;
        EXPECT_EQ(progress->objectName(), QStringLiteral("qrProgress"));
        auto* button = progress->findChild<QPushButton*>();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QStringLiteral("Prekini"));
        button->click();
        clicked = true;
        act.stop();
    });
    // Started before the import, because chooseQrImport comes back only when the reading is over
    // and the click has to happen during it.
    act.start(100);
    chooseQrImport(h);

    EXPECT_TRUE(clicked);
    EXPECT_TRUE(h.dialogs.shown.empty());
    // Only the order from openWindow is left.
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "1");
}
