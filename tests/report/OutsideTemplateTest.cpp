// Shapes found in templates made by other people with the format's designer: each test
// builds the smallest template of one shape and checks what prints and what is listed.
#include "LrfBuilder.h"
#include "report/FontFamilies.h"
#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <gtest/gtest.h>

using namespace report;
using report::test::LrfBuilder;

namespace {

// The name is escaped because it ends up in an attribute, and band() inserts its extra XML
// unchanged.
QString dataSet(const QString& name) {
    return QStringLiteral("<DatasetStr Value=\"%1\"/>").arg(test::attr(name));
}

// Takes several data sets where test::run() takes one, and replaces options.now even if the caller
// set it. The sets are passed as plain pointers, so they must stay alive during the call.
PreparedReport runOn(const QByteArray& lrf, const std::vector<DataSet*>& sets,
                     PrepareOptions options = {}) {
    options.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    return prepare(readTemplate(lrf, QStringLiteral("test.lrf")), sets, options);
}

// Each value becomes a row with a single cell, so column should hold exactly one name.
MemoryDataSet table(const QString& name, const QStringList& column, const QStringList& values) {
    MemoryDataSet ds({name}, column);
    for (const QString& v : values)
        ds.addRow({Value(v)});
    return ds;
}

// Compares only the start of a warning. Tests can pin the object's name and the first words
// without depending on the rest of the message.
bool listed(const PreparedReport& r, const QString& start) {
    for (const QString& w : r.warnings)
        if (w.startsWith(start))
            return true;
    return false;
}

} // namespace

// An aggregate over one field of a data set has a value anywhere; one over a band's rows
// has none outside a footer and prints empty with a warning instead of stopping.
TEST(OutsideTemplates, AggregatesOutsideFootersOverTheWholeDataSet) {
    // The title memos aggregate over a field, which needs no band. COUNT(Data) names the band
    // instead and stands in the data band itself, not in a footer, so it has no value there.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Title"), QStringLiteral("btReportTitle"), 0, 40)
            .memo(QStringLiteral("Sum"), 10, 0, 300, 18,
                  QStringLiteral("[SUM([frDBDataSet1.\"IZNOS\"]) #N#,##0.00]"))
            .memo(QStringLiteral("First"), 10, 20, 300, 18,
                  QStringLiteral("[MIN([frDBDataSet1.\"DATUM\"])]|[MAX(ID)]"))
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 60, 20, 0,
                  dataSet(QStringLiteral("frDBDataSet1")))
            .memo(QStringLiteral("Row"), 10, 60, 300, 18,
                  QStringLiteral("[NAZIV] od [COUNT(Data)]"))
            .bytes();
    // Three rows hold 10.50, 21.00 and 31.50, which gives the 63.00 below. The smallest date is
    // row 1's, 2 January, and the largest ID is 3.
    MemoryDataSet ds = test::orders(3);
    const PreparedReport r = test::run(lrf, &ds);
    // All expected texts are on the first page; the joined list is printed if one is missing.
    const QStringList t = test::texts(r, 0);
    EXPECT_TRUE(t.contains(QStringLiteral("63.00"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("02.01.2024|3")));
    // Empty, not 0 and not an error.
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const QString& s) {
        // Trimming drops the space left before the empty value, so "Nalog 1 od " still matches. A
        // 0 in its place would not.
        return s.trimmed() == QLatin1String("Nalog 1 od");
    })) << t.join(u'|').toStdString();
    EXPECT_TRUE(listed(r, QStringLiteral("Row: COUNT van podnožja")))
        << r.warnings.join(u'\n').toStdString();
}

