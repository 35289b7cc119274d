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

// The unfiltered order list, and the list by identifier.
inline constexpr std::string_view kOrderListSql = "select * from virman order by sifkom,rbr ";

// Creates all three objects on an attached connection (a new, empty database).
void createSchema(db::Connection& connection);

} // namespace store
