/*
 * Drives the printing of data rows: for each row it moves the position, places the bands and feeds
 * the aggregates. run handles a master band and its groups; placeRow prints one row and calls
 * runLevel for each deeper level, which comes back to placeRow for its own rows. Field names and
 * group conditions are answered from the row last given to m_position.show, so that row must be
 * right before a band is placed or a condition evaluated.
 */
#include "report/DataWalk.h"

#include "report/Preparer.h"

namespace report {
namespace {

constexpr int kProgressEvery = 200;

} // namespace

void DataWalk::rowDone() {
    if (m_checkpoint)
        m_checkpoint();
    // Rows of all levels share one counter, so the sink hears of every 200th row, whatever its
    // level.
    if (m_progress && ++m_rowsDone % kProgressEvery == 0)
        m_progress->progress(m_rowsDone, static_cast<int>(m_flow.pageNumber()));
}

void DataWalk::placeData(const DataLevel& level) {
    m_placer.placeBand(level.data);
    for (const BandInfo* b : level.continuation)
        m_placer.placeBand(b);
    // Added once the bands are placed, while the row is still the one shown, so its fields can be
    // read.
    m_aggregates.add(m_plan, *level.data, m_context);
}

// A row whose deeper levels print nothing is dropped unless its band asks to be printed.
void DataWalk::placeRow(const DataLevel& level) {
    if (level.deeper.empty()) {
        placeData(level);
        return;
    }
    // Each deeper level is opened once just to see whether it has rows, because that must be known
    // before this row's own band is placed.
    std::vector<bool> prints;
    bool any = false;
    for (const DataLevel& d : level.deeper) {
        auto cursor = m_sets.open(*d.data);
        cursor->first();
        prints.push_back(!cursor->atEnd() || d.data->has(flags::BandPrintIfEmpty));
        any = any || prints.back();
    }
    if (any || level.data->has(flags::BandPrintIfEmpty))
        placeData(level);
    for (std::size_t i = 0; i < level.deeper.size(); ++i) {
        if (!prints[i])
            continue;
        // The probe's cursor is gone by now, so the level is opened again and set on its first
        // row, as enter expects.
        auto cursor = m_sets.open(*level.deeper[i].data);
        cursor->first();
        runLevel(level.deeper[i], std::move(cursor));
    }
}

void DataWalk::runLevel(const DataLevel& level, std::unique_ptr<RowCursor> cursor) {
    m_position.enter(level, std::move(cursor));
    // Stays valid while deeper levels run: enter and leave move the owning pointer, not the cursor
    // it points to.
    RowCursor& rows = m_position.cursor();
    m_placer.placeBand(level.header);
    m_aggregates.reset(level.footer);
    while (!rows.atEnd()) {
        m_position.show(rows.current());
        m_position.countRow();
        placeRow(level);
        rowDone();
        // Stops before advance(), so the footer is placed with the last row still shown.
        if (rows.lastRow())
            break;
        rows.advance();
        if (level.data->has(flags::BandNewPageAfter))
            m_placer.newPage();
    }
    m_placer.placeBand(level.footer);
    m_position.leave();
}

void DataWalk::run(const DataLevel& master, bool grouped) {
    const BandInfo* data = master.data;
    m_position.startMaster(master, m_sets.open(*data));
    RowCursor& rows = m_position.cursor();
    if (rows.atEnd()) {
        // An empty data set prints its header and footer only when the band asks for it.
        if (data->has(flags::BandPrintIfEmpty)) {
            m_placer.placeBand(master.header);
            m_placer.placeBand(master.footer);
        }
        m_position.endMaster();
        return;
    }
    const std::size_t groups = grouped ? m_plan.groupHeaders.size() : 0;
    // The value each group's condition had when the group was opened; the next row is compared
    // with these.
    std::vector<Value> keys(groups);
    auto groupKey = [&](std::size_t g) {
        return expr::evaluate(*m_plan.groupHeaders[g]->condition, m_context);
    };
    auto openGroups = [&](std::size_t from, bool initial) {
        for (std::size_t g = from; g < groups; ++g) {
            // Only the outermost reopened group can start a page, and not when the body is still
            // empty, which would leave a blank page behind.
            if (!initial && g == from && m_plan.groupHeaders[g]->has(flags::BandNewPageAfter) &&
                !m_flow.bodyEmpty())
                m_placer.newPage();
            keys[g] = groupKey(g);
            m_aggregates.reset(m_plan.groupFooters[g]);
            m_placer.placeBand(m_plan.groupHeaders[g]);
        }
        m_placer.placeBand(master.header);
        m_aggregates.reset(master.footer);
        m_position.restartLines();
    };
    openGroups(0, true);
    for (;;) {
        m_position.show(rows.current());
        m_position.countRow();
        placeRow(master);
        rowDone();
        const bool last = rows.lastRow();
        std::size_t changed = groups;
        if (last) {
            changed = 0;
        } else if (groups > 0) {
            // The group keys of the next row decide which groups close after this one.
            m_position.show(rows.next());
            // Searches from the outermost group inwards. With groups region and city, a new city
            // gives 1 and closes only the city; a new region gives 0 and closes both.
            for (std::size_t g = 0; g < groups && changed == groups; ++g)
                if (compare(groupKey(g), keys[g]) != 0)
                    changed = g;
            // Undoes the look-ahead; without it the footers below would print the next row's
            // values.
            m_position.show(rows.current());
        }
        if (changed < groups) {
            // The data footer and the closing groups' footers still see the row just printed.
            m_placer.placeBand(master.footer);
            // Innermost first: with two groups and `changed` 0 this visits 1, then 0, and ends
            // without the unsigned index being used below zero.
            for (std::size_t g = groups; g-- > changed;)
                m_placer.placeBand(m_plan.groupFooters[g]);
        }
        if (last)
            break;
        rows.advance();
        // Shown before any new page or group header, so these see the row about to print.
        m_position.show(rows.current());
        if (data->has(flags::BandNewPageAfter))
            m_placer.newPage();
        if (changed < groups)
            openGroups(changed, false);
    }
    m_position.endMaster();
    // With groups, the loop has already placed this footer at each closing; without them `changed`
    // is never below `groups`, so it is placed here, once.
    if (groups == 0)
        m_placer.placeBand(master.footer);
}

} // namespace report
