/*
 * Renders placed objects in two passes: visible memos are expanded and wrapped first, because
 * their height decides how far a stretching band grows, and then the visible objects become page
 * items in list order. The memory of last printed texts is only read while rendering; commit()
 * updates it, so a rendered band can be dropped or split before its texts count as printed. A
 * failing expression is rethrown with the object's name in front, while an unreadable picture or
 * an impossible bar code adds a warning and rendering continues. split() works on the finished
 * items alone and evaluates nothing again.
 */
#include "report/BandRenderer.h"

#include "report/BarCode.h"
#include "report/ReportError.h"
#include "report/Warnings.h"

namespace report {
namespace {

// The rectangle comes from the caller, not from the object, because memos and lines may already
// have been resized for the stretched band.
PreparedItem boxItem(const TemplateObject& v, PreparedItem::Kind kind, QRectF rect) {
    PreparedItem item;
    item.kind = kind;
    item.rect = rect;
    item.fill = v.fill;
    item.frame = v.frame;
    return item;
}

// A rounded box is a shape over its shadow, drawn before the text that goes on top;
// the text item then keeps neither fill nor frame.
void roundBox(const TemplateObject& v, const QRectF& r, PreparedItem& text, RenderedBand& out) {
    const ShapeType shape = v.roundRect.squared ? ShapeType::Rectangle : ShapeType::RoundRect;
    const int sw = v.roundRect.shadowWidth;
    // The shadow has the size of the box, moved right and down by its width: a box at (10, 5) with
    // width 4 gets its shadow at (14, 9). It must be pushed before the box, which covers the rest
    // of it.
    if (sw > 0) {
        PreparedItem shadow = boxItem(v, PreparedItem::Kind::Shape, r.translated(sw, sw));
        shadow.shape = shape;
        shadow.fill = v.roundRect.shadowColor;
        shadow.frame.color = QColor();
        out.items.push_back(std::move(shadow));
    }
    PreparedItem box = boxItem(v, PreparedItem::Kind::Shape, r);
    box.shape = shape;
    // Without a fill of its own the box still hides its shadow, as on paper.
    if (sw > 0 && !box.fill.isValid())
        box.fill = Qt::white;
    if (!v.frame.any())
        box.frame.color = QColor();
    out.items.push_back(std::move(box));
    text.fill = QColor();
    text.frame = Frame{};
}

// A line is horizontal or vertical by its longer side. Stretched, a horizontal line moves
// down with the band's growth and a vertical one reaches the band's bottom.
PreparedItem lineItem(const TemplateObject& v, QRectF r, bool stretched, double growth,
                      double height) {
    // Equal sides count as vertical. Setting the short side to zero leaves the line on the top or
    // left edge of its rectangle.
    if (r.width() > r.height()) {
        r.setHeight(0);
        if (stretched)
            r.translate(0, growth);
    } else {
        // Example: a line with top 10 and height 30 in a band stretched to 50 becomes max(30, 50 -
        // 10) = 40 high. The maximum keeps the designed length when the line already reaches
        // further.
        r.setWidth(0);
        if (stretched)
            r.setHeight(std::max(r.height(), height - r.top()));
    }
    return boxItem(v, PreparedItem::Kind::Line, r);
}

PreparedItem shapeItem(const TemplateObject& v, const QRectF& r) {
    PreparedItem item = boxItem(v, PreparedItem::Kind::Shape, r);
    item.shape = v.shape;
    return item;
}

} // namespace

RenderedBand BandRenderer::render(const std::vector<PlacedObject>& objects, double designHeight,
                                  bool stretch, expr::Context& context) {
    RenderedBand out;
    // Texts first: a stretching band grows to its tallest text before anything is placed.
    std::vector<LaidOutText> texts;
    // Starting from the design height means that a band can grow but not shrink. With design
    // height 20, a memo at top 5 that needs 30 gives 35, so growth is 15.
    double height = designHeight;
    for (const auto& obj : objects) {
        const TemplateObject& v = *obj.object;
        if (!v.visible || v.kind != ObjectKind::Memo)
            continue;
        // Rotated texts are laid out too but do not take part in the growth below, since their
        // lines run along the box's height.
        texts.push_back(layOut(obj, context));
        if (stretch && !v.text.rotated)
            height = std::max(height, obj.rect.top() + texts.back().text.neededHeight());
    }
    const double growth = height - designHeight;

    // `t` pairs the wrapped texts with their memos by order alone. Both loops must therefore skip
    // the same objects; a condition added to one and not the other would give memos each other's
    // text.
    std::size_t t = 0;
    for (const auto& obj : objects) {
        const TemplateObject& v = *obj.object;
        if (!v.visible)
            continue;
        const QRectF r(obj.rect);
        switch (v.kind) {
        case ObjectKind::Memo:
            memo(texts[t++], r, stretch, height, out);
            break;
        case ObjectKind::Line:
            out.items.push_back(
                lineItem(v, r, stretch && (v.flags & flags::Stretched), growth, height));
            break;
        case ObjectKind::Picture:
            picture(obj, r, context, out);
            break;
        case ObjectKind::CheckBox:
            checkBox(obj, r, context, out);
            break;
        case ObjectKind::Shape:
            out.items.push_back(shapeItem(v, r));
            break;
        case ObjectKind::BarCode:
            barCode(obj, r, context, out);
            break;
        // A band among the objects produces no item; the case only completes the switch.
        case ObjectKind::Band:
            break;
        }
    }
    out.height = height;
    return out;
}

// The result keeps the address of `obj`, so the object list must stay in place until memo() has
// used it.
BandRenderer::LaidOutText BandRenderer::layOut(const PlacedObject& obj, expr::Context& context) {
    const TemplateObject& v = *obj.object;
    LaidOutText p{&obj, {}, {}};
    try {
        p.expanded = expandMemo(obj.memo, context, DisplayFormat{v.format, v.formatStr},
                                v.flags & flags::HideZeros);
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("%1: %2").arg(v.name, e.message()));
    }
    // Rotated text wraps against the box's height, the side its lines run along. An auto-sized
    // memo gets a width no real line reaches, so the box's edge breaks no line and memo() can fit
    // the box to the widest one.
    const double along = v.text.rotated ? obj.rect.height() : obj.rect.width();
    const bool autoSize = (v.flags & flags::AutoSize) && !v.text.rotated;
    p.text = m_layouter.wrap(p.expanded, v, autoSize ? 1e9 : along);
    return p;
}

