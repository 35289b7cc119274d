/*
 * Checks the list index by comparing the IDs it gives with those of the database's own statement
 * for the same filter, in the same order. Seeded generators build the orders and filters, so a
 * failing case comes back on the next run. The later tests put the index behind an order list on
 * one connection, change orders on others and open the list again, which has to take the changes
 * in first. A keyed list means that the index answered, and one that is not keyed means that the
 * statement did. The last two tests disturb the reading of the index itself, with cancels and with
 * changes.
 */
#include "orders/ListIndex.h"

#include "TempDatabase.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "orders/Filter.h"
#include "orders/OrderList.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

using testsupport::TempWorkingFolder;

namespace {

using Ids = std::vector<std::int64_t>;
using Texts = std::optional<orders::FilterTexts>;

// Counts the bytes that are not UTF-8 continuation bytes, which have the form 10xxxxxx, so "Č"
// counts as one although it takes two bytes. The text has to be valid UTF-8.
std::size_t characters(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `n` characters of a UTF-8 text, and the text from character `from` on.
std::string firstCharacters(std::string_view s, std::size_t n) {
    std::size_t at = 0;
    // Only a byte that starts a character raises `seen`, and the loop stops at the start of
    // character `n`, so a letter is not cut in two. For "Čab" and 1 it counts byte 0, passes byte
    // 1 and stops at byte 2. A text with fewer characters comes back whole.
    for (std::size_t seen = 0; at < s.size(); ++at)
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80 && seen++ == n)
            break;
    return std::string(s.substr(0, at));
}
// The byte length of the first `from` characters is the offset of the rest. When `from` is at or
// past the end, that prefix is the whole text and the result is empty.
std::string fromCharacter(std::string_view s, std::size_t from) {
    return std::string(s.substr(firstCharacters(s, from).size()));
}

std::string describe(const Texts& t) {
    if (!t)
        return "every order";
    return "'" + t->payer + "' '" + t->purpose + "' '" + t->payee + "' " + t->from + ".." + t->to;
}

// The IDs the database's own statement for the list gives, in its order.
Ids statementIds(db::Connection& c, const Texts& texts) {
    // Runs on a plain query without an order list, so no index has a part in the expected result.
    // A filter the server refuses leaves here as an exception, which the first test relies on.
    const orders::ListQuery list =
        texts ? orders::filteredQuery(*texts) : orders::unfilteredQuery();
    db::Query q(c);
    q.setSql(list.sql);
    q.setParams(list.params);
    q.open();
    Ids ids;
    for (; !q.eof(); q.next())
        ids.push_back(std::stoll(q.fieldText("id")));
    return ids;
}

// The IDs of an open list, by position.
Ids listIds(db::Query& q) {
    const std::size_t id = q.fieldIndex("id");
    Ids ids;
    for (std::size_t row = 0; row < q.recordCount(); ++row)
        ids.push_back(std::stoll(q.textAt(row, id)));
    return ids;
}

// Range bounds the statement holds as whole numbers of at most 18 digits.
bool wholeBounds(const orders::FilterTexts& t) {
    const auto whole = [](std::string_view s) {
        // Only one sign is taken off, and the digits are counted after it, so "-" alone is no
        // number and "-5" is. Numbers of 18 digits fit a 64-bit integer whatever the digits are.
        if (!s.empty() && s.front() == '-')
            s.remove_prefix(1);
        return !s.empty() && s.size() <= 18 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return whole(t.from) && whole(t.to);
}

// A pattern longer than the statement's parameter, which the server refuses.
bool patternTooLong(const orders::FilterTexts& t) {
    const std::string* const patterns[] = {&t.payer, &t.purpose, &t.payee};
    return std::any_of(std::begin(patterns), std::end(patterns), [](const std::string* s) {
        // The limit is in characters, not bytes, and applies to the pattern after likePattern has
        // built it. A lone "*" is no filter, so it has no pattern to measure.
        return *s != "*" && characters(orders::likePattern(*s)) > 8191;
    });
}

struct Order {
    std::string code;
    std::int64_t number = 0;
    std::string payer, purpose, payee;
};

const char* const kPieces[] = {
    "Petar",  "PETAR",  "petar",      "Čačak",           "ČAČAK",  "čačak",     "Ćuprija", "ćevapi",
    "Šabac",  "šljiva", "ŠUMA",       "Đorđe",           "đak",    "ĐAK",       "Žika",    "žito",
    "Москва", "москва", "Ђорђе",      "Љубав",           "0",      "12",        "2024",    "100%",
    "5%",     "a_b",    "_",          "O'Brien",         "'",      "\"Citat\"", "\"",      "x",
    "X",      "Ana",    "ana-marija", "pekara \"Žito\"", "d.o.o.", "SZR"};

// Orders of varied texts, on distinct places of the list.
std::vector<Order> randomOrders(std::mt19937& rng, std::size_t n) {
    // Some codes are the same number in different texts, such as "5", "05" and "005", so a range
    // treats them alike while the text order keeps them apart. Blanks stand before or after
    // others. Each one still reads as a whole number, and the first test needs that: a single code
    // that is no number would take the filters away from the index.
    const char* const codes[] = {"0",  "1",   "2",    "3",    "5",   "05",        "005",
                                 " 7", "7 ",  "  12", "12",   "-3",  "-03",       "10",
                                 "99", "100", "999",  "1000", "42 ", "123456789", "0010"};
    const auto text = [&rng]() {
        if (rng() % 20 == 0)
            return std::string();
        std::string s = rng() % 20 == 0 ? " " : "";
        const char* const separators[] = {" ", "", "  ", ", ", "-"};
        for (std::size_t k = 1 + rng() % 4; k > 0; --k) {
            s += kPieces[rng() % std::size(kPieces)];
            if (k > 1)
                s += separators[rng() % std::size(separators)];
        }
        if (rng() % 5 == 0)
            s += std::string(1 + rng() % 3, ' ');
        // Cuts by characters, so a text that ends in a two-byte letter stays valid UTF-8.
        return firstCharacters(s, 50);
    };
    std::set<std::pair<std::string, std::int64_t>> places;
    std::vector<Order> orders;
    // The loop ends only if there are enough places. The 21 codes stay distinct without their
    // trailing blanks and the numbers run from -5 to 34, which makes 840 places, so `n` must not
    // be larger than that.
    while (orders.size() < n) {
        // The remainder is cast to a signed type before 5 is taken off, as an unsigned value would
        // wrap round below zero. The braces make the random calls run from left to right, so a
        // seed gives the same orders each time.
        Order o{codes[rng() % std::size(codes)], static_cast<std::int64_t>(rng() % 40) - 5, text(),
                text(), text()};
        std::string key = o.code;
        while (!key.empty() && key.back() == ' ')
            key.pop_back(); // the server compares texts without their trailing blanks
        // An order whose place is taken is dropped and another drawn. With one order to a place,
        // code and number alone settle the expected order; ties have a test of their own.
        if (places.insert({key, o.number}).second)
            orders.push_back(o);
    }
    return orders;
}

void storeOrders(db::Connection& c, const std::vector<Order>& orders) {
    c.executeBatch("insert into virman (sifkom, rbr, pl_opis, sv_opis, pr_opis) "
                   "values (?, ?, ?, ?, ?)",
                   [&orders](const db::Connection::RowSink& row) {
                       for (const Order& o : orders)
                           row({o.code, o.number, o.payer, o.purpose, o.payee});
                   });
}

// A text filter: none, a fixed oddity, random letters, or a piece of a stored text with a
// wildcard or two.
std::string randomPattern(std::mt19937& rng, const std::vector<std::string>& stored) {
    const char* const odd[] = {"", " *", "**", "%", "_", "__", "%%", " ", "'", "\""};
    const char* const tokens[] = {"a", "A", "e", "E",  "p", "P", "r", "Č", "č", "Ć",
                                  "ć", "Š", "š", "Đ",  "đ", "Ž", "ž", "М", "м", "О",
                                  "%", "_", "'", "\"", " ", "1", "0", "2", "-", "  "};
    // Of 20 values, 9 give no filter, 2 an oddity, 4 random letters and 5 a piece of a stored
    // text. Three patterns are combined in one filter, so if "*" were rare hardly any order would
    // pass all three.
    const auto kind = rng() % 20;
    if (kind < 9)
        return "*";
    if (kind < 11)
        return odd[rng() % std::size(odd)];
    std::string s;
    if (kind < 15) {
        for (std::size_t k = 1 + rng() % 4; k > 0; --k)
            s += tokens[rng() % std::size(tokens)];
        return s;
    }
    const std::string& text = stored[rng() % stored.size()];
    const std::size_t length = characters(text);
    // The length can be 0, as some stored texts are empty, and a remainder by zero is undefined.
    // The piece is then empty too, which is why the "_" step below checks `n` again.
    const std::size_t from = length ? rng() % length : 0;
    s = firstCharacters(fromCharacter(text, from), 1 + rng() % 5);
    const std::size_t n = characters(s);
    if (n > 0 && rng() % 3 == 0) {
        const std::size_t at = rng() % n;
        // The "_" takes the place of one character, so the pattern still fits the text it came
        // from.
        s = firstCharacters(s, at) + "_" + fromCharacter(s, at + 1);
    }
    if (rng() % 4 == 0) {
        // The "%" is put between characters and replaces none. It may also go after the last one,
        // hence `n + 1` places.
        const std::size_t at = rng() % (n + 1);
        s = firstCharacters(s, at) + "%" + fromCharacter(s, at);
    }
    if (rng() % 3 == 0) // the filter upper-cases ASCII letters only
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
    return s;
}

orders::FilterTexts randomTexts(std::mt19937& rng, const std::vector<Order>& stored) {
    const char* const froms[] = {
        "0",  "0",  "-5", "-1000000000000",     "3",   "5",   "10",    "12",
        "99", "-0", "05", "999999999999999999", "1.5", "1,5", "12-34", "99999999999999999999",
        "",   "abc"};
    const char* const tos[] = {"999",
                               "999",
                               "12",
                               "5",
                               "7",
                               "100",
                               "1000000",
                               "999999999999999999",
                               "-1",
                               "0",
                               "2,5",
                               "",
                               "9999999999999999999",
                               "-3",
                               "123456789"};
    std::vector<std::string> payers, purposes, payees;
    for (const Order& o : stored) {
        payers.push_back(o.payer);
        purposes.push_back(o.purpose);
        payees.push_back(o.payee);
    }
    orders::FilterTexts t;
    t.payer = randomPattern(rng, payers);
    t.purpose = randomPattern(rng, purposes);
    t.payee = randomPattern(rng, payees);
    // The bounds go through strtobroj as the window's texts do, so "1,5" becomes "1.5", "12-34"
    // becomes "-34" and an empty text "0". The lists hold whole numbers, fractions and numbers too
    // long for wholeBounds, so both the index and the statement get their share of the cases.
    t.from = orders::strtobroj(froms[rng() % std::size(froms)]);
    t.to = orders::strtobroj(tos[rng() % std::size(tos)]);
    return t;
}

} // namespace

TEST(ListIndex, SelectsWhatTheListsStatementSelectsInItsOrder) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    std::mt19937 rng(38);
    const std::vector<Order> stored = randomOrders(rng, 400);
    storeOrders(*c, stored);

