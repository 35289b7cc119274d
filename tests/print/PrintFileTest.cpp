/*
 * Runs the print file writer against a real temporary database and compares the resulting bytes
 * with what is expected. A case inserts orders through the folder, then either calls print(),
 * which opens a fresh list, writes it and reads the file back, or calls the writer itself to watch
 * it fail. A record is 24 lines ended by CR LF, so line n of record r is found at lines[24 * r + n
 * - 1]. The failure cases check that the file already there survives, and some also that the list
 * does not move on and no handle stays open.
 */
#include "print/PrintFile.h"

#include "SystemFacts.h"
#include "TempDatabase.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "orders/Filter.h"
#include "platform/Errors.h"
#include "print/PrintRecord.h"
#include "text/Formats.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testsupport::TempWorkingFolder;
namespace fs = std::filesystem;

namespace {

std::string sp(std::size_t n) {
    return std::string(n, ' ');
}

// Binary mode keeps CR LF as written on Windows. A file that cannot be opened reads as an empty
// string, so a case expecting no content must check separately that the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of a file whose values hold no line breaks of their own.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty input gives no lines, and the final CR LF adds no empty one, because start then equals
    // the size. A tail without CR LF is reported and dropped, while the lines before it are still
    // returned.
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line without CR LF";
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Holds one list and one connection at a time. A new openList() or print() replaces both, so a
// reference to an earlier list must not be used afterwards.
class PrintFile : public ::testing::Test {
protected:
    void SetUp() override { text::useProgramFormats(); }

    // Opens the unfiltered order list on a connection of its own.
    db::Query& openList() {
        m_list.reset(); // a query goes before its connection
        m_connection = folder.connect();
        m_list = std::make_unique<db::Query>(*m_connection);
        m_list->addSql(orders::kOrderListSql);
        m_list->open();
        return *m_list;
    }

    // Opens the list anew, so it shows the orders inserted just before the call. The reference
    // from an earlier openList() is dead once this returns.
    std::string print() {
        std::string path = folder.file(print::kPrintFileName);
        print::writePrintFile(openList(), path);
        return readFile(path);
    }

    // Adds n orders of client '1' in one server-side block, numbered from 0: fill(3) gives
    // 'Platilac 0', 'Platilac 1' and 'Platilac 2'. The other columns are left unset.
    void fill(int n) {
        folder.execute("execute block as declare i integer = 0; begin while (i < " +
                       std::to_string(n) +
                       ") do begin insert into virman (sifkom, rbr, pl_opis) values "
                       "('1', :i, 'Platilac ' || :i); i = i + 1; end end");
    }

