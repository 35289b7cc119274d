/*
 * Builds small report templates in memory, prepares them over generated orders or virtual rows,
 * and checks which bands print, on which page and at what height. LrfBuilder writes the template
 * bytes, test::run() prepares them, and the tests look up the printed items by their text. Nearly
 * all expected positions follow from an A4 sheet 1071 units high with margins of 36, so a change
 * in page geometry moves many of them together. The last tests check the geometry by itself and
 * the ways a preparation that would not end is stopped.
 */
#include "LrfBuilder.h"
#include "report/PageGeometry.h"
#include "report/ReportError.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace report;
using report::test::LrfBuilder;

namespace {

// Goes into a band's extra properties and binds the band to the data set of that name, so that the
// band prints once per row.
const QString kOrders = QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>");

// Looks at the first line of each text item and returns the tops in the order the items were
// placed. The prefix decides what is counted: "Red " with its space takes in every row of the
// list, while "Red 1" would take in rows 10 and 100 as well.
std::vector<double> topsOf(const PreparedReport& r, std::size_t page, const QString& prefix) {
    std::vector<double> tops;
    for (const auto& item : r.pages.at(static_cast<qsizetype>(page)).items)
        if (item.kind == PreparedItem::Kind::Text && !item.lines.empty() &&
            item.lines[0].text.startsWith(prefix))
            tops.push_back(item.rect.top());
    return tops;
}

// Title, page header, rows, list footer and a page footer that counts the pages.
QByteArray titledList() {
    // The tops given here are design positions. In the flow a band goes where the previous one
    // ended, and its memo keeps only its distance from the band's top: the title's memo, 5 below
    // its band, prints at 36 + 5. The page header carries 0x10 and prints on the first page too;
    // with flags 0, as in EmptyBandsFlagsAndStretch, it skips that page.
    return LrfBuilder()
        .band(QStringLiteral("Title"), QStringLiteral("btReportTitle"), 0, 50)
        .memo(QStringLiteral("T"), 10, 5, 300, 18, QStringLiteral("Spisak naloga"))
        .band(QStringLiteral("Header"), QStringLiteral("btPageHeader"), 60, 20, 0x10)
        .memo(QStringLiteral("H"), 10, 60, 300, 18, QStringLiteral("Zaglavlje"))
        .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 100, 20, 0, kOrders)
        .memo(QStringLiteral("D"), 10, 100, 300, 18, QStringLiteral("Red [LINE#]: [NAZIV]"))
        .band(QStringLiteral("Footer"), QStringLiteral("btMasterFooter"), 130, 20)
        .memo(QStringLiteral("S"), 10, 130, 300, 18,
              QStringLiteral("Ukupno [SUM(IZNOS) #N#,##0.00] za [COUNT()]"))
        .band(QStringLiteral("PageFooter"), QStringLiteral("btPageFooter"), 160, 20, 0x30)
        .memo(QStringLiteral("P"), 10, 160, 300, 18,
              QStringLiteral("Strana [PAGE#] od [TOTALPAGES]"))
        .bytes();
}

} // namespace

// A4 (1071 units high), margins 36: the body ends at 1071 - 36 - footer height.
TEST(BandFlow, TitleHeaderRowsFootersAcrossPages) {
    const QByteArray lrf = titledList();
    MemoryDataSet ds = test::orders(100);
    const PreparedReport r = test::run(lrf, &ds);

    // Page 1: title at 36, header at 86, rows from 106 while row bottom <= 1015: 45 rows.
    // Later pages: header at 36, rows from 56: 47 rows. 100 rows → 45 + 47 + 8.
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(topsOf(r, 0, QStringLiteral("Spisak")), std::vector<double>{36 + 5});
    EXPECT_EQ(topsOf(r, 0, QStringLiteral("Zaglavlje")), std::vector<double>{86});
    EXPECT_EQ(topsOf(r, 1, QStringLiteral("Zaglavlje")), std::vector<double>{36});
    // 45 rows from 106 end at 1006 and a 46th would end at 1026, past 1015. On the next page 47
    // rows from 56 end at 996, and a 48th would end at 1016, one unit too far.
    EXPECT_EQ(topsOf(r, 0, QStringLiteral("Red ")).size(), 45u);
    EXPECT_EQ(topsOf(r, 1, QStringLiteral("Red ")).size(), 47u);
    EXPECT_EQ(topsOf(r, 2, QStringLiteral("Red ")).size(), 8u);
    EXPECT_EQ(topsOf(r, 0, QStringLiteral("Red ")).front(), 106);
    EXPECT_EQ(topsOf(r, 1, QStringLiteral("Red ")).front(), 56);
    // The row number goes on over the page break instead of starting again.
    EXPECT_TRUE(test::itemWithText(r, 1, QStringLiteral("Red 46: Nalog 46")));
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(topsOf(r, p, QStringLiteral("Strana")), std::vector<double>{1015}) << p;
        // The first page must already show the final count of 3, though it is filled before the
        // later pages exist.
        EXPECT_TRUE(test::itemWithText(r, p, QStringLiteral("Strana %1 od 3").arg(p + 1))) << p;
    }
    // Sum of 10.50 * (1..100) is 53,025.00.
    EXPECT_TRUE(test::itemWithText(r, 2, QStringLiteral("Ukupno 53,025.00 za 100")));
    // The footer follows the last row directly: 8 rows of 20 below 56 put it at 216.
    EXPECT_EQ(topsOf(r, 2, QStringLiteral("Ukupno")), std::vector<double>{56 + 8 * 20});
}

