#pragma once
// The order list as the window keeps it in memory: every order's ID in list order with its
// client code and its three filter texts in capitals, so that a filter is a match in memory
// instead of the server's scan of every order, and the list then reads only the rows it
// shows, by ID (db::Query::openKeyed). The texts are upper-cased by the database, so the
// letters agree with the list's statement. It is read once (on a thread of its own, it
// takes seconds at a million orders) and kept current from the change log the database
// keeps itself: a table filled by a trigger on the orders in the same transaction as the
// change, from every desk. A database without the log (made by an older program) has no
// index; its lists are the statements of Filter.h.

#include "orders/Filter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace orders {

// The change log, created by the schema (store/Schema.h) under these names: one row (its
// number from the generator, the order's ID) for each order stored, changed or deleted.
inline constexpr std::string_view kChangeLogTable = "PROMENA";
inline constexpr std::string_view kChangeLogGenerator = "PROMENA_GEN";
inline constexpr std::string_view kChangeLogTrigger = "PROMENA_IZ_NALOGA";

// Whether the database keeps the change log.
bool hasChangeLog(db::Connection& connection);

// The rows of a list chosen by ID, followed by the IDs (db::Query::openKeyed).
inline constexpr std::string_view kOrdersByIdSql = "select * from virman where id in";

class ListIndex {
public:
    // Changes taken in one catch-up at most; beyond them the index is read afresh.
    static constexpr std::int64_t kMostChanges = 2000;
    // Runs of log numbers handed out but not in the log yet, kept to be looked for again:
    // a transaction that took them may still commit (an import of many orders, while other
    // desks store theirs). Beyond this many the oldest are taken for rolled back.
    static constexpr std::size_t kMostGaps = 64;
    // Log rows kept behind the newest when the index is read: a desk further behind than
    // kMostChanges reads its index afresh anyway.
    static constexpr std::int64_t kKeptChanges = 100000;

    // How a read shares the server with the window (ListIndexLoader): it reads in pieces,
    // `pause` runs before each and waits while the window reads, and `cancels` counts the
    // pieces cancelled so that the window's statements run alone; those are read again.
    struct Pacing {
        std::function<void()> pause;
        std::function<std::uint64_t()> cancels;
    };
    // Reads every order on `connection`. Throws DatabaseError.
    static std::unique_ptr<ListIndex> read(db::Connection& connection, const Pacing& pacing = {});
    // The newest log number the index knows.
    std::int64_t newestChange() const { return m_seen; }
    // Trims the log to its last kKeptChanges rows before `newest`: after a large import that
    // is most of the log, so the loader does it once the index is handed over.
    static void trimLog(db::Connection& connection, std::int64_t newest);

    // Takes in what the log holds since the index was read or last caught up, re-reading
    // the orders it names. False when the index can no longer be kept current (too many
    // changes at once): it must be read again, and until then the statements serve.
    // Throws DatabaseError, the index then as it was.
    bool catchUp(db::Connection& connection);

    // The IDs of the orders the list of `texts` shows (every order without a filter), in
    // list order; nullopt where only the server can tell: a client-code range over codes
    // that are not whole numbers, or with bounds that are not, or a pattern too long for
    // the statement's parameter (the server then reports what it reports).
    std::optional<std::vector<std::int64_t>> select(const std::optional<FilterTexts>& texts) const;

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::int32_t id = 0;
        std::int32_t number = 0; // RBR
        std::int64_t code = 0;   // SIFKOM as a whole number, when it is one
        std::uint64_t place = 0; // the record's place in the table: order among equal keys
        std::uint32_t text = 0;  // into m_texts: SIFKOM, then the three filter texts
        std::uint16_t lengths[4] = {};
        bool wholeCode = false;
    };
    // One order as the log's readers get it.
    struct Row {
        std::int64_t id = 0;
        std::int64_t number = 0;
        std::uint64_t place = 0;
        std::string code, payer, purpose, payee;
    };
    enum class Field : std::uint8_t { Code, Payer, Purpose, Payee };

    std::string_view textOf(const Entry& e, Field f) const;
    static Row rowOf(const std::vector<db::Value>& values);
    Entry entryOf(const Row& row);
    static std::vector<Row> rowsOf(db::Connection& connection,
                                   const std::vector<std::int64_t>& ids);
    bool before(const Entry& a, const Entry& b) const;
    // The parts of read().
    class Pieces;
    void readGaps(db::Connection& connection, Pieces& pieces);
    // The entries in the order of their IDs, with their client codes and the lengths of
    // their texts; returns the list order, as positions of that order.
    std::vector<std::uint32_t> readKeys(db::Connection& connection, Pieces& pieces);
    // The texts, each order's where its list place puts them; the entries then into list
    // order.
    void readTexts(db::Connection& connection, Pieces& pieces,
                   const std::vector<std::uint32_t>& order);
    void compact();
    // Keeps the gaps a log trimmed to its last kKeptChanges rows below `newest` may fill.
    void trimGaps(std::int64_t newest);

    // The entries' texts, in blocks that never move: growing copies nothing, so reading a
    // million orders never holds their texts twice.
    class Texts {
    public:
        // Room for `length` bytes in one block; the offset where they go.
        std::uint32_t start(std::size_t length);
        // Appends to the room started last.
        void put(std::string_view text);
        // Room for `length` bytes to be written later; the offset where they go.
        std::uint32_t reserve(std::size_t length);
        void write(std::uint32_t at, std::string_view text);
        std::string_view view(std::uint32_t at, std::size_t length) const;
        std::size_t used() const { return m_used; }
        struct Mark {
            std::size_t blocks = 0, fill = 0, used = 0;
        };
        Mark mark() const { return {m_blocks.size(), m_fill, m_used}; }
        void rollback(const Mark& mark);

    private:
        static constexpr std::size_t kBlock = std::size_t{1} << 26;
        std::vector<std::unique_ptr<char[]>> m_blocks;
        std::size_t m_fill = 0; // bytes of the last block in use
        std::size_t m_used = 0;
    };

    std::vector<Entry> m_entries; // in list order
    Texts m_texts;
    std::size_t m_deadText = 0;   // bytes of m_texts no entry uses any more
    std::size_t m_otherCodes = 0; // client codes that are not whole numbers
    std::int64_t m_seen = 0;      // the newest log number known
    // Log numbers up to m_seen not taken yet, as runs: first to last.
    std::map<std::int64_t, std::int64_t> m_gaps;
};

} // namespace orders
