#include "BandRenderer.h"

#include "BarCode.h"
#include "ReportError.h"

namespace report {
namespace {

struct Pending {
    const PlacedView* object;
    WrappedText text;
    QStringList expanded;
};

PreparedItem boxItem(const View& v, PreparedItem::Kind kind, QRectF rect) {
    PreparedItem item;
    item.kind = kind;
    item.rect = rect;
    item.fill = v.fill;
    item.frame = v.frame;
    return item;
}

} // namespace

RenderedBand BandRenderer::render(const std::vector<PlacedView>& objects, double designHeight,
                                  bool stretch, expr::Context& context) {
    RenderedBand out;
    std::vector<Pending> texts;
    double height = designHeight;
    for (const auto& obj : objects) {
        const View& v = *obj.view;
        if (!v.visible || v.kind != ViewKind::Memo)
            continue;
        Pending p{&obj, {}, {}};
        try {
            p.expanded = expandMemo(obj.memo, context, DisplayFormat{v.format, v.formatStr},
                                    v.flags & flags::HideZeros);
        } catch (const ReportError& e) {
            throw ReportError(QStringLiteral("%1: %2").arg(v.name, e.message()));
        }
        const double along = v.text.rotated ? obj.rect.height() : obj.rect.width();
        const bool autoSize = (v.flags & flags::AutoSize) && !v.text.rotated;
        p.text = m_layouter.wrap(p.expanded, v, autoSize ? 1e9 : along);
        if (stretch && !v.text.rotated)
            height = std::max(height, obj.rect.top() + p.text.neededHeight());
        texts.push_back(std::move(p));
    }
    const double growth = height - designHeight;

    std::size_t t = 0;
    for (const auto& obj : objects) {
        const View& v = *obj.view;
        if (!v.visible)
            continue;
        QRectF r(obj.rect);
        switch (v.kind) {
        case ViewKind::Memo: {
            const Pending& p = texts[t++];
            if (stretch && (v.flags & flags::Stretched) && !v.text.rotated)
                r.setHeight(std::max(r.height(), height - r.top()));
            if ((v.flags & flags::AutoSize) && !v.text.rotated) {
                const double w = p.text.maxWidth + 2.0 * p.text.gapX + 1;
                if (v.text.align == HAlign::Right)
                    r.setLeft(r.right() - w);
                else
                    r.setWidth(w);
            }
            PreparedItem item = boxItem(v, PreparedItem::Kind::Text, r);
            item.font = v.text.font;
            const QString joined = p.expanded.join(QLatin1Char('\n'));
            const bool duplicate = (v.flags & flags::HideDuplicates) && joined == obj.lastText;
            if (!duplicate) {
                const QSizeF box = v.text.rotated ? QSizeF(r.height(), r.width()) : r.size();
                TextLayouter::place(p.text, v, box, item);
            }
            out.printed.emplace_back(&obj, joined);
            out.items.push_back(std::move(item));
            break;
        }
        case ViewKind::Line: {
            const bool horizontal = r.width() > r.height();
            if (horizontal) {
                r.setHeight(0);
                if (stretch && (v.flags & flags::Stretched))
                    r.translate(0, growth);
            } else {
                r.setWidth(0);
                if (stretch && (v.flags & flags::Stretched))
                    r.setHeight(std::max(r.height(), height - r.top()));
            }
            out.items.push_back(boxItem(v, PreparedItem::Kind::Line, r));
            break;
        }
        case ViewKind::Picture: {
            PreparedItem item = boxItem(v, PreparedItem::Kind::Picture, r);
            item.image = v.picture;
            item.pictureFlags = v.flags;
            out.items.push_back(std::move(item));
            break;
        }
        case ViewKind::Shape: {
            PreparedItem item = boxItem(v, PreparedItem::Kind::Shape, r);
            item.shape = v.shape;
            out.items.push_back(std::move(item));
            break;
        }
        case ViewKind::BarCode:
            barCode(obj, r, context, out);
            break;
        case ViewKind::Band:
            break;
        }
    }
    out.height = height;
    return out;
}

// A code that cannot be made leaves its place empty and says why; the report goes on.
void BandRenderer::barCode(const PlacedView& obj, const QRectF& r, expr::Context& context,
                           RenderedBand& out) {
    const View& v = *obj.view;
    QString text;
    try {
        if (!obj.memo.empty())
            text =
                expandLine(obj.memo.front(), context, DisplayFormat{v.format, v.formatStr}, false);
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("%1: %2").arg(v.name, e.message()));
    }
    if (text.trimmed().isEmpty())
        return;
    BarCodeLayout code = layoutBarCode(v, text, r);
    if (code.item) {
        out.items.push_back(std::move(*code.item));
        return;
    }
    const QString warning =
        QStringLiteral("%1: bar-kod nije odštampan (%2)").arg(v.name, code.error);
    if (m_warnings && !m_warnings->contains(warning))
        m_warnings->append(warning);
}

void BandRenderer::commit(const RenderedBand& band) {
    for (const auto& [obj, text] : band.printed)
        obj->lastText = text;
}

std::optional<RenderedBand> BandRenderer::split(RenderedBand& band, double room) {
    auto splits = [](const PreparedItem& item) {
        return item.kind == PreparedItem::Kind::Text && !item.rotated;
    };
    // Lower the cut until no text line crosses it.
    double cut = room;
    for (bool moved = true; moved && cut > 0;) {
        moved = false;
        for (const auto& item : band.items) {
            if (!splits(item))
                continue;
            for (const auto& line : item.lines) {
                const double top = item.rect.top() + line.pos.y();
                if (top < cut && top + item.pitch > cut) {
                    cut = top;
                    moved = true;
                }
            }
        }
    }
    if (cut <= 0)
        return std::nullopt;
    RenderedBand rest;
    rest.height = band.height - cut;
    std::vector<PreparedItem> head;
    for (auto& item : band.items) {
        const double top = item.rect.top();
        if (top >= cut) {
            item.rect.translate(0, -cut);
            rest.items.push_back(std::move(item));
        } else if (item.rect.bottom() <= cut || !splits(item)) {
            head.push_back(std::move(item));
        } else {
            PreparedItem tail = item;
            tail.lines.clear();
            tail.rect = QRectF(item.rect.left(), 0, item.rect.width(), item.rect.bottom() - cut);
            std::vector<TextLine> kept;
            for (auto& line : item.lines) {
                if (top + line.pos.y() < cut) {
                    kept.push_back(std::move(line));
                } else {
                    line.pos.ry() += top - cut;
                    tail.lines.push_back(std::move(line));
                }
            }
            item.lines = std::move(kept);
            item.rect.setBottom(cut);
            head.push_back(std::move(item));
            rest.items.push_back(std::move(tail));
        }
    }
    band.items = std::move(head);
    band.height = cut;
    return rest;
}

} // namespace report
