#include "BandPlan.h"

#include "ReportError.h"

#include <algorithm>

namespace report {
namespace {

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

PlacedView compile(const View& v, QRect rect) {
    PlacedView p{&v, rect, {}, {}};
    if (v.kind == ViewKind::Memo || v.kind == ViewKind::BarCode) {
        try {
            p.memo = compileMemo(v.memo);
        } catch (const ReportError& e) {
            throw ReportError(QStringLiteral("%1: %2").arg(v.name, e.message()));
        }
    }
    return p;
}

void collectAggregates(BandInfo& b) {
    for (const auto& obj : b.objects)
        for (const auto& line : obj.memo)
            for (const auto& seg : line)
                if (seg.expr)
                    expr::forEachAggregate(*seg.expr, [&](const expr::Node& n) {
                        if (!isFooterLike(b.type()))
                            throw ReportError(
                                QStringLiteral("%1: %2 can be used only in footers and summaries")
                                    .arg(obj.view->name, n.function));
                        b.aggregates.push_back(&n);
                    });
}

bool mentionsTotalPages(const View& v) {
    for (const auto& line : v.memo)
        if (line.contains(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

BandPlan planPage(const Page& page, QStringList& warnings) {
    BandPlan plan;
    plan.page = &page;
    std::vector<const View*> bands;
    std::vector<const View*> objects;
    for (const auto& v : page.views) {
        (v.kind == ViewKind::Band ? bands : objects).push_back(&v);
        plan.usesTotalPages = plan.usesTotalPages || mentionsTotalPages(v);
    }
    // Enum order first, then design position, decides which band takes an object.
    std::stable_sort(bands.begin(), bands.end(), [](const View* a, const View* b) {
        if (a->band.type != b->band.type)
            return a->band.type < b->band.type;
        return a->rect.top() < b->rect.top();
    });
    std::vector<bool> placed(objects.size(), false);
    for (const View* bv : bands) {
        auto info = std::make_unique<BandInfo>();
        info->band = bv;
        const int top = bv->rect.top();
        const int bottom = top + bv->rect.height();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const int oy = objects[i]->rect.top();
            if (placed[i] || oy < top || oy > bottom)
                continue;
            placed[i] = true;
            info->objects.push_back(compile(*objects[i], objects[i]->rect.translated(0, -top)));
        }
        if (!isSupported(bv->band.type)) {
            warnings << QStringLiteral("%1: this kind of band is not printed").arg(bv->name);
            continue;
        }
        plan.bands.push_back(std::move(info));
    }
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!placed[i])
            plan.freeObjects.push_back(compile(*objects[i], objects[i]->rect));

    for (auto& b : plan.bands) {
        BandInfo* p = b.get();
        collectAggregates(*p);
        auto first = [&](BandInfo*& slot) {
            if (!slot)
                slot = p;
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
        case BandType::MasterHeader:
            first(plan.levels[0].header);
            break;
        case BandType::MasterData:
            first(plan.levels[0].data);
            break;
        case BandType::MasterFooter:
            first(plan.levels[0].footer);
            break;
        case BandType::DetailHeader:
            first(plan.levels[1].header);
            break;
        case BandType::DetailData:
            first(plan.levels[1].data);
            break;
        case BandType::DetailFooter:
            first(plan.levels[1].footer);
            break;
        case BandType::SubDetailHeader:
            first(plan.levels[2].header);
            break;
        case BandType::SubDetailData:
            first(plan.levels[2].data);
            break;
        case BandType::SubDetailFooter:
            first(plan.levels[2].footer);
            break;
        case BandType::GroupHeader:
            plan.groupHeaders.push_back(p);
            break;
        case BandType::GroupFooter:
            plan.groupFooters.push_back(p);
            break;
        default:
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
            for (auto& c : plan.bands)
                if (c->type() == BandType::Child &&
                    c->band->name.compare(p->band->band.child, Qt::CaseInsensitive) == 0 &&
                    c.get() != p)
                    p->child = c.get();
        }
    }
    for (std::size_t l = 1; l < plan.levels.size(); ++l)
        if (plan.levels[l].data && !plan.levels[l - 1].data)
            warnings << QStringLiteral("%1: no data band above this one, band not printed")
                            .arg(plan.levels[l].data->band->name);
    // The innermost header takes the topmost footer.
    std::reverse(plan.groupFooters.begin(), plan.groupFooters.end());
    plan.groupFooters.resize(plan.groupHeaders.size(), nullptr);
    return plan;
}

} // namespace report
