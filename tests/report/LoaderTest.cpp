/*
 * Feeds small templates, built by LrfBuilder or written as raw XML, to readTemplate and checks the
 * Template it returns or the ReportError it throws. Each test makes its own input and shares no
 * state, so their order is free. Inputs that must be refused mostly pass through loadError, which
 * reduces the exception to its message. Inputs that must load are inspected page by page, since
 * damage inside a template often ends in a default value or a warning instead of an error.
 */
#include "LrfBuilder.h"
#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using report::test::LrfBuilder;

namespace {

// Returns the message of the ReportError, or the marker "<loaded>" when nothing was thrown, so a
// template that loads by mistake shows up as a text mismatch. Any other exception type passes
// through and fails the calling test.
QString loadError(const QByteArray& bytes) {
    try {
        readTemplate(bytes, QStringLiteral("bad.lrf"));
    } catch (const ReportError& e) {
        return e.message();
    }
    return QStringLiteral("<loaded>");
}

// The result refers into t, so the Template must be a named variable that outlives it, not a
// temporary. Only the first page is searched, and a missing kind throws, which ends the test
// instead of handing back a dangling or default object.
const TemplateObject& firstOfKind(const Template& t, ObjectKind k) {
    for (const auto& v : t.pages.at(0).objects)
        if (v.kind == k)
            return v;
    throw std::runtime_error("no such object");
}

} // namespace

TEST(Loader, ExactErrorTexts) {
    // The colon form belongs to a template whose version element or its Value is absent. A version
    // that is present but too high, 32 here, gives the bare sentence, and an unknown class adds
    // its name after a line break.
    const QString invalid = QStringLiteral("Error while loading report: Invalid report format");
    const struct {
        const char* xml;
        QString expected;
    } cases[] = {
        {"<CONFIG/>", invalid},
        {"<CONFIG><LazReport><Title Value=\"x\"/></LazReport></CONFIG>", invalid},
        {"<CONFIG><LazReport><Version/></LazReport></CONFIG>", invalid},
        {"<CONFIG><LazReport><Version Value=\"32\"/></LazReport></CONFIG>",
         QStringLiteral("Error while loading report")},
        {"<CONFIG><LazReport><Version Value=\"31\"/><Pages><PageCount Value=\"1\"/><Page1>"
         "<ObjectCount Value=\"1\"/><Object1><Typ Value=\"gtAddIn\"/>"
         "<ClassName Value=\"TfrNoSuchView\"/></Object1></Page1></Pages></LazReport></CONFIG>",
         QStringLiteral("Error while loading report\nClass Object \"TfrNoSuchView\" not found")},
        {"<CONFIG><LazReport><Version Value=\"31\"/><Pages><PageCount Value=\"1\"/><Page1>"
         "<ClassName Value=\"TfrPageOdd\"/></Page1></Pages></LazReport></CONFIG>",
         QStringLiteral("Error while loading report\nClass Object \"TfrPageOdd\" not found")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadError(QByteArray(c.xml)), c.expected) << c.xml;
}

TEST(Loader, XmlErrorsNameFileAndPlace) {
    try {
        readTemplate(QByteArray("<CONFIG>\n<LazReport>\n  <Version Value=31/>\n"),
                     QStringLiteral("cut.lrf"));
        // Reaching this point means no exception came; without it the test would pass silently, as
        // all the other checks sit in the handler.
        FAIL() << "truncated XML loaded";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("cut.lrf"))) << e.message().toStdString();
        EXPECT_EQ(e.file(), QStringLiteral("cut.lrf"));
        // The unquoted 31 stands on the third line of the input, after two line breaks. The column
        // is only required to be positive, so the test doesn't depend on where exactly the parser
        // stops.
        EXPECT_EQ(e.line(), 3);
        EXPECT_GT(e.column(), 0);
    }
    const QString wrongRoot = loadError("<?xml version=\"1.0\"?><ROOT><LazReport/></ROOT>");
    EXPECT_TRUE(wrongRoot.contains(QLatin1String("bad.lrf")));
    EXPECT_TRUE(wrongRoot.contains(QLatin1String("wrong root element")));
    // Case matters for the root, as for every path segment.
    EXPECT_TRUE(loadError("<config><LazReport><Version Value=\"31\"/></LazReport></config>")
                    .contains(QLatin1String("wrong root element")));
}

