/*
 * Opens a query over a list of row keys chosen beforehand and checks that it shows the rows in the
 * order of that list. The helpers tie a row's payer to its ID and an ID to its position, so a test
 * can work out what belongs at a position without asking the database. A second connection changes
 * the table while or before the keyed query reads it, which separates what comes from the keys
 * from what is read from the table. The tests cover walking, reading by position, editing,
 * reopening and reading along a stream.
 */
#include "TempDatabase.h"
#include "db/Query.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::TempWorkingFolder;

namespace {

constexpr std::string_view kStatement = "select * from virman order by rbr desc";
// Ends at `in` and is no complete statement by itself: the list of keys has to follow.
constexpr const char* kRowsSql = "select * from virman where id in";

// `n` orders: number i has ID i + 2 and the payer "Platilac i".
void fill(const TempWorkingFolder& folder, int n) {
    // The insert names no ID, so the database assigns it. The ID i + 2 that the other helpers
    // count on holds only if this runs once, before other inserts into the folder.
    folder.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(n) +
                   ") do begin insert into virman (rbr, pl_opis) values (:i, 'Platilac ' || :i); "
                   "i = i + 1; end end");
}

// Their IDs, last first: the list's order is not the table's.
std::vector<std::int64_t> idsDescending(int n) {
    std::vector<std::int64_t> ids;
    // For n = 400 the list runs from 401 at position 0 down to 2 at position 399, so position p
    // holds ID n + 1 - p.
    for (int i = n - 1; i >= 0; --i)
        ids.push_back(i + 2);
    return ids;
}

// Undoes the shift of `fill`: ID 9996 was number 9994 and has the payer "Platilac 9994". Not valid
// for rows a test has changed or added.
std::string payerOf(std::int64_t id) {
    return "Platilac " + std::to_string(id - 2);
}

std::vector<std::string> idsByPosition(db::Query& q) {
    std::vector<std::string> ids;
    for (std::size_t row = 0; row < q.recordCount(); ++row)
        ids.push_back(q.textAt(row, q.fieldIndex("id")));
    return ids;
}

} // namespace

TEST(KeyedQuery, ReadsEachRowByItsKeyWhereverTheListGoes) {
    TempWorkingFolder folder;
    constexpr int kOrders = 10000; // more rows than the query keeps read
    fill(folder, kOrders);
    const std::vector<std::int64_t> keys = idsDescending(kOrders);
    auto c = folder.connect();
    db::Query q(*c);
    q.openKeyed(kStatement, kRowsSql, "id", keys);
    ASSERT_TRUE(q.keyed());
    EXPECT_EQ(q.fieldCount(), 23u);
    EXPECT_EQ(q.recordCount(), keys.size());
    const std::size_t id = q.fieldIndex("id");
    const std::size_t payer = q.fieldIndex("pl_opis");

    std::size_t row = 0;
    for (q.first(); !q.eof(); q.next(), ++row) {
        // Stops a walk that runs past the end before `keys[row]` is read out of bounds; the count
        // after the loop catches one that ends early.
        ASSERT_LT(row, keys.size());
        ASSERT_EQ(q.fieldText("id"), std::to_string(keys[row]));
        ASSERT_EQ(q.fieldText("pl_opis"), payerOf(keys[row]));
    }
    EXPECT_EQ(row, keys.size());

    // Early rows were let go: they are read again, as they stand now.
    auto other = folder.connect();
    // Goes through the second connection, so `q` is not told: position 5 (ID 9996) loses its row
    // and position 6 (ID 9995) gets another payer.
    other->executeDirect("delete from virman where id = " + std::to_string(keys[5]));
    other->executeDirect("update virman set pl_opis = 'Izmenjen' where id = " +
                         std::to_string(keys[6]));
    EXPECT_EQ(q.textAt(5, id), std::to_string(keys[5])) << "a row gone keeps its key";
    EXPECT_EQ(q.textAt(5, payer), "");
    EXPECT_EQ(q.textAt(5, q.fieldIndex("rbr")), "");
    EXPECT_EQ(q.textAt(6, payer), "Izmenjen");
    // Here and there, pages apart and back.
    for (const std::size_t at :
         {0u, 1u, 127u, 128u, 129u, 4999u, 9999u, 7u, 8191u, 8192u, 300u, 2u}) {
        // Positions 5 and 6 are left out of the list above, as `payerOf` no longer holds for them.
        EXPECT_EQ(q.textAt(at, id), std::to_string(keys[at])) << at;
        EXPECT_EQ(q.textAt(at, payer), payerOf(keys[at])) << at;
    }

    // Reopened: the same keys, read afresh.
    q.close();
    q.open();
    EXPECT_TRUE(q.keyed());
    // Still 10000: the count follows the keys, and the deleted row keeps its position.
    EXPECT_EQ(q.recordCount(), keys.size());
    EXPECT_EQ(q.fieldText("id"), std::to_string(keys[0]));
    EXPECT_EQ(q.textAt(kOrders - 1, payer), payerOf(keys.back()));
    EXPECT_EQ(q.textAt(5, id), std::to_string(keys[5]));

    // Setting a statement ends the keys.
    q.setSql(kStatement);
    q.open();
    EXPECT_FALSE(q.keyed());
    // The plain statement finds 9999 rows, one fewer than the keys, because the deleted order is
    // not in the table.
    EXPECT_EQ(q.recordCount(), keys.size() - 1);

    // An empty list of keys still gives an open query that knows its fields; it is simply at its
    // end from the start.
    q.openKeyed(kStatement, kRowsSql, "id", {});
    EXPECT_TRUE(q.isOpen());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldCount(), 23u);
}

