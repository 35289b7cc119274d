// talupex-admin export and import over real working folders.
#include "AdminTool.h"
#include "TempDatabase.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>

using testsupport::runAdmin;
using testsupport::TempWorkingFolder;
using testsupport::ToolRun;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

::testing::AssertionResult succeeds(const ToolRun& run) {
    if (run.status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "exit status " << run.status << "\nstdout: " << run.out << "\nstderr: " << run.err;
}

const char* kColumns = "sifkom, rbr, pl_opis, pl_tr, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sifpl, "
                       "iznos, sv_opis, mestodat, datum";

} // namespace

TEST(ExportCommand, OnePayerAccountPerFileAndNothingWrittenOnARefusal) {
    TempWorkingFolder folder;
    folder.insertOrder(kColumns, "'1', 1, 'Petar', '160-5100000000123-09', 'Vodovod', "
                                 "'840-0000000123456-09', '97', '3512345678901', '221', 10.50, "
                                 "'Voda', 'Niš, 1.12.2026', '2026-12-18'");
    folder.insertOrder(kColumns, "'2', 1, 'Ana', '205000000000000185', 'EPS', "
                                 "'840-0000000123456-09', ' ', ' ', '221', 3, 'Struja', 'Niš', "
                                 "'2026-12-18'");
    folder.insertOrder(kColumns, "'3', 1, 'Petar', '160510000000012309', 'Vodovod', "
                                 "'840-0000000123456-09', '97', ' ', '2__', 1, 'Voda', 'Niš', "
                                 "'2026-12-18'");
    const std::string out = folder.file("nalozi.txt");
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
    ASSERT_EQ(file.size(), 182u * 2 + 219 + 1);
    EXPECT_EQ(file.substr(182 + 63, 20), "00000000000105000001");
    EXPECT_EQ(file.back(), '\x1A');

    // Options of one format are refused with another.
    run = runAdmin(folder.path(), {"export", "rol", out, "--encoding", "utf-16le"});
    EXPECT_EQ(run.status, 2);
}

TEST(ImportCommand, CsvRoundTripGivesTheSameFileButForId) {
    TempWorkingFolder first;
    // A deleted order moves the IDs of the first folder away from the second's.
    first.insertOrder("pl_opis", "'prvi'");
    first.execute("delete from virman");
    first.insertOrder(kColumns,
                      "'10', 2, 'Perić, \"Pera\"' || ascii_char(13) || ascii_char(10) || "
                      "'Cara Dušana 1', '160-5100000000123-09', 'Љубица', '840-0000000123456-09', "
                      "'97', '35 123', '221', 12345.67, 'Voda,  struja ', 'Šabac, 1.12.2026', "
                      "'2026-12-18'");
    first.insertOrder("sifkom, rbr", "'9', 1");
    const std::string a = first.file("a.csv");
    ASSERT_TRUE(succeeds(runAdmin(first.path(), {"export", "csv", a})));

    TempWorkingFolder second;
    ToolRun run = runAdmin(second.path(), {"import", a});
    ASSERT_TRUE(succeeds(run));
    EXPECT_EQ(run.out, "Uvezeno naloga: 2.\n");
    const std::string b = second.file("b.csv");
    ASSERT_TRUE(succeeds(runAdmin(second.path(), {"export", "csv", b})));

    const std::string exported = readFile(a);
    EXPECT_NE(exported, readFile(b)); // the IDs differ
    const std::regex id("(^|\r\n)[0-9]+,");
    EXPECT_EQ(std::regex_replace(exported, id, "$1ID,"),
              std::regex_replace(readFile(b), id, "$1ID,"));
    EXPECT_NE(exported.find("\"Perić, \"\"Pera\"\"\r\nCara Dušana 1\""), std::string::npos)
        << exported;
    EXPECT_NE(exported.find(",12345.67,"), std::string::npos);
    EXPECT_NE(exported.find(",18.12.2026\r\n"), std::string::npos);
}

TEST(ImportCommand, SomeColumnsTakeTheDefaultsAndABadFileStoresNothing) {
    TempWorkingFolder folder;
    const std::string good = folder.file("dobar.csv");
    writeFile(good, "\xEF\xBB\xBFpl_opis,IZNOS,ID\nJovan,\"1,000.5\",77\n");
    ASSERT_TRUE(succeeds(runAdmin(folder.path(), {"import", good})));
    EXPECT_EQ(folder.scalar("select pl_opis || '|' || iznos || '|' || valuta || '|' || sifpl || "
                            "'|' || id from virman"),
              "Jovan|1000.50|RSD|2__|2");

    const std::string bad = folder.file("los.csv");
    writeFile(bad, "SIFKOM,IZNOS,DATUM,PL_TR,BOJA\n"
                   "1,2.50,31.12.2026,160-5100000000123-09,plava\n"
                   "2,1.234,31.02.2026,x,\n"
                   "3,,1.1.2026,123456789012345678901234567\n"
                   "\"4\n");
    const ToolRun run = runAdmin(folder.path(), {"import", bad});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "red 1, BOJA: tabela VIRMAN nema tu kolonu\n"
                       "red 3, IZNOS: \"1.234\" nije iznos sa najviše 2 decimale\n"
                       "red 3, DATUM: \"31.02.2026\" nije datum (dd.mm.gggg)\n"
                       "red 4: 4 polja, a kolona je 5\n"
                       "red 5: navodnik nije zatvoren\n"
                       "talupex-admin import: Datoteka nije uvezena (grešaka: 5); "
                       "ništa nije upisano.\n");
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "1");
}