    std::vector<Texts> cases = {std::nullopt};
    for (int i = 0; i < 400; ++i)
        cases.emplace_back(randomTexts(rng, stored));
    // Patterns of exactly the parameter's length, and one character more.
    for (const std::string& piece : {std::string("a"), std::string("č")}) {
        orders::FilterTexts t;
        // The pattern gets a "%" on both sides, so 8189 characters make 8191, the most that fits,
        // and one more makes 8192. The letter "č" takes two bytes, so a limit counted in bytes
        // would show up here as a difference.
        for (int n = 0; n < 8189; ++n)
            t.purpose += piece;
        cases.emplace_back(t);
        t.purpose += piece;
        cases.emplace_back(t);
    }

    // This index is asked directly, while the order list below gets one of its own, since setIndex
    // takes over the pointer it is given. Nothing changes the orders during the test, so both hold
    // the same state.
    const std::unique_ptr<orders::ListIndex> index = orders::ListIndex::read(*c);
    ASSERT_EQ(index->size(), stored.size());
    db::Query list(*c);
    orders::OrderList orderList(list);
    bool lost = false;
    orderList.setIndex(orders::ListIndex::read(*c), [&lost] { lost = true; });

    std::size_t answered = 0, nonEmpty = 0;
    for (const Texts& texts : cases) {
        SCOPED_TRACE(describe(texts));
        const std::optional<Ids> selected = index->select(texts);
        if (!selected) {
            // Only where the index may leave the list to the server (the database's client
            // codes are all whole numbers); the list then is the statement's, or its failure.
            ASSERT_TRUE(texts);
            // The index may decline only for a bound that is not whole or a pattern that is too
            // long. Declining any other filter would still list the right orders, only without the
            // index, so nothing but this check would notice.
            EXPECT_TRUE(!wholeBounds(*texts) || patternTooLong(*texts));
            std::optional<Ids> expected;
            try {
                // The statement runs first to find out whether the server accepts the filter. If
                // it fails, the order list has to fail in the same way instead of showing an empty
                // list.
                expected = statementIds(*c, texts);
            } catch (const db::DatabaseError&) {
                EXPECT_THROW(orderList.open(*texts), db::DatabaseError);
                continue;
            }
            orderList.open(*texts);
            EXPECT_FALSE(list.keyed());
            EXPECT_EQ(listIds(list), *expected);
            continue;
        }
        const Ids expected = statementIds(*c, texts);
        EXPECT_EQ(*selected, expected);
        ++answered;
        nonEmpty += !expected.empty();

        if (texts)
            orderList.open(*texts);
        else
            orderList.openUnfiltered();
        EXPECT_TRUE(list.keyed());
        EXPECT_EQ(listIds(list), expected);
    }
    EXPECT_FALSE(lost);
    // The cases reach the index, and most of them find orders.
    EXPECT_GT(answered, cases.size() / 2);
    EXPECT_GT(nonEmpty, answered / 3);
}

