// The preview's warnings name an order as the window's list shows it, the ID beside.
#include "print/QueryDataSet.h"

#include "TempDatabase.h"
#include "db/Query.h"
#include "orders/Filter.h"
#include "text/Formats.h"

#include <gtest/gtest.h>

using testsupport::TempWorkingFolder;

TEST(QueryDataSet, WarningsNameTheOrderByClientNumberAndPayer) {
    text::useProgramFormats();
    TempWorkingFolder folder;
    // A '/' in the payee's reference leaves the slip without its code: a finding.
    const char* columns = "sifkom, rbr, pl_opis, sifpl, iznos, pr_opis, pr_tr, pr_pnb22, sv_opis";
    folder.insertOrder(columns, "'12', 3, 'Petar Petrović' || ascii_char(13) || ascii_char(10) || "
                                "'Župska 13', '289', 10, 'Primalac', '160-0000000012345-95', "
                                "'12/2026', 'Svrha'");
    folder.insertOrder(columns, "'', 0, '', '289', 10, 'Primalac', "
                                "'160-0000000012345-95', '12/2026', 'Svrha'");
    const std::string first = folder.scalar("select min(id) from virman");
    const std::string second = folder.scalar("select max(id) from virman");

    const std::unique_ptr<db::Connection> connection = folder.connect();
    db::Query list(*connection);
    list.addSql(orders::kOrderListSql);
    list.open();
    print::QueryDataSet set(list, QStringLiteral("frDBDataSet1"));
    set.collectFindings();
    for (set.first(); !set.eof(); set.next()) {
    }
    const QStringList warnings = set.rowWarnings();
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    // The list is sorted by client and number: the order without a client or payer first.
    EXPECT_TRUE(warnings[0].startsWith(
        QStringLiteral("Nalog /0 (ID %1): ").arg(QString::fromStdString(second))))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith(
        QStringLiteral("Nalog 12/3 (ID %1, Petar Petrović): ").arg(QString::fromStdString(first))))
        << warnings[1].toStdString();
}