TEST(Loader, MissingFileIsAnError) {
    EXPECT_THROW(loadTemplate(QStringLiteral("/nonexistent/dir/x.lrf")), ReportError);
}

TEST(Loader, VersionAndVisibilityQuirks) {
    // Unparsable versions read as the oldest one and load.
    EXPECT_NO_THROW(readTemplate(LrfBuilder().version(QStringLiteral("abc")).bytes(), {}));
    // Version-24 files write Visible="1": not a boolean, so the default (visible) holds.
    const QString hidden = QStringLiteral("<Visible Value=\"1\"/>");
    // M1 and M2 differ only in the Visible value. M2 proves that the element is read at all, so M1
    // staying visible comes from rejecting "1" and not from ignoring the property.
    Template t =
        readTemplate(LrfBuilder()
                         .version(QStringLiteral("24"))
                         .memo(QStringLiteral("M1"), 0, 0, 10, 10, QStringLiteral("x"), hidden)
                         .memo(QStringLiteral("M2"), 0, 0, 10, 10, QStringLiteral("x"),
                               QStringLiteral("<Visible Value=\"false\"/>"))
                         .bytes(),
                     {});
    EXPECT_TRUE(t.pages[0].objects[0].visible);
    EXPECT_FALSE(t.pages[0].objects[1].visible);
    // Versions 28 and 29 stored "print child if invisible" as $80.
    for (const auto& [version, expected] :
         {std::pair{"29", 0x100 | 0x30}, std::pair{"31", 0x80 | 0x30}}) {
        // The input flags 0xB0 are 0x80 | 0x30. Version 29 must move the 0x80 bit to 0x100 and
        // keep 0x30, giving 0x130, while version 31 must leave 0xB0 untouched.
        Template b =
            readTemplate(LrfBuilder()
                             .version(QLatin1String(version))
                             .band(QStringLiteral("B"), QStringLiteral("btMasterData"), 0, 10, 0xB0)
                             .bytes(),
                         {});
        EXPECT_EQ(b.pages[0].objects[0].flags, expected) << version;
    }
}

TEST(Loader, CrLfAndLfTextGiveTheSameLines) {
    for (const char* sep : {"&#xD;&#xA;", "&#xA;", "&#xD;"}) {
        // Both %1 markers are filled by the one arg call. The text ends with a separator, yet two
        // lines are expected, so a trailing break must not add an empty third line.
        const QString memo = QStringLiteral("Prvi red%1Drugi red%1").arg(QLatin1String(sep));
        QString xml =
            LrfBuilder().memo(QStringLiteral("M"), 0, 0, 10, 10, QStringLiteral("@")).xml();
        // The character references are put into the finished XML so that they reach the parser
        // exactly as written. A literal line break wouldn't do, because XML turns one inside an
        // attribute value into a space.
        xml.replace(QStringLiteral("Value=\"@\""), QStringLiteral("Value=\"%1\"").arg(memo));
        const Template t = readTemplate(xml.toUtf8(), {});
        EXPECT_EQ(t.pages[0].objects[0].memo,
                  (QStringList{QStringLiteral("Prvi red"), QStringLiteral("Drugi red")}))
            << sep;
    }
}

TEST(Loader, MarginsUseLowerCaseLeft) {
    // The lambda returns Margins by value, which copies it out before the temporary Template is
    // destroyed.
    const auto margins = [](const char* xml) {
        return readTemplate(LrfBuilder().pageProps(QLatin1String(xml)).bytes(), {})
            .pages[0]
            .margins;
    };
    const Margins m =
        margins("<Margins><left Value=\"54\"/><Top Value=\"36\"/><Right Value=\"18\"/>"
                "<Bottom Value=\"9\"/></Margins>");
    EXPECT_EQ(m.left, 54);
    EXPECT_EQ(m.top, 36);
    EXPECT_EQ(m.right, 18);
    EXPECT_EQ(m.bottom, 9);
    // Capitalised Left is a different element name here and is ignored, so the margin stays at 0
    // instead of becoming 54.
    EXPECT_EQ(margins("<Margins><Left Value=\"54\"/></Margins>").left, 0);
}

