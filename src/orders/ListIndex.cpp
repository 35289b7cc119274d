#include "orders/ListIndex.h"

#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_set>
#include <variant>

namespace orders {

namespace {

// What the index keeps of an order, in list order; orders of the same (SIFKOM, RBR), as new
// orders all are, in record order, as the list index VIRMAN_SIFKOM_RBR keeps them
// (Filter.h): the record's place is its key reversed, which sorts as its number.
constexpr std::string_view kColumns = "select id, rbr, sifkom, upper(pl_opis), upper(sv_opis), "
                                      "upper(pr_opis), reverse(rdb$db_key) from virman";
// The orders are read in pieces along their IDs, so that the window's own statements can go
// between them, and sorted here: first their keys with the lengths of their texts, then the
// texts.
constexpr std::string_view kKeysPiece =
    "select id, rbr, sifkom, octet_length(upper(pl_opis)), octet_length(upper(sv_opis)), "
    "octet_length(upper(pr_opis)), reverse(rdb$db_key) from virman where id > ? order by id rows ";
constexpr std::string_view kTextsPiece =
    "select id, sifkom, upper(pl_opis), upper(sv_opis), "
    "upper(pr_opis) from virman where id > ? order by id rows ";
constexpr std::size_t kPiece = 4000;
constexpr std::size_t kIdsAtOnce = 128;
// The statement's pattern parameter is cast to a text of this many characters.
constexpr std::size_t kLongestPattern = 8191;

std::int64_t integerOf(const db::Value& v) {
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? *n : 0;
}

std::string textValue(const db::Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

std::int64_t generatorValue(db::Connection& connection,
                            std::string_view generator = kChangeLogGenerator) {
    db::Query q(connection);
    q.setSql("select gen_id(" + std::string(generator) + ", 0) from rdb$database");
    q.open();
    return integerOf(q.value(0));
}

// An optional minus and at most `most` digits, as a whole number.
std::optional<std::int64_t> wholeNumber(std::string_view s, std::size_t most) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    if (s.empty() || s.size() > most ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return negative ? -n : n;
}

// A client code as the server reads it compared with a whole number, when the reading is
// plain: blanks around it, and at most nine digits, so that no conversion overflows.
std::optional<std::int64_t> wholeCode(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return wholeNumber(s, 9);
}

// A range bound (strtobroj output) that stands in the statement as a whole number.
std::optional<std::int64_t> wholeBound(std::string_view s) {
    return wholeNumber(s, 18);
}

std::size_t characters(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Bytes of the UTF-8 character that starts at `c`.
std::size_t characterLength(unsigned char c) {
    if (c < 0xC0)
        return 1;
    if (c < 0xE0)
        return 2;
    return c < 0xF0 ? 3 : 4;
}

// The server's LIKE without an escape character, for a pattern that starts and ends with
// "%" (likePattern): "%" any characters, "_" one character, every other byte itself. The
// pieces between the "%" match in order, each at the first place it can: a piece found
// later would only leave less room for the rest.
class ContainsPattern {
public:
    explicit ContainsPattern(std::string_view pattern) {
        std::size_t start = 0;
        while (start <= pattern.size()) {
            std::size_t percent = pattern.find('%', start);
            if (percent == std::string_view::npos)
                percent = pattern.size();
            if (percent > start)
                m_pieces.emplace_back(pattern.substr(start, percent - start));
            start = percent + 1;
        }
    }

    bool matches(std::string_view text) const {
        std::size_t at = 0;
        for (const std::string& piece : m_pieces) {
            const std::optional<std::size_t> end = find(text, at, piece);
            if (!end)
                return false;
            at = *end;
        }
        return true;
    }

private:
    // The end of `piece` matched at `from`, if it matches there.
    static std::optional<std::size_t> pieceAt(std::string_view text, std::size_t from,
                                              const std::string& piece) {
        std::size_t t = from;
        for (const char c : piece) {
            if (t >= text.size())
                return std::nullopt;
            if (c == '_')
                t += characterLength(static_cast<unsigned char>(text[t]));
            else if (text[t] == c)
                ++t;
            else
                return std::nullopt;
        }
        if (t > text.size())
            return std::nullopt;
        return t;
    }

    // The end of the first match of `piece` at or after `from`, at a character's start.
    static std::optional<std::size_t> find(std::string_view text, std::size_t from,
                                           const std::string& piece) {
        if (piece.find('_') == std::string::npos) {
            // Valid UTF-8 found in valid UTF-8 starts at a character's start.
            const std::size_t at = text.find(piece, from);
            if (at == std::string_view::npos)
                return std::nullopt;
            return at + piece.size();
        }
        for (std::size_t at = from; at < text.size(); ++at) {
            if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
                continue;
            if (const std::optional<std::size_t> end = pieceAt(text, at, piece))
                return end;
        }
        return std::nullopt;
    }

    std::vector<std::string> m_pieces;
};

// A record's place from its key reversed (reverse(rdb$db_key)): it sorts as its number.
std::uint64_t placeOf(const db::Value& key) {
    std::uint64_t place = 0;
    for (const char byte : textValue(key))
        place = place << 8 | static_cast<unsigned char>(byte);
    return place;
}

// Takes `number` out of the runs of numbers it may be in.
void fillGap(std::map<std::int64_t, std::int64_t>& gaps, std::int64_t number) {
    auto gap = gaps.upper_bound(number);
    if (gap == gaps.begin())
        return;
    --gap;
    const auto [first, last] = *gap;
    if (number > last)
        return;
    gaps.erase(gap);
    if (first < number)
        gaps.emplace(first, number - 1);
    if (number < last)
        gaps.emplace(number + 1, last);
}

std::vector<db::Value> idParams(const std::vector<std::int64_t>& ids, std::size_t first,
                                std::size_t end) {
    std::vector<db::Value> params;
    for (std::size_t i = first; i < end; ++i)
        params.emplace_back(ids[i]);
    while (params.size() < kIdsAtOnce)
        params.push_back(params.back());
    return params;
}

std::string idList() {
    std::string text = " where id in (";
    for (std::size_t i = 0; i < kIdsAtOnce; ++i)
        text += i == 0 ? "?" : ", ?";
    return text + ")";
}

// SIFKOM as the server sorts it: trailing blanks do not count.
std::string_view sortedCode(std::string_view code) {
    while (!code.empty() && code.back() == ' ')
        code.remove_suffix(1);
    return code;
}

} // namespace

bool hasChangeLog(db::Connection& connection) {
    db::Query q(connection);
    q.setSql("select count(*) from rdb$triggers where rdb$trigger_name = ?");
    q.setParams({std::string(kChangeLogTrigger)});
    q.open();
    return integerOf(q.value(0)) > 0;
}

std::uint32_t ListIndex::Texts::start(std::size_t length) {
    if (m_blocks.empty() || m_fill + length > kBlock) {
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
        m_fill = 0;
    }
    return static_cast<std::uint32_t>((m_blocks.size() - 1) * kBlock + m_fill);
}

void ListIndex::Texts::put(std::string_view text) {
    std::copy(text.begin(), text.end(), m_blocks.back().get() + m_fill);
    m_fill += text.size();
    m_used += text.size();
}

std::string_view ListIndex::Texts::view(std::uint32_t at, std::size_t length) const {
    return {m_blocks[at / kBlock].get() + at % kBlock, length};
}

std::uint32_t ListIndex::Texts::reserve(std::size_t length) {
    const std::uint32_t at = start(length);
    m_fill += length;
    m_used += length;
    return at;
}

void ListIndex::Texts::write(std::uint32_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), m_blocks[at / kBlock].get() + at % kBlock);
}

void ListIndex::Texts::rollback(const Mark& mark) {
    m_blocks.resize(mark.blocks);
    m_fill = mark.fill;
    m_used = mark.used;
}

std::string_view ListIndex::textOf(const Entry& e, Field f) const {
    std::uint32_t at = e.text;
    const auto field = static_cast<std::size_t>(f);
    for (std::size_t i = 0; i < field; ++i)
        at += e.lengths[i];
    return m_texts.view(at, e.lengths[field]);
}

ListIndex::Row ListIndex::rowOf(const std::vector<db::Value>& values) {
    return {integerOf(values[0]), integerOf(values[1]), placeOf(values[6]),  textValue(values[2]),
            textValue(values[3]), textValue(values[4]), textValue(values[5])};
}

ListIndex::Entry ListIndex::entryOf(const Row& row) {
    Entry e;
    e.id = static_cast<std::int32_t>(row.id);
    e.number = static_cast<std::int32_t>(row.number);
    e.place = row.place;
    if (const std::optional<std::int64_t> code = wholeCode(row.code)) {
        e.code = *code;
        e.wholeCode = true;
    }
    const std::string* texts[] = {&row.code, &row.payer, &row.purpose, &row.payee};
    e.text =
        m_texts.start(row.code.size() + row.payer.size() + row.purpose.size() + row.payee.size());
    for (std::size_t i = 0; i < 4; ++i) {
        e.lengths[i] = static_cast<std::uint16_t>(texts[i]->size());
        m_texts.put(*texts[i]);
    }
    return e;
}

// Runs a read's statements one piece at a time, as its pacing says: a piece cancelled to give
// way to the window is undone and read again once the window is quiet; so is one that a
// cancel sent just as the piece before it ended reached.
class ListIndex::Pieces {
public:
    explicit Pieces(const Pacing& pacing) : m_pacing(pacing), m_cancelsBefore(cancels()) {}