// Handed to a sink, each page leaves as the next one opens: the same pages, in order,
// with the page count of the whole report, and none held in the result.
TEST(BandFlow, PagesHandedToASinkAreThePagesHeld) {
    class Collect : public PageSink {
    public:
        // The named parameter is an lvalue here, so push_back copies the page and leaves the
        // caller's own page as it was.
        void takePage(PreparedPage&& page) override { pages.push_back(page); }
        PageList pages;
    } sink;
    MemoryDataSet ds = test::orders(100);
    const PreparedReport held = test::run(titledList(), &ds);
    // The sink is passed by address and has to outlive the run. The same data set serves all three
    // runs, so each run must start again from its first row.
    PrepareOptions options;
    options.pages = &sink;
    PreparedReport streamed = test::run(titledList(), &ds, options);
    EXPECT_TRUE(streamed.pages.empty());
    // The collected pages are moved into the report because the test helpers read pages from a
    // report. The sink is not used again after this.
    streamed.pages = std::move(sink.pages);
    ASSERT_EQ(streamed.pages.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_EQ(test::texts(streamed, p), test::texts(held, p)) << p;
    EXPECT_TRUE(test::itemWithText(streamed, 2, QStringLiteral("Strana 3 od 3")));
    PageCounter counter;
    // Replaces the first sink, so this run hands its pages to the counter alone.
    options.pages = &counter;
    test::run(titledList(), &ds, options);
    EXPECT_EQ(counter.count(), 3);
}

TEST(BandFlow, OneFormPerOrderWithOverlayAndFreeObjects) {
    // The form fills most of a page: two of them need 1000 units and the body from 36 to 1035 has
    // 999. The memo at 700 lies in no band, since the form ends at 500 and the overlay begins at
    // 900, so it is a free object and prints on the first page only.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Overlay"), QStringLiteral("btOverlay"), 900, 30)
            .memo(QStringLiteral("O"), 10, 905, 300, 18, QStringLiteral("Vodeni žig"))
            .band(QStringLiteral("Form"), QStringLiteral("btMasterData"), 0, 500, 0x02, kOrders)
            .memo(QStringLiteral("N"), 10, 10, 300, 18, QStringLiteral("[NAZIV]"))
            .memo(QStringLiteral("Free"), 10, 700, 300, 18, QStringLiteral("Samo prva"))
            .bytes();
    MemoryDataSet ds = test::orders(5);
    const PreparedReport r = test::run(lrf, &ds);
    ASSERT_EQ(r.pages.size(), 5u);
    for (std::size_t p = 0; p < 5; ++p) {
        EXPECT_TRUE(test::itemWithText(r, p, QStringLiteral("Nalog %1").arg(p + 1))) << p;
        const auto overlay = test::itemWithText(r, p, QStringLiteral("Vodeni žig"));
        ASSERT_TRUE(overlay) << p;
        EXPECT_EQ(overlay->rect.top(), 905); // at its design position
        EXPECT_EQ(test::itemWithText(r, p, QStringLiteral("Samo prva")).has_value(), p == 0) << p;
    }
    // The form's band starts at the top margin, and its memo keeps its distance of 10 from the
    // band's top.
    EXPECT_EQ(test::itemWithText(r, 0, QStringLiteral("Nalog 1"))->rect.top(), 36 + 10);
}

TEST(BandFlow, GroupsWithFootersAndSummary) {
    MemoryDataSet ds({QStringLiteral("frDBDataSet1")},
                     {QStringLiteral("GRUPA"), QStringLiteral("IZNOS")});
    // One decimal is stored, so 100 is 10.0 and prints as 10, and 5 prints as 0.5. Rows of one
    // group stand next to each other, because a change in the condition's value is what starts a
    // new group.
    for (const auto& [g, v] : {std::pair{"A", 100}, {"A", 250}, {"B", 5}, {"C", 1}, {"C", 2}})
        ds.addRow({Value(QString::fromLatin1(g)), Value(text::Decimal{v, 1})});
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("GH"), QStringLiteral("btGroupHeader"), 0, 20, 0,
                  QStringLiteral("<Condition Value=\"frDBDataSet1.&quot;GRUPA&quot;\"/>"))
            .memo(QStringLiteral("G"), 10, 0, 300, 18, QStringLiteral("Grupa [GRUPA]"))
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 40, 20, 0, kOrders)
            .memo(QStringLiteral("D"), 10, 40, 300, 18, QStringLiteral("[LINE#]. [IZNOS]"))
            .band(QStringLiteral("GF"), QStringLiteral("btGroupFooter"), 80, 20)
            .memo(QStringLiteral("F"), 10, 80, 300, 18,
                  QStringLiteral("Zbir [GRUPA]: [SUM(IZNOS)] ([COUNT()])"))
            .band(QStringLiteral("Sum"), QStringLiteral("btReportSummary"), 120, 20)
            .memo(QStringLiteral("S"), 10, 120, 300, 18, QStringLiteral("Svega [SUM(IZNOS)]"))
            .bytes();
    const PreparedReport r = test::run(lrf, &ds);
    ASSERT_EQ(r.pages.size(), 1u);
    // Row numbers, sums and counts start again with each group, while the summary covers the whole
    // report: 35 + 0.5 + 0.3 = 35.8. A group footer must still show the group that has just ended,
    // so "Zbir A" comes before "Grupa B".
    EXPECT_EQ(
        test::texts(r, 0),
        (QStringList{QStringLiteral("Grupa A"), QStringLiteral("1. 10"), QStringLiteral("2. 25"),
                     QStringLiteral("Zbir A: 35 (2)"), QStringLiteral("Grupa B"),
                     QStringLiteral("1. 0.5"), QStringLiteral("Zbir B: 0.5 (1)"),
                     QStringLiteral("Grupa C"), QStringLiteral("1. 0.1"), QStringLiteral("2. 0.2"),
                     QStringLiteral("Zbir C: 0.3 (2)"), QStringLiteral("Svega 35.8")}));
}

