// Runs the built talupex-admin in scratch folders, the way an administrator would.
#include "AdminTool.h"

#include "DroppingServer.h"
#include "SystemFacts.h"
#include "TempDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "orders/Filter.h"
#include "orders/OrderList.h"
#include "platform/Installation.h"
#include "platform/Paths.h"
#include "print/PrintFile.h"
#include "text/Formats.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using testsupport::AdminProcess;
using testsupport::Request;
using testsupport::runAdmin;
using testsupport::TempDir;
using testsupport::ToolRun;

namespace {

// Read as binary, so the CR LF pairs that the print file's records contain survive on Windows too.
// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

::testing::AssertionResult succeeds(const ToolRun& run) {
    if (run.status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "exit status " << run.status << "\nstdout: " << run.out << "\nstderr: " << run.err;
}

// Opens the folder's database from the test process itself, beside the tool. The caller owns the
// connection, and a call such as connectTo(folder)->executeDirect(...) drops it at the end of the
// statement.
std::unique_ptr<db::Connection> connectTo(const std::string& folder) {
    auto c = std::make_unique<db::Connection>();
    c->database = folder + "/talupex.fdb";
    c->libraryLocation = testsupport::systemClientLibrary();
    c->user = "SYSDBA";
    // Texts then arrive as UTF-8, the form in which the tests compare them.
    c->properties = {"codepage=UTF8"};
    c->connect();
    return c;
}

std::vector<std::string> column(const std::string& folder, const std::string& sql) {
    auto c = connectTo(folder);
    // Declared after the connection it uses, so it is destroyed first.
    db::Query q(*c);
    q.setSql(sql);
    q.open();
    std::vector<std::string> values;
    // Takes the first column alone; a test that needs two values joins them in SQL with ||.
    for (q.first(); !q.eof(); q.next())
        values.push_back(q.text(0));
    return values;
}

// The print file the module writes in this process for `query` over the folder's orders.
std::string moduleOutput(const std::string& folder, const orders::ListQuery& query) {
    // The order list opens its query on `list`, and the print file is then written from that same
    // object, so open() has to come before writePrintFile().
    auto c = connectTo(folder);
    db::Query list(*c);
    orders::OrderList orderList(list);
    orderList.open(query);
    TempDir scratch;
    print::writePrintFile(list, scratch.file("virman.txt"));
    return readFile(scratch.file("virman.txt"));
}

// ISO 7064 MOD 97-10 over the digits of `text` (dashes and spaces skipped).
int mod97(const std::string& text) {
    // Taking the remainder after each digit keeps r below 97, so the length of the number cannot
    // overflow it: the largest value before the remainder is 96 * 10 + 9 = 969. For "123" r goes
    // 1, 12, 26.
    int r = 0;
    for (char ch : text)
        if (ch >= '0' && ch <= '9')
            r = (r * 10 + (ch - '0')) % 97;
    return r;
}

// Folders and hidden files are listed too. Tests compare two such sets to find a temporary file
// left behind.
std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A termination request: SIGTERM, on Windows Ctrl+Break, or Ctrl+C where the system sends
// no Ctrl+Break (Wine), which Windows' console handler takes the same way.
bool askToEnd(AdminProcess& process) {
    // The second request goes out just when send() turned the first one down, so a process that
    // took Terminate is not also sent Interrupt.
    return process.send(Request::Terminate) || process.send(Request::Interrupt);
}

class AdminTool : public ::testing::Test {
protected:
    // The formats are one object for the whole process, and these tests call program code in this
    // process as well as in the tool, so they are set before each test.
    void SetUp() override { text::useProgramFormats(); }
    // A working folder made by the tool itself.
    std::string initFolder(const std::string& name = "rad") {
        // EXPECT, because a function that returns a value cannot use ASSERT: a failed init is
        // recorded and the test runs on with the folder's name.
        EXPECT_TRUE(succeeds(runAdmin(scratch.path(), {"init", name})));
        return scratch.file(name);
    }
    TempDir scratch;
};

TEST_F(AdminTool, InitMakesAFolderWithExactlyTheSchemaAndRefusesASecondTime) {
    // Two levels deep in a fresh scratch folder, so init has to make the parent folder "novi" as
    // well.
    const std::string folder = initFolder("novi/rad");
    if (!platform::programClientLibrary()) { // else the tool's own serves the folder (Windows)
        EXPECT_TRUE(fs::exists(folder + "/libfbclient.so")) << "client library not reachable";
    }
    // Pairs of a query and the names it must return, separated by blanks. A user's object has a
    // system flag of 0 or null, hence the coalesce.
    const char* userObjects[][2] = {
        {"select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0",
         "VIRMAN STRANKA PROMENA"},
        {"select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = "
         "0",
         "VIRMAN_GEN PROMENA_GEN"},
        {"select trim(rdb$trigger_name) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0",
         "STRANKA_IZ_NALOGA VIRMAN_ID PROMENA_IZ_NALOGA"},
        {"select trim(rdb$procedure_name) from rdb$procedures where coalesce(rdb$system_flag, 0) "
         "= 0",
         "STRANKA_UPIS"},
        {"select trim(rdb$character_set_name) from rdb$database", "UTF8"},
    };
    for (const auto& [sql, names] : userObjects) {
        std::vector<std::string> found = column(folder, sql);
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected;
        // The stream turns false when a read finds no further name, and the inner test keeps that
        // empty read out of the list.
        for (std::istringstream in(names); in;)
            if (std::string name; in >> name)
                expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        // Both lists are sorted, so the order of the names plays no part, and comparing them whole
        // makes an extra object fail as well as a missing one.
        EXPECT_EQ(found, expected) << sql;
    }
    EXPECT_EQ(column(folder, "select trim(rdb$index_name) from rdb$indices where "
                             "rdb$relation_name = 'VIRMAN' order by 1"),
              (std::vector<std::string>{"PK_VIRMAN", "VIRMAN_PL_TR", "VIRMAN_PR_TR",
                                        "VIRMAN_SIFKOM_RBR"}));
    // Every shipped template is copied (none may be shipped yet).
    const fs::path templates = TALUPEX_SOURCE_TEMPLATES;
    // With no template folder in the source tree this part is passed over without a failure.
    if (fs::is_directory(templates)) {
        for (const auto& entry : fs::directory_iterator(templates)) {
            if (entry.path().extension() != ".lrf")
                continue;
            EXPECT_EQ(readFile(folder + "/" + entry.path().filename().string()),
                      readFile(entry.path().string()));
        }
    }

    // A folder that already has a database is left as it is.
    const auto before = fs::last_write_time(folder + "/talupex.fdb");
    ToolRun again = runAdmin(folder, {"init"});
    EXPECT_NE(again.status, 0);
    // Besides the failing status, the message has to give the reason, so that some other error
    // does not pass for the refusal.
    EXPECT_NE(again.err.find("već postoji baza talupex.fdb"), std::string::npos) << again.err;
    EXPECT_EQ(fs::last_write_time(folder + "/talupex.fdb"), before);
}

TEST_F(AdminTool, UpgradeAddsTheListIndexToAnOlderDatabaseOnceAndSaysSo) {
    const std::string folder = initFolder();
    // An older program's database: its orders stored without the parties' objects and the
    // change log.
    for (const char* drop :
         {"drop trigger STRANKA_IZ_NALOGA", "drop procedure STRANKA_UPIS", "drop table STRANKA",
          "drop index VIRMAN_PL_TR", "drop index VIRMAN_PR_TR", "drop trigger PROMENA_IZ_NALOGA",
          "drop table PROMENA", "drop generator PROMENA_GEN"})
        connectTo(folder)->executeDirect(drop);
    // The orders are added after the triggers are gone, so nothing records their parties at that
    // point and the upgrade has to learn them from the 30 stored orders.
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "30"})));
    connectTo(folder)->executeDirect("drop index VIRMAN_SIFKOM_RBR");
    // Compared again after the second upgrade: the orders have to keep their number and their ids.
    const std::vector<std::string> before = column(folder, "select id from virman order by id");

    ToolRun first = runAdmin(folder, {"upgrade"});
    EXPECT_EQ(first.status, 0) << first.err;
    for (const char* line :
         {"Dodat indeks VIRMAN_SIFKOM_RBR", "Dodat indeks VIRMAN_PL_TR",
          "Dodat indeks VIRMAN_PR_TR", "Dodata tabela STRANKA", "Dodata procedura STRANKA_UPIS",
          "Dodat okidač STRANKA_IZ_NALOGA", "Dodata tabela PROMENA", "Dodat generator PROMENA_GEN",
          "Dodat okidač PROMENA_IZ_NALOGA"})
        EXPECT_NE(first.out.find(line), std::string::npos) << first.out;
    // The parties of the orders already stored are learnt: the demo's 16 payees, each with
    // its latest order.
    EXPECT_EQ(column(folder, "select count(*) from stranka where vrsta = 'R'"),
              std::vector<std::string>{"16"});
    // An order counts once towards its payee, so the sum of broj over the payees is the number of
    // orders, 30 here, and the largest poslednji is the last order's id.
    EXPECT_EQ(column(folder, "select sum(broj) || ' ' || max(poslednji) from stranka where "
                             "vrsta = 'R'"),
              column(folder, "select count(*) || ' ' || max(id) from virman"));
    // Not a terminal: no progress line.
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(column(folder, "select count(*) from rdb$indices where rdb$index_name = "
                             "'VIRMAN_SIFKOM_RBR'"),
              std::vector<std::string>{"1"});

    // A second run finds nothing to add and must succeed and say so.
    ToolRun second = runAdmin(folder, {"upgrade"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("ništa nije menjano"), std::string::npos) << second.out;
    EXPECT_EQ(column(folder, "select id from virman order by id"), before);
    // The command takes no further word; 2 is the status for wrong arguments.
    EXPECT_EQ(runAdmin(folder, {"upgrade", "sad"}).status, 2);
}

