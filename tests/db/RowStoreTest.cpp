/*
 * Stores one row of varied values, inserts another before it and erases that again, expecting the
 * row back equal at each position.
 */
#include "db/RowStore.h"

#include <gtest/gtest.h>

TEST(RowStore, KeepsEveryKindOfValueExactly) {
    using namespace std::chrono;
    std::vector<db::Value> row = {
        db::Value{},
        std::int64_t{-42},
        db::Decimal{123456789012345678, 2},
        1.5,
        std::string("čćđšž\r\nČĆĐŠŽ"),
        db::Date{year{2016} / January / 5},
        db::Time{123},
        db::Timestamp{db::Date{year{1858} / November / 17}, 9},
        true,
        std::string(),
    };
    db::RowStore store(row.size());
    store.append(row);
    // The row of default values pushes the stored one to index 1, until the erase returns it.
    store.insert(0, std::vector<db::Value>(row.size()));
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.row(1), row);
    EXPECT_EQ(store.value(1, 4), row[4]);
    store.erase(0);
    EXPECT_EQ(store.row(0), row);
}
