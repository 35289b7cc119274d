// demo N: adds N sample orders to the working folder's database.
#include "Commands.h"
#include "DemoOrders.h"
#include "Interruption.h"
#include "Progress.h"
#include "WorkingFolder.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <charconv>
#include <iostream>

namespace admin {

namespace {

constexpr std::int64_t kMaxOrders = 100'000'000;

std::int64_t parseCount(const std::string& text) {
    std::int64_t n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > kMaxOrders)
        throw UsageError{"broj naloga mora biti ceo broj od 1 do " + std::to_string(kMaxOrders) +
                         ", a dato je \"" + text + "\""};
    return n;
}

} // namespace

int runDemo(Args args) {
    if (args.size() != 1)
        throw UsageError{"navedite koliko naloga treba dodati"};
    const std::int64_t count = parseCount(args[0]);
    db::Connection connection;
    connectWorkingFolder(connection);
    // A second run goes on with the sample sequence where the orders already there end.
    std::int64_t first = 0;
    {
        db::Query existing(connection);
        existing.setSql("select count(*) from virman");
        existing.open();
        first = std::get<std::int64_t>(existing.value(0));
    }
    {
        // One statement: the server loops, and everything lands in one transaction, so
        // forced writes cost one sync of each page at the commit, not one per order. An
        // interruption cancels it and leaves none of the new orders.
        CancelOnTermination cancel(connection);
        Progress progress("Dodajem " + std::to_string(count) + " naloga");
        progress.tickWhileWaiting();
        throwIfInterrupted();
        connection.executeDirect(demoOrdersStatement(first, count));
    }
    throwIfInterrupted();
    connection.disconnect();
    std::cout << "Dodato naloga: " << count << ".\n";
    return 0;
}

} // namespace admin
