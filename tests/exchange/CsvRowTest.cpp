// One field of a CSV import as its column takes it: the window's rule for typed text, with
// the import's own tolerances and limits. No database: the columns are described here.
#include "exchange/CsvRow.h"

#include "text/Formats.h"

#include <gtest/gtest.h>

namespace {

using db::FieldType;
using db::Value;

const db::FieldInfo kRbr{"RBR", "VIRMAN", FieldType::Integer};
const db::FieldInfo kIznos{"IZNOS", "VIRMAN", FieldType::Numeric, 2};
const db::FieldInfo kDatum{"DATUM", "VIRMAN", FieldType::Date};
const db::FieldInfo kValuta{"VALUTA", "VIRMAN", FieldType::Text, 0, 3};
const db::FieldInfo kKurs{"KURS", "VIRMAN", FieldType::Float};

} // namespace

TEST(CsvRow, AFieldIsTheWindowsValueWithTheImportsOwnTolerancesAndLimits) {
    text::useProgramFormats();
    const struct {
        const db::FieldInfo& column;
        const char* field;
        Value value;        // when taken
        const char* reason; // empty: taken
    } cases[] = {
        {kRbr, "-2147483648", std::int64_t{-2147483648}, ""},
        {kRbr, " +7 ", std::int64_t{7}, ""}, // as a field of the window takes it
        {kRbr, "2147483648", {}, "\"2147483648\" nije ceo broj"},
        {kRbr, "7.0", {}, "\"7.0\" nije ceo broj"},
        {kRbr, "", {}, "prazno polje"},
        {kIznos, "1,234,567.5", text::Decimal{123456750, 2}, ""},
        {kIznos, "-1,000", text::Decimal{-100000, 2}, ""},
        {kIznos, "12,34", text::Decimal{1234, 2}, ""}, // a spreadsheet's decimal comma
        {kIznos, "-4.512,37", text::Decimal{-451237, 2}, ""},
        {kIznos, "1,234", text::Decimal{123400, 2}, ""}, // grouped: three digits after it
        {kIznos, "1.234,567", {}, "\"1.234,567\" nije iznos sa najviše 2 decimale"},
        {kIznos, "45.12,30", {}, "\"45.12,30\" nije iznos sa najviše 2 decimale"},
        {kIznos, "1.234", {}, "\"1.234\" nije iznos sa najviše 2 decimale"},
        {kDatum, "1.2.2026",
         text::Date{std::chrono::year(2026), std::chrono::month(2), std::chrono::day(1)}, ""},
        {kDatum, "31.02.2026", {}, "\"31.02.2026\" nije datum (dd.mm.gggg)"},
        {kDatum,
         "01.01.0000",
         {},
         "\"01.01.0000\" je van opsega datuma (01.01.0001 do 31.12.9999)"},
        {kValuta, "'=1", std::string("=1"), ""}, // the apostrophe of a spreadsheet's formula
        {kValuta, "", std::string(), ""},
        {kValuta, "dinar", std::string("dinar"), "tekst ima 5 znakova, a kolona 3"},
        {kValuta, "R\x1BS", std::string("R\x1BS"),
         "tekst sadrži znak U+001B koji nalog ne sme da ima"},
        {kKurs, "1.5", {}, "kolona se ne uvozi"},
    };
    for (const auto& c : cases) {
        QString reason;
        const Value value = exchange::importedValue(c.column, c.field, reason);
        EXPECT_EQ(reason.toStdString(), c.reason) << c.column.name << " \"" << c.field << '"';
        if (*c.reason == '\0' || c.column.type == FieldType::Text) {
            EXPECT_EQ(value, c.value) << c.column.name << " \"" << c.field << '"';
        }
    }
}
