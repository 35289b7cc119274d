/*
 * Turns a bar-code object and its text into one page item, or into an error text when the code
 * cannot be made. The text is first checked and adapted to the chosen type, then zint encodes it
 * into a grid of modules, and the dark modules become a path of rectangles in the code's own,
 * unrotated frame. Linear codes take their length from the module count and zoom and their
 * thickness from the box, with an optional label below the bars. Matrix codes are scaled to a
 * square that fits the box.
 */
#include "report/BarCode.h"

#include "report/TextLayout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace report {
namespace {

// Empty modules kept on each side of a matrix code, inside its square.
constexpr int kQuietModules = 4;
constexpr int kTextPoints = 10; // LazReport prints the text in 10-point Arial
constexpr int kTextGap = 2;

// What zint is given for one code. `option2` carries the check digit choice for the types that
// have one, and `matrix` selects the square layout without a label.
struct Symbology {
    int zint = BARCODE_CODE39;
    int option2 = 0;
    int inputMode = UNICODE_MODE;
    bool matrix = false;
    QString data;
};

// Empty text gives false, and only 0 to 9 pass; digits of other scripts are refused.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

// EAN-8 and EAN-13: without a check digit it is computed; with one it is recomputed when
// the object asks for a checksum (as LazReport does) and verified otherwise.
std::optional<QString> ean(Symbology& s, const QString& text, int digits, bool checkSum) {
    if (!allDigits(text) || (text.size() != digits - 1 && text.size() != digits))
        return QStringLiteral("EAN-%1 traži %2 ili %1 cifara").arg(digits).arg(digits - 1);
    const bool withCheck = text.size() == digits;
    // For EAN-13, 12 digits are passed on and zint adds the check digit. With 13, either the last
    // is dropped and computed anew (`checkSum` set), or all are sent to the variant that verifies
    // it.
    s.zint = withCheck && !checkSum ? BARCODE_EANX_CHK : BARCODE_EANX;
    s.data = withCheck && checkSum ? text.left(digits - 1) : text;
    return std::nullopt;
}

// Returns the reason for a refusal, or nothing on success. Cases that assign the whole struct must
// list `text` again, because the assignment replaces the data set here.
std::optional<QString> symbology(const BarCodeProps& p, const QString& text, Symbology& s) {
    s.data = text;
    const int check = p.checkSum ? 1 : 0;
    switch (p.type) {
    case BarType::Code25Interleaved:
        s = {BARCODE_C25INTER, check, UNICODE_MODE, false, text};
        break;
    case BarType::Code25Industrial:
        s = {BARCODE_C25IND, check, UNICODE_MODE, false, text};
        break;
    case BarType::Code25Matrix:
        s = {BARCODE_C25STANDARD, check, UNICODE_MODE, false, text};
        break;
    case BarType::Code39:
        s = {BARCODE_CODE39, check, UNICODE_MODE, false, text};
        break;
    case BarType::Code39Extended:
        s = {BARCODE_EXCODE39, check, UNICODE_MODE, false, text};
        break;
    case BarType::Code128A:
        // zint picks the code sets itself; the types keep what each set can hold.
        for (QChar c : text)
            if (c.unicode() > 95)
                return QStringLiteral("Code 128A ne prima mala slova ni znak „%1”").arg(c);
        s.zint = BARCODE_CODE128;
        break;
    case BarType::Code128B:
        s.zint = BARCODE_CODE128B;
        break;
    case BarType::Code128C:
        if (!allDigits(text))
            return QStringLiteral("Code 128C prima samo cifre");
        s.zint = BARCODE_CODE128;
        break;
    case BarType::Code93:
    case BarType::Code93Extended:
        s.zint = BARCODE_CODE93; // two check characters always
        break;
    case BarType::Msi:
        s = {BARCODE_MSI_PLESSEY, check, UNICODE_MODE, false, text};
        break;
    case BarType::PostNet:
        s.zint = BARCODE_POSTNET;
        break;
    case BarType::Codabar: {
        // The start and stop characters are part of the code; supply them when missing.
        auto startStop = [](QChar c) { return QStringLiteral("ABCDabcd").contains(c); };
        // "1234" is encoded as "A1234B", while "C1234D" is kept as it is.
        if (text.isEmpty() || !startStop(text.front()) || !startStop(text.back()))
            s.data = QLatin1Char('A') + text + QLatin1Char('B');
        s.zint = BARCODE_CODABAR;
        s.option2 = check;
        break;
    }
    case BarType::Ean8:
        return ean(s, text, 8, p.checkSum);
    case BarType::Ean13:
        return ean(s, text, 13, p.checkSum);
    case BarType::Qr:
        // Bytes as given (UTF-8), no ECI header; error correction M.
        s = {BARCODE_QRCODE, 0, DATA_MODE, true, text};
        break;
    }
    return std::nullopt;
}

bool moduleSet(const zint_symbol& z, int row, int col) {
    // Modules are packed eight to a byte, lowest bit first: column 10 is bit 2 of byte 1.
    return (z.encoded_data[row][col >> 3] >> (col & 7)) & 1;
}

// Dark runs of every row as rectangles: x in modules times `module`, rows from `heights`.
QPainterPath bars(const zint_symbol& z, double module, const std::vector<double>& heights,
                  QPointF origin) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    double y = origin.y();
    for (int r = 0; r < z.rows; ++r) {
        for (int c = 0; c < z.width;) {
            if (!moduleSet(z, r, c)) {
                ++c;
                continue;
            }
            // Neighbouring dark modules are joined into one rectangle, so no edge falls inside a
            // bar. The row 1101 with `module` 2 gives rectangles at 0, width 4, and at 6, width 2.
            int end = c;
            while (end < z.width && moduleSet(z, r, end))
                ++end;
            path.addRect(QRectF(origin.x() + c * module, y, (end - c) * module,
                                heights[static_cast<std::size_t>(r)]));
            c = end;
        }
        y += heights[static_cast<std::size_t>(r)];
    }
    return path;
}

} // namespace