TEST(Loader, PageGeometryFromPaperCode) {
    const struct {
        int code;
        bool landscape;
        int w, h;
    } cases[] = {
        {9, false, 752, 1071}, {9, true, 1064, 758},  {1, false, 773, 1008},
        {1, true, 1001, 779},  {11, false, 530, 758}, {11, true, 752, 534},
    };
    for (const auto& c : cases) {
        // Width and Height of 1 are decoys: with a known paper code the size must come from the
        // code alone. Landscape isn't a plain swap either, as code 9 gives 752 x 1071 upright but
        // 1064 x 758 turned.
        const QString props =
            QStringLiteral("<PgSize Value=\"%1\"/><Width Value=\"1\"/><Height Value=\"1\"/>"
                           "<Orientation Value=\"%2\"/>")
                .arg(c.code)
                .arg(c.landscape ? QLatin1String("poLandscape") : QLatin1String("poPortrait"));
        const Page p = readTemplate(LrfBuilder().pageProps(props).bytes(), {}).pages[0];
        EXPECT_EQ(p.sizeUnits, QSize(c.w, c.h)) << c.code << " landscape " << c.landscape;
    }
    // Custom paper: stored points, or A4 when the stored size is garbage.
    const auto custom = [](const char* props) {
        return readTemplate(LrfBuilder().pageProps(QLatin1String(props)).bytes(), {})
            .pages[0]
            .sizeUnits;
    };
    // 842 pt is 297.04 mm, a hair over A4's 297.
    EXPECT_EQ(custom("<PgSize Value=\"256\"/><Width Value=\"595\"/><Height Value=\"842\"/>"),
              QSize(752, 1072));
    // A stored size of 1 x 1 is too small to be believed and 2100 x 2970 points is too large. Both
    // fall back to 752 x 1071, the size paper code 9 gives.
    EXPECT_EQ(custom("<PgSize Value=\"256\"/><Width Value=\"1\"/><Height Value=\"1\"/>"),
              QSize(752, 1071));
    EXPECT_EQ(custom("<PgSize Value=\"256\"/><Width Value=\"2100\"/><Height Value=\"2970\"/>"),
              QSize(752, 1071));
}

