#include "Preparer.h"

#include "BandRenderer.h"
#include "ReportError.h"
#include "RowCursor.h"

#include <chrono>
#include <memory>
#include <set>

namespace report {
namespace {

constexpr int kPrinterOffset = 18; // the virtual printer's 5 mm when a margin is 0
constexpr int kMaxChildChain = 32;
constexpr qint64 kMaxVirtualRows = 1000000;
constexpr int kProgressEvery = 200;

struct Accumulator {
    Value sum = Value(0);
    qint64 count = 0;
    Value min, max;

    // Adds one value to the sum, minimum and maximum; a null value counts for none of them.
    void take(const Value& v) {
        if (v.isNull())
            return;
        sum = add(sum, v);
        if (min.isNull() || compare(v, min) < 0)
            min = v;
        if (max.isNull() || compare(v, max) > 0)
            max = v;
    }
};

// One run of one design page over the data.
class PageRun final : public expr::Context {
public:
    PageRun(const Template& t, BandPlan& plan, const std::vector<DataSet*>& sets,
            const PrepareOptions& options, PreparedReport& out, int totalPages,
            TextLayouter& layouter)
        : m_template(t), m_plan(plan), m_sets(sets), m_main(sets.empty() ? nullptr : sets.front()),
          m_options(options), m_out(out), m_totalPages(totalPages),
          m_renderer(layouter, &out.warnings),
          m_now(options.now.value_or(QDateTime::currentDateTime())) {}

    void run();

    Value lookup(const QStringList& name) override;
    Value aggregate(const expr::Node& call) override;

private:
    const Page& page() const { return *m_plan.page; }
    double topMargin() const;
    double pageBottom() const;
    double footerHeight() const;
    double limit() const { return pageBottom() - footerHeight(); }
    double columnStep() const;

    void startPage(bool first);
    void finishPage(bool last);
    void newPage();
    void newColumnOrPage();
    void repeatHeaders();
    void drawBand(BandInfo* band, int depth = 0);
    void place(RenderedBand& r, bool pageBand);
    void drawAt(const std::vector<PlacedView>& objects, double designHeight, bool stretch,
                double y);
    void dataLoop(const DataLevel& master, bool grouped);
    void drawData(const DataLevel& lv);
    void drawRow(const DataLevel& lv);
    void runLevel(const DataLevel& lv, std::unique_ptr<RowCursor> cursor);
    void accumulate(const BandInfo& data);
    void reset(BandInfo* band);
    void wholeSetAggregates();
    void warn(const QString& text);
    std::unique_ptr<RowCursor> openCursor(const BandInfo& data);
    DataSet* findSet(const QString& name) const;
    std::optional<Value> field(const QString& column) const;
    std::optional<Value> fieldOf(DataSet* set, const QString& column);
    Value undefined(const QString& name);
    Value variable(const QString& upperName, const Variable& v);

    const Template& m_template;
    BandPlan& m_plan;
    const std::vector<DataSet*>& m_sets;
    DataSet* m_main;
    const PrepareOptions& m_options;
    PreparedReport& m_out;
    int m_totalPages;
    BandRenderer m_renderer;
    QDateTime m_now;

