// Repeating a set of orders: the period moved on, the rows given (a selection) copied, one
// transaction for all.
#include "orders/Repeat.h"

#include "WindowHarness.h"
#include "db/DatabaseError.h"
#include "payments/Reference.h"

#include <gtest/gtest.h>

using testsupport::WindowHarness;

TEST(Repeat, APeriodIsReplacedWhereNoDigitStandsBesideItAndTheNextOneIsOffered) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* replaced;
    } replacements[] = {
        {"Porez 11/2026 i 11/2026", "11/2026", "12/2026", "Porez 12/2026 i 12/2026"},
        {"111/2026, 11/20261", "11/2026", "12/2026", "111/2026, 11/20261"},
        {"Zakup 10.2026.", "10.2026", "11.2026", "Zakup 11.2026."},
        {"a+b (1)", "(1)", "[2]", "a+b [2]"}, // the period is text, not a pattern
        {"Porez 11/2026", "", "x", "Porez 11/2026"},
    };
    // In "111/2026, 11/20261" the first match has a digit before it and the second a digit after
    // it, so both stay. An empty `from` must change nothing, although an empty string can be found
    // at every position.
    for (const auto& r : replacements)
        EXPECT_EQ(orders::withPeriod(QString::fromUtf8(r.text), QString::fromUtf8(r.from),
                                     QString::fromUtf8(r.to)),
                  QString::fromUtf8(r.replaced))
            << r.text;

    // The separator and the width of the month are kept: 09 gives 10, 3 gives 4, and 12.2026 rolls
    // over to 01.2027. 13/2026 is no month, and the 3/2026 inside it follows a digit, so the later
    // 3/2026 is the one found.
    const struct {
        const char* text;
        std::optional<std::pair<QString, QString>> next;
    } periods[] = {
        {"Porez za 11/2026", std::pair{QStringLiteral("11/2026"), QStringLiteral("12/2026")}},
        {"Plata 12.2026", std::pair{QStringLiteral("12.2026"), QStringLiteral("01.2027")}},
        {"Plata 09/2026", std::pair{QStringLiteral("09/2026"), QStringLiteral("10/2026")}},
        {"13/2026 pa 3/2026", std::pair{QStringLiteral("3/2026"), QStringLiteral("4/2026")}},
        {"Račun 123/2026", std::nullopt},
        {"Voda", std::nullopt},
    };
    for (const auto& p : periods)
        EXPECT_EQ(orders::nextPeriod(QString::fromUtf8(p.text)), p.next) << p.text;
}

// The rows given are copied, a right model-97 reference gets its control number anew, and
// a copy the table cannot take stores none of them.
TEST(Repeat, TheGivenRowsAreCopiedInOneTransaction) {
    WindowHarness h({.createWindow = false});
    const QString reference = *payments::model97WithControl(QStringLiteral("4455-11-2026"));
    const auto valid = [](const QString& r) {
        return payments::model97Valid(payments::referenceForCode(QStringLiteral("97"), r));
    };
    ASSERT_TRUE(valid(reference));
    // The period stands in both the reference and the purpose, so one change has to reach both
    // columns.
    h.folder.insertOrder("sifkom, pr_pnb21, pr_pnb22, sv_opis",
                         "'1', '97', '" + reference.toStdString() + "', 'Porez 11-2026'");
    h.folder.insertOrder("sifkom, sv_opis", "'2', 'Ne ponavlja se'");
    h.folder.insertOrder("sifkom, sv_opis",
                         "'3', '" + std::string(44, 'x') + "9-2026'"); // 50 characters
    h.createWindow();
    db::Query& list = h.w().ZQuery1;
    ASSERT_EQ(list.fieldText("sifkom"), "1");
    const orders::RepeatChange change{
        db::Date{std::chrono::year(2026), std::chrono::month(12), std::chrono::day(5)},
        QStringLiteral("Niš"), QStringLiteral("11-2026"), QStringLiteral("12-2026")};

    // Row 0 is the order with sifkom 1, as checked above; the other two must not be copied.
    const std::vector<std::int64_t> ids = orders::repeatOrders(list, {{{0}}}, change);
    ASSERT_EQ(ids.size(), 1u);
    const std::string stored = h.folder.scalar("select pr_pnb22 || '|' || sv_opis from virman "
                                               "where id = " +
                                               std::to_string(ids[0]));
    // The bar joins both columns into one scalar, and the first bar splits them again.
    const QString moved = QString::fromStdString(stored.substr(0, stored.find('|')));
    EXPECT_TRUE(moved.endsWith(QStringLiteral("4455-12-2026"))) << stored;
    // Going from 11 to 12 adds 10000 to the number, which is 9 modulo 97, so the old control
    // number would no longer fit.
    EXPECT_TRUE(valid(moved)) << stored;
    EXPECT_EQ(stored.substr(stored.find('|')), "|Porez 12-2026");

    // "9-2026" becomes "10-2026": one character more than the purpose holds.
    const orders::RepeatChange longer{change.valueDate, change.place, QStringLiteral("9-2026"),
                                      QStringLiteral("10-2026")};
    // The empty selection has to reach the third row, since only its purpose holds "9-2026" and
    // grows from 50 to 51 characters.
    EXPECT_THROW(orders::repeatOrders(list, {}, longer), db::DatabaseError);
    // Three inserted rows and the one copy made above; a copy kept from the failed call would make
    // it five or more.
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "4");
}