TEST(Loader, ObjectsWithTheirProperties) {
    const Template t = readTemplate(
        LrfBuilder()
            .memo(
                QStringLiteral("M"), 10, 20, 30, 40, QStringLiteral("x"),
                QStringLiteral(
                    "<Font><Name Value=\"helvetica [urw]\"/><Size Value=\"12\"/>"
                    "<Color Value=\"$000000FF\"/><Style Value=\"fsBold,fsItalic\"/></Font>"
                    "<Alignment Value=\"taCenter\"/><Layout Value=\"tlBottom\"/><Angle "
                    "Value=\"90\"/>"
                    "<Frames><FrameBorders Value=\"frbLeft,frbBottom\"/><FrameWidth Value=\"1.5\"/>"
                    "<FrameStyle Value=\"frsDash\"/></Frames>"))
            .object(QStringLiteral("<Typ Value=\"4\"/><Size><Left Value=\"5\"/></Size>"))
            .object(QStringLiteral("<Typ Value=\"gtAddIn\"/><ClassName Value=\"TfrShapeView\"/>"
                                   "<ShapeType Value=\"frstEllipse\"/>"))
            .object(QStringLiteral("<Typ Value=\"gtAddIn\"/><ClassName Value=\"TfrBarcodeView\"/>"))
            .object(QStringLiteral("<Typ Value=\"gtAddIn\"/><ClassName Value=\"TlrCrossView\"/>"))
            .bytes(),
        {});
    // This reference and bar below point into t, which lives to the end of the test.
    const TemplateObject& m = firstOfKind(t, ObjectKind::Memo);
    EXPECT_EQ(m.rect, QRect(10, 20, 30, 40));
    // The bracketed suffix and the space before it are cut from the stored name "helvetica [urw]".
    EXPECT_EQ(m.text.font.family, QStringLiteral("helvetica"));
    EXPECT_EQ(m.text.font.size, 12);
    // The stored colour keeps red in its lowest byte, so $000000FF is red, where an RRGGBB reading
    // would make it blue.
    EXPECT_EQ(m.text.font.color, QColor(Qt::red));
    EXPECT_TRUE(m.text.font.bold && m.text.font.italic && !m.text.font.underline);
    EXPECT_EQ(m.text.align, HAlign::Center);
    EXPECT_EQ(m.text.layout, VAlign::Bottom);
    EXPECT_TRUE(m.text.rotated);
    EXPECT_TRUE(m.frame.left && m.frame.bottom && !m.frame.top && !m.frame.right);
    EXPECT_DOUBLE_EQ(m.frame.width, 1.5);
    EXPECT_EQ(m.frame.style, FrameStyle::Dash);
    // The memo gives no fill colour, and that must stay an invalid QColor instead of turning into
    // black or white.
    EXPECT_FALSE(m.fill.isValid());
    // This object gives its type as the number 4 instead of a name and stores only Left; both must
    // be accepted.
    EXPECT_EQ(firstOfKind(t, ObjectKind::Line).rect.left(), 5);
    EXPECT_EQ(firstOfKind(t, ObjectKind::Shape).shape, ShapeType::Ellipse);
    // A bar code in the other spelling, with LazReport's defaults; the cross-tab is skipped.
    const TemplateObject& bar = firstOfKind(t, ObjectKind::BarCode);
    EXPECT_EQ(bar.barcode.type, BarType::Code39);
    EXPECT_TRUE(bar.barcode.showText && bar.barcode.checkSum);
    EXPECT_EQ(bar.barcode.angle, 0);
    // Five objects go in and four come out: the cross-tab is dropped with one warning, whereas an
    // unknown add-in class stops the whole load.
    EXPECT_EQ(t.pages[0].objects.size(), 4u);
    EXPECT_EQ(t.warnings.size(), 1);
}

TEST(Loader, PicturesDecodeOrAreSkipped) {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // Size and data are separate arguments so that a case can declare a length that its hex digits
    // don't have.
    const auto picture = [&](qsizetype size, const QByteArray& hex) {
        return QStringLiteral("<Typ Value=\"gtPicture\"/><Flags Value=\"5\"/><Picture><Type "
                              "Value=\"255\" Ext=\"png\"/>"
                              "<Size Value=\"%1\"/><Data Value=\"%2\"/></Picture>")
            .arg(size)
            .arg(QString::fromLatin1(hex));
    };
    const QByteArray hex = png.toHex().toUpper();
    // The first picture is intact. The second keeps the full declared size with half the digits,
    // the third declares 1 << 30 bytes for the same small data, and the fourth has a matching size
    // of 4 but no decodable image.
    const Template t = readTemplate(LrfBuilder()
                                        .object(picture(png.size(), hex))
                                        .object(picture(png.size(), hex.left(hex.size() / 2)))
                                        .object(picture(1 << 30, hex))
                                        .object(picture(4, "FFD8FFE0"))
                                        .bytes(),
                                    {});
    // A bad picture costs only its image: the object stays in the list with a null picture, so
    // later indexes don't shift, and each of the three adds one warning.
    ASSERT_EQ(t.pages[0].objects.size(), 4u);
    EXPECT_EQ(t.pages[0].objects[0].picture.size(), QSize(4, 3));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(t.pages[0].objects[static_cast<std::size_t>(i)].picture.isNull()) << i;
    EXPECT_EQ(t.warnings.size(), 3);
}

