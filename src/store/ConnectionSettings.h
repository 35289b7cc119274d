#pragma once
// Connection settings and the one routine that applies them to a connection.

#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace store {

// What connection.ini (optional, in the current directory) may set. Without Host the
// database is talupex.fdb in the current directory, opened embedded.
struct ConnectionSettings {
    std::string user = "SYSDBA";
    std::string password; // only from a file its owner alone can read
    std::string host;     // empty: embedded
    int port = 0;
    std::string database;      // on a server: a path or alias there
    std::string clientLibrary; // empty: see clientLibraryLocation
    int connectTimeout = 5;    // seconds a server has to answer before we give up
    // Why something in the file was not used, in the program's language; shown once.
    std::vector<std::string> warnings;
    // Set when connection.ini exists but cannot be read: then no connection is made at
    // all, since the local database is not the one the file may name.
    std::string unusable;
};

inline constexpr const char* kSettingsFileName = "connection.ini";
inline constexpr const char* kDatabaseFileName = "talupex.fdb";

// Reads connection.ini from the current directory; a missing file gives the defaults.
// Never throws for the file's content: what cannot be used lands in `warnings`.
ConnectionSettings loadConnectionSettings();
// Same, from an explicit file (for the admin tool and tests).
ConnectionSettings loadConnectionSettings(const std::string& path);

// Says that the server the settings name cannot be reached: host and port, never the
// password.
std::string unreachableServerText(const ConnectionSettings& settings);

// The client library a connection from `folder` loads: ClientLibrary of the settings, else
// the folder's own (under the platform's name), else the one the program brings with it
// (on Windows, installed beside it), else the folder's name for it, which a failed load
// then names.
std::string clientLibraryLocation(const ConnectionSettings& settings, const std::string& folder);

// Sets up one connection: appends "codepage=UTF8" to its property lines (also when an
// equal line is there), then database and client library paths built from the current
// directory at this moment, password, user, protocol and connect timeout. Never connects.
// With unusable settings the connection names no database, so it cannot attach anywhere.
void ConfigureConnection(db::Connection& connection, const ConnectionSettings& settings);

} // namespace store
