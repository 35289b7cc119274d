#pragma once
// Scratch working folders with a real embedded Firebird database for tests.

#include "db/Connection.h"
#include "store/ConnectionSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// The system's Firebird client library.
std::string systemClientLibrary();

// The Firebird server the tests use instead of the embedded engine: the connection.ini
// named by TALUPEX_TEST_SERVER_INI (Host, Port, User, Password; Database names a file in
// the folder where the tests create theirs). Empty without that variable.
const std::optional<store::ConnectionSettings>& testServer();
inline bool onServer() {
    return testServer().has_value();
}
// The path on the test server of a database `name`.fdb beside the one its settings name.
std::string serverDatabaseBeside(const std::string& name);

// Makes `dir` the current directory until destruction.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& dir);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::string m_previous;
};

// A temporary folder removed with everything in it at destruction. `label` goes into its
// name (e.g. "Računi", to try a folder named in Serbian).
class TempDir {
public:
    explicit TempDir(std::string_view label = {});
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

enum class Schema { None, Orders };

// A working folder as the admin tool prepares it: talupex.fdb (default character set
// UTF8, the orders schema unless Schema::None) and the client library reachable as
// libfbclient.so in the folder. With a test server, the database is a new one on the
// server instead, named by a connection.ini (mode 600) in the folder, and dropped at the end.
class TempWorkingFolder {
public:
    explicit TempWorkingFolder(Schema schema = Schema::Orders,
                               std::string_view characterSet = "UTF8",
                               std::string_view folderLabel = {});
    ~TempWorkingFolder();
    TempWorkingFolder(const TempWorkingFolder&) = delete;
    TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;
    const std::string& path() const { return m_dir.path(); }
    std::string file(std::string_view name) const { return m_dir.file(name); }
    // The local file, or the database's path on the server.
    std::string databasePath() const { return m_database; }

    // A fresh connection to the folder's database, already attached.
    std::unique_ptr<db::Connection> connect() const;
    // Runs statements on a connection of its own.
    void execute(std::string_view sql) const;
    // Inserts an order: the columns and values as SQL fragments, e.g.
    // insertOrder("sifkom, pl_opis", "'10', 'Petar'").
    void insertOrder(std::string_view columns, std::string_view values) const;
    // Runs a one-value query and returns its text.
    std::string scalar(std::string_view sql) const;

private:
    std::unique_ptr<db::Connection> unattached() const;

    TempDir m_dir;
    std::string m_database;
};

// Leaves the folder's connections without a client library: the folder's own removed, and
// where the program would then use its own (Windows), ClientLibrary in connection.ini naming
// the missing one instead. Returns that name as the program's error shows it.
std::string removeClientLibrary(const TempWorkingFolder& folder);

} // namespace testsupport