    // Members are destroyed in reverse order: the query, then its connection, then the folder with
    // the database. Keep this order of declaration, or the query outlives what it reads from.
    TempWorkingFolder folder;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Query> m_list;
};

TEST_F(PrintFile, RecordOfOneOrderByteForByte) {
    folder.insertOrder(
        "sifkom, rbr, pl_opis, pl_tr, pl_pnb11, pl_pnb12, sifpl, valuta, iznos, pr_opis, pr_tr, "
        "pr_pnb21, pr_pnb22, sv_opis, mestodat, datum, pl_pnb21, pr_sifra, sv_pnb22",
        "'7', 1, 'Petar Petrović', '160-0000000001234-95', '97', '14123412', '221', 'RSD', "
        "1234.5, 'Žitopromet d.o.o.', '205-0000000123456-78', '97', '54567812F48K012', "
        "'Uplata po računu 15/2016', 'Beograd', '2016-01-05', '11', 'X', 'Y'");
    // Text slots are padded to 40 bytes, not 40 letters: 'Petar Petrović' has 14 characters but 15
    // bytes, hence sp(25). The values given for pl_pnb21, pr_sifra and sv_pnb22 appear nowhere,
    // which shows that those columns are not printed.
    const std::string expected = "\x1BM   \r\n"
                                 " \r\n"
                                 "   Petar Petrović" +
                                 sp(25) + sp(10) + "   221    RSD" + sp(8) +
                                 "=1,234.50\r\n"
                                 "   \r\n"
                                 "   \r\n"
                                 "   " +
                                 sp(60) +
                                 "160-0000000001234-95\r\n"
                                 "   \r\n"
                                 "   Uplata po računu 15/2016" +
                                 sp(15) +
                                 "\r\n"
                                 "   " +
                                 sp(53) +
                                 "97     14123412\r\n"
                                 "   \r\n"
                                 "   \r\n"
                                 "   " +
                                 sp(60) +
                                 "205-0000000123456-78\r\n"
                                 "   Žitopromet d.o.o." +
                                 sp(22) +
                                 "\r\n"
                                 "   \r\n"
                                 "   " +
                                 sp(53) +
                                 "97     54567812F48K012\r\n"
                                 "   \r\n"
                                 "   \r\n" +
                                 sp(18) + "Beograd" + sp(33) +
                                 "05.01.2016\r\n"
                                 "   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n";
    EXPECT_EQ(print(), expected);
}

TEST_F(PrintFile, EveryOrderIsOneRecordInListOrder) {
    for (const char* code : {"9", "10", "2"})
        folder.insertOrder("sifkom, pl_opis", std::string("'") + code + "', 'Kom " + code + "'");
    const std::string bytes = print();
    ASSERT_EQ(bytes.substr(0, 2), "\x1B\x4D");
    const auto lines = splitLines(bytes);
    // Three orders of 24 lines. The assertion must be fatal, since the loop below indexes lines
    // without checking.
    ASSERT_EQ(lines.size(), 72u);
    // The list is ordered by client code as text: '10', '2', '9'.
    const char* payers[] = {"Kom 10 ", "Kom 2  ", "Kom 9  "};
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(lines[24 * r], "\x1BM   ");
        // Skips the three-byte margin. The names are padded to seven bytes so that 'Kom 2' and
        // 'Kom 10' compare over the same length.
        EXPECT_EQ(lines[24 * r + 2].substr(3, 7), payers[r]);
        for (std::size_t blank :
             {4u, 5u, 7u, 10u, 11u, 14u, 16u, 17u, 19u, 20u, 21u, 22u, 23u, 24u})
            EXPECT_EQ(lines[24 * r + blank - 1], "   ") << "record " << r << " line " << blank;
    }
}

TEST_F(PrintFile, PayerSlotIsFortyBytesCutAfterTheBreaksAreRemovedLater) {
    struct Case {
        std::string payer;
        std::string slot; // what line 3 shows between the margin and the ten spaces
    };
    const std::vector<Case> cases = {
        {std::string(40, 'A'), std::string(40, 'A')},
        {std::string(40, 'B') + std::string(10, 'C'), std::string(40, 'B')},
        {"Dvanaest zna", "Dvanaest zna" + sp(28)},
        // The break is removed after the cut: the slot shrinks to 38 bytes.
        {"Prvi red\r\nDrugi red", "Prvi redDrugi red" + sp(21)},
        // Two bytes a letter: 20 letters fill the slot.
        {"ČĆĐŠŽčćđšžČĆĐŠŽčćđšžĐ", "ČĆĐŠŽčćđšžČĆĐŠŽčćđšž"},
        // A letter straddling byte 40 is left out whole and its first byte becomes a space.
        {std::string(39, 'D') + "ž", std::string(39, 'D') + " "},
    };
    // The index serves as the order's number. The list is sorted by client and number, so record i
    // belongs to case i.
    for (std::size_t i = 0; i < cases.size(); ++i)
        folder.insertOrder("sifkom, rbr, pl_opis, sifpl",
                           "'1', " + std::to_string(i) + ", '" + cases[i].payer + "', '221'");
    const auto lines = splitLines(print());
    ASSERT_EQ(lines.size(), 24 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string& line3 = lines[24 * i + 2];
        // The length covers the margin of 3, the slot, and 16 more bytes: 13 spaces and the
        // three-digit code. Comparing through the code proves where the slot ends, which trailing
        // spaces alone would not.
        EXPECT_EQ(line3.substr(0, 3 + cases[i].slot.size() + 16),
                  "   " + cases[i].slot + sp(13) + "221")
            << "case " << i;
    }
    // With a one-line name the payment code starts at byte 57; two bytes earlier with a break.
    EXPECT_EQ(lines[2].find("221"), 56u);
    EXPECT_EQ(lines[24 * 3 + 2].find("221"), 54u);
}

