/*
 * Turns the bands of a plan into items on pages. placeBand() renders a band, moves to the next
 * column or page when it does not fit, commits it and goes on to its child; startPage(),
 * finishPage() and newColumnOrPage() place their headers and footers through the same method.
 * Rendering is kept apart from committing, so a band can be rendered again after a break without
 * having left anything behind.
 */
#include "report/BandPlacer.h"

namespace report {
namespace {

// Ends the recursion when child bands name each other in a circle: depths 0 to 32 are placed,
// anything deeper is dropped.
constexpr int kMaxChildChain = 32;

bool prints(const BandInfo* band) {
    return band && !band->empty() && band->band->visible;
}

} // namespace

double BandPlacer::footerHeight(const BandPlan& plan) {
    return prints(plan.pageFooter) ? plan.pageFooter->band->rect.height() : 0;
}

void BandPlacer::putAt(const std::vector<PlacedObject>& objects, double designHeight, double y) {
    RenderedBand r = m_renderer.render(objects, designHeight, false, m_context);
    m_renderer.commit(r);
    m_flow.putAt(std::move(r.items), y);
}

void BandPlacer::put(RenderedBand& band, bool furniture) {
    m_renderer.commit(band);
    m_flow.put(std::move(band.items), band.height, furniture);
}

void BandPlacer::startPage(bool first) {
    m_flow.openPage();
    if (const BandInfo* o = m_plan.overlay; o && o->band->visible)
        putAt(o->objects, o->band->rect.height(), o->band->rect.top());
    if (first) {
        putAt(m_plan.freeObjects, 0, 0);
        placeBand(m_plan.title);
    }
    if (!first || (m_plan.pageHeader && m_plan.pageHeader->has(flags::BandOnFirstPage)))
        placeBand(m_plan.pageHeader);
    // Marked below the page header but above the column header, because newColumnOrPage() places
    // the column header again in each column.
    m_flow.markColumnTop();
    placeBand(m_plan.columnHeader);
    if (!first)
        repeatHeaders();
    // The headers must not count as body: a breakable band that fits nowhere stops its loop in
    // placeBand() only when the body is empty, and would otherwise open page after page.
    m_flow.clearBody();
}

void BandPlacer::repeatHeaders() {
    if (!m_position.inData())
        return;
    for (const BandInfo* g : m_plan.groupHeaders)
        if (g->has(flags::BandRepeatHeader))
            placeBand(g);
    for (const DataLevel* lv : m_position.running())
        if (const BandInfo* h = lv->header; h && h->has(flags::BandRepeatHeader))
            placeBand(h);
}

void BandPlacer::newColumnOrPage() {
    if (m_flow.lastColumn()) {
        newPage();
        return;
    }
    placeBand(m_plan.columnFooter);
    m_flow.nextColumn();
    placeBand(m_plan.columnHeader);
    repeatHeaders();
    m_flow.clearBody();
}

void BandPlacer::finishPage(bool last) {
    placeBand(m_plan.columnFooter);
    const BandInfo* f = m_plan.pageFooter;
    if (prints(f)) {
        // On a run of one page both conditions apply, so the footer needs both flags to print.
        const bool firstOk = m_flow.pagesOfRun() > 1 || f->has(flags::BandOnFirstPage);
        const bool lastOk = !last || f->has(flags::BandOnLastPage);
        if (firstOk && lastOk)
            putAt(f->objects, f->band->rect.height(), m_flow.limit());
    }
    // Comes after the footer is rendered, since rendering reads the totals, and happens even if
    // the footer was left out, so each page starts from zero.
    m_aggregates.reset(f);
}

void BandPlacer::newPage() {
    finishPage(false);
    startPage(false);
}

void BandPlacer::placeBand(const BandInfo* band, int depth) {
    if (!band || depth > kMaxChildChain)
        return;
    if (!band->band->visible || band->empty()) {
        // A visible but empty band hands over to its child; an invisible one does so only with the
        // flag.
        if (band->band->visible || band->has(flags::BandPrintChildIfInvisible))
            placeBand(band->child, depth + 1);
        return;
    }
    const bool stretch = band->has(flags::BandStretched);
    const double designHeight = band->band->rect.height();
    auto render = [&] {
        return m_renderer.render(band->objects, designHeight, stretch, m_context);
    };
    RenderedBand r = render();
    double needed = r.height;
    // The children are not rendered yet, so their design heights are used: a band of 30 with
    // children of 20 and 10 asks for 60. The sum matters only for a band that is moved whole.
    if (band->has(flags::BandKeepChild))
        for (const BandInfo* c = band->child; c && needed < 1e9; c = c->child)
            needed += c->band->rect.height();
    // Page and column furniture never moves on to another column or page.
    const BandType t = band->type();
    const bool furniture =
        t == BandType::PageHeader || t == BandType::ColumnHeader || t == BandType::ColumnFooter;
    if (!furniture && band->has(flags::BandBreaked)) {
        // Print what fits and carry the rest on; what fits nowhere prints whole.
        while (m_flow.y() + r.height > m_flow.limit()) {
            auto rest = BandRenderer::split(r, m_flow.limit() - m_flow.y());
            if (!rest && m_flow.bodyEmpty())
                break;
            if (rest)
                put(r, false);
            newColumnOrPage();
            // A carried remainder keeps the values evaluated before the break, while a band of
            // which nothing was printed is evaluated again for the new page.
            r = rest ? std::move(*rest) : render();
        }
    } else if (!furniture && !m_flow.bodyEmpty() && m_flow.y() + needed > m_flow.limit()) {
        newColumnOrPage();
        // Page numbers and repeated headers changed; evaluate the band again.
        r = render();
    }
    put(r, furniture);
    placeBand(band->child, depth + 1);
    // The flag has no effect on types outside this list, such as data bands and group headers.
    if (band->has(flags::BandNewPageAfter) &&
        (t == BandType::ReportTitle || t == BandType::MasterHeader || t == BandType::MasterFooter ||
         t == BandType::DetailHeader || t == BandType::DetailFooter ||
         t == BandType::SubDetailHeader || t == BandType::SubDetailFooter ||
         t == BandType::GroupFooter || t == BandType::Child))
        newPage();
}

} // namespace report
