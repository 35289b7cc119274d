#include "WorkingFolder.h"

#include "db/Connection.h"
#include "platform/Paths.h"
#include "store/ConnectionSettings.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace admin {

void configureWorkingFolder(db::Connection& connection) {
    const store::ConnectionSettings settings = store::loadConnectionSettings();
    for (const std::string& warning : settings.warnings)
        std::cerr << warning << '\n';
    if (settings.host.empty() && !std::filesystem::exists(platform::fileSystemPath(
                                     platform::inCurrentDirectory(store::kDatabaseFileName))))
        throw std::runtime_error("U folderu " + platform::currentDirectory() +
                                 " nema baze talupex.fdb. Pripremite ga komandom "
                                 "\"talupex-admin init\".");
    store::ConfigureConnection(connection, settings);
}

void connectWorkingFolder(db::Connection& connection) {
    configureWorkingFolder(connection);
    connection.connect();
}

} // namespace admin
