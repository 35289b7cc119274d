/*
 * Parses the template's variables up front and evaluates them on demand; an expression that uses
 * another variable comes back into value() through the context, with m_depth counting the nesting.
 */
#include "report/ReportVariables.h"

namespace report {
namespace {

constexpr int kMaxVariableDepth = 16;

bool hasExpression(const Variable& v) {
    return v.type == VariableType::Expression || v.type == VariableType::Other;
}

} // namespace

ReportVariables::ReportVariables(const std::map<QString, Variable>& variables) {
    for (const auto& [name, v] : variables) {
        // Keeps a pointer into the given map, which must outlive this object.
        Entry entry{&v, nullptr, std::nullopt};
        if (hasExpression(v)) {
            try {
                entry.expression = expr::parse(v.field);
            } catch (const ReportError& e) {
                entry.error = e;
            }
        }
        m_entries.emplace(name, std::move(entry));
    }
}

std::optional<Value> ReportVariables::value(const QString& upperName, expr::Context& context) {
    const auto found = m_entries.find(upperName);
    if (found == m_entries.end())
        return std::nullopt;
    const Entry& entry = found->second;
    const Variable& v = *entry.variable;
    if (v.type == VariableType::Field)
        return context.lookup(QStringList{v.dataset, v.field});
    // An empty value, unlike nullopt, tells the caller that the name exists.
    if (!hasExpression(v))
        return Value(QString());
    // For A defined as A, the 17th nested call throws.
    if (++m_depth > kMaxVariableDepth) {
        m_depth = 0;
        throw ReportError(QStringLiteral("Promenljiva %1 upućuje sama na sebe").arg(upperName));
    }
    // Must precede evaluation, since a failed parse left the expression null.
    if (entry.error) {
        m_depth = 0;
        throw *entry.error;
    }
    Value r = expr::evaluate(*entry.expression, context);
    --m_depth;
    return r;
}

} // namespace report