TEST(KeyedQuery, EditsNewRowsAndRemovalsKeepTheKeys) {
    TempWorkingFolder folder;
    constexpr int kOrders = 400;
    fill(folder, kOrders);
    auto c = folder.connect();
    db::Query q(*c);
    // A copy of the list as it should stand; every insertion and removal below is repeated on it,
    // to be compared with the query at the end.
    std::vector<std::string> expected;
    for (const std::int64_t key : idsDescending(kOrders))
        expected.push_back(std::to_string(key));
    q.openKeyed(kStatement, kRowsSql, "id", idsDescending(kOrders));

    ASSERT_TRUE(q.moveTo(300));
    q.edit();
    q.setFieldText("pl_opis", "Izmenjen");
    q.post();
    // Kept as an ID, 101 here, because the insertion and the removal below shift positions.
    const std::string edited = expected[300];
    EXPECT_EQ(folder.scalar("select pl_opis from virman where id = " + edited), "Izmenjen");

    // A new row at the end and one among the others: each learns its key.
    struct NewRow {
        bool atTheEnd;
        std::size_t before;
        const char* payer;
    } const newRows[] = {{true, 0, "Novi na kraju"}, {false, 200, "Novi u sredini"}};
    for (const NewRow& n : newRows) {
        SCOPED_TRACE(n.payer);
        if (n.atTheEnd) {
            q.append();
        } else {
            ASSERT_TRUE(q.moveTo(n.before));
            // Inserts before the current row: the new order takes position 200 and the one that
            // was there moves to 201.
            q.insert();
        }
        q.setFieldText("pl_opis", n.payer);
        q.post();
        // The test never sets the ID, so a value here that finds the row in the database shows
        // that the query took over the key assigned on posting.
        const std::string id = q.fieldText("id");
        EXPECT_EQ(folder.scalar("select pl_opis from virman where id = " + id), n.payer);
        const std::size_t at = *q.currentRow();
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), id);
        // Leaves the new row first, so that `locate` has to find it again instead of already
        // standing on it.
        q.first();
        ASSERT_TRUE(q.locate("id", id));
        EXPECT_EQ(q.currentRow(), at);
        EXPECT_EQ(q.fieldText("pl_opis"), n.payer);
    }

    ASSERT_TRUE(q.locate("id", expected[100]));
    q.remove();
    EXPECT_EQ(folder.scalar("select count(*) from virman where id = " + expected[100]), "0");
    expected.erase(expected.begin() + 100);
    // The current row stays at position 100, which now holds the following order: ID 300 after 301
    // was removed.
    EXPECT_EQ(q.fieldText("id"), expected[100]);
    EXPECT_EQ(idsByPosition(q), expected);
    EXPECT_FALSE(q.locate("id", "999999"));

    // Reopened, the list holds what it held, each row read from the database.
    q.close();
    q.open();
    EXPECT_EQ(idsByPosition(q), expected);
    ASSERT_TRUE(q.locate("id", edited));
    EXPECT_EQ(q.fieldText("pl_opis"), "Izmenjen");
    // Searches by a field that is not the key, so the rows' contents have to be read, not just the
    // list of keys.
    ASSERT_TRUE(q.locate("pl_opis", "Novi u sredini"));
    EXPECT_EQ(q.currentRow(), 199u) << "a row above it removed";
    ASSERT_TRUE(q.locate("pl_opis", "Novi na kraju"));
    EXPECT_EQ(q.currentRow(), expected.size() - 1);
}

TEST(KeyedQuery, AWalkReadsItsRowsFromTheStreamAndWhatTheStreamLacksByKey) {
    TempWorkingFolder folder;
    constexpr int kOrders = 3000;
    fill(folder, kOrders);
    const std::vector<std::int64_t> keys = idsDescending(kOrders);
    auto other = folder.connect();
    // Since the keys were chosen: one order gone, one changed, one moved far away, one
    // new, and a long run of new ones in the middle, more than the stream skips.
    other->executeDirect("delete from virman where id = " + std::to_string(keys[700]));
    other->executeDirect("update virman set pl_opis = 'Izmenjen' where id = " +
                         std::to_string(keys[701]));
    // Was number 2099; with -1 it sorts behind number 0, so the stream brings it last while the
    // keys still want it at position 900.
    other->executeDirect("update virman set rbr = -1 where id = " + std::to_string(keys[900]));
    other->executeDirect("insert into virman (rbr, pl_opis) values (2500, 'Novi')");
    other->executeDirect("execute block as declare i integer = 0; begin while (i < 400) do begin "
                         "insert into virman (rbr, pl_opis) values (1000, 'Novi'); "
                         "i = i + 1; end end");
    // The second stream reads a table that does not exist: the walk must give the same rows
    // without any help from a stream.
    const char* const streams[] = {"select * from virman order by rbr desc",
                                   "select * from nepostojeca_tabela"};
    for (const char* streamSql : streams) {
        SCOPED_TRACE(streamSql);
        auto c = folder.connect();
        db::Query q(*c);
        q.openKeyed(kStatement, kRowsSql, "id", keys, streamSql);
        const std::size_t payer = q.fieldIndex("pl_opis");
        std::size_t row = 0;
        for (q.first(); !q.eof(); q.next(), ++row) {
            ASSERT_EQ(q.fieldText("id"), std::to_string(keys[row])) << row;
            // The new orders appear nowhere in the expectations, since their IDs are not among the
            // keys. The moved order at 900 needs no case of its own: its position and payer are
            // unchanged.
            const std::string expected = row == 700   ? ""
                                         : row == 701 ? "Izmenjen"
                                                      : payerOf(keys[row]);
            ASSERT_EQ(q.textAt(row, payer), expected) << row;
        }
        EXPECT_EQ(row, keys.size());
    }
}
