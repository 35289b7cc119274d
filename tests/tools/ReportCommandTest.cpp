// talupex-admin report: the order list of a working folder through a template into a PDF.
#include "AdminTool.h"
#include "TempDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using testsupport::pdfPages;
using testsupport::TempDir;
using testsupport::ToolRun;

namespace {

// Runs the tool in `folder`; the paths are the test's own scratch paths.
ToolRun admin(const std::string& folder, const std::string& args) {
    return testsupport::runAdmin(folder, testsupport::words(args));
}

TEST(ReportCommand, WritesThePdfOfTheListOrFilteredListAndExplainsFailures) {
    TempDir scratch;
    const std::string folder = scratch.file("work");
    ASSERT_EQ(admin(scratch.path(), "init work").status, 0);
    ASSERT_EQ(admin(folder, "demo 4").status, 0);

    // Four orders, three forms per sheet.
    ASSERT_EQ(admin(folder, "report vir03.lrf all.pdf").status, 0);
    EXPECT_EQ(pdfPages(folder + "/all.pdf"), 2);
    // The range filter leaves one order.
    ASSERT_EQ(admin(folder, "report vir01.lrf one.pdf --from 2 --to 2,5").status, 0);
    EXPECT_EQ(pdfPages(folder + "/one.pdf"), 1);

    std::ofstream(folder + "/broken.lrf") << "<CONFIG><LazReport/></CONFIG>";
    struct Failure {
        const char* args;
        int status;
        const char* message;
    };
    for (const Failure& f : {
             Failure{"report nema.lrf x.pdf", 1, "Šablon nema.lrf ne postoji."},
             Failure{"report broken.lrf x.pdf", 1,
                     "Šablon broken.lrf se ne može učitati: Error while loading report"},
             Failure{"report vir03.lrf x.pdf --from 900 --to 950", 1,
                     "Lista naloga je prazna za zadati filter"},
             Failure{"report vir03.lrf x.pdf --payer", 2, "opcija --payer traži vrednost"},
             Failure{"report vir03.lrf", 2, "Upotreba: talupex-admin report"},
         }) {
        const ToolRun r = admin(folder, f.args);
        EXPECT_EQ(r.status, f.status) << f.args;
        EXPECT_NE(r.err.find(f.message), std::string::npos) << f.args << "\n" << r.err;
        EXPECT_FALSE(fs::exists(folder + "/x.pdf")) << f.args;
    }
}

} // namespace
