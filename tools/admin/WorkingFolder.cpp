/*
 * Prepares a database connection in three stages, each function calling the one before it, so a
 * caller chooses how far to go: catalogues only, settings applied as well, or fully connected.
 */
#include "WorkingFolder.h"

#include "db/Connection.h"
#include "payments/Catalogues.h"
#include "platform/Paths.h"
#include "store/ConnectionSettings.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace admin {

void useCatalogues() {
    for (const QString& warning :
         payments::loadCatalogues(QString::fromStdString(platform::currentDirectory())))
        std::cerr << warning.toStdString() << '\n';
}

void configureWorkingFolder(db::Connection& connection) {
    useCatalogues();
    const store::ConnectionSettings settings = store::loadConnectionSettings();
    for (const std::string& warning : settings.warnings)
        std::cerr << warning << '\n';
    // An empty host means the embedded engine, so the database file must already be here; with a
    // host set, the file test is skipped. Throwing at this point leaves the connection without
    // settings.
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