// Master and detail over two data sets; a lookup set read from its first row anywhere.
TEST(OutsideTemplates, SeveralNamedDataSets) {
    // No band is bound to Firma, so nothing moves it on from its first row. The title and the
    // master rows both read it by its qualified name.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Title"), QStringLiteral("btReportTitle"), 0, 20)
            .memo(QStringLiteral("Firm"), 10, 0, 300, 18, QStringLiteral("[Firma.\"NAZIV\"]"))
            .band(QStringLiteral("Master"), QStringLiteral("btMasterData"), 40, 20, 48,
                  dataSet(QStringLiteral("Kupci")))
            .memo(QStringLiteral("M"), 10, 40, 300, 18,
                  QStringLiteral("K [Kupci.\"IME\"] ([Firma.\"NAZIV\"])"))
            .band(QStringLiteral("Detail"), QStringLiteral("btDetailData"), 80, 20, 48,
                  dataSet(QStringLiteral("Stavke")))
            .memo(QStringLiteral("D"), 10, 80, 300, 18, QStringLiteral("S [STAVKA]"))
            .bytes();
    MemoryDataSet buyers = table(QStringLiteral("Kupci"), {QStringLiteral("IME")},
                                 {QStringLiteral("Ana"), QStringLiteral("Boris")});
    // The detail rows have no link to the buyers, so the whole set is run through again under each
    // master row: a and b appear after Ana and again after Boris.
    MemoryDataSet items = table(QStringLiteral("Stavke"), {QStringLiteral("STAVKA")},
                                {QStringLiteral("a"), QStringLiteral("b")});
    // The second row is there to show that it is not printed; "druga" must not turn up in the
    // expected texts.
    MemoryDataSet firm = table(QStringLiteral("Firma"), {QStringLiteral("NAZIV")},
                               {QStringLiteral("Moja firma"), QStringLiteral("druga")});
    const PreparedReport r = runOn(lrf, {&buyers, &items, &firm});
    ASSERT_EQ(r.pages.size(), 1u);
    // The full list is compared, so order counts as well: the title, then each master row followed
    // by its own details.
    EXPECT_EQ(test::texts(r, 0),
              (QStringList{QStringLiteral("Moja firma"), QStringLiteral("K Ana (Moja firma)"),
                           QStringLiteral("S a"), QStringLiteral("S b"),
                           QStringLiteral("K Boris (Moja firma)"), QStringLiteral("S a"),
                           QStringLiteral("S b")}));

    // The existing single-set call still works and a missing set is still an error.
    EXPECT_THROW(test::run(lrf, &buyers), ReportError);
}

// Title and page header read the first row, a page footer the row being printed.
TEST(OutsideTemplates, FieldsOutsideDataBands) {
    // One field is read from four kinds of band. Only the data band is bound to the set, so the
    // other three depend on which row is current when they are printed.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Title"), QStringLiteral("btReportTitle"), 0, 20)
            .memo(QStringLiteral("T"), 10, 0, 300, 18, QStringLiteral("Prvi: [NAZIV]"))
            .band(QStringLiteral("Header"), QStringLiteral("btPageHeader"), 30, 20, 0x10)
            .memo(QStringLiteral("H"), 10, 30, 300, 18,
                  QStringLiteral("Zaglavlje: [frDBDataSet1.\"NAZIV\"]"))
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 60, 20, 0,
                  dataSet(QStringLiteral("frDBDataSet1")))
            .memo(QStringLiteral("D"), 10, 60, 300, 18, QStringLiteral("[NAZIV]"))
            .band(QStringLiteral("Footer"), QStringLiteral("btPageFooter"), 90, 20, 0x30)
            .memo(QStringLiteral("F"), 10, 90, 300, 18, QStringLiteral("Podnožje: [NAZIV]"))
            .bytes();
    // Sixty rows of 20 units take 1200 units, more than one page holds, so there is a second page
    // whose footer can differ from the first row.
    MemoryDataSet ds = test::orders(60);
    const PreparedReport r = test::run(lrf, &ds);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_TRUE(test::itemWithText(r, 0, QStringLiteral("Prvi: Nalog 1")));
    EXPECT_TRUE(test::itemWithText(r, 0, QStringLiteral("Zaglavlje: Nalog 1")));
    // Row 60 is the last one printed on page 2, so the footer there shows it, while the title and
    // header on page 1 show row 1.
    EXPECT_TRUE(test::itemWithText(r, 1, QStringLiteral("Podnožje: Nalog 60")));
    // Reading fields outside the data band is normal use here and must not be listed as a problem.
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(u'\n').toStdString();
}

// The designer's "no data set" placeholder, in English and in a translation.
TEST(OutsideTemplates, NoneIsNoDataSet) {
    // The Cyrillic form shows that the placeholder cannot be recognised by the English word alone.
    for (const QString& placeholder : {QStringLiteral("[None]"), QStringLiteral("[Нет]")}) {
        const QByteArray lrf =
            LrfBuilder()
                .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 20, 0,
                      dataSet(placeholder))
                .memo(QStringLiteral("D"), 10, 0, 300, 18, QStringLiteral("[NAZIV]"))
                .bytes();
        MemoryDataSet ds = test::orders(2);
        const PreparedReport r = test::run(lrf, &ds);
        // Both rows still print, so a band with a placeholder runs over the data set that was
        // passed in, and [NAZIV] is found there.
        EXPECT_EQ(test::texts(r, 0),
                  (QStringList{QStringLiteral("Nalog 1"), QStringLiteral("Nalog 2")}))
            << placeholder.toStdString();
    }
}