TEST(BandFlow, EmptyBandsFlagsAndStretch) {
    const QString longText = QStringLiteral("reč ").repeated(200);
    // The condition gives the long text to the order with ID 1 alone, so one row stretches and the
    // other keeps its height. The text stands between apostrophes inside the expression and
    // therefore must not contain one.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("EmptyTitle"), QStringLiteral("btReportTitle"), 0, 200)
            .band(QStringLiteral("Header"), QStringLiteral("btPageHeader"), 210, 20, 0)
            .memo(QStringLiteral("H"), 10, 210, 300, 18, QStringLiteral("Zaglavlje"))
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 300, 20, 0x01, kOrders)
            .memo(QStringLiteral("Long"), 10, 300, 200, 18,
                  QStringLiteral("[IF(ID = 1, '") + longText + QStringLiteral("', 'kratko')]"),
                  QStringLiteral("<Flags Value=\"3\"/>"))
            .memo(QStringLiteral("Id"), 220, 300, 100, 18, QStringLiteral("Id [ID]"))
            .bytes();
    MemoryDataSet ds = test::orders(2);
    const PreparedReport r = test::run(lrf, &ds);
    ASSERT_GE(r.pages.size(), 1u);
    // The empty title takes no room and the header skips the first page.
    EXPECT_FALSE(test::itemWithText(r, 0, QStringLiteral("Zaglavlje")));
    const auto first = test::itemWithText(r, 0, QStringLiteral("Id 1"));
    ASSERT_TRUE(first);
    // Had the empty title kept its 200 units, this row would be at 236 or lower.
    EXPECT_EQ(first->rect.top(), 36);
    // The first row stretched to hold its wrapped text; the second row follows below it.
    double longBottom = 0;
    // Only the long memo has more than five lines. A line's position is relative to its item, so
    // the item's top, the last line's offset and one pitch add up to the bottom of the text. If no
    // such item is found, the bottom stays 0 and the check against 136 fails.
    for (const auto& item : r.pages[0].items)
        if (item.lines.size() > 5)
            longBottom = item.rect.top() + item.lines.back().pos.y() + item.pitch;
    const auto second = test::itemWithText(r, 0, QStringLiteral("Id 2"));
    ASSERT_TRUE(second);
    EXPECT_GT(longBottom, 36 + 100);
    EXPECT_GE(second->rect.top(), longBottom);
}

