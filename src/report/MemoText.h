#pragma once
// Memo text compiled once per template: literal runs and [expressions] per line.

#include "report/DisplayFormat.h"
#include "report/Evaluator.h"

#include <optional>
#include <vector>

namespace report {

struct TextSegment {
    QString literal;                     // used when expr is null
    expr::NodePtr expr;                  // the expression between brackets
    std::optional<DisplayFormat> format; // inline " #" format, if any
};

using CompiledLine = std::vector<TextSegment>;

// Compiles the stored lines of a memo. Throws ReportError for unbalanced brackets or a
// bad expression, naming the text. A stray ']' outside brackets is literal text.
std::vector<CompiledLine> compileMemo(const QStringList& lines);

// Expands compiled lines: each expression is evaluated and rendered with its inline
// format, or with the memo's format when it has none. Line breaks inside a value
// split the line there.
// One compiled line expanded as it is, line breaks of values kept.
QString expandLine(const CompiledLine& line, expr::Context& context,
                   const DisplayFormat& memoFormat, bool hideZeros);

QStringList expandMemo(const std::vector<CompiledLine>& lines, expr::Context& context,
                       const DisplayFormat& memoFormat, bool hideZeros);

} // namespace report
