/*
 * Parses a document into a tree of owned nodes and reads typed scalars from its attributes. parse
 * first checks that all bytes are UTF-8, then builds the tree with a stack of open elements, and
 * returns either a complete tree or null with a position. Lookups walk the tree by tag path and
 * give nullopt for anything absent. The scalar readers take that optional directly, so absent and
 * unreadable values both end in the caller's fallback.
 */
#include "report/XmlTree.h"

#include <QXmlStreamReader>
#include <array>
#include <cmath>

namespace report::xml {
namespace {

// The root is level 1, so level 64 is accepted and level 65 refused. Each node owns its children,
// so destroying a tree recurses once per level and this bound limits that too.
constexpr int kMaxDepth = 64;

// Red is in the lowest byte: clMaroon, 0x000080, is red 128 with no green or blue.
struct NamedColor {
    const char* name;
    quint32 bgr;
};

constexpr std::array<NamedColor, 24> kColors{{
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000},
    {"clOlive", 0x008080},      {"clNavy", 0x800000},    {"clPurple", 0x800080},
    {"clTeal", 0x808000},       {"clGray", 0x808080},    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},      {"clLtGray", 0xC0C0C0},  {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},    {"clDefault", 0x000000}, {"clWindowText", 0x000000},
}};

// Special numeric colours, told apart in toColor: the first gives an invalid colour, the second
// black, and the third is a flag bit whose low byte then holds a system colour index.
constexpr quint32 kNone = 0x1FFFFFFF;
constexpr quint32 kDefault = 0x20000000;
constexpr quint32 kSystem = 0x80000000;

QColor fromBgr(quint32 v) {
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

// A number as template files write it: decimal or $hex, 32-bit.
std::optional<qint64> parseInteger(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = static_cast<qint64>(t.mid(1).toULongLong(&ok, 16));
    else
        v = t.toLongLong(&ok, 10);
    // The range covers signed and unsigned 32-bit numbers, so the same bits can be written as -1
    // or 4294967295.
    if (!ok || v > 0xFFFFFFFFLL || v < -0x80000000LL)
        return std::nullopt;
    return v;
}

} // namespace

const Node* Node::child(const QString& name) const {
    for (const auto& c : children)
        if (c->tag == name)
            return c.get();
    return nullptr;
}

