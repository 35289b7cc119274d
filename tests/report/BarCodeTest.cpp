// Bar-code objects: every type at every angle is drawn and, where zbar reads the type,
// decodes back to its text; codes that cannot be made leave a warning, not a stopped report.
#include "LrfBuilder.h"
#include "report/Paint.h"
#include "report/PreparedFile.h"
#include "report/TemplateReader.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace report::test {
namespace {

// The first test puts 16 types at 4 angles on a grid of 8 by 8 cells. A box is at most 200 units
// long in a cell of 260, so 60 units stay free between neighbouring boxes. decode() takes in 30
// units on each side of a code; a smaller cell or a longer box would bring the next code into the
// picture.
constexpr int kCell = 260;
constexpr int kColumns = 8;
// The order counts: the first test adds its objects in this order and later finds the angle of
// item i as kAngles[i % 4]. The literal 4 there must follow the length of this array.
const int kAngles[] = {0, 90, 180, 270};

// Builds one bar-code object as template XML. arg() fills the lowest marker still left, so the
// calls must keep the order of the markers. The call with four strings fills %6 to %9 in one pass,
// and %10 and %11 count as two-digit markers, not as %1 and a digit. The text goes in last, so a
// percent marker inside it is not replaced by a later value.
QString barCode(const QString& name, int x, int y, int w, int h, const QString& type,
                const QString& text, int angle, bool showText = false, bool checkSum = false,
                const QString& zoom = QStringLiteral("1")) {
    return QStringLiteral("<Name Value=\"%1\"/><ClassName Value=\"TfrBarCodeView\"/>"
                          "<Typ Value=\"gtAddIn\"/><Size><Left Value=\"%2\"/><Top Value=\"%3\"/>"
                          "<Width Value=\"%4\"/><Height Value=\"%5\"/></Size><Flags Value=\"1\"/>"
                          "<BarCode BarType=\"%6\" ShowText=\"%7\" CheckSum=\"%8\" Zoom=\"%9\" "
                          "Angle=\"%10\"/><Data><Memo Value=\"%11\"/></Data>")
        .arg(name)
        .arg(x)
        .arg(y)
        .arg(w)
        .arg(h)
        .arg(type, showText ? QStringLiteral("1") : QStringLiteral("0"),
             checkSum ? QStringLiteral("1") : QStringLiteral("0"), zoom)
        .arg(angle)
        .arg(attr(text));
}

// The page is far larger than the grid, whose last cell starts at 40 + 7 * 260 = 1860, so the
// codes stay on page 0, the one page these tests look at.
LrfBuilder sheet() {
    LrfBuilder b;
    b.pageProps(QStringLiteral("<PgSize Value=\"256\"/><Width Value=\"6000\"/>"
                               "<Height Value=\"6000\"/><Margins><left Value=\"0\"/>"
                               "<Top Value=\"0\"/><Right Value=\"0\"/><Bottom Value=\"0\"/>"
                               "</Margins>"));
    return b;
}

// The page region around `box` (layout units) at 8 pixels per unit, decoded by zbarimg.
QString decode(const PreparedReport& r, const QRectF& box, const QString& folder) {
    constexpr double scale = 8;
    // A bar-code reader needs blank space around the bars. With 30 units added on each side, a box
    // of 200 by 50 becomes 260 by 110 units, an image of 2080 by 880 pixels.
    const QRectF area = box.adjusted(-30, -30, 30, 30);
    QImage img(area.size().toSize() * scale, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter has a block of its own so that it has ended before the image is saved.
        QPainter p(&img);
        const QSize units = r.pages[0].sizeUnits;
        // The target is the whole page, enlarged and shifted so that the corner of the area falls
        // on pixel 0,0; the image edge clips the rest. For a box at 40,40 the area starts at
        // 10,10, so the page starts at -80,-80.
        paintPage(r, 0, p,
                  QRectF(-area.left() * scale, -area.top() * scale, units.width() * scale,
                         units.height() * scale));
    }
    const QString png = folder + QStringLiteral("/code.png");
    img.save(png);
    // zbarimg must be on the PATH. If it does not start or finds no code, the output is empty and
    // the caller's comparison with the expected text fails.
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
    zbar.waitForFinished(30000);
    QString out = QString::fromUtf8(zbar.readAllStandardOutput());
    // zbarimg ends each symbol it reads with a line feed and only the last one is removed, so a
    // second code in the picture still shows up as a mismatch.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace

TEST(BarCode, EveryTypeAtEveryAngleIsDrawnAndReadsBack) {
    struct Type {
        const char* name;
        QString text;
        QString decoded; // empty: zbar does not read this type
        bool checkSum;
    };
    // The EAN texts come without their check digit and are expected back with it. For 590123412345
    // the weights 1 and 3 give a sum of 83, so 7 completes it to 90; for 5512345 the weights 3 and
    // 1 give 53, and again 7 is missing.
    const Type types[] = {
        {"bcCode_2_5_interleaved", QStringLiteral("1234567890"), QStringLiteral("1234567890"),
         false},
        {"bcCode_2_5_industrial", QStringLiteral("123456"), {}, true},
        {"bcCode_2_5_matrix", QStringLiteral("123456"), {}, false},
        {"bcCode39", QStringLiteral("TLX-39"), QStringLiteral("TLX-39"), false},
        {"bcCode39Extended", QStringLiteral("TLX"), QStringLiteral("TLX"), false},
        {"bcCode128A", QStringLiteral("TLX-A"), QStringLiteral("TLX-A"), false},
        {"bcCode128B", QStringLiteral("Tlx-b"), QStringLiteral("Tlx-b"), false},
        {"bcCode128C", QStringLiteral("12345678"), QStringLiteral("12345678"), false},
        {"bcCode93", QStringLiteral("TLX93"), QStringLiteral("TLX93"), false},
        {"bcCode93Extended", QStringLiteral("TLX"), QStringLiteral("TLX"), false},
        {"bcCodeMSI", QStringLiteral("123456"), {}, true},
        {"bcCodePostNet", QStringLiteral("11000"), {}, false},
        {"bcCodeCodabar", QStringLiteral("A40156B"), QStringLiteral("A40156B"), false},
        {"bcCodeEAN8", QStringLiteral("5512345"), QStringLiteral("55123457"), true},
        {"bcCodeEAN13", QStringLiteral("590123412345"), QStringLiteral("5901234123457"), true},
        {"bcCodeQR", QStringLiteral("K:PR|V:01|N:ŠĐČĆŽ šđčćž"),
         QStringLiteral("K:PR|V:01|N:ŠĐČĆŽ šđčćž"), false},
    };
    LrfBuilder b = sheet();
    int cell = 0;
    for (const auto& t : types) {
        for (int angle : kAngles) {
            // Cells fill row by row: cell 13 is column 5 of row 1, so it starts at x = 40 + 5 *
            // 260 = 1340 and y = 40 + 260 = 300.
            const int x = 40 + cell % kColumns * kCell;
            const int y = 40 + cell / kColumns * kCell;
            const bool qr = QLatin1String(t.name) == QLatin1String("bcCodeQR");
            const bool across = angle == 90 || angle == 270;
            // At 90 and 270 degrees the box is turned as well, 50 wide and 200 high, while a QR
            // code keeps its square. Text is asked for at 0 and 90 only, so both directions are
            // tried with and without it.
            b.object(barCode(QStringLiteral("Bar%1").arg(cell), x, y,
                             qr       ? 120
                             : across ? 50
                                      : 200,
                             qr       ? 120
                             : across ? 200
                                      : 50,
                             QLatin1String(t.name), t.text, angle, angle < 180, t.checkSum));
            ++cell;
        }
    }
    const Template tpl = readTemplate(b.bytes(), QStringLiteral("codes.lrf"));
    EXPECT_TRUE(tpl.warnings.isEmpty()) << tpl.warnings.join(u'\n').toStdString();
    const PreparedReport r = prepare(tpl, nullptr);
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(u'\n').toStdString();
    ASSERT_EQ(r.pages.size(), 1u);
    // The pointers in codes lead into the items of this local page, so it has to outlive them and
    // stay unchanged.
    const PreparedPage page = r.pages[0];
    std::vector<const PreparedItem*> codes;
    for (const auto& item : page.items)
        if (item.kind == PreparedItem::Kind::BarCode)
            codes.push_back(&item);
    // The loop below knows an item only by its place, so the count must be exact and the items
    // must come in template order: item 6 is types[1] at kAngles[2], which is 180 degrees.
    ASSERT_EQ(codes.size(), std::size(types) * 4);

    QTemporaryDir dir;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const Type& t = types[i / 4];
        const int angle = kAngles[i % 4];
        SCOPED_TRACE(
            QStringLiteral("%1 at %2").arg(QLatin1String(t.name)).arg(angle).toStdString());
        const PreparedItem& code = *codes[i];
        EXPECT_EQ(code.angle, angle);
        EXPECT_FALSE(code.bars.isEmpty());
        // A 1-D code runs along x at 0 and 180 degrees, along y at 90 and 270.
        if (QLatin1String(t.name) != QLatin1String("bcCodeQR")) {
            const bool across = angle == 90 || angle == 270;
            // Only the side across the bars keeps the size of the box. The length follows from the
            // modules, as the zoom test shows, so it is not compared.
            EXPECT_EQ(across ? code.rect.width() : code.rect.height(), 50);
            EXPECT_EQ(code.lines.empty(), angle >= 180); // the text shown or not
        }
        if (!t.decoded.isEmpty()) {
            EXPECT_EQ(decode(r, code.rect, dir.path()), t.decoded);
        }
    }
}

TEST(BarCode, ZoomWidensTheModulesAndTextIsEvaluated) {
    // The boxes are only 10 units wide, too narrow for the code, so a printed width above 40
    // proves that the modules set the width and not the template.
    LrfBuilder b = sheet();
    b.object(barCode(QStringLiteral("One"), 40, 40, 10, 50, QStringLiteral("bcCode39"),
                     QStringLiteral("['AB' + 'C']"), 0));
    b.object(barCode(QStringLiteral("Two"), 40, 140, 10, 50, QStringLiteral("bcCode39"),
                     QStringLiteral("['AB' + 'C']"), 0, false, false, QStringLiteral("2")));
    b.object(barCode(QStringLiteral("Five"), 40, 240, 10, 50, QStringLiteral("bcCode39"),
                     QStringLiteral("['AB' + 'C']"), 0, false, false, QStringLiteral("5")));
    const PreparedReport r = prepare(readTemplate(b.bytes(), QStringLiteral("z.lrf")), nullptr);
    ASSERT_EQ(r.pages[0].items.size(), 3u);
    const double one = r.pages[0].items[0].rect.width();
    EXPECT_GT(one, 40);
    EXPECT_DOUBLE_EQ(r.pages[0].items[1].rect.width(), 2 * one);
    EXPECT_DOUBLE_EQ(r.pages[0].items[2].rect.width(), one); // outside 1..4: LazReport keeps 1
    QTemporaryDir dir;
    // Reading back ABC shows that the bracketed expression was evaluated before it was encoded,
    // and that bars of double width still scan.
    EXPECT_EQ(decode(r, r.pages[0].items[1].rect, dir.path()), QStringLiteral("ABC"));
}

TEST(BarCode, TextThatCannotBeEncodedLeavesAWarningAndTheRestPrints) {
    LrfBuilder b = sheet();
    b.object(barCode(QStringLiteral("LetterInEan"), 40, 40, 10, 50, QStringLiteral("bcCodeEAN13"),
                     QStringLiteral("59012341234X"), 0));
    b.object(barCode(QStringLiteral("WrongCheck"), 40, 140, 10, 50, QStringLiteral("bcCodeEAN13"),
                     QStringLiteral("5901234123458"), 0));
    b.object(barCode(QStringLiteral("LettersIn128C"), 40, 240, 10, 50, QStringLiteral("bcCode128C"),
                     QStringLiteral("12AB"), 0));
    // A blank text is neither an error nor a code: it adds nothing to the four warnings and
    // nothing to the two printed items checked below.
    b.object(barCode(QStringLiteral("Empty"), 40, 340, 10, 50, QStringLiteral("bcCode39"),
                     QStringLiteral(" "), 0));
    // The type is one the loader does not know. The text has letters, which a UPC code could not
    // hold, so it can print only because Code 39 takes the place of the type.
    b.object(barCode(QStringLiteral("Good"), 40, 440, 10, 50, QStringLiteral("bcCodeUPC_A"),
                     QStringLiteral("OK"), 0));
    b.memo(QStringLiteral("After"), 40, 540, 200, 20, QStringLiteral("posle"));
    const Template tpl = readTemplate(b.bytes(), QStringLiteral("bad.lrf"));
    // A bad text is not noticed while loading; only the unknown type is. The other three warnings
    // need prepare(), which evaluates and encodes the text.
    ASSERT_EQ(tpl.warnings.size(), 1);
    EXPECT_TRUE(tpl.warnings[0].startsWith(QLatin1String("Good: nepoznata vrsta bar-koda")));
    const PreparedReport r = prepare(tpl, nullptr);
    // The loader's warning comes first, then what preparation left out.
    ASSERT_EQ(r.warnings.size(), 4) << r.warnings.join(u'\n').toStdString();
    EXPECT_EQ(r.warnings[0], tpl.warnings[0]);
    EXPECT_TRUE(r.warnings[1].startsWith(QStringLiteral("LetterInEan: bar-kod nije odštampan")))
        << r.warnings[1].toStdString();
    EXPECT_TRUE(r.warnings[2].startsWith(QLatin1String("WrongCheck: ")));
    EXPECT_TRUE(r.warnings[3].startsWith(QLatin1String("LettersIn128C: ")));
    // What remains: the unknown type printed as Code 39, and the memo.
    ASSERT_EQ(r.pages[0].items.size(), 2u);
    EXPECT_EQ(r.pages[0].items[0].kind, PreparedItem::Kind::BarCode);
    EXPECT_EQ(texts(r, 0), QStringList{QStringLiteral("posle")});
}

TEST(BarCode, PreparedFileKeepsTheBars) {
    LrfBuilder b = sheet();
    b.object(barCode(QStringLiteral("Q"), 40, 40, 120, 120, QStringLiteral("bcCodeQR"),
                     QStringLiteral("TALUPEX"), 90));
    const PreparedReport r = prepare(readTemplate(b.bytes(), QStringLiteral("q.lrf")), nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.tpr"));
    savePrepared(r, path);
    // The bars come back from the file as they were saved, and the last check paints from the
    // loaded report alone, so what the painter needs must be in the file too.
    const PreparedReport back = loadPrepared(path);
    ASSERT_EQ(back.pages[0].items.size(), 1u);
    EXPECT_EQ(back.pages[0].items[0].bars, r.pages[0].items[0].bars);
    EXPECT_EQ(back.pages[0].items[0].angle, 90);
    EXPECT_EQ(decode(back, back.pages[0].items[0].rect, dir.path()), QStringLiteral("TALUPEX"));
}

} // namespace report::test
