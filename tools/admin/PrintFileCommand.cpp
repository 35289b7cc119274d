// print-file [filter options]: writes virman.txt for the order list, as the window does.
#include "Commands.h"
#include "OrderList.h"
#include "WorkingFolder.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "platform/BatchCommand.h"
#include "platform/Paths.h"
#include "print/PrintFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace admin {

int runPrintFile(Args args) {
    const std::optional<orders::FilterTexts> filter = parseFilterOptions(args);
    db::Connection connection;
    connectWorkingFolder(connection);
    db::Query list(connection);
    openOrderList(list, filter);
    // Written beside the target and renamed over it only when complete, so an error never
    // leaves a virman.txt that looks whole.
    const std::string target = platform::inCurrentDirectory(print::kPrintFileName);
    const std::string temporary = target + ".tmp-" + std::to_string(static_cast<long>(::getpid()));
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
