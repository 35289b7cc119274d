// The statements that write a list's rows back, checked as text: no server needed.
#include "db/RowWriter.h"

#include <gtest/gtest.h>

namespace {

using db::FieldType;
using db::Value;

// The key is given as indexes into fields: 5 is SIFKOM and 0 is ID, so a delete names and binds
// SIFKOM first. Rows passed to this writer need their six values in the order of fields.
db::detail::RowWriter writer() {
    std::vector<db::FieldInfo> fields = {
        {"ID", "VIRMAN", FieldType::Integer},       {"PL_OPIS", "VIRMAN", FieldType::Text},
        {"IZNOS", "VIRMAN", FieldType::Numeric, 2}, {"KURS", "VIRMAN", FieldType::Float},
        {"NAPOMENA", "VIRMAN", FieldType::Blob},    {"SIFKOM", "VIRMAN", FieldType::Integer},
    };
    // A two-column key, named out of column order, proves the key's own order is kept.
    return db::detail::RowWriter("VIRMAN", fields, {5, 0});
}

// One value per column of writer(). KURS and NAPOMENA are not null here, so their absence from the
// update's WHERE comes from their types and not from a missing value.
const std::vector<Value> kOriginal = {std::int64_t{7},        std::string("staro"),
                                      db::Decimal{1250, 2},   1.5,
                                      std::string("beleška"), std::int64_t{3}};

} // namespace

TEST(RowWriter, StatementTextsAndTheirParameters) {
    const auto w = writer();
    std::vector<Value> row = kOriginal;
    row[1] = std::string("novo");
    // The null must reach the server as a bound parameter: the expected texts keep a ? for IZNOS
    // in both the insert and the SET list.
    row[2] = Value{};
    const std::vector<bool> none(6, false);
    // Flags go by column position, so these pick PL_OPIS and IZNOS, the two columns changed above.
    // In the update their new values are bound first and the original values for the WHERE follow.
    const std::vector<bool> two = {false, true, true, false, false, false};
    const std::string returning = R"( RETURNING "ID","PL_OPIS","IZNOS","KURS","NAPOMENA","SIFKOM")";

    const struct {
        const char* name;
        db::detail::RowStatement got;
        std::string text;
        std::vector<Value> params;
    } cases[] = {
        {"insert of written columns",
         w.insertStatement(row, two),
         R"(INSERT INTO "VIRMAN" ("PL_OPIS","IZNOS") VALUES (?,?))" + returning,
         {std::string("novo"), Value{}}},
        {"insert of nothing written",
         w.insertStatement(row, none),
         R"(INSERT INTO "VIRMAN" DEFAULT VALUES)" + returning,
         {}},
        // Every comparable original value guards the update; float and blob columns do not.
        {"update",
         w.updateStatement(kOriginal, row, two),
         R"(UPDATE "VIRMAN" SET "PL_OPIS"=?,"IZNOS"=? WHERE "ID" IS NOT DISTINCT FROM ? AND )"
         R"("PL_OPIS" IS NOT DISTINCT FROM ? AND "IZNOS" IS NOT DISTINCT FROM ? AND )"
         R"("SIFKOM" IS NOT DISTINCT FROM ?)",
         {std::string("novo"), Value{}, std::int64_t{7}, std::string("staro"), db::Decimal{1250, 2},
          std::int64_t{3}}},
        {"delete by the key",
         w.deleteStatement(kOriginal),
         R"(DELETE FROM "VIRMAN" WHERE "SIFKOM"=? AND "ID"=?)",
         {std::int64_t{3}, std::int64_t{7}}},
    };
    // Parameters match the question marks by position, so their order is compared along with their
    // values.
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.text, c.text) << c.name;
        EXPECT_EQ(c.got.params, c.params) << c.name;
    }
}

// A quote inside a name would end the quoted identifier early, so a"b has to come out as "a""b"
// wherever the column is named.
TEST(RowWriter, NamesAreQuotedWithTheirOwnQuotesDoubled) {
    const db::detail::RowWriter w("Mala \"tabela\"", {{"a\"b", "Mala \"tabela\"", FieldType::Text}},
                                  {0});
    const std::vector<Value> row = {std::string("x")};
    EXPECT_EQ(w.deleteStatement(row).text, R"(DELETE FROM "Mala ""tabela""" WHERE "a""b"=?)");
    EXPECT_EQ(w.insertStatement(row, {true}).text,
              R"(INSERT INTO "Mala ""tabela""" ("a""b") VALUES (?) RETURNING "a""b")");
}
