/*
 * Holds the SQL of the orders database and runs it for a new database (createSchema) or an
 * existing one (upgradeSchema). Both share the steps for the parties and the change log, which
 * look up each object in Firebird's system tables and run only the statements that are missing.
 * Once created, the triggers on VIRMAN do the work inside the database: they give new orders an
 * ID, keep STRANKA up to date and write each change to PROMENA. The order of the steps counts,
 * because later objects name earlier ones.
 */
#include "store/Schema.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "orders/ListIndex.h"
#include "orders/Parties.h"

namespace store {

// The list is built on the first call and then shared, so the returned reference stays valid until
// the program ends. PL_TR and PR_TR each span two literals without a comma between them, which the
// compiler joins into one element; a comma there would raise the count above 26.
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

namespace {

// The lookups find the objects under the names made here.
static_assert(kPartyTableName == orders::kPartyTable);
// A name changed on one side only stops the build here, instead of leaving a lookup for an object
// that was never created.
static_assert(kPayerAccountIndexName == orders::kPayerAccountIndex);
static_assert(kPayeeAccountIndexName == orders::kPayeeAccountIndex);
static_assert(kChangeLogTableName == orders::kChangeLogTable);
static_assert(kChangeLogGeneratorName == orders::kChangeLogGenerator);
static_assert(kChangeLogTriggerName == orders::kChangeLogTrigger);

// BROJ identifies the change and ID the order, so one order's ID may appear in many rows. A reader
// can remember the highest BROJ it has handled and ask for those above it.
const std::string kChangeLogTable = "CREATE TABLE PROMENA (BROJ BIGINT NOT NULL, ID INTEGER NOT "
                                    "NULL, CONSTRAINT PK_PROMENA PRIMARY KEY (BROJ))";
// Generators work outside transactions: a number taken by a change that is rolled back is not
// given again, so gaps in BROJ are normal.
const std::string kChangeLogGenerator = "CREATE GENERATOR PROMENA_GEN";
// An order whose ID changes leaves its old ID's place as well.
const std::string kChangeLogTrigger =
    "CREATE TRIGGER PROMENA_IZ_NALOGA FOR VIRMAN ACTIVE AFTER INSERT OR UPDATE OR DELETE "
    "POSITION 20 AS BEGIN "
    "IF (DELETING OR (UPDATING AND OLD.ID <> NEW.ID)) THEN "
    "INSERT INTO PROMENA (BROJ, ID) VALUES (GEN_ID(PROMENA_GEN, 1), OLD.ID); "
    "IF (NOT DELETING) THEN "
    "INSERT INTO PROMENA (BROJ, ID) VALUES (GEN_ID(PROMENA_GEN, 1), NEW.ID); "
    "END";

// The key is the kind together with the name, so a firm that both pays and receives has two rows.
// KLJUC is the normalised name used for matching, NAZIV the name as it was written. POSLEDNJI is
// the highest order ID noted for the party, and decides whether an order may replace the account
// and reference; BROJ counts its orders.
const std::string kPartyTable = "CREATE TABLE STRANKA ("
                                " VRSTA CHAR(1) NOT NULL,"
                                " KLJUC VARCHAR(50) CHARACTER SET UTF8 NOT NULL,"
                                " NAZIV VARCHAR(50) CHARACTER SET UTF8,"
                                " RACUN VARCHAR(25) CHARACTER SET UTF8,"
                                " POSLEDNJI INTEGER NOT NULL,"
                                " BROJ INTEGER NOT NULL,"
                                " POZIV VARCHAR(25) CHARACTER SET UTF8,"
                                " PRETHODNI_POZIV VARCHAR(25) CHARACTER SET UTF8,"
                                " CONSTRAINT PK_STRANKA PRIMARY KEY (VRSTA, KLJUC))";

// The first line of a name in capitals, the parties' key.
std::string keyOf(const std::string& name) {
    // This makes SQL text, not a key: `name` is the name of a variable in the procedure. For "Pera
    // d.o.o." followed by CR LF and "Beograd", the LF is at position 13, left takes 12 characters,
    // replace drops the CR, and the key is "PERA D.O.O.". Without an LF the whole name is used,
    // and a NULL name gives a NULL key, which the procedure relies on for "no earlier party".
    const std::string lf = "position(ascii_char(10) in " + name + ")";
    return "upper(trim(replace(iif(" + lf + " > 0, left(" + name + ", " + lf + " - 1), " + name +
           "), ascii_char(13), '')))";
}

// Notes one order's party: an order that names another party than before leaves the old
// one, the latest order's account and reference are kept, and the reference before it.
const std::string kPartyProcedure =
    "CREATE PROCEDURE STRANKA_UPIS (VRSTA CHAR(1), STARI VARCHAR(50) CHARACTER SET UTF8, "
    "NOVI VARCHAR(50) CHARACTER SET UTF8, RACUN VARCHAR(25) CHARACTER SET UTF8, ID INTEGER, "
    "POZIV VARCHAR(25) CHARACTER SET UTF8) AS "
    "DECLARE K VARCHAR(50) CHARACTER SET UTF8; DECLARE S VARCHAR(50) CHARACTER SET UTF8; "
    "BEGIN "
    "K = " +
    keyOf("NOVI") + "; S = " + keyOf("STARI") +
    "; "
    "IF (S IS DISTINCT FROM K AND CHAR_LENGTH(S) >= 2 AND S <> '.') THEN "
    "UPDATE STRANKA SET BROJ = BROJ - 1 WHERE VRSTA = :VRSTA AND KLJUC = :S AND BROJ > 0; "
    "IF (K IS NULL OR CHAR_LENGTH(K) < 2 OR K = '.') THEN EXIT; "
    "UPDATE STRANKA SET BROJ = BROJ + IIF(:S IS DISTINCT FROM :K, 1, 0), "
    "PRETHODNI_POZIV = IIF(:ID > POSLEDNJI, POZIV, PRETHODNI_POZIV), "
    "NAZIV = IIF(:ID >= POSLEDNJI, :NOVI, NAZIV), "
    "RACUN = IIF(:ID >= POSLEDNJI, :RACUN, RACUN), "
    "POZIV = IIF(:ID >= POSLEDNJI, :POZIV, POZIV), "
    "POSLEDNJI = MAXVALUE(POSLEDNJI, :ID) "
    "WHERE VRSTA = :VRSTA AND KLJUC = :K; "
    "IF (ROW_COUNT = 0) THEN "
    "INSERT INTO STRANKA (VRSTA, KLJUC, NAZIV, RACUN, POSLEDNJI, BROJ, POZIV) "
    "VALUES (:VRSTA, :K, :NOVI, :RACUN, :ID, 1, :POZIV); "
    "END";

// An order is stored whatever happens to its parties: a party row another desk holds (a
// conflict, a lock that does not come) only leaves that party as it was.
const std::string kPartyTrigger =
    "CREATE TRIGGER STRANKA_IZ_NALOGA FOR VIRMAN ACTIVE AFTER INSERT OR UPDATE POSITION 10 AS "
    "BEGIN "
    "IF (NEW.PL_OPIS IS DISTINCT FROM OLD.PL_OPIS OR NEW.PL_TR IS DISTINCT FROM OLD.PL_TR) THEN "
    "BEGIN EXECUTE PROCEDURE STRANKA_UPIS('P', OLD.PL_OPIS, NEW.PL_OPIS, NEW.PL_TR, NEW.ID, "
    "NULL); WHEN ANY DO BEGIN END END "
    "IF (NEW.PR_OPIS IS DISTINCT FROM OLD.PR_OPIS OR NEW.PR_TR IS DISTINCT FROM OLD.PR_TR OR "
    "NEW.PR_PNB22 IS DISTINCT FROM OLD.PR_PNB22) THEN "
    "BEGIN EXECUTE PROCEDURE STRANKA_UPIS('R', OLD.PR_OPIS, NEW.PR_OPIS, NEW.PR_TR, NEW.ID, "
    "NEW.PR_PNB22); WHEN ANY DO BEGIN END END "
    "END";

// The parties of the orders stored before the trigger was there.
const std::string kLearnParties =
    "EXECUTE BLOCK AS DECLARE ID INTEGER; "
    "DECLARE A VARCHAR(50) CHARACTER SET UTF8; DECLARE B VARCHAR(25) CHARACTER SET UTF8; "
    "DECLARE C VARCHAR(50) CHARACTER SET UTF8; DECLARE D VARCHAR(25) CHARACTER SET UTF8; "
    "DECLARE E VARCHAR(25) CHARACTER SET UTF8; "
    "BEGIN FOR SELECT ID, PL_OPIS, PL_TR, PR_OPIS, PR_TR, PR_PNB22 FROM VIRMAN ORDER BY ID "
    "INTO :ID, :A, :B, :C, :D, :E DO BEGIN "
    "EXECUTE PROCEDURE STRANKA_UPIS('P', NULL, :A, :B, :ID, NULL); "
    "EXECUTE PROCEDURE STRANKA_UPIS('R', NULL, :C, :D, :ID, :E); "
    "END END";

// Table and column are put into the SQL as text because a parameter cannot stand for an
// identifier, so pass only fixed names for them. `name` goes in as a parameter and must be in
// capitals, the way Firebird stores unquoted names.
bool hasObject(db::Connection& connection, const char* table, const char* column,
               std::string_view name) {
    db::Query q(connection);
    q.setSql(std::string("select 1 from ") + table + " where " + column + " = ?");
    q.setParams({std::string(name)});
    q.open();
    return !q.isEmpty();
}

// The kinds of schema object this file adds, each with its catalogue's name column.
enum class Kind { Index, Table, Procedure, Trigger, Generator };

// Maps the kind to its system table and name column. Generator leaves the switch for the last
// return, so every path gives a result; a new kind needs its own case, or it would be looked up
// among the generators.
bool hasObject(db::Connection& connection, Kind kind, std::string_view name) {
    switch (kind) {
    case Kind::Index:
        return hasObject(connection, "rdb$indices", "rdb$index_name", name);
    case Kind::Table:
        return hasObject(connection, "rdb$relations", "rdb$relation_name", name);
    case Kind::Procedure:
        return hasObject(connection, "rdb$procedures", "rdb$procedure_name", name);
    case Kind::Trigger:
        return hasObject(connection, "rdb$triggers", "rdb$trigger_name", name);
    case Kind::Generator:
        break;
    }
    return hasObject(connection, "rdb$generators", "rdb$generator_name", name);
}

// Runs `statement` unless the object `name` is there; true when it ran, noted in `added`.
bool addMissing(db::Connection& connection, Kind kind, std::string_view name,
                const std::string& statement, std::vector<std::string>* added) {
    if (hasObject(connection, kind, name))
        return false;
    // The name is noted only after the statement has run, so an exception leaves the failed object
    // out of the list. `added` may be null when the caller needs no report.
    connection.executeDirect(statement);
    if (added)
        added->emplace_back(name);
    return true;
}

// Adds the parties' objects that are missing, in the order that loses no order: the
// trigger before the orders already stored are learnt.
void addPartyObjects(db::Connection& connection, std::vector<std::string>* added) {
    // The index name also selects the column: VIRMAN_PL_TR goes on PL_TR, the other on PR_TR. A
    // third index in this list would need a choice of its own.
    for (const std::string_view index : {kPayerAccountIndexName, kPayeeAccountIndexName})
        addMissing(connection, Kind::Index, index,
                   "CREATE INDEX " + std::string(index) + " ON VIRMAN (" +
                       (index == kPayerAccountIndexName ? "PL_TR" : "PR_TR") + ")",
                   added);
    // True only when this call made the table. Learning into a table that already has rows would
    // count the stored orders a second time.
    const bool learn = addMissing(connection, Kind::Table, kPartyTableName, kPartyTable, added);
    // Needs the table, which its body names. With POSLEDNJI at 9, order 12 moves the stored
    // reference to PRETHODNI_POZIV and puts in its own; saving 12 again replaces the account and
    // reference but not PRETHODNI_POZIV; a later edit of order 7 changes neither. When an order
    // moves from one party to another, the old one's BROJ goes down by 1 and the new one's up by
    // 1. Names under two characters and "." (the column's default) are not noted.
    addMissing(connection, Kind::Procedure, kPartyProcedureName, kPartyProcedure, added);
    // Needs the procedure it calls. On an insert the OLD values are NULL, so a new order with
    // names reaches both calls, while an update of the amount alone reaches neither. If only the
    // account changes, old and new key are equal, so the account is updated but the count stays.
    addMissing(connection, Kind::Trigger, kPartyTriggerName, kPartyTrigger, added);
    // The stored orders are passed with NULL as the old name, so each adds 1 to its party. They
    // run in order of ID, so the account and reference of the latest order are the ones that
    // remain.
    if (learn)
        connection.executeDirect(kLearnParties);
}

// The log's table and generator before the trigger that writes them.
void addChangeLog(db::Connection& connection, std::vector<std::string>* added) {
    addMissing(connection, Kind::Table, kChangeLogTableName, kChangeLogTable, added);
    addMissing(connection, Kind::Generator, kChangeLogGeneratorName, kChangeLogGenerator, added);
    // A new or edited order that keeps its ID writes one row and a deleted one writes a row with
    // its old ID. Changing ID 7 to 9 writes two, for 7 and then 9, so a reader knows to drop the
    // one and load the other.
    addMissing(connection, Kind::Trigger, kChangeLogTriggerName, kChangeLogTrigger, added);
}

} // namespace

// The first five statements run without a lookup, so on a database that already has VIRMAN the
// first of them throws.
void createSchema(db::Connection& connection) {
    connection.executeDirect(tableStatement());
    connection.executeDirect(kCreateGenerator);
    // gen_id adds before it returns, so with the generator at 1 the first order stored without an
    // ID gets 2.
    connection.executeDirect(kSetGenerator);
    connection.executeDirect(kCreateTrigger);
    connection.executeDirect(kCreateListIndex);
    // Nothing is reported for a new database, hence the null list. The learning step runs here
    // too, but finds no orders.
    addPartyObjects(connection, nullptr);
    addChangeLog(connection, nullptr);
}

// Asks only for what is needed to look parties up. The procedure and trigger, which fill the
// table, are not tested, so true does not mean that new orders are being noted.
bool hasPartyObjects(db::Connection& connection) {
    return hasObject(connection, Kind::Table, kPartyTableName) &&
           hasObject(connection, Kind::Index, kPayerAccountIndexName) &&
           hasObject(connection, Kind::Index, kPayeeAccountIndexName);
}

// Unlike hasObject, this also ties the index to its table, so an index of that name elsewhere does
// not count.
bool hasListIndex(db::Connection& connection) {
    db::Query q(connection);
    q.setSql("select 1 from rdb$indices where rdb$index_name = ? and rdb$relation_name = ?");
    q.setParams({std::string(kListIndexName), std::string(kTableName)});
    q.open();
    return !q.isEmpty();
}

// The names come back in the order of creation, at most nine: the list index first, then the
// parties' objects, then the change log's. On a complete database only the lookups run and the
// list is empty. Learning the stored parties adds no name, as it makes no object.
std::vector<std::string> upgradeSchema(db::Connection& connection) {
    std::vector<std::string> added;
    if (!hasListIndex(connection)) {
        connection.executeDirect(kCreateListIndex);
        added.emplace_back(kListIndexName);
    }
    addPartyObjects(connection, &added);
    addChangeLog(connection, &added);
    return added;
}

// The party trigger has no test of its own and takes the last return. A new object needs a branch
// above it, or it would be announced as that trigger.
std::string addedObjectText(std::string_view name) {
    const std::string n(name);
    if (name == kListIndexName)
        return "Dodat indeks " + n + " (lista naloga po šifri komitenta i rednom broju).";
    if (name == kPayerAccountIndexName)
        return "Dodat indeks " + n + " (nalogodavci ranijih naloga po računu).";
    if (name == kPayeeAccountIndexName)
        return "Dodat indeks " + n + " (primaoci ranijih naloga po računu).";
    if (name == kPartyTableName)
        return "Dodata tabela " + n + " (nalogodavci i primaoci ranijih naloga).";
    if (name == kPartyProcedureName)
        return "Dodata procedura " + n + " (upis stranke jednog naloga).";
    if (name == kChangeLogTableName)
        return "Dodata tabela " + n + " (promene naloga, za brzu listu u prozoru).";
    if (name == kChangeLogGeneratorName)
        return "Dodat generator " + n + " (redni brojevi promena naloga).";
    if (name == kChangeLogTriggerName)
        return "Dodat okidač " + n + " (svaka promena naloga, sa svih računara).";
    return "Dodat okidač " + n + " (stranke svakog sačuvanog naloga, sa svih računara).";
}

} // namespace store
