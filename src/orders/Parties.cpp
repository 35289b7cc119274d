#include "orders/Parties.h"

#include "db/Connection.h"
#include "db/Query.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <string>

namespace orders {
namespace {

// How many of the most recent parties lead the offers before the most used follow.
constexpr std::size_t kRecentFirst = 3;
// The most recent parties with the typed start that are ranked; the rest are older still.
constexpr int kRankedParties = 200;
// Orders read in account order at most, for one typed start of an account.
constexpr int kAccountRows = 60;

QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

std::string toUtf8(const QString& s) {
    return s.toUtf8().toStdString();
}

bool exists(db::Connection& connection, const char* sql, std::string_view name) {
    db::Query q(connection);
    q.setSql(sql);
    q.setParams({std::string(name)});
    q.open();
    return !q.isEmpty();
}

bool hasIndex(db::Connection& connection, std::string_view name) {
    return exists(connection, "select 1 from rdb$indices where rdb$index_name = ?", name);
}

} // namespace

QString Party::firstLine() const {
    const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return (end < 0 ? name : name.left(end)).trimmed();
}

PartyObjects partyObjects(db::Connection& connection) {
    PartyObjects found;
    found.parties =
        exists(connection, "select 1 from rdb$relations where rdb$relation_name = ?", kPartyTable);
    found.payerAccounts = hasIndex(connection, kPayerAccountIndex);
    found.payeeAccounts = hasIndex(connection, kPayeeAccountIndex);
    return found;
}

std::vector<Party> partiesNamed(db::Connection& connection, PartySide side, const QString& prefix,
                                int limit) {
    db::Query q(connection);
    // The parties' key (kind, name in capitals) is the table's primary key: a range of it.
    q.setSql("select first " + std::to_string(kRankedParties) +
             " naziv, racun, poslednji, broj, "
             "iif(prethodni_poziv is null or poziv is distinct from prethodni_poziv, 1, 0) "
             "from stranka where vrsta = ? and kljuc starting with upper(?) "
             "order by poslednji desc");
    q.setParams({std::string(side == PartySide::Payer ? "P" : "R"), toUtf8(prefix.trimmed())});
    q.open();
    std::vector<Party> found;
    for (; !q.eof(); q.next())
        found.push_back({fromUtf8(q.text(0)), fromUtf8(q.text(1)), std::stoll(q.text(2)),
                         std::stoi(q.text(3)), q.text(4) == "1"});
    // The latest few as they came, then the most used; a stable sort keeps the more recent
    // of two parties used as often first.
    if (found.size() > kRecentFirst)
        std::stable_sort(found.begin() + kRecentFirst, found.end(),
                         [](const Party& a, const Party& b) { return a.orders > b.orders; });
    if (found.size() > static_cast<std::size_t>(limit))
        found.resize(static_cast<std::size_t>(limit));
    return found;
}

std::vector<Party> partiesWithAccount(db::Connection& connection, PartySide side,
                                      const QString& prefix, int limit) {
    db::Query q(connection);
    // Walked along the account's index: no more rows than asked for are read.
    const bool payer = side == PartySide::Payer;
    q.setSql("select first " + std::to_string(kAccountRows) +
             (payer
                  ? " pl_opis, pl_tr, id from virman where pl_tr starting with ? order by pl_tr"
                  : " pr_opis, pr_tr, id from virman where pr_tr starting with ? order by pr_tr"));
    q.setParams({toUtf8(prefix.trimmed())});
    q.open();
    std::vector<Party> found;
    std::set<QString> accounts;
    for (; !q.eof() && found.size() < static_cast<std::size_t>(limit); q.next()) {
        Party p{fromUtf8(q.text(0)), fromUtf8(q.text(1)), std::stoll(q.text(2))};
        if (p.firstLine().size() < 2 || p.firstLine() == u".")
            continue;
        if (accounts.insert(p.account).second)
            found.push_back(std::move(p));
    }
    return found;
}

std::optional<StoredOrder> storedOrder(db::Connection& connection, std::int64_t id) {
    db::Query q(connection);
    q.setSql("select * from virman where id = ?");
    q.setParams({id});
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return readOrder(q);
}

} // namespace orders
