#include "TempDatabase.h"

#include "db/Query.h"
#include "store/Schema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

std::string systemClientLibrary() {
    for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/libfbclient.so.2",
                                  "/usr/lib/aarch64-linux-gnu/libfbclient.so.2",
                                  "/usr/lib/libfbclient.so.2"}) {
        if (fs::exists(candidate))
            return candidate;
    }
    throw std::runtime_error("The Firebird client library is not installed");
}

CurrentDirectory::CurrentDirectory(const std::string& dir)
    : m_previous(fs::current_path().string()) {
    fs::current_path(dir);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ec;
    fs::current_path(m_previous, ec);
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "talupex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make read-only leftovers of a test removable again.
    for (auto it = fs::recursive_directory_iterator(m_path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

TempWorkingFolder::TempWorkingFolder(Schema schema, std::string_view characterSet) {
    fs::create_symlink(systemClientLibrary(), m_dir.file("libfbclient.so"));
    db::Connection c;
    c.database = databasePath();
    c.libraryLocation = systemClientLibrary();
    c.user = "SYSDBA";
    c.properties = {"codepage=UTF8"};
    c.createDatabase(characterSet);
    if (schema == Schema::Orders)
        store::createSchema(c);
}

std::unique_ptr<db::Connection> TempWorkingFolder::connect() const {
    auto c = std::make_unique<db::Connection>();
    c->database = databasePath();
    c->libraryLocation = systemClientLibrary();
    c->user = "SYSDBA";
    c->properties = {"codepage=UTF8"};
    c->connect();
    return c;
}

void TempWorkingFolder::execute(std::string_view sql) const { connect()->executeDirect(sql); }

void TempWorkingFolder::insertOrder(std::string_view columns, std::string_view values) const {
    execute("insert into virman (" + std::string(columns) + ") values (" + std::string(values) +
            ")");
}

std::string TempWorkingFolder::scalar(std::string_view sql) const {
    auto c = connect();
    db::Query q(*c);
    q.setSql(sql);
    q.open();
    return q.text(0);
}

} // namespace testsupport
