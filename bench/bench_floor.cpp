// The floors the window's figures are held against, in the current working folder:
// the same statements through Firebird's client API in a bare loop (no row store, no
// values decoded), and the print file's bytes in one buffered write.
//
//   bench_floor FLOOR [--runs K] [--prefix N] [--screen R]
//
// FLOOR: list-first, list-last (the unfiltered list to its first R rows, default 30, or
// to its last row), list-rest (from the first R rows to the last, in one run);
// filter-first:PATTERN, filter-last:PATTERN (the filtered list with PATTERN on the payer, "*" for
// none, range 0 to 999, by the plan its sample chooses); sort-first:FROM:TO (the range-only list
// scanned and sorted, as for a range that keeps few orders); add (insert, then list-first); delete
// (one delete by key); write:FILE (FILE's bytes in one write); drop-index (removes the list index,
// so the same orders can be measured as an older database holds them).
#include "BenchCommon.h"
#include "db/Connection.h"
#include "db/ConnectionImpl.h"
#include "db/Message.h"
#include "orders/Filter.h"
#include "orders/OrderList.h"
#include "store/ConnectionSettings.h"
#include "store/Schema.h"

#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace Firebird;

namespace {

// Runs `sql` and fetches up to `limit` rows (0: all); returns the rows fetched. With
// `screenAt`, notes when the first `screen` rows had arrived.
std::size_t fetchRows(db::detail::ConnectionImpl& c, IStatement* stmt,
                      const std::vector<db::Value>& params, std::size_t limit,
                      std::size_t screen = 0, bench::Clock::time_point* screenAt = nullptr) {
    db::detail::Status st(*c.client);
    db::detail::TransactionGuard tra(*c.client, c.startRead(st));
    std::vector<unsigned char> input;
    db::detail::MessageLayout in = db::detail::inputMessage(st, stmt, params, input);
    db::detail::MessageLayout out = db::detail::outputLayout(st, stmt);
    IResultSet* rs = stmt->openCursor(st.get(), tra.get(), in.metadata(),
                                      input.empty() ? nullptr : input.data(), out.metadata(), 0);
    std::vector<unsigned char> buffer(out.length());
    std::size_t rows = 0;
    if (screenAt)
        *screenAt = bench::Clock::now();
    while ((limit == 0 || rows < limit) &&
           rs->fetchNext(st.get(), buffer.data()) == IStatus::RESULT_OK)
        if (++rows == screen && screenAt)
            *screenAt = bench::Clock::now();
    rs->close(st.get());
    tra.commit(st);
    return rows;
}

IStatement* prepare(db::detail::ConnectionImpl& c, const std::string& sql) {
    db::detail::Status st(*c.client);
    db::detail::TransactionGuard tra(*c.client, c.startRead(st));
    IStatement* stmt = c.prepare(st, tra.get(), sql).release();
    tra.commit(st);
    return stmt;
}

void execute(db::detail::ConnectionImpl& c, IStatement* stmt,
             const std::vector<db::Value>& params) {
    db::detail::Status st(*c.client);
    db::detail::TransactionGuard tra(*c.client, c.startWrite(st));
    std::vector<unsigned char> input;
    db::detail::MessageLayout in = db::detail::inputMessage(st, stmt, params, input);
    stmt->execute(st.get(), tra.get(), in.metadata(), input.empty() ? nullptr : input.data(),
                  nullptr, nullptr);
    tra.commit(st);
}

// Attaches with the client API alone, as the settings say, so the floor owes nothing to
// our own connection class.
void attachBare(db::detail::ConnectionImpl& c, const db::Connection& settings) {
    db::Client& client = db::Client::forLibrary(settings.libraryLocation);
    db::detail::Status st(client);
    db::detail::Disposed<IXpbBuilder> dpb(
        client.util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(st.get(), isc_dpb_user_name, settings.user.c_str());
    if (!settings.password.empty())
        dpb->insertString(st.get(), isc_dpb_password, settings.password.c_str());
    dpb->insertString(st.get(), isc_dpb_lc_ctype, settings.characterSet().c_str());
    const std::string target = settings.connectionString();
    c.attachment.reset(client.provider()->attachDatabase(
        st.get(), target.c_str(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get())));
    c.client = &client;
}

} // namespace

int main(int argc, char** argv) try {
    std::string floor;
    int runs = 5;
    long prefix = 0;
    std::size_t screen = 30;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--prefix" && i + 1 < argc)
            prefix = std::atol(argv[++i]);
        else if (a == "--screen" && i + 1 < argc)
            screen = static_cast<std::size_t>(std::atol(argv[++i]));
        else
            floor = a;
    }