TEST(BandFlow, EmptyDataSetAndPrintIfEmpty) {
    // With no rows the column heading prints only when the data band carries 0x04. Either way the
    // report has one page, not none.
    for (const bool printIfEmpty : {false, true}) {
        const QByteArray lrf =
            LrfBuilder()
                .band(QStringLiteral("MH"), QStringLiteral("btMasterHeader"), 0, 20)
                .memo(QStringLiteral("H"), 10, 0, 300, 18, QStringLiteral("Naslov kolone"))
                .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 40, 20,
                      printIfEmpty ? 0x04 : 0, kOrders)
                .memo(QStringLiteral("D"), 10, 40, 300, 18, QStringLiteral("[NAZIV]"))
                .bytes();
        MemoryDataSet ds = test::orders(0);
        const PreparedReport r = test::run(lrf, &ds);
        ASSERT_EQ(r.pages.size(), 1u);
        EXPECT_EQ(test::itemWithText(r, 0, QStringLiteral("Naslov kolone")).has_value(),
                  printIfEmpty);
    }
}

TEST(BandFlow, VirtualRowsAndUnknownDataSet) {
    // A number in place of a data set name asks for that many rows without data, which is why the
    // run below needs no data set. LINE# counts them like real rows.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 20, 0,
                  QStringLiteral("<DatasetStr Value=\"3\"/>"))
            .memo(QStringLiteral("D"), 10, 0, 300, 18, QStringLiteral("Prazan red [LINE#]"))
            .bytes();
    const PreparedReport r = test::run(lrf, nullptr);
    EXPECT_EQ(test::texts(r, 0),
              (QStringList{QStringLiteral("Prazan red 1"), QStringLiteral("Prazan red 2"),
                           QStringLiteral("Prazan red 3")}));
    MemoryDataSet ds = test::orders(1);
    // A name that is neither a number nor one of the data set's names is an error, not a band
    // without rows.
    EXPECT_THROW(test::run(LrfBuilder()
                               .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 20,
                                     0, QStringLiteral("<DatasetStr Value=\"drugiDS\"/>"))
                               .memo(QStringLiteral("D"), 10, 0, 300, 18, QStringLiteral("x"))
                               .bytes(),
                           &ds),
                 ReportError);
}

TEST(BandFlow, HideDuplicatesAndHideZeros) {
    MemoryDataSet ds({QStringLiteral("frDBDataSet1")}, {QStringLiteral("K"), QStringLiteral("N")});
    for (const auto& [k, n] : {std::pair{"x", 0}, {"x", 3}, {"y", 0}})
        ds.addRow({Value(QString::fromLatin1(k)), Value(n)});
    // The two memos share the value 2 in their flags and differ in the rest: 18 is 16 + 2 and 130
    // is 128 + 2. So 16 goes with hiding repeated values in K and 128 with hiding zeros in N.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 20, 0, kOrders)
            .memo(QStringLiteral("K"), 10, 0, 100, 18, QStringLiteral("[K]"),
                  QStringLiteral("<Flags Value=\"18\"/>"))
            .memo(QStringLiteral("N"), 200, 0, 100, 18, QStringLiteral("[N]"),
                  QStringLiteral("<Flags Value=\"130\"/>"))
            .bytes();
    const PreparedReport r = test::run(lrf, &ds);
    // Hidden values still leave their items on the page, so three rows give six texts. A hidden
    // repeat becomes an empty text, a hidden zero a single space.
    EXPECT_EQ(test::texts(r, 0),
              (QStringList{QStringLiteral("x"), QStringLiteral(" "), QString(), QStringLiteral("3"),
                           QStringLiteral("y"), QStringLiteral(" ")}));
}

