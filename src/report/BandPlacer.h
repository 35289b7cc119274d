#pragma once
// Places the bands of a plan on the pages: page and column furniture at each start and
// end, a band that does not fit moved on, a breakable band split, child bands after their
// parent.

#include "report/Aggregates.h"
#include "report/BandRenderer.h"
#include "report/DataPosition.h"
#include "report/PageFlow.h"

namespace report {

class BandPlacer {
public:
    BandPlacer(const BandPlan& plan, PageFlow& flow, BandRenderer& renderer, expr::Context& context,
               Aggregates& aggregates, const DataPosition& position)
        : m_plan(plan), m_flow(flow), m_renderer(renderer), m_context(context),
          m_aggregates(aggregates), m_position(position) {}

    // The page footer's height when it prints at all: the room kept for it on every page.
    static double footerHeight(const BandPlan& plan);

    // Opens a page with its overlay and headers; the first also gets the free objects and
    // the title, and repeats no headers.
    void startPage(bool first);
    // Closes the page with the column and page footers.
    void finishPage(bool last);
    void newPage();
    void newColumnOrPage();
    // Places the band (evaluated for the current row) and its children.
    void placeBand(const BandInfo* band, int depth = 0);

private:
    void repeatHeaders();
    void put(RenderedBand& band, bool furniture);
    void putAt(const std::vector<PlacedObject>& objects, double designHeight, double y);

    const BandPlan& m_plan;
    PageFlow& m_flow;
    BandRenderer& m_renderer;
    expr::Context& m_context;
    Aggregates& m_aggregates;
    const DataPosition& m_position;
};

} // namespace report