const Node* Node::find(const QString& path) const {
    const Node* n = this;
    // Empty segments are dropped, so "A//B" equals "A/B" and an empty path makes no step at all.
    for (const auto& seg : QStringView(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        n = n->child(seg.toString());
        if (!n)
            return nullptr;
    }
    return n;
}

std::optional<QString> Node::attribute(const QString& path) const {
    // "Size/Left/Value" looks up the element "Size/Left" and then its attribute "Value". Without a
    // slash, the position is -1, so the whole text is the attribute name on this node.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const Node* n = slash < 0 ? this : find(path.left(slash));
    if (!n)
        return std::nullopt;
    auto it = n->attributes.constFind(path.mid(slash + 1));
    if (it == n->attributes.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> Node::value(const QString& path) const {
    return attribute(path + QStringLiteral("/Value"));
}

namespace {

// Offset of the first byte that breaks UTF-8, or -1. The XML reader notices a bad byte only
// when it decodes the chunk holding it and reports where that chunk began.
qsizetype firstInvalidUtf8(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        int extra = 0;
        // The smallest code point a sequence of this length may hold. It catches overlong forms:
        // C0 80 decodes to 0, which is below 0x80.
        unsigned int min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            // A continuation byte without a lead byte, or a byte that cannot start a sequence.
            return i;
        }
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. E2 82 AC starts with 2, then becomes 0x82 and finally 0x20AC.
        unsigned int cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            // The length test must come first, since the sequence may be cut off by the end of the
            // input. The offset returned is that of the lead byte.
            if (i + k >= n || (b[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Also refuses the surrogate range, which is not allowed in UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return -1;
}

} // namespace

std::unique_ptr<Node> parse(const QByteArray& bytes, ParseFailure& failure) {
    if (const qsizetype bad = firstInvalidUtf8(bytes); bad >= 0) {
        // Offset 0 is handled apart because lastIndexOf takes a start of -1 as the last byte and
        // would search the whole input. When no line break is found, -1 + 1 gives the start of the
        // input.
        const qsizetype lineStart = bad == 0 ? 0 : bytes.lastIndexOf('\n', bad - 1) + 1;
        const qint64 line = bytes.left(bad).count('\n') + 1;
        // Counts decoded UTF-16 units, not bytes: after a single two-byte letter the column is 2.
        // The bytes before the bad one have already passed the check, so they decode.
        const qint64 column = QString::fromUtf8(bytes.mid(lineStart, bad - lineStart)).size() + 1;
        const auto byte = static_cast<unsigned char>(bytes[bad]);
        failure = {
            QStringLiteral("bajt 0x%1 nije UTF-8")
                .arg(QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'))),
            line, column};
        return nullptr;
    }
    QXmlStreamReader reader(bytes);
    std::unique_ptr<Node> root;
    // Open elements, innermost last. The pointers do not own anything; nodes live on the heap, so
    // they stay put when a children vector grows.
    std::vector<Node*> stack;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (stack.size() >= kMaxDepth) {
                failure = {QStringLiteral("elementi su previše ugnežđeni"), reader.lineNumber(),
                           reader.columnNumber()};
                return nullptr;
            }
            auto node = std::make_unique<Node>();
            // The tag is the local name without a namespace prefix, whereas attributes are stored
            // under their qualified name. Text between elements is not kept.
            node->tag = reader.name().toString();
            // Held const: a loop over the returned temporary would detach it and copy the
            // list for every element, which Wine's heap turned quadratic (10,000 objects took
            // minutes there).
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const auto& a : attributes)
                node->attributes.insert(a.qualifiedName().toString(), a.value().toString());
            // Taken before the move below, which leaves `node` empty.
            Node* raw = node.get();
            if (stack.empty())
                root = std::move(node);
            else
                stack.back()->children.push_back(std::move(node));
            stack.push_back(raw);
        } else if (token == QXmlStreamReader::EndElement) {
            stack.pop_back();
        }
    }
    // The reader also reports atEnd after an error, so the loop may have stopped midway. The
    // partial tree is then dropped.
    if (reader.hasError() || !root) {
        failure = {reader.hasError() ? reader.errorString()
                                     : QStringLiteral("nema korenskog elementa"),
                   reader.lineNumber(), reader.columnNumber()};
        return nullptr;
    }
    return root;
}

int toInt(const std::optional<QString>& s, int fallback) {
    if (!s)
        return fallback;
    auto v = parseInteger(*s);
    if (!v)
        return fallback;
    // Keeps the low 32 bits as a signed number, so $FFFFFFFF and 4294967295 both give -1.
    return static_cast<int>(static_cast<qint32>(static_cast<quint32>(*v & 0xFFFFFFFF)));
}

double toDouble(const std::optional<QString>& s, double fallback) {
    if (!s)
        return fallback;
    bool ok = false;
    const double d = s->trimmed().toDouble(&ok);
    // Text such as "inf" or "nan" converts successfully, so finiteness is tested as well.
    return ok && std::isfinite(d) ? d : fallback;
}

// Only the two words count, in any letter case; "1" or "yes" gives the fallback.
bool toBool(const std::optional<QString>& s, bool fallback) {
    if (!s)
        return fallback;
    if (s->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

// Names are tried before numbers, and unknown names fail to parse as a number and give the
// fallback. An invalid QColor means no colour, which differs from the fallback.
QColor toColor(const std::optional<QString>& s, QColor fallback) {
    if (!s)
        return fallback;
    const QString t = s->trimmed();
    if (t.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0)
        return {};
    if (t.compare(QLatin1String("clWindow"), Qt::CaseInsensitive) == 0)
        return Qt::white;
    if (t.compare(QLatin1String("clBtnFace"), Qt::CaseInsensitive) == 0)
        return QColor(0xF0, 0xF0, 0xF0);
    for (const auto& c : kColors)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return fromBgr(c.bgr);
    auto v = parseInteger(t);
    if (!v)
        return fallback;
    // Negative numbers take their unsigned 32-bit form: -2147483643 becomes 0x80000005, a system
    // colour with index 5, and so white.
    const auto u = static_cast<quint32>(*v & 0xFFFFFFFF);
    // Has to be tested before fromBgr, which looks only at the low three bytes and would return
    // white.
    if (u == kNone)
        return {};
    if (u == kDefault)
        return Qt::black;
    if (u & kSystem) {
        // Printing maps the window background to white, text colours to black.
        const quint32 index = u & 0xFF;
        // Index 15 gives the same grey as the name clBtnFace above.
        return index == 5 ? QColor(Qt::white)
                          : (index == 15 ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::black));
    }
    // 255 is $000000FF and gives pure red.
    return fromBgr(u);
}

} // namespace report::xml
