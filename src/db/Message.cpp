/*
 * Converts between Value and the raw message buffers Firebird statements read and write. For
 * parameters, inputMessage() describes each one by the type of the value given, has the metadata
 * built from that, and encodes the values at the offsets it yields. For results, outputLayout()
 * first widens the small number types, and decode() then reads one column through its Slot.
 * MessageLayout ties both directions together: a buffer makes sense only with the layout it was
 * made for.
 */
#include "db/Message.h"

#include <chrono>
#include <cstring>
#include <optional>

namespace db::detail {

using namespace Firebird;

namespace {

// Firebird's id for the UTF-8 character set, not a byte width; it has nothing to do with the
// division by 4 in describe().
constexpr unsigned kUtf8 = 4;
// Day zero of ISC_DATE, which counts days in both directions: 1858-11-18 is stored as 1 and
// 1858-11-16 as -1.
const std::chrono::sys_days kFirebirdEpoch =
    std::chrono::sys_days{std::chrono::year{1858} / std::chrono::November / 17};

ISC_DATE encodeDate(const Date& d) {
    return static_cast<ISC_DATE>((std::chrono::sys_days{d} - kFirebirdEpoch).count());
}

Date decodeDate(ISC_DATE d) {
    return Date{kFirebirdEpoch + std::chrono::days{d}};
}

// Copies bytes instead of casting the pointer, so a value can be read at any offset without
// alignment or aliasing trouble; store() does the same for writing.
template <typename T> T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void store(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

} // namespace

MessageLayout::MessageLayout(Status& st, Released<IMessageMetadata> meta)
    : m_meta(std::move(meta)) {
    IMessageMetadata* m = m_meta.get();
    unsigned count = m->getCount(st.get());
    m_slots.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        Slot& s = m_slots[i];
        // The lowest bit of a Firebird type code says that the column may be null. It is cleared
        // so that the code can be compared with the SQL_ constants.
        s.type = m->getType(st.get(), i) & ~1u;
        s.scale = m->getScale(st.get(), i);
        s.length = m->getLength(st.get(), i);
        s.charSet = m->getCharSet(st.get(), i);
        s.subType = m->getSubType(st.get(), i);
        s.offset = m->getOffset(st.get(), i);
        s.nullOffset = m->getNullOffset(st.get(), i);
    }
    m_length = m->getMessageLength(st.get());
}

// Asks the server to deliver small integers as 64-bit ones and single floats as doubles, which is
// why decode() has no cases for the narrow types. The scale is left alone: 12.34 in a NUMERIC(9,2)
// column arrives as 1234 with scale -2. Offsets must be read from the rebuilt metadata, because
// the wider columns move those behind them.
MessageLayout outputLayout(Status& st, IStatement* stmt) {
    Released<IMessageMetadata> meta(stmt->getOutputMetadata(st.get()));
    Released<IMetadataBuilder> builder(meta->getBuilder(st.get()));
    unsigned count = meta->getCount(st.get());
    for (unsigned i = 0; i < count; ++i) {
        unsigned type = meta->getType(st.get(), i) & ~1u;
        // The builder does not size a retyped column itself.
        if (type == SQL_SHORT || type == SQL_LONG) {
            builder->setType(st.get(), i, SQL_INT64 | 1);
            builder->setLength(st.get(), i, sizeof(ISC_INT64));
        } else if (type == SQL_FLOAT || type == SQL_D_FLOAT) {
            builder->setType(st.get(), i, SQL_DOUBLE | 1);
            builder->setLength(st.get(), i, sizeof(double));
        }
    }
    Released<IMessageMetadata> coerced(builder->getMetadata(st.get()));
    return MessageLayout(st, std::move(coerced));
}

std::vector<FieldInfo> describe(Status& st, IMessageMetadata* meta) {
    std::vector<FieldInfo> fields;
    unsigned count = meta->getCount(st.get());
    for (unsigned i = 0; i < count; ++i) {
        FieldInfo f;
        f.name = meta->getAlias(st.get(), i);
        f.relation = meta->getRelation(st.get(), i);
        unsigned type = meta->getType(st.get(), i) & ~1u;
        int scale = meta->getScale(st.get(), i);
        unsigned length = meta->getLength(st.get(), i);
        f.nullable = meta->isNullable(st.get(), i);
        // Firebird counts fractional digits as a negative scale, so -2 becomes 2 here.
        f.scale = -scale;
        switch (type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            f.type = scale < 0 ? FieldType::Numeric : FieldType::Integer;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            f.type = FieldType::Float;
            break;
        case SQL_TYPE_DATE:
            f.type = FieldType::Date;
            break;
        case SQL_TYPE_TIME:
            f.type = FieldType::Time;
            break;
        case SQL_TIMESTAMP:
            f.type = FieldType::Timestamp;
            break;
        case SQL_BOOLEAN:
            f.type = FieldType::Boolean;
            break;
        case SQL_BLOB:
            f.type = FieldType::Blob;
            break;
        default:
            f.type = FieldType::Text;
            // The server gives the length in bytes, and four are reckoned for a character: 80
            // bytes make a column of 20 characters.
            f.length = static_cast<int>(length / 4);
        }
        fields.push_back(std::move(f));
    }
    return fields;
}

namespace {

// How one parameter is described to the server: a type of the value given, so nothing is
// converted on the way; a value without a type (null) keeps the statement's own.
struct ParameterType {
    unsigned type = 0;
    // An empty optional means that describe() skips the setter, so the builder keeps what the
    // statement declared.
    std::optional<unsigned> length;
    std::optional<int> scale;
    std::optional<unsigned> charSet;
};

// `declared` matters for a null alone; a typed value is described by what it holds. Text "abc"
// becomes a varying string of length 3, and a Decimal of 1234 units with scale 2 becomes a 64-bit
// integer with scale -2.
ParameterType parameterType(const Value& v, unsigned declared) {
    // The scale is set even when it is 0, to replace the declared one. Otherwise an integer 5
    // given for a NUMERIC(9,2) parameter would keep scale -2 and be read as 0.05. The added bit
    // marks the parameter as nullable.
    const auto fixed = [](unsigned type, unsigned length, int scale = 0) {
        return ParameterType{type | 1, length, scale, std::nullopt};
    };
    if (const auto* s = std::get_if<std::string>(&v))
        // As long as the text, so a long LIKE pattern is never cut.
        return ParameterType{SQL_VARYING | 1,
                             static_cast<unsigned>(std::max<std::size_t>(s->size(), 1)), 0, kUtf8};
    if (std::holds_alternative<std::int64_t>(v))
        return fixed(SQL_INT64, sizeof(ISC_INT64));
    if (const auto* d = std::get_if<Decimal>(&v))
        return fixed(SQL_INT64, sizeof(ISC_INT64), -d->scale);
    if (std::holds_alternative<double>(v))
        return fixed(SQL_DOUBLE, sizeof(double));
    if (std::holds_alternative<Date>(v))
        return fixed(SQL_TYPE_DATE, sizeof(ISC_DATE));
    if (std::holds_alternative<Time>(v))
        return fixed(SQL_TYPE_TIME, sizeof(ISC_TIME));
    if (std::holds_alternative<Timestamp>(v))
        return fixed(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
    if (std::holds_alternative<bool>(v))
        return fixed(SQL_BOOLEAN, 1);
    // A null for a blob goes as a nullable one-byte text, so no blob has to be created; encode()
    // sets its null flag and writes no data.
    if (declared == SQL_BLOB)
        return ParameterType{SQL_VARYING | 1, 1, std::nullopt, std::nullopt};
    return ParameterType{declared | 1, std::nullopt, std::nullopt, std::nullopt};
}

void describe(Status& st, IMetadataBuilder* builder, unsigned index, const ParameterType& p) {
    builder->setType(st.get(), index, p.type);
    if (p.scale)
        builder->setScale(st.get(), index, *p.scale);
    if (p.charSet)
        builder->setCharSet(st.get(), index, *p.charSet);
    if (p.length)
        builder->setLength(st.get(), index, *p.length);
}

// Chooses the format by the value and does not look at the slot's type, so the slot must come from
// metadata that parameterType() described for this same value.
void encode(const Value& v, const Slot& s, unsigned char* buffer) {
    unsigned char* p = buffer + s.offset;
    // The null indicator is a separate short: -1 for null, 0 for a value present.
    store<short>(buffer + s.nullOffset, isNull(v) ? -1 : 0);
    if (const auto* text = std::get_if<std::string>(&v)) {
        store<unsigned short>(p, static_cast<unsigned short>(text->size()));
        std::memcpy(p + 2, text->data(), text->size());
    } else if (const auto* n = std::get_if<std::int64_t>(&v)) {
        store<ISC_INT64>(p, *n);
    } else if (const auto* d = std::get_if<Decimal>(&v)) {
        // Just the units are written; the scale already travels in the metadata.
        store<ISC_INT64>(p, d->units);
    } else if (const auto* f = std::get_if<double>(&v)) {
        store<double>(p, *f);
    } else if (const auto* date = std::get_if<Date>(&v)) {
        store<ISC_DATE>(p, encodeDate(*date));
    } else if (const auto* time = std::get_if<Time>(&v)) {
        store<ISC_TIME>(p, time->fractions);
    } else if (const auto* ts = std::get_if<Timestamp>(&v)) {
        // A timestamp is two fields in a row, the day number and then the time of day; decode()
        // reads them in the same order.
        store<ISC_DATE>(p, encodeDate(ts->date));
        store<ISC_TIME>(p + sizeof(ISC_DATE), ts->fractions);
    } else if (const auto* b = std::get_if<bool>(&v)) {
        *p = *b ? 1 : 0;
    }
}

} // namespace

// The order of steps is fixed: the types decide the metadata, the metadata decides the offsets and
// the total length, and only then can the buffer be sized and filled. A wrong number of values
// throws before the buffer is touched. The caller needs both results, since the returned layout
// describes the bytes in `buffer`.
MessageLayout inputMessage(Status& st, IStatement* stmt, const std::vector<Value>& values,
                           std::vector<unsigned char>& buffer) {
    Released<IMessageMetadata> meta(stmt->getInputMetadata(st.get()));
    const unsigned count = meta->getCount(st.get());
    if (count != values.size()) {
        throw refusal(Refusal::ParameterCount,
                      {std::to_string(count), std::to_string(values.size())});
    }
    Released<IMetadataBuilder> builder(meta->getBuilder(st.get()));
    for (unsigned i = 0; i < count; ++i) {
        const unsigned declared = isNull(values[i]) ? meta->getType(st.get(), i) & ~1u : 0;
        describe(st, builder.get(), i, parameterType(values[i], declared));
    }
    Released<IMessageMetadata> built(builder->getMetadata(st.get()));
    MessageLayout layout(st, std::move(built));
    // Replaces whatever an earlier call left and zeroes it, so the data bytes of a null parameter
    // are defined too.
    buffer.assign(layout.length(), 0);
    for (unsigned i = 0; i < count; ++i)
        encode(values[i], layout.slots()[i], buffer.data());
    return layout;
}

// Expects a slot from outputLayout(); a narrow integer or float type would end in the default
// case. Null is settled first, so the data bytes of a null column are not read and `readBlob` is
// not called for it.
Value decode(const Slot& s, const unsigned char* buffer, const BlobReader& readBlob) {
    if (load<short>(buffer + s.nullOffset) != 0)
        return {};
    const unsigned char* p = buffer + s.offset;
    switch (s.type) {
    // A varying string is a two-byte length followed by its bytes, so "abc" is the number 3 and
    // then three bytes.
    case SQL_VARYING: {
        auto n = load<unsigned short>(p);
        return std::string(reinterpret_cast<const char*>(p + 2), n);
    }
    // Spaces that ended the value itself go with the padding, and a column of nothing but spaces
    // becomes an empty string.
    case SQL_TEXT: {
        std::string text(reinterpret_cast<const char*>(p), s.length);
        // CHAR columns come padded to their byte width.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }
    case SQL_INT64: {
        auto n = load<ISC_INT64>(p);
        // A negative scale keeps the number exact as units and digits: 1234 with scale -2 becomes
        // Decimal{1234, 2}, not a double.
        if (s.scale < 0)
            return Decimal{n, -s.scale};
        // A positive scale means that the stored number leaves out trailing zeros: 5 with scale 3
        // becomes 5000. With scale 0 the loop does not run.
        for (int i = 0; i < s.scale; ++i)
            n *= 10;
        return std::int64_t{n};
    }
    case SQL_DOUBLE:
        return load<double>(p);
    case SQL_TYPE_DATE:
        return decodeDate(load<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return Time{load<ISC_TIME>(p)};
    case SQL_TIMESTAMP:
        return Timestamp{decodeDate(load<ISC_DATE>(p)), load<ISC_TIME>(p + sizeof(ISC_DATE))};
    case SQL_BOOLEAN:
        return *p != 0;
    // The message holds just the blob's id; the content is fetched through the callback.
    case SQL_BLOB:
        return readBlob(load<ISC_QUAD>(p));
    // A type without a case is refused by its number, without the nullable bit, instead of being
    // misread.
    default:
        throw refusal(Refusal::ColumnType, {std::to_string(s.type)});
    }
}

} // namespace db::detail