TEST_F(AdminTool, LongCommandsShowAProgressLineOnlyOnATerminalAndClearIt) {
    const std::string folder = initFolder();
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "3000"})));
    // Dropped once, so the first of the upgrade runs below has an index to add and a later one has
    // none. Where there are terminals, that first run is the one whose progress line is checked.
    connectTo(folder)->executeDirect("drop index VIRMAN_SIFKOM_RBR");
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"demo", "20"}, "Dodajem 20 naloga"},
        {{"upgrade"}, "Dopunjavam bazu"},
        {{"print-file"}, "Upisujem naloge u virman.txt"},
        {{"report", "vir03.lrf", "nalozi.pdf", "--to", "1"}, "Upisujem PDF, strana: 0 od "},
    };
    for (const auto& c : cases) {
        if (testsupport::terminalsForStandardError()) {
            // The last argument asks for a terminal as standard error, which AdminProcess refuses
            // with an exception where terminalsForStandardError() is false.
            ToolRun run = AdminProcess(TALUPEX_ADMIN, folder, c.args, {}, true).wait();
            ASSERT_EQ(run.status, 0) << c.args.front() << ": " << run.err;
            // "\r" returns to the start of the line and "\x1b[K" erases to its end, so a shorter
            // text leaves no rest of a longer one.
            EXPECT_NE(run.err.find(std::string("\r\x1b[K") + c.line), std::string::npos)
                << c.args.front() << ": " << run.err;
            // The line is wiped at the end, so the shell's prompt starts on a clean line.
            EXPECT_TRUE(run.err.size() >= 4 &&
                        run.err.compare(run.err.size() - 4, 4, "\r\x1b[K") == 0)
                << c.args.front() << ": " << run.err;
        }
        // Redirected, the same command writes no progress at all.
        EXPECT_EQ(runAdmin(folder, c.args).err.find('\r'), std::string::npos) << c.args.front();
    }
    // Placed after the loop, so the redirected runs are checked on such a system before the test
    // is marked as skipped.
    if (!testsupport::terminalsForStandardError())
        GTEST_SKIP() << "only the redirected runs: a console gives back no bytes written to it";
}

