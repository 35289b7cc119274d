/*
 * Checks the expressions in square brackets inside memo texts. Most cases go the long way: a small
 * template is built, prepared over one or two orders, and the printed text or the error message is
 * compared. expand() does this for good expressions and prepareError() for bad ones. The test of
 * long chains calls the parser and evaluator directly with a context of its own, and the last test
 * adds designer variables that stand for fields or further expressions.
 */
#include "LrfBuilder.h"
#include "report/Evaluator.h"
#include "report/ReportError.h"

#include <gtest/gtest.h>

using namespace report;
using report::test::LrfBuilder;

namespace {

// One memo per text in a master data band over a single order.
QStringList expand(const QStringList& memos) {
    // Memo i sits 20 * i below the top of the band, so the texts come back in the order of the
    // list. Only page 0 is read, so the band must fit on one page: 19 memos need 20 * 19 + 20 =
    // 400 units.
    LrfBuilder b;
    b.band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 100,
           20 * static_cast<int>(memos.size()) + 20, 0,
           QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"));
    for (int i = 0; i < memos.size(); ++i)
        b.memo(QStringLiteral("M%1").arg(i), 10, 100 + 20 * i, 700, 18, memos[i]);
    MemoryDataSet ds = test::orders(1);
    return test::texts(test::run(b.bytes(), &ds), 0);
}

QString prepareError(const QString& memo,
                     const QString& bandType = QStringLiteral("btMasterData")) {
    // The band names no data set, yet a field such as NAZIV is still found in ds. A memo that
    // prepares without an error gives a marker text, so the comparison in the test fails and shows
    // what happened.
    MemoryDataSet ds = test::orders(1);
    try {
        test::run(LrfBuilder()
                      .band(QStringLiteral("Data"), bandType, 100, 20, 0)
                      .memo(QStringLiteral("Polje"), 10, 100, 700, 18, memo)
                      .bytes(),
                  &ds);
    } catch (const ReportError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(Expressions, EvaluateAgainstTheCurrentRow) {
    // The row is order 1, with ID 1, NAZIV "Nalog 1" and IZNOS 10.50. Some results are less
    // obvious: division by zero gives 0, a comparison prints 1 or 0 while "and" prints True, COPY
    // stops at the end of the text, and a closing bracket without an opening one is plain text.
    // Date and time are fixed for the test run, so they can be compared as text.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"[NAZIV]", "Nalog 1"},
        {"[frDBDataSet1.\"NAZIV\"]", "Nalog 1"},
        {"[zquery1.naziv]", "Nalog 1"},
        {"Br. [ID] od [DATUM]", "Br. 1 od 02.01.2024"},
        {"[DATE] [TIME]", "05.03.2024 14:07:09"},
        {"[PAGE#]/[LINE#]", "1/1"},
        {"[1+2*3] [(1+2)*3] [10/4] [7 mod 3] [5/0]", "7 9 2.5 1 0"},
        {"[-IZNOS] [IZNOS*2] [IZNOS+0.25]", "-10.5 21 10.75"},
        {"['a'+'b'+ID]", "ab1"},
        {"[IF(IZNOS > 10, 'veliki', 'mali')] [IF(ID = 2, 'x', 'y')]", "veliki y"},
        {"[1 < 2][2 <= 1][(1 = 1) and (2 > 1)]", "10True"},
        {"[COPY(NAZIV, 1, 5)]|[COPY(NAZIV, 7, 99)]", "Nalog|1"},
        {"[FORMATFLOAT('#,##0.00', IZNOS*1000)]", "10,500.00"},
        {"[FORMATDATETIME('yyyy-mm-dd', DATUM)]", "2024-01-02"},
        {"[IZNOS #N#,##0.00] [IZNOS*100 #N10.3]", "10.50 1050.000"},
        {"[[ID]+[ID]]", "2"},
        {"['it''s'] ['[x]']", "it's [x]"},
        {"[UPPERCASE('šđč')] [LENGTH(NAZIV)]", "ŠĐČ 7"},
        {"bez izraza ]", "bez izraza ]"},
    };
    QStringList memos;
    for (const auto& c : cases)
        memos << QString::fromUtf8(c.first);
    const QStringList out = expand(memos);
    ASSERT_EQ(out.size(), memos.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(out[static_cast<qsizetype>(i)], QString::fromUtf8(cases[i].second))
            << cases[i].first;
}

TEST(Expressions, ErrorsStopPreparationWithAClearMessage) {
    const std::vector<std::pair<QString, const char*>> cases{
        {QStringLiteral("[NEPOSTOJI]"), "Polje: Undefined symbol: NEPOSTOJI"},
        {QStringLiteral("[frDBDataSet1.\"NEMA\"]"), "Undefined symbol: frDBDataSet1.NEMA"},
        {QStringLiteral("[Drugi.\"NAZIV\"]"), "Undefined symbol: Drugi.NAZIV"},
        {QStringLiteral("[1 +]"), "Greška u izrazu"},
        {QStringLiteral("[ID"), "Neuparene zagrade"},
        {QStringLiteral("[(ID]"), "nedostaje ')'"},
        {QStringLiteral("[FOO(1)]"), "nepoznata funkcija FOO"},
        {QStringLiteral("[IZNOS #Q]"), "Nepoznat format prikaza"},
        {QStringLiteral("[FORMATDATETIME('yyyy', NAZIV)]"), "traži datum"},
        {QStringLiteral("[") + QString(3000, QLatin1Char('(')) + QStringLiteral("1]"),
         "previše ugnežđeno"},
        {QStringLiteral("[") + QString(3000, QLatin1Char('-')) + QStringLiteral("1]"),
         "previše ugnežđeno"},
        // A chain is as deep as it is long, and a long concatenation was quadratic: both
        // are refused by length.
        {QStringLiteral("[1") + QStringLiteral("+1").repeated(59999) + QStringLiteral("]"),
         "je predugačak: 119999 znakova, a najviše je 4096"},
        {QStringLiteral("['") + QString(100, QLatin1Char('a')) +
             QStringLiteral("'+'%1'").arg(QString(100, QLatin1Char('a'))).repeated(19999) +
             QStringLiteral("]"),
         "je predugačak"},
    };
    // The two cases of 3000 nested signs are 3001 characters long, below the limit of 4096, so it
    // is the depth that refuses them and not the length. The expected text is only a part of the
    // message, since most messages say more.
    for (const auto& [memo, expected] : cases) {
        const QString message = prepareError(memo);
        EXPECT_TRUE(message.contains(QString::fromUtf8(expected)))
            << memo.left(40).toStdString() << " -> " << message.left(200).toStdString();
    }
}

TEST(Expressions, LongChainsUpToTheLimitEvaluate) {
    // Stands in for the report: any name gives the same text, so the results depend on the folding
    // of the chain alone.
    struct Names final : expr::Context {
        Value lookup(const QStringList&) override { return Value(QStringLiteral("Nalog 1")); }
        Value aggregate(const expr::Node&) override { return {}; }
    } names;
    // The parsed tree is a temporary that lives until the end of this statement, long enough for
    // the evaluation and the conversion to text.
    const auto value = [&](const QString& text) {
        return expr::evaluate(*expr::parse(text), names).toText();
    };
    // 2,000 terms: deeper than any nesting allowed, folded without recursion.
    EXPECT_EQ(value(QStringLiteral("1") + QStringLiteral("+1").repeated(1999)),
              QStringLiteral("2000"));
    // The text is 5 + 300 * 10 = 3005 characters long, below the limit, and joins 601 operands.
    const QString text = QStringLiteral("NAZIV") + QStringLiteral("+'-'+NAZIV").repeated(300);
    ASSERT_LE(text.size(), expr::kMaxExpressionLength);
    EXPECT_EQ(value(text), QStringLiteral("Nalog 1") + QStringLiteral("-Nalog 1").repeated(300));
    // Numbers add until the first text; from there on everything is text.
    EXPECT_EQ(value(QStringLiteral("1+2+'x'+3+4")), QStringLiteral("3x34"));
}

// Designer variables: a field, expressions (also through another variable), one without a
// value. A bad expression stops the report only where it is used.
TEST(Expressions, ReportVariablesGiveFieldsAndExpressions) {
    // The marker %1 appears in both the opening and the closing tag, and one arg() fills both. The
    // field goes in last, so a percent sign in it is left alone.
    auto variable = [](int i, const char* name, int typ, const char* field, int otherKind = 0) {
        return QStringLiteral("<Objects%1><Item Value=\"%2\"/><Typ Value=\"%3\"/>"
                              "<OtherKind Value=\"%4\"/><Dataset Value=\"frDBDataSet1\"/>"
                              "<Field Value=\"%5\"/></Objects%1>")
            .arg(i)
            .arg(QString::fromUtf8(name))
            .arg(typ)
            .arg(otherKind)
            .arg(test::attr(QString::fromUtf8(field)));
    };
    // Count has to agree with the number of entries. Dva is IZNOS * 2, and Drugi adds 1 to it
    // through the name "dva" in lower case: 10.50 gives 21 and 22, the second order with 21.00
    // gives 42 and 43. Losa and Sama are broken in each run, but they do no harm until a memo
    // names them.
    const QString fval = QStringLiteral("<FVal><Count Value=\"7\"/>") +
                         variable(1, "Naz", 1, "NAZIV") + variable(2, "Dva", 3, "IZNOS*2") +
                         variable(3, "Drugi", 2, "dva+1", 1) + variable(4, "Posebna", 2, "1") +
                         variable(5, "Losa", 3, "1 +") + variable(6, "Sama", 3, "SAMA+1") +
                         variable(7, "Prazna", 0, "") + QStringLiteral("</FVal>");
    auto run = [&](const QString& memo) {
        MemoryDataSet ds = test::orders(2);
        return test::run(LrfBuilder()
                             .pagesProps(fval)
                             .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 100, 20,
                                   0, QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"))
                             .memo(QStringLiteral("Polje"), 10, 100, 700, 18, memo)
                             .bytes(),
                         &ds);
    };
    const PreparedReport r = run(QStringLiteral("[naz]|[DVA]|[Drugi]|[POSEBNA]|[PRAZNA]"));
    // A variable without a value prints as an empty value does: one space.
    EXPECT_EQ(test::texts(r, 0), (QStringList{QStringLiteral("Nalog 1|21|22| | "),
                                              QStringLiteral("Nalog 2|42|43| | ")}));
    // SAMA is defined as SAMA+1; it must end in an error of its own and not in endless recursion.
    for (const auto& [memo, expected] :
         {std::pair{"[LOSA]", "Greška u izrazu"},
          std::pair{"[SAMA]", "Promenljiva SAMA upućuje sama na sebe"}}) {
        try {
            run(QString::fromUtf8(memo));
            ADD_FAILURE() << memo << " printed";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(expected)))
                << memo << " -> " << e.message().toStdString();
        }
    }
}
