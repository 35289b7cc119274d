#pragma once
// The parties of earlier orders: the payers and payees the office has written before, found
// by the start of a name or of an account, and the latest order of one. The lookups read a
// bounded number of rows through indexes, never the whole list; without the schema's
// parties objects (a database made by an older program) they find nothing.

#include "orders/StoredOrder.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace orders {

// The objects the lookups use, created by the schema (store/Schema.h) under these names.
inline constexpr std::string_view kPartyTable = "STRANKA";
inline constexpr std::string_view kPayerAccountIndex = "VIRMAN_PL_TR";
inline constexpr std::string_view kPayeeAccountIndex = "VIRMAN_PR_TR";

enum class PartySide : std::uint8_t { Payer, Payee };

struct Party {
    QString name;                 // as the party's latest order has it, every line
    QString account;              // the latest order's account, or the account looked up
    std::int64_t latestOrder = 0; // its ID
    int orders = 0;               // how many orders name it (0 when found by account)
    // Whether the latest two orders carry different payee references; true with only one.
    bool referencesChange = true;

    // The name's first line, as the list of offers shows it.
    QString firstLine() const;
};

// What the database offers: the parties' table and each account index.
struct PartyObjects {
    bool parties = false;
    bool payerAccounts = false;
    bool payeeAccounts = false;
};
PartyObjects partyObjects(db::Connection& connection);

// Up to `limit` parties whose name's first line starts with `prefix` (letter case ignored),
// the most recently used first, then the most used.
std::vector<Party> partiesNamed(db::Connection& connection, PartySide side, const QString& prefix,
                                int limit = 12);

// Up to `limit` accounts of earlier orders that start with `prefix`, each with the party of
// an order that carries it; reads no more than a bounded number of orders.
std::vector<Party> partiesWithAccount(db::Connection& connection, PartySide side,
                                      const QString& prefix, int limit = 12);

// The stored order `id`, if there is one.
std::optional<StoredOrder> storedOrder(db::Connection& connection, std::int64_t id);

} // namespace orders