TEST_F(AdminTool, DemoAddsValidSampleOrdersTheSameWayEveryTime) {
    const std::string once = initFolder("jednom");
    const std::string twice = initFolder("dvaput");
    // 300 orders in one run, against 120 and 180 in two; the print files compared below have to be
    // the same.
    ASSERT_TRUE(succeeds(runAdmin(once, {"demo", "300"})));
    ASSERT_TRUE(succeeds(runAdmin(twice, {"demo", "120"})));
    ASSERT_TRUE(succeeds(runAdmin(twice, {"demo", "180"})));

    EXPECT_EQ(column(once, "select count(*) from virman"), std::vector<std::string>{"300"});
    EXPECT_EQ(column(once, "select count(*) from virman where sifkom similar to '[0-9]+'"),
              std::vector<std::string>{"300"});
    // Realistic texts: Serbian letters and second lines occur.
    EXPECT_NE(
        column(once, "select count(*) from virman where pl_opis similar to '%(č|ć|đ|š|ž)%'")[0],
        "0");
    // A CR LF inside the text is what makes a second line.
    EXPECT_NE(column(once, "select count(*) from virman where position(ascii_char(13) || "
                           "ascii_char(10) in pl_opis) > 0")[0],
              "0");
    for (const std::string& account :
         column(once, "select pl_tr from virman union all select pr_tr from virman")) {
        // A valid number leaves the remainder 1 under MOD 97-10, which the next check asks of
        // mod97(). ASSERT ends the test at the first account of a wrong length.
        ASSERT_EQ(account.size(), 20u) << account;
        EXPECT_EQ(mod97(account), 1) << account;
    }
    // References marked 97, from the payer's and the payee's side. Their first two characters are
    // moved to the end for the check: "20123" is read as 12320, and 12320 = 97 * 127 + 1 leaves 1.
    const auto references =
        column(once, "select pl_pnb12 from virman where pl_pnb11 = '97' union all "
                     "select pr_pnb22 from virman where pr_pnb21 = '97'");
    // Without a lower bound, an empty list would let the loop below pass having checked nothing.
    EXPECT_GT(references.size(), 50u);
    // The control number stands in front but is checked after the body.
    for (const std::string& reference : references)
        EXPECT_EQ(mod97(reference.substr(2) + reference.substr(0, 2)), 1) << reference;

    // Two runs continue the sample sequence: the same orders as one run of the sum.
    ASSERT_TRUE(succeeds(runAdmin(once, {"print-file"})));
    ASSERT_TRUE(succeeds(runAdmin(twice, {"print-file"})));
    // Compared byte for byte, so a difference in any printed field or in the order of the records
    // fails.
    EXPECT_EQ(readFile(once + "/virman.txt"), readFile(twice + "/virman.txt"));

    // A count that is not a number is a wrong argument, status 2, and not a failed run.
    EXPECT_EQ(runAdmin(once, {"demo", "pet"}).status, 2);
}

