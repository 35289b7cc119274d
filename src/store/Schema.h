#pragma once
// The orders table, its generator and its trigger: the one place that holds their
// statements, for the bootstrap, the admin tool and the tests alike.

#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace store {

inline constexpr std::string_view kTableName = "VIRMAN";
inline constexpr std::string_view kGeneratorName = "VIRMAN_GEN";
inline constexpr std::string_view kTriggerName = "VIRMAN_ID";

// The 26 lines of the table statement, in order.
const std::vector<std::string>& tableStatementLines();
// The statement as one text: every line ended by CR LF.
std::string tableStatement();

inline constexpr std::string_view kCreateGenerator = "CREATE GENERATOR VIRMAN_GEN;";
inline constexpr std::string_view kSetGenerator = "SET GENERATOR VIRMAN_GEN TO 1;";
inline constexpr std::string_view kCreateTrigger =
    "CREATE TRIGGER VIRMAN_ID FOR VIRMAN ACTIVE BEFORE INSERT POSITION 0 AS  begin if ( "
    "(new.ID is null) or (new.ID = 0) ) then  begin new.ID = gen_id(VIRMAN_GEN, 1);  end end;";

// The index the list follows for its order. Databases made by older programs lack it;
// the program works without it, only slower, and never adds it by itself.
inline constexpr std::string_view kListIndexName = "VIRMAN_SIFKOM_RBR";
inline constexpr std::string_view kCreateListIndex =
    "CREATE INDEX VIRMAN_SIFKOM_RBR ON VIRMAN (SIFKOM, RBR);";

// The parties of earlier orders, for completing the payer and the payee: one row a kind
// ('P' payer, 'R' payee) and name (its first line, in capitals), kept by a trigger on the
// orders table from every desk's orders, with the latest order's account, ID and reference,
// the number of orders and whether the references change from order to order. A database
// without them keeps working: the window then offers no parties.
inline constexpr std::string_view kPartyTableName = "STRANKA";
inline constexpr std::string_view kPartyProcedureName = "STRANKA_UPIS";
inline constexpr std::string_view kPartyTriggerName = "STRANKA_IZ_NALOGA";
// The accounts of earlier orders, for offering the party of a typed account.
inline constexpr std::string_view kPayerAccountIndexName = "VIRMAN_PL_TR";
inline constexpr std::string_view kPayeeAccountIndexName = "VIRMAN_PR_TR";

// The change log the window's list index is kept current from: one row for each order
// stored, changed or deleted at any desk, numbered by its generator, written by a trigger
// in the same transaction as the change. A database without it keeps working: the window
// then filters through the server.
inline constexpr std::string_view kChangeLogTableName = "PROMENA";
inline constexpr std::string_view kChangeLogGeneratorName = "PROMENA_GEN";
inline constexpr std::string_view kChangeLogTriggerName = "PROMENA_IZ_NALOGA";

// Creates the table, its generator, its trigger, the list index and the parties' objects on
// an attached connection (a new, empty database).
void createSchema(db::Connection& connection);

// Whether the database holds the list index.
bool hasListIndex(db::Connection& connection);

// Whether the database holds the parties' table and the account indexes.
bool hasPartyObjects(db::Connection& connection);

// Adds what a database made by older programs lacks (the list index, the parties' objects,
// the parties then learnt from the orders already stored, the change log); returns the names of the
// objects added, none when nothing was missing.
std::vector<std::string> upgradeSchema(db::Connection& connection);
// What upgradeSchema added under `name`, as a line for the user ("Dodat indeks ...").
std::string addedObjectText(std::string_view name);

} // namespace store
