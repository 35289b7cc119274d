/*
 * Builds a TemplateObject from the XML node of one design-page object. The properties common to
 * all kinds are read first, which also gives later warnings a name to show; then the type number
 * picks the kind, and add-ins are told apart by class name. Numbers that size or place things are
 * clamped or replaced by a default as they are read, so odd input changes the look but does not
 * stop the report. What cannot be printed is dropped or simplified, mostly with a line in the
 * warnings list, while an unknown add-in class throws.
 */
#include "report/ObjectReader.h"

#include "report/ReportError.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace report::detail {
namespace {

// With positions and sizes held to this range, a left edge plus a width is at most 200000, far
// from overflowing an int.
constexpr int kMaxCoord = 100000;
constexpr int kMaxFontSize = 500;
constexpr int kMaxGap = 1000;
// Embedded pictures larger than this are not photographs of a stamp; refuse them.
constexpr int kMaxPictureBytes = 32 * 1024 * 1024;

// Finds the text in a list of names and turns its index into the enum value, so each list must
// stand in the order of its enum: "tlCenter" is at index 1 and becomes the VAlign with value 1.
// The comparison is case-sensitive. Absent and unknown text both give the fallback, and the caller
// cannot tell which it was.
template <typename E, std::size_t N>
E enumByName(const std::optional<QString>& text, const std::array<const char*, N>& names,
             E fallback) {
    if (!text)
        return fallback;
    for (std::size_t i = 0; i < N; ++i)
        if (*text == QLatin1String(names[i]))
            return static_cast<E>(i);
    return fallback;
}

// Position is meaning here: inserting or moving a name shifts the band type of every name after
// it, so change this list and BandType together.
const std::array<const char*, 23> kBandTypes{"btReportTitle",
                                             "btReportSummary",
                                             "btPageHeader",
                                             "btPageFooter",
                                             "btMasterHeader",
                                             "btMasterData",
                                             "btMasterFooter",
                                             "btDetailHeader",
                                             "btDetailData",
                                             "btDetailFooter",
                                             "btSubDetailHeader",
                                             "btSubDetailData",
                                             "btSubDetailFooter",
                                             "btOverlay",
                                             "btColumnHeader",
                                             "btColumnFooter",
                                             "btGroupHeader",
                                             "btGroupFooter",
                                             "btCrossHeader",
                                             "btCrossData",
                                             "btCrossFooter",
                                             "btChild",
                                             "btNone"};
const std::array<const char*, 6> kFrameStyles{"frsSolid",   "frsDash",       "frsDot",
                                              "frsDashDot", "frsDashDotDot", "frsDouble"};
const std::array<const char*, 3> kAligns{"taLeftJustify", "taRightJustify", "taCenter"};
const std::array<const char*, 3> kLayouts{"tlTop", "tlCenter", "tlBottom"};
const std::array<const char*, 6> kShapes{"frstRectangle", "frstRoundRect", "frstEllipse",
                                         "frstTriangle",  "frstDiagonal1", "frstDiagonal2"};
const std::array<const char*, 6> kTypNames{"gtMemo",      "gtPicture", "gtBand",
                                           "gtSubReport", "gtLine",    "gtAddIn"};

// The index becomes a BarType, so the order must follow that enum. readBarCode also relies on
// Code39 and Qr being different values to recognise unknown names.
const std::array<const char*, 16> kBarTypes{"bcCode_2_5_interleaved",
                                            "bcCode_2_5_industrial",
                                            "bcCode_2_5_matrix",
                                            "bcCode39",
                                            "bcCode39Extended",
                                            "bcCode128A",
                                            "bcCode128B",
                                            "bcCode128C",
                                            "bcCode93",
                                            "bcCode93Extended",
                                            "bcCodeMSI",
                                            "bcCodePostNet",
                                            "bcCodeCodabar",
                                            "bcCodeEAN8",
                                            "bcCodeEAN13",
                                            "bcCodeQR"};

// Add-ins LazReport ships whose output this engine leaves out.
const std::array<const char*, 14> kSkippedAddIns{
    "TlrCrossView", "TlrLabel",       "TlrEdit",    "TlrButtonPanel", "TLRFormStorage",
    "TLRSQLQuery",  "TLRDbf",         "TlrButton",  "TlrComboBox",    "TlrMemo",
    "TlrCheckBox",  "TlrRadioButton", "TlrListBox", "TlrDateEdit"};

// Add-in properties written through RTTI store booleans as 0/1; older writers as True/False.
bool rttiBool(const std::optional<QString>& text, bool fallback) {
    // Absent text equals neither digit, so it falls through to toBool along with the fallback.
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return xml::toBool(text, fallback);
}

// Looks for a whole entry of a comma-separated set, so "frbLeft" is found in "frbLeft,frbTop" but
// not as part of a longer name. Entries are not trimmed: a space after a comma would keep the name
// from matching.
bool hasFlagName(const QString& set, const char* name) {
    return set.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(QLatin1String(name));
}

int clampCoord(int v) {
    return std::clamp(v, -kMaxCoord, kMaxCoord);
}

int readTyp(const std::optional<QString>& text) {
    if (!text)
        return 0;
    // The type may be stored as a name or as a number. The first five names stand for their index,
    // but gtAddIn, at index 5, has the number 10: "gtLine" gives 4 and "gtAddIn" gives 10. Other
    // text is read as a number, with 0, a memo, as the fallback.
    for (std::size_t i = 0; i < kTypNames.size(); ++i)
        if (*text == QLatin1String(kTypNames[i]))
            return i == 5 ? 10 : static_cast<int>(i);
    return xml::toInt(text, 0);
}

void readCommon(const xml::Node& n, TemplateObject& v) {
    // Called before anything else is read, because the warnings of the later readers begin with
    // this name.
    v.name = n.value(QStringLiteral("Name")).value_or(QString());
    v.visible = xml::toBool(n.value(QStringLiteral("Visible")), true);
    const int x = clampCoord(xml::toInt(n.value(QStringLiteral("Size/Left")), 0));
    const int y = clampCoord(xml::toInt(n.value(QStringLiteral("Size/Top")), 0));
    // Positions may be negative but sizes may not: a stored width of -20 becomes 0, while a
    // missing one becomes 100.
    const int w = std::clamp(xml::toInt(n.value(QStringLiteral("Size/Width")), 100), 0, kMaxCoord);
    const int h = std::clamp(xml::toInt(n.value(QStringLiteral("Size/Height")), 100), 0, kMaxCoord);
    v.rect = QRect(x, y, w, h);
    v.flags = xml::toInt(n.value(QStringLiteral("Flags")), 0);
    v.fill = xml::toColor(n.value(QStringLiteral("FillColor")), Qt::white);
    v.frame.color = xml::toColor(n.value(QStringLiteral("Frames/FrameColor")), Qt::black);
    v.frame.style =
        enumByName(n.value(QStringLiteral("Frames/FrameStyle")), kFrameStyles, FrameStyle::Solid);
    // A missing width gives a line of 1; a stored 0 is kept as 0.
    v.frame.width =
        std::clamp(xml::toDouble(n.value(QStringLiteral("Frames/FrameWidth")), 1.0), 0.0, 100.0);
    // With no borders stored the set is empty and all four sides are off, whatever the colour,
    // style and width say.
    const QString borders = n.value(QStringLiteral("Frames/FrameBorders")).value_or(QString());
    v.frame.left = hasFlagName(borders, "frbLeft");
    v.frame.top = hasFlagName(borders, "frbTop");
    v.frame.right = hasFlagName(borders, "frbRight");
    v.frame.bottom = hasFlagName(borders, "frbBottom");
    v.format = xml::toInt(n.value(QStringLiteral("Data/Format")), 558);
    v.formatStr = n.value(QStringLiteral("Data/FormatStr")).value_or(QString());
    v.memo = splitLines(n.value(QStringLiteral("Data/Memo")).value_or(QString()));
    v.gapX = std::clamp(xml::toInt(n.value(QStringLiteral("Data/GapX")), 0), 0, kMaxGap);
    v.gapY = std::clamp(xml::toInt(n.value(QStringLiteral("Data/GapY")), 0), 0, kMaxGap);
}

// Scripts are not run; a template that has one may print differently, so say so.
void warnAboutScript(const xml::Node& n, const TemplateObject& v, QStringList& warnings) {
    // Blank text counts as no script, so a script property holding just spaces or line breaks
    // gives no warning.
    if (!n.value(QStringLiteral("Data/Script")).value_or(QString()).trimmed().isEmpty())
        warnings << QStringLiteral("%1: skripta se ne izvršava").arg(v.name);
}

void readRoundRect(const xml::Node& n, TemplateObject& v, QStringList& warnings) {
    // Adds to an object that readMemo has already filled: the object stays a memo, and `rounded`
    // marks it as having this extra frame.
    auto& r = v.roundRect;
    r.rounded = true;
    // The stored property says round, the field says square, hence the negation. When the property
    // is absent the corners are round.
    r.squared = !rttiBool(n.value(QStringLiteral("Data/RoundRect")), true);
    r.shadowWidth =
        std::clamp(xml::toInt(n.value(QStringLiteral("Data/ShadowWidth")), 0), 0, kMaxGap);
    r.shadowColor = xml::toColor(n.value(QStringLiteral("Data/ShadowColor")), Qt::gray);
    if (rttiBool(n.value(QStringLiteral("Data/ShowGradian")), false))
        warnings << QStringLiteral("%1: prelaz boja se ne štampa, samo boja popune").arg(v.name);
}

void readMemo(const xml::Node& n, TemplateObject& v) {
    auto& t = v.text;
    QString family = n.value(QStringLiteral("Font/Name")).value_or(QStringLiteral("Arial"));
    // X11 names carry a foundry suffix: "helvetica [urw]".
    family = family.section(QLatin1Char('['), 0, 0).trimmed();
    // Checked after the suffix is cut off, so a name that was nothing but a suffix, such as
    // "[urw]", also ends up as Arial.
    t.font.family =
        family.isEmpty() || family == QLatin1String("default") ? QStringLiteral("Arial") : family;
    t.font.size = xml::toInt(n.value(QStringLiteral("Font/Size")), 10);
    // A size out of range goes back to 10 instead of to the nearest limit: both -12 and 900 become
    // 10.
    if (t.font.size <= 0 || t.font.size > kMaxFontSize)
        t.font.size = 10;
    t.font.color = xml::toColor(n.value(QStringLiteral("Font/Color")), Qt::black);
    // Fill and frame colours are kept as toColor gives them, but text needs a valid colour, so an
    // invalid one becomes black.
    if (!t.font.color.isValid())
        t.font.color = Qt::black;
    const QString style = n.value(QStringLiteral("Font/Style")).value_or(QString());
    t.font.bold = hasFlagName(style, "fsBold");
    t.font.italic = hasFlagName(style, "fsItalic");
    t.font.underline = hasFlagName(style, "fsUnderline");
    t.font.strikeOut = hasFlagName(style, "fsStrikeOut");
    t.align = enumByName(n.value(QStringLiteral("Alignment")), kAligns, HAlign::Left);
    t.layout = enumByName(n.value(QStringLiteral("Layout")), kLayouts, VAlign::Top);
    // Any angle other than 0 counts as rotated; the angle itself is not kept.
    t.rotated = xml::toInt(n.value(QStringLiteral("Angle")), 0) != 0;
    t.justify = xml::toBool(n.value(QStringLiteral("Justify")), false);
    // Unlike the gaps, line spacing may be negative, which pulls lines closer together, down to
    // -50.
    t.lineSpacing =
        std::clamp(xml::toInt(n.value(QStringLiteral("Data/LineSpacing")), 2), -50, kMaxGap);
    t.paragraphGap =
        std::clamp(xml::toInt(n.value(QStringLiteral("Data/ParagraphGap")), 0), 0, kMaxGap);
}

void readPicture(const xml::Node& n, TemplateObject& v, QStringList& warnings) {
    const int size = xml::toInt(n.value(QStringLiteral("Picture/Size")), 0);
    const QString hex = n.value(QStringLiteral("Picture/Data")).value_or(QString());
    // A picture without data is a normal empty object: it stays in the template with no image and
    // no warning.
    if (size <= 0 || hex.isEmpty())
        return;
    // Two hex digits make a byte, so a size of 3 needs at least 6 digits. The 2LL makes the
    // product 64-bit, and the upper limit is tested before anything is decoded, so a huge stored
    // size allocates nothing here.
    if (size > kMaxPictureBytes || hex.size() < 2LL * size) {
        warnings
            << QStringLiteral("%1: podaci slike su nepotpuni, slika je izostavljena").arg(v.name);
        return;
    }
    // Digits beyond the stated size are ignored. fromHex skips characters that are not hex digits,
    // so spoiled data comes out shorter than `size` and is caught by the comparison below.
    const QByteArray bytes = QByteArray::fromHex(hex.left(2LL * size).toLatin1());
    if (bytes.size() != size || !v.picture.loadFromData(bytes))
        warnings << QStringLiteral("%1: slika se ne može pročitati, izostavljena je").arg(v.name);
}

// Properties written through RTTI: booleans as 0/1 (or True/False), LazReport's setters
// ignore a zoom outside 1..4 and an angle other than a quarter turn.
void readBarCode(const xml::Node& n, TemplateObject& v, QStringList& warnings) {
    auto& b = v.barcode;
    // Bar code settings come from attribute(), not from value() as in the other readers.
    const std::optional<QString> type = n.attribute(QStringLiteral("BarCode/BarType"));
    b.type = enumByName(type, kBarTypes, BarType::Code39);
    // Looks the name up twice with different fallbacks. A known name gives the same type both
    // times; an unknown one gives Code39 the first time and Qr the second, and that difference
    // reveals it. An absent or empty type is Code 39 without a warning.
    if (type && !type->isEmpty() && enumByName(type, kBarTypes, BarType::Qr) != b.type)
        warnings << QStringLiteral("%1: nepoznata vrsta bar-koda %2, štampa se Code 39")
                        .arg(v.name, *type);
    auto flag = [&](const char* name, bool fallback) {
        return rttiBool(n.attribute(QStringLiteral("BarCode/") + QLatin1String(name)), fallback);
    };
    b.showText = flag("ShowText", true);
    b.checkSum = flag("CheckSum", true);
    const double zoom = xml::toDouble(n.attribute(QStringLiteral("BarCode/Zoom")), 1.0);
    // A zoom out of range is replaced by 1, not moved to the nearest limit: 5 prints at 1, not at
    // 4.
    b.zoom = zoom >= 1.0 && zoom <= 4.0 ? zoom : 1.0;
    // The angle is stored as a decimal number and the cast drops the fraction, so 90.4 counts as
    // 90, while 89.9 becomes 89 and then 0.
    const int angle =
        static_cast<int>(xml::toDouble(n.attribute(QStringLiteral("BarCode/Angle")), 0.0));
    b.angle = angle == 90 || angle == 180 || angle == 270 ? angle : 0;
}

} // namespace