// Two master data bands run one after another, each with its own header; a following
// band without a data set continues the one above it for each row.
TEST(OutsideTemplates, SeveralDataBandsOnOneLevel) {
    // D1b has no data set and follows D1, so it prints once for each of D1's rows and reads the
    // same row. H2 and D2 then start a new run over another set.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("H1"), QStringLiteral("btMasterHeader"), 0, 20)
            .memo(QStringLiteral("h1"), 10, 0, 300, 18, QStringLiteral("Nalozi"))
            .band(QStringLiteral("D1"), QStringLiteral("btMasterData"), 30, 20, 0,
                  dataSet(QStringLiteral("frDBDataSet1")))
            .memo(QStringLiteral("d1"), 10, 30, 300, 18, QStringLiteral("[NAZIV]"))
            .band(QStringLiteral("D1b"), QStringLiteral("btMasterData"), 60, 20, 0)
            .memo(QStringLiteral("d1b"), 10, 60, 300, 18, QStringLiteral("- [IZNOS]"))
            .band(QStringLiteral("H2"), QStringLiteral("btMasterHeader"), 90, 20)
            .memo(QStringLiteral("h2"), 10, 90, 300, 18, QStringLiteral("Kupci"))
            .band(QStringLiteral("D2"), QStringLiteral("btMasterData"), 120, 20, 0,
                  dataSet(QStringLiteral("Kupci")))
            .memo(QStringLiteral("d2"), 10, 120, 300, 18, QStringLiteral("[IME]"))
            .bytes();
    MemoryDataSet orders = test::orders(2);
    MemoryDataSet buyers =
        table(QStringLiteral("Kupci"), {QStringLiteral("IME")}, {QStringLiteral("Ana")});
    const PreparedReport r = runOn(lrf, {&orders, &buyers});
    // "Nalog 1" is followed by its own amount before "Nalog 2" comes. The amounts have no format,
    // so 10.50 prints as 10.5 and 21.00 as 21. Each header appears once, before the first row of
    // its band.
    EXPECT_EQ(test::texts(r, 0), (QStringList{QStringLiteral("Nalozi"), QStringLiteral("Nalog 1"),
                                              QStringLiteral("- 10.5"), QStringLiteral("Nalog 2"),
                                              QStringLiteral("- 21"), QStringLiteral("Kupci"),
                                              QStringLiteral("Ana")}));
}

// What is not printed is listed by object name: scripts, bands without a data band, the
// plan's and the loader's findings.
TEST(OutsideTemplates, SkippedThingsAreNamedWarnings) {
    // Passed to band() as extra XML, so the script belongs to the band itself and not to a memo on
    // it.
    const QString script =
        QStringLiteral("<Data><Script Value=\"begin Memo1.Visible := False; end\"/></Data>");
    // T is written with object() because memo() produces its own Data element, with no place for a
    // script inside it. LonelyFooter is a master footer with no master data band, and Tab is an
    // add-in of a cross-table class.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Title"), QStringLiteral("btReportTitle"), 0, 20, 48, script)
            .object(QStringLiteral(
                "<Name Value=\"T\"/><Typ Value=\"gtMemo\"/><Size><Left Value=\"10\"/>"
                "<Top Value=\"0\"/><Width Value=\"300\"/><Height Value=\"18\"/></Size>"
                "<Data><Memo Value=\"Naslov\"/><Script Value=\"Tag := 1;\"/></Data>"))
            .band(QStringLiteral("LonelyFooter"), QStringLiteral("btMasterFooter"), 40, 20)
            .memo(QStringLiteral("F"), 10, 40, 300, 18, QStringLiteral("Kraj"))
            .band(QStringLiteral("Cross"), QStringLiteral("btCrossData"), 80, 20)
            .object(QStringLiteral("<Name Value=\"Tab\"/><Typ Value=\"gtAddIn\"/>"
                                   "<ClassName Value=\"TlrCrossView\"/>"))
            .bytes();
    // The template has no master or detail data band, so it is prepared without a data set.
    const PreparedReport r = test::run(lrf, nullptr);
    const std::string all = r.warnings.join(u'\n').toStdString();
    // Each warning starts with the object's name, which is how a user finds the object in the
    // designer. Only the beginnings are checked.
    EXPECT_TRUE(listed(r, QStringLiteral("Title: skripta"))) << all;
    EXPECT_TRUE(listed(r, QStringLiteral("T: skripta"))) << all;
    EXPECT_TRUE(listed(r, QStringLiteral("LonelyFooter: "))) << all;
    EXPECT_TRUE(listed(r, QStringLiteral("Cross: "))) << all;
    EXPECT_TRUE(listed(r, QStringLiteral("Tab: TlrCrossView"))) << all;
    // Skipping a memo's script must not drop the memo: its text still prints.
    EXPECT_TRUE(test::itemWithText(r, 0, QStringLiteral("Naslov")));
}