namespace {

// A desk whose list has its index, read when the desk starts.
struct IndexedDesk {
    // The members are set up in the order of their declaration: the connection, the query on it,
    // then the order list on the query. They are destroyed in reverse, so that order must stay.
    // The callback holds `this`, so a desk has to stay at one address, which is why a test that
    // creates one late keeps it behind a pointer.
    explicit IndexedDesk(const TempWorkingFolder& folder)
        : connection(folder.connect()), list(*connection), orderList(list) {
        orderList.setIndex(orders::ListIndex::read(*connection), [this] { ++lost; });
    }
    Ids open(const Texts& texts) {
        if (texts)
            orderList.open(*texts);
        else
            orderList.openUnfiltered();
        return listIds(list);
    }
    std::unique_ptr<db::Connection> connection;
    db::Query list;
    orders::OrderList orderList;
    int lost = 0;
};

// The lists a desk is checked on: every order, a text, a range, texts with wildcards.
std::vector<Texts> someLists() {
    // The filter "petar" is in small letters because ASCII letters are upper-cased before the
    // comparison. "Ž" has to be a capital already, as the filter leaves other letters alone and a
    // small one would find nothing.
    orders::FilterTexts petar, range, wild;
    petar.payer = "petar";
    range.from = "5";
    range.to = "100";
    wild.purpose = "Ž";
    wild.payee = "_a%";
    wild.to = "999999";
    return {std::nullopt, petar, range, wild};
}

} // namespace