TEST_F(AdminTool, PrintFileWritesWhatTheModuleWrites) {
    const std::string folder = initFolder();
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "400"})));
    // Taken before the first print file and completed with its name, so the comparison at the end
    // fails on any other new entry.
    std::set<std::string> expectedEntries = entries(folder);
    expectedEntries.insert("virman.txt");

    ToolRun all = runAdmin(folder, {"print-file"});
    ASSERT_TRUE(succeeds(all));
    const std::string whole = readFile(folder + "/virman.txt");
    // Counts records by the byte sequence that occurs once in each: 400 orders have to give 400.
    // The search goes on one byte after the last find.
    std::size_t records = 0;
    for (std::size_t at = whole.find("\x1BM   \r\n"); at != std::string::npos;
         at = whole.find("\x1BM   \r\n", at + 1))
        ++records;
    EXPECT_EQ(records, 400u);
    orders::ListQuery unfiltered;
    unfiltered.sql = orders::kOrderListSql;
    // The module prints the same database in this process, so the tool's file is held against the
    // code it is meant to share, not against a stored copy.
    EXPECT_EQ(whole, moduleOutput(folder, unfiltered));

    // The tool is given the amount with a decimal comma, while the filter below gets "1.00"; both
    // have to mean the same limit. The payer's text holds a letter outside ASCII, which has to
    // survive the command line.
    ToolRun filtered = runAdmin(folder, {"print-file", "--payer", "IĆ", "--to", "1,00"});
    ASSERT_TRUE(succeeds(filtered));
    orders::FilterTexts texts;
    texts.payer = "IĆ";
    texts.to = "1.00";
    const std::string some = readFile(folder + "/virman.txt");
    EXPECT_EQ(some, moduleOutput(folder, orders::filteredQuery(texts)));
    // Two empty files would be equal too. Some output, but less than the whole, shows that the
    // filter kept some orders and left out others.
    EXPECT_FALSE(some.empty());
    EXPECT_LT(some.size(), whole.size());
    EXPECT_EQ(entries(folder), expectedEntries) << "a temporary file was left";
}

