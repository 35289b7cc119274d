/*
 * Compiles memo lines into segments and later fills them with values. compileMemo() cuts each line
 * into literal text and bracketed expressions, so bracket and syntax errors appear before any
 * value is needed. expandLine() then evaluates the segments against a Context and joins the
 * results, and expandMemo() does so for a whole memo, where one compiled line may yield several
 * lines of output.
 */
#include "report/MemoText.h"

#include "report/ReportError.h"

#include <QRegularExpression>

namespace report {
namespace {

const QRegularExpression& lineBreaks() {
    // "\r\n" comes first so that the pair counts as one break and leaves no empty line between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return breaks;
}

// The first index in [from, end) outside quoted text ('...' or "...") at which
// `found(i)` holds, or -1.
template <typename Found>
qsizetype findUnquoted(const QString& s, qsizetype from, qsizetype end, Found found) {
    // Null means outside quotes. A doubled quote closes and reopens at once, which agrees with the
    // expression parser without a special case.
    QChar quote;
    for (qsizetype i = from; i < end; ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (found(i)) {
            return i;
        }
    }
    return -1;
}

// Index of the ']' matching the '[' at `open`, skipping quoted text; -1 if none.
qsizetype matchingBracket(const QString& s, qsizetype open) {
    // The bracket at `open` raises this to 1. In "[a[1]]" the first ']' brings it from 2 to 1, and
    // the second to 0, the match.
    int depth = 0;
    return findUnquoted(s, open, s.size(), [&](qsizetype i) {
        if (s[i] == QLatin1Char('['))
            ++depth;
        return s[i] == QLatin1Char(']') && --depth == 0;
    });
}

// Position of the inline format marker " #" at nesting level 0, or -1.
qsizetype formatMarker(const QString& s) {
    int depth = 0;
    // Stops one short of the end because the test reads s[i + 1].
    return findUnquoted(s, 0, s.size() - 1, [&](qsizetype i) {
        const QChar c = s[i];
        if (c == QLatin1Char('[') || c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(']') || c == QLatin1Char(')'))
            --depth;
        else
            return depth == 0 && c == QLatin1Char(' ') && s[i + 1] == QLatin1Char('#');
        return false;
    });
}

} // namespace

std::vector<CompiledLine> compileMemo(const QStringList& lines) {
    std::vector<CompiledLine> out;
    out.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        CompiledLine compiled;
        QString literal;
        qsizetype i = 0;
        while (i < line.size()) {
            if (line[i] != QLatin1Char('[')) {
                literal += line[i++];
                continue;
            }
            const qsizetype close = matchingBracket(line, i);
            if (close < 0)
                throw ReportError(QStringLiteral("Neuparene zagrade u \"%1\"").arg(line));
            // Flushes the text before the bracket first, keeping segments in line order.
            if (!literal.isEmpty())
                compiled.push_back(TextSegment{std::exchange(literal, QString()), nullptr, {}});
            QString content = line.mid(i + 1, close - i - 1);
            TextSegment seg;
            const qsizetype marker = formatMarker(content);
            if (marker >= 0) {
                // Skips the blank and the '#': "SUM(a) #x" parses SUM(a) and passes "x" on as the
                // format.
                seg.format = inlineFormat(content.mid(marker + 2));
                content.truncate(marker);
            }
            seg.expr = expr::parse(content);
            compiled.push_back(std::move(seg));
            i = close + 1;
        }
        // An empty line still gets one empty segment, so it keeps its place in the output.
        if (!literal.isEmpty() || compiled.empty())
            compiled.push_back(TextSegment{literal, nullptr, {}});
        out.push_back(std::move(compiled));
    }
    return out;
}

QString expandLine(const CompiledLine& line, expr::Context& context,
                   const DisplayFormat& memoFormat, bool hideZeros) {
    QString text;
    for (const auto& seg : line) {
        if (!seg.expr) {
            text += seg.literal;
            continue;
        }
        const Value v = expr::evaluate(*seg.expr, context);
        // A format written in the brackets replaces the memo's for this segment only. Literal text
        // is never formatted.
        text += formatValue(v, seg.format.value_or(memoFormat), hideZeros);
    }
    return text;
}

QStringList expandMemo(const std::vector<CompiledLine>& lines, expr::Context& context,
                       const DisplayFormat& memoFormat, bool hideZeros) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines) {
        const QString text = expandLine(line, context, memoFormat, hideZeros);
        // A value may hold line breaks (a name above its address): each part is a line of
        // its own, as if the memo had stored it so.
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            out << text.split(lineBreaks());
        else
            out << text;
    }
    return out;
}

} // namespace report