TEST(ListIndex, FollowsWhatOtherDesksChange) {
    TempWorkingFolder folder;
    auto other = folder.connect();
    std::mt19937 rng(5);
    storeOrders(*other, randomOrders(rng, 150)); // IDs 2 to 151
    IndexedDesk desk(folder);

    struct Change {
        const char* what;
        const char* sql;
    } const changes[] = {
        {"a new order", "insert into virman (sifkom, rbr, pl_opis, sv_opis, pr_opis) "
                        "values ('5', 1000, 'Petar Novi', 'Žito', 'Banka')"},
        {"a filter text", "update virman set pl_opis = 'Petrović PETAR' where id = 10"},
        {"a client code that moves the order to the end",
         "update virman set sifkom = '999', rbr = 1001 where id = 11"},
        {"an order number", "update virman set rbr = -1000 where id = 12"},
        {"a deleted order", "delete from virman where id = 13"},
        {"an ID", "update virman set id = 5000 where id = 14"},
        {"a code with blanks and zeros", "update virman set sifkom = ' 05', rbr = 1002 "
                                         "where id = 15"},
        {"several at once",
         "execute block as begin "
         "insert into virman (sifkom, rbr, sv_opis) values ('7', 1003, 'ŽAR'); "
         "insert into virman (sifkom, rbr, pl_opis) values ('0', 1004, 'petar'); "
         "delete from virman where id = 16; "
         "update virman set pr_opis = 'Xa', sifkom = '100' where id = 17; end"},
    };
    for (const Change& change : changes) {
        // The changes add up, and each is committed on the other connection before the desk opens
        // its lists. Most of them name an ID of their own, so a later change does not hide what an
        // earlier one did.
        SCOPED_TRACE(change.what);
        other->executeDirect(change.sql);
        for (const Texts& texts : someLists()) {
            SCOPED_TRACE(describe(texts));
            EXPECT_EQ(desk.open(texts), statementIds(*other, texts));
            // Equal IDs alone would not do, since the statement gives them as well. A keyed list
            // shows that the index took the change in and answered itself.
            EXPECT_TRUE(desk.list.keyed());
        }
    }

    // The desk's own changes, through its list read by key.
    orders::FilterTexts petar;
    petar.payer = "petar";
    desk.orderList.open(petar);
    ASSERT_TRUE(desk.list.keyed());
    // The edit below works on the first order of the filtered list, so there has to be one.
    ASSERT_FALSE(desk.list.eof());
    desk.list.edit();
    desk.list.setFieldText("pl_opis", "Ana"); // out of the filter
    desk.list.post();
    desk.list.append();
    desk.list.setFieldText("sifkom", "6");
    desk.list.setFieldText("rbr", "1006");
    desk.list.setFieldText("pl_opis", "Petar Treći");
    desk.list.post();
    // The expected IDs come from another connection, so the desk's posts must be visible there as
    // well as in its own index.
    for (const Texts& texts : someLists()) {
        SCOPED_TRACE(describe(texts));
        EXPECT_EQ(desk.open(texts), statementIds(*other, texts));
        EXPECT_TRUE(desk.list.keyed());
    }

    // A change that took its number before one committed later comes in after it.
    auto third = folder.connect();
    other->executeBatch("insert into virman (sifkom, rbr, pl_opis) values (?, ?, ?)",
                        [&](const db::Connection::RowSink& row) {
                            row({std::string("3"), std::int64_t{1005}, std::string("Petar")});
                            // This update commits while the insert is still in an open
                            // transaction. The lists inside the batch are therefore compared with
                            // what `third` sees, which leaves the insert out. Once the batch has
                            // committed, the desk has to find the insert although it already went
                            // past a later number.
                            third->executeDirect(
                                "update virman set sv_opis = 'Žurka' where id = 18");
                            for (const Texts& texts : someLists())
                                EXPECT_EQ(desk.open(texts), statementIds(*third, texts));
                        });
    for (const Texts& texts : someLists()) {
        SCOPED_TRACE(describe(texts));
        EXPECT_EQ(desk.open(texts), statementIds(*other, texts));
        EXPECT_TRUE(desk.list.keyed());
    }
    EXPECT_EQ(desk.lost, 0);

    // More changes than one catch-up takes: the statements serve, the desk hears of it once.
    other->executeDirect("execute block as declare i int = 0; begin while (i <= " +
                         std::to_string(orders::ListIndex::kMostChanges) +
                         ") do begin update virman set rbr = rbr where id = 19; i = i + 1; "
                         "end end");
    // The block above counts from 0 through kMostChanges, which is one update more than the limit.
    // Setting rbr to itself leaves the lists as they were, so it is the number of changes alone
    // that makes the desk give up its index.
    for (const Texts& texts : someLists()) {
        SCOPED_TRACE(describe(texts));
        EXPECT_EQ(desk.open(texts), statementIds(*other, texts));
        EXPECT_FALSE(desk.list.keyed());
    }
    // Four lists were opened since then, yet the callback ran once, because the order list has no
    // index left to lose.
    EXPECT_EQ(desk.lost, 1);
    EXPECT_FALSE(desk.orderList.hasIndex());
}

