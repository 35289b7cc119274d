/*
 * Analyses a template page once, before printing, into the roles and nesting that the layout works
 * from. placeObjects() hands objects to bands and compiles their memos, assignBands() gives the
 * bands their roles, aggregates and children, buildLevels() nests the data bands, and pairGroups()
 * matches group headers with footers; each step reads what the earlier ones filled in, so their
 * order is fixed. The plan points into the page, which must outlive it, and each BandInfo is
 * allocated on its own so that pointers to it survive growth of the list.
 */
#include "report/BandPlan.h"

#include "report/ReportError.h"

#include <algorithm>

namespace report {
namespace {

// Decides how an aggregate is computed: on these bands it runs up row by row as data prints, on
// any other band it is taken over a whole data set before layout.
bool isFooterLike(BandType t) {
    return t == BandType::MasterFooter || t == BandType::GroupFooter || t == BandType::PageFooter ||
           t == BandType::ReportSummary || t == BandType::DetailFooter ||
           t == BandType::SubDetailFooter || t == BandType::ColumnFooter;
}

bool isSupported(BandType t) {
    switch (t) {
    case BandType::CrossHeader:
    case BandType::CrossData:
    case BandType::CrossFooter:
    case BandType::None:
        return false;
    default:
        return true;
    }
}

PlacedObject compile(const TemplateObject& v, QRect rect) {
    PlacedObject p{&v, rect, {}};
    // Objects of other kinds keep an empty memo and therefore contribute no expressions or
    // aggregates.
    if (v.kind == ObjectKind::Memo || v.kind == ObjectKind::BarCode ||
        v.kind == ObjectKind::Picture || v.kind == ObjectKind::CheckBox) {
        // The object's name is put in front of a compile error, because the message from the memo
        // alone would not tell the user which object to mend.
        try {
            p.memo = compileMemo(v.memo);
        } catch (const ReportError& e) {
            throw ReportError(QStringLiteral("%1: %2").arg(v.name, e.message()));
        }
    }
    return p;
}

// The collected pointers lead into the compiled memo expressions, so those must live as long as
// the plan's aggregate lists are used.
void collectAggregates(BandInfo& b, BandPlan& plan) {
    for (const auto& obj : b.objects)
        for (const auto& line : obj.memo)
            for (const auto& seg : line)
                if (seg.expr)
                    expr::forEachAggregate(*seg.expr, [&](const expr::Node& n) {
                        if (isFooterLike(b.type()))
                            b.aggregates.push_back(&n);
                        else
                            plan.wholeSetAggregates.emplace_back(&n, obj.object->name);
                    });
}

// Depth of a band in the data nesting, from 0 for masters to 2 for sub-details. The -1 keeps all
// other types, group bands included, out of the level runs.
int levelOf(BandType t) {
    switch (t) {
    case BandType::MasterHeader:
    case BandType::MasterData:
    case BandType::MasterFooter:
        return 0;
    case BandType::DetailHeader:
    case BandType::DetailData:
    case BandType::DetailFooter:
        return 1;
    case BandType::SubDetailHeader:
    case BandType::SubDetailData:
    case BandType::SubDetailFooter:
        return 2;
    default:
        return -1;
    }
}

bool isLevelData(BandType t) {
    return t == BandType::MasterData || t == BandType::DetailData || t == BandType::SubDetailData;
}

bool isLevelHeader(BandType t) {
    return t == BandType::MasterHeader || t == BandType::DetailHeader ||
           t == BandType::SubDetailHeader;
}

int top(const BandInfo* b) {
    return b->band->rect.top();
}

// Runs of one level, with their headers and footers paired by position: a header belongs
// to the first data band below it, a footer to the last one above it.
std::vector<DataLevel> levelRuns(const std::vector<const BandInfo*>& bands, int level,
                                 QStringList& warnings) {
    std::vector<DataLevel> runs;
    std::vector<const BandInfo*> edges;
    // Relies on the bands coming in design order, since a continuation joins whichever run was
    // opened last.
    for (const BandInfo* b : bands) {
        if (levelOf(b->type()) != level)
            continue;
        if (!isLevelData(b->type())) {
            edges.push_back(b);
        } else if (!runs.empty() && dataSetName(*b->band).isEmpty()) {
            // A data band without a data set of its own extends the run above it. The first data
            // band of a level opens a run even when it names none, as there is nothing to extend.
            runs.back().continuation.push_back(b);
        } else {
            DataLevel run;
            run.data = b;
            run.depth = level;
            runs.push_back(std::move(run));
        }
    }
    // Headers and footers wait until all runs are known, because a header lies above the run it
    // belongs to.
    for (const BandInfo* e : edges) {
        DataLevel* owner = nullptr;
        if (isLevelHeader(e->type())) {
            // With data bands at 100 and 300, a header at 200 takes the first run below it, the
            // one at 300. A footer at 200 takes the one at 100, since its loop keeps overwriting
            // the owner until the runs lie below the footer.
            for (auto& r : runs)
                if (!owner && top(r.data) > top(e))
                    owner = &r;
        } else {
            for (auto& r : runs)
                if (top(r.data) < top(e))
                    owner = &r;
        }
        const BandInfo** slot =
            !owner ? nullptr : (isLevelHeader(e->type()) ? &owner->header : &owner->footer);
        // The first band to claim a slot keeps it; a second header or footer for the same run is
        // dropped with the same warning as one that has no run.
        if (!slot || *slot) {
            warnings << QStringLiteral("%1: traka nema svoju traku podataka i ne štampa se")
                            .arg(e->band->name);
            continue;
        }
        *slot = e;
    }
    return runs;
}

// Each run of a deeper level goes under the last run above it of the level before.
void attach(std::vector<DataLevel*> parents, std::vector<DataLevel> runs, QStringList& warnings) {
    for (auto& r : runs) {
        // Starting from the first parent means that a run placed above all parents still goes
        // under the first one. The parent stays null, and the run is dropped with a warning, only
        // when the level before has no runs.
        DataLevel* parent = parents.empty() ? nullptr : parents.front();
        for (DataLevel* p : parents)
            if (top(p->data) < top(r.data))
                parent = p;
        if (!parent) {
            warnings << QStringLiteral("%1: iznad nje nema trake podataka, traka se ne štampa")
                            .arg(r.data->band->name);
            continue;
        }
        parent->deeper.push_back(std::move(r));
    }
}

} // namespace

// A data set text in square brackets counts as no name, so levelRuns() treats such a band like one
// with an empty data set.
QString dataSetName(const TemplateObject& band) {
    const QString& ds = band.band.datasetStr;
    if (ds.startsWith(QLatin1Char('[')) && ds.endsWith(QLatin1Char(']')))
        return {};
    return ds;
}

namespace {

// Searches the raw memo lines, in any letter case, so the word also counts where it stands in
// plain text rather than in an expression.
bool mentionsTotalPages(const TemplateObject& v) {
    for (const auto& line : v.memo)
        if (line.contains(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive))
            return true;
    return false;
}

// Puts each object on the band it starts in, compiled; the rest are free objects.
void placeObjects(const Page& page, BandPlan& plan) {
    std::vector<const TemplateObject*> bands;
    std::vector<const TemplateObject*> objects;
    for (const auto& v : page.objects) {
        (v.kind == ObjectKind::Band ? bands : objects).push_back(&v);
        plan.usesTotalPages = plan.usesTotalPages || mentionsTotalPages(v);
    }
    // Enum order first, then design position, decides which band takes an object.
    std::stable_sort(bands.begin(), bands.end(),
                     [](const TemplateObject* a, const TemplateObject* b) {
                         if (a->band.type != b->band.type)
                             return a->band.type < b->band.type;
                         return a->rect.top() < b->rect.top();
                     });
    std::vector<bool> placed(objects.size(), false);
    for (const TemplateObject* bv : bands) {
        auto info = std::make_unique<BandInfo>();
        info->band = bv;
        const int top = bv->rect.top();
        const int bottom = top + bv->rect.height();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const int oy = objects[i]->rect.top();
            // Both edges belong to the band, and an object goes to the first band that takes it.
            // With bands at 0 to 50 and 50 to 90, an object starting at 50 lands on whichever of
            // the two sorts first.
            if (placed[i] || oy < top || oy > bottom)
                continue;
            placed[i] = true;
            // Positions become relative to the band, so that it can be placed at any height: an
            // object at 130 on a band at 100 gets the top 30. Free objects keep their page
            // position.
            info->objects.push_back(compile(*objects[i], objects[i]->rect.translated(0, -top)));
        }
        // Tested only after the objects were handed out, so the objects of an unsupported band
        // disappear with it instead of becoming free objects.
        if (!isSupported(bv->band.type)) {
            plan.warnings << QStringLiteral("%1: ova vrsta trake se ne štampa").arg(bv->name);
            continue;
        }
        plan.bands.push_back(std::move(info));
    }
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!placed[i])
            plan.freeObjects.push_back(compile(*objects[i], objects[i]->rect));
}