TEST(Loader, HostileNumbersAreClamped) {
    const Template t = readTemplate(
        LrfBuilder()
            .pagesProps(QStringLiteral("<PageCount Value=\"2147483647\"/>"))
            .memo(QStringLiteral("M"), 0, 0, 10, 10, QStringLiteral("x"),
                  QStringLiteral("<Font><Size Value=\"99999999999\"/></Font>"))
            .object(QStringLiteral(
                "<Typ Value=\"0\"/><Size><Left Value=\"$7FFFFFFF\"/><Width Value=\"-500\"/>"
                "<Height Value=\"99999999\"/></Size>"))
            .bytes(),
        {});
    // Index 1 is the raw object, after the memo at index 0. $7FFFFFFF is the largest 32-bit int,
    // so without a cap adding a width to it would overflow.
    const TemplateObject& big = t.pages[0].objects[1];
    EXPECT_LE(big.rect.left(), 100000);
    EXPECT_EQ(big.rect.width(), 0);
    EXPECT_LE(big.rect.height(), 100000);
    // 99999999999 doesn't fit in 32 bits. The font size then becomes 10 and isn't clamped to some
    // largest size.
    EXPECT_EQ(t.pages[0].objects[0].text.font.size, 10);
}

TEST(Loader, DialogPagesAndInvisiblePages) {
    const QByteArray xml =
        "<CONFIG><LazReport><Version Value=\"31\"/><Pages><PageCount Value=\"3\"/>"
        "<Page1><ClassName Value=\"TfrPageDialog\"/></Page1>"
        "<Page2><Visible Value=\"False\"/></Page2><Page3/></Pages></LazReport></CONFIG>";
    const Template t = readTemplate(xml, {});
    // The dialog page is left out, so Page2 moves to index 0 and Page3 to index 1. An invisible
    // page is kept with its flag cleared, and Page3, which has no Visible element, counts as
    // visible.
    ASSERT_EQ(t.pages.size(), 2u);
    EXPECT_FALSE(t.pages[0].visible);
    EXPECT_TRUE(t.pages[1].visible);
}

TEST(Loader, TemplatesBeyondTheLimitsAreRefused) {
    // A 50 MB memo and 100,000 objects took minutes and gigabytes; the limits refuse both
    // shapes at their first step over.
    const QString bigMemo(static_cast<qsizetype>(kMaxTemplateBytes), QLatin1Char('x'));
    // The memo text alone fills the whole byte limit, so the XML around it puts the document over.
    // The expected text spells out 4 MB, and the next one 10000, so changing either constant means
    // changing its message here.
    EXPECT_EQ(loadError(LrfBuilder().memo(QStringLiteral("M"), 0, 0, 10, 10, bigMemo).bytes()),
              QStringLiteral("Error while loading report: šablon je veći od 4 MB"));
    LrfBuilder many;
    // The <= makes one object more than allowed. The memos must stay short: 10001 of them have to
    // fit under the byte limit, about 400 bytes each, or the size error would come first.
    for (int i = 0; i <= kMaxTemplateObjects; ++i)
        many.memo(QStringLiteral("M%1").arg(i), 0, 0, 10, 10, QStringLiteral("x"));
    EXPECT_EQ(loadError(many.bytes()),
              QStringLiteral("Error while loading report\nšablon ima više od 10000 objekata"));

    // Up to the limits a template loads.
    LrfBuilder most;
    for (int i = 0; i < kMaxTemplateObjects; ++i)
        most.memo(QStringLiteral("M%1").arg(i), 0, 0, 10, 10, QStringLiteral("x"));
    EXPECT_EQ(readTemplate(most.bytes(), {}).pages[0].objects.size(),
              static_cast<std::size_t>(kMaxTemplateObjects));
    // The 4096 bytes left free make room for the XML around the memo. The text is ASCII, so its
    // length in characters equals its length in bytes.
    const QString largeMemo(static_cast<qsizetype>(kMaxTemplateBytes) - 4096, QLatin1Char('y'));
    // Joining the lines with nothing between them gives the full length back, which shows that the
    // text wasn't cut, however the reader splits it.
    EXPECT_EQ(
        readTemplate(LrfBuilder().memo(QStringLiteral("M"), 0, 0, 10, 10, largeMemo).bytes(), {})
            .pages[0]
            .objects[0]
            .memo.join(QString())
            .size(),
        largeMemo.size());
}