TEST_F(PrintFile, NoValueBreaksARecordOrReachesThePrinterAsACommand) {
    // Breaks go after the slot is cut; every other control byte of a value becomes a space.
    const std::string longValue = "'A' || ascii_char(13) || ascii_char(10) || 'B' || "
                                  "ascii_char(27) || 'E' || ascii_char(7) || ascii_char(127) || "
                                  "ascii_char(9) || 'C' || ascii_char(13) || 'D' || "
                                  "ascii_char(10) || 'č'";
    // The 15 bytes stored become 11. The four break bytes vanish, whether paired or alone, ESC
    // becomes one space, and BEL, DEL and TAB become the three spaces before 'C'.
    const std::string longCleaned = "AB E   CDč";
    const std::string shortValue = "ascii_char(27) || ascii_char(10) || 'X'";
    // Each printed text column in turn; the line it is printed on.
    struct Case {
        const char* column;
        std::size_t line;
        bool isShort;
    };
    const Case cases[] = {{"pl_opis", 3, false},  {"sifpl", 3, true},      {"valuta", 3, true},
                          {"pl_tr", 6, false},    {"sv_opis", 8, false},   {"pl_pnb11", 9, true},
                          {"pl_pnb12", 9, false}, {"pr_tr", 12, false},    {"pr_opis", 13, false},
                          {"pr_pnb21", 15, true}, {"pr_pnb22", 15, false}, {"mestodat", 18, false}};
    int rbr = 0;
    // Each order fills one column under test, so a stray byte points to that column. The number
    // again keeps the records in the order of the cases.
    for (const Case& c : cases)
        folder.insertOrder(std::string("rbr, datum, ") + c.column,
                           std::to_string(rbr++) + ", '2000-01-01', " +
                               (c.isShort ? shortValue : longValue));
    const auto lines = splitLines(print());
    ASSERT_EQ(lines.size(), 24 * std::size(cases));
    for (std::size_t r = 0; r < std::size(cases); ++r) {
        const Case& c = cases[r];
        EXPECT_EQ(lines[24 * r], "\x1BM   ") << c.column;
        // Starts at the second line because the first rightly holds ESC. The cast matters where
        // char is signed: the bytes of 'č' would otherwise be negative and count as control bytes.
        for (std::size_t l = 1; l < 24; ++l)
            for (char byte : lines[24 * r + l])
                EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == '\x7F')
                    << c.column << " line " << l + 1;
        EXPECT_NE(lines[24 * r + c.line - 1].find(c.isShort ? " X" : longCleaned),
                  std::string::npos)
            << c.column << ": " << lines[24 * r + c.line - 1];
    }
    // Whole lines: the purpose slot four bytes short of 40, the place slot too with the
    // date right after it, and an account that is not cut at all.
    EXPECT_EQ(lines[24 * 4 + 7], "   " + longCleaned + sp(25));
    // Record 11 is the mestodat case. Its slot is cut and padded before the breaks go, so it ends
    // up at 36 bytes and the date starts at byte 55 instead of 59.
    EXPECT_EQ(lines[24 * 11 + 17], sp(18) + longCleaned + sp(25) + "01.01.2000");
    EXPECT_EQ(lines[24 * 7 + 11], "   " + sp(60) + longCleaned);
    EXPECT_EQ(lines[24 * 9 + 14], "   " + sp(53) + " X" + sp(5) + " ");
}

