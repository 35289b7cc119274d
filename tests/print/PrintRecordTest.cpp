// The print file's bytes without a database: the same orders give the same file on every
// system (the fixture was written on Linux and is read back under Wine too).
#include "print/PrintRecord.h"

#include "orders/StoredOrder.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "text/Formats.h"

#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace std::chrono;

std::string readBytes(const std::string& path) {
    std::ifstream in(platform::fileSystemPath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

orders::StoredOrder order(const char* payer, std::int64_t hundredths, year_month_day date) {
    orders::StoredOrder o;
    o.payer = QString::fromUtf8(payer);
    o.payerAccount = QStringLiteral("160-0000000001234-95");
    o.payerModel = QStringLiteral("97");
    o.payerReference = QStringLiteral("14123412");
    o.paymentCode = QStringLiteral("221");
    o.currency = QStringLiteral("RSD");
    o.amountHundredths = hundredths;
    o.payee = QStringLiteral("Žitopromet d.o.o.\r\nBulevar Oslobođenja 1");
    o.payeeAccount = QStringLiteral("205-0000000123456-78");
    o.payeeModel = QStringLiteral("97");
    o.payeeReference = QStringLiteral("54567812F48K012");
    o.purpose = QStringLiteral("Uplata po računu 15/2016");
    o.place = QStringLiteral("Šabac");
    o.valueDate = date;
    return o;
}

TEST(PrintRecord, TheSameOrdersGiveTheSameFileOnEverySystem) {
    text::useProgramFormats();
    const orders::StoredOrder stored[] = {
        order("Petar Petrović", 123450, 2016y / January / 5),
        // Cyrillic and a cut in the middle of the 40-byte slot
        order("Ђорђе Чолић, Краља Петра Првог 12, Београд", 99999999999999, 2026y / December / 31),
        // a printer command and a line break in the data
        order("Milica\x1B@ Jovanović\nŠabac", 0, 2000y / February / 29),
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("virman.txt")).toStdString();
    platform::AtomicFile out(path);
    for (const auto& o : stored)
        out.write(print::printRecord(o));
    out.commit();
    EXPECT_EQ(readBytes(path), readBytes(TALUPEX_TEST_FIXTURES "/print/fixtures/virman.txt"));
}

} // namespace
