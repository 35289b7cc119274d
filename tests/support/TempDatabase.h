#pragma once
// Scratch working folders with a real embedded Firebird database for tests.

#include "db/Connection.h"

#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

// The system's Firebird client library.
std::string systemClientLibrary();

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

// A temporary folder removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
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
// libfbclient.so in the folder.
class TempWorkingFolder {
public:
    explicit TempWorkingFolder(Schema schema = Schema::Orders,
                               std::string_view characterSet = "UTF8");
    const std::string& path() const { return m_dir.path(); }
    std::string file(std::string_view name) const { return m_dir.file(name); }
    std::string databasePath() const { return m_dir.file("talupex.fdb"); }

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
    TempDir m_dir;
};

} // namespace testsupport