TEST_F(PrintFile, ABadValueNamesItsOrderAndColumnAndLeavesTheOldFile) {
    // The column normally refuses null, so the constraint has to go before an order without an
    // amount can be stored.
    folder.execute("alter table virman alter iznos drop not null");
    fill(3);
    folder.execute("update virman set iznos = null where rbr = 1");
    // The ID is returned by value, because the openList() in the try block below destroys this
    // query.
    const std::string id = [&] {
        db::Query& list = openList();
        list.locate("rbr", "1");
        return list.fieldText("id");
    }();
    const std::string path = folder.file(print::kPrintFileName);
    std::ofstream(path) << "stari sadržaj";
    try {
        // The bad order is the second of three, so the error comes after a good record has already
        // been handled. The old file must survive that too.
        print::writePrintFile(openList(), path);
        FAIL() << "a missing amount went unnoticed";
    } catch (const print::AmountError& e) {
        // Named as the window's list shows it.
        EXPECT_EQ(std::string(e.what()),
                  "Nalog 1/1 (ID " + id + ", Platilac 1), kolona IZNOS: \"\" nije ispravan iznos");
    }
    EXPECT_EQ(readFile(path), "stari sadržaj");
    // Makes sure the folder has entries at all, as the loop below would pass on an empty one
    // without checking anything.
    EXPECT_EQ(fs::directory_iterator(folder.path()) == fs::directory_iterator(), false);
    // The leading dot is part of the search, so a plain virman.txt does not match.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".virman.txt"), std::string::npos)
            << "a temporary file was left";
}

TEST_F(PrintFile, APlantedLinkAtThePrintFileIsReplacedNotFollowed) {
    fill(1);
    const std::string victim = folder.file("tudja.txt");
    std::ofstream(victim) << "ne dirati";
    const std::string path = folder.file(print::kPrintFileName);
    std::error_code refused;
    // The error_code overload reports a refusal instead of throwing, which lets the case be
    // skipped.
    fs::create_symlink(victim, path, refused);
    if (refused)
        GTEST_SKIP() << "this system does not let the user make links";
    EXPECT_EQ(splitLines(print()).size(), 24u);
    // Reading through the path would look the same if the link were still there, so the link
    // itself and the content of its target are checked separately.
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(readFile(victim), "ne dirati");
}

// The last amount has 19 significant digits, more than a double can hold, so any detour through
// floating point would change its final digits.
TEST_F(PrintFile, AmountsAreExactAndGrouped) {
    struct Case {
        const char* amount;
        const char* printed;
    };
    const Case cases[] = {{"0", "=0.00"},
                          {"1234.5", "=1,234.50"},
                          {"1234567.89", "=1,234,567.89"},
                          {"-12", "=-12.00"},
                          {"12345678901234567.89", "=12,345,678,901,234,567.89"}};
    int rbr = 0;
    for (const Case& c : cases)
        folder.insertOrder("rbr, iznos", std::to_string(rbr++) + ", " + c.amount);
    const auto lines = splitLines(print());
    ASSERT_EQ(lines.size(), 24 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& line3 = lines[24 * i + 2];
        EXPECT_EQ(line3.substr(line3.find('=')), cases[i].printed);
        // Unset columns print as '.', '2__' and 'RSD'. They fill 74 bytes, so the amount starts at
        // the same place whatever its length or sign; it is not aligned to the right.
        EXPECT_EQ(line3.substr(0, line3.find('=')),
                  "   ." + sp(39) + sp(13) + "2__    RSD" + sp(8));
    }
}

TEST_F(PrintFile, ValueDateFillsPositions59To68OfLine18) {
    // The place has two trailing spaces, which must not push the date along: 18 bytes of margin
    // plus a slot of 40 put its first character at position 59.
    folder.insertOrder("datum, mestodat", "'2016-01-05', 'Dodavuri  '");
    const auto lines = splitLines(print());
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[17], sp(18) + "Dodavuri" + sp(32) + "05.01.2016");
}