// The box stretches with the band and an auto-sized one fits its text; a text equal to the
// one printed last is left out when the object hides duplicates.
void BandRenderer::memo(const LaidOutText& laidOut, QRectF r, bool stretch, double height,
                        RenderedBand& out) {
    const PlacedObject& obj = *laidOut.object;
    const TemplateObject& v = *obj.object;
    if (stretch && (v.flags & flags::Stretched) && !v.text.rotated)
        r.setHeight(std::max(r.height(), height - r.top()));
    // The width is the widest line, the gap on both sides and one more unit: 50 with a gap of 2
    // gives 55. Right-aligned text keeps its right edge, so a box ending at 200 then starts at
    // 145; other alignments keep the left edge.
    if ((v.flags & flags::AutoSize) && !v.text.rotated) {
        const double w = laidOut.text.maxWidth + 2.0 * laidOut.text.gapX + 1;
        if (v.text.align == HAlign::Right)
            r.setLeft(r.right() - w);
        else
            r.setWidth(w);
    }
    // Built only after both resizes, so that fill, frame and any rounded box get the final
    // rectangle.
    PreparedItem item = boxItem(v, PreparedItem::Kind::Text, r);
    if (v.roundRect.rounded)
        roundBox(v, r, item, out);
    item.font = v.text.font;
    const QString joined = laidOut.expanded.join(QLatin1Char('\n'));
    // Looked up by the object's address, so the memory holds only as long as the plan's objects
    // are not moved or copied.
    const auto last = m_lastPrinted.find(&obj);
    const bool duplicate = (v.flags & flags::HideDuplicates) &&
                           joined == (last == m_lastPrinted.end() ? QString() : last->second);
    // A duplicate loses only its text lines. The item is still added, so its fill and frame print.
    if (!duplicate) {
        // Sides are swapped for rotated text so that the width is again the direction of the
        // lines, matching how layOut() wrapped it.
        const QSizeF box = v.text.rotated ? QSizeF(r.height(), r.width()) : r.size();
        TextLayouter::place(laidOut.text, v, box, item);
    }
    out.printed.emplace_back(&obj, joined);
    out.items.push_back(std::move(item));
}

