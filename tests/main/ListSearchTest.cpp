// The filter run beside the window while the list has no index: a database whose change log
// is gone (as an older program's) never gets one, so every filter that keeps few orders is
// searched there.
#include "main/ListSearch.h"

#include "OpenCounter.h"
#include "WindowHarness.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "main/ListIndexLink.h"
#include "orders/ListIndex.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using testsupport::click;
using testsupport::OpenCounter;
using testsupport::WindowHarness;

namespace {

// A window over `orders` orders (payer "P" and the number, client codes a few apart),
// without the change log.
void createWithoutLog(WindowHarness& h, int orders) {
    h.folder.execute("execute block as declare i int = 0; begin while (i < " +
                     std::to_string(orders) +
                     ") do begin insert into virman (sifkom, rbr, pl_opis) values "
                     "(mod(:i * 7, 13), :i, 'P' || :i); i = i + 1; end end");
    h.folder.execute("drop trigger " + std::string(orders::kChangeLogTrigger));
    h.createWindow();
    ASSERT_FALSE(h.w().listIndex().ready());
}

// The IDs of the orders the server's own statement lists for a payer filter.
std::vector<std::string> listedBy(const WindowHarness& h, const std::string& payer) {
    std::vector<std::string> ids;
    h.folder.connect()->readRows("select id from virman where upper(pl_opis) like ? "
                                 "order by sifkom, rbr",
                                 {"%" + payer + "%"}, [&ids](const std::vector<db::Value>& row) {
                                     ids.push_back(db::valueToText(row[0]));
                                 });
    return ids;
}

} // namespace

TEST(ListSearch, AFilterThatKeepsFewIsSearchedBesideTheWindowAndTheLastKeystrokeWins) {
    WindowHarness h(testsupport::noWindow());
    createWithoutLog(h, 300);
    const std::vector<std::string> every = h.column("id");
    ASSERT_EQ(every.size(), 300u);

    // Keystroke by keystroke, with no turn of the event loop between them: each one makes
    // the search before it stale, and the list stays as it was until the last one's list
    // has come: that one opens, no other.
    OpenCounter counter(h.w().ZQuery1);
    for (const char* typed : {"P21", "P215", "P29"})
        h.w().Edit3->setText(QString::fromUtf8(typed));
    EXPECT_TRUE(h.w().orderList.searching());
    EXPECT_EQ(h.column("id"), every);
    h.w().listSearch().settle();
    EXPECT_FALSE(h.w().orderList.searching());
    EXPECT_EQ(h.column("id"), listedBy(h, "P29"));
    EXPECT_EQ(counter.opens, 1);

    h.w().Edit3->setText(QStringLiteral("P1"));
    h.w().listSearch().settle();
    EXPECT_EQ(h.column("id"), listedBy(h, "P1"));
    // A filter that keeps many orders opens at once, as before: its first rows are quick.
    h.w().Edit3->setText(QStringLiteral("P"));
    EXPECT_FALSE(h.w().orderList.searching());
    EXPECT_EQ(h.column("id").size(), 300u);
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(ListSearch, ACommandDuringTheSearchActsOnTheListOfTheFilter) {
    WindowHarness h(testsupport::noWindow());
    createWithoutLog(h, 300);
    h.w().Edit3->setText(QStringLiteral("P21"));
    ASSERT_TRUE(h.w().orderList.searching());
    click(h.w().Button5); // the print file, of the list as the filter shows it
    EXPECT_FALSE(h.w().orderList.searching());
    std::ifstream in(h.folder.file("virman.txt"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t records = 0;
    for (std::size_t at = bytes.find("\x1bM"); at != std::string::npos;
         at = bytes.find("\x1bM", at + 1))
        ++records;
    EXPECT_EQ(records, listedBy(h, "P21").size());
    EXPECT_EQ(listedBy(h, "P21").size(), 11u); // P21 and P210 to P219
}

TEST(ListSearch, AFailedSearchRunsTheStatementInTheWindowWhichReportsTheError) {
    WindowHarness h(testsupport::noWindow());
    // The sample reads the first thousand orders; the code that is not a number comes after.
    createWithoutLog(h, 1100);
    h.folder.execute("update virman set sifkom = 'abc', pl_opis = 'Z' where rbr = 1050");
    h.w().Edit3->setText(QStringLiteral("Z"));
    ASSERT_TRUE(h.w().orderList.searching());
    h.w().listSearch().settle();
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_FALSE(h.w().ZQuery1.isOpen());
}

TEST(ListSearch, AnOrderEditedDuringTheSearchIsKeptAndTheSearchRunsAgainOncePosted) {
    WindowHarness h(testsupport::noWindow());
    createWithoutLog(h, 300);
    const std::string first = h.column("id").front();
    h.w().Edit3->setText(QStringLiteral("P21"));
    ASSERT_TRUE(h.w().orderList.searching());
    db::Query& list = h.w().ZQuery1;
    list.edit();
    list.setFieldText("pl_opis", "P21 izmenjen");
    h.w().listSearch().settle();
    EXPECT_EQ(list.state(), db::QueryState::Edit) << "the edit is not dropped";
    EXPECT_EQ(h.column("id").size(), 300u);

    // The order stored may have joined the list or left it: the search runs again.
    list.post();
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.w().orderList.searching());
    h.w().listSearch().settle();
    EXPECT_EQ(h.column("id"), listedBy(h, "P21"));
    EXPECT_EQ(h.folder.scalar("select pl_opis from virman where id = " + first), "P21 izmenjen");
}
