#pragma once
// Message buffers of the Firebird OO API: layouts built from metadata, and conversion
// between buffer bytes and typed values.

#include "db/FieldInfo.h"
#include "db/Status.h"

#include <firebird/Interface.h>
#include <functional>
#include <vector>

namespace db::detail {

struct Slot {
    unsigned type = 0; // SQL_* without the null bit
    int scale = 0;
    unsigned length = 0;
    unsigned charSet = 0;
    int subType = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// A message layout that owns its metadata reference.
class MessageLayout {
public:
    MessageLayout() = default;
    MessageLayout(Status& st, Released<Firebird::IMessageMetadata> meta);

    Firebird::IMessageMetadata* metadata() const { return m_meta.get(); }
    const std::vector<Slot>& slots() const { return m_slots; }
    unsigned length() const { return m_length; }

private:
    Released<Firebird::IMessageMetadata> m_meta;
    std::vector<Slot> m_slots;
    unsigned m_length = 0;
};

// Output layout with every column coerced to a type we decode (int64, double, ...).
MessageLayout outputLayout(Status& st, Firebird::IStatement* stmt);
// Describes the output columns for the caller.
std::vector<FieldInfo> describe(Status& st, Firebird::IMessageMetadata* meta);
// Input layout whose parameter types follow the values given (text as VARCHAR of its
// length, so a long LIKE pattern is never cut); fills `buffer`.
MessageLayout inputMessage(Status& st, Firebird::IStatement* stmt, const std::vector<Value>& values,
                           std::vector<unsigned char>& buffer);

using BlobReader = std::function<std::string(const ISC_QUAD&)>;
Value decode(const Slot& slot, const unsigned char* buffer, const BlobReader& readBlob);

} // namespace db::detail
