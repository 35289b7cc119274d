// talupex-admin init --host … --database …: the database made on the test server.
#include "AdminTool.h"
#include "SystemFacts.h"
#include "TempDatabase.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// The tool's exit status and everything it printed, standard output first and then standard error,
// so one search covers both streams.
struct Outcome {
    int status;
    std::string output;
};

// Runs the tool in `dir` with `input` on its standard input (never on the command line).
Outcome admin(const TempDir& dir, const std::string& args, const std::string& input) {
    const testsupport::ToolRun r =
        testsupport::runAdmin(dir.path(), testsupport::words(args), input);
    return {r.status, r.out + r.err};
}

} // namespace

// Runs init three times, each with its own folder and database: credentials from connection.ini,
// from standard input, and from standard input with a wrong password. The test then connects by
// itself to see what the server really holds.
TEST(AdminInitOnServer, CreatesTheDatabaseWithTheSchemaAndShowsNoPassword) {
    if (!testsupport::onServer())
        GTEST_SKIP() << "needs a test server";
    const store::ConnectionSettings& server = *testsupport::testServer();
    // The port is added only when set: host "db" with port 3051 becomes "db/3051", with port 0
    // just "db".
    const std::string hostArg =
        server.host + (server.port ? "/" + std::to_string(server.port) : "");
    enum class Credentials { File, Input, WrongInput };
    for (Credentials how : {Credentials::File, Credentials::Input, Credentials::WrongInput}) {
        TempDir dir;
        // Named after the temporary folder, so each round asks for a different database.
        const std::string database =
            testsupport::serverDatabaseBeside(fs::path(dir.path()).filename().string());
        std::string input;
        if (how == Credentials::File) {
            const std::string ini = dir.file("connection.ini");
            // The file is created empty and restricted to its owner before the password goes in.
            // Opening it again truncates it but keeps its permissions.
            std::ofstream(ini) << "";
            testsupport::restrictToOwner(ini);
            std::ofstream(ini) << "[firebird]\nUser=" << server.user
                               << "\nPassword=" << server.password << "\n";
        } else {
            // User name on the first line, password on the second. The wrong password is the real
            // one with "not-" in front, so the search of the output below would find it as well.
            input = server.user + "\n" +
                    (how == Credentials::WrongInput ? std::string("not-") : std::string()) +
                    server.password + "\n";
        }
        Outcome r = admin(dir, "init --host " + hostArg + " --database " + database, input);
        SCOPED_TRACE(r.output);
        EXPECT_EQ(r.output.find(server.password), std::string::npos);

        db::Connection c;
        c.hostName = server.host;
        c.port = server.port;
        c.database = database;
        c.user = server.user;
        c.password = server.password;
        c.libraryLocation = testsupport::systemClientLibrary();
        c.properties = {"codepage=UTF8"};
        // This connection uses the correct password, so its failure shows that the database
        // doesn't exist, not that the login was refused.
        if (how == Credentials::WrongInput) {
            EXPECT_NE(r.status, 0);
            EXPECT_THROW(c.connect(), db::DatabaseError); // nothing was made
            continue;
        }
        ASSERT_EQ(r.status, 0);
        c.connect();
        {
            // The block ends the query's life before the database is dropped below.
            db::Query q(c);
            // One row answers three questions: whether the table exists, whether its trigger
            // exists, and the default character set. The name is trimmed because the system column
            // pads it with spaces.
            q.setSql("select (select count(*) from rdb$relations where rdb$relation_name = "
                     "'VIRMAN'), (select count(*) from rdb$triggers where rdb$trigger_name = "
                     "'VIRMAN_ID'), trim(rdb$character_set_name) from rdb$database");
            q.open();
            EXPECT_EQ(q.text(0), "1");
            EXPECT_EQ(q.text(1), "1");
            EXPECT_EQ(q.text(2), "UTF8");
        }
        // The tool wrote nothing into the folder (only the test's own connection.ini is
        // there): nothing secret was stored.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
                  how == Credentials::File ? 1 : 0);
        // Removes the database this round made; it lives on the server, so deleting the temporary
        // folder would not take it away.
        c.dropDatabase();
    }
}
