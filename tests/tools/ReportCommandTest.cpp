// talupex-admin report: the order list of a working folder through a template into a PDF.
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

struct ToolRun {
    int status = -1;
    std::string err;
};

// Runs the tool in `folder`; the paths are the test's own scratch paths (no shell quoting).
ToolRun admin(const std::string& folder, const std::string& args) {
    const std::string err = folder + "/../stderr.txt";
    const int raw = std::system(
        ("cd " + folder + " && " TALUPEX_ADMIN " " + args + " >/dev/null 2>" + err).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(err)};
}

// Pages of a PDF as Qt writes them: one "/Type /Page" object each, besides "/Type /Pages".
int pdfPages(const std::string& path) {
    const std::string pdf = readFile(path);
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    return pdf.starts_with("%PDF") ? pages : -1;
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
