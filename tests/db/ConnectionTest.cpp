/*
 * Checks how a connection fails and how it runs single statements without a query. Failures are
 * told apart by the kind and text of the DatabaseError, and a failed connect must leave the object
 * unconnected. The effect of a statement is read back through the temporary folder, not through
 * the connection under test.
 */
#include "TempDatabase.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

#include <gtest/gtest.h>

using testsupport::TempWorkingFolder;

TEST(Connection, FailsClearlyAndStaysUnconnected) {
    testsupport::TempDir dir;
    // Nothing is put into the temporary folder, so the first case has no library to load and the
    // second loads one but finds no database file. The third names no database at all.
    struct Case {
        std::string library, database, expect;
        db::ErrorKind kind;
    } cases[] = {
        {dir.file("libfbclient.so"), dir.file("talupex.fdb"), "klijentska biblioteka",
         db::ErrorKind::ClientLibraryMissing},
        {testsupport::systemClientLibrary(), dir.file("talupex.fdb"), "talupex.fdb",
         db::ErrorKind::ServerError},
        {testsupport::systemClientLibrary(), "", "nije zadata baza", db::ErrorKind::InvalidInput},
    };
    for (const auto& c : cases) {
        db::Connection conn;
        conn.libraryLocation = c.library;
        conn.database = c.database;
        conn.user = "SYSDBA";
        conn.password = "secret-password-123";
        try {
            conn.connect();
            FAIL() << "connect should fail for " << c.database;
        } catch (const db::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_EQ(std::string(e.what()).find("secret-password-123"), std::string::npos);
        }
        EXPECT_FALSE(conn.connected());
    }
}

TEST(Connection, ExecuteDirectCommitsAndReportsServerErrors) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    c->executeDirect("insert into virman (pl_opis) values ('x')");
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "1");
    const struct {
        const char* sql;
        db::ErrorKind kind;
    } failures[] = {
        {"insert into nosuchtable values (1)", db::ErrorKind::ServerError},
        {"insert into virman (iznos) values ('dvanaest')", db::ErrorKind::InvalidInput},
    };
    for (const auto& f : failures) {
        try {
            c->executeDirect(f.sql);
            ADD_FAILURE() << f.sql;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.kind(), f.kind) << e.what();
            // The second statement counts as invalid input, yet a server code is expected with it
            // too: sorting an error into a kind must not lose its code.
            EXPECT_NE(e.iscCode(), 0);
        }
    }
    c->setConnected(false);
    EXPECT_FALSE(c->connected());
}
