/*
 * Turns the text of one expression into a Node tree by recursive descent. parse() refuses overlong
 * text, then a Parser walks the rest with a single token of lookahead: advance() puts the next
 * token into m_tok, and the grammar methods test it, consume it and hand finished subtrees upwards
 * by unique_ptr. Each grammar level calls the next tighter one, from orExpr() down to primary(),
 * which returns to orExpr() for brackets and call arguments. Syntax errors leave through fail(),
 * so no partial tree reaches the caller.
 */
#include "report/ExpressionParser.h"

#include "report/ReportError.h"

#include <array>

namespace report::expr {
namespace {

// Counts guarded calls, not brackets: orExpr, notExpr, unaryExpr and primary each take one, so a
// plain value uses 4 and each bracket or call around it adds 4. 24 nested brackets reach exactly
// 100 and pass; the 25th is refused.
constexpr int kMaxDepth = 100;

// call() compares these with the upper-cased name, so an entry must be in upper case to match. The
// array size has to grow with a new entry.
const std::array<const char*, 26> kFunctions{
    "IF",     "COPY",   "FORMATFLOAT", "FORMATDATETIME", "STR",      "INT",   "FRAC",
    "ROUND",  "LENGTH", "UPPERCASE",   "LOWERCASE",      "TRIM",     "POS",   "MAXNUM",
    "MINNUM", "DAYOF",  "MONTHOF",     "YEAROF",         "SUM",      "COUNT", "AVG",
    "MIN",    "MAX",    "NAMECASE",    "FORMATTEXT",     "STRTODATE"};

enum class Tok { End, Number, String, Ident, Quoted, Punct };

struct Token {
    Tok kind = Tok::End;
    QString text;
    qsizetype pos = 0;
};

bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
// '#' may continue a name but not start one: "A#" is a single identifier, while a leading "#"
// becomes punctuation.
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

class Parser {
public:
    // Loads the first token, since the grammar methods expect m_tok to be filled on entry. This
    // can already throw, for example when the text opens with an unclosed quote.
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    NodePtr parseAll() {
        NodePtr n = orExpr();
        // With one token of lookahead nothing behind the semicolon has been read yet, so even an
        // unclosed quote there raises no error.
        if (m_tok.kind == Tok::Punct && m_tok.text == QLatin1String(";"))
            return n; // a semicolon ends an expression; the rest is ignored
        if (m_tok.kind != Tok::End)
            fail(QStringLiteral("neočekivano '%1'").arg(m_tok.text));
        return n;
    }

private:
    // The position is that of the current token, counted from 1, so callers must fail before
    // advancing past the token they complain about.
    [[noreturn]] void fail(const QString& what) const {
        throw ReportError(QStringLiteral("Greška u izrazu \"%1\" na mestu %2: %3")
                              .arg(m_text)
                              .arg(m_tok.pos + 1)
                              .arg(what));
    }

    struct DepthGuard {
        // When this throws, the destructor does not run and m_depth stays raised, so a Parser is
        // finished after a failure.
        explicit DepthGuard(Parser& p) : parser(p) {
            if (++parser.m_depth > kMaxDepth)
                parser.fail(QStringLiteral("previše ugnežđeno"));
        }
        ~DepthGuard() { --parser.m_depth; }
        Parser& parser;
    };