TEST(ListIndex, OrdersOfOnePlaceKeepTheRecordOrderOfTheListIndex) {
    TempWorkingFolder folder;
    auto other = folder.connect();
    folder.insertOrder("sifkom, rbr, pl_opis", "'8', 3, 'Prvi'");
    IndexedDesk desk(folder);
    const char* const steps[] = {
        // Trailing blanks do not count in the server's comparison.
        "insert into virman (sifkom, rbr) values ('8 ', 3)",
        "execute block as begin insert into virman (sifkom, rbr) values ('9', 4); "
        "insert into virman (sifkom, rbr) values ('9  ', 4); end",
        // New orders are all on one place; deleted ones leave room that later ones take.
        "execute block as declare i int = 0; begin while (i < 20) do begin "
        "insert into virman (sifkom, rbr) values ('0', 0); i = i + 1; end end",
        "delete from virman where id in "
        "(select first 5 skip 3 id from virman where sifkom = '0' order by id)",
        "execute block as declare i int = 0; begin while (i < 5) do begin "
        "insert into virman (sifkom, rbr) values ('0', 0); i = i + 1; end end",
        "update virman set pl_opis = 'Drugi' where sifkom = '8 '",
    };
    // The steps build on each other. Five of twenty orders on one place are deleted from the
    // middle and five new ones may take their room, so rising IDs do not tell the order of the
    // records, and an index that sorted ties by ID could go wrong. The last step changes '8' as
    // well as '8 ', which the server holds equal.
    for (const char* sql : steps) {
        SCOPED_TRACE(sql);
        other->executeDirect(sql);
        EXPECT_EQ(desk.open(std::nullopt), statementIds(*other, std::nullopt));
        EXPECT_TRUE(desk.list.keyed());
    }
    EXPECT_EQ(desk.lost, 0);
    // An index read afresh has them in the same order.
    IndexedDesk again(folder);
    EXPECT_EQ(again.open(std::nullopt), statementIds(*other, std::nullopt));
}