TEST_F(AdminTool, PrintFileFailureLeavesNoFileBehind) {
    const std::string folder = initFolder();
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "5"})));
    // A directory in the way fails for root too. (A file-size limit cannot stand in for
    // a full disk here: the embedded engine's own lock files then fail with SIGBUS.)
    fs::create_directory(folder + "/virman.txt");
    // Taken with the folder virman.txt already in place, so an equal set afterwards means that it
    // is still there and nothing was added.
    const std::set<std::string> before = entries(folder);
    ToolRun r = runAdmin(folder, {"print-file"});
    EXPECT_EQ(r.status, 1);
    // The message shows the path with the system's own separators, so the expected text goes
    // through nativePath().
    EXPECT_NE(r.err.find(testsupport::nativePath(folder + "/virman.txt")), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_empty(folder + "/virman.txt"));
    EXPECT_EQ(entries(folder), before) << "a temporary file was left";
}

TEST_F(AdminTool, PrintFileFollowsNoPlantedLink) {
    const std::string folder = initFolder();
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "3"})));
    // Links planted for the names a predictable scheme would use next, and at the file.
    const std::string victim = scratch.file("tudja.txt");
    std::ofstream(victim) << "ne dirati";
    std::error_code linked;
    // The error code form does not throw: a system that refuses links to this user leads to a skip
    // and not to a failure.
    fs::create_symlink(victim, folder + "/virman.txt", linked);
    if (linked)
        GTEST_SKIP() << "this system does not let the user make links";
    if (fs::exists("/proc/sys/kernel/ns_last_pid")) { // where the next process id is known
        // The file holds the last process id given out, so the tool started next most likely gets
        // one of the 200 that follow.
        const long next = std::stol(readFile("/proc/sys/kernel/ns_last_pid"));
        for (long pid = next; pid < next + 200; ++pid)
            fs::create_symlink(victim, folder + "/virman.txt.tmp-" + std::to_string(pid));
    }
    ASSERT_TRUE(succeeds(runAdmin(folder, {"print-file"})));
    // The target must keep its text, and the link itself must have given way to a regular file.
    EXPECT_EQ(readFile(victim), "ne dirati");
    EXPECT_FALSE(fs::is_symlink(folder + "/virman.txt"));
    const std::string printed = readFile(folder + "/virman.txt");
    // An order takes 24 lines, so three orders make 72.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3 * 24);
}

TEST_F(AdminTool, AnInterruptedDemoLeavesAllNewOrdersOrNoneAndForcedWritesOn) {
    const std::string folder = initFolder();
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "5"})));
    // Both requests use one folder. Since an interrupted run must leave the five orders as they
    // were, the second round starts from the same state as the first.
    for (Request request : {Request::Interrupt, Request::Terminate}) {
        AdminProcess demo(TALUPEX_ADMIN, folder, {"demo", "50000000"});
        // Long enough for the tool to be inside its statement; the outcome holds either way.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        if (!demo.send(request)) {
            // The destructor shown for Windows waits for the process without a limit, so leaving
            // here without a kill would mean waiting for the whole demo.
            demo.send(Request::Kill);
            GTEST_SKIP() << "this system cannot send Ctrl+Break to a process (Wine 8)";
        }
        const ToolRun run = demo.wait();
        // 130 is what a shell shows for SIGINT, 128 + 2; the tool has to give it for both
        // requests.
        EXPECT_EQ(run.status, 130) << run.err;
        EXPECT_EQ(run.err, "talupex-admin demo: prekinuto\n");
        EXPECT_EQ(column(folder, "select count(*) from virman"), std::vector<std::string>{"5"});
        // 1 means that the database writes to disk synchronously; an interrupted run must not
        // leave that switched off.
        EXPECT_EQ(column(folder, "select mon$forced_writes from mon$database"),
                  std::vector<std::string>{"1"});
    }
}

