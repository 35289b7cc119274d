// talupex-admin render: any template into a PDF without a database.
#include "TempDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct ToolRun {
    int status = -1;
    std::string err;
};

ToolRun render(const std::string& folder, const std::string& args) {
    const std::string err = folder + "/stderr.txt";
    const int raw = std::system(
        ("cd " + folder + " && " TALUPEX_ADMIN " render " + args + " >/dev/null 2>" + err).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(err)};
}

int pdfPages(const std::string& path) {
    const std::string pdf = readFile(path);
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    return pdf.starts_with("%PDF") ? pages : -1;
}

// Bands over two named CSV data sets, a host variable, and a field of a set not bound.
const char* const kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<CONFIG><LazReport><Version Value="31"/><Pages><PageCount Value="1"/><Page1><PgSize Value="9"/>
<ObjectCount Value="6"/>
<Object1><Name Value="Title"/><Typ Value="gtBand"/><BandType Value="btReportTitle"/>
<Size><Top Value="0"/><Height Value="20"/></Size></Object1>
<Object2><Name Value="T"/><Typ Value="gtMemo"/><Size><Top Value="0"/><Height Value="18"/></Size>
<Data><Memo Value="[Naslov] [SUM([frDBDataSet1.&quot;IZNOS&quot;])] [Nema.&quot;X&quot;]"/></Data></Object2>
<Object3><Name Value="Data"/><Typ Value="gtBand"/><BandType Value="btMasterData"/>
<DatasetStr Value="frDBDataSet1"/><Size><Top Value="40"/><Height Value="20"/></Size></Object3>
<Object4><Name Value="D"/><Typ Value="gtMemo"/><Size><Top Value="40"/><Height Value="18"/></Size>
<Data><Memo Value="[NAZIV] [IZNOS]"/></Data></Object4>
<Object5><Name Value="Detail"/><Typ Value="gtBand"/><BandType Value="btDetailData"/>
<DatasetStr Value="Stavke"/><Size><Top Value="80"/><Height Value="20"/></Size></Object5>
<Object6><Name Value="S"/><Typ Value="gtMemo"/><Size><Top Value="80"/><Height Value="18"/></Size>
<Data><Memo Value="[Stavke.&quot;OPIS&quot;]"/></Data></Object6>
</Page1></Pages></LazReport></CONFIG>
)";

} // namespace

TEST(RenderCommand, PrintsTemplatesFromCsvListsWarningsAndFailsOnlyWithoutPages) {
    TempDir dir;
    const std::string& d = dir.path();
    writeFile(d + "/t.lrf", kTemplate);
    writeFile(d + "/nalozi.csv",
              "NAZIV,IZNOS\r\n\"Petrović, d.o.o.\",\"1,234.50\"\r\nDrugi,10\r\n");
    writeFile(d + "/stavke.csv", "OPIS\nprva\n");

    ToolRun ok = render(d, "t.lrf out.pdf --data frDBDataSet1=nalozi.csv --data Stavke=stavke.csv "
                           "--var Naslov=Spisak");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(pdfPages(d + "/out.pdf"), 1);
    EXPECT_NE(ok.err.find("Upozorenje: Nema.X: nepoznato ime"), std::string::npos) << ok.err;

    // Without data, a data band prints once, empty, and says so.
    ToolRun bare = render(d, "t.lrf bare.pdf");
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(pdfPages(d + "/bare.pdf"), 1);
    EXPECT_NE(bare.err.find("Data: skup podataka nije zadat"), std::string::npos) << bare.err;

    // Nothing printed: a non-zero status, the old PDF kept.
    writeFile(d + "/broken.csv", "A,B\n\"open\n");
    ToolRun badCsv = render(d, "t.lrf out.pdf --data frDBDataSet1=broken.csv");
    EXPECT_EQ(badCsv.status, 1);
    EXPECT_NE(badCsv.err.find("broken.csv, red 2"), std::string::npos) << badCsv.err;
    EXPECT_EQ(pdfPages(d + "/out.pdf"), 1);
    EXPECT_EQ(render(d, "nema.lrf x.pdf").status, 1);
    EXPECT_EQ(render(d, "t.lrf x.pdf --data frDBDataSet1").status, 2);
    EXPECT_FALSE(fs::exists(d + "/x.pdf"));
}

// The public templates collected for the engine (tests/report/fixtures/public) all print.
TEST(RenderCommand, PrintsEachPublicTemplate) {
    TempDir dir;
    const std::string& d = dir.path();
    for (const auto& entry : fs::directory_iterator(TALUPEX_PUBLIC_TEMPLATES)) {
        if (entry.path().extension() != ".lrf")
            continue;
        const std::string pdf = d + "/" + entry.path().stem().string() + ".pdf";
        ToolRun run = render(d, entry.path().string() + " " + pdf);
        EXPECT_EQ(run.status, 0) << entry.path() << '\n' << run.err;
        EXPECT_GE(pdfPages(pdf), 1) << entry.path();
    }
}
