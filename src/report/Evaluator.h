#pragma once
// Evaluation of parsed expressions against what names mean while a report is prepared.

#include "report/ExpressionParser.h"

namespace report::expr {

// What names and aggregates mean while a report is being prepared.
class Context {
public:
    virtual ~Context() = default;
    // The value of a name; throws ReportError("Undefined symbol: ...") if it has none.
    virtual Value lookup(const QStringList& name) = 0;
    // The running value of an aggregate call node (SUM, COUNT, AVG, MIN, MAX).
    virtual Value aggregate(const Node& call) = 0;
};

// Evaluates a parsed tree. Throws ReportError on undefined names and bad arguments.
Value evaluate(const Node& node, Context& context);

} // namespace report::expr
