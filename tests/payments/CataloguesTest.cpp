/*
 * Checks how the lists of payment codes and banks are loaded, from the shipped files or from newer
 * ones in a working folder. A test writes files into a temporary folder, calls loadCatalogues on
 * it, compares the returned warnings and then looks entries up through paymentCodes() and banks().
 * Those two read state that outlives the test, so a load has to come before the lookups and the
 * fixture loads again at the end.
 */
#include "payments/Catalogues.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace payments;

namespace {

// The file is closed when f goes out of scope, so its bytes are on disk before the caller loads
// the folder. Opening for writing only also empties an existing file, which lets the table below
// reuse the same two paths. A failed ASSERT leaves just this helper, not the test that called it.
void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Each test leaves the shipped catalogues in use.
class Catalogues : public ::testing::Test {
protected:
    // GoogleTest runs this even when an ASSERT has ended the test body early, so a half-finished
    // test does not pass its own lists on to the next one.
    void TearDown() override { EXPECT_TRUE(loadCatalogues(QString()).isEmpty()); }
    QTemporaryDir folder;
};

TEST_F(Catalogues, TheShippedFilesHoldTheNbsBasesAndTheBanks) {
    // A folder without either file is a normal case and gives no warning.
    ASSERT_TRUE(loadCatalogues(folder.path()).isEmpty());
    EXPECT_EQ(paymentCodes().all().size(), 52u);
    ASSERT_NE(paymentCodes().basis(21), nullptr);
    EXPECT_EQ(paymentCodes().basis(21)->latin,
              QStringLiteral("Promet robe i usluga - finalna potrošnja"));
    EXPECT_EQ(paymentCodes().basis(30)->since, QDate(2024, 10, 19));
    // Basis 91 is missing from the shipped list on purpose of the tests below: finding it there
    // shows that the folder's file was taken, and not finding it shows the fallback.
    for (int unused : {0, 19, 32, 43, 50, 74, 91})
        EXPECT_EQ(paymentCodes().basis(unused), nullptr) << unused;
    ASSERT_NE(banks().find(QStringLiteral("160")), nullptr);
    EXPECT_EQ(banks().find(QStringLiteral("840"))->name, QStringLiteral("Uprava za trezor"));
    // Codes in real accounts beyond today's banks: the README's bill, merged banks, the NBS.
    for (const char* code : {"845", "285", "310", "355", "360", "908"})
        EXPECT_NE(banks().find(QString::fromLatin1(code)), nullptr) << code;
    EXPECT_EQ(banks().find(QStringLiteral("999")), nullptr);
}

TEST_F(Catalogues, ANewerFileInTheWorkingFolderWins) {
    write(QDir(folder.path()).filePath(QString::fromUtf8(kPaymentCodesFile)),
          "# stanje: 2027-01-01\r\nosnov;grupa;od;naziv;назив\r\n"
          "91;F;2027-01-01;Nova šifra;Нова шифра\r\n");
    // This file has no "stanje" line and is still taken, so a date is optional; the two files also
    // cover both CR LF and LF line ends.
    write(QDir(folder.path()).filePath(QString::fromUtf8(kBanksFile)),
          "sifra;naziv\n999;Nova banka\n");
    EXPECT_TRUE(loadCatalogues(folder.path()).isEmpty());
    EXPECT_EQ(paymentCodes().basis(91)->latin, QStringLiteral("Nova šifra"));
    // The newer file replaces the shipped list as a whole. Basis 21 is not in it, so it is gone,
    // not merged in.
    EXPECT_EQ(paymentCodes().basis(21), nullptr);
    EXPECT_EQ(banks().find(QStringLiteral("999"))->name, QStringLiteral("Nova banka"));
}

TEST_F(Catalogues, AnOlderOrBadFileIsNamedAndTheShippedOneUsed) {
    const QString codes = QDir(folder.path()).filePath(QString::fromUtf8(kPaymentCodesFile));
    const QString banksFile = QDir(folder.path()).filePath(QString::fromUtf8(kBanksFile));
    // Each file is judged by itself: in the first case the old codes file is named while the banks
    // file beside it gives no warning. Warnings come with codes before banks. Row numbers count
    // comment and header lines too, so in the last case the bad bank name is row 3, after "#
    // stanje" and the header.
    const struct {
        const char* what;
        QByteArray codes, banks;
        QStringList warnings;
    } cases[] = {
        {"older",
         "# stanje: 2020-01-01\nosnov;grupa;od;naziv;назив\n91;F;;Stara;Стара\n",
         "sifra;naziv\n200;Banka Poštanska štedionica\n",
         {QStringLiteral("Datoteka „%1” je starija (stanje 2020-01-01) od isporučene (stanje "
                         "2024-10-19); koristi se isporučena.")
              .arg(codes)}},
        {"bad header and bad row",
         "osnov;grupa;naziv\n",
         "sifra;naziv\n16;Kratka\n",
         {QStringLiteral("Datoteka „%1”, red 1: zaglavlje mora biti „osnov;grupa;od;naziv;назив”. "
                         "Koristi se isporučena datoteka.")
              .arg(codes),
          QStringLiteral("Datoteka „%1”, red 2: šifra banke mora imati tri cifre. Koristi se "
                         "isporučena datoteka.")
              .arg(banksFile)}},
        // A newer date or none does not make an empty file good.
        {"no rows",
         "# stanje: 2099-01-01\nosnov;grupa;od;naziv;назив\n# nema redova\n",
         "sifra;naziv\n\n",
         {QStringLiteral("Datoteka „%1” nema nijedan red podataka. Koristi se isporučena "
                         "datoteka.")
              .arg(codes),
          QStringLiteral("Datoteka „%1” nema nijedan red podataka. Koristi se isporučena "
                         "datoteka.")
              .arg(banksFile)}},
        // "Poštanska" and "Нова" as CP1250 / CP1251 save them, on the row's own line.
        {"not UTF-8",
         "osnov;grupa;od;naziv;назив\n21;R;;Promet;Промет\n91;F;;Nova;\xcd\xee\xe2\xe0\n",
         "# stanje: 2099-01-01\nsifra;naziv\n200;Po\x9atanska\n",
         {QStringLiteral("Datoteka „%1”, red 3: tekst nije u kodnom rasporedu UTF-8; sačuvajte je "
                         "kao UTF-8. Koristi se isporučena datoteka.")
              .arg(codes),
          QStringLiteral("Datoteka „%1”, red 3: tekst nije u kodnom rasporedu UTF-8; sačuvajte je "
                         "kao UTF-8. Koristi se isporučena datoteka.")
              .arg(banksFile)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(codes, c.codes);
        write(banksFile, c.banks);
        EXPECT_EQ(loadCatalogues(folder.path()), c.warnings);
        EXPECT_NE(paymentCodes().basis(21), nullptr);
        EXPECT_EQ(paymentCodes().basis(91), nullptr);
        ASSERT_NE(banks().find(QStringLiteral("200")), nullptr);
        EXPECT_EQ(banks().find(QStringLiteral("200"))->name,
                  QStringLiteral("Banka Poštanska štedionica"));
    }
}

} // namespace