    if (floor.rfind("write:", 0) == 0) {
        const std::string path = floor.substr(6);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        double ms = bench::medianMs(runs, {}, [&] { bench::writeAtOnce(path + ".floor", bytes); });
        std::remove((path + ".floor").c_str());
        bench::result(floor, ms, "bytes=" + std::to_string(bytes.size()));
        return 0;
    }

    db::Connection connection;
    store::ConfigureConnection(connection, store::loadConnectionSettings());
    if (floor == "drop-index") {
        const bool had = store::hasListIndex(connection);
        auto start = bench::Clock::now();
        if (had)
            connection.executeDirect("drop index " + std::string(store::kListIndexName));
        bench::result(floor, bench::msSince(start), had ? "dropped" : "none");
        return 0;
    }
    db::detail::ConnectionImpl c;
    attachBare(c, connection);

    std::string listSql(orders::kOrderListSql);
    if (prefix > 0)
        listSql.replace(0, 6, "select first " + std::to_string(prefix));
    // The statement text exactly as the window sends it: lines ended by CR LF.
    auto asSent = [](const std::string& line) { return line + "\r\n"; };
    IStatement* list = prepare(c, asSent(listSql));

    std::size_t rows = 0;
    double ms = 0;
    if (floor == "list-first" || floor == "list-last") {
        std::size_t limit = floor == "list-first" ? screen : 0;
        ms = bench::medianMs(runs, {}, [&] { rows = fetchRows(c, list, {}, limit); });
    } else if (floor == "list-rest") {
        // From the first screen of rows to the last row, within one run of the statement:
        // what is left once a list is open and shown.
        std::vector<double> rests;
        for (int i = 0; i < runs; ++i) {
            bench::Clock::time_point screenAt;
            rows = fetchRows(c, list, {}, 0, screen, &screenAt);
            rests.push_back(bench::msSince(screenAt));
        }
        ms = bench::median(rests);
    } else if (floor.rfind("filter-first:", 0) == 0 || floor.rfind("filter-last:", 0) == 0) {
        const bool first = floor.rfind("filter-first:", 0) == 0;
        orders::FilterTexts texts;
        texts.payer = floor.substr(floor.find(':') + 1);
        const orders::ListQuery q = orders::filteredQuery(texts);
        // The statement the window's list opens with: the plan the filter's sample chooses.
        if (!connection.connected())
            connection.connect();
        const bool few = orders::sampleKeepsFew(connection, q);
        IStatement* stmt = prepare(c, asSent(few ? q.fewOrdersSql : q.sql));
        ms = bench::medianMs(runs, {},
                             [&] { rows = fetchRows(c, stmt, q.params, first ? screen : 0); });
        stmt->release();
    } else if (floor.rfind("sort-first:", 0) == 0) {
        const std::string range = floor.substr(11);
        orders::FilterTexts texts;
        texts.from = range.substr(0, range.find(':'));
        texts.to = range.substr(range.find(':') + 1);
        orders::ListQuery q = orders::filteredQuery(texts);
        IStatement* stmt = prepare(c, asSent(q.fewOrdersSql));
        ms = bench::medianMs(runs, {}, [&] { rows = fetchRows(c, stmt, q.params, screen); });
        stmt->release();
    } else if (floor == "add") {
        IStatement* insert = prepare(c, "insert into virman (pl_tr) values ('')");
        ms = bench::medianMs(runs, {}, [&] {
            execute(c, insert, {});
            rows = fetchRows(c, list, {}, screen);
        });
        insert->release();
    } else if (floor == "delete") {
        IStatement* ids = prepare(c, "select first " + std::to_string(runs) + " id from virman");
        std::vector<db::Value> found;
        {
            db::detail::Status st(*c.client);
            db::detail::TransactionGuard tra(*c.client, c.startRead(st));
            db::detail::MessageLayout out = db::detail::outputLayout(st, ids);
            IResultSet* rs =
                ids->openCursor(st.get(), tra.get(), nullptr, nullptr, out.metadata(), 0);
            std::vector<unsigned char> buffer(out.length());
            while (rs->fetchNext(st.get(), buffer.data()) == IStatus::RESULT_OK)
                found.push_back(db::detail::decode(out.slots().front(), buffer.data(), {}));
            rs->close(st.get());
            tra.commit(st);
        }
        ids->release();
        IStatement* del = prepare(c, "delete from virman where id = ?");
        std::size_t next = 0;
        ms = bench::medianMs(static_cast<int>(found.size()), {},
                             [&] { execute(c, del, {found[next++]}); });
        rows = found.size();
        del->release();
    } else {
        std::cerr << "bench_floor: unknown floor '" << floor << "'\n";
        return 2;
    }
    list->release();
    bench::result(floor, ms, "rows=" + std::to_string(rows));
    return 0;
} catch (const std::exception& e) {
    std::cerr << "bench_floor: " << e.what() << '\n';
    return 1;
}
