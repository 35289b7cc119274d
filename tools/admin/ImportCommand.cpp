// import FILE.csv [--encoding utf-8|windows-1250]: orders from CSV into the working folder's
// database, all or none. Every bad row (the first thousand, then their count) goes to
// standard error with its row, column and reason; the exit status is 1.
#include "Commands.h"
#include "Interruption.h"
#include "Progress.h"
#include "WorkingFolder.h"
#include "db/Connection.h"
#include "exchange/CsvIn.h"

#include <iostream>
#include <string>
#include <vector>

namespace admin {

namespace {

exchange::CsvEncoding encodingNamed(const std::string& name) {
    if (name == "utf-8")
        return exchange::CsvEncoding::Utf8;
    if (name == "windows-1250")
        return exchange::CsvEncoding::CodePage1250;
    throw UsageError{"--encoding je utf-8 ili windows-1250"};
}

} // namespace

int runImport(Args args) {
    exchange::ImportOptions options;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--encoding") {
            files.push_back(args[i]);
        } else if (i + 1 < args.size()) {
            options.encoding = encodingNamed(args[++i]);
        } else {
            throw UsageError{"opcija --encoding traži vrednost"};
        }
    }
    if (files.size() != 1)
        throw UsageError{files.empty() ? "nedostaje CSV datoteka" : "višak argumenata"};
    const std::string& file = files[0];
    db::Connection connection;
    configureWorkingFolder(connection);
    // A small page cache: an interrupted import's rollback writes the cache's changed pages,
    // each synchronously, and with the default cache that takes many seconds.
    connection.pageBuffers = 64;
    connection.connect();
    const CancelOnTermination cancel(connection);
    std::size_t count = 0;
    try {
        Progress progress("Čitam " + file);
        exchange::ImportProgress& report = options.progress;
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
        count = exchange::importCsv(connection, file, options);
    } catch (const exchange::ImportRefused& refused) {
        for (const exchange::ImportProblem& p : refused.problems())
            std::cerr << p.text().toStdString() << '\n';
        if (refused.count() > refused.problems().size())
            std::cerr << "… i još " << refused.count() - refused.problems().size() << '\n';
        std::cerr << "talupex-admin import: " << refused.what() << '\n';
        return 1;
    }
    std::cout << "Iz " << file << " uvezeno naloga: " << count << ".\n";
    return 0;
}

} // namespace admin