// Windows families print with installed twins of the same widths.
TEST(OutsideTemplates, WindowsFontFamiliesMapToMetricTwins) {
    // The expected twins come from this font package, so without it the comparisons below would
    // say nothing about the mapping.
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    // The pairs cover a plain name, the Cyr suffix in two spellings, a monospaced family and a
    // family that is its own twin.
    const struct {
        const char* wanted;
        const char* twin;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"Arial Cyr", "Liberation Sans"},
                 {"Times New Roman CYR", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},
                 {"Liberation Serif", "Liberation Serif"}};
    for (const auto& c : cases) {
        const QString wanted = QString::fromLatin1(c.wanted);
        QString base = wanted;
        // " Cyr" is four characters with its space and is matched without regard to case, so
        // "Times New Roman CYR" becomes "Times New Roman".
        if (base.endsWith(QLatin1String(" Cyr"), Qt::CaseInsensitive))
            base.chop(4);
        // If the real family is installed it is expected instead of the twin, so the test holds on
        // machines with and without the Windows fonts.
        const QString expected =
            QFontDatabase::hasFamily(base) ? base : QString::fromLatin1(c.twin);
        EXPECT_EQ(installedFamily(wanted), expected) << c.wanted;
    }
}

// A round rectangle is a rounded shape over its shadow; a check box a frame with a cross.
TEST(OutsideTemplates, RoundRectanglesAndCheckBoxes) {
    // The band's data set is named "1" and no data is passed. The four shapes counted below show
    // that the band prints exactly once.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 60, 0,
                  dataSet(QStringLiteral("1")))
            .object(QStringLiteral("<Name Value=\"Round\"/><Typ Value=\"gtAddIn\"/><ClassName "
                                   "Value=\"TfrRoundRectView\"/>"
                                   "<Size><Left Value=\"10\"/><Top Value=\"0\"/><Width "
                                   "Value=\"100\"/><Height Value=\"40\"/></Size>"
                                   "<FillColor Value=\"clYellow\"/><Frames><FrameBorders "
                                   "Value=\"frbLeft,frbTop,frbRight,frbBottom\"/></Frames>"
                                   "<Data><Memo Value=\"Okvir\"/><ShadowColor "
                                   "Value=\"clGray\"/><ShadowWidth Value=\"6\"/>"
                                   "<RoundRect Value=\"1\"/></Data>"))
            .object(QStringLiteral("<Name Value=\"Yes\"/><Typ Value=\"gtAddIn\"/><ClassName "
                                   "Value=\"TfrCheckBoxView\"/>"
                                   "<Size><Left Value=\"200\"/><Top Value=\"0\"/><Width "
                                   "Value=\"20\"/><Height Value=\"20\"/></Size>"
                                   "<Data><Memo Value=\"[1+0]\"/></Data>"))
            .object(QStringLiteral(
                "<Name Value=\"No\"/><Typ Value=\"gtAddIn\"/><ClassName Value=\"TfrCheckBoxView\"/>"
                "<Size><Left Value=\"300\"/><Top Value=\"0\"/><Width Value=\"20\"/><Height "
                "Value=\"20\"/></Size>"
                "<Data><Checked Value=\"0\"/></Data>"))
            .bytes();
    // The Yes box gets its state from the memo: [1+0] evaluates to 1 and counts as checked. The No
    // box has no memo and is switched off by its Checked value of 0.
    const PreparedReport r = test::run(lrf, nullptr);
    ASSERT_EQ(r.pages.size(), 1u);
    // Copied into a local because shapes keeps pointers to the page's items, and those must stay
    // valid until the last check.
    const PreparedPage page = r.pages[0];
    std::vector<const PreparedItem*> shapes;
    for (const auto& item : page.items)
        if (item.kind == PreparedItem::Kind::Shape)
            shapes.push_back(&item);
    // Shadow, box, then the checked box's two diagonals; the unchecked one has none.
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0]->shape, ShapeType::RoundRect);
    // The shadow is as large an offset as its width, 6 to the right and 6 down. It comes first in
    // the list, so the box is painted over it.
    EXPECT_EQ(shapes[0]->rect.topLeft() - shapes[1]->rect.topLeft(), QPointF(6, 6));
    EXPECT_EQ(shapes[0]->fill, QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(shapes[1]->shape, ShapeType::RoundRect);
    EXPECT_EQ(shapes[1]->fill, QColor(Qt::yellow));
    EXPECT_EQ(shapes[2]->shape, ShapeType::Diagonal1);
    EXPECT_EQ(shapes[3]->shape, ShapeType::Diagonal2);
    // The round rectangle starts at 10, so a left edge of at least 200 shows that the diagonal
    // belongs to a check box.
    EXPECT_GE(shapes[2]->rect.left(), 200);
    EXPECT_TRUE(test::itemWithText(r, 0, QStringLiteral("Okvir")));
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(u'\n').toStdString();
}

