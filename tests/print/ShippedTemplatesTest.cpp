// The four templates shipped in templates/ load with our engine and print the orders'
// values where the forms want them.
#include "report/MemoryDataSet.h"
#include "report/Preparer.h"
#include "report/TemplateReader.h"
#include "text/Formats.h"

#include <QDir>
#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono;
using namespace Qt::Literals::StringLiterals;

namespace {

// Rows in fourOrders() are filled by position, so a column added or moved here needs the same
// change there. Both lists hold 25 entries.
const QStringList kColumns = {
    u"ID"_s,           u"RBR"_s,      u"SIFKOM"_s,   u"PL_OPIS"_s,  u"PL_TR"_s,    u"PL_PNB11"_s,
    u"PL_PNB12"_s,     u"PL_PNB21"_s, u"PL_PNB22"_s, u"SIFPL"_s,    u"VALUTA"_s,   u"IZNOS"_s,
    u"PR_SIFRA"_s,     u"PR_OPIS"_s,  u"PR_TR"_s,    u"PR_PNB21"_s, u"PR_PNB22"_s, u"SV_SIFRA"_s,
    u"SV_OPIS"_s,      u"SV_PNB21"_s, u"SV_PNB22"_s, u"MESTODAT"_s, u"DATUM"_s,    u"IPS_QR"_s,
    u"IPS_QR_NATPIS"_s}; // the slip's code and its caption, computed by the list's adapter;
                         // none here

// Four orders as the list delivers them; the first has long and multi-line texts.
report::MemoryDataSet fourOrders() {
    report::MemoryDataSet data({u"frDBDataSet1"_s}, kColumns);
    // The dates run from 06.09.2024 for i = 0 to 09.09.2024 for i = 3, and the test tells the
    // forms apart by them. Amounts are whole numbers with two decimals: 1234567890 prints as
    // 12,345,678.90, while 1001 on the second order means 10.01.
    for (int i = 0; i < 4; ++i) {
        const bool first = i == 0;
        data.addRow({i + 2,
                     1,
                     QString::number(i + 1),
                     first ? QStringLiteral("Građevinar Niš d.o.o. Kragujevac\r\nBulevar "
                                            "oslobođenja 125\r\n34000 Kragujevac")
                           : QStringLiteral("Petar Petrović %1").arg(i),
                     QStringLiteral("160-0000000123456-43"),
                     QStringLiteral("97"),
                     QStringLiteral("4412345678901234567890"),
                     QStringLiteral(" "),
                     QStringLiteral(" "),
                     QStringLiteral("289"),
                     QStringLiteral("RSD"),
                     text::Decimal{first ? 1234567890 : 1000 + i, 2},
                     QStringLiteral("0"),
                     QStringLiteral("JKP Vodovod i kanalizacija\r\nBeograd"),
                     QStringLiteral("840-0000000654321-85"),
                     QStringLiteral("97"),
                     QStringLiteral("1234-5678-90123456789"),
                     QStringLiteral("0"),
                     QStringLiteral("Račun za električnu energiju\r\nza septembar 2024"),
                     QStringLiteral(" "),
                     QStringLiteral(" "),
                     QStringLiteral("Kragujevac, 05.09.2024"),
                     text::Date{year{2024}, month{9}, day{static_cast<unsigned>(6 + i)}},
                     QString(),
                     QString()});
    }
    return data;
}

// Both flags are checked in both directions: what is true must be found on the page, and what is
// false must be absent from it.
struct Shipped {
    const char* file;
    bool amount; // prints the amount
    bool drawn;  // lines, boxes and labels
};

class ShippedTemplate : public ::testing::TestWithParam<Shipped> {
protected:
    // Runs before each template's test, so the program's formats are in force before prepare()
    // turns amounts and dates into the texts compared below.
    void SetUp() override { text::useProgramFormats(); }
};

QString templatePath(const char* file) {
    return QDir(QStringLiteral(TALUPEX_SOURCE_DIR))
        .filePath(QStringLiteral("templates/") + QString::fromLatin1(file));
}

// The pointers lead into page.items, so they hold only while that page lives and its items stay
// unchanged.
std::vector<const report::PreparedItem*> textItems(const report::PreparedPage& page) {
    std::vector<const report::PreparedItem*> out;
    for (const auto& item : page.items)
        if (item.kind == report::PreparedItem::Kind::Text)
            out.push_back(&item);
    return out;
}

// One string per printed line, so comparing the list checks where a text breaks as well as what it
// says.
QStringList lines(const report::PreparedItem& item) {
    QStringList out;
    for (const auto& l : item.lines)
        out << l.text;
    return out;
}

// Lines are joined with line feeds, so a phrase broken over two lines does not match the same
// phrase written with a space. Case is ignored.
bool anyTextContains(const report::PreparedPage& page, const QString& needle) {
    for (const auto* item : textItems(page))
        if (lines(*item).join(QLatin1Char('\n')).contains(needle, Qt::CaseInsensitive))
            return true;
    return false;
}

// Counts items whose whole text is this one line; a date inside a longer text does not count.
int countText(const report::PreparedPage& page, const QString& text) {
    int n = 0;
    for (const auto* item : textItems(page))
        n += lines(*item) == QStringList{text};
    return n;
}

TEST_P(ShippedTemplate, PrintsThreeOrdersPerSheetWithTheirValuesInsideTheBoxes) {
    const Shipped& c = GetParam();
    const report::Template layout = report::loadTemplate(templatePath(c.file));
    EXPECT_TRUE(layout.warnings.isEmpty()) << layout.warnings.join(u'\n').toStdString();
    report::MemoryDataSet data = fourOrders();
    const report::PreparedReport r = report::prepare(layout, &data);

    // Both pages are indexed below, so a wrong page count has to end the test here.
    ASSERT_EQ(r.pages.size(), 2u);
    const report::PreparedPage& page = r.pages[0];
    // Three forms on the first sheet, the fourth on the second: one date each.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(countText(page, QStringLiteral("%1.09.2024").arg(6 + i, 2, 10, QLatin1Char('0'))),
                  1);
    EXPECT_EQ(countText(r.pages[1], QStringLiteral("09.09.2024")), 1);