TEST(ListIndex, LeavesFiltersToTheServerWhileAClientCodeIsNoNumber) {
    TempWorkingFolder folder;
    for (const char* values : {"'1', 1", "'2', 2", "'10', 3"})
        folder.insertOrder("sifkom, rbr", values);
    IndexedDesk desk(folder);
    auto other = folder.connect();
    orders::FilterTexts range;
    range.to = "5";
    other->executeDirect("insert into virman (sifkom, rbr) values ('A1', 4)");
    // The server compares the code with the range as a number, and fails.
    EXPECT_THROW(desk.open(range), db::DatabaseError);
    // Without a filter no code is compared with a number, so the index can still answer. The
    // failed open before it must leave the desk usable.
    EXPECT_EQ(desk.open(std::nullopt), statementIds(*other, std::nullopt));
    EXPECT_TRUE(desk.list.keyed());
    other->executeDirect("update virman set sifkom = '7' where sifkom = 'A1'");
    // Once the last code that is no number is gone, the index answers filters again. It gets there
    // by catching up, as `lost` stays 0.
    EXPECT_EQ(desk.open(range), statementIds(*other, range));
    EXPECT_TRUE(desk.list.keyed());
    EXPECT_EQ(desk.lost, 0);
}

TEST(ListIndex, KeepsTheTextsOfOrdersChangedOverAndOver) {
    TempWorkingFolder folder;
    for (const char* values : {"'1', 1, 'Ana'", "'2', 2, 'Petar'", "'3', 3, 'Čedomir'"})
        folder.insertOrder("sifkom, rbr, pl_opis", values);
    IndexedDesk desk(folder);
    auto other = folder.connect();
    // Every change leaves the order's old texts unused, which the index sheds now and then.
    for (int round = 0; round < 40; ++round) {
        // The "|" closes the number, so the filter "r1|" does not also find "R10|" or "R11|".
        const std::string tag = "R" + std::to_string(round) + "|";
        other->executeDirect("update virman set pl_opis = '" + tag +
                             std::string(static_cast<std::size_t>(round % 7) * 6, 'x') +
                             "', pr_opis = 'Ž" + tag +
                             "' where id = " + std::to_string(2 + round % 3));
        std::vector<Texts> lists = {std::nullopt};
        // The rounds take three orders in turn, so the last three tags are each on a different
        // order. In round 5 the tags R5, R4 and R3 are on IDs 4, 3 and 2. In rounds 0 and 1 some
        // tags would have a negative number and find nothing, hence the check for round 2 below.
        for (int back = 0; back < 3; ++back) {
            orders::FilterTexts payer, payee;
            payer.payer = "r" + std::to_string(round - back) + "|";
            payee.payee = "Ž" + payer.payer;
            lists.insert(lists.end(), {payer, payee});
        }
        for (const Texts& texts : lists) {
            SCOPED_TRACE(describe(texts));
            const Ids expected = statementIds(*other, texts);
            EXPECT_EQ(desk.open(texts), expected);
            if (texts && round >= 2) {
                EXPECT_EQ(expected.size(), 1u) << "each filter keeps one order";
            }
        }
    }
    EXPECT_TRUE(desk.list.keyed());
}

