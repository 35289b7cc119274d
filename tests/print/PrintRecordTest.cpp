// The print file's bytes without a database: the same orders give the same file on every
// system (the fixture was written on Linux and is read back under Wine too).
#include "print/PrintRecord.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "text/Formats.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace std::chrono;

std::string readBytes(const std::string& path) {
    std::ifstream in(platform::fileSystemPath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

print::PrintedOrder order(std::string payer, text::Decimal amount, year_month_day date) {
    print::PrintedOrder o;
    o.payer = std::move(payer);
    o.payerAccount = "160-0000000001234-95";
    o.payerModel = "97";
    o.payerReference = "14123412";
    o.paymentCode = "221";
    o.currency = "RSD";
    o.amount = print::amountText(amount);
    o.payee = "Žitopromet d.o.o.\r\nBulevar Oslobođenja 1";
    o.payeeAccount = "205-0000000123456-78";
    o.payeeModel = "97";
    o.payeeReference = "54567812F48K012";
    o.purpose = "Uplata po računu 15/2016";
    o.place = "Šabac";
    o.valueDate = print::dateText(date);
    return o;
}

TEST(PrintRecord, TheSameOrdersGiveTheSameFileOnEverySystem) {
    text::useProgramFormats();
    const print::PrintedOrder orders[] = {
        order("Petar Petrović", {123450, 2}, 2016y / January / 5),
        // Cyrillic and a cut in the middle of the 40-byte slot
        order("Ђорђе Чолић, Краља Петра Првог 12, Београд", {99999999999999, 2},
              2026y / December / 31),
        // a printer command and a line break in the data
        order("Milica\x1B@ Jovanović\nŠabac", {0, 2}, 2000y / February / 29),
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("virman.txt")).toStdString();
    platform::AtomicFile out(path);
    for (const auto& o : orders)
        out.write(print::printRecord(o));
    out.commit();
    EXPECT_EQ(readBytes(path), readBytes(TALUPEX_TEST_FIXTURES "/print/fixtures/virman.txt"));
}

} // namespace