TEST_F(AdminTool, AReportKilledOrInterruptedWhileWritingLeavesTheOldPdf) {
    const std::string folder = initFolder();
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "1500"})));
    const std::string pdf = folder + "/o.pdf";
    // A recognizable old content: if the report wrote into o.pdf directly, stopping it midway
    // would change this text.
    std::ofstream(pdf) << "stari PDF";
    for (Request request : {Request::Kill, Request::Terminate}) {
        // A killed tool cannot remove its temporary file; only a new one counts.
        const std::set<std::string> before = entries(folder);
        AdminProcess report(TALUPEX_ADMIN, folder, {"report", "vir03.lrf", "o.pdf"});
        // Wait for the temporary PDF: the tool is then writing.
        bool writing = false;
        // Looks up to 60000 times with a pause of at least 1 ms, so a minute or more, and stops as
        // soon as the new file shows up.
        for (int i = 0; i < 60000 && !writing; ++i) {
            for (const std::string& name : entries(folder))
                writing = writing || (name.starts_with(".o.pdf.") && !before.contains(name));
            if (!writing)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A kill is sent as it is, while Terminate goes through askToEnd(), which falls back to
        // Interrupt where the system cannot send it.
        EXPECT_TRUE(request == Request::Kill ? report.send(request) : askToEnd(report));
        const ToolRun run = report.wait();
        // Checked after wait(), so the process has ended and its error output can explain why no
        // temporary file was seen.
        ASSERT_TRUE(writing) << "the report was never seen writing: " << run.err;
        EXPECT_EQ(run.status, request == Request::Kill ? testsupport::killedStatus() : 130)
            << run.err;
        EXPECT_EQ(readFile(pdf), "stari PDF");
    }
}

TEST_F(AdminTool, AReportThatCannotWriteItsPdfFails) {
    const std::string folder = initFolder();
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "2"})));
    // A folder under the PDF's name makes the write fail whatever the user's rights are.
    fs::create_directory(folder + "/o.pdf");
    const ToolRun run = runAdmin(folder, {"report", "vir03.lrf", "o.pdf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("PDF o.pdf se ne može upisati"), std::string::npos) << run.err;
    // Nothing on standard output, so no script can take the failed run for a finished one.
    EXPECT_EQ(run.out, "");
}

// Sets an environment variable for the tools the test starts, and puts it back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        // The old value is copied before the change, because setting the variable may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        testsupport::setEnvironment(name, value);
    }
    // An absent old value is passed as null, which removes the variable; an empty string would be
    // a different state.
    ~ScopedEnvironment() { testsupport::setEnvironment(m_name, m_old ? m_old->c_str() : nullptr); }
    // With a copy, the old value would be put back twice, the first time too early.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Just the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST_F(AdminTool, EveryCommandWorksInAFolderNamedInSerbianWhateverTheLocale) {
    std::set<std::string> outside; // names under which this system holds no database
    for (const char* locale : {"C", "C.UTF-8"}) {
        // A service or a bare terminal may give the plain "C" locale.
        const ScopedEnvironment environment("LC_ALL", locale);
        for (const std::string name : {"Računi Šabac", "Уплате"}) {
            // A name the system cannot hold is noted and passed over, so the other name is still
            // tested under both locales.
            if (!testsupport::databaseFolderNameWorks(name)) {
                outside.insert(name);
                continue;
            }
            // The locale is part of the name, which gives the two rounds separate folders, such as
            // "Уплате C" and "Уплате C.UTF-8"; init refuses a folder that has a database.
            const std::string folder = initFolder(name + " " + locale);
            const std::vector<std::vector<std::string>> commands = {
                {"demo", "2"},
                {"print-file"},
                {"check"},
                {"upgrade"},
                {"report", "vir03.lrf", "o.pdf"}};
            for (const auto& args : commands) {
                // check lists the demo's order with a slash in its reference: status 1.
                const ToolRun run = runAdmin(folder, args);
                EXPECT_TRUE(run.status == 0 || (args[0] == "check" && run.status == 1))
                    << name << ' ' << locale << ' ' << args[0] << ": " << run.err;
                // The tool's own messages start with its name, as in "talupex-admin demo:
                // prekinuto", so its absence means that no error was reported.
                EXPECT_EQ(run.err.find("talupex-admin"), std::string::npos) << run.err;
            }
            EXPECT_EQ(column(folder, "select count(*) from virman"), std::vector<std::string>{"2"});
        }
    }
    if (!outside.empty())
        GTEST_SKIP() << "Firebird for Windows opens its files in the system's code page, which "
                        "lacks letters of: "
                     << *outside.begin() << (outside.size() > 1 ? ", …" : "");
}

