// Help at hand in the real window: F1 opens the manual, the preview's help opens it at
// printing, and every command button and field has its one line.
#include "main/Help.h"

#include "LrfBuilder.h"
#include "WindowHarness.h"
#include "report/ui/PreviewDialog.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <fstream>
#include <gtest/gtest.h>

using report::test::LrfBuilder;
using testsupport::click;
using testsupport::WindowHarness;

namespace {

QTextBrowser* manualOf(const QWidget* parent) {
    const auto* window = parent->findChild<QDialog*>(QStringLiteral("helpWindow"));
    return window && window->isVisible() ? window->findChild<QTextBrowser*>() : nullptr;
}

} // namespace

TEST(Help, F1OpensTheManualInAWindowOfItsOwn) {
    WindowHarness h;
    h.w().show();
    h.w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.w()));
    h.w().DBEdit4->setFocus();
    QTest::keyClick(h.w().DBEdit4, Qt::Key_F1);
    QTextBrowser* manual = manualOf(&h.w());
    ASSERT_NE(manual, nullptr);
    const QString text = manual->toPlainText();
    for (const char* chapter :
         {"Komande prozora", "Provere naloga", "Štampa na obrascima i na papiru",
          "Datoteke za razmenu", "Rad na više računara"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(chapter))) << chapter;
    EXPECT_TRUE(h.dialogs.shown.empty());

    // F1 again raises the same window.
    QTest::keyClick(h.w().Edit3, Qt::Key_F1);
    EXPECT_EQ(h.w().findChildren<QDialog*>(QStringLiteral("helpWindow")).size(), 1);
}

// The preview the print buttons show: its help is the same manual, at printing.
TEST(Help, ThePreviewsHelpOpensTheManualAtPrinting) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("pl_opis", "'Jovan Jović'");
    h.createWindow();
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 20, 0,
                  QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"))
            .memo(QStringLiteral("Payer"), 0, 0, 300, 20, QStringLiteral("[PL_OPIS]"))
            .bytes();
    std::ofstream(h.folder.file("vir01.lrf"), std::ios::binary).write(lrf.data(), lrf.size());
    click(h.w().Button6);
    ASSERT_EQ(h.preview.shown.size(), 1u);

    report::ui::PreviewDialog preview(h.preview.shown.back(), &h.w());
    preview.setHelp(mainwindow::previewHelp());
    preview.show();
    preview.findChild<QPushButton*>(QStringLiteral("helpButton"))->click();
    QTextBrowser* manual = manualOf(&preview);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->source().fragment(), QString::fromLatin1(mainwindow::kPrintingChapter));
    EXPECT_TRUE(manual->toPlainText().contains(QStringLiteral("Komande prozora")));
    // Scrolled down to the chapter, past the ones before it.
    EXPECT_GT(manual->verticalScrollBar()->value(), 0);
}

// Each command button and field says what it is for; a field's finding comes first, its
// own line after it.
TEST(Help, ButtonsAndFieldsHaveTheirLineAndAFindingKeepsIt) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("pl_opis, iznos", "'Jovan', 0");
    h.createWindow();
    for (QWidget* control : std::initializer_list<QWidget*>{
             h.w().Button2, h.w().Button3, h.w().Button4, h.w().Button5, h.w().Button6,
             h.w().Button7, h.w().Button8, h.w().Button9, h.w().Edit1, h.w().Edit2, h.w().Edit3,
             h.w().Edit4, h.w().Edit5})
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
    EXPECT_EQ(h.w().Button3->toolTip(), QStringLiteral("Briše izabrani nalog, bez pitanja"));
    // The checks mark the current order once the window serves its events.
    h.w().show();
    QTest::qWait(50);
    const QString amount = h.w().DBEdit4->toolTip();
    EXPECT_TRUE(amount.endsWith(QStringLiteral("\nIznos: 4512.37, 4512,37 ili 4.512,37")))
        << amount.toStdString();
    EXPECT_FALSE(amount.startsWith(QStringLiteral("Iznos:"))) << "the finding comes first";
}
