// talupex-admin import-qr: orders printed on our own slips come back as the same orders,
// and a code that is no bill's is listed with its reason while the others are stored.
#include "AdminTool.h"
#include "QrCodes.h"
#include "TempDatabase.h"
#include "exchange/QrDecode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using testsupport::TempWorkingFolder;
using testsupport::ToolRun;

namespace {

ToolRun admin(const TempWorkingFolder& folder, const std::string& args) {
    return testsupport::runAdmin(folder.path(), testsupport::words(args));
}

// What a code carries of the orders `where` selects, in the order of `order`.
std::string slipColumns(const TempWorkingFolder& folder, const std::string& where,
                        const std::string& order) {
    return folder.scalar(
        "select list(v, '~') from (select pr_tr || '|' || pr_opis || '|' || pl_opis || '|' || "
        "sifpl || '|' || valuta || '|' || iznos || '|' || sv_opis || '|' || pr_pnb21 || '|' || "
        "pr_pnb22 as v from virman where " +
        where + " order by " + order + ")");
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(ImportQrCommand, OurOwnSlipsComeBackAsTheSameOrders) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    TempWorkingFolder folder;
    std::filesystem::copy_file(std::string(TALUPEX_SOURCE_DIR) + "/templates/vir01.lrf",
                               folder.file("vir01.lrf"));
    const std::string columns =
        "rbr, pl_opis, pr_opis, pr_tr, sifpl, iznos, sv_opis, pr_pnb21, pr_pnb22";
    // Three slips on the first sheet, one on the second: a payer and a payee of two lines
    // with diacritics, model 97; model 11 with its dashes and no payer; a reference without
    // a model; an amount left to the payer and no reference.
    folder.insertOrder(columns, "1, 'Mrđo Mačkatović' || ascii_char(13) || ascii_char(10) || "
                                "'Župska 13', 'JP EPS BEOGRAD' || ascii_char(13) || "
                                "ascii_char(10) || 'BALKANSKA 13', '845-0000000404849-87', "
                                "'189', 3596.13, 'UPLATA PO RAČUNU ZA EL. ENERGIJU', '97', "
                                "'163220000111111111000'");
    folder.insertOrder(columns, "2, '.', 'JKP INFOSTAN TEHNOLOGIJE BEOGRAD', "
                                "'200-2206180101000-48', '122', 1287.6, 'OBJEDINJENA NAPLATA', "
                                "'11', '804071936013-26093-1'");
    folder.insertOrder(columns, "3, 'Petar Petrović', 'Opština Šabac', '840-0000000742341-31', "
                                "'253', 450, 'Taksa', ' ', '2024-15'");
    folder.insertOrder(columns, "4, 'Petar Petrović', 'Sportski savez', '160-0000000012345-95', "
                                "'289', 0, 'Članarina', ' ', ' '");
    ASSERT_EQ(admin(folder, "report vir01.lrf slips.pdf").status, 0);

    const ToolRun r = admin(folder, "import-qr slips.pdf");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(count(r.out, "slips.pdf, strana 1: novi nalog"), 3u) << r.out;
    EXPECT_EQ(count(r.out, "slips.pdf, strana 2: novi nalog"), 1u) << r.out;
    EXPECT_NE(r.out.find("Novih naloga: 4."), std::string::npos) << r.out;
    EXPECT_EQ(slipColumns(folder, "rbr = 0", "id"), slipColumns(folder, "rbr > 0", "rbr"));
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "8");
}