TEST_F(AdminTool, AServerThatDropsConnectionsIsGivenUpInTimeOrOnASignal) {
    // Declared first and so destroyed last: the server still listens while the tools below run.
    const testsupport::DroppingServer server;
    // The folder is made before connection.ini exists, so init does not go to the dropping server.
    const std::string folder = initFolder();
    auto pointAtServer = [&](int seconds) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a tool starts. A second call replaces the first one's content.
        std::ofstream(folder + "/connection.ini")
            << "[firebird]\nHost=127.0.0.1\nPort=" << server.port()
            << "\nConnectTimeout=" << seconds << "\n";
    };
    // The system gives up on such a host after more than two minutes; the bounds below
    // only tell that wait from ours.
    using Clock = std::chrono::steady_clock;
    pointAtServer(2);
    auto started = Clock::now();
    const ToolRun run = runAdmin(folder, {"demo", "1"});
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(60));
    EXPECT_EQ(run.status, 1);
    // The message has to name the address, the port and the two seconds set above, so the limit
    // shown is the one from the file.
    EXPECT_NE(run.err.find("127.0.0.1 (port " + std::to_string(server.port()) +
                           ") se ne javlja ni posle 2 s"),
              std::string::npos)
        << run.err;

    // With ten minutes allowed, an end within the 60 seconds below cannot come from the timeout;
    // it has to be the request.
    pointAtServer(600);
    AdminProcess demo(TALUPEX_ADMIN, folder, {"demo", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Measured from the request on, so the half second before it does not count.
    started = Clock::now();
    ASSERT_TRUE(askToEnd(demo));
    const ToolRun stopped = demo.wait();
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(60));
    EXPECT_EQ(stopped.status, 130) << stopped.err;
    EXPECT_EQ(stopped.err, "talupex-admin demo: prekinuto\n");
}

TEST_F(AdminTool, AnInterruptedCheckStopsListing) {
    const std::string folder = initFolder();
    ASSERT_TRUE(succeeds(runAdmin(folder, {"demo", "100000"})));
    // Every order gets a finding, so the check would list them all.
    connectTo(folder)->executeDirect("update virman set pl_tr = '1'");
    // The output goes to a file and not to a reader that could hold it up, so the request has to
    // reach the tool while it is still listing.
    AdminProcess check(TALUPEX_ADMIN, folder, {"check"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(check.send(Request::Interrupt));
    const ToolRun run = check.wait();
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_EQ(run.err, "talupex-admin check: prekinuto\n");
    // One line for each of the 100000 orders would reach this number, so fewer lines show that the
    // listing was cut short.
    EXPECT_LT(std::count(run.out.begin(), run.out.end(), '\n'), 100000);
}

TEST_F(AdminTool, APathLongerThanTheSystemAllowsIsNamedShortInSerbian) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine fails such a path as an invalid argument, not as one too long";
#endif
    // Thirty parts of 201 characters add 6030, more than the 4096 Linux allows for a path. A
    // single name of 200 stays within the usual 255, so it is the whole path that is too long, not
    // one of its names.
    std::string path = scratch.path();
    for (int i = 0; i < 30; ++i)
        path += "/" + std::string(200, 'd');
    const ToolRun run = runAdmin(scratch.path(), {"init", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Greška pri radu sa datotekom: " + scratch.path()), std::string::npos)
        << run.err;
    // The path is cut in the middle: the message keeps its start, the scratch folder checked
    // above, and after the ellipsis its end.
    EXPECT_NE(run.err.find("…dddd"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("putanja je duža nego što sistem dozvoljava"), std::string::npos)
        << run.err;
    // The path alone has over 6000 characters, so this bound fails if it is printed whole anywhere
    // in the message.
    EXPECT_LT(run.err.size(), 400u) << run.err;
}

} // namespace
