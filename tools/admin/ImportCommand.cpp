// import FILE.csv: orders from CSV into the working folder's database, all or none. Every
// bad row (the first thousand, then their count) goes to standard error with its line,
// column and reason; the exit status is 1.
#include "Commands.h"
#include "Interruption.h"
#include "Progress.h"
#include "WorkingFolder.h"
#include "db/Connection.h"
#include "exchange/CsvIn.h"

#include <iostream>

namespace admin {

int runImport(Args args) {
    if (args.size() != 1)
        throw UsageError{args.empty() ? "nedostaje CSV datoteka" : "višak argumenata"};
    db::Connection connection;
    configureWorkingFolder(connection);
    // A small page cache: an interrupted import's rollback writes the cache's changed pages,
    // each synchronously, and with the default cache that takes many seconds.
    connection.pageBuffers = 64;
    connection.connect();
    const CancelOnTermination cancel(connection);
    std::size_t count = 0;
    try {
        Progress progress("Čitam " + args[0]);
        exchange::ImportProgress report;
        report.checked = [&](std::size_t done) {
            throwIfInterrupted();
            progress.update(static_cast<std::int64_t>(done));
        };
        bool storing = false;
        report.stored = [&](std::size_t done, std::size_t total) {
            throwIfInterrupted();
            if (!storing) {
                storing = true;
                progress.restart("Upisujem naloge", static_cast<std::int64_t>(total));
            }
            progress.update(static_cast<std::int64_t>(done));
        };
        count = exchange::importCsv(connection, args[0], report);
    } catch (const exchange::ImportRefused& refused) {
        for (const exchange::ImportProblem& p : refused.problems())
            std::cerr << p.text().toStdString() << '\n';
        if (refused.count() > refused.problems().size())
            std::cerr << "… i još " << refused.count() - refused.problems().size() << '\n';
        std::cerr << "talupex-admin import: " << refused.what() << '\n';
        return 1;
    }
    std::cout << "Iz " << args[0] << " uvezeno naloga: " << count << ".\n";
    return 0;
}

} // namespace admin