    void run(const std::function<void()>& piece, const std::function<void()>& undo) {
        for (;;) {
            if (m_pacing.pause)
                m_pacing.pause();
            const std::uint64_t atStart = cancels();
            try {
                piece();
                m_cancelsBefore = atStart;
                return;
            } catch (const db::DatabaseError&) {
                if (!m_pacing.cancels || cancels() == m_cancelsBefore)
                    throw;
                m_cancelsBefore = atStart;
                undo();
            }
        }
    }

private:
    std::uint64_t cancels() const { return m_pacing.cancels ? m_pacing.cancels() : 0; }

    const Pacing& m_pacing;
    std::uint64_t m_cancelsBefore;
};

std::unique_ptr<ListIndex> ListIndex::read(db::Connection& connection, const Pacing& pacing) {
    auto index = std::make_unique<ListIndex>();
    Pieces pieces(pacing);
    // Read before the orders: whatever changes meanwhile is taken again by the first
    // catch-up, and taking a change twice reads the order twice, nothing more. So is a
    // number handed out before but not in the log yet: its transaction may commit later.
    pieces.run([&] { index->m_seen = generatorValue(connection); }, [] {});
    index->readGaps(connection, pieces);
    // The orders in list order from their keys, then their texts laid out in that order,
    // as the filters read them.
    const std::vector<std::uint32_t> order = index->readKeys(connection, pieces);
    index->readTexts(connection, pieces, order);
    return index;
}

void ListIndex::readGaps(db::Connection& connection, Pieces& pieces) {
    std::int64_t next = std::max<std::int64_t>(0, m_seen - kKeptChanges) + 1;
    const std::string logPiece = "select broj from " + std::string(kChangeLogTable) +
                                 " where broj >= ? and broj <= ? order by broj rows " +
                                 std::to_string(kPiece);
    for (std::size_t rows = kPiece; rows == kPiece && next <= m_seen;) {
        const std::int64_t first = next;
        const std::map<std::int64_t, std::int64_t> gaps = m_gaps;
        pieces.run(
            [&] {
                rows = 0;
                connection.readRows(logPiece, {next, m_seen},
                                    [&](const std::vector<db::Value>& row) {
                                        const std::int64_t number = integerOf(row[0]);
                                        if (number > next)
                                            m_gaps.emplace(next, number - 1);
                                        next = number + 1;
                                        ++rows;
                                    });
            },
            [&] {
                next = first;
                m_gaps = gaps;
            });
    }
    if (next <= m_seen)
        m_gaps.emplace(next, m_seen);
    trimGaps(m_seen);
}

std::vector<std::uint32_t> ListIndex::readKeys(db::Connection& connection, Pieces& pieces) {
    // Room for every entry at once: a vector that doubles would hold them twice for a while.
    // The IDs handed out bound the orders and cost no scan of the table.
    std::int64_t ids = 0;
    pieces.run([&] { ids = generatorValue(connection, "VIRMAN_GEN"); }, [] {});
    m_entries.reserve(
        static_cast<std::size_t>(std::clamp<std::int64_t>(ids, 0, std::int64_t{1} << 26)) + 64);
    // Each entry's client code goes into the texts for the sort; the other texts' lengths
    // are kept for the room they will take.
    const std::string keys = std::string(kKeysPiece) + std::to_string(kPiece);
    for (std::size_t rows = kPiece; rows == kPiece;) {
        const std::size_t kept = m_entries.size();
        const std::size_t otherCodes = m_otherCodes;
        const Texts::Mark texts = m_texts.mark();
        pieces.run(
            [&] {
                rows = 0;
                const db::Value after =
                    kept == 0 ? db::Value(std::int64_t{std::numeric_limits<std::int32_t>::min()})
                              : db::Value(std::int64_t{m_entries[kept - 1].id});
                connection.readRows(keys, {after}, [&](const std::vector<db::Value>& v) {
                    Row row{integerOf(v[0]),
                            integerOf(v[1]),
                            placeOf(v[6]),
                            textValue(v[2]),
                            {},
                            {},
                            {}};
                    Entry e = entryOf(row);
                    for (std::size_t i = 1; i < 4; ++i)
                        e.lengths[i] = static_cast<std::uint16_t>(integerOf(v[2 + i]));
                    if (!e.wholeCode)
                        ++m_otherCodes;
                    m_entries.push_back(e);
                    ++rows;
                });
            },
            [&] {
                m_entries.resize(kept);
                m_otherCodes = otherCodes;
                m_texts.rollback(texts);
            });
    }
    std::vector<std::uint32_t> order(m_entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        return before(m_entries[a], m_entries[b]);
    });
    return order;
}

