/*
 * Pins the text of the order table's schema, then checks in a real temporary database what that
 * schema does, and last how settings turn into a connection. The database tests go through a
 * TempWorkingFolder, whose rows build up within a test, so the order of the inserts decides later
 * counts and numbers. The settings tests first move into a scratch folder, because the database
 * path and connection.ini are looked up from the current directory.
 */
#include "store/Schema.h"

#include "SystemFacts.h"
#include "TempDatabase.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "platform/Installation.h"
#include "platform/Paths.h"
#include "store/ConnectionSettings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(Schema, StatementsAreExactToTheByte) {
    const auto& lines = store::tableStatementLines();
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "CREATE TABLE VIRMAN ");
    EXPECT_EQ(lines[1], "(ID                   INTEGER         DEFAULT 0 NOT NULL,");
    EXPECT_EQ(lines[12], " IZNOS                NUMERIC( 18, 2) DEFAULT 0 NOT NULL,");
    EXPECT_EQ(lines[22],
              " MESTODAT             VARCHAR(    30) DEFAULT 'Dodavuri  ' NOT NULL COLLATE UTF8,");
    EXPECT_EQ(lines[23], " DATUM                   DATE         DEFAULT 'TODAY' NOT NULL,");
    EXPECT_EQ(lines[24], " CONSTRAINT PK_VIRMAN PRIMARY KEY (ID)");
    EXPECT_EQ(lines[25], ");");
    // Indexes 1 to 23 are the columns; 0 opens the table, 24 is the key and 25 closes it. Each
    // column's DEFAULT starts at offset 38, and the message counts lines from 1.
    for (std::size_t i = 1; i <= 23; ++i)
        EXPECT_EQ(lines[i].find("DEFAULT"), 38u) << "line " << i + 1;
    std::string joined = store::tableStatement();
    // The first line has 20 characters, its trailing blank included, so 22 takes in the CR LF. The
    // last line ends with CR LF as well.
    EXPECT_EQ(joined.substr(0, 22), "CREATE TABLE VIRMAN \r\n");
    EXPECT_EQ(joined.substr(joined.size() - 4), ");\r\n");
    EXPECT_EQ(store::kCreateGenerator, "CREATE GENERATOR VIRMAN_GEN;");
    EXPECT_EQ(store::kSetGenerator, "SET GENERATOR VIRMAN_GEN TO 1;");
    EXPECT_EQ(store::kCreateTrigger,
              "CREATE TRIGGER VIRMAN_ID FOR VIRMAN ACTIVE BEFORE INSERT POSITION 0 AS  begin if ( "
              "(new.ID is null) or (new.ID = 0) ) then  begin new.ID = gen_id(VIRMAN_GEN, 1);  "
              "end end;");
}

TEST(Schema, TriggerNumbersNewOrdersAndDefaultsFillEveryColumn) {
    testsupport::TempWorkingFolder folder;
    // The generator starts at 1 and gen_id adds before it returns, so the first order gets 2. A
    // missing id and a 0 both draw a number; 57 is kept and draws none, so the fourth order gets
    // 4.
    folder.execute("insert into virman (rbr) values (1)");
    folder.execute("insert into virman (id, rbr) values (0, 2)");
    folder.execute("insert into virman (id, rbr) values (57, 3)");
    folder.execute("insert into virman (rbr) values (4)");
    EXPECT_EQ(folder.scalar("select list(id, ',') from (select id from virman order by rbr)"),
              "2,3,57,4");
    // Joining the columns makes their blanks visible, such as the two after Dodavuri. A null in
    // any of them would make the whole result null.
    EXPECT_EQ(folder.scalar("select mestodat || '|' || sifpl || '|' || pl_tr || '|' || pl_pnb11 || "
                            "'|' || valuta from virman where rbr = 1"),
              "Dodavuri  |2__|000-0000000000000-00| |RSD");
    // Widths count characters: fifty Serbian letters fit the payer column.
    std::string fifty;
    for (int i = 0; i < 25; ++i)
        fifty += "čž";
    // In UTF-8 these fifty letters take 100 bytes, so a width counted in bytes could refuse them.
    // The row stays and is the fifth in the count below.
    EXPECT_NO_THROW(folder.execute("insert into virman (pl_opis) values ('" + fifty + "')"));
    // Trailing blanks do not count in comparisons.
    EXPECT_EQ(folder.scalar("select count(*) from virman where mestodat = 'Dodavuri'"), "5");
    // The earlier rows go first, so that the list holds just these four codes.
    folder.execute("delete from virman");
    for (const char* code : {"9", "10", "a", "Z"})
        folder.execute(std::string("insert into virman (sifkom) values ('") + code + "')");
    // Codes sort as text, not as numbers: 10 comes before 9 because '1' precedes '9', and capital
    // Z comes before small a.
    EXPECT_EQ(
        folder.scalar("select list(sifkom, ',') from (select sifkom from virman order by sifkom)"),
        "10,9,Z,a");
}