    void advance() {
        qsizetype i = m_pos;
        while (i < m_text.size() && m_text[i].isSpace())
            ++i;
        // Set before the token is read so that an error while reading it, such as an unclosed
        // quote, reports where this token starts and not the previous one.
        m_tok = Token{Tok::End, QString(), i};
        if (i >= m_text.size()) {
            m_pos = i;
            return;
        }
        const QChar c = m_text[i];
        if (c.isDigit()) {
            qsizetype j = i;
            while (j < m_text.size() && m_text[j].isDigit())
                ++j;
            // The dot belongs to the number only if a digit follows: "12.5" is one token, but
            // "12." gives the number 12 and a separate ".".
            if (j + 1 < m_text.size() && m_text[j] == QLatin1Char('.') && m_text[j + 1].isDigit()) {
                ++j;
                while (j < m_text.size() && m_text[j].isDigit())
                    ++j;
            }
            // "PAGE#"-like names never start with a digit, but "1A" is still an identifier.
            if (j < m_text.size() && isIdentStart(m_text[j])) {
                while (j < m_text.size() && isIdentChar(m_text[j]))
                    ++j;
                m_tok = {Tok::Ident, m_text.mid(i, j - i), i};
            } else {
                m_tok = {Tok::Number, m_text.mid(i, j - i), i};
            }
            m_pos = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString s;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= m_text.size()) {
                    m_pos = j;
                    fail(QStringLiteral("nezatvoren navodnik"));
                }
                if (m_text[j] == c) {
                    // A doubled quote stands for one quote character inside the text: 'it''s'
                    // yields it's. Only a single one closes it.
                    if (j + 1 < m_text.size() && m_text[j + 1] == c) {
                        s += c;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                s += m_text[j++];
            }
            // Single quotes make a string value, double quotes a name that may hold blanks or
            // other characters an identifier cannot.
            m_tok = {c == QLatin1Char('\'') ? Tok::String : Tok::Quoted, s, i};
            m_pos = j;
        } else if (isIdentStart(c)) {
            qsizetype j = i;
            while (j < m_text.size() && isIdentChar(m_text[j]))
                ++j;
            m_tok = {Tok::Ident, m_text.mid(i, j - i), i};
            m_pos = j;
        } else {
            // Two-character operators are tried first, otherwise "<=" would split into "<" and
            // "=". Any other character becomes a token of its own, and the grammar rejects it if
            // it does not fit.
            static const QStringList two{QStringLiteral("<>"), QStringLiteral("<="),
                                         QStringLiteral(">=")};
            const QString pair = m_text.mid(i, 2);
            const qsizetype len = two.contains(pair) ? 2 : 1;
            m_tok = {Tok::Punct, m_text.mid(i, len), i};
            m_pos = i + len;
        }
    }

    bool isPunct(const char* p) const {
        return m_tok.kind == Tok::Punct && m_tok.text == QLatin1String(p);
    }
    // Keywords are plain identifiers to the tokenizer and match in any case. A double-quoted "or"
    // has kind Quoted, so it remains a name.
    bool isWord(const char* w) const {
        return m_tok.kind == Tok::Ident &&
               m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expect(const char* p) {
        if (!isPunct(p))
            fail(m_tok.kind == Tok::End
                     ? QStringLiteral("na kraju nedostaje '%1'").arg(QLatin1String(p))
                     : QStringLiteral("nedostaje '%1'").arg(QLatin1String(p)));
        advance();
    }

    // The left operand is args[0] and the right one args[1]. The loops below pass the tree built
    // so far as the left one, so 8 - 3 - 2 becomes (8 - 3) - 2.
    static NodePtr binary(Op op, NodePtr l, NodePtr r) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }
    static NodePtr unary(Op op, NodePtr a) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Unary;
        n->op = op;
        n->args.push_back(std::move(a));
        return n;
    }