TEST(BandFlow, DetailLevelsRunInFullForEachRow) {
    const auto dsStr = [](const char* name) {
        return QStringLiteral("<DatasetStr Value=\"%1\"/>").arg(QString::fromLatin1(name));
    };
    // A master or detail is either a data set name or a number of virtual rows, and rows is the
    // size of the real data set. Expected lists every text of the page in printing order, so a
    // band printed too often or in the wrong place fails the comparison.
    struct Case {
        const char* master;
        int masterFlags;
        const char* detail;
        const char* subDetail; // empty: no sub-detail level
        int rows;
        QStringList expected;
    };
    const QString m1 = QStringLiteral("M 1"), dh = QStringLiteral("DH"), d1 = QStringLiteral("D 1"),
                  d2 = QStringLiteral("D 2");
    // In the case that ends in DF 4, one master row has two detail rows with one sub-detail row
    // each, so the footer counts 2 + 2. The real data set must start again for the second detail
    // row, or its S line would be missing. In the last case the sub-detail is virtual and has no
    // fields, so NAZIV comes from the master, and the count is 1 + 2.
    const Case cases[] = {
        // LINE# restarts for each detail run; the master's own count goes on.
        {"frDBDataSet1",
         0,
         "2",
         "",
         2,
         {m1, dh, d1, d2, QStringLiteral("DF 2"), QStringLiteral("M 2"), dh, d1, d2,
          QStringLiteral("DF 2")}},
        // Both levels walk the one data set: the details use it up, so the master ends.
        {"frDBDataSet1",
         0,
         "ZQuery1",
         "",
         3,
         {m1, dh, d1, d2, QStringLiteral("D 3"), QStringLiteral("DF 3")}},
        // A master row whose details print nothing is dropped unless it asks to be printed.
        {"2", 0, "frDBDataSet1", "", 0, {}},
        {"2", 0x04, "frDBDataSet1", "", 0, {m1, QStringLiteral("M 2")}},
        // Rows of every level count in a footer's COUNT(); fields come from the innermost
        // level that has them.
        {"1",
         0,
         "2",
         "frDBDataSet1",
         1,
         {m1, dh, d1, QStringLiteral("S 1 Nalog 1"), d2, QStringLiteral("S 1 Nalog 1"),
          QStringLiteral("DF 4")}},
        {"frDBDataSet1",
         0,
         "1",
         "2",
         1,
         {m1, dh, d1, QStringLiteral("S 1 Nalog 1"), QStringLiteral("S 2 Nalog 1"),
          QStringLiteral("DF 3")}},
    };
    for (const Case& c : cases) {
        LrfBuilder b;
        b.band(QStringLiteral("MD"), QStringLiteral("btMasterData"), 0, 20, c.masterFlags,
               dsStr(c.master))
            .memo(QStringLiteral("M"), 10, 0, 300, 18, QStringLiteral("M [LINE#]"))
            .band(QStringLiteral("DH"), QStringLiteral("btDetailHeader"), 40, 20)
            .memo(QStringLiteral("DHm"), 10, 40, 300, 18, QStringLiteral("DH"))
            .band(QStringLiteral("DD"), QStringLiteral("btDetailData"), 80, 20, 0, dsStr(c.detail))
            .memo(QStringLiteral("Dm"), 10, 80, 300, 18, QStringLiteral("D [LINE#]"))
            .band(QStringLiteral("DF"), QStringLiteral("btDetailFooter"), 160, 20)
            .memo(QStringLiteral("DFm"), 10, 160, 300, 18, QStringLiteral("DF [COUNT()]"));
        // This band is added after the detail footer yet prints before it, so the order of writing
        // does not decide the order of printing.
        if (*c.subDetail)
            b.band(QStringLiteral("SD"), QStringLiteral("btSubDetailData"), 120, 20, 0,
                   dsStr(c.subDetail))
                .memo(QStringLiteral("Sm"), 10, 120, 300, 18, QStringLiteral("S [LINE#] [NAZIV]"));
        MemoryDataSet ds = test::orders(c.rows);
        const PreparedReport r = test::run(b.bytes(), &ds);
        ASSERT_EQ(r.pages.size(), 1u) << c.master << c.detail;
        // Each band holds one memo that starts at the band's own top, so the item's index gives
        // its height on the page: the third item is at 36 + 2 * 20 = 76.
        EXPECT_EQ(test::texts(r, 0), c.expected) << c.master << c.detail;
        // Every band is 20 high and they follow one another from the top margin.
        for (std::size_t i = 0; i < r.pages[0].items.size(); ++i)
            EXPECT_EQ(r.pages[0].items[i].rect.top(), 36 + 20 * static_cast<double>(i));
    }
}

