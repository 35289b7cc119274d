#pragma once
// The template's variables, their expressions parsed once for a whole preparation.

#include "report/Evaluator.h"
#include "report/ReportError.h"
#include "report/Template.h"

#include <map>
#include <optional>

namespace report {

class ReportVariables {
public:
    explicit ReportVariables(const std::map<QString, Variable>& variables);

    // The value of the variable with the upper-case name, or nullopt when the template has
    // none of that name. A field variable is looked up through `context`; an expression is
    // evaluated in it. Throws ReportError for a bad expression (only once it is used, so
    // an unused one stops nothing) and for a variable that refers to itself.
    std::optional<Value> value(const QString& upperName, expr::Context& context);

private:
    struct Entry {
        const Variable* variable;
        expr::NodePtr expression;
        std::optional<ReportError> error; // of parsing the expression
    };

    std::map<QString, Entry> m_entries;
    int m_depth = 0;
};

} // namespace report
