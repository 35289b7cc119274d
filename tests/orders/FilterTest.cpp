#include "orders/Filter.h"

#include "OpenCounter.h"
#include "TempDatabase.h"
#include "WindowHarness.h"
#include "db/Query.h"
#include "main/ListSearch.h"
#include "orders/OrderList.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using testsupport::OpenCounter;
using testsupport::WindowHarness;

namespace {

QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Letters, blanks and a plus are dropped and a comma becomes a point. A minus discards what stands
// before it: "12-34" gives "-34", while "5-" leaves a bare minus and so gives "0". "1.2.3" passes
// unchanged although it is no number; the statement fails on it later.
TEST(Strtobroj, ReducesRangeTextsToNumberTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"},     {"abc", "0"},     {"12,5", "12.5"}, {"1.2.3", "1.2.3"}, {" 1 2 ", "12"},
        {"05", "05"},  {"12-34", "-34"}, {"5-", "0"},      {"--5", "-5"},      {"-", "0"},
        {"1e3", "13"}, {"č7ž", "7"},     {"+4", "4"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(orders::strtobroj(in), out) << "'" << in << "'";
    // Normalising twice must equal normalising once, because rewriting an edit runs the filter
    // again on the result. The fixed seed makes failures repeatable. The alphabet's last two bytes
    // form one UTF-8 letter but are drawn singly, so broken sequences are tried too.
    std::mt19937 rng(7);
    const std::string alphabet = "0123456789.,- ab+\xc4\x8d";
    for (int i = 0; i < 2000; ++i) {
        std::string s;
        for (int n = static_cast<int>(rng() % 12); n > 0; --n)
            s.push_back(alphabet[rng() % alphabet.size()]);
        std::string once = orders::strtobroj(s);
        EXPECT_EQ(orders::strtobroj(once), once) << s;
    }
}

TEST(Filter, RangeIsNumericOrderIsTextAndNormalisingRunsTwice) {
    WindowHarness h({.createWindow = false});
    for (const char* code : {"1", "2", "9", "10", "1000"})
        h.folder.insertOrder("sifkom", std::string("'") + code + "'");
    h.createWindow();
    EXPECT_EQ(h.column("sifkom").size(), 5u) << "start-up shows every order";
    OpenCounter counter(h.w().ZQuery1);

    QTest::keyClicks(h.w().Edit1, QStringLiteral("a")); // '0a' is rewritten to '0'
    EXPECT_EQ(h.w().Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(counter.opens, 2);
    EXPECT_EQ(h.column("sifkom"), (std::vector<std::string>{"1", "10", "2", "9"}));

    // A bound that is not a whole number leaves the list index out: the filter keeps few
    // orders, so its statement runs beside the window, and the second run of the handler
    // makes the first one's search stale.
    counter.opens = 0;
    h.w().Edit2->setText(QStringLiteral("1,5"));
    EXPECT_EQ(h.w().Edit2->text(), QStringLiteral("1.5"));
    EXPECT_TRUE(h.w().orderList.searching());
    h.w().listSearch().settle();
    EXPECT_EQ(h.column("sifkom"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(counter.opens, 1);

    counter.opens = 0;
    h.w().Edit2->setText(QStringLiteral("999"));
    EXPECT_EQ(counter.opens, 1);
    h.w().Edit1->setText(QStringLiteral("9"));
    h.w().Edit2->setText(QStringLiteral("5"));
    EXPECT_TRUE(h.column("sifkom").empty()) << "lower bound above the upper one";
    h.w().Edit1->setText(QString());
    EXPECT_EQ(h.w().Edit1->text(), QStringLiteral("0"));
    h.w().Edit1->setText(QStringLiteral("12-34"));
    EXPECT_EQ(h.w().Edit1->text(), QStringLiteral("-34"));
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(Filter, TextFiltersMatchUpperCasedColumnsThroughBoundPatterns) {
    WindowHarness h({.createWindow = false});
    const char* payers[] = {"xABx", "Ab", "aB", "ab", "Čačak", "čačak", "O'Brien", "a*b", "plain"};
    int rbr = 0;
    // The rising rbr keeps the rows in array order, so the expected vectors can be compared
    // directly. Quotes are doubled because the insert is built as SQL text: O'Brien becomes
    // O''Brien.
    for (const char* p : payers)
        h.folder.insertOrder(
            "rbr, pl_opis", std::to_string(++rbr) + ", '" + [&] {
                std::string s(p), out;
                for (char c : s) {
                    out.push_back(c);
                    if (c == '\'')
                        out.push_back('\'');
                }
                return out;
            }() + "'");
    h.createWindow();
    struct Case {
        const char* filter;
        std::vector<std::string> payers;
    } cases[] = {
        {"ab", {"xABx", "Ab", "aB", "ab"}},
        {"Č", {"Čačak", "čačak"}},
        {"č", {}},
        {"O'B", {"O'Brien"}},
        {"a%b", {"xABx", "Ab", "aB", "ab", "a*b"}},
        {"a_b", {"a*b"}},
        {"", {"xABx", "Ab", "aB", "ab", "Čačak", "čačak", "O'Brien", "a*b", "plain"}},
        {" *", {}},
        {"**", {}},
        {"*b", {"a*b"}},
    };
    for (const Case& c : cases) {
        h.w().Edit3->setText(qs(c.filter));
        EXPECT_EQ(h.column("pl_opis"), c.payers) << "filter '" << c.filter << "'";
    }
    h.w().Edit3->setText(QStringLiteral("*"));
    EXPECT_EQ(h.column("pl_opis").size(), std::size(payers));
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(Filter, FailedRunsShowTheirErrorAndLeaveTheListClosed) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("sifkom", "'7'");
    h.createWindow();
    // This text normalises to itself, so there is one run and one error.
    h.w().Edit1->setText(QStringLiteral("1.2.3"));
    EXPECT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_FALSE(h.w().ZQuery1.isOpen());
    EXPECT_EQ(h.w().Edit1->text(), QStringLiteral("1.2.3"));

    // A text that needs normalising into a malformed range: nested and outer run fail.
    h.dialogs.shown.clear();
    h.w().Edit1->setText(QStringLiteral("x."));
    EXPECT_EQ(h.w().Edit1->text(), QStringLiteral("."));
    EXPECT_EQ(h.dialogs.errors().size(), 2u);
    EXPECT_FALSE(h.w().ZQuery1.isOpen());

    // A stored client code that is not a number fails the range comparison.
    h.w().Edit1->setText(QStringLiteral("0"));
    EXPECT_TRUE(h.w().ZQuery1.isOpen());
    // Inserted behind the open list, so nothing fails until the next filter run reads it.
    h.folder.insertOrder("sifkom", "'A1'");
    h.dialogs.shown.clear();
    h.w().Edit3->setText(QStringLiteral("x"));
    EXPECT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_FALSE(h.w().ZQuery1.isOpen());
}

TEST(Filter, ChangingAFilterDiscardsUnpostedEdits) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("sifkom, pl_opis", "'1', 'before'");
    h.createWindow();
    h.w().ZQuery1.setFieldText("pl_opis", "edited");
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Edit);
    // Starts a filter run that still lists the order, so the old text can be read back. Unlike the
    // confirm button, a filter change does not post the pending edit.
    h.w().Edit4->setText(QString());
    EXPECT_EQ(h.w().ZQuery1.fieldText("pl_opis"), "before");
    EXPECT_EQ(h.folder.scalar("select pl_opis from virman"), "before");
}

TEST(Filter, EachPlanListsTheSameOrdersWithAndWithoutTheListIndex) {
    testsupport::TempWorkingFolder folder;
    // Client codes out of insertion order, text order unlike number order, no two orders
    // on the same place in the list.
    folder.execute("execute block as declare i int = 0; begin while (i < 120) do begin "
                   "insert into virman (sifkom, rbr, pl_opis) values (mod(:i * 37, 60), "
                   "mod(:i * 7, 11) + 100 * :i, iif(mod(:i, 4) = 0, 'Petar', 'Ana')); "
                   "i = i + 1; end end");
    // The multiplier 37 shares no factor with 60, so 120 rows use each client code from 0 to 59
    // twice.
    struct Case {
        orders::FilterTexts texts;
        bool scanAndSort; // the plan for few orders
    };
    orders::FilterTexts payer, many, few, none;
    payer.payer = "pet";
    many.to = "59"; // keeps all 120: the list follows the index
    few.from = "3";
    few.to = "4,5"; // keeps 4 of 120
    none.payer = "nema";
    const Case cases[] = {{payer, true}, {many, false}, {few, true}, {none, true}};

    auto ids = [&](const orders::FilterTexts& t, bool* sorted) {
        // Each call uses its own connection and releases it on return, so none of these is left
        // open when the index is dropped below.
        auto c = folder.connect();
        db::Query list(*c);
        orders::FilterTexts texts = t;
        // The window would normalise the range texts before filtering; without it that is done
        // here, turning "4,5" into "4.5".
        texts.from = orders::strtobroj(texts.from);
        texts.to = orders::strtobroj(texts.to);
        orders::OrderList orderList(list);
        orderList.open(orders::filteredQuery(texts));
        *sorted = list.sql().find("plan sort (virman natural)") != std::string::npos;
        std::vector<std::string> out;
        for (list.first(); !list.eof(); list.next())
            out.push_back(list.fieldText("sifkom") + "/" + list.fieldText("rbr"));
        return out;
    };
    std::vector<std::vector<std::string>> withIndex;
    for (const Case& c : cases) {
        bool sorted = false;
        withIndex.push_back(ids(c.texts, &sorted));
        EXPECT_EQ(sorted, c.scanAndSort)
            << c.texts.payer << " " << c.texts.from << "-" << c.texts.to;
    }
    // Every fourth of the 120 rows is Petar, which gives 30. The range 3 to 4.5 covers codes 3 and
    // 4 with two orders each.
    EXPECT_EQ(withIndex[0].size(), 30u);
    EXPECT_EQ(withIndex[1].size(), 120u);
    EXPECT_EQ(withIndex[2].size(), 4u);
    EXPECT_TRUE(withIndex[3].empty());
    // Client codes compare as text but order numbers as integers. Comparing the joined strings
    // would put number 1003 before 205 within one code.
    EXPECT_TRUE(std::is_sorted(withIndex[1].begin(), withIndex[1].end(), [](auto& a, auto& b) {
        auto split = [](const std::string& s) {
            auto slash = s.find('/');
            return std::make_pair(s.substr(0, slash), std::stoi(s.substr(slash + 1)));
        };
        return split(a) < split(b);
    }));

    // An older database: the same statements run, and list the same orders.
    folder.execute("drop index VIRMAN_SIFKOM_RBR");
    // Checks the rows but not the plan chosen, since the index is gone.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        bool sorted = false;
        EXPECT_EQ(ids(cases[i].texts, &sorted), withIndex[i]) << i;
    }
}

TEST(Filter, ALongListGoesOnWithAScanAndSortOnlyWhereTheWalkReadsAndItGivesTheSameRows) {
    testsupport::TempWorkingFolder folder;
    // Many orders sort the same (new orders all have client code '0' and number 0), and
    // deleted records leave room that later orders take.
    const std::size_t n = 2 * orders::OrderList::kBulkAfter + 4700;
    // Rows divisible by three share code '0' and number 0, which creates a long run of ties. The
    // count must leave more than twice kBulkAfter rows after a seventh are deleted, as later steps
    // reach that far.
    folder.execute("execute block as declare i int = 0; begin while (i < " + std::to_string(n) +
                   ") do begin insert into virman (sifkom, rbr) values (iif(mod(:i, 3) = 0, "
                   "'0', mod(:i * 37, 50)), iif(mod(:i, 3) = 0, 0, :i)); i = i + 1; end end");
    folder.execute("delete from virman where mod(id, 7) = 0");
    folder.execute("execute block as declare i int = 0; begin while (i < 300) do begin insert "
                   "into virman (sifkom, rbr) values ('0', 0); i = i + 1; end end");
    auto c = folder.connect();
    // The whole list, in batches as the grid's view asks for them.
    auto ids = [](db::Query& q) {
        std::vector<std::string> out;
        // The call in the condition does the work; it returns 0 once there is nothing left to
        // fetch.
        while (q.fetchMore(500) > 0) {
        }
        for (std::size_t row = 0; row < q.fetchedCount(); ++row)
            out.push_back(q.textAt(row, 0));
        return out;
    };
    // The reference order comes from a plain query without OrderList. Tied rows must come out in
    // this same order, or a switch to the bulk statement partway would repeat some rows and lose
    // others.
    db::Query plain(*c);
    plain.setSql(orders::kOrderListSql);
    plain.open();
    const std::vector<std::string> expected = ids(plain);
    ASSERT_GT(expected.size(), 2 * orders::OrderList::kBulkAfter);

    // The list's own bulk statement, taken whatever the walk reads, in batches and all at
    // once.
    constexpr double kAlways = 0.0;
    db::Query list(*c);
    // With a threshold of zero reads per row, the cost of the walk cannot keep the list from
    // switching.
    orders::OrderList orderList(list, kAlways);
    orderList.openUnfiltered();
    EXPECT_EQ(ids(list), expected);
    list.close();
    list.open();
    EXPECT_EQ(list.recordCount(), expected.size());
    EXPECT_EQ(ids(list), expected);

    // A bulk statement whose first rows differ is not taken; one that agrees is taken
    // once the walk reads enough pages per row, which a table this small, all of it in
    // the server's cache, never does.
    const std::string agreeing =
        std::string(orders::kOrderListSql.substr(0, 20)) + " where id <> " + expected.back() +
        " plan sort (virman natural) order by sifkom,rbr,reverse(rdb$db_key)";
    // The agreeing statement leaves out the last order. Its first rows still match, so it passes
    // the comparison, and the missing last row reveals that it was used.
    const std::vector<std::string> shorter(expected.begin(), expected.end() - 1);
    struct Case {
        std::string bulk;
        double readsPerRow;
        const std::vector<std::string>& rows;
    } cases[] = {
        {"select * from virman order by id desc", kAlways, expected},
        {agreeing, kAlways, shorter},
        {agreeing, orders::OrderList::kBulkReadsPerRow, expected},
    };
    // The first statement is refused although the threshold is zero, because its rows start
    // differently. The second is taken and loses the last order. The third has the same text but
    // the real threshold, so the walk goes on to the end.
    for (const Case& k : cases) {
        db::Query other(*c);
        orders::OrderList otherList(other, k.readsPerRow);
        orders::ListQuery query;
        query.sql = orders::kOrderListSql;
        query.bulkSql = k.bulk;
        otherList.open(query);
        EXPECT_EQ(ids(other), k.rows) << k.bulk << " " << k.readsPerRow;
    }

    // Finding one order walks the index up to it, however far and whatever it reads; the
    // rows read after it are judged on their own. The sequence counts the rows the bulk
    // statement looked at.
    folder.execute("create sequence bulk_rows");
    // A step of 0 reads the sequence without advancing it. Firebird sequences stand outside
    // transactions, so the count is visible from another connection at once.
    auto bulkRows = [&folder] {
        return folder.scalar("select gen_id(bulk_rows, 0) from rdb$database");
    };
    db::Query located(*c);
    orders::OrderList locatedList(located, kAlways);
    orders::ListQuery counted;
    counted.sql = orders::kOrderListSql;
    // The condition holds for each row and so filters nothing; it is there to advance the sequence
    // by one per row examined.
    counted.bulkSql = "select * from virman where gen_id(bulk_rows, 1) > 0 plan sort (virman "
                      "natural) order by sifkom,rbr,reverse(rdb$db_key)";
    locatedList.open(counted);
    // The target lies past twice kBulkAfter with a zero threshold, so an ordinary read would have
    // switched by then. The sequence still at 0 shows that locating did not.
    ASSERT_TRUE(locatedList.locate(expected[2 * orders::OrderList::kBulkAfter + 100]));
    EXPECT_EQ(bulkRows(), "0");
    EXPECT_EQ(ids(located), expected);
    // Reading on to the end did use the bulk statement, and the full comparison above shows that
    // the switch kept the rows already fetched and their order.
    EXPECT_NE(bulkRows(), "0");
}
