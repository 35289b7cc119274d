// The payment slip's NBS IPS QR codes end to end: demo orders, vir01.lrf through
// talupex-admin report into a PDF, the PDF's pages decoded by zbarimg, and talupex-admin
// check naming exactly the orders that got no code.
#include "AdminTool.h"
#include "TempDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "orders/Filter.h"
#include "orders/StoredOrder.h"
#include "payments/IpsQr.h"
#include "print/SlipCode.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// A command line of fixed words and the test's own scratch paths (no quoting needed).
Outcome run(const std::string& command) {
    Outcome r;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

Outcome admin(const std::string& folder, const std::string& args) {
    const testsupport::ToolRun r = testsupport::runAdmin(folder, testsupport::words(args));
    return {r.status, r.out};
}

// Every code on the PDF's pages; zbar's binary mode keeps the UTF-8 bytes as they are and
// runs the codes together, and each starts with its K:PR tag.
std::multiset<std::string> decodedCodes(const std::string& pdf, const std::string& folder) {
    EXPECT_EQ(run("pdftoppm -r 300 -png " + pdf + " " + folder + "/page").status, 0);
    std::string all;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            all +=
                run("zbarimg -q --raw -Sdisable -Sqrcode.enable -Sbinary " + entry.path().string())
                    .out;
    std::multiset<std::string> codes;
    for (std::size_t at = all.find("K:PR|"); at != std::string::npos;) {
        const std::size_t next = all.find("K:PR|", at + 1);
        std::string code = all.substr(at, next - at);
        while (!code.empty() && code.back() == '\n') // zbar ends a page's output with one
            code.pop_back();
        codes.insert(code);
        at = next;
    }
    return codes;
}

} // namespace

TEST(IpsSlip, CodesOnTheSlipsDecodeToTheBuiltStringsAndCheckNamesTheRest) {
    TempDir scratch;
    const std::string folder = scratch.file("work");
    ASSERT_EQ(admin(scratch.path(), "init work").status, 0);
    ASSERT_EQ(admin(folder, "demo 12").status, 0);
    ASSERT_EQ(admin(folder, "report vir01.lrf slips.pdf").status, 0);
    const Outcome check = admin(folder, "check");

    // What the builder makes of each order of the list, read after the tool is done (an
    // embedded database serves one process at a time).
    std::multiset<std::string> expected;
    std::set<std::string> without;
    std::string clientWithCode;
    {
        db::Connection c;
        c.database = folder + "/talupex.fdb";
        c.libraryLocation = testsupport::systemClientLibrary();
        c.user = "SYSDBA";
        c.properties = {"codepage=UTF8"};
        c.connect();
        db::Query list(c);
        list.addSql(orders::kOrderListSql);
        list.open();
        const std::size_t id = list.fieldIndex("ID");
        const std::size_t client = list.fieldIndex("SIFKOM");
        const std::size_t number = list.fieldIndex("RBR");
        for (std::size_t row = 0; row < list.fetchedCount() || list.fetchMore(64) > 0; ++row) {
            const QString code = print::ipsQrText(orders::readOrder(list, row));
            // Named as the window's list shows it, the ID beside.
            if (code.isEmpty())
                without.insert("Nalog " + db::valueToText(list.valueAt(row, client)) + "/" +
                               db::valueToText(list.valueAt(row, number)) + " (ID " +
                               db::valueToText(list.valueAt(row, id)) + ", ");
            else
                expected.insert(code.toStdString());
            if (!code.isEmpty() && clientWithCode.empty())
                clientWithCode = db::valueToText(list.valueAt(row, client));
        }
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_FALSE(without.empty()); // the demo has references with '/', long purposes

    TempDir pages;
    const std::multiset<std::string> decoded = decodedCodes(folder + "/slips.pdf", pages.path());
    EXPECT_EQ(decoded, expected);
    for (const std::string& code : decoded)
        EXPECT_TRUE(payments::ipsErrors(QString::fromStdString(code)).empty()) << code;

    EXPECT_EQ(check.status, 1);
    std::set<std::string> listed;
    for (std::size_t at = 0; at < check.out.size();) {
        const std::size_t end = check.out.find('\n', at);
        const std::string line = check.out.substr(at, end - at);
        EXPECT_NE(line.find(": "), std::string::npos) << line;
        listed.insert(line.substr(0, line.find(", ") + 2));
        at = end == std::string::npos ? end : end + 1;
    }
    // Every order without its code is listed; an order with one may be listed too, for
    // what the form or the bank would refuse.
    EXPECT_TRUE(std::includes(listed.begin(), listed.end(), without.begin(), without.end()));

    // A list whose orders all make their code: nothing listed, status 0.
    const Outcome clean =
        admin(folder, "check --from " + clientWithCode + " --to " + clientWithCode);
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
}

TEST(IpsSlip, ACyrillicOrderGetsALatinCodeAndAFormWithoutACodeNoCaption) {
    testsupport::TempWorkingFolder folder;
    fs::copy_file(fs::path(TALUPEX_SOURCE_DIR) / "templates" / "vir01.lrf",
                  folder.file("vir01.lrf"));
    const char* columns = "rbr, pl_opis, sifpl, iznos, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sv_opis";
    folder.insertOrder(columns, "1, 'Љубица Џиновић', '289', 3702.65, "
                                "'ЈП ЕПС БЕОГРАД' || ascii_char(13) || ascii_char(10) || "
                                "'ЉУБЉАНСКА 13', '845-404849-87', '97', "
                                "'16-3220000111111111000', 'Рачун за струју'");
    // A '/' in a reference makes no code.
    folder.insertOrder(columns, "2, 'Petar', '289', 10, 'Primalac', '845-404849-87', ' ', "
                                "'12/2026', 'Svrha'");
    ASSERT_EQ(admin(folder.path(), "report vir01.lrf slips.pdf").status, 0);

    TempDir pages;
    const std::multiset<std::string> decoded = decodedCodes(folder.file("slips.pdf"), pages.path());
    EXPECT_EQ(decoded, (std::multiset<std::string>{
                           "K:PR|V:01|C:1|R:845000000040484987|N:JP EPS BEOGRAD\r\nLJUBLJANSKA "
                           "13|I:RSD3702,65|P:Ljubica Džinović|SF:289|S:Račun za "
                           "struju|RO:97163220000111111111000"}));
    const Outcome text = run("pdftotext " + folder.file("slips.pdf") + " -");
    std::size_t captions = 0;
    for (std::size_t at = text.out.find("NBS IPS QR"); at != std::string::npos;
         at = text.out.find("NBS IPS QR", at + 1))
        ++captions;
    EXPECT_EQ(captions, 1u);
}