// Gives each band its role in the plan, its aggregates, group condition and child band;
// returns the bands of the data levels.
std::vector<const BandInfo*> assignBands(BandPlan& plan) {
    std::vector<const BandInfo*> levelBands;
    for (auto& b : plan.bands) {
        BandInfo* p = b.get();
        collectAggregates(*p, plan);
        // The bands are sorted by type and then by position, so the one that keeps the slot is the
        // topmost of its type.
        auto first = [&](const BandInfo*& slot) {
            if (!slot)
                slot = p;
            else
                plan.warnings
                    << QStringLiteral("%1: druga traka iste vrste se ne štampa").arg(p->band->name);
        };
        switch (p->type()) {
        case BandType::ReportTitle:
            first(plan.title);
            break;
        case BandType::ReportSummary:
            first(plan.summary);
            break;
        case BandType::PageHeader:
            first(plan.pageHeader);
            break;
        case BandType::PageFooter:
            first(plan.pageFooter);
            break;
        case BandType::ColumnHeader:
            first(plan.columnHeader);
            break;
        case BandType::ColumnFooter:
            first(plan.columnFooter);
            break;
        case BandType::Overlay:
            first(plan.overlay);
            break;
        case BandType::GroupHeader:
            // Headers arrive from top to bottom, which puts the outermost group first;
            // pairGroups() depends on that order.
            plan.groupHeaders.push_back(p);
            break;
        case BandType::GroupFooter:
            plan.groupFooters.push_back(p);
            break;
        default:
            // A Child band has no level and gets no role here; it is linked below to the band that
            // names it.
            if (levelOf(p->type()) >= 0)
                levelBands.push_back(p);
            break;
        }
        if (p->type() == BandType::GroupHeader) {
            try {
                p->condition = expr::parse(p->band->band.condition);
            } catch (const ReportError& e) {
                throw ReportError(QStringLiteral("%1: %2").arg(p->band->name, e.message()));
            }
        }
        if (!p->band->band.child.isEmpty()) {
            // A band cannot become its own child, and if several Child bands share the name, the
            // last one in the list is kept.
            for (auto& c : plan.bands)
                if (c->type() == BandType::Child &&
                    c->band->name.compare(p->band->band.child, Qt::CaseInsensitive) == 0 &&
                    c.get() != p)
                    p->child = c.get();
        }
    }
    return levelBands;
}

