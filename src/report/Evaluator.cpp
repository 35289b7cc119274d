#include "report/Evaluator.h"

#include "report/ReportError.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace report::expr {
namespace {

using Args = std::vector<NodePtr>;

void needArgs(const Node& n, std::size_t min, std::size_t max) {
    if (n.args.size() < min || n.args.size() > max)
        throw ReportError(QStringLiteral("Pogrešan broj argumenata za %1").arg(n.function));
}

Value roundHalfAway(const Value& v) {
    if (const auto* d = std::get_if<platform::Decimal>(&v.storage())) {
        std::int64_t div = 1;
        for (int i = 0; i < d->scale; ++i)
            div *= 10;
        const std::int64_t q = d->units / div;
        const std::int64_t r = d->units % div;
        return Value(q + (2 * std::llabs(r) >= div ? (d->units < 0 ? -1 : 1) : 0));
    }
    if (std::holds_alternative<std::int64_t>(v.storage()))
        return v;
    return Value(static_cast<std::int64_t>(std::llround(v.toDouble())));
}

Value truncate(const Value& v) {
    if (const auto* d = std::get_if<platform::Decimal>(&v.storage())) {
        std::int64_t div = 1;
        for (int i = 0; i < d->scale; ++i)
            div *= 10;
        return Value(d->units / div);
    }
    if (std::holds_alternative<std::int64_t>(v.storage()))
        return v;
    const double d = std::trunc(v.toDouble());
    if (std::fabs(d) < 9e18)
        return Value(static_cast<std::int64_t>(d));
    return Value(d);
}

Value callFunction(const Node& n, Context& ctx) {
    const QString& f = n.function;
    auto arg = [&](std::size_t i) { return evaluate(*n.args[i], ctx); };
    if (n.isAggregate())
        return ctx.aggregate(n);
    if (f == QLatin1String("IF")) {
        needArgs(n, 2, 3);
        if (arg(0).isTrue())
            return arg(1);
        return n.args.size() > 2 ? arg(2) : Value();
    }
    if (f == QLatin1String("COPY")) {
        needArgs(n, 3, 3);
        const QString s = arg(0).toText();
        const qint64 from = std::max<qint64>(1, static_cast<qint64>(arg(1).toDouble()));
        const qint64 count = std::max<qint64>(0, static_cast<qint64>(arg(2).toDouble()));
        return Value(s.mid(static_cast<qsizetype>(std::min<qint64>(from - 1, s.size())),
                           static_cast<qsizetype>(std::min<qint64>(count, s.size()))));
    }
    if (f == QLatin1String("FORMATFLOAT")) {
        needArgs(n, 2, 2);
        return Value(formatNumber(arg(0).toText(), arg(1)));
    }
    if (f == QLatin1String("FORMATDATETIME")) {
        needArgs(n, 2, 2);
        const QString mask = arg(0).toText();
        const Value v = arg(1);
        auto dt = v.toDateTime();
        if (!dt) {
            if (v.isNull())
                return Value(QString());
            throw ReportError(
                QStringLiteral("FORMATDATETIME traži datum, a ne \"%1\"").arg(v.toText()));
        }
        return Value(QString::fromStdString(platform::formatDateTime(
            mask.toStdString(), dt->date, dt->hour, dt->minute, dt->second)));
    }
    if (f == QLatin1String("FORMATTEXT")) {
        needArgs(n, 2, 2);
        return Value(arg(1).toText());
    }
    if (f == QLatin1String("STR")) {
        needArgs(n, 1, 1);
        return Value(arg(0).toText());
    }
    if (f == QLatin1String("INT")) {
        needArgs(n, 1, 1);
        return truncate(arg(0));
    }
    if (f == QLatin1String("FRAC")) {
        needArgs(n, 1, 1);
        const Value v = arg(0);
        return subtract(v, truncate(v));
    }
    if (f == QLatin1String("ROUND")) {
        needArgs(n, 1, 1);
        return roundHalfAway(arg(0));
    }
    if (f == QLatin1String("LENGTH")) {
        needArgs(n, 1, 1);
        return Value(static_cast<std::int64_t>(arg(0).toText().size()));
    }
    if (f == QLatin1String("UPPERCASE") || f == QLatin1String("LOWERCASE") ||
        f == QLatin1String("TRIM") || f == QLatin1String("NAMECASE")) {
        needArgs(n, 1, 1);
        QString s = arg(0).toText();
        if (f == QLatin1String("UPPERCASE"))
            return Value(s.toUpper());
        if (f == QLatin1String("LOWERCASE"))
            return Value(s.toLower());
        if (f == QLatin1String("TRIM"))
            return Value(s.trimmed());
        s = s.toLower();
        if (!s.isEmpty())
            s[0] = s[0].toUpper();
        return Value(s);
    }
    if (f == QLatin1String("POS")) {
        needArgs(n, 2, 2);
        return Value(static_cast<std::int64_t>(arg(1).toText().indexOf(arg(0).toText()) + 1));
    }
    if (f == QLatin1String("MAXNUM") || f == QLatin1String("MINNUM")) {
        needArgs(n, 2, 2);
        const Value a = arg(0);
        const Value b = arg(1);
        const bool aLarger = compare(a, b) >= 0;
        return (f == QLatin1String("MAXNUM")) == aLarger ? a : b;
    }
    if (f == QLatin1String("DAYOF") || f == QLatin1String("MONTHOF") ||
        f == QLatin1String("YEAROF")) {
        needArgs(n, 1, 1);
        auto dt = arg(0).toDateTime();
        if (!dt)
            return Value(0);
        if (f == QLatin1String("DAYOF"))
            return Value(static_cast<int>(static_cast<unsigned>(dt->date.day())));
        if (f == QLatin1String("MONTHOF"))
            return Value(static_cast<int>(static_cast<unsigned>(dt->date.month())));
        return Value(static_cast<int>(dt->date.year()));
    }
    if (f == QLatin1String("STRTODATE")) {
        needArgs(n, 1, 1);
        if (auto d = platform::parseDate(arg(0).toText().toStdString()))
            return Value(*d);
        throw ReportError(QStringLiteral("\"%1\" nije datum").arg(arg(0).toText()));
    }
    throw ReportError(QStringLiteral("Nepoznata funkcija %1").arg(f));
}

// A chain a + b + c + ... is folded left to right in one loop: text grows in place, so a
// long concatenation costs its length, not its length squared, and the chain's depth
// costs no stack.
Value addChain(const Node& n, Context& ctx) {
    std::vector<const Node*> right; // the right operands, outermost first
    const Node* left = &n;
    while (left->kind == Node::Kind::Binary && left->op == Op::Add) {
        right.push_back(left->args[1].get());
        left = left->args[0].get();
    }
    Value sum = evaluate(*left, ctx);
    QString text;
    bool isText = false;
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        const Value b = evaluate(**it, ctx);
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
    if (op == Op::Add)
        return addChain(n, ctx);
    const Value a = evaluate(*n.args[0], ctx);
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
        return Value(b.isTrue());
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