void ListIndex::readTexts(db::Connection& connection, Pieces& pieces,
                          const std::vector<std::uint32_t>& order) {
    // Room for each order's texts in list order; the entries are still in the order of their
    // IDs, as the texts are read.
    Texts texts;
    for (const std::uint32_t i : order) {
        Entry& e = m_entries[i];
        e.text =
            texts.reserve(std::size_t{e.lengths[0]} + e.lengths[1] + e.lengths[2] + e.lengths[3]);
    }
    m_texts = std::move(texts); // the client codes read for the sort go
    // An order changed since its keys were read may no longer fit its room: it keeps none
    // (its change is in the log, and the first catch-up reads it again); so does one deleted.
    std::vector<bool> written(m_entries.size());
    const std::string piece = std::string(kTextsPiece) + std::to_string(kPiece);
    std::size_t at = 0; // the entry of the next row, at the earliest
    std::int64_t last = std::numeric_limits<std::int32_t>::min(); // the ID read last
    for (std::size_t rows = kPiece; rows == kPiece;) {
        const std::size_t first = at;
        const std::int64_t lastBefore = last;
        pieces.run(
            [&] {
                rows = 0;
                connection.readRows(piece, {last}, [&](const std::vector<db::Value>& v) {
                    ++rows;
                    const std::int64_t id = integerOf(v[0]);
                    last = id;
                    while (at < m_entries.size() && m_entries[at].id < id)
                        ++at;
                    if (at == m_entries.size() || m_entries[at].id != id)
                        return; // stored since its keys were read
                    Entry& e = m_entries[at];
                    const std::string values[] = {textValue(v[1]), textValue(v[2]), textValue(v[3]),
                                                  textValue(v[4])};
                    bool fits = true;
                    for (std::size_t i = 0; i < 4; ++i)
                        fits = fits && values[i].size() == e.lengths[i];
                    if (fits) {
                        std::uint32_t to = e.text;
                        for (const std::string& value : values) {
                            m_texts.write(to, value);
                            to += static_cast<std::uint32_t>(value.size());
                        }
                        written[at] = true;
                    }
                    ++at;
                });
            },
            [&] {
                at = first;
                last = lastBefore;
            });
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!written[i]) {
            m_deadText += std::size_t{m_entries[i].lengths[0]} + m_entries[i].lengths[1] +
                          m_entries[i].lengths[2] + m_entries[i].lengths[3];
            std::fill(std::begin(m_entries[i].lengths), std::end(m_entries[i].lengths), 0);
        }
    // The entries into list order, in place.
    std::vector<std::uint32_t> placed = order;
    for (std::size_t start = 0; start < placed.size(); ++start) {
        if (placed[start] == start)
            continue;
        const Entry first = m_entries[start];
        std::size_t to = start;
        while (placed[to] != start) {
            const std::size_t from = placed[to];
            m_entries[to] = m_entries[from];
            placed[to] = static_cast<std::uint32_t>(to);
            to = from;
        }
        m_entries[to] = first;
        placed[to] = static_cast<std::uint32_t>(to);
    }
}