TEST_F(PrintFile, EmptyListReplacesAnExistingFileWithNothing) {
    const std::string path = folder.file(print::kPrintFileName);
    std::ofstream(path) << "stari sadržaj";
    EXPECT_EQ(print(), "");
    // print() also returns an empty string when there is no file, so only this check shows that an
    // empty one was written.
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(PrintFile, UnopenableFileFailsBeforeTheListMoves) {
    fill(3);
    db::Query& list = openList();
    list.next(); // row 1 current: the failure must leave it there
    // Counted once the list is open, so the handles of its connection belong to the baseline and
    // only one left by the writer would show.
    const std::size_t descriptors = testsupport::openHandles();

    // A directory in the way and a missing folder fail for root too.
    const std::string asDirectory = folder.file(print::kPrintFileName);
    fs::create_directory(asDirectory);
    const std::string inMissingFolder = folder.file("nema/virman.txt");
    for (const std::string& path : {asDirectory, inMissingFolder}) {
        try {
            print::writePrintFile(list, path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const platform::IoError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // The same row after both failures shows that the output is opened before the walk begins.
        EXPECT_EQ(list.currentRow(), 1u);
    }
    EXPECT_TRUE(fs::is_empty(asDirectory));
    EXPECT_EQ(testsupport::openHandles(), descriptors);

    // Once the obstacle is gone the next run creates the file.
    fs::remove(asDirectory);
    // The path that was a directory is free now. The same query still yields all three orders, so
    // the failed attempts did not spoil it.
    EXPECT_EQ(print::writePrintFile(list, asDirectory), 3u);
    EXPECT_EQ(splitLines(readFile(asDirectory)).size(), 72u);
}

TEST_F(PrintFile, ReadOnlyFileIsRefusedAndLeftAlone) {
    // Root writes through permission bits, so this case can only be seen by other users.
    if (testsupport::writesThroughReadOnlyMode())
        GTEST_SKIP() << "root ignores a read-only mode";
    fill(1);
    const std::string path = folder.file(print::kPrintFileName);
    std::ofstream(path) << "stari";
    fs::permissions(path, fs::perms::owner_read);
    // On POSIX, renaming a new file over a read-only one succeeds if the folder is writable, so
    // the refusal has to come from looking at the file itself.
    EXPECT_THROW(print::writePrintFile(openList(), path), platform::IoError);
    EXPECT_EQ(readFile(path), "stari");
}

TEST_F(PrintFile, FullDiskStopsTheWalkAndLeavesTheOldFile) {
    // Enough orders to fill the writer's buffer several times over, so the failure comes
    // from a write in the middle of the walk, not from the commit.
    fill(600);
    const std::string path = folder.file(print::kPrintFileName);
    std::ofstream(path) << "stari sadržaj";
    db::Query& list = openList();
    list.recordCount(); // nothing of the database is written while the limit holds
    const std::size_t descriptors = testsupport::openHandles();
    try {
        // The limit is 128 KiB, less than the 600 records need. The object belongs to the try
        // block, so unwinding destroys it before the handler runs and the checks that follow work
        // without the limit.
        const auto fullDisk = testsupport::FullDisk::at(std::uintmax_t{128} * 1024);
        if (!fullDisk)
            GTEST_SKIP() << "this system cannot stand in a full disk";
        print::writePrintFile(list, path);
        FAIL() << "a full disk went unnoticed";
    } catch (const platform::IoError& e) {
        EXPECT_EQ(std::string(e.what()), "Greška pri radu sa datotekom (upis): " + path +
                                             ": datoteka je veća nego što sistem dozvoljava");
    }
    // A writer that noticed the failure only at the commit would have read the list to its end.
    EXPECT_FALSE(list.eof()) << "the walk went on after the failed write";
    EXPECT_EQ(testsupport::openHandles(), descriptors);
    EXPECT_EQ(readFile(path), "stari sadržaj");
}

} // namespace
