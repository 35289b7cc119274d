#pragma once
// Turns a band's objects into page items for the current row.

#include "report/BandPlan.h"
#include "report/PreparedReport.h"
#include "report/TextLayout.h"

#include <map>
#include <optional>

namespace report {

struct RenderedBand {
    std::vector<PreparedItem> items; // y relative to the band's top
    double height = 0;
    std::vector<std::pair<const PlacedObject*, QString>> printed; // for hide-duplicates
};

// Renders the bands of one run. It remembers the text each object last printed, so an
// object that hides duplicates leaves out a text equal to its last one.

class BandRenderer {
public:
    // `warnings` collects what could not be printed (each once); may be null.
    explicit BandRenderer(TextLayouter& layouter, QStringList* warnings = nullptr)
        : m_layouter(layouter), m_warnings(warnings) {}

    // Evaluates and lays out the objects. With `stretch` the band grows to fit its text.
    RenderedBand render(const std::vector<PlacedObject>& objects, double designHeight, bool stretch,
                        expr::Context& context);

    // Records what was printed, once the band is really placed on a page.
    void commit(const RenderedBand& band);

    // Cuts the band at `room` or at the top of a text line crossing it: `band` keeps what
    // lies above, the rest comes back moved up to the top. Nothing when no line fits.
    static std::optional<RenderedBand> split(RenderedBand& band, double room);

private:
    // A memo's text, expanded and wrapped before the band's height is known.
    struct LaidOutText {
        const PlacedObject* object;
        WrappedText text;
        QStringList expanded;
    };

    LaidOutText layOut(const PlacedObject& obj, expr::Context& context);
    // `height` is the band's height once stretched.
    void memo(const LaidOutText& laidOut, QRectF r, bool stretch, double height, RenderedBand& out);
    void barCode(const PlacedObject& obj, const QRectF& r, expr::Context& context,
                 RenderedBand& out);
    void picture(const PlacedObject& obj, const QRectF& r, expr::Context& context,
                 RenderedBand& out);
    void checkBox(const PlacedObject& obj, const QRectF& r, expr::Context& context,
                  RenderedBand& out);
    QString firstLine(const PlacedObject& obj, expr::Context& context);
    void warn(const QString& text);

    TextLayouter& m_layouter;
    QStringList* m_warnings;
    std::map<const PlacedObject*, QString> m_lastPrinted;
};

} // namespace report
