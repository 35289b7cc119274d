// talupex-admin render: any template into a PDF without a database.
#include "AdminTool.h"
#include "SystemFacts.h"
#include "TempDatabase.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using testsupport::pdfPages;
using testsupport::TempDir;
using testsupport::ToolRun;

namespace {

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// a tool run reads it. Binary mode keeps the line ends as the test wrote them, CR LF in one CSV
// and LF in another.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs in `folder`, so the bare file names in `args` are found there, and the PDFs land where
// pdfPages() and the exists() checks look.
ToolRun render(const std::string& folder, const std::string& args) {
    return testsupport::runAdmin(folder, testsupport::words("render " + args));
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

// The runs share one folder and build on each other: the first leaves the out.pdf that the broken
// CSV aims at later, and x.pdf is a name used only by runs that must write nothing.
TEST(RenderCommand, PrintsTemplatesFromCsvListsWarningsAndFailsOnlyWithoutPages) {
    TempDir dir;
    const std::string& d = dir.path();
    writeFile(d + "/t.lrf", kTemplate);
    // The quotes matter in the first row: without them the commas in the name and in 1,234.50
    // would make four fields of two.
    writeFile(d + "/nalozi.csv",
              "NAZIV,IZNOS\r\n\"Petrović, d.o.o.\",\"1,234.50\"\r\nDrugi,10\r\n");
    writeFile(d + "/stavke.csv", "OPIS\nprva\n");

    ToolRun ok = render(d, "t.lrf out.pdf --data frDBDataSet1=nalozi.csv --data Stavke=stavke.csv "
                           "--var Naslov=Spisak");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(pdfPages(d + "/out.pdf"), 1);
    // Nema is a set that no --data names. Its field costs a warning on the error stream, but the
    // status stays 0 and the page is printed.
    EXPECT_NE(ok.err.find("Upozorenje: Nema.X: nepoznato ime"), std::string::npos) << ok.err;

    // Without data, a data band prints once, empty, and says so.
    ToolRun bare = render(d, "t.lrf bare.pdf");
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(pdfPages(d + "/bare.pdf"), 1);
    EXPECT_NE(bare.err.find("Data: skup podataka nije zadat"), std::string::npos) << bare.err;

    // Nothing printed: a non-zero status, the old PDF kept.
    writeFile(d + "/broken.csv", "A,B\n\"open\n");
    // The quote opened on the file's second line never closes, and the message has to name that
    // line.
    ToolRun badCsv = render(d, "t.lrf out.pdf --data frDBDataSet1=broken.csv");
    EXPECT_EQ(badCsv.status, 1);
    EXPECT_NE(badCsv.err.find("broken.csv, red 2"), std::string::npos) << badCsv.err;
    EXPECT_EQ(pdfPages(d + "/out.pdf"), 1);
    // A template that cannot be found is a failed run, status 1; a --data without its =file is a
    // wrong command line, status 2.
    EXPECT_EQ(render(d, "nema.lrf x.pdf").status, 1);
    EXPECT_EQ(render(d, "t.lrf x.pdf --data frDBDataSet1").status, 2);
    EXPECT_FALSE(fs::exists(d + "/x.pdf"));
}

// The public templates collected for the engine (tests/report/fixtures/public) all print.
TEST(RenderCommand, PrintsEachPublicTemplate) {
    TempDir dir;
    const std::string& d = dir.path();
    // The templates run without data or variables, so warnings are expected here and not checked;
    // what counts is status 0 and at least one page.
    for (const auto& entry : fs::directory_iterator(TALUPEX_PUBLIC_TEMPLATES)) {
        if (entry.path().extension() != ".lrf")
            continue;
        // Each PDF takes its template's name, so a page count cannot come from the PDF of another
        // template.
        const std::string pdf = d + "/" + entry.path().stem().string() + ".pdf";
        ToolRun run = render(d, entry.path().string() + " " + pdf);
        EXPECT_EQ(run.status, 0) << entry.path() << '\n' << run.err;
        EXPECT_GE(pdfPages(pdf), 1) << entry.path();
    }
}

// What never ends by itself, and what is no file at all, never holds the tool.
TEST(RenderCommand, StopsOnASignalAndRefusesWhatIsNotAFile) {
    TempDir dir;
    const std::string& d = dir.path();
    // A million virtual rows over a million: it never ends by itself.
    fs::copy_file(TALUPEX_TEST_FIXTURES "/report/fixtures/endless.lrf", d + "/endless.lrf");
    // Large enough that loading and preparing take a while.
    {
        // The inner block closes the stream, so all 99999 rows are written out before the tool
        // opens the file.
        std::ofstream csv(d + "/big.csv", std::ios::binary);
        csv << "NAZIV,IZNOS\n";
        for (int i = 0; i < 99999; ++i)
            csv << "Nalog " << i << ',' << i << ".50\n";
    }
    using Clock = std::chrono::steady_clock;
    // Both rounds aim at the same o.pdf, so the check that ends the second also relies on the
    // first having left none.
    for (const std::string& args : {std::string("endless.lrf o.pdf"),
                                    std::string("t.lrf o.pdf --data frDBDataSet1=big.csv")}) {
        writeFile(d + "/t.lrf", kTemplate);
        testsupport::AdminProcess run(TALUPEX_ADMIN, d, testsupport::words("render " + args));
        // Gives the tool time to start and get into its work, so that the signal interrupts a
        // render and not the start of the process.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // Taken after the pause, so the limit below measures only the time from the signal to the
        // end of the process.
        const auto signalled = Clock::now();
        ASSERT_TRUE(run.send(testsupport::Request::Interrupt));
        const ToolRun stopped = run.wait();
        // Unstopped, either would run for minutes (the first for ever).
        EXPECT_LT(Clock::now() - signalled, std::chrono::seconds(30)) << args;
        // 130 is the shell convention for a process ended by an interrupt: 128 plus 2, the number
        // of SIGINT.
        EXPECT_EQ(stopped.status, 130) << args << '\n' << stopped.err;
        // Only the end of the error output is compared, since warnings may stand before the
        // closing line.
        EXPECT_TRUE(stopped.err.ends_with("talupex-admin render: prekinuto\n")) << stopped.err;
        EXPECT_FALSE(fs::exists(d + "/o.pdf"));
    }

    const auto special = testsupport::SpecialFiles::in(d);
    // Opening a pipe that nobody writes to blocks, so the kind of file has to be found out before
    // reading; otherwise this run would hang instead of failing.
    for (const std::string& data : {special->device, special->pipe}) {
        const ToolRun run = render(d, "t.lrf o.pdf --data frDBDataSet1=" + data);
        EXPECT_EQ(run.status, 1) << data;
        EXPECT_NE(run.err.find(data + " nije obična datoteka"), std::string::npos) << run.err;
    }
    // The same refusal has to cover the template argument, not just the data files.
    const ToolRun zeroTemplate = render(d, special->device + " o.pdf");
    EXPECT_EQ(zeroTemplate.status, 1);
    EXPECT_NE(zeroTemplate.err.find("nije obična datoteka"), std::string::npos) << zeroTemplate.err;
}
