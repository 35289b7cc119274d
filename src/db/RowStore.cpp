/*
 * Packs each row into one byte string and reads values back from it. A value is a tag byte, the
 * index of its alternative in the Value variant, followed by a payload whose width depends on the
 * tag; null is the tag alone. Writing goes through encodeValue, reading through decodeValue or
 * skipValue, and these three must agree on every width. The bytes are in the machine's own order,
 * so they suit memory only, not a file or another machine.
 */
#include "db/RowStore.h"

#include <cstdint>
#include <cstring>

namespace db {

namespace {

// Copied bytewise because values lie packed at arbitrary offsets, where a direct typed access
// could be misaligned.
template <typename T> void put(std::string& out, T v) {
    char buf[sizeof(T)];
    std::memcpy(buf, &v, sizeof v);
    out.append(buf, sizeof v);
}

// Takes the pointer by reference and leaves it just past the value, so successive reads walk the
// row.
template <typename T> T take(const char*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// Days since 1970-01-01, so 1970-01-02 is 1 and earlier dates are negative.
std::int32_t dayNumber(const Date& d) {
    return static_cast<std::int32_t>(std::chrono::sys_days{d}.time_since_epoch().count());
}

Date fromDayNumber(std::int32_t n) {
    return Date{std::chrono::sys_days{std::chrono::days{n}}};
}

void encodeValue(std::string& out, const Value& v) {
    // The tag follows the order of the alternatives in Value: reordering them means renumbering
    // the cases in decodeValue and skipValue.
    out.push_back(static_cast<char>(v.index()));
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
                put(out, x);
            } else if constexpr (std::is_same_v<T, Decimal>) {
                put(out, x.units);
                out.push_back(static_cast<char>(x.scale));
            } else if constexpr (std::is_same_v<T, std::string>) {
                // The length goes first, so a text may hold zero bytes: "abc" takes 1 + 4 + 3 = 8
                // bytes with its tag.
                put(out, static_cast<std::uint32_t>(x.size()));
                out.append(x);
            } else if constexpr (std::is_same_v<T, Date>) {
                put(out, dayNumber(x));
            } else if constexpr (std::is_same_v<T, Time>) {
                put(out, x.fractions);
            } else if constexpr (std::is_same_v<T, Timestamp>) {
                put(out, dayNumber(x.date));
                put(out, x.fractions);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.push_back(x ? 1 : 0);
            }
        },
        v);
}

Value decodeValue(const char*& p) {
    auto tag = static_cast<unsigned char>(*p++);
    switch (tag) {
    case 1:
        return take<std::int64_t>(p);
    case 2: {
        auto units = take<std::int64_t>(p);
        // Stored as a signed byte: sign-extending it is the point.
        int scale = static_cast<signed char>(*p++); // NOLINT(bugprone-signed-char-misuse)
        return Decimal{units, scale};
    }
    case 3:
        return take<double>(p);
    case 4: {
        auto n = take<std::uint32_t>(p);
        std::string s(p, n);
        p += n;
        return s;
    }
    case 5:
        return fromDayNumber(take<std::int32_t>(p));
    case 6:
        return Time{take<std::uint32_t>(p)};
    case 7: {
        Date d = fromDayNumber(take<std::int32_t>(p));
        return Timestamp{d, take<std::uint32_t>(p)};
    }
    case 8:
        return *p++ != 0;
    default:
        return {};
    }
}

// Steps over one value without building it: reading a late column must not copy the
// texts of every column before it.
void skipValue(const char*& p) {
    switch (static_cast<std::size_t>(*p++)) {
    case 1:
    case 3:
        p += sizeof(std::int64_t);
        break;
    case 2:
        p += sizeof(std::int64_t) + 1;
        break;
    case 4:
        // The right side is evaluated first: take moves p past the four length bytes, then the
        // length itself is added.
        p += take<std::uint32_t>(p);
        break;
    case 5:
    case 6:
        p += sizeof(std::uint32_t);
        break;
    case 7:
        p += sizeof(std::int32_t) + sizeof(std::uint32_t);
        break;
    case 8:
        ++p;
        break;
    default:
        break;
    }
}

} // namespace

std::string RowStore::encode(const std::vector<Value>& row) const {
    std::string out;
    for (const Value& v : row)
        encodeValue(out, v);
    // Rows stay in memory for the life of the list, so the slack left by appending is given up.
    out.shrink_to_fit();
    return out;
}

void RowStore::append(const std::vector<Value>& row) {
    m_rows.push_back(encode(row));
}

void RowStore::insert(std::size_t at, const std::vector<Value>& row) {
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), encode(row));
}

void RowStore::replace(std::size_t at, const std::vector<Value>& row) {
    m_rows[at] = encode(row);
}

void RowStore::erase(std::size_t at) {
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(at));
}

// Values have no fixed offsets, so every earlier column is stepped over; reading a whole row is
// cheaper through row().
Value RowStore::value(std::size_t row, std::size_t column) const {
    const char* p = m_rows[row].data();
    for (std::size_t i = 0; i < column; ++i)
        skipValue(p);
    return decodeValue(p);
}

// Decodes m_columns values whatever the string holds, so a row must be stored with that many.
std::vector<Value> RowStore::row(std::size_t r) const {
    std::vector<Value> out;
    out.reserve(m_columns);
    const char* p = m_rows[r].data();
    for (std::size_t i = 0; i < m_columns; ++i)
        out.push_back(decodeValue(p));
    return out;
}

} // namespace db
