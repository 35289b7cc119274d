/*
 * Breaks memo paragraphs into lines and sets those lines into a box. wrap measures with cached
 * font metrics and returns the lines with pitch, glyph size and gaps; place turns that result into
 * positioned lines on a PreparedItem. Both need the same object, and the box width given to place
 * should be the width given to wrap, because the line breaks were worked out for it.
 */
#include "report/TextLayout.h"

#include "report/FontFamilies.h"

#include <cmath>

namespace report {
namespace {

// Halves go to the even neighbour, so line pitches and frame insets come out at the
// sizes the templates were laid out with.
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Line pitch from the point size at 96 units per inch plus the line spacing, at least 1. With 10
// points and spacing 2, 13.33 + 2 rounds to 15, and wrap takes the spacing off again for a glyph
// size of 13.
int pitchFor(const TemplateObject& v) {
    return std::max(1, roundEven(v.text.font.size * 96.0 / 72.0 + v.text.lineSpacing));
}

bool isBreakAfter(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') ||
           c == QLatin1Char('-');
}

} // namespace

QFont makeFont(const FontSpec& wanted, int pixelSize) {
    QFont f(installedFamily(wanted.family));
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(wanted.bold);
    f.setItalic(wanted.italic);
    f.setUnderline(wanted.underline);
    f.setStrikeOut(wanted.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::ForceOutline);
    return f;
}

// The reference points into the hash, and an insertion may move its entries, so finish using it
// before the next call with another font or size.
const QFontMetricsF& TextLayouter::metrics(const FontSpec& s, int pixelSize) {
    const QString key = QStringLiteral("%1|%2|%3%4%5%6")
                            .arg(s.family)
                            .arg(pixelSize)
                            .arg(int(s.bold))
                            .arg(int(s.italic))
                            .arg(int(s.underline))
                            .arg(int(s.strikeOut));
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, QFontMetricsF(makeFont(s, pixelSize)));
    return *it;
}

WrappedText TextLayouter::wrap(const QStringList& paragraphs, const TemplateObject& object,
                               double width) {
    WrappedText out;
    out.pitch = pitchFor(object);
    out.pixelSize = std::max(1, out.pitch - object.text.lineSpacing);
    // The gaps grow with half the frame width. A frame of 4 gives half 2, so gapX is 4 and gapY is
    // 2 before the object's own gaps are added.
    const int half = roundEven(object.frame.width / 2);
    out.gapX = half + 2 + object.gapX;
    out.gapY = half / 2 + 1 + object.gapY;
    const QFontMetricsF& fm = metrics(object.text.font, out.pixelSize);
    const bool wordWrap = object.flags & flags::WordWrap;
    const double avail = width - 2.0 * out.gapX;

    for (const QString& para : paragraphs) {
        const QString text = QString(para).replace(QLatin1Char('\t'), QLatin1Char(' '));
        double firstAvail = avail - object.text.paragraphGap;
        const double whole = fm.horizontalAdvance(text);
        // An empty paragraph still yields a line, which keeps its height. Without WordWrap a line
        // may be wider than the box, and place then marks the item for clipping.
        if (!wordWrap || whole <= firstAvail || text.isEmpty()) {
            out.lines.push_back({text, whole, true, true});
            out.maxWidth = std::max(out.maxWidth, whole);
            continue;
        }
        qsizetype start = 0;
        bool first = true;
        while (start < text.size()) {
            const double lineAvail = first ? firstAvail : avail;
            qsizetype lastBreak = -1;
            qsizetype end = start;
            // Grow the line up to the last break opportunity that still fits.
            // Character advances are summed so long paragraphs stay linear in time.
            double w = 0;
            while (end < text.size()) {
                w += fm.horizontalAdvance(text[end]);
                if (w > lineAvail && end > start)
                    break;
                if (isBreakAfter(text[end]))
                    lastBreak = end;
                ++end;
            }
            // With room for four equal characters, "ab cd" stops at end 4 with lastBreak 2, so
            // this line takes "ab " and the next starts at "cd". Without a separator the word is
            // cut where the room ends.
            if (end < text.size() && lastBreak >= start)
                end = lastBreak + 1; // break after the separator
            else if (end == start)
                end = start + 1; // not even one character fits: put it alone
            QString line = text.mid(start, end - start);
            while (line.endsWith(QLatin1Char(' ')) && line.size() > 1)
                line.chop(1);
            // Measured again as a whole, because the sum of single advances leaves out kerning and
            // the chopped spaces must not count.
            const double lw = fm.horizontalAdvance(line);
            out.lines.push_back({line, lw, first, false});
            out.maxWidth = std::max(out.maxWidth, lw);
            start = end;
            while (start < text.size() && text[start] == QLatin1Char(' '))
                ++start;
            first = false;
        }
        // Set after the loop, because skipped trailing spaces can end the paragraph without
        // another line. The text is not empty here, so a line exists.
        out.lines.back().paragraphEnd = true;
    }
    return out;
}

void TextLayouter::place(const WrappedText& t, const TemplateObject& object, QSizeF box,
                         PreparedItem& item) {
    item.pixelSize = t.pixelSize;
    item.pitch = t.pitch;
    item.rotated = object.text.rotated;
    item.lines.clear();
    const double block = t.neededHeight();
    double top = t.gapY;
    if (object.text.layout == VAlign::Center)
        top += (box.height() - block) / 2;
    else if (object.text.layout == VAlign::Bottom)
        top += box.height() - block;
    const double glyph = t.pitch - object.text.lineSpacing;
    const double avail = box.width() - 2.0 * t.gapX;
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        const auto& l = t.lines[i];
        const double y = top + static_cast<double>(i) * t.pitch;
        // The spacing below the last line does not count. In a box 30 high with top 1, pitch 15
        // and spacing 2, the second line ends at 16 + 13 = 29 and stays; the third would end at 44
        // and is dropped with those after it.
        if (y + glyph > box.height() + 0.5)
            break;
        const double indent = l.paragraphStart ? object.text.paragraphGap : 0;
        double x = t.gapX + indent;
        double justify = 0;
        // A nonzero justify is the width the line should fill. The last line of a paragraph keeps
        // its own width and follows align.
        if (object.text.justify && !l.paragraphEnd)
            justify = avail - indent;
        else if (object.text.align == HAlign::Right)
            x = box.width() - 1 - t.gapX - l.width;
        else if (object.text.align == HAlign::Center)
            x = t.gapX + (avail - l.width) / 2;
        if (l.width > avail + 1 || y < 0)
            item.clip = true;
        // Empty lines are not stored, but the index i still moves the following lines down.
        if (!l.text.isEmpty())
            item.lines.push_back({QPointF(x, y), l.text, justify});
    }
}

} // namespace report