// A picture bound to a binary field shows each row's image; text that is no image is
// listed and the report goes on.
TEST(OutsideTemplates, PictureFromABinaryField) {
    // An uneven 4 by 3 size makes the decoded picture easy to tell from an empty one and from one
    // with its sides swapped.
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    MemoryDataSet ds({QStringLiteral("Slike")}, {QStringLiteral("FOTO")});
    // Three forms of the same field: raw PNG bytes, the same bytes as upper-case hex text, and
    // text that is no picture at all.
    ds.addRow({Value(Bytes{png})});
    ds.addRow({Value(QString::fromLatin1(png.toHex().toUpper()))});
    ds.addRow({Value(QStringLiteral("nije slika"))});
    // The quotes in the field name are written as entities by hand, since object() inserts its XML
    // without escaping.
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 40, 0,
                  dataSet(QStringLiteral("Slike")))
            .object(QStringLiteral("<Name Value=\"Photo\"/><Typ Value=\"gtPicture\"/>"
                                   "<Size><Left Value=\"10\"/><Top Value=\"0\"/><Width "
                                   "Value=\"40\"/><Height Value=\"30\"/></Size>"
                                   "<Data><Memo Value=\"[Slike.&quot;FOTO&quot;]\"/></Data>"))
            .bytes();
    const PreparedReport r = runOn(lrf, {&ds});
    std::vector<QSize> sizes;
    for (const auto& item : r.pages.at(0).items)
        if (item.kind == PreparedItem::Kind::Picture)
            sizes.push_back(item.image.size());
    // The bad row still yields a picture item, with an empty image of size 0 by 0, so there is one
    // item per row and the rows after a failure would keep their places.
    EXPECT_EQ(sizes, (std::vector<QSize>{QSize(4, 3), QSize(4, 3), QSize(0, 0)}));
    EXPECT_TRUE(listed(r, QStringLiteral("Photo: slika iz polja")))
        << r.warnings.join(u'\n').toStdString();
}

// A byte that is not UTF-8 is reported where it is, not where the reader's chunk began.
TEST(OutsideTemplates, BadUtf8PointsAtTheByte) {
    QByteArray bytes =
        LrfBuilder().memo(QStringLiteral("M"), 10, 0, 300, 18, QStringLiteral("abc")).bytes();
    bytes.replace("<CONFIG>", "<CONFIG>\n\n\n\n");
    const qsizetype at = bytes.indexOf("abc");
    // Replaces the "b". In UTF-8, 0xE8 opens a three-byte sequence, but the "c" after it is not a
    // continuation byte, so the sequence is invalid.
    bytes[at + 1] = '\xE8'; // "Č" in Windows-1250
    try {
        readTemplate(bytes, QStringLiteral("bad.lrf"));
        // Reached only if the reader takes the damaged input without throwing.
        FAIL() << "accepted";
    } catch (const ReportError& e) {
        const qsizetype lineStart = bytes.lastIndexOf('\n', at) + 1;
        EXPECT_EQ(e.line(), 6);
        // The bad byte is at offset at + 1. Subtracting the start of its line gives a count from
        // 0, and the last + 1 makes the column count from 1. The line holds only ASCII before that
        // byte, so bytes and characters agree.
        EXPECT_EQ(e.column(), at + 1 - lineStart + 1);
        EXPECT_TRUE(e.message().contains(QLatin1String("0xE8"))) << e.message().toStdString();
    }
}
