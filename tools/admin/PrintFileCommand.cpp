// print-file [filter options]: writes virman.txt for the order list, as the window does.
#include "Commands.h"
#include "Interruption.h"
#include "ListOptions.h"
#include "Progress.h"
#include "db/Query.h"
#include "platform/Paths.h"
#include "print/PrintFile.h"

#include <iostream>

namespace admin {

int runPrintFile(Args args) {
    // Parsed before the list is built, so wrong options fail without connecting to the database.
    const std::optional<orders::FilterTexts> filter = parseFilterOptions(args);
    WorkingList working(filter);
    db::Query& list = working.query();
    // A signal that came while the list was opening stops the command here, before the print file
    // is begun.
    throwIfInterrupted();
    const std::string target = platform::inCurrentDirectory(print::kPrintFileName);
    std::size_t records = 0;
    {
        // The inner scope clears the progress line before the summary is printed. `fetched` is
        // declared last and so goes first, leaving the list while `progress` still exists.
        Progress progress("Upisujem naloge u " + std::string(print::kPrintFileName));
        FetchProgress fetched(list, progress);
        records = print::writePrintFile(list, target);
    }
    std::cout << "U " << target << " upisano naloga: " << records << ".\n";
    return 0;
}

} // namespace admin