TEST(BandFlow, DetailsAcrossPagesAndUnknownDetailDataSet) {
    // The detail header carries 0x40, which makes it print again at the top of the next page; the
    // master band does not repeat.
    const auto lrf = [](const QString& detailDs) {
        return LrfBuilder()
            .band(QStringLiteral("MD"), QStringLiteral("btMasterData"), 0, 20, 0,
                  QStringLiteral("<DatasetStr Value=\"1\"/>"))
            .memo(QStringLiteral("M"), 10, 0, 300, 18, QStringLiteral("Master"))
            .band(QStringLiteral("DH"), QStringLiteral("btDetailHeader"), 40, 20, 0x40)
            .memo(QStringLiteral("DHm"), 10, 40, 300, 18, QStringLiteral("DH"))
            .band(QStringLiteral("DD"), QStringLiteral("btDetailData"), 80, 20, 0,
                  QStringLiteral("<DatasetStr Value=\"%1\"/>").arg(detailDs))
            .memo(QStringLiteral("Dm"), 10, 80, 300, 18, QStringLiteral("D [LINE#]"))
            .bytes();
    };
    MemoryDataSet ds = test::orders(60);
    const PreparedReport r = test::run(lrf(QStringLiteral("frDBDataSet1")), &ds);
    // 49 bands of 20 fit between 36 and 1035: the master, the header and 47 rows, then
    // the repeated header and the other 13 rows.
    ASSERT_EQ(r.pages.size(), 2u);
    // The space in the prefix keeps the headers, whose text is "DH", out of the count.
    EXPECT_EQ(topsOf(r, 0, QStringLiteral("D ")).size(), 47u);
    EXPECT_EQ(topsOf(r, 1, QStringLiteral("DH")), std::vector<double>{36});
    EXPECT_EQ(test::itemWithText(r, 1, QStringLiteral("D 48"))->rect.top(), 56);
    EXPECT_EQ(topsOf(r, 1, QStringLiteral("D ")).size(), 13u);
    // The detail level is held to the same rule as the master: a data set that cannot be found
    // stops the report.
    for (const char* bad : {"frDbDetail", ""})
        EXPECT_THROW(test::run(lrf(QString::fromLatin1(bad)), &ds), ReportError) << bad;
}

