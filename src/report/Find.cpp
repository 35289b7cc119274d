/*
 * Finds text on prepared pages and computes the rectangle that marks a hit. findText() searches
 * each laid-out line by itself, so a match cannot run across two lines, and it stores a hit as
 * indexes plus a character range. hitRect() follows those indexes back, so it needs the same,
 * unchanged report.
 */
#include "report/Find.h"

#include "report/TextLayout.h"

#include <QFontMetricsF>
#include <QTransform>

namespace report {

std::vector<TextHit> findText(const PreparedReport& report, const QString& needle) {
    std::vector<TextHit> hits;
    // An empty needle would never move the search below forward.
    if (needle.isEmpty())
        return hits;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const PreparedPage page = report.pages[p];
        const auto& items = page.items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t l = 0; l < items[i].lines.size(); ++l) {
                const QString& text = items[i].lines[l].text;
                // Hits do not overlap: "aa" occurs twice in "aaaa", at 0 and 2.
                for (qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
                     at = text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
                    hits.push_back({static_cast<int>(p), static_cast<int>(i), static_cast<int>(l),
                                    at, needle.size()});
            }
        }
    }
    return hits;
}

QRectF hitRect(const PreparedReport& report, const TextHit& hit) {
    const PreparedPage page = report.pages.at(hit.page);
    const PreparedItem& item = page.items.at(static_cast<std::size_t>(hit.item));
    const TextLine& line = item.lines.at(static_cast<std::size_t>(hit.line));
    const QFontMetricsF fm(makeFont(item.font, item.pixelSize));
    const double x = line.pos.x() + fm.horizontalAdvance(line.text.left(hit.start));
    const double w = fm.horizontalAdvance(line.text.mid(hit.start, hit.length));
    QRectF local(x, line.pos.y(), w, item.pitch);
    // Rotated text runs upwards from the bottom edge: in an item 100 high, x from 10 to 30 becomes
    // y from 70 to 90.
    if (item.rotated) {
        QTransform t;
        t.translate(0, item.rect.height());
        t.rotate(-90);
        local = t.mapRect(local);
    }
    return local.translated(item.rect.topLeft());
}

} // namespace report
