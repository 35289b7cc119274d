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

// Creates the table, its generator, its trigger and the list index on an attached
// connection (a new, empty database).
void createSchema(db::Connection& connection);

// Whether the database holds the list index.
bool hasListIndex(db::Connection& connection);

// Adds what a database made by older programs lacks (today the list index only);
// returns the names of the objects added, none when nothing was missing.
std::vector<std::string> upgradeSchema(db::Connection& connection);

} // namespace store