// Three columns 220 wide with gaps of 10 between margins of 36: columns start 230 apart.
TEST(BandFlow, RowsFillColumnsBeforeThePageBreaks) {
    // The width shared by the columns is 752 - 2 * 36 - 2 * 10 = 660, which gives 220 each. The
    // title is printed once above all three, so on the first page each column starts at 76, below
    // it.
    const QByteArray lrf =
        LrfBuilder()
            .pageProps(QStringLiteral("<PgSize Value=\"9\"/><Margins><left Value=\"36\"/>"
                                      "<Top Value=\"36\"/><Right Value=\"36\"/>"
                                      "<Bottom Value=\"36\"/></Margins>"
                                      "<ColCount Value=\"3\"/><ColGap Value=\"10\"/>"))
            .band(QStringLiteral("Title"), QStringLiteral("btReportTitle"), 0, 40)
            .memo(QStringLiteral("T"), 10, 0, 200, 18, QStringLiteral("Naslov"))
            .band(QStringLiteral("CH"), QStringLiteral("btColumnHeader"), 60, 20)
            .memo(QStringLiteral("C"), 10, 60, 200, 18, QStringLiteral("Kolona [COLUMN#]"))
            .band(QStringLiteral("MH"), QStringLiteral("btMasterHeader"), 100, 20, 0x40)
            .memo(QStringLiteral("H"), 10, 100, 200, 18, QStringLiteral("Zaglavlje"))
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 140, 20, 0, kOrders)
            .memo(QStringLiteral("D"), 10, 140, 200, 18, QStringLiteral("Red [LINE#]"))
            .band(QStringLiteral("CF"), QStringLiteral("btColumnFooter"), 180, 20)
            .memo(QStringLiteral("F"), 10, 180, 200, 18, QStringLiteral("Kraj kolone"))
            .band(QStringLiteral("PF"), QStringLiteral("btPageFooter"), 220, 20, 0x30)
            .memo(QStringLiteral("P"), 10, 220, 200, 18, QStringLiteral("Strana [PAGE#]"))
            .bytes();
    MemoryDataSet ds = test::orders(137);
    const PreparedReport r = test::run(lrf, &ds);
    // Rows end at 1015, above the page footer. Page 1 holds 44 rows a column below the
    // title, the column header and the repeated master header; the last 5 go to page 2.
    ASSERT_EQ(r.pages.size(), 2u);
    struct Spot {
        std::size_t page;
        const char* text;
        double x, y;
    };
    // The first column keeps the memo's design x of 10, and each further column adds 230, giving
    // 240 and 470. Rows start at 116, so the 44th ends at 996 and a 45th would end at 1016, past
    // 1015. Columns therefore begin with rows 1, 45 and 89, and row 132 stands at 116 + 43 * 20 =
    // 976. The second page has no title, so everything there starts 40 higher.
    for (const Spot& s : {Spot{0, "Naslov", 10, 36},
                          {0, "Kolona 1", 10, 76},
                          {0, "Kolona 2", 240, 76},
                          {0, "Kolona 3", 470, 76},
                          {0, "Red 1", 10, 116},
                          {0, "Red 45", 240, 116},
                          {0, "Red 89", 470, 116},
                          {0, "Red 132", 470, 976},
                          {1, "Kolona 1", 10, 36},
                          {1, "Red 133", 10, 76},
                          {1, "Strana 2", 10, 1015}}) {
        const auto item = test::itemWithText(r, s.page, QString::fromLatin1(s.text));
        ASSERT_TRUE(item) << s.text;
        EXPECT_EQ(item->rect.topLeft(), QPointF(s.x, s.y)) << s.text;
    }
    EXPECT_EQ(topsOf(r, 0, QStringLiteral("Zaglavlje")), (std::vector<double>{96, 96, 96}));
    EXPECT_EQ(topsOf(r, 0, QStringLiteral("Kraj kolone")), (std::vector<double>{996, 996, 996}));
    EXPECT_EQ(topsOf(r, 0, QStringLiteral("Kolona")).size(), 3u);
    // Only a column that receives rows gets its header, so the five rows left for the second page
    // bring one header.
    EXPECT_EQ(topsOf(r, 1, QStringLiteral("Kolona")).size(), 1u);
    EXPECT_EQ(topsOf(r, 1, QStringLiteral("Red ")).size(), 5u);
    // The column footer stands right below the last row, not at the foot of the page: 76 + 5 * 20
    // = 176.
    EXPECT_EQ(topsOf(r, 1, QStringLiteral("Kraj kolone")), std::vector<double>{176});
}