void ListIndex::trimLog(db::Connection& connection, std::int64_t newest) {
    try {
        connection.executeDirect("delete from " + std::string(kChangeLogTable) + " where broj < " +
                                 std::to_string(newest - kKeptChanges));
    } catch (const db::DatabaseError&) {
        // Another desk trimming the same rows: one of the two is enough.
    }
}

std::vector<ListIndex::Row> ListIndex::rowsOf(db::Connection& connection,
                                              const std::vector<std::int64_t>& ids) {
    std::vector<Row> rows;
    const std::string sql = std::string(kColumns) + idList();
    for (std::size_t first = 0; first < ids.size(); first += kIdsAtOnce)
        connection.readRows(
            sql, idParams(ids, first, std::min(ids.size(), first + kIdsAtOnce)),
            [&rows](const std::vector<db::Value>& values) { rows.push_back(rowOf(values)); });
    return rows;
}

bool ListIndex::before(const Entry& a, const Entry& b) const {
    const int codes =
        sortedCode(textOf(a, Field::Code)).compare(sortedCode(textOf(b, Field::Code)));
    if (codes != 0)
        return codes < 0;
    return a.number != b.number ? a.number < b.number : a.place < b.place;
}

bool ListIndex::catchUp(db::Connection& connection) {
    const std::int64_t newest = generatorValue(connection);
    if (newest - m_seen > kMostChanges)
        return false;
    if (newest < m_seen)
        return false; // the generator was set back: the log's numbers mean something else
    // What is new since, and what has come in the gaps.
    std::string sql = "select broj, id from " + std::string(kChangeLogTable) + " where broj > ?";
    std::vector<db::Value> params{m_seen};
    for (const auto& [first, last] : m_gaps) {
        sql += " or broj between ? and ?";
        params.emplace_back(first);
        params.emplace_back(last);
    }
    std::map<std::int64_t, std::int64_t> gaps = m_gaps;
    std::int64_t unseen = m_seen + 1; // the first number past those taken
    std::vector<std::int64_t> changed;
    connection.readRows(sql + " order by broj", params, [&](const std::vector<db::Value>& row) {
        const std::int64_t number = integerOf(row[0]);
        if (number < unseen) {
            fillGap(gaps, number);
        } else {
            if (number > unseen)
                gaps.emplace(unseen, number - 1);
            unseen = number + 1;
        }
        changed.push_back(integerOf(row[1]));
    });
    if (static_cast<std::int64_t>(changed.size()) > kMostChanges)
        return false;
    if (changed.empty())
        return true;
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    const std::vector<Row> rows = rowsOf(connection, changed);

    // Every changed order leaves its place, and those still stored come back where they
    // sort now. Both in place: a second list of a million entries would be the window's
    // largest allocation.
    const std::unordered_set<std::int64_t> leaving(changed.begin(), changed.end());
    std::vector<Entry> coming;
    coming.reserve(rows.size());
    for (const Row& row : rows)
        coming.push_back(entryOf(row));
    std::sort(coming.begin(), coming.end(),
              [this](const Entry& a, const Entry& b) { return before(a, b); });
    const auto staying = std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        if (!leaving.count(e.id))
            return false;
        m_deadText += e.lengths[0] + e.lengths[1] + e.lengths[2] + e.lengths[3];
        if (!e.wholeCode)
            --m_otherCodes;
        return true;
    });
    m_entries.erase(staying, m_entries.end());
    const std::size_t kept = m_entries.size();
    if (m_entries.capacity() < kept + coming.size())
        m_entries.reserve(kept + coming.size() + kept / 16); // grows seldom, by a little
    m_entries.resize(kept + coming.size());
    // Merged from the back, each coming order's place found by halving (comparing with every
    // kept one would read the texts of the whole list); an order that sorts equal to one kept
    // goes after it.
    std::size_t from = kept;
    for (std::size_t next = coming.size(); next > 0; --next) {
        const Entry& e = coming[next - 1];
        const auto place = std::upper_bound(
            m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(from), e,
            [this](const Entry& a, const Entry& b) { return before(a, b); });
        const auto at = static_cast<std::size_t>(place - m_entries.begin());
        std::move_backward(place, m_entries.begin() + static_cast<std::ptrdiff_t>(from),
                           m_entries.begin() + static_cast<std::ptrdiff_t>(from + next));
        m_entries[at + next - 1] = e;
        from = at;
    }
    for (const Entry& e : coming)
        if (!e.wholeCode)
            ++m_otherCodes;
    m_gaps = std::move(gaps);
    m_seen = unseen - 1;
    trimGaps(std::max(newest, m_seen));
    if (m_deadText > m_texts.used() / 2)
        compact();
    return true;
}