TEST(ListIndex, TakesInTheChangesOfALongTransactionWhenItCommits) {
    TempWorkingFolder folder;
    auto other = folder.connect();
    std::mt19937 rng(9);
    storeOrders(*other, randomOrders(rng, 50));
    IndexedDesk before(folder);
    EXPECT_EQ(before.open(std::nullopt), statementIds(*other, std::nullopt));
    // Created inside the batch but used after it, so it cannot be a local of the callback.
    std::unique_ptr<IndexedDesk> during;
    // An import of many orders in one transaction: one desk catches up past a later change
    // meanwhile, another reads its index meanwhile.
    auto third = folder.connect();
    constexpr std::int64_t count = 800;
    other->executeBatch("insert into virman (sifkom, rbr, pl_opis) values ('4', ?, 'Uvoz')",
                        [&](const db::Connection::RowSink& row) {
                            for (std::int64_t n = 0; n < count; ++n)
                                row({n + 5000});
                            third->executeDirect("update virman set sv_opis = 'Ž' where id = 9");
                            // The import has not committed, so the expected list is the one
                            // `third` sees, without the new orders. The desk goes past the number
                            // of the later update here and must still pick up the import
                            // afterwards.
                            EXPECT_EQ(before.open(std::nullopt),
                                      statementIds(*third, std::nullopt));
                            during = std::make_unique<IndexedDesk>(folder);
                        });
    // The batch has returned and its transaction is committed, so both desks now have to list all
    // 800 new orders.
    for (IndexedDesk* desk : {&before, during.get()})
        for (const Texts& texts : someLists()) {
            SCOPED_TRACE(desk == &before ? "caught up meanwhile" : "read meanwhile");
            SCOPED_TRACE(describe(texts));
            EXPECT_EQ(desk->open(texts), statementIds(*other, texts));
            EXPECT_TRUE(desk->list.keyed());
        }

    // One rolled back leaves numbers that never come: the desks go on as before.
    EXPECT_THROW(other->executeBatch(
                     "insert into virman (sifkom, rbr) values ('4', ?)",
                     [](const db::Connection::RowSink& row) {
                         for (std::int64_t n = 0; n < 10; ++n)
                             row({n + 9000});
                         // The row does not fit the statement's single parameter, so the batch
                         // fails after ten good rows and none of them is kept.
                         row({std::int64_t{9000}, std::int64_t{1}}); // one parameter too many
                     }),
                 db::DatabaseError);
    // A change after the gap shows that the desks do not wait for the numbers that were rolled
    // back.
    other->executeDirect("update virman set pl_opis = 'Petar' where id = 20");
    for (IndexedDesk* desk : {&before, during.get()}) {
        for (const Texts& texts : someLists())
            EXPECT_EQ(desk->open(texts), statementIds(*other, texts));
        EXPECT_TRUE(desk->list.keyed());
        EXPECT_EQ(desk->lost, 0);
    }
}

