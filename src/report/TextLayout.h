#pragma once
// Line breaking and placement of memo text, in layout units, the way LazReport fits it.

#include "report/PreparedReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

namespace report {

// The Qt font for a template font at a glyph size in layout units.
QFont makeFont(const FontSpec& wanted, int pixelSize);

struct WrappedText {
    struct Line {
        QString text;
        double width = 0;
        bool paragraphStart = false;
        bool paragraphEnd = false;
    };
    std::vector<Line> lines;
    int pixelSize = 13;
    int pitch = 15;
    int gapX = 2;
    int gapY = 1;
    double maxWidth = 0;
    // Height the text needs inside the box, gaps included.
    double neededHeight() const { return static_cast<double>(lines.size()) * pitch + 2.0 * gapY; }
};

// Measures and wraps memo text. Keeps font metrics between calls; one per preparation,
// used on one thread.
class TextLayouter {
public:
    // `width` is the box extent along the text direction (the height for rotated text).
    WrappedText wrap(const QStringList& paragraphs, const TemplateObject& object, double width);

    // Places wrapped lines in a box of the given extent; lines that would end below the
    // box are dropped. Sets item.lines, pixelSize, pitch and clip.
    static void place(const WrappedText& text, const TemplateObject& object, QSizeF box,
                      PreparedItem& item);

    const QFontMetricsF& metrics(const FontSpec& font, int pixelSize);

private:
    QHash<QString, QFontMetricsF> m_metrics;
};

} // namespace report