void ListIndex::trimGaps(std::int64_t newest) {
    while (!m_gaps.empty() &&
           (m_gaps.size() > kMostGaps || m_gaps.begin()->second < newest - kKeptChanges))
        m_gaps.erase(m_gaps.begin());
}

void ListIndex::compact() {
    Texts texts;
    for (Entry& e : m_entries) {
        const std::size_t length = e.lengths[0] + e.lengths[1] + e.lengths[2] + e.lengths[3];
        const std::uint32_t at = texts.start(length);
        texts.put(m_texts.view(e.text, length));
        e.text = at;
    }
    m_texts = std::move(texts);
    m_deadText = 0;
}

std::optional<std::vector<std::int64_t>>
ListIndex::select(const std::optional<FilterTexts>& texts) const {
    std::vector<std::int64_t> ids;
    if (!texts) {
        ids.reserve(m_entries.size());
        for (const Entry& e : m_entries)
            ids.push_back(e.id);
        return ids;
    }
    const std::optional<std::int64_t> from = wholeBound(texts->from);
    const std::optional<std::int64_t> to = wholeBound(texts->to);
    if (!from || !to || m_otherCodes > 0)
        return std::nullopt;
    struct TextFilter {
        Field field;
        ContainsPattern pattern;
    };
    std::vector<TextFilter> filters;
    for (const auto& [text, field] :
         {std::pair{&texts->payer, Field::Payer}, std::pair{&texts->purpose, Field::Purpose},
          std::pair{&texts->payee, Field::Payee}}) {
        if (*text == "*")
            continue;
        const std::string pattern = likePattern(*text);
        if (characters(pattern) > kLongestPattern)
            return std::nullopt;
        filters.push_back({field, ContainsPattern(pattern)});
    }
    for (const Entry& e : m_entries) {
        if (e.code < *from || e.code > *to)
            continue;
        if (std::all_of(filters.begin(), filters.end(), [this, &e](const TextFilter& f) {
                return f.pattern.matches(textOf(e, f.field));
            }))
            ids.push_back(e.id);
    }
    return ids;
}

} // namespace orders
