/*
 * Tests how a click on Button1 creates the missing VIRMAN table, generator and trigger, and the
 * SQL text helpers behind it. The window tests begin with a database without schema, some prepare
 * it by hand, and the dialogs shown before the click under test are cleared. The results are then
 * read from the recorded messages, errors and termination requests, and from Firebird's system
 * tables.
 */
#include "store/Bootstrap.h"

#include "WindowHarness.h"
#include "store/Schema.h"

#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

using testsupport::Schema;
using testsupport::WindowHarness;

namespace {

const QString kTable = QStringLiteral(
    "KREIRANA JE TABELA VIRMAN - MORATE PONOVO DA POKRENETE PROGRAM DA BI SE TABELA POSTALA "
    "DOSTUPNA.");
const QString kGenerator = QStringLiteral("GENERISANJE VIRMAN GENERATORA - KRAJ !!!");
const QString kTrigger = QStringLiteral("GENERISANJE VIRMAN TRIGERA - KRAJ !!!");

struct Objects {
    bool table, generator, trigger;
};

// Firebird stores unquoted names in upper case, so these lookups also find a table created as
// virman. The counts are compared as text.
Objects present(const testsupport::TempWorkingFolder& f) {
    return {
        f.scalar("select count(*) from rdb$relations where rdb$relation_name = 'VIRMAN'") == "1",
        f.scalar("select count(*) from rdb$generators where rdb$generator_name = 'VIRMAN_GEN'") ==
            "1",
        f.scalar("select count(*) from rdb$triggers where rdb$trigger_name = 'VIRMAN_ID'") == "1"};
}

} // namespace

TEST(Bootstrap, QuotesNamesAsSqlLiterals) {
    EXPECT_EQ(store::sqlLiteral("VIRMAN"), "'VIRMAN'");
    // Every quote is doubled: the single one becomes two, the pair becomes four.
    EXPECT_EQ(store::sqlLiteral("O'B''C"), "'O''B''''C'");
    EXPECT_EQ(store::existenceCheck(store::kTableCheck, "VIRMAN"),
              "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VIRMAN' ;");
    EXPECT_EQ(
        store::existenceCheck(store::kGeneratorCheck, "VIRMAN_GEN"),
        "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME='VIRMAN_GEN' ;");
}

TEST(Bootstrap, CreatesWhatIsMissingInOrderWithItsMessages) {
    struct Case {
        // Each letter picks an object made beforehand: T the table, G the generator with its start
        // value, R the trigger. With G alone the click adds table and trigger; ends is true just
        // where the table is new.
        const char* setup; // statements run on an empty database first
        std::vector<QString> messages;
        bool ends;
    } cases[] = {
        {"", {kTable, kGenerator, kTrigger}, true},
        {"T", {kGenerator, kTrigger}, false},
        {"TG", {kTrigger}, false},
        {"TGR", {}, false},
        {"G", {kTable, kTrigger}, true},
    };
    for (const Case& c : cases) {
        WindowHarness h({.schema = Schema::None, .createWindow = false});
        std::string setup = c.setup;
        if (setup.find('T') != std::string::npos)
            h.folder.execute(store::tableStatement());
        if (setup.find('G') != std::string::npos) {
            h.folder.execute(store::kCreateGenerator);
            h.folder.execute(store::kSetGenerator);
        }
        if (setup.find('R') != std::string::npos)
            h.folder.execute(store::kCreateTrigger);
        h.createWindow();
        // Drops whatever creating the window showed, so only the click's dialogs are compared.
        h.dialogs.shown.clear();
        h.w().Button1->click();
        EXPECT_TRUE(h.dialogs.errors().empty()) << c.setup;
        EXPECT_EQ(h.dialogs.messages(), c.messages) << c.setup;
        EXPECT_EQ(h.terminationRequests, c.ends ? 1 : 0) << c.setup;
        Objects o = present(h.folder);
        EXPECT_TRUE(o.table && o.generator && o.trigger) << c.setup;
    }
}

TEST(Bootstrap, SecondRunCreatesNothingAndTheFirstOrderGetsTwo) {
    WindowHarness h({.schema = Schema::None});
    h.w().Button1->click();
    h.dialogs.shown.clear();
    h.w().Button1->click();
    EXPECT_TRUE(h.dialogs.shown.empty());
    WindowHarness restarted({.createWindow = false});
    (void)restarted;
    h.folder.execute("insert into virman (rbr) values (1)");
    // The generator was set to 1 and gen_id adds 1 before it returns, so the first order gets 2.
    EXPECT_EQ(h.folder.scalar("select id from virman"), "2");
}

TEST(Bootstrap, ForeignVirmanTableCountsAsPresent) {
    WindowHarness h({.schema = Schema::None, .createWindow = false});
    h.folder.execute("create table virman (x integer)");
    h.createWindow();
    h.dialogs.shown.clear();
    h.w().Button1->click();
    // The check goes by name alone: the table step is skipped without a message and the generator
    // is still made.
    EXPECT_EQ(h.dialogs.messages(), (std::vector<QString>{kGenerator}));
    // The trigger names a column the foreign table lacks: its error ends the run.
    EXPECT_EQ(h.dialogs.errors().size(), 1u);
    // Still the one column x, so the run left the foreign table as it was.
    EXPECT_EQ(h.folder.scalar(
                  "select count(*) from rdb$relation_fields where rdb$relation_name = 'VIRMAN'"),
              "1");
}

TEST(Bootstrap, DatabaseWithoutUtf8DefaultRefusesTheTableAndStops) {
    WindowHarness h({.schema = Schema::None, .characterSet = "WIN1250", .createWindow = false});
    h.createWindow();
    h.dialogs.shown.clear();
    h.w().Button1->click();
    // The table statement uses COLLATE UTF8 without naming a character set, so the column takes
    // WIN1250 from the database and the collation does not fit.
    EXPECT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_TRUE(h.dialogs.messages().empty());
    Objects o = present(h.folder);
    EXPECT_FALSE(o.table || o.generator || o.trigger);
}