    NodePtr orExpr() {
        DepthGuard g(*this);
        NodePtr l = andExpr();
        while (isWord("or")) {
            advance();
            l = binary(Op::Or, std::move(l), andExpr());
        }
        return l;
    }
    NodePtr andExpr() {
        NodePtr l = notExpr();
        while (isWord("and")) {
            advance();
            l = binary(Op::And, std::move(l), notExpr());
        }
        return l;
    }
    // The operand of "not" is a whole comparison, so "not a = b" means not (a = b). Each repeated
    // "not" recurses and takes one more level of depth.
    NodePtr notExpr() {
        DepthGuard g(*this);
        if (isWord("not")) {
            advance();
            return unary(Op::Not, notExpr());
        }
        return comparison();
    }
    // Comparisons chain to the left: 1 < 2 < 3 compares the result of 1 < 2 with 3. The order of
    // the table does not matter, because isPunct() matches the whole token and "<" cannot match
    // "<=".
    NodePtr comparison() {
        NodePtr l = additive();
        static const std::array<std::pair<const char*, Op>, 6> ops{{{"=", Op::Eq},
                                                                    {"<>", Op::Ne},
                                                                    {"<", Op::Lt},
                                                                    {">", Op::Gt},
                                                                    {"<=", Op::Le},
                                                                    {">=", Op::Ge}}};
        for (;;) {
            bool matched = false;
            for (const auto& [p, op] : ops) {
                if (isPunct(p)) {
                    advance();
                    l = binary(op, std::move(l), additive());
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return l;
        }
    }
    NodePtr additive() {
        NodePtr l = multiplicative();
        while (isPunct("+") || isPunct("-")) {
            const Op op = isPunct("+") ? Op::Add : Op::Sub;
            advance();
            l = binary(op, std::move(l), multiplicative());
        }
        return l;
    }
    NodePtr multiplicative() {
        NodePtr l = unaryExpr();
        while (isPunct("*") || isPunct("/") || isWord("mod")) {
            const Op op = isPunct("*") ? Op::Mul : (isPunct("/") ? Op::Div : Op::Mod);
            advance();
            l = binary(op, std::move(l), unaryExpr());
        }
        return l;
    }
    // A sign binds tighter than multiplication, so -2 * 3 is (-2) * 3. A plus sign leaves no node
    // in the tree.
    NodePtr unaryExpr() {
        DepthGuard g(*this);
        if (isPunct("-")) {
            advance();
            return unary(Op::Neg, unaryExpr());
        }
        if (isPunct("+")) {
            advance();
            return unaryExpr();
        }
        return primary();
    }

    NodePtr primary() {
        DepthGuard g(*this);
        auto n = std::make_unique<Node>();
        switch (m_tok.kind) {
        case Tok::Number: {
            if (auto v = Value::numberFromText(m_tok.text))
                n->literal = *v;
            else
                fail(QStringLiteral("pogrešan broj"));
            advance();
            return n;
        }
        case Tok::String:
            n->literal = Value(m_tok.text);
            advance();
            return n;
        case Tok::Punct:
            // Round and square brackets both group, but each must be closed by its own kind.
            // Grouping shows only in the shape of the tree; no node records it.
            if (isPunct("(") || isPunct("[")) {
                const bool bracket = isPunct("[");
                advance();
                NodePtr inner = orExpr();
                expect(bracket ? "]" : ")");
                return inner;
            }
            fail(m_tok.text.isEmpty() ? QStringLiteral("nedostaje vrednost")
                                      : QStringLiteral("neočekivano '%1'").arg(m_tok.text));
        case Tok::End:
            fail(QStringLiteral("na kraju nedostaje vrednost"));
        case Tok::Quoted:
        case Tok::Ident:
            break;
        }
        if (isWord("true") || isWord("false")) {
            n->literal = Value(isWord("true"));
            advance();
            return n;
        }
        QString first = m_tok.text;
        advance();
        // Only the token after the name tells a call from a name, so the name is kept and consumed
        // first.
        if (isPunct("("))
            return call(first);
        n->kind = Node::Kind::Name;
        n->name << first;
        // After a dot any identifier is accepted, keywords included, because the part is taken
        // without a test for them: a.or is a name of two parts.
        while (isPunct(".")) {
            advance();
            if (m_tok.kind != Tok::Ident && m_tok.kind != Tok::Quoted)
                fail(QStringLiteral("posle '.' nedostaje naziv"));
            n->name << m_tok.text;
            advance();
        }
        return n;
    }

    // Entered with "(" as the current token. The name is stored in upper case, which isAggregate()
    // relies on, while messages show it as written.
    NodePtr call(const QString& name) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Call;
        n->function = name.toUpper();
        bool known = false;
        for (const char* f : kFunctions)
            known = known || n->function == QLatin1String(f);
        if (!known)
            fail(QStringLiteral("nepoznata funkcija %1").arg(name));
        advance(); // (
        if (!isPunct(")")) {
            for (;;) {
                // A comma must be followed by another argument: in "F(1,)" this call meets ")" and
                // fails. Empty parentheses skip the loop and give a call without arguments.
                n->args.push_back(orExpr());
                if (!isPunct(","))
                    break;
                advance();
            }
        }
        expect(")");
        if (n->args.size() > 3)
            fail(QStringLiteral("%1 prima najviše tri argumenta").arg(name));
        return n;
    }

    QString m_text;
    qsizetype m_pos = 0;
    Token m_tok;
    int m_depth = 0;
};

} // namespace

// MAXNUM and MINNUM are ordinary functions and do not count here. forEachAggregate() stops at a
// node for which this holds, so an aggregate inside another's arguments is not reported.
bool Node::isAggregate() const {
    return kind == Kind::Call &&
           (function == QLatin1String("SUM") || function == QLatin1String("COUNT") ||
            function == QLatin1String("AVG") || function == QLatin1String("MIN") ||
            function == QLatin1String("MAX"));
}

NodePtr parse(const QString& text) {
    // Nesting limits do not cover chains: 1+1+1 is parsed in a loop, yet each operator deepens the
    // tree by one level. Limiting the length bounds that depth too.
    if (text.size() > kMaxExpressionLength)
        throw ReportError(QStringLiteral("Izraz \"%1…\" je predugačak: %2 znakova, a najviše je %3")
                              .arg(text.left(40))
                              .arg(text.size())
                              .arg(kMaxExpressionLength));
    return Parser(text).parseAll();
}

} // namespace report::expr