QStringList splitLines(const QString& text) {
    // CR LF has to come first among the alternatives; otherwise the pair would match as two breaks
    // and add an empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    // One empty last line is dropped: "a\n" gives one line, "a\n\n" gives "a" and an empty line,
    // and empty text gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<TemplateObject> readObject(const xml::Node& n, int version, QStringList& warnings) {
    TemplateObject v;
    // Common properties come before the type is looked at, so even an object that is dropped below
    // has a name for its warning, and its script is still reported.
    readCommon(n, v);
    warnAboutScript(n, v, warnings);
    const int typ = readTyp(n.value(QStringLiteral("Typ")));
    const QString cls = n.value(QStringLiteral("ClassName")).value_or(QString());
    switch (typ) {
    case 0:
        v.kind = ObjectKind::Memo;
        readMemo(n, v);
        return v;
    case 1:
        v.kind = ObjectKind::Picture;
        readPicture(n, v, warnings);
        return v;
    case 2: {
        v.kind = ObjectKind::Band;
        v.band.type = enumByName(n.value(QStringLiteral("BandType")), kBandTypes, BandType::None);
        v.band.datasetStr = n.value(QStringLiteral("DatasetStr")).value_or(QString()).trimmed();
        v.band.condition = n.value(QStringLiteral("Condition")).value_or(QString()).trimmed();
        v.band.child = n.value(QStringLiteral("Child")).value_or(QString()).trimmed();
        // In these two versions bit 0x80 of a band carries the meaning that
        // BandPrintChildIfInvisible has here, so it is moved: flags 0x81 become 0x01 plus that
        // flag. In other versions the bit stays as it was read.
        if ((version == 28 || version == 29) && (v.flags & 0x80))
            v.flags = (v.flags & ~0x80) | flags::BandPrintChildIfInvisible;
        return v;
    }
    case 3:
        warnings << QStringLiteral("%1: podizveštaj je izostavljen").arg(v.name);
        return std::nullopt;
    case 4:
        v.kind = ObjectKind::Line;
        return v;
    case 10:
        // Type 10 is an add-in; its class name decides below what it is.
        break;
    default:
        // Numbers above 10 stop the reading; negative ones and 5 to 9 just drop the object.
        if (typ > 10)
            throw ReportError(QString());
        return std::nullopt; // never written by LazReport
    }

    // Class names are compared without regard to case, unlike the enum names above.
    if (cls.compare(QLatin1String("TfrShapeView"), Qt::CaseInsensitive) == 0) {
        v.kind = ObjectKind::Shape;
        v.shape = enumByName(n.value(QStringLiteral("ShapeType")), kShapes, ShapeType::Rectangle);
        return v;
    }
    if (cls.compare(QLatin1String("TfrRoundRectView"), Qt::CaseInsensitive) == 0) {
        // There is no kind of its own for this class: it is a memo whose roundRect part is filled
        // in, so changes to memos reach it too.
        v.kind = ObjectKind::Memo;
        readMemo(n, v);
        readRoundRect(n, v, warnings);
        return v;
    }
    if (cls.compare(QLatin1String("TfrCheckBoxView"), Qt::CaseInsensitive) == 0) {
        v.kind = ObjectKind::CheckBox;
        v.checked = rttiBool(n.value(QStringLiteral("Data/Checked")), false);
        return v;
    }
    if (cls.compare(QLatin1String("TfrBarCodeView"), Qt::CaseInsensitive) == 0) {
        v.kind = ObjectKind::BarCode;
        readBarCode(n, v, warnings);
        return v;
    }
    // The list separates add-ins that are knowingly left out, which cost a warning, from unknown
    // classes, which end in the error below.
    for (const char* skipped : kSkippedAddIns) {
        if (cls.compare(QLatin1String(skipped), Qt::CaseInsensitive) == 0) {
            warnings << QStringLiteral("%1: %2 se ne štampa").arg(v.name, cls);
            return std::nullopt;
        }
    }
    throw ReportError(QStringLiteral("Class Object \"%1\" not found").arg(cls));
}

} // namespace report::detail