TEST(ImportQrCommand, RefusedCodesAreListedAndTheValidOnesStored) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    TempWorkingFolder folder;
    ASSERT_TRUE(testsupport::writeQrPng(testsupport::kNbsSampleF1,
                                        QString::fromStdString(folder.file("eps.png"))));
    ASSERT_TRUE(testsupport::writeQrPng("https://example.com/racun",
                                        QString::fromStdString(folder.file("link.png"))));
    ASSERT_TRUE(
        testsupport::writeQrPng(QByteArray(testsupport::kNbsSampleF1).replace("K:PR", "K:PT"),
                                QString::fromStdString(folder.file("shop.png"))));
    // Valid for the NBS, but the reference has no room under the purpose.
    ASSERT_TRUE(testsupport::writeQrPng(
        QByteArray(testsupport::kNbsSampleF1)
            .replace("|RO:97163220000111111111000", "|RL:broj ugovora 2024-117"),
        QString::fromStdString(folder.file("long.png"))));
    std::ofstream(folder.file("note.txt")) << "račun";

    const ToolRun r = admin(folder, "import-qr link.png eps.png shop.png long.png note.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("eps.png: novi nalog"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Novih naloga: 1, odbijeno: 4."), std::string::npos) << r.out;
    for (const char* line :
         {"link.png: nije NBS IPS QR kod: „https://example.com/racun”\n",
          "shop.png: identifikacioni kod mora biti PR, a ovaj je „PT”\n",
          "long.png: svrha plaćanja sa referencom primaoca ima više od 50 znakova, koliko "
          "prima nalog\n",
          "note.txt nije slika (PNG, JPEG) ni PDF\n"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    EXPECT_EQ(folder.scalar("select list(pr_opis) from virman"), "JP EPS BEOGRAD");

    for (const char* args : {"import-qr", "import-qr --all x.png"}) {
        const ToolRun usage = admin(folder, args);
        EXPECT_EQ(usage.status, 2) << args;
        EXPECT_NE(usage.err.find("Upotreba: talupex-admin import-qr DATOTEKA..."),
                  std::string::npos)
            << usage.err;
    }
}

// The database refuses the second of three orders: the first stays stored and is listed,
// and the command ends with the error, saying how many codes were not stored.
TEST(ImportQrCommand, AnErrorWhileStoringListsTheOrdersStoredBeforeIt) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    TempWorkingFolder folder;
    folder.execute("alter table virman add constraint bez_122 check (sifpl <> '122')");
    const std::pair<const char*, QByteArray> codes[] = {{"eps.png", testsupport::kNbsSampleF1},
                                                        {"info.png", testsupport::kInfostanSample},
                                                        {"eps2.png", testsupport::kNbsSampleF2}};
    for (const auto& [name, code] : codes)
        ASSERT_TRUE(testsupport::writeQrPng(code, QString::fromStdString(folder.file(name))));

    const ToolRun r = admin(folder, "import-qr eps.png info.png eps2.png");
    EXPECT_EQ(r.status, 1);
    const std::string id = folder.scalar("select list(id) from virman");
    EXPECT_NE(r.out.find("eps.png: novi nalog " + id + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Novih naloga: 1."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Upis je prekinut greškom; nije upisano kodova: 2.\n"
                         "talupex-admin import-qr: "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("BEZ_122"), std::string::npos) << r.err;
    EXPECT_EQ(folder.scalar("select list(pr_opis) from virman"), "JP EPS BEOGRAD");
}

// A PDF whose page tree names itself sends the PDF library into an endless loop: it is
// refused by name once its time is up, and the other files are read all the same.
TEST(ImportQrCommand, APdfThatNeverEndsIsRefusedAndTheOthersRead) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    TempWorkingFolder folder;
    std::filesystem::copy_file(std::string(TALUPEX_SOURCE_DIR) +
                                   "/tests/exchange/fixtures/page-tree-loop.pdf",
                               folder.file("loop.pdf"));
    ASSERT_TRUE(testsupport::writeQrPng(testsupport::kNbsSampleF1,
                                        QString::fromStdString(folder.file("eps.png"))));

    const ToolRun r = admin(folder, "import-qr loop.pdf eps.png");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("eps.png: novi nalog"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("loop.pdf: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" traje duže od " + std::to_string(exchange::kPdfStepSeconds) +
                         " s; PDF je odbijen\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "1");
}
