/*
 * Draws a prepared page in its own layout units. paintPage maps the page onto the target once,
 * then hands the items in list order to the drawing for their kind, so later items cover earlier
 * ones. A fill goes under the content, and the frame is drawn before text but after pictures and
 * bar codes. Helpers that move the origin or clip restore the painter themselves; a pen set
 * elsewhere stays until the next item sets its own.
 */
#include "report/Paint.h"

#include "report/TextLayout.h"

#include <QPainterPath>

namespace report {
namespace {

Qt::PenStyle penStyle(FrameStyle s) {
    switch (s) {
    case FrameStyle::Dash:
        return Qt::DashLine;
    case FrameStyle::Dot:
        return Qt::DotLine;
    case FrameStyle::DashDot:
        return Qt::DashDotLine;
    case FrameStyle::DashDotDot:
        return Qt::DashDotDotLine;
    // Double lands here too, so shapes and line items with that style get one solid line; only
    // drawFrame doubles it.
    default:
        return Qt::SolidLine;
    }
}

QPen framePen(const Frame& f) {
    QPen pen(f.color.isValid() ? f.color : QColor(Qt::black));
    // A width of 0 would make a cosmetic pen, one device pixel wide at any zoom; the floor keeps
    // thin lines scaling with the page.
    pen.setWidthF(std::max(0.1, f.width));
    pen.setStyle(penStyle(f.style));
    // The sides of a frame are separate lines; the cap runs half a pen width past each end, so the
    // corners close.
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void drawFrame(QPainter& p, const PreparedItem& item) {
    const Frame& f = item.frame;
    // An invalid colour means no frame here, while a Line item with one is drawn black through
    // framePen.
    if (!f.any() || !f.color.isValid())
        return;
    const QRectF r = item.rect;
    auto sides = [&](double offset) {
        const QRectF o = r.adjusted(-offset, -offset, offset, offset);
        if (f.left)
            p.drawLine(o.topLeft(), o.bottomLeft());
        if (f.top)
            p.drawLine(o.topLeft(), o.topRight());
        if (f.right)
            p.drawLine(o.topRight(), o.bottomRight());
        if (f.bottom)
            p.drawLine(o.bottomLeft(), o.bottomRight());
    };
    QPen pen = framePen(f);
    if (f.style == FrameStyle::Double) {
        pen.setStyle(Qt::SolidLine);
        p.setPen(pen);
        // With a width of 2, the lines are centred 2 units outside and 2 units inside the
        // rectangle. Each is 2 thick, which leaves a gap of 2 between them, and a valid fill
        // colour is then drawn into that gap.
        sides(f.width);
        sides(-f.width);
        if (item.fill.isValid()) {
            pen.setColor(item.fill);
            p.setPen(pen);
            sides(0);
        }
        return;
    }
    p.setPen(pen);
    sides(0);
}

// Shares the space left over equally between the words. Words 30, 20 and 10 wide with justifyTo
// 100 leave 40, so each of the two gaps is 20 and the words start at 0, 50 and 90 from the line's
// x. A single word has no gap to widen and would make the divisor zero, so it is drawn as it
// stands.
void drawJustified(QPainter& p, const TextLine& line, double ascent, const QFontMetricsF& fm) {
    const QStringList words = line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) {
        p.drawText(QPointF(line.pos.x(), line.pos.y() + ascent), line.text);
        return;
    }
    double wordsWidth = 0;
    for (const auto& w : words)
        wordsWidth += fm.horizontalAdvance(w);
    const double space = (line.justifyTo - wordsWidth) / static_cast<double>(words.size() - 1);
    double x = line.pos.x();
    for (const auto& w : words) {
        p.drawText(QPointF(x, line.pos.y() + ascent), w);
        x += fm.horizontalAdvance(w) + space;
    }
}

void drawText(QPainter& p, const PreparedItem& item) {
    if (item.lines.empty())
        return;
    const QFont font = makeFont(item.font, item.pixelSize);
    const QFontMetricsF fm(font);
    p.save();
    p.setFont(font);
    p.setPen(item.font.color);
    // Set before the origin moves, because item.rect is in page coordinates.
    if (item.clip)
        p.setClipRect(item.rect, Qt::IntersectClip);
    p.translate(item.rect.left(), item.rect.top());
    if (item.rotated) {
        // Reads bottom to top; the text frame's x runs up the box.
        p.translate(0, item.rect.height());
        // With the origin now at the bottom left corner, a point (x, y) of the text lands at (left
        // + y, bottom - x), inside the box.
        p.rotate(-90);
    }
    const double ascent = fm.ascent();
    for (const auto& line : item.lines) {
        if (line.justifyTo > 0)
            drawJustified(p, line, ascent, fm);
        else
            p.drawText(QPointF(line.pos.x(), line.pos.y() + ascent), line.text);
    }
    p.restore();
}

void drawPicture(QPainter& p, const PreparedItem& item) {
    if (item.image.isNull())
        return;
    const QRectF box = item.rect;
    const QSizeF img = item.image.size();
    QRectF target(box.topLeft(), img);
    // Without PictureScale an image pixel takes one layout unit and the overhang is clipped;
    // PictureKeepRatio alone changes nothing. With both, a 200 x 100 image in a 50 x 50 box
    // becomes 50 x 25.
    if (item.pictureFlags & flags::PictureScale) {
        target.setSize(box.size());
        if (item.pictureFlags & flags::PictureKeepRatio)
            target.setSize(img.scaled(box.size(), Qt::KeepAspectRatio));
    }
    if (item.pictureFlags & flags::PictureCenter)
        target.moveCenter(box.center());
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.drawImage(target, item.image);
    p.restore();
}

void drawShape(QPainter& p, const PreparedItem& item) {
    const QRectF r = item.rect;
    // Without a valid frame colour there is no outline, so the diagonals, which are nothing but a
    // line, do not show.
    p.setPen(item.frame.color.isValid() ? framePen(item.frame) : QPen(Qt::NoPen));
    p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    switch (item.shape) {
    case ShapeType::Rectangle:
        p.drawRect(r);
        break;
    case ShapeType::RoundRect: {
        const double rad = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, rad, rad);
        break;
    }
    case ShapeType::Ellipse:
        p.drawEllipse(r);
        break;
    case ShapeType::Triangle: {
        const QPointF pts[3] = {QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()};
        p.drawPolygon(pts, 3);
        break;
    }
    case ShapeType::Diagonal1:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ShapeType::Diagonal2:
        p.drawLine(r.bottomLeft(), r.topRight());
        break;
    }
    p.setBrush(Qt::NoBrush);
}

// Bars and modules are one filled path, so neighbouring modules show no seam at any zoom.
void drawBarCode(QPainter& p, const PreparedItem& item) {
    const QRectF r = item.rect;
    p.save();
    p.translate(r.topLeft());
    // Rotation is about the origin and would swing the bars out of the box, so the origin first
    // moves to the corner where the turned code starts: bottom left for 90, bottom right for 180,
    // top right for 270. Other angles are drawn unturned.
    switch (item.angle) {
    case 90: // reads bottom to top, like rotated memo text
        p.translate(0, r.height());
        p.rotate(-90);
        break;
    case 180:
        p.translate(r.width(), r.height());
        p.rotate(180);
        break;
    case 270:
        p.translate(r.width(), 0);
        p.rotate(90);
        break;
    default:
        break;
    }
    p.fillPath(item.bars, Qt::black);
    if (!item.lines.empty()) {
        const QFont font = makeFont(item.font, item.pixelSize);
        p.setFont(font);
        p.setPen(Qt::black);
        const double ascent = QFontMetricsF(font).ascent();
        for (const auto& line : item.lines)
            p.drawText(QPointF(line.pos.x(), line.pos.y() + ascent), line.text);
    }
    p.restore();
}

} // namespace

void paintPage(const PreparedReport& report, int index, QPainter& painter, const QRectF& target) {
    paintPage(report.pages.at(index), painter, target);
}

void paintPage(const PreparedPage& page, QPainter& p, const QRectF& target) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(target.topLeft());
    // Each axis has its own factor, since a layout unit is not quite the same length across and
    // down.
    p.scale(target.width() / page.sizeUnits.width(), target.height() / page.sizeUnits.height());
    for (const auto& item : page.items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            if (item.fill.isValid())
                p.fillRect(item.rect, item.fill);
            drawFrame(p, item);
            drawText(p, item);
            break;
        case PreparedItem::Kind::Line:
            p.setPen(framePen(item.frame));
            p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PreparedItem::Kind::Picture:
            if (item.fill.isValid())
                p.fillRect(item.rect, item.fill);
            drawPicture(p, item);
            drawFrame(p, item);
            break;
        case PreparedItem::Kind::Shape:
            drawShape(p, item);
            break;
        case PreparedItem::Kind::BarCode:
            if (item.fill.isValid())
                p.fillRect(item.rect, item.fill);
            drawBarCode(p, item);
            drawFrame(p, item);
            break;
        }
    }
    p.restore();
}

} // namespace report