    PreparedPage* m_page = nullptr;
    int m_pagesOfRun = 0;
    double m_y = 0;
    double m_columnTop = 0; // where the column header begins on this page
    int m_column = 0;
    bool m_bodyEmpty = true;
    bool m_inData = false;
    std::unique_ptr<RowCursor> m_cursor; // of the innermost level running
    const RowCursor::Row* m_row = nullptr;
    qint64 m_line = 0;
    struct OuterLevel {
        std::unique_ptr<RowCursor> cursor;
        const RowCursor::Row* row;
        qint64 line;
    };
    std::vector<OuterLevel> m_outer;         // the levels around the running one, master first
    std::vector<const DataLevel*> m_running; // the levels running, master first
    struct FirstRow {
        std::unique_ptr<RowCursor> cursor; // its columns; read once, on first need
        bool read = false;
    };
    std::map<DataSet*, FirstRow> m_firstRows; // of sets no band is walking
    std::set<const expr::Node*> m_unknownAggregates;
    qint64 m_lineThrough = 0;
    int m_rowsDone = 0;
    int m_variableDepth = 0;
    std::map<const expr::Node*, Accumulator> m_acc;
};

double PageRun::topMargin() const {
    if (!page().useMargins)
        return 0;
    return page().margins.top > 0 ? page().margins.top : kPrinterOffset;
}

double PageRun::pageBottom() const {
    const double h = page().sizeUnits.height();
    if (!page().useMargins)
        return h;
    return h - (page().margins.bottom > 0 ? page().margins.bottom : kPrinterOffset);
}

double PageRun::footerHeight() const {
    const BandInfo* f = m_plan.pageFooter;
    return f && !f->empty() && f->band->visible ? f->band->rect.height() : 0;
}

// Objects keep their x; only the column width, worked out from the side margins, moves them.
double PageRun::columnStep() const {
    auto side = [&](int m) { return page().useMargins ? (m > 0 ? m : kPrinterOffset) : 0; };
    const int n = page().columns;
    const double body = page().sizeUnits.width() - side(page().margins.left) -
                        side(page().margins.right) - (n - 1) * page().columnGap;
    return body / n + page().columnGap;
}

void PageRun::drawAt(const std::vector<PlacedView>& objects, double designHeight, bool stretch,
                     double y) {
    RenderedBand r = m_renderer.render(objects, designHeight, stretch, *this);
    BandRenderer::commit(r);
    for (auto& item : r.items) {
        item.rect.translate(0, y);
        m_page->items.push_back(std::move(item));
    }
}

void PageRun::startPage(bool first) {
    m_out.pages.emplace_back();
    m_page = &m_out.pages.back();
    m_page->sizeMm = page().paperMm;
    m_page->sizeUnits = page().sizeUnits;
    ++m_pagesOfRun;
    m_y = topMargin();
    m_column = 0;
    if (m_plan.overlay && m_plan.overlay->band->visible)
        drawAt(m_plan.overlay->objects, m_plan.overlay->band->rect.height(), false,
               m_plan.overlay->band->rect.top());
    if (first) {
        drawAt(m_plan.freeObjects, 0, false, 0);
        drawBand(m_plan.title);
    }
    if (!first || (m_plan.pageHeader && m_plan.pageHeader->has(flags::BandOnFirstPage)))
        drawBand(m_plan.pageHeader);
    m_columnTop = m_y;
    drawBand(m_plan.columnHeader);
    if (!first)
        repeatHeaders();
    m_bodyEmpty = true;
}

void PageRun::repeatHeaders() {
    if (!m_inData)
        return;
    for (BandInfo* g : m_plan.groupHeaders)
        if (g->has(flags::BandRepeatHeader))
            drawBand(g);
    for (const DataLevel* lv : m_running)
        if (BandInfo* h = lv->header; h && h->has(flags::BandRepeatHeader))
            drawBand(h);
}

void PageRun::newColumnOrPage() {
    if (m_column + 1 >= page().columns) {
        newPage();
        return;
    }
    drawBand(m_plan.columnFooter);
    ++m_column;
    m_y = m_columnTop;
    drawBand(m_plan.columnHeader);
    repeatHeaders();
    m_bodyEmpty = true;
}

void PageRun::finishPage(bool last) {
    drawBand(m_plan.columnFooter);
    BandInfo* f = m_plan.pageFooter;
    if (f && !f->empty() && f->band->visible) {
        const bool firstOk = m_pagesOfRun > 1 || f->has(flags::BandOnFirstPage);
        const bool lastOk = !last || f->has(flags::BandOnLastPage);
        if (firstOk && lastOk)
            drawAt(f->objects, f->band->rect.height(), false, limit());
    }
    reset(f);
}

void PageRun::newPage() {
    finishPage(false);
    startPage(false);
}

void PageRun::place(RenderedBand& r, bool pageBand) {
    BandRenderer::commit(r);
    const double x = m_column * columnStep();
    for (auto& item : r.items) {
        item.rect.translate(x, m_y);
        m_page->items.push_back(std::move(item));
    }
    m_y += r.height;
    if (!pageBand)
        m_bodyEmpty = false;
}

void PageRun::drawBand(BandInfo* band, int depth) {
    if (!band || depth > kMaxChildChain)
        return;
    if (!band->band->visible || band->empty()) {
        if (band->band->visible || band->has(flags::BandPrintChildIfInvisible))
            drawBand(band->child, depth + 1);
        return;
    }
    const bool stretch = band->has(flags::BandStretched);
    const double designHeight = band->band->rect.height();
    RenderedBand r = m_renderer.render(band->objects, designHeight, stretch, *this);
    double needed = r.height;
    if (band->has(flags::BandKeepChild))
        for (BandInfo* c = band->child; c && needed < 1e9; c = c->child)
            needed += c->band->rect.height();
    // Page and column furniture never moves on to another column or page.
    const bool pageBand = band->type() == BandType::PageHeader ||
                          band->type() == BandType::ColumnHeader ||
                          band->type() == BandType::ColumnFooter;
    if (!pageBand && band->has(flags::BandBreaked)) {
        // Print what fits and carry the rest on; what fits nowhere prints whole.
        while (m_y + r.height > limit()) {
            auto rest = BandRenderer::split(r, limit() - m_y);
            if (!rest && m_bodyEmpty)
                break;
            if (rest)
                place(r, false);
            newColumnOrPage();
            r = rest ? std::move(*rest)
                     : m_renderer.render(band->objects, designHeight, stretch, *this);
        }
    } else if (!pageBand && !m_bodyEmpty && m_y + needed > limit()) {
        newColumnOrPage();
        // Page numbers and repeated headers changed; evaluate the band again.
        r = m_renderer.render(band->objects, designHeight, stretch, *this);
    }
    place(r, pageBand);
    drawBand(band->child, depth + 1);
    const BandType t = band->type();
    if (band->has(flags::BandNewPageAfter) &&
        (t == BandType::ReportTitle || t == BandType::MasterHeader || t == BandType::MasterFooter ||
         t == BandType::DetailHeader || t == BandType::DetailFooter ||
         t == BandType::SubDetailHeader || t == BandType::SubDetailFooter ||
         t == BandType::GroupFooter || t == BandType::Child))
        newPage();
}

void PageRun::warn(const QString& text) {
    if (!m_out.warnings.contains(text))
        m_out.warnings.append(text);
}

// A data-set name as bands and fields write it: "Form.Component" names the component.
DataSet* PageRun::findSet(const QString& name) const {
    const QString bare = name.section(QLatin1Char('.'), -1);
    for (DataSet* s : m_sets)
        if (s && s->names().contains(bare, Qt::CaseInsensitive))
            return s;
    return nullptr;
}

std::unique_ptr<RowCursor> PageRun::openCursor(const BandInfo& data) {
    const QString ds = dataSetName(*data.band);
    const QString& band = data.band->name;
    if (!ds.isEmpty() && ds[0] >= QLatin1Char('1') && ds[0] <= QLatin1Char('9')) {
        bool ok = false;
        const qint64 n = ds.toLongLong(&ok);
        return std::make_unique<RowCursor>(nullptr, ok ? std::min(n, kMaxVirtualRows) : 1);
    }
    // Only the master band falls back to the report's own data set.
    DataSet* set =
        ds.isEmpty() ? (data.type() == BandType::MasterData ? m_main : nullptr) : findSet(ds);
    if (set)
        return std::make_unique<RowCursor>(set, 0);
    QString problem;
    if (!ds.isEmpty())
        problem = QStringLiteral("%1: data set \"%2\" not found").arg(band, ds);
    else if (data.type() == BandType::MasterData)
        problem = QStringLiteral("%1: the report has no data set").arg(band);
    else
        problem = QStringLiteral("%1: the band has no data set").arg(band);
    if (!m_options.ignoreMissing)
        throw ReportError(problem);
    warn(QStringLiteral("%1: skup podataka nije zadat, traka se štampa jednom, prazna").arg(band));
    return std::make_unique<RowCursor>(nullptr, 1);
}

void PageRun::reset(BandInfo* band) {
    if (!band)
        return;
    for (const expr::Node* n : band->aggregates)
        m_acc[n] = Accumulator{};
}

void PageRun::accumulate(const BandInfo& data) {
    const QString dataBand = data.band->name;
    auto bandArg = [](const expr::Node& n) -> QString {
        if (n.kind == expr::Node::Kind::Name)
            return n.name.join(QLatin1Char('.'));
        return n.kind == expr::Node::Kind::Literal ? n.literal.toText() : QString();
    };
    for (const auto& b : m_plan.bands) {
        for (const expr::Node* n : b->aggregates) {
            const bool isCount = n->function == QLatin1String("COUNT");
            const std::size_t bandIndex = isCount ? 0 : 1;
            if (n->args.size() > bandIndex) {
                const QString wanted = bandArg(*n->args[bandIndex]);
                if (!wanted.isEmpty() && wanted.compare(dataBand, Qt::CaseInsensitive) != 0)
                    continue;
            }
            Accumulator& a = m_acc[n];
            ++a.count;
            if (isCount)
                continue;
            if (n->args.empty())
                throw ReportError(QStringLiteral("%1 needs a value").arg(n->function));
            a.take(expr::evaluate(*n->args[0], *this));
        }
    }
}

// Outside footers only an aggregate over one field of a whole data set has a value: walked
// once before the page run starts, so no band's position moves.
void PageRun::wholeSetAggregates() {
    for (const auto& [node, object] : m_plan.wholeSetAggregates) {
        DataSet* set = nullptr;
        QString column;
        const expr::Node* arg = node->args.size() == 1 ? node->args[0].get() : nullptr;
        if (arg && arg->kind == expr::Node::Kind::Name &&
            node->function != QLatin1String("COUNT")) {
            column = arg->name.last();
            if (arg->name.size() > 1) {
                set = findSet(arg->name[arg->name.size() - 2]);
            } else {
                for (DataSet* s : m_sets)
                    if (!set && s && s->columnNames().contains(column, Qt::CaseInsensitive))
                        set = s;
            }
        }
        RowCursor cursor(set, 0);
        const int index = set ? cursor.column(column) : -1;
        if (index < 0) {
            m_unknownAggregates.insert(node);
            warn(QStringLiteral("%1: %2 van podnožja nema vrednost, štampa se prazno")
                     .arg(object, node->function));
            continue;
        }
        Accumulator a;
        for (cursor.first(); !cursor.atEnd(); cursor.advance()) {
            ++a.count;
            a.take((*cursor.current())[static_cast<std::size_t>(index)]);
        }
        m_acc[node] = a;
    }
}

Value PageRun::aggregate(const expr::Node& call) {
    if (m_unknownAggregates.count(&call))
        return Value();
    const Accumulator& a = m_acc[&call];
    const QString& f = call.function;
    if (f == QLatin1String("COUNT"))
        return Value(static_cast<std::int64_t>(a.count));
    if (f == QLatin1String("SUM"))
        return a.sum;
    if (f == QLatin1String("MIN"))
        return a.min;
    if (f == QLatin1String("MAX"))
        return a.max;
    return a.count ? divide(a.sum, Value(static_cast<std::int64_t>(a.count))) : Value(0);
}

void PageRun::drawData(const DataLevel& lv) {
    drawBand(lv.data);
    for (BandInfo* b : lv.continuation)
        drawBand(b);
    accumulate(*lv.data);
}

// A row whose deeper levels print nothing is dropped unless its band asks to be printed.
void PageRun::drawRow(const DataLevel& lv) {
    if (lv.deeper.empty()) {
        drawData(lv);
        return;
    }
    std::vector<bool> prints;
    bool any = false;
    for (const DataLevel& d : lv.deeper) {
        auto cursor = openCursor(*d.data);
        cursor->first();
        prints.push_back(!cursor->atEnd() || d.data->has(flags::BandPrintIfEmpty));
        any = any || prints.back();
    }
    if (any || lv.data->has(flags::BandPrintIfEmpty))
        drawData(lv);
    for (std::size_t i = 0; i < lv.deeper.size(); ++i) {
        if (!prints[i])
            continue;
        auto cursor = openCursor(*lv.deeper[i].data);
        cursor->first();
        runLevel(lv.deeper[i], std::move(cursor));
    }
}

// Runs a detail level in full for the current row of the level above.
void PageRun::runLevel(const DataLevel& lv, std::unique_ptr<RowCursor> cursor) {
    m_outer.push_back({std::move(m_cursor), m_row, m_line});
    m_running.push_back(&lv);
    m_cursor = std::move(cursor);
    m_row = m_cursor->current();
    m_line = 0;
    drawBand(lv.header);
    reset(lv.footer);
    while (!m_cursor->atEnd()) {
        m_row = m_cursor->current();
        ++m_line;
        ++m_lineThrough;
        drawRow(lv);
        if (m_cursor->lastRow())
            break;
        m_cursor->advance();
        if (lv.data->has(flags::BandNewPageAfter))
            newPage();
    }
    drawBand(lv.footer);
    OuterLevel& outer = m_outer.back();
    // Levels over one data set share its position, so the level above ends with this one.
    const bool shared =
        m_cursor->dataSet() && outer.cursor && m_cursor->dataSet() == outer.cursor->dataSet();
    m_cursor = std::move(outer.cursor);
    m_row = outer.row;
    m_line = outer.line;
    m_outer.pop_back();
    m_running.pop_back();
    if (shared)
        m_cursor->resync();
}

void PageRun::dataLoop(const DataLevel& master, bool grouped) {
    BandInfo* data = master.data;
    m_cursor = openCursor(*data);
    m_cursor->first();
    m_row = m_cursor->current();
    m_line = 0;
    m_inData = true;
    m_running = {&master};
    if (m_cursor->atEnd()) {
        // An empty data set prints its header and footer only when the band asks for it.
        if (data->has(flags::BandPrintIfEmpty)) {
            drawBand(master.header);
            drawBand(master.footer);
        }
        m_inData = false;
        m_running.clear();
        return;
    }
    const std::size_t groups = grouped ? m_plan.groupHeaders.size() : 0;
    std::vector<Value> keys(groups);
    auto groupKey = [&](std::size_t g) {
        return expr::evaluate(*m_plan.groupHeaders[g]->condition, *this);
    };
    auto openGroups = [&](std::size_t from, bool initial) {
        for (std::size_t g = from; g < groups; ++g) {
            if (!initial && g == from && m_plan.groupHeaders[g]->has(flags::BandNewPageAfter) &&
                !m_bodyEmpty)
                newPage();
            keys[g] = groupKey(g);
            reset(m_plan.groupFooters[g]);
            drawBand(m_plan.groupHeaders[g]);
        }
        drawBand(master.header);
        reset(master.footer);
        m_line = 0;
    };
    openGroups(0, true);
    for (;;) {
        m_row = m_cursor->current();
        ++m_line;
        ++m_lineThrough;
        drawRow(master);
        if (m_options.progress && ++m_rowsDone % kProgressEvery == 0)
            m_options.progress->progress(m_rowsDone, static_cast<int>(m_out.pages.size()));
        const bool last = m_cursor->lastRow();
        std::size_t changed = groups;
        if (last) {
            changed = 0;
        } else if (groups > 0) {
            m_row = m_cursor->next();
            for (std::size_t g = 0; g < groups && changed == groups; ++g)
                if (compare(groupKey(g), keys[g]) != 0)
                    changed = g;
            m_row = m_cursor->current();
        }
        if (changed < groups) {
            // The data footer and the closing groups' footers still see the row just printed.
            drawBand(master.footer);
            for (std::size_t g = groups; g-- > changed;)
                drawBand(m_plan.groupFooters[g]);
        }
        if (last)
            break;
        m_cursor->advance();
        m_row = m_cursor->current();
        if (data->has(flags::BandNewPageAfter))
            newPage();
        if (changed < groups)
            openGroups(changed, false);
    }
    m_inData = false;
    m_running.clear();
    if (groups == 0)
        drawBand(master.footer);
}

void PageRun::run() {
    wholeSetAggregates();
    startPage(true);
    for (std::size_t i = 0; i < m_plan.masters.size(); ++i)
        dataLoop(m_plan.masters[i], i == m_plan.groupedMaster);
    drawBand(m_plan.summary);
    finishPage(true);
}

// The innermost level that has the column answers.
std::optional<Value> PageRun::field(const QString& column) const {
    auto in = [&](const RowCursor* cursor, const RowCursor::Row* row) -> std::optional<Value> {
        const int i = cursor ? cursor->column(column) : -1;
        if (i < 0)
            return std::nullopt;
        if (!row || static_cast<std::size_t>(i) >= row->size())
            return Value();
        return (*row)[static_cast<std::size_t>(i)];
    };
    if (auto v = in(m_cursor.get(), m_row))
        return v;
    for (auto it = m_outer.rbegin(); it != m_outer.rend(); ++it)
        if (auto v = in(it->cursor.get(), it->row))
            return v;
    return std::nullopt;
}

// A column of a given data set: the row a band walking it stands on, else (title, page
// header, lookups) its first row, as the designer's data sets stand before a band moves.
std::optional<Value> PageRun::fieldOf(DataSet* set, const QString& column) {
    auto at = [&](const RowCursor* cursor, const RowCursor::Row* row) -> std::optional<Value> {
        const int i = cursor->column(column);
        if (i < 0)
            return std::nullopt;
        if (!row || static_cast<std::size_t>(i) >= row->size())
            return Value();
        return (*row)[static_cast<std::size_t>(i)];
    };
    if (m_cursor && m_cursor->dataSet() == set)
        return at(m_cursor.get(), m_row);
    for (auto it = m_outer.rbegin(); it != m_outer.rend(); ++it)
        if (it->cursor && it->cursor->dataSet() == set)
            return at(it->cursor.get(), it->row);
    FirstRow& first = m_firstRows[set];
    if (!first.cursor)
        first.cursor = std::make_unique<RowCursor>(set, 0);
    if (first.cursor->column(column) < 0)
        return std::nullopt;
    if (!first.read) {
        first.cursor->first();
        first.read = true;
    }
    return at(first.cursor.get(), first.cursor->current());
}

Value PageRun::undefined(const QString& name) {
    if (!m_options.ignoreMissing)
        throw ReportError(QStringLiteral("Undefined symbol: %1").arg(name));
    warn(QStringLiteral("%1: nepoznato ime, štampa se prazno").arg(name));
    return Value();
}

Value PageRun::variable(const QString& upperName, const Variable& v) {
    if (v.typ == 1)
        return lookup(QStringList{v.dataset, v.field});
    if (v.typ == 3 || v.typ == 2) {
        if (++m_variableDepth > 16) {
            m_variableDepth = 0;
            throw ReportError(QStringLiteral("Variable %1 refers to itself").arg(upperName));
        }
        Value r = expr::evaluate(*expr::parse(v.field), *this);
        --m_variableDepth;
        return r;
    }
    return Value(QString());
}

Value PageRun::lookup(const QStringList& name) {
    const QString full = name.join(QLatin1Char('.'));
    if (name.size() == 1) {
        const QString upper = name[0].toUpper();
        if (auto it = m_options.variables.constFind(name[0]); it != m_options.variables.constEnd())
            return *it;
        if (auto it = m_template.variables.find(upper); it != m_template.variables.end())
            return variable(upper, it->second);
        if (auto v = field(upper))
            return *v;
        for (DataSet* s : m_sets)
            if (s)
                if (auto v = fieldOf(s, upper))
                    return *v;
        if (upper == QLatin1String("PAGE#"))
            return Value(static_cast<std::int64_t>(m_out.pages.size()));
        if (upper == QLatin1String("TOTALPAGES"))
            return Value(m_totalPages);
        if (upper == QLatin1String("LINE#"))
            return Value(static_cast<std::int64_t>(m_line));
        if (upper == QLatin1String("LINETHROUGH#") || upper == QLatin1String("CURRENT#"))
            return Value(static_cast<std::int64_t>(m_lineThrough));
        if (upper == QLatin1String("COLUMN#"))
            return Value(m_column + 1);
        const QDate d = m_now.date();
        if (upper == QLatin1String("DATE"))
            return Value(platform::Date{std::chrono::year{d.year()},
                                        std::chrono::month{static_cast<unsigned>(d.month())},
                                        std::chrono::day{static_cast<unsigned>(d.day())}});
        if (upper == QLatin1String("TIME")) {
            const QTime t = m_now.time();
            return Value(QStringLiteral("%1:%2:%3")
                             .arg(t.hour(), 2, 10, QLatin1Char('0'))
                             .arg(t.minute(), 2, 10, QLatin1Char('0'))
                             .arg(t.second(), 2, 10, QLatin1Char('0')));
        }
        if (upper == QLatin1String("REPORTTITLE"))
            return Value(m_template.title);
        return undefined(full);
    }
    if (DataSet* set = findSet(name[name.size() - 2]))
        if (auto v = fieldOf(set, name.last()))
            return *v;
    return undefined(full);
}

PreparedReport runOnce(const Template& t, std::vector<BandPlan>& plans,
                       const std::vector<DataSet*>& sets, const PrepareOptions& options,
                       int totalPages) {
    PreparedReport out;
    out.title = t.title;
    TextLayouter layouter;
    for (auto& plan : plans) {
        for (auto& b : plan.bands)
            for (auto& o : b->objects)
                o.lastText.clear();
        PageRun run(t, plan, sets, options, out, totalPages, layouter);
        run.run();
    }
    return out;
}

} // namespace

PreparedReport prepare(const Template& t, DataSet* data, const PrepareOptions& options) {
    return prepare(t, std::vector<DataSet*>{data}, options);
}

PreparedReport prepare(const Template& t, const std::vector<DataSet*>& dataSets,
                       const PrepareOptions& options) {
    QStringList warnings = t.warnings;
    std::vector<BandPlan> plans;
    bool twoPasses = t.doublePass;
    for (const auto& p : t.pages) {
        if (!p.visible)
            continue;
        plans.push_back(planPage(p, warnings));
        twoPasses = twoPasses || plans.back().usesTotalPages;
    }
    // The first set stays first even when null: it is the report's own.
    std::vector<DataSet*> sets = dataSets;
    for (DataSet* s : sets)
        if (s)
            s->openIfClosed();
    int total = 0;
    if (twoPasses) {
        PrepareOptions quiet = options;
        quiet.progress = nullptr;
        total = static_cast<int>(runOnce(t, plans, sets, quiet, 0).pages.size());
    }
    PreparedReport r = runOnce(t, plans, sets, options, total);
    for (const QString& w : r.warnings)
        if (!warnings.contains(w))
            warnings << w;
    r.warnings = std::move(warnings);
    if (options.progress)
        options.progress->finished();
    return r;
}

} // namespace report
