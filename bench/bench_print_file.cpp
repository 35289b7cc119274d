// How long writing the print file takes for a whole order list, next to its two floors:
// reading the same rows without writing, and writing the same bytes in one plain write.
//
//   bench_print_file FOLDER          a working folder with orders (talupex.fdb there)
//   bench_print_file --orders N      prepares a scratch folder with N sample orders
//   [--runs K]                       runs per figure (default 5); medians are printed
#include "BenchCommon.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "orders/Filter.h"
#include "orders/OrderColumns.h"
#include "orders/StoredOrder.h"
#include "print/PrintFile.h"
#include "store/ConnectionSettings.h"
#include "text/Formats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Runs the admin program in a child process whose working folder is `folder` and waits for it,
// throwing unless it exits with 0. `args` needs at least the subcommand: the program path goes in
// front of it, so args[1] is what the error names. It is taken by value because argv points into
// these strings, which must stay put until the exec.
void runAdmin(const std::string& folder, std::vector<std::string> args) {
    args.insert(args.begin(), TALUPEX_ADMIN);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only the child changes folder. If chdir or execv fails it leaves with 127, which the
        // parent sees as a failure; _exit skips the exit handlers and stream buffers copied from
        // the parent.
        if (::chdir(folder.c_str()) == 0)
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // The order matters: the status is looked at only once waitpid has returned this child, and
    // its exit code only if it exited by itself, so death by a signal also counts as failure.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        throw std::runtime_error("talupex-admin " + args[1] + " failed");
}

// `runs` must be at least 1, which main ensures. For an even count this is the upper of the two
// middle times: with 4 runs, index 2, the third smallest.
double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Executes the statement anew, so both timed figures that call this include opening the list as
// well as walking it.
void openList(db::Query& list) {
    list.close();
    list.clearSql();
    list.addSql(orders::kOrderListSql);
    list.open();
}

std::size_t readRows(db::Query& list) {
    openList(list);
    std::size_t rows = 0, bytes = 0;
    list.first();
    if (list.eof())
        return 0;
    // Built once, after the list is known to have a row, and reused for every row.
    const orders::OrderColumns c(list);
    for (; !list.eof(); list.next(), ++rows) {
        const orders::StoredOrder o = orders::readOrder(list, c);
        for (const QString* text : {&o.payer, &o.payerAccount, &o.payerModel, &o.payerReference,
                                    &o.paymentCode, &o.currency, &o.payee, &o.payeeAccount,
                                    &o.payeeModel, &o.payeeReference, &o.purpose, &o.place})
            bytes += static_cast<std::size_t>(text->size());
        // With the twelve texts above, the amount and the date make up the 14 values of the
        // printed figure.
        bytes += static_cast<std::size_t>(o.amountHundredths != 0) + (o.valueDate ? 1u : 0u);
    }
    return rows + (bytes == 0 ? 1 : 0); // keeps the reads from being optimised away
}

} // namespace

int main(int argc, char** argv) try {
    std::string folder;
    long orders = 0;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--orders" && i + 1 < argc)
            orders = std::stol(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::stoi(argv[++i]));
        else
            folder = a;
    }
    // A folder on the command line wins: --orders then has no effect. Without one, 100000 orders
    // are made unless a positive number was given.
    bool scratch = folder.empty();
    if (scratch) {
        if (orders <= 0)
            orders = 100000;
        // mkdtemp replaces the X's in place, so the string must be writable and holds the real
        // name afterwards.
        std::string pattern = (fs::temp_directory_path() / "talupex-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch folder");
        folder = pattern;
        std::cout << "preparing " << orders << " orders in " << folder << " ..." << std::endl;
        runAdmin(folder, {"init"});
        runAdmin(folder, {"demo", std::to_string(orders)});
    }
    fs::current_path(folder);

    text::useProgramFormats();

    const std::string out = (fs::path(folder) / "virman-bench.txt").string();
    std::size_t records = 0, rows = 0;
    double printMs = 0, readMs = 0, plainMs = 0;
    std::string bytes;
    {
        // The query and connection end with this block, before the scratch folder and the database
        // in it are removed.
        db::Connection connection;
        store::ConfigureConnection(connection, store::loadConnectionSettings());
        connection.connect();
        db::Query list(connection);
        printMs = medianMs(runs, [&] {
            openList(list);
            records = print::writePrintFile(list, out);
        });
        readMs = medianMs(runs, [&] { rows = readRows(list); });
        // Read back untimed from the last print run, so the plain write below puts exactly the
        // same bytes into the same path.
        std::ifstream in(out, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        plainMs = medianMs(runs, [&] { bench::writeAtOnce(out, bytes); });
    }
    fs::remove(out);
    // A folder given by the user is kept; only the bench's own output file is removed from it.
    if (scratch)
        fs::remove_all(folder);

    const double mb = static_cast<double>(bytes.size()) / 1e6;
    std::printf("orders %zu (rows read %zu), print file %.1f MB, median of %d runs\n", records,
                rows, mb, runs);
    // For example, 100000 records and 30 MB in 500 ms give 5.00 us/order and 60.0 MB/s. An empty
    // list prints 0 per order instead of dividing by zero.
    std::printf(
        "  print file (list walk + records + write)  %9.1f ms  %7.2f us/order  %7.1f MB/s\n",
        printMs, records ? 1000.0 * printMs / static_cast<double>(records) : 0.0,
        mb / (printMs / 1000.0));
    std::printf("  rows alone (list walk + the 14 values)    %9.1f ms  %7.2f us/order\n", readMs,
                rows ? 1000.0 * readMs / static_cast<double>(rows) : 0.0);
    std::printf("  same bytes, one plain write              %9.1f ms  %7.1f MB/s\n", plainMs,
                mb / (plainMs / 1000.0));
    return 0;
} catch (const std::exception& e) {
    std::cerr << "bench_print_file: " << e.what() << '\n';
    return 1;
}
