/*
 * Holds the table's statement as a list of lines and runs the statements that build or complete a
 * database. The same lines serve callers that add them one by one and tableStatement, which joins
 * them into one text. createSchema runs all five statements without looking first, so it fails
 * where the objects exist; upgradeSchema looks first and adds only the list index.
 */
#include "store/Schema.h"

#include "db/Connection.h"
#include "db/Query.h"

namespace store {

// The list is built on the first call and lives until the program ends, so callers may hold on to
// the reference.
const std::vector<std::string>& tableStatementLines() {
    // Two lines are split for the column limit: their halves are meant to join.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    static const std::vector<std::string> lines = {
        "CREATE TABLE VIRMAN ",
        "(ID                   INTEGER         DEFAULT 0 NOT NULL,",
        " RBR                  INTEGER         DEFAULT 0 NOT NULL,",
        " SIFKOM               VARCHAR(    10) DEFAULT '0' NOT NULL COLLATE UTF8,",
        " PL_OPIS              VARCHAR(    50) DEFAULT '.' NOT NULL COLLATE UTF8,",
        " PL_TR                VARCHAR(    25) DEFAULT '000-0000000000000-00' NOT NULL COLLATE "
        "UTF8,",
        " PL_PNB11             VARCHAR(     3) DEFAULT ' ' NOT NULL COLLATE UTF8,",
        " PL_PNB12             VARCHAR(    25) DEFAULT ' ' NOT NULL COLLATE UTF8,",
        " PL_PNB21             VARCHAR(     3) DEFAULT ' ' NOT NULL COLLATE UTF8,",
        " PL_PNB22             VARCHAR(    25) DEFAULT ' ' NOT NULL COLLATE UTF8,",
        " SIFPL                VARCHAR(     3) DEFAULT '2__' NOT NULL COLLATE UTF8,",
        " VALUTA               VARCHAR(     3) DEFAULT 'RSD' NOT NULL COLLATE UTF8,",
        " IZNOS                NUMERIC( 18, 2) DEFAULT 0 NOT NULL,",
        " PR_SIFRA             VARCHAR(    10) DEFAULT '0' NOT NULL COLLATE UTF8,",
        " PR_OPIS              VARCHAR(    50) DEFAULT '.' NOT NULL COLLATE UTF8,",
        " PR_TR                VARCHAR(    25) DEFAULT '000-0000000000000-00' NOT NULL COLLATE "
        "UTF8,",
        " PR_PNB21             VARCHAR(     3) DEFAULT ' ' NOT NULL COLLATE UTF8,",
        " PR_PNB22             VARCHAR(    25) DEFAULT ' ' NOT NULL COLLATE UTF8,",
        " SV_SIFRA             VARCHAR(    10) DEFAULT '0' NOT NULL COLLATE UTF8,",
        " SV_OPIS              VARCHAR(    50) DEFAULT '.' NOT NULL COLLATE UTF8,",
        " SV_PNB21             VARCHAR(     3) DEFAULT ' ' NOT NULL COLLATE UTF8,",
        " SV_PNB22             VARCHAR(    25) DEFAULT ' ' NOT NULL COLLATE UTF8,",
        " MESTODAT             VARCHAR(    30) DEFAULT 'Dodavuri  ' NOT NULL COLLATE UTF8,",
        " DATUM                   DATE         DEFAULT 'TODAY' NOT NULL,",
        " CONSTRAINT PK_VIRMAN PRIMARY KEY (ID)",
        ");",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    return lines;
}

std::string tableStatement() {
    std::string text;
    for (const std::string& line : tableStatementLines())
        text += line + "\r\n";
    return text;
}

void createSchema(db::Connection& connection) {
    // The table comes first because the trigger and the index are declared on it, and the
    // generator comes before the trigger that calls it.
    connection.executeDirect(tableStatement());
    connection.executeDirect(kCreateGenerator);
    // gen_id(VIRMAN_GEN, 1) adds its step before it returns, so with the generator at 1 the first
    // row inserted with ID null or 0 gets 2. An insert that leaves ID out gets the default 0 and
    // so a number as well.
    connection.executeDirect(kSetGenerator);
    connection.executeDirect(kCreateTrigger);
    connection.executeDirect(kCreateListIndex);
}

bool hasListIndex(db::Connection& connection) {
    db::Query q(connection);
    // Firebird stores unquoted names in upper case and this comparison is exact, so the name
    // constants have to stay in upper case. The parameters fill the marks in order: index, then
    // table.
    q.setSql("select 1 from rdb$indices where rdb$index_name = ? and rdb$relation_name = ?");
    q.setParams({std::string(kListIndexName), std::string(kTableName)});
    q.open();
    return !q.isEmpty();
}

std::vector<std::string> upgradeSchema(db::Connection& connection) {
    std::vector<std::string> added;
    if (!hasListIndex(connection)) {
        connection.executeDirect(kCreateListIndex);
        // The name is added only after the statement has succeeded; a second run finds the index
        // and returns an empty list.
        added.emplace_back(kListIndexName);
    }
    return added;
}

} // namespace store
