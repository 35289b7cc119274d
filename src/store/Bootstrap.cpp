/*
 * Looks up the table, the generator and the trigger in the database's system tables and runs the
 * creating statements for those it doesn't find. One query object serves the three lookups and the
 * table statement, while the other statements go straight to the connection. The order matters
 * because the trigger is declared for the table and draws its numbers from the generator.
 */
#include "store/Bootstrap.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "store/Schema.h"

namespace store {

std::string sqlLiteral(std::string_view name) {
    return db::enclosed(name, '\'');
}

std::string existenceCheck(std::string_view fixedBeginning, std::string_view name) {
    return std::string(fixedBeginning) + sqlLiteral(name) + " ;";
}

namespace {

bool missing(db::Query& query, std::string_view fixedBeginning, std::string_view name) {
    query.clearSql();
    query.addSql(existenceCheck(fixedBeginning, name));
    query.open();
    return query.recordCount() == 0;
}

} // namespace

void bootstrapSchema(db::Connection& connection, const BootstrapActions& actions) {
    db::Query query(connection);
    if (missing(query, kTableCheck, kTableName)) {
        query.close();
        query.clearSql();
        for (const std::string& line : tableStatementLines())
            query.addSql(line);
        query.execute();
        actions.showMessage(kTableCreatedMessage);
        // Once this call returns, control goes on to the generator and trigger checks, so one run
        // can create all three objects.
        actions.requestTermination();
    }
    if (missing(query, kGeneratorCheck, kGeneratorName)) {
        connection.executeDirect(kCreateGenerator);
        connection.executeDirect(kSetGenerator);
        actions.showMessage(kGeneratorCreatedMessage);
    }
    if (missing(query, kTriggerCheck, kTriggerName)) {
        connection.executeDirect(kCreateTrigger);
        actions.showMessage(kTriggerCreatedMessage);
    }
}

} // namespace store