    // Only the first order carries this amount, and it is on the first sheet. A template without
    // amounts must not show it at all.
    EXPECT_EQ(anyTextContains(page, QStringLiteral("12,345,678.90")), c.amount);
    bool payerKept = false;
    for (const auto* item : textItems(page)) {
        // The CR LF breaks of the address must give exactly these three lines, with no stray
        // carriage return and no further wrapping.
        payerKept |=
            lines(*item) == QStringList{u"Građevinar Niš d.o.o. Kragujevac"_s,
                                        u"Bulevar oslobođenja 125"_s, u"34000 Kragujevac"_s};
        // Nothing runs past its box, and every form stays inside its third of the sheet.
        EXPECT_FALSE(item->clip) << lines(*item).join(u'|').toStdString();
        const double third = page.sizeUnits.height() / 3.0;
        // Half a unit is taken off the bottom so that a box ending exactly on a boundary still
        // belongs to the form above. With a third of 357, a box from 339 to 357 gives 0 and
        // int(356.5 / 357) = 0; without the half unit its bottom would count as 1.
        EXPECT_EQ(int(item->rect.top() / third), int((item->rect.bottom() - 0.5) / third))
            << lines(*item).join(u'|').toStdString();
    }
    EXPECT_TRUE(payerKept);

    // A drawn form must show every one of these labels; the template that prints values alone must
    // show none.
    for (const char* label :
         {"platilac", "primalac", "iznos", "valuta", "šifra plaćanja", "datum izvršenja",
          "mesto i datum prijema", "model i poziv na broj", "Obrazac br. ", "NALOG ZA "})
        EXPECT_EQ(anyTextContains(page, QString::fromUtf8(label)), c.drawn) << label;
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ShippedTemplate,
    ::testing::Values(Shipped{"vir01.lrf", true, true}, Shipped{"vir03.lrf", true, true},
                      Shipped{"vir03z.lrf", false, true}, Shipped{"vir03b.lrf", true, false}),
    [](const auto& info) {
        // Test names may not contain a dot, so vir01.lrf becomes vir01.
        return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
    });

} // namespace