// Masters, their details under them and the sub-details under those.
void buildLevels(std::vector<const BandInfo*> levelBands, BandPlan& plan) {
    // Design order within each level decides pairing and running order.
    std::stable_sort(levelBands.begin(), levelBands.end(),
                     [](const BandInfo* a, const BandInfo* b) { return top(a) < top(b); });
    plan.masters = levelRuns(levelBands, 0, plan.warnings);
    std::vector<DataLevel*> masters;
    // Pointers to the masters are taken once their list is complete. attach() appends to the
    // deeper list inside each master and does not move the masters themselves.
    masters.reserve(plan.masters.size());
    for (auto& m : plan.masters)
        masters.push_back(&m);
    attach(masters, levelRuns(levelBands, 1, plan.warnings), plan.warnings);
    // Gathered only after the details are attached, because appending to a deeper list may move
    // its elements and leave earlier pointers dangling.
    std::vector<DataLevel*> details;
    for (auto& m : plan.masters)
        for (auto& d : m.deeper)
            details.push_back(&d);
    attach(details, levelRuns(levelBands, 2, plan.warnings), plan.warnings);
}

// The master run the groups surround, and each group header with its footer.
void pairGroups(BandPlan& plan) {
    // Picks the first master below the outermost group header: with the header at 100 and masters
    // at 50 and 150, that is index 1.
    for (std::size_t i = 0; i < plan.masters.size(); ++i)
        if (!plan.groupHeaders.empty() &&
            top(plan.masters[i].data) > top(plan.groupHeaders.front())) {
            plan.groupedMaster = i;
            break;
        }
    if (plan.masters.empty())
        for (const BandInfo* g : plan.groupHeaders)
            plan.warnings
                << QStringLiteral("%1: grupa bez trake podataka se ne štampa").arg(g->band->name);
    // The innermost header takes the topmost footer.
    std::reverse(plan.groupFooters.begin(), plan.groupFooters.end());
    // Equal indexes now belong together: headers at 10 and 20 face footers reordered from 200 and
    // 220 to 220 and 200. Indexes beyond the number of headers have no partner.
    for (std::size_t i = plan.groupHeaders.size(); i < plan.groupFooters.size(); ++i)
        plan.warnings << QStringLiteral("%1: podnožje grupe bez zaglavlja se ne štampa")
                             .arg(plan.groupFooters[i]->band->name);
    // Brings both lists to the same length, so a footer can be looked up by its header's index;
    // null there means the group has none.
    plan.groupFooters.resize(plan.groupHeaders.size(), nullptr);
}

} // namespace

BandPlan planPage(const Page& page) {
    BandPlan plan;
    plan.page = &page;
    placeObjects(page, plan);
    buildLevels(assignBands(plan), plan);
    pairGroups(plan);
    return plan;
}

} // namespace report
