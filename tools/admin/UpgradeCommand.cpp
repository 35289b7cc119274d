// upgrade: adds to the working folder's database what older programs did not make.
#include "Commands.h"
#include "Interruption.h"
#include "Progress.h"
#include "WorkingFolder.h"
#include "db/Connection.h"
#include "store/Schema.h"

#include <iostream>

namespace admin {

int runUpgrade(Args args) {
    if (!args.empty())
        throw UsageError{"upgrade ne prima argumente"};
    db::Connection connection;
    connectWorkingFolder(connection);
    std::vector<std::string> added;
    {
        // Building the indexes and learning the parties read every order; a termination signal
        // cancels it and the database stays as it was.
        CancelOnTermination cancel(connection);
        Progress progress("Dopunjavam bazu");
        progress.tickWhileWaiting();
        throwIfInterrupted();
        added = store::upgradeSchema(connection);
    }
    throwIfInterrupted();
    connection.disconnect();
    if (added.empty()) {
        std::cout << "Baza je već potpuna; ništa nije menjano.\n";
        return 0;
    }
    for (const std::string& name : added)
        std::cout << store::addedObjectText(name) << '\n';
    return 0;
}

} // namespace admin
