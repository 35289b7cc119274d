#pragma once
// Expressions inside memo text: their parsed tree.

#include "report/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace report::expr {

enum class Op { Add, Sub, Mul, Div, Mod, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Not, Neg };

struct Node {
    enum class Kind { Literal, Name, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    Value literal;
    QStringList name; // Name: dotted parts without quotes, e.g. {"frDBDataSet1", "PL_OPIS"}
    Op op = Op::Add;
    QString function; // Call: upper case
    std::vector<std::unique_ptr<Node>> args;

    bool isAggregate() const;
};
using NodePtr = std::unique_ptr<Node>;

// Longer expressions are refused: the tree of a chain is as deep as the chain is long.
inline constexpr qsizetype kMaxExpressionLength = 4096;

// Parses one expression. Throws ReportError naming the text and what is wrong, and for
// a text longer than kMaxExpressionLength characters.
// Precedence, loosest first: or, and, not, comparisons, + -, * / mod, unary minus.
// Comparisons give 1 or 0. Nesting is limited so hostile text cannot exhaust the stack.
NodePtr parse(const QString& text);

// Calls every aggregate node of a tree, outermost first.
template <typename F> void forEachAggregate(const Node& node, F&& f) {
    if (node.kind == Node::Kind::Call && node.isAggregate()) {
        f(node);
        return;
    }
    for (const auto& a : node.args)
        forEachAggregate(*a, f);
}

} // namespace report::expr