TEST(Schema, NewDatabasesHaveTheListIndexAndUpgradeAddsItOnceToOlderOnes) {
    testsupport::TempWorkingFolder folder;
    auto c = folder.connect();
    EXPECT_TRUE(store::hasListIndex(*c));
    // The system table pads names with blanks, hence the trim. Ordering by field position checks
    // the column order inside the index, not just which columns it has.
    EXPECT_EQ(folder.scalar("select list(trim(rdb$field_name), ',') from (select rdb$field_name "
                            "from rdb$index_segments where rdb$index_name = 'VIRMAN_SIFKOM_RBR' "
                            "order by rdb$field_position)"),
              "SIFKOM,RBR");
    EXPECT_TRUE(store::upgradeSchema(*c).empty());

    // A database made by an older program: no index; its orders stay as they are.
    folder.insertOrder("sifkom, rbr, pl_opis", "'7', 2, 'Petar'");
    // Dropping the index after the insert imitates an older database that already holds an order,
    // which the last check finds again after the upgrade.
    c->executeDirect("drop index VIRMAN_SIFKOM_RBR");
    EXPECT_FALSE(store::hasListIndex(*c));
    // The upgrade returns the names of what it added, so the second call, with nothing left to do,
    // returns an empty list.
    EXPECT_EQ(store::upgradeSchema(*c), std::vector<std::string>{"VIRMAN_SIFKOM_RBR"});
    EXPECT_TRUE(store::hasListIndex(*c));
    EXPECT_TRUE(store::upgradeSchema(*c).empty());
    EXPECT_EQ(folder.scalar("select pl_opis from virman where sifkom = '7'"), "Petar");
}

TEST(ConnectionSettings, ConfigureConnectionBuildsPathsFromTheCurrentDirectory) {
    testsupport::TempDir dir;
    // Declared after dir and so destroyed before it, while the folder still exists.
    testsupport::CurrentDirectory cwd(dir.path());
    const std::string here = platform::currentDirectory() + platform::pathSeparator();
    store::ConnectionSettings settings;
    db::Connection fresh;
    store::ConfigureConnection(fresh, settings);
    EXPECT_EQ(fresh.properties, std::vector<std::string>{"codepage=UTF8"});
    EXPECT_EQ(fresh.database, here + "talupex.fdb");
    EXPECT_EQ(fresh.libraryLocation, store::clientLibraryLocation(settings, dir.path()));
    EXPECT_EQ(fresh.user, "SYSDBA");
    EXPECT_EQ(fresh.protocol, "firebird-2.5");
    // Without a host the database is a local file, given by its full path.
    EXPECT_TRUE(fresh.hostName.empty());
    EXPECT_EQ(fresh.port, 0);

    db::Connection stored;
    stored.properties = {"AutoEncodeStrings=", "codepage=UTF8"};
    store::ConfigureConnection(stored, settings);
    // The code page is appended without a look at what is there, so a stored entry appears twice
    // and the character set is still UTF8.
    EXPECT_EQ(stored.properties,
              (std::vector<std::string>{"AutoEncodeStrings=", "codepage=UTF8", "codepage=UTF8"}));
    EXPECT_EQ(stored.characterSet(), "UTF8");

    // Started elsewhere: the files beside the program do not count.
    {
        const std::filesystem::path root = std::filesystem::current_path().root_path();
        testsupport::CurrentDirectory atTheRoot(root.string());
        db::Connection atRoot;
        store::ConfigureConnection(atRoot, settings);
        EXPECT_EQ(atRoot.database,
                  platform::currentDirectory() + platform::pathSeparator() + "talupex.fdb");
        // Fails because the path was built from the root, where no database is expected.
        EXPECT_THROW(atRoot.connect(), db::DatabaseError);
    }
}

// Goes from the weakest source to the strongest, leaving the weaker ones in place, so each step
// shows that the new one wins.
TEST(ConnectionSettings, TheClientLibraryIsTheFilesThenTheFoldersThenTheProgramsOwn) {
    testsupport::TempDir dir;
    const std::string folder = platform::utf8Path(platform::fileSystemPath(dir.path()));
    const std::string own =
        folder + platform::pathSeparator() + std::string(platform::clientLibraryName());
    store::ConnectionSettings settings;
    // Nothing in the folder: the program's own where it brings one (Windows), else the
    // folder's name for it, which a failed load then names.
    EXPECT_EQ(store::clientLibraryLocation(settings, folder),
              platform::programClientLibrary().value_or(own));
    std::ofstream(platform::fileSystemPath(own)) << "a library of the folder's own";
    EXPECT_EQ(store::clientLibraryLocation(settings, folder), own);
    // Returned as written, although the test creates no such file.
    settings.clientLibrary = "/x/lib.so";
    EXPECT_EQ(store::clientLibraryLocation(settings, folder), "/x/lib.so");
}

TEST(ConnectionSettings, FileSettingsAndThePasswordRule) {
    testsupport::TempDir dir;
    testsupport::CurrentDirectory cwd(dir.path());
    const std::string ini = dir.file("connection.ini");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // access rights change and the file is loaded.
    std::ofstream(ini)
        << "; office server\n[firebird]\nHost = 127.0.0.1\nPort=3050\n"
           "Database=talupex\nUser=clerk\nPassword=s3cret\nClientLibrary=/x/lib.so\n";
    testsupport::restrictToOwner(ini);
    store::ConnectionSettings s = store::loadConnectionSettings();
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.port, 3050);
    EXPECT_EQ(s.user, "clerk");
    EXPECT_EQ(s.password, "s3cret");
    EXPECT_TRUE(s.warnings.empty());
    db::Connection c;
    store::ConfigureConnection(c, s);
    // With a host set, the database name goes to the server as it stands and gets no folder in
    // front.
    EXPECT_EQ(c.connectionString(), "127.0.0.1/3050:talupex");
    EXPECT_EQ(c.libraryLocation, "/x/lib.so");

    // Only the access rights change, so the lost password and the warning come from them alone.
    testsupport::openToOthers(ini);
    s = store::loadConnectionSettings();
    EXPECT_TRUE(s.password.empty());
    // Stops the test here if the list is empty, since the next line reads its first entry. The
    // warning must not repeat the password.
    ASSERT_EQ(s.warnings.size(), 1u);
    EXPECT_EQ(s.warnings[0].find("s3cret"), std::string::npos);
}