void BandRenderer::warn(const QString& text) {
    if (m_warnings)
        addWarning(*m_warnings, text);
}

// Used where an object needs one plain value. Only the first memo line is read, and zeros are kept
// whatever the object's flags say, so a 0 reaches the check box or bar code as text.
QString BandRenderer::firstLine(const PlacedObject& obj, expr::Context& context) {
    const TemplateObject& v = *obj.object;
    if (obj.memo.empty())
        return {};
    try {
        return expandLine(obj.memo.front(), context, DisplayFormat{v.format, v.formatStr}, false);
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("%1: %2").arg(v.name, e.message()));
    }
}

namespace {

// A binary field's bytes; text as LazReport stores pictures (hex), or base64.
QByteArray imageBytes(const Value& value) {
    if (const auto* b = std::get_if<Bytes>(&value.storage()))
        return b->data;
    const QByteArray text = value.toText().trimmed().toLatin1();
    static const QByteArray hexDigits("0123456789abcdefABCDEF");
    // Hex is tried before base64 because hex digits are also base64 characters: "FFD8FFE0" would
    // decode either way, to different bytes. An odd length rules hex out.
    bool hex = !text.isEmpty() && text.size() % 2 == 0;
    for (char c : text)
        hex = hex && hexDigits.contains(c);
    if (hex)
        return QByteArray::fromHex(text);
    // Text that is neither form ends as an empty array, which picture() then reports as an
    // unreadable image.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// The memo's single expression, unformatted: a picture's field is no text.
const expr::Node* onlyExpression(const PlacedObject& obj) {
    if (obj.memo.empty())
        return nullptr;
    // Literal text before the expression is skipped, and later expressions are ignored. The memo
    // keeps ownership of the returned node.
    for (const auto& seg : obj.memo.front())
        if (seg.expr)
            return seg.expr.get();
    return nullptr;
}

} // namespace

// A picture bound to a field shows the field's image of the current row; an embedded one
// shows itself.
void BandRenderer::picture(const PlacedObject& obj, const QRectF& r, expr::Context& context,
                           RenderedBand& out) {
    const TemplateObject& v = *obj.object;
    PreparedItem item = boxItem(v, PreparedItem::Kind::Picture, r);
    item.image = v.picture;
    item.pictureFlags = v.flags;
    if (const expr::Node* e = onlyExpression(obj)) {
        Value value;
        try {
            value = expr::evaluate(*e, context);
        } catch (const ReportError& err) {
            throw ReportError(QStringLiteral("%1: %2").arg(v.name, err.message()));
        }
        QImage image;
        // A null field is not worth a warning; only a value that is present but does not load as
        // an image is reported.
        if (!value.isNull() && !image.loadFromData(imageBytes(value)))
            warn(QStringLiteral("%1: slika iz polja se ne može pročitati").arg(v.name));
        // With a null field the embedded picture stays. A value that cannot be read replaces it
        // with an empty image, so the embedded one does not pass for the row's own.
        if (!image.isNull() || !value.isNull())
            item.image = image;
    }
    out.items.push_back(std::move(item));
}

// Fill and frame, then a black cross when the value is 1 (or true).
void BandRenderer::checkBox(const PlacedObject& obj, const QRectF& r, expr::Context& context,
                            RenderedBand& out) {
    const TemplateObject& v = *obj.object;
    out.items.push_back(boxItem(v, PreparedItem::Kind::Text, r));
    // The designed state counts only when the memo is empty; otherwise the text decides.
    bool checked = v.checked;
    if (!obj.memo.empty()) {
        const QString text = firstLine(obj, context).trimmed();
        bool number = false;
        const double d = text.toDouble(&number);
        // The number is cut to a whole one before comparing, so "1.00" is checked while "0" and
        // "2" are not. Text that is not a number must be "true" in any case.
        checked = number ? static_cast<int>(d) == 1
                         : text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (!checked)
        return;
    const double inset = std::min(r.width(), r.height()) / 5;
    const QRectF cross = r.adjusted(inset, inset, -inset, -inset);
    for (ShapeType diagonal : {ShapeType::Diagonal1, ShapeType::Diagonal2}) {
        PreparedItem line;
        line.kind = PreparedItem::Kind::Shape;
        line.shape = diagonal;
        line.rect = cross;
        line.frame.color = Qt::black;
        line.frame.width = std::max(1.0, std::min(r.width(), r.height()) / 10);
        out.items.push_back(std::move(line));
    }
}

// A code that cannot be made leaves its place empty and says why; the report goes on.
void BandRenderer::barCode(const PlacedObject& obj, const QRectF& r, expr::Context& context,
                           RenderedBand& out) {
    const TemplateObject& v = *obj.object;
    const QString text = firstLine(obj, context);
    // Blank text is not an error: the object adds no item, not even its fill or frame, and no
    // warning.
    if (text.trimmed().isEmpty())
        return;
    BarCodeLayout code = layoutBarCode(v, text, r);
    if (code.item) {
        out.items.push_back(std::move(*code.item));
        return;
    }
    warn(QStringLiteral("%1: bar-kod nije odštampan (%2)").arg(v.name, code.error));
}

// Call this only for a band that was placed. If a band were committed, then rendered again for
// another page, its own texts would look like duplicates and vanish.
void BandRenderer::commit(const RenderedBand& band) {
    for (const auto& [obj, text] : band.printed)
        m_lastPrinted[obj] = text;
}

std::optional<RenderedBand> BandRenderer::split(RenderedBand& band, double room) {
    // Only upright text can be divided, as its lines are stacked from top to bottom.
    auto splits = [](const PreparedItem& item) {
        return item.kind == PreparedItem::Kind::Text && !item.rotated;
    };
    // Lower the cut until no text line crosses it.
    double cut = room;
    // Lowering the cut for one item can put it through a line of an item already checked, so
    // passes repeat until nothing moves. With room 50 and lines of pitch 20 starting at 0, the
    // line at 40 crosses and the cut becomes 40.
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
    // Nothing has been changed yet, so the caller still has the whole band.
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
            // Anything that cannot be divided stays whole with the part where it starts, even if
            // it reaches below the cut.
            head.push_back(std::move(item));
        } else {
            PreparedItem tail = item;
            tail.lines.clear();
            // The tail starts at the top of the rest and takes the remaining height: an item from
            // 10 to 90 cut at 40 leaves a tail 50 high.
            tail.rect = QRectF(item.rect.left(), 0, item.rect.width(), item.rect.bottom() - cut);
            std::vector<TextLine> kept;
            for (auto& line : item.lines) {
                if (top + line.pos.y() < cut) {
                    kept.push_back(std::move(line));
                } else {
                    // Line positions are relative to their item, whose top moves from `top` to 0.
                    // In an item at 10 cut at 40, a line at 30 goes to 30 + 10 - 40 = 0.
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
    // The printed texts stay with `band`; the rest has none, so committing the first part records
    // the full text and committing the rest changes nothing.
    band.items = std::move(head);
    band.height = cut;
    return rest;
}

} // namespace report
