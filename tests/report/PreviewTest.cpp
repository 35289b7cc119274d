#include "LrfBuilder.h"
#include "report/ReportError.h"
#include "report/ui/PreviewDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using report::test::LrfBuilder;

namespace {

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

} // namespace

TEST(Preview, SevenButtonsReachableBySerbianLabels) {
    ui::PreviewDialog dialog(threeForms());
    const std::vector<std::pair<const char*, const char*>> buttons{
        {"zoomButton", "&Uvećanje"}, {"loadButton", "&Otvori"},  {"saveButton", "&Sačuvaj"},
        {"printButton", "Š&tampaj"}, {"findButton", "&Pronađi"}, {"helpButton", "Po&moć"},
        {"closeButton", "&Zatvori"}};
    for (const auto& [name, text] : buttons) {
        auto* b = dialog.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(text));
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
    dialog.findChild<QPushButton*>(QStringLiteral("nextPageButton"))->click();
    EXPECT_EQ(dialog.currentPage(), 2);
    dialog.findChild<QPushButton*>(QStringLiteral("firstPageButton"))->click();
    EXPECT_EQ(dialog.currentPage(), 0);

    EXPECT_EQ(dialog.find(QStringLiteral("nalog 2")), 1);
    EXPECT_EQ(dialog.currentPage(), 1);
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
    EXPECT_LT(dialog.zoom(), 200);
}

TEST(Preview, SavesAndLoadsPreparedReportsAndPdf) {
    QTemporaryDir dir;
    ui::PreviewDialog dialog(threeForms());
    dialog.saveTo(dir.filePath(QStringLiteral("r.tpr")));
    dialog.saveTo(dir.filePath(QStringLiteral("r.pdf")));
    EXPECT_TRUE(QFile(dir.filePath(QStringLiteral("r.pdf"))).size() > 1000);

    ui::PreviewDialog other(test::run(
        LrfBuilder().memo(QStringLiteral("M"), 0, 0, 100, 18, QStringLiteral("x")).bytes(),
        nullptr));
    EXPECT_EQ(other.report().pages.size(), 1u);
    other.loadFrom(dir.filePath(QStringLiteral("r.tpr")));
    EXPECT_EQ(other.report().pages.size(), 3u);
    EXPECT_EQ(other.findChild<QLabel*>(QStringLiteral("pageCount"))->text(),
              QStringLiteral("od 3"));
    EXPECT_THROW(other.loadFrom(dir.filePath(QStringLiteral("r.pdf"))), ReportError);
    EXPECT_EQ(other.report().pages.size(), 3u);
}

TEST(Preview, FitsIntoTheScreenWithEveryButtonInReach) {
    ui::PreviewDialog dialog(threeForms());
    dialog.show();
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
        << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " in "
        << area.width() << "x" << area.height();
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("closeButton"));
    EXPECT_TRUE(area.contains(QRect(close->mapToGlobal(QPoint(0, 0)), close->size())));
}

// What the engine left out is one click away and leaves the pages usable.
TEST(Preview, ListsTheWarningsOnRequest) {
    PreparedReport withWarnings = threeForms();
    withWarnings.warnings = {QStringLiteral("Memo1: skripta se ne izvršava"),
                             QStringLiteral("Slika: slika iz polja se ne može pročitati")};
    ui::PreviewDialog dialog(withWarnings);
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
    clean.show();
    EXPECT_FALSE(clean.findChild<QPushButton*>(QStringLiteral("warningsButton"))->isVisible());
}