TEST(ListIndex, AReadWhosePiecesAreCancelledForTheWindowReadsThemAgain) {
    TempWorkingFolder folder;
    folder.execute("execute block as declare i int = 0; begin while (i < 10000) do begin "
                   "insert into virman (sifkom, rbr, pl_opis) values "
                   "(mod(:i * 37, 101), mod(:i, 7), 'P' || mod(:i, 977)); i = i + 1; end end");
    auto other = folder.connect();
    std::atomic<std::uint64_t> cancels{0};
    // Counts the calls of the first pacing function. A piece that is read again calls it again, so
    // the count measures the repeats.
    int pauses = 0;
    const orders::ListIndex::Pacing pacing{[&pauses] { ++pauses; },
                                           [&cancels] { return cancels.load(); }};
    auto reader = folder.connect();
    orders::ListIndex::read(*reader, pacing);
    const int piecesAlone = pauses;

    // The window's statements arriving now and then, each cancelling the piece that runs.
    pauses = 0;
    std::atomic<bool> done{false};
    std::thread window([&] {
        for (int i = 0; i < 12 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // The count goes up before the cancel is sent, so a read that looks at it after a
            // cancelled piece finds it already raised.
            ++cancels;
            reader->cancelOperation();
        }
    });
    std::unique_ptr<orders::ListIndex> index;
    try {
        index = orders::ListIndex::read(*reader, pacing);
    } catch (...) {
        // The thread has to be joined before the exception goes on, as destroying a joinable
        // std::thread ends the program.
        done = true;
        window.join();
        throw;
    }
    done = true;
    window.join();
    EXPECT_GT(pauses, piecesAlone) << "no piece was cancelled and read again";
    // A piece read again must replace what the cancelled try had brought, so no order is doubled
    // or left out.
    ASSERT_EQ(index->size(), 10000u);
    for (const Texts& texts : someLists()) {
        SCOPED_TRACE(describe(texts));
        EXPECT_EQ(index->select(texts), statementIds(*other, texts));
    }
}

TEST(ListIndex, OrdersChangedWhileTheIndexIsReadAreRightAfterTheFirstCatchUp) {
    TempWorkingFolder folder;
    folder.execute("execute block as declare i int = 0; begin while (i < 10000) do begin "
                   "insert into virman (sifkom, rbr, pl_opis) values "
                   "(mod(:i * 37, 101), mod(:i, 7), 'P' || mod(:i, 977)); i = i + 1; end end");
    auto other = folder.connect();
    // Before every piece another desk lengthens one text, moves one order, deletes one and
    // stores one: between the read of the keys and that of the texts as well.
    int step = 0;
    const orders::ListIndex::Pacing pacing{
        [&] {
            // The factors have no divisor in common with 10000, so the IDs spread over the whole
            // table and do not repeat within a run. Step 0 takes 1, 2 and 3, and step 1 takes 998,
            // 993 and 986.
            const std::string id = std::to_string(1 + (step * 997) % 10000);
            other->executeDirect(
                "update virman set pl_opis = pl_opis || 'Žž Žž Žž Žž Žž Žž Žž Žž' where id = " +
                id);
            other->executeDirect("update virman set sifkom = '" + std::to_string(step % 50) +
                                 "' where id = " + std::to_string(2 + (step * 991) % 10000));
            other->executeDirect("delete from virman where id = " +
                                 std::to_string(3 + (step * 983) % 10000));
            other->executeDirect("insert into virman (sifkom, pl_opis) values ('7', 'Nov " +
                                 std::to_string(step) + "')");
            ++step;
        },
        {}};
    auto reader = folder.connect();
    std::unique_ptr<orders::ListIndex> index = orders::ListIndex::read(*reader, pacing);
    ASSERT_GT(step, 6) << "the read came in fewer pieces than thought";
    // The pieces were read at different moments, so the index may mix old and new states until
    // this call takes in the changes made meanwhile. It has to come before the first select.
    ASSERT_TRUE(index->catchUp(*reader));
    for (const Texts& texts : someLists()) {
        SCOPED_TRACE(describe(texts));
        EXPECT_EQ(index->select(texts), statementIds(*other, texts));
    }
    // The added text 'Žž' becomes "ŽŽ" when the column is upper-cased, so the first filter finds
    // the lengthened texts, and "P1" finds many that were stored at the start. The check that
    // neither list is empty keeps the comparison from passing on nothing.
    orders::FilterTexts lengthened, payers;
    lengthened.payer = "ŽŽ";
    payers.payer = "P1";
    for (const orders::FilterTexts& texts : {lengthened, payers}) {
        EXPECT_EQ(index->select(texts), statementIds(*other, texts)) << texts.payer;
        EXPECT_FALSE(index->select(texts)->empty()) << texts.payer;
    }
}