TEST(BandFlow, BreakingBandCarriesItsLinesOver) {
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Linija %1").arg(i);
    // One virtual row holds all 150 lines. Its band is designed 20 high, grows with the text, and
    // is then taller than a page, so the rest has to go on to the next page.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Title"), QStringLiteral("btReportTitle"), 0, 20)
            .memo(QStringLiteral("T"), 10, 0, 200, 18, QStringLiteral("Naslov"))
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 40, 20, 0x09,
                  QStringLiteral("<DatasetStr Value=\"1\"/>"))
            .memo(QStringLiteral("L"), 10, 40, 300, 18, lines.join(QLatin1Char('\n')),
                  QStringLiteral("<Flags Value=\"3\"/>"))
            .bytes();
    const PreparedReport r = test::run(lrf, nullptr);
    ASSERT_GE(r.pages.size(), 2u);
    // This is a copy of the page, and cont below refers into it, so the copy must stay in scope
    // until the last check.
    const PreparedPage second = r.pages[1];
    const auto& cont = second.items.front();
    // Every line prints once, in order, inside the body (which ends at 1035), and each
    // page is filled before the next one begins.
    QStringList printed;
    for (qsizetype p = 0; p < r.pages.size(); ++p) {
        double lastBottom = 0;
        for (const auto& item : r.pages[p].items)
            for (const auto& line : item.lines) {
                // The title's line is on the first page too and is not part of the text being
                // followed.
                if (!line.text.startsWith(QLatin1String("Linija")))
                    continue;
                printed << line.text;
                lastBottom = item.rect.top() + line.pos.y() + item.pitch;
                EXPECT_LE(lastBottom, 1035) << line.text.toStdString();
            }
        if (p + 1 < r.pages.size()) {
            // The last page may end early, so it is left out. On the others the last line must end
            // less than two pitches above the limit: with a pitch of 15 that means below 1005 and,
            // by the check above, no lower than 1035.
            EXPECT_GT(lastBottom, 1035 - 2 * cont.pitch) << p;
        }
    }
    // Comparing the whole list catches a line that is lost at a break, printed on both pages or
    // out of order.
    EXPECT_EQ(printed, lines);
    // The continuation starts at the top margin.
    EXPECT_EQ(cont.rect.top(), 36);
    // Line offsets are counted anew from the top of the carried piece. Had they kept their offsets
    // from the first page, the first line would stand far down the second.
    EXPECT_LT(cont.lines.front().pos.y(), cont.pitch);
}

// A margin of 0 stands for the printer's 5 mm (18 units) when margins are used; without
// them the whole A4 sheet (752 x 1071) is the body. Columns share what the side margins
// and gaps leave.
TEST(BandFlow, PageGeometryFromMarginsAndColumns) {
    struct Case {
        bool useMargins;
        Margins margins;
        int columns, gap;
        double top, bottom, columnStep;
    };
    // Margins are given as left, top, right, bottom, and a 0 is replaced side by side, not for all
    // four at once. In the last case the sides take 18 and 20 from 752, leaving 714; less the gap
    // of 4 that is 355 for each of two columns, and a step of 355 + 4 = 359.
    for (const Case& c : {Case{true, {36, 36, 36, 36}, 3, 10, 36, 1035, 230},
                          Case{true, {0, 0, 0, 0}, 1, 0, 18, 1053, 716},
                          Case{false, {36, 36, 36, 36}, 1, 0, 0, 1071, 752},
                          Case{true, {0, 50, 20, 0}, 2, 4, 50, 1053, 359}}) {
        // The sheet size is not set here, so the expected numbers also rest on a new Page being
        // A4.
        Page page;
        page.useMargins = c.useMargins;
        page.margins = c.margins;
        page.columns = c.columns;
        page.columnGap = c.gap;
        const PageGeometry g(page);
        EXPECT_EQ(g.top(), c.top) << c.margins.top;
        EXPECT_EQ(g.bottom(), c.bottom) << c.margins.bottom;
        EXPECT_EQ(g.columnStep(), c.columnStep) << c.columns;
    }
}

namespace {

// A master of a million virtual rows over a detail of a million never ends by itself.
QByteArray endlessTemplate() {
    // A fixture that cannot be opened gives an empty array without any message here, so the
    // failure shows up in the test that prepares it.
    QFile file(QStringLiteral(TALUPEX_TEST_FIXTURES "/report/fixtures/endless.lrf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(BandFlow, PreparationStopsAtThePageLimitAndAtItsCheckpoint) {
    PrepareOptions limited;
    // The 21st page is the first one over the limit, so the run must end with an error instead of
    // returning a cut report.
    limited.maxPages = 20;
    try {
        test::run(endlessTemplate(), nullptr, limited);
        ADD_FAILURE() << "no limit";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("više od 20 strana")))
            << e.message().toStdString();
    }
    // The checkpoint runs at the detail's rows too: the inner run alone never ends.
    struct Stop {};
    int rows = 0;
    PrepareOptions stopped;
    // The counter is captured by reference so that the test can read it after the run. Stop is
    // unrelated to ReportError, so expecting it shows that an exception from the checkpoint leaves
    // the preparation unchanged.
    stopped.checkpoint = [&rows] {
        if (++rows == 5000)
            throw Stop{};
    };
    EXPECT_THROW(test::run(endlessTemplate(), nullptr, stopped), Stop);
    // Exactly 5000 means that the checkpoint was not called again once it had thrown.
    EXPECT_EQ(rows, 5000);
}
