// init [FOLDER]: a new working folder with talupex.fdb, the client library and templates.
#include "Commands.h"
#include "db/Connection.h"
#include "platform/Installation.h"
#include "platform/Paths.h"
#include "platform/Terminal.h"
#include "store/ConnectionSettings.h"
#include "store/Schema.h"
#include "store/WorkingFolderSetup.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace admin {

namespace {

// init --host HOST[/PORT] --database PATH: the database on a server, with the same schema.
// Credentials come from connection.ini in the current directory (password honoured only
// from a file its owner alone can read) or else from standard input; nothing is written.
int initOnServer(Args args) {
    std::string host, database;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--host" || a == "--database") && i + 1 < args.size())
            (a == "--host" ? host : database) = args[++i];
        else
            throw UsageError{"nepoznat ili nepotpun argument \"" + a + "\""};
    }
    if (host.empty() || database.empty())
        throw UsageError{"za server navedite i --host i --database"};

    db::Connection connection;
    if (auto slash = host.rfind('/'); slash != std::string::npos) {
        try {
            connection.port = std::stoi(host.substr(slash + 1));
        } catch (const std::exception&) {
            throw UsageError{"port u --host mora biti broj"};
        }
        host.resize(slash);
    }
    connection.hostName = host;
    connection.database = database;
    connection.properties = {"codepage=UTF8"};

    store::ConnectionSettings settings = store::loadConnectionSettings();
    for (const std::string& warning : settings.warnings)
        std::cerr << warning << '\n';
    connection.connectTimeout = settings.connectTimeout;
    if (!settings.clientLibrary.empty())
        connection.libraryLocation = settings.clientLibrary;
    else if (std::optional<std::string> program = platform::programClientLibrary())
        connection.libraryLocation = *program;
    else
        connection.libraryLocation = platform::requireSystemClientLibrary();
    if (!settings.password.empty()) {
        connection.user = settings.user;
        connection.password = settings.password;
    } else {
        connection.user = platform::readLine("Korisnik na serveru: ", false);
        connection.password = platform::readLine("Lozinka: ", true);
        if (connection.user.empty())
            connection.user = "SYSDBA";
    }

    connection.createDatabase("UTF8");
    try {
        store::createSchema(connection);
        connection.disconnect();
    } catch (...) {
        try {
            connection.dropDatabase(); // no half-made database stays behind
        } catch (...) {
            // The schema error is what the user needs to see.
        }
        throw;
    }
    std::cout << "Baza " << connection.connectionString()
              << " je napravljena na serveru, sa šemom. Na svakom radnom mestu u connection.ini "
                 "upišite Host, Port i Database.\n";
    return 0;
}

} // namespace

int runInit(Args args) {
    if (!args.empty() && args[0].starts_with("--"))
        return initOnServer(args);
    if (args.size() > 1)
        throw UsageError{"navedite najviše jedan folder"};
    fs::path dir =
        (args.empty() ? fs::current_path() : fs::absolute(platform::fileSystemPath(args[0])))
            .lexically_normal();
    if (!dir.has_filename() && dir.has_parent_path())
        dir = dir.parent_path(); // "folder/" and "folder/." name the folder itself
    const store::PreparedFolder made =
        store::prepareWorkingFolder(dir, store::ExistingDatabase::Refuse);
    const int templates = made.templatesCopied;
    std::cout << "Radni folder " << platform::utf8Path(dir) << " je spreman: talupex.fdb";
    // A folder that uses the program's own library has none of its own to name.
    if (made.clientLibrary == platform::utf8Path(dir / platform::clientLibraryName()))
        std::cout << ", " << platform::clientLibraryName();
    if (templates > 0)
        std::cout << ", šabloni: " << templates;
    std::cout << ".\n";
    return 0;
}

} // namespace admin
