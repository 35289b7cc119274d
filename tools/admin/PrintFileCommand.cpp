// print-file [filter options]: writes virman.txt for the order list, as the window does.
#include "Commands.h"
#include "WorkingFolder.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "orders/Filter.h"
#include "platform/BatchCommand.h"
#include "platform/Paths.h"
#include "print/PrintFile.h"
#include "store/Schema.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

namespace admin {

namespace {

// The filter texts given on the command line; nullopt when no option was given.
std::optional<orders::FilterTexts> parseFilter(Args args) {
    std::optional<orders::FilterTexts> texts;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            throw UsageError{"opcija " + option + " traži vrednost"};
        if (!texts)
            texts.emplace();
        const std::string& value = args[i + 1];
        if (option == "--payer")
            texts->payer = value;
        else if (option == "--purpose")
            texts->purpose = value;
        else if (option == "--payee")
            texts->payee = value;
        else if (option == "--from")
            texts->from = value;
        else if (option == "--to")
            texts->to = value;
        else
            throw UsageError{"nepoznata opcija " + option};
    }
    if (texts) {
        texts->from = orders::strtobroj(texts->from);
        texts->to = orders::strtobroj(texts->to);
    }
    return texts;
}

} // namespace

int runPrintFile(Args args) {
    const std::optional<orders::FilterTexts> filter = parseFilter(args);
    db::Connection connection;
    connectWorkingFolder(connection);
    db::Query list(connection);
    if (filter) {
        orders::applyListQuery(list, orders::filteredQuery(*filter));
    } else {
        list.addSql(store::kOrderListSql);
        list.open();
    }
    // Written beside the target and renamed over it only when complete, so an error never
    // leaves a virman.txt that looks whole.
    const std::string target = platform::inCurrentDirectory(print::kPrintFileName);
    const std::string temporary =
        target + ".tmp-" + std::to_string(static_cast<long>(::getpid()));
    std::size_t records = 0;
    try {
        records = print::writePrintFile(list, temporary);
        if (std::rename(temporary.c_str(), target.c_str()) != 0)
            throw platform::IoError("Greška pri zameni datoteke " + target + ": " +
                                    std::strerror(errno));
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
    std::cout << "U " << target << " upisano naloga: " << records << ".\n";
    return 0;
}

} // namespace admin
