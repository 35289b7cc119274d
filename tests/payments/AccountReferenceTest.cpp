/*
 * Checks the parsing and the mod-97 arithmetic behind account numbers and payment references.
 * Account text first goes through accountDigits, which gives 18 digits or nothing, and those
 * digits then go on to the control check. The reference tests compute a control number from a
 * body, put it in front and expect the result to validate, then cover the helpers that prepare
 * typed references. The tests share no state and can run in any order.
 */
#include "Printers.h"
#include "payments/Account.h"
#include "payments/Reference.h"

#include <gtest/gtest.h>

using namespace payments;

TEST(Account, ShortAndLongFormsGiveTheDigitsAndTheirControlHolds) {
    struct Case {
        const char* written;
        const char* digits;
    };
    // The middle part is padded with zeros on the left to 13 digits, so 165-55-74 becomes 165
    // 0000000000055 74. The control follows from the first 16 digits: 1650000000000055 with 00
    // after it leaves 24 when divided by 97, and 98 - 24 = 74.
    const Case valid[] = {
        {"840-955845-10", "840000000095584510"},
        {"165-55-74", "165000000000005574"},
        {"310-1234567891211-86", "310123456789121186"},
        {"845-404849-87", "845000000040484987"},
        {"840-711111843-52", "840000071111184352"},
        {"160-602-16", "160000000000060216"},
        // Rejected by a peer's generic mod-97 routine; valid all the same.
        {"115038169338697697", "115038169338697697"},
        {" 840-955845-10 ", "840000000095584510"},
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(c.written);
        const auto digits = accountDigits(QString::fromUtf8(c.written));
        ASSERT_TRUE(digits.has_value());
        EXPECT_EQ(*digits, QLatin1String(c.digits));
        EXPECT_TRUE(accountControlValid(*digits));
        EXPECT_EQ(accountControl(digits->left(16)), digits->right(2).toInt());
    }
}

TEST(Account, MalformedTextsAndWrongControlNumbersAreRefused) {
    for (const char* malformed :
         {"84-955845-10", "840-955845-1", "840-95584510", "840--10", "840-12345678901234-10",
          "84000000009558451", "840-9558a5-10", ""}) {
        SCOPED_TRACE(malformed);
        EXPECT_FALSE(accountDigits(QString::fromUtf8(malformed)).has_value());
    }
    EXPECT_FALSE(accountControlValid(QStringLiteral("845000000040484988")));
    // All zeros leave 0, not 1, modulo 97, so the unfilled form mask fails as an account;
    // accountBlank is what recognises it as not filled in.
    EXPECT_FALSE(accountControlValid(QStringLiteral("000000000000000000")));
    EXPECT_TRUE(accountBlank(QStringLiteral("000-0000000000000-00")));
    EXPECT_TRUE(accountBlank(QStringLiteral(" ")));
    EXPECT_FALSE(accountBlank(QStringLiteral("160-602-16")));
}

TEST(Reference, Model97ControlNumbersIncludingLettersAndLeadingZeros) {
    struct Case {
        const char* body;
        int control;
    };
    // Letters count as two digits, F as 15 and K as 20: 567812F48K012 is summed as 567812 15 48 20
    // 012, which with 00 after it leaves 44, and 98 - 44 = 54.
    const Case cases[] = {
        {"123412", 14},          {"567812F48K012", 54}, {"3220000111111111000", 16},
        {"020093177252605", 93}, {"3000114937106", 50}, {"1234567", 51},
        {"0001234", 82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const QString body = QString::fromUtf8(c.body);
        EXPECT_EQ(model97Control(body), c.control);
        const QString full = QStringLiteral("%1").arg(c.control, 2, 10, QLatin1Char('0')) + body;
        EXPECT_TRUE(model97Valid(full));
    }
    EXPECT_FALSE(model97Valid(QStringLiteral("15123412")));
    EXPECT_FALSE(model97Valid(QStringLiteral("84")));
    EXPECT_FALSE(model97Control(QStringLiteral("12/34")).has_value());
    EXPECT_FALSE(model97Control(QStringLiteral("ČA")).has_value());
}

TEST(Reference, TheKeyWritesTheControlNumberInFrontOfWhatIsTypedUnlessItIsValid) {
    struct Case {
        const char* typed;
        const char* written; // nullptr: nothing to write
    };
    // In 17-3220000111111111000 the wrong 17 is not replaced: the whole text becomes the body,
    // whose control is 22. Dashes stay in the written text though they play no part in the sum.
    const Case cases[] = {
        {"1234567890", "921234567890"},
        {" 001234 ", "82001234"},
        {"3220000-111111111000", "163220000-111111111000"},
        {"16-3220000111111111000", nullptr}, // valid already
        {"17-3220000111111111000", "2217-3220000111111111000"},
        {"12/34", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto written = model97WithControl(QString::fromUtf8(c.typed));
        if (c.written)
            EXPECT_EQ(written, QString::fromUtf8(c.written));
        else
            EXPECT_FALSE(written.has_value());
    }
}

TEST(Reference, PaperGroupsAreJoinedForTheCode) {
    EXPECT_EQ(referenceForCode(QStringLiteral("97"), QStringLiteral("93-02009317725-2605")),
              QStringLiteral("93020093177252605"));
    EXPECT_TRUE(model97Valid(QStringLiteral("93020093177252605")));
    EXPECT_EQ(referenceForCode(QStringLiteral("97"), QStringLiteral("50-300-011-4937106")),
              QStringLiteral("503000114937106"));
    // Other models keep their dashes: they separate the parts.
    EXPECT_EQ(referenceForCode(QStringLiteral("11"), QStringLiteral("804071936013-26093-1 ")),
              QStringLiteral("804071936013-26093-1"));
}