BarCodeLayout layoutBarCode(const TemplateObject& object, const QString& text, const QRectF& box) {
    const BarCodeProps& p = object.barcode;
    Symbology s;
    if (auto wrong = symbology(p, text, s))
        return {std::nullopt, *wrong};

    // The deleter frees the symbol on every return below, so whatever the item needs must be
    // copied out of it first.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
    if (!z)
        return {std::nullopt, QStringLiteral("nema memorije za bar-kod")};
    z->symbology = s.zint;
    z->option_2 = s.option2;
    z->input_mode = s.inputMode;
    if (s.matrix)
        z->option_1 = 2; // error correction M
    const QByteArray data = s.data.toUtf8();
    const int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()));
    // Codes below ZINT_ERROR are zint's warnings; the symbol exists then and is used.
    if (rc >= ZINT_ERROR || z->rows <= 0 || z->width <= 0)
        return {std::nullopt, QString::fromUtf8(z->errtxt)};

    PreparedItem item;
    item.kind = PreparedItem::Kind::BarCode;
    item.fill = object.fill;
    item.frame = object.frame;
    item.angle = p.angle;
    // At a quarter turn the code runs down the box, so the box's width becomes the thickness of
    // the bars.
    const bool across = p.angle == 90 || p.angle == 270;
    // The code's own frame: x along the code, y across it.
    const double thickness = across ? box.width() : box.height();

    if (s.matrix) {
        // A symbol of 21 modules counts as 29 with its quiet zone. In a box of 58 by 80 the side
        // is 58, a module is 2 and the first module starts at 8.
        const double side = std::min(box.width(), box.height());
        const double module = side / (z->width + 2 * kQuietModules);
        const std::vector<double> heights(static_cast<std::size_t>(z->rows), module);
        const double inset = kQuietModules * module;
        item.bars = bars(*z, module, heights, QPointF(inset, inset));
        item.rect = QRectF(box.topLeft(), QSizeF(side, side));
        return {std::move(item), {}};
    }

    // The box does not limit the length: 100 modules at zoom 2 take 200 whatever its size.
    const double length = z->width * p.zoom;
    double barHeight = thickness;
    // zint's text carries added check digits; postal codes have none, so show the data.
    QString label;
    if (p.showText) {
        label = QString::fromUtf8(reinterpret_cast<const char*>(z->text));
        if (label.isEmpty())
            label = s.data;
    }
    if (!label.isEmpty()) {
        item.font.family = QStringLiteral("Arial");
        item.font.size = kTextPoints;
        // 10 points at 96 dots per inch are 13.33, rounded to 13 pixels, which makes the pitch 15.
        item.pixelSize = static_cast<int>(std::lround(kTextPoints * 96.0 / 72.0));
        item.pitch = item.pixelSize + kTextGap;
        // The label's place is taken from the bars: a thickness of 50 leaves bars of 35 and puts
        // the label at 37. A thickness below the pitch gives bars of no height, not a negative
        // one.
        barHeight = std::max(0.0, thickness - item.pitch);
        const QFontMetricsF fm(makeFont(item.font, item.pixelSize));
        // Centred on the code's length; a label wider than the code starts at a negative x and
        // sticks out equally on both sides.
        item.lines.push_back(
            {QPointF((length - fm.horizontalAdvance(label)) / 2, barHeight + kTextGap), label, 0});
    }
    double total = 0;
    for (int r = 0; r < z->rows; ++r)
        total += z->row_height[r];
    std::vector<double> heights;
    heights.reserve(static_cast<std::size_t>(std::max(z->rows, 0)));
    // Rows share the bar height in zint's proportions: rows of 2 and 5 in a height of 35 become 10
    // and 25. If zint gives no heights, the rows are equal, which also avoids dividing by zero.
    for (int r = 0; r < z->rows; ++r)
        heights.push_back(total > 0 ? barHeight * z->row_height[r] / total : barHeight / z->rows);
    item.bars = bars(*z, p.zoom, heights, QPointF(0, 0));
    // The rectangle is the space taken on the page, so its sides swap at a quarter turn: length
    // 200 and thickness 50 give 50 by 200. The bars and label stay unrotated, and `angle` tells
    // how to turn them.
    item.rect = across ? QRectF(box.topLeft(), QSizeF(thickness, length))
                       : QRectF(box.topLeft(), QSizeF(length, thickness));
    return {std::move(item), {}};
}

} // namespace report
