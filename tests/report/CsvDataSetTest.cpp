/*
 * Checks how readCsv() turns CSV bytes into a MemoryDataSet and how it refuses bad or oversized
 * input. The first test reads the cells back through the data set's cursor and compares both their
 * values and their types. The others expect a ReportError and, in the table cases, compare its
 * line and part of its Serbian message. The limits are tried at the largest accepted size and just
 * past it.
 */
#include "report/CsvDataSet.h"

#include "report/ReportError.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// The result is indexed as rows[record][column], with columns in the order of columnNames().
// Reading moves the data set's cursor and leaves it at the end.
std::vector<std::vector<Value>> rowsOf(MemoryDataSet& ds) {
    std::vector<std::vector<Value>> rows;
    ds.openIfClosed();
    for (ds.first(); !ds.eof(); ds.next()) {
        std::vector<Value> row;
        for (const QString& c : ds.columnNames())
            row.push_back(ds.value(c));
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(CsvDataSet, QuotingLineEndsAndTypes) {
    using namespace std::chrono;
    // The header and first record end in CR LF and the rest in LF, one quoted field holds a line
    // break, and one line is blank. The N after the byte-order mark also ends the \xBF escape; a
    // name starting with A to F would be read as part of it.
    const QByteArray csv = "\xEF\xBB\xBFNAZIV,IZNOS,DATUM,RACUN\r\n"
                           "\"Petrović, d.o.o.\",\"1,234.50\",31.12.2024,0012\r\n"
                           "\"reč \"\"u navodnicima\"\"\nu dva reda\",-7,05.01.2024 10:30,\n"
                           "\n"
                           "tekst,12.345678901,nije datum\n";
    MemoryDataSet ds = readCsv(csv, {QStringLiteral("Podaci")}, QStringLiteral("p.csv"));
    EXPECT_EQ(ds.names(), QStringList{QStringLiteral("Podaci")});
    EXPECT_EQ(ds.columnNames(), (QStringList{QStringLiteral("NAZIV"), QStringLiteral("IZNOS"),
                                             QStringLiteral("DATUM"), QStringLiteral("RACUN")}));
    const auto rows = rowsOf(ds);
    // The blank line makes no record, and the line break inside quotes does not split one, so
    // three records remain.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], Value(QStringLiteral("Petrović, d.o.o.")));
    // The comma groups thousands and the two decimals are kept as the scale: 123450 with 2
    // decimals is 1,234.50.
    EXPECT_EQ(rows[0][1], Value(text::Decimal{123450, 2}));
    EXPECT_EQ(rows[0][2], Value(text::Date{year{2024}, month{12}, day{31}}));
    EXPECT_EQ(rows[0][3], Value(QStringLiteral("0012"))); // leading zeros stay text
    EXPECT_EQ(rows[1][0], Value(QStringLiteral("reč \"u navodnicima\"\nu dva reda")));
    EXPECT_EQ(rows[1][1], Value(std::int64_t{-7}));
    EXPECT_EQ(rows[1][2], Value(DateTime{text::Date{year{2024}, month{1}, day{5}}, 10, 30, 0}));
    // The comma at the end of the record opens a fourth field with nothing in it, which becomes
    // null.
    EXPECT_TRUE(rows[1][3].isNull());
    EXPECT_EQ(rows[2][1], Value(QStringLiteral("12.345678901"))); // more decimals than an amount
    EXPECT_EQ(rows[2][2], Value(QStringLiteral("nije datum")));
    EXPECT_TRUE(rows[2][3].isNull()); // a short record leaves the rest empty
}

TEST(CsvDataSet, RefusesWhatIsNotCsvNamingTheLine) {
    const struct {
        const char* csv;
        qint64 line;
        const char* says;
    } cases[] = {
        {"", 1, "nema reda"},
        {"A,B\n1,2\n\"otvoren,3\n", 3, "navodnik nije zatvoren"},
        {"A,B\n1,2\n\"x\"y,3\n", 3, "posle zatvorenog navodnika"},
        {"A,B\n1,2,3\n", 2, "3 polja, a kolona je 2"},
        {"A,,C\n", 1, "kolona bez naziva"},
        {"A,a\n", 1, "ponavlja"},
    };
    for (const auto& c : cases) {
        try {
            readCsv(QByteArray(c.csv), {QStringLiteral("D")}, QStringLiteral("d.csv"));
            ADD_FAILURE() << "accepted: " << c.csv;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.line(), c.line) << c.csv;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says)))
                << e.message().toStdString();
        }
    }
    // 0xE8 opens a three-byte UTF-8 sequence that a line feed cannot continue, so the bytes are
    // not valid UTF-8.
    EXPECT_THROW(readCsv(QByteArray("A\n\xE8\n"), {}, QStringLiteral("d.csv")), ReportError);
}

// Past any limit the file is refused at the line that passes it, before it costs more.
TEST(CsvDataSet, LimitsOfFieldsColumnsRowsAndValues) {
    auto lines = [](qsizetype count, const QByteArray& line) {
        QByteArray out;
        out.reserve(count * (line.size() + 1));
        for (qsizetype i = 0; i < count; ++i)
            out += line + '\n';
        return out;
    };
    // Numbered names K0, K1 and so on keep the columns distinct; a repeated name would be refused
    // before the limit is reached.
    auto header = [](qsizetype columns) {
        QByteArray out;
        for (qsizetype i = 0; i < columns; ++i)
            out += (i > 0 ? "," : "") + QByteArray("K") + QByteArray::number(i);
        return out + '\n';
    };
    const QByteArray longest(kMaxCsvFieldChars, 'x');
    const struct {
        QByteArray csv;
        qint64 line; // 0: accepted
        const char* says;
    } cases[] = {
        {"A\n" + longest + "\n", 0, ""},
        {"A\n" + longest + "x\n", 2, "polje je duže od 1048576 znakova"},
        {"A\n1\n\"" + longest + "x\"\n", 3, "polje je duže"},
        {header(kMaxCsvColumns) + "1\n", 0, ""},
        {header(kMaxCsvColumns + 1), 1, "red ima više od 1000 polja"},
        {header(100000), 1, "red ima više od 1000 polja"},
        {"A\n" + lines(kMaxCsvRows, "1"), 0, ""},
        {"A\n" + lines(kMaxCsvRows + 1, "1"), kMaxCsvRows + 2, "više od 100000 redova"},
        {header(1000) + lines(kMaxCsvValues / 1000, "a"), 0, ""},
        {header(1000) + lines(kMaxCsvValues / 1000 + 1, "a"), kMaxCsvValues / 1000 + 2,
         "1000000 vrednosti"},
    };
    for (const auto& c : cases) {
        // The inputs can exceed a megabyte, so a failure shows just their first 40 bytes.
        const std::string shown = c.csv.left(40).toStdString();
        try {
            readCsv(c.csv, {QStringLiteral("D")}, QStringLiteral("d.csv"));
            EXPECT_EQ(c.line, 0) << "accepted: " << shown;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.line(), c.line) << shown << ": " << e.message().toStdString();
            // A case meant to be accepted fails here too if it is refused, whatever line the error
            // gives.
            EXPECT_TRUE(c.line != 0 && e.message().contains(QString::fromUtf8(c.says)))
                << e.message().toStdString();
        }
    }
}
