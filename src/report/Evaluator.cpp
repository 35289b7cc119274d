/*
 * Computes the value of a parsed expression by walking its tree recursively. evaluate branches on
 * the node kind: names and aggregates are asked of the Context, operators go to binary, and other
 * calls are looked up in kFunctions. Operands and arguments are evaluated only when needed, so
 * AND, OR and IF can leave a subtree untouched. Errors leave as ReportError, and no state is kept
 * between evaluations.
 */
#include "report/Evaluator.h"

#include "report/ReportError.h"

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace report::expr {
namespace {

using Args = std::vector<NodePtr>;

// Must pass before a function runs, because Call::arg indexes the arguments without a bounds
// check.
void needArgs(const Node& n, std::size_t min, std::size_t max) {
    if (n.args.size() < min || n.args.size() > max)
        throw ReportError(QStringLiteral("Pogrešan broj argumenata za %1").arg(n.function));
}

Value roundHalfAway(const Value& v) {
    if (const auto* d = std::get_if<text::Decimal>(&v.storage())) {
        std::int64_t div = 1;
        for (int i = 0; i < d->scale; ++i)
            div *= 10;
        const std::int64_t q = d->units / div;
        const std::int64_t r = d->units % div;
        return Value(q + (2 * std::llabs(r) >= div ? (d->units < 0 ? -1 : 1) : 0));
    }
    if (std::holds_alternative<std::int64_t>(v.storage()))
        return v;
    // llround also takes halves away from zero, so doubles and decimals round alike.
    return Value(static_cast<std::int64_t>(std::llround(v.toDouble())));
}

// Integer division drops the fraction toward zero: -2.75 is -275 / 100, which gives -2.
Value truncate(const Value& v) {
    if (const auto* d = std::get_if<text::Decimal>(&v.storage())) {
        std::int64_t div = 1;
        for (int i = 0; i < d->scale; ++i)
            div *= 10;
        return Value(d->units / div);
    }
    if (std::holds_alternative<std::int64_t>(v.storage()))
        return v;
    const double d = std::trunc(v.toDouble());
    // Converting a double outside the 64-bit range is undefined, so larger values stay doubles.
    // NaN fails the comparison and stays a double too.
    if (std::fabs(d) < 9e18)
        return Value(static_cast<std::int64_t>(d));
    return Value(d);
}

// A call being evaluated: its arguments are evaluated when asked, so IF evaluates only the
// branch it takes.
class Call {
public:
    Call(const Node& n, Context& ctx) : m_node(n), m_ctx(ctx) {}
    // Nothing is cached: every call evaluates the argument again, so a function that needs it
    // twice should keep it in a local, as FRAC does.
    Value arg(std::size_t i) const { return evaluate(*m_node.args[i], m_ctx); }
    std::size_t count() const { return m_node.args.size(); }

private:
    const Node& m_node;
    Context& m_ctx;
};

// Only the first letter of the whole text becomes a capital: "NOVI SAD" gives "Novi sad".
QString nameCase(QString s) {
    s = s.toLower();
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// Positions count from 1: COPY("ABCDE", 2, 3) becomes mid(1, 3) and gives "BCD". A start below 1
// counts as 1, a negative count as 0, and a start past the end gives empty text.
Value copy(const Call& c) {
    const QString s = c.arg(0).toText();
    const qint64 from = std::max<qint64>(1, static_cast<qint64>(c.arg(1).toDouble()));
    const qint64 count = std::max<qint64>(0, static_cast<qint64>(c.arg(2).toDouble()));
    return Value(s.mid(static_cast<qsizetype>(std::min<qint64>(from - 1, s.size())),
                       static_cast<qsizetype>(std::min<qint64>(count, s.size()))));
}

Value formatDateTime(const Call& c) {
    const QString mask = c.arg(0).toText();
    const Value v = c.arg(1);
    auto dt = v.toDateTime();
    if (!dt) {
        // Null gives empty text, but any other value that is no date stops with an error.
        if (v.isNull())
            return Value(QString());
        throw ReportError(
            QStringLiteral("FORMATDATETIME traži datum, a ne \"%1\"").arg(v.toText()));
    }
    return Value(QString::fromStdString(
        text::formatDateTime(mask.toStdString(), dt->date, dt->hour, dt->minute, dt->second)));
}

// MAXNUM and MINNUM; on a tie MAXNUM gives the first argument, MINNUM the second.
Value extreme(const Call& c, bool larger) {
    const Value a = c.arg(0);
    const Value b = c.arg(1);
    const bool aLarger = compare(a, b) >= 0;
    // With 3 and 5, aLarger is false, so MINNUM returns 3 and MAXNUM returns 5.
    return larger == aLarger ? a : b;
}

// A chrono day or month converts only to unsigned and only explicitly, hence the two casts; a year
// converts straight to int.
int dayOf(const text::Date& d) {
    return static_cast<int>(static_cast<unsigned>(d.day()));
}
int monthOf(const text::Date& d) {
    return static_cast<int>(static_cast<unsigned>(d.month()));
}
int yearOf(const text::Date& d) {
    return static_cast<int>(d.year());
}

// DAYOF, MONTHOF and YEAROF give 0 for what is not a date.
Value datePart(const Call& c, int (*part)(const text::Date&)) {
    auto dt = c.arg(0).toDateTime();
    if (!dt)
        return Value(0);
    return Value(part(dt->date));
}

Value strToDate(const Call& c) {
    if (auto d = text::parseDate(c.arg(0).toText().toStdString()))
        return Value(*d);
    throw ReportError(QStringLiteral("\"%1\" nije datum").arg(c.arg(0).toText()));
}

// The functions besides the aggregates, with the number of arguments each takes.
struct Function {
    const char* name;
    std::size_t minArgs;
    std::size_t maxArgs;
    Value (*run)(const Call&);
};

// Names must be upper case, as the parser stores them, and are compared exactly. The array size
// must follow the number of entries: a size too large would leave entries with a null name and
// function.
const std::array<Function, 21> kFunctions{{
    {"IF", 2, 3,
     [](const Call& c) {
         if (c.arg(0).isTrue())
             return c.arg(1);
         return c.count() > 2 ? c.arg(2) : Value();
     }},
    // Text.
    {"COPY", 3, 3, copy},
    {"FORMATTEXT", 2, 2, [](const Call& c) { return Value(c.arg(1).toText()); }},
    {"STR", 1, 1, [](const Call& c) { return Value(c.arg(0).toText()); }},
    {"LENGTH", 1, 1,
     [](const Call& c) { return Value(static_cast<std::int64_t>(c.arg(0).toText().size())); }},
    {"UPPERCASE", 1, 1, [](const Call& c) { return Value(c.arg(0).toText().toUpper()); }},
    {"LOWERCASE", 1, 1, [](const Call& c) { return Value(c.arg(0).toText().toLower()); }},
    {"TRIM", 1, 1, [](const Call& c) { return Value(c.arg(0).toText().trimmed()); }},
    {"NAMECASE", 1, 1, [](const Call& c) { return Value(nameCase(c.arg(0).toText())); }},
    {"POS", 2, 2,
     [](const Call& c) {
         // The text sought comes first: POS("B", "ABC") finds index 1 and gives 2. indexOf returns
         // -1 for no match, which becomes 0.
         return Value(static_cast<std::int64_t>(c.arg(1).toText().indexOf(c.arg(0).toText()) + 1));
     }},
    // Numbers.
    {"FORMATFLOAT", 2, 2,
     [](const Call& c) { return Value(formatNumber(c.arg(0).toText(), c.arg(1))); }},
    {"INT", 1, 1, [](const Call& c) { return truncate(c.arg(0)); }},
    {"FRAC", 1, 1,
     [](const Call& c) {
         const Value v = c.arg(0);
         // The sign stays with the fraction: -2.75 minus -2 gives -0.75.
         return subtract(v, truncate(v));
     }},
    {"ROUND", 1, 1, [](const Call& c) { return roundHalfAway(c.arg(0)); }},
    {"MAXNUM", 2, 2, [](const Call& c) { return extreme(c, true); }},
    {"MINNUM", 2, 2, [](const Call& c) { return extreme(c, false); }},
    // Dates.
    {"FORMATDATETIME", 2, 2, formatDateTime},
    {"DAYOF", 1, 1, [](const Call& c) { return datePart(c, dayOf); }},
    {"MONTHOF", 1, 1, [](const Call& c) { return datePart(c, monthOf); }},
    {"YEAROF", 1, 1, [](const Call& c) { return datePart(c, yearOf); }},
    {"STRTODATE", 1, 1, strToDate},
}};

Value callFunction(const Node& n, Context& ctx) {
    // Aggregates are answered by the context, which holds their running value; their arguments are
    // not evaluated here.
    if (n.isAggregate())
        return ctx.aggregate(n);
    for (const Function& f : kFunctions) {
        if (n.function != QLatin1String(f.name))
            continue;
        needArgs(n, f.minArgs, f.maxArgs);
        return f.run(Call(n, ctx));
    }
    throw ReportError(QStringLiteral("Nepoznata funkcija %1").arg(n.function));
}

// A chain a + b + c + ... is folded left to right in one loop: text grows in place, so a
// long concatenation costs its length, not its length squared, and the chain's depth
// costs no stack.
Value addChain(const Node& n, Context& ctx) {
    std::vector<const Node*> right; // the right operands, outermost first
    const Node* left = &n;
    // The tree leans left: for a + b + c this collects c, then b, and stops at a. The loop below
    // therefore runs in reverse to evaluate the operands in written order.
    while (left->kind == Node::Kind::Binary && left->op == Op::Add) {
        right.push_back(left->args[1].get());
        left = left->args[0].get();
    }
    Value sum = evaluate(*left, ctx);
    QString text;
    bool isText = false;
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        const Value b = evaluate(**it, ctx);
        // Addition turns into concatenation at the first text operand and stays so: 1 + 2 + "x"
        // gives "3x", while "x" + 1 + 2 gives "x12". From then on the result is in text, and sum
        // is no longer updated.
        if (isText) {
            text += b.toText();
        } else if (sum.isText() || b.isText()) {
            text = sum.toText() + b.toText();
            isText = true;
        } else {
            sum = add(sum, b);
        }
    }
    return isText ? Value(text) : sum;
}

Value binary(const Node& n, Context& ctx) {
    const Op op = n.op;
    // Has to come before the operands are evaluated, since addChain evaluates them itself.
    if (op == Op::Add)
        return addChain(n, ctx);
    const Value a = evaluate(*n.args[0], ctx);
    // The right side is skipped once the left one decides, so an undefined name there raises no
    // error.
    if (op == Op::And && !a.isTrue())
        return Value(false);
    if (op == Op::Or && a.isTrue())
        return Value(true);
    const Value b = evaluate(*n.args[1], ctx);
    switch (op) {
    case Op::Add:
        if (a.isText() || b.isText())
            return Value(a.toText() + b.toText());
        return add(a, b);
    case Op::Sub:
        return subtract(a, b);
    case Op::Mul:
        return multiply(a, b);
    case Op::Div:
        return divide(a, b);
    case Op::Mod: {
        // Both sides lose their fraction first: 7.9 mod 3 is 7 % 3, which is 1. A divisor that
        // truncates to 0 gives 0 instead of dividing, and the result takes the sign of the left
        // side: -7 mod 3 is -1.
        const auto d = static_cast<std::int64_t>(truncate(b).toDouble());
        return Value(d == 0 ? std::int64_t{0}
                            : static_cast<std::int64_t>(truncate(a).toDouble()) % d);
    }
    case Op::Eq:
        return Value(compare(a, b) == 0 ? 1 : 0);
    case Op::Ne:
        return Value(compare(a, b) != 0 ? 1 : 0);
    case Op::Lt:
        return Value(compare(a, b) < 0 ? 1 : 0);
    case Op::Gt:
        return Value(compare(a, b) > 0 ? 1 : 0);
    case Op::Le:
        return Value(compare(a, b) <= 0 ? 1 : 0);
    case Op::Ge:
        return Value(compare(a, b) >= 0 ? 1 : 0);
    case Op::And:
    case Op::Or:
        // The left side did not decide the result, so the right one alone does.
        return Value(b.isTrue());
    // Unary operators are handled in evaluate and do not belong in a binary node.
    case Op::Not:
    case Op::Neg:
        break;
    }
    throw ReportError(QStringLiteral("Pogrešan operator"));
}

} // namespace

Value evaluate(const Node& node, Context& ctx) {
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Name:
        return ctx.lookup(node.name);
    case Node::Kind::Unary: {
        const Value v = evaluate(*node.args[0], ctx);
        return node.op == Op::Not ? Value(!v.isTrue()) : negate(v);
    }
    case Node::Kind::Binary:
        return binary(node, ctx);
    case Node::Kind::Call:
        return callFunction(node, ctx);
    }
    return {};
}

} // namespace report::expr
