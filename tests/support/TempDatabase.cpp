#include "TempDatabase.h"

#include "SystemFacts.h"
#include "db/Query.h"
#include "platform/Installation.h"
#include "platform/Paths.h"
#include "store/Schema.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

std::string systemClientLibrary() {
    // On Windows the build's own, beside the test programs, as an installed program has it.
    if (std::optional<std::string> own = platform::programClientLibrary())
        return *own;
    for (const char* candidate :
         {"/usr/lib/x86_64-linux-gnu/libfbclient.so.2",
          "/usr/lib/aarch64-linux-gnu/libfbclient.so.2", "/usr/lib/libfbclient.so.2"}) {
        if (fs::exists(candidate))
            return candidate;
    }
    throw std::runtime_error("The Firebird client library is not installed");
}

#ifdef _WIN32
namespace {

std::optional<std::string> passwordLine(const std::string& ini) {
    std::ifstream in(platform::fileSystemPath(ini), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("Password="))
            return line.substr(9);
    }
    return std::nullopt;
}

} // namespace
#endif

const std::optional<store::ConnectionSettings>& testServer() {
    static const std::optional<store::ConnectionSettings> server =
        []() -> std::optional<store::ConnectionSettings> {
        const char* named = std::getenv("TALUPEX_TEST_SERVER_INI");
        if (!named || !*named)
            return std::nullopt;
        const std::string ini = environmentPath(named);
        if (!fs::exists(platform::fileSystemPath(ini)))
            throw std::runtime_error("TALUPEX_TEST_SERVER_INI: no file " + ini);
        store::ConnectionSettings s = store::loadConnectionSettings(ini);
#ifdef _WIN32
        // The password rule sees no owner-only mode on Windows yet: the server's own file,
        // made for this run, is trusted for it here.
        if (s.password.empty() && s.warnings.size() == 1)
            if (std::optional<std::string> password = passwordLine(ini)) {
                s.password = *password;
                s.warnings.clear();
            }
#endif
        if (!s.warnings.empty() || s.host.empty() || s.database.empty() || s.password.empty())
            throw std::runtime_error("TALUPEX_TEST_SERVER_INI: " + ini +
                                     " needs Host, Database and a Password, mode 600");
        return s;
    }();
    return server;
}

std::string serverDatabaseBeside(const std::string& name) {
    const std::string& database = testServer().value().database;
    // The server's own form of a path, whatever this system's is.
    const std::size_t folderEnd = database.find_last_of("/\\");
    return database.substr(0, folderEnd == std::string::npos ? 0 : folderEnd + 1) + name + ".fdb";
}

CurrentDirectory::CurrentDirectory(const std::string& dir)
    : m_previous(platform::utf8Path(fs::current_path())) {
    fs::current_path(platform::fileSystemPath(dir));
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ec;
    fs::current_path(platform::fileSystemPath(m_previous), ec);
}

TempDir::TempDir(std::string_view label) {
    // A new folder under a name nobody has taken (create_directory fails on an existing one).
    std::random_device random;
    // UTF-8 throughout: on Windows narrow text would be read in another character set.
    std::string temp = platform::utf8Path(fs::temp_directory_path());
    if (temp.size() > 1 && (temp.back() == '/' || temp.back() == '\\'))
        temp.pop_back();
    const std::string base =
        temp + "/talupex-test-" + (label.empty() ? "" : std::string(label) + "-");
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        const std::string candidate = base + std::to_string(random() % 1000000000);
        std::error_code ec;
        if (fs::create_directory(platform::fileSystemPath(candidate), ec))
            m_path = candidate;
    }
    if (m_path.empty())
        throw std::runtime_error("Cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make read-only leftovers of a test removable again.
    const fs::path path = platform::fileSystemPath(m_path);
    for (auto it = fs::recursive_directory_iterator(path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

TempWorkingFolder::TempWorkingFolder(Schema schema, std::string_view characterSet,
                                     std::string_view folderLabel)
    : m_dir(folderLabel) {
    // The folder's client library, as init makes it (a program that brings its own needs none).
    if (!platform::programClientLibrary())
        fs::create_symlink(systemClientLibrary(),
                           m_dir.file(std::string(platform::clientLibraryName())));
    if (const auto& server = testServer()) {
        // One database per folder, beside the one the server's settings name.
        m_database = serverDatabaseBeside(
            platform::utf8Path(platform::fileSystemPath(m_dir.path()).filename()));
        const std::string ini = m_dir.file(store::kSettingsFileName);
        {
            std::ofstream out(platform::fileSystemPath(ini), std::ios::binary);
            // Before the password goes in.
            restrictToOwner(ini);
            out << "[firebird]\nHost=" << server->host << "\n";
            if (server->port != 0)
                out << "Port=" << server->port << "\n";
            out << "Database=" << m_database << "\nUser=" << server->user
                << "\nPassword=" << server->password << "\n";
        }
    } else {
        m_database = m_dir.file(store::kDatabaseFileName);
    }
    auto c = unattached();
    c->createDatabase(characterSet);
    if (schema == Schema::Orders)
        store::createSchema(*c);
}

// Members are destroyed after this body, so the database is dropped while the folder still exists.
TempWorkingFolder::~TempWorkingFolder() {
    if (!onServer())
        return; // the folder goes with its database
    try {
        unattached()->dropDatabase();
    } catch (const std::exception&) {
        // Still in use by a connection a test left open: the run's server folder goes at
        // the end of the run anyway.
    }
}

// Sets up a connection without opening it, because createDatabase() and dropDatabase() start from
// this state as well. The embedded defaults come first and the server's values replace them. The
// connection code page stays UTF8 whatever character set the database was created with.
std::unique_ptr<db::Connection> TempWorkingFolder::unattached() const {
    auto c = std::make_unique<db::Connection>();
    c->database = m_database;
    c->libraryLocation = systemClientLibrary();
    c->user = "SYSDBA";
    c->properties = {"codepage=UTF8"};
    if (const auto& server = testServer()) {
        c->hostName = server->host;
        c->port = server->port;
        c->user = server->user;
        c->password = server->password;
    }
    return c;
}

std::unique_ptr<db::Connection> TempWorkingFolder::connect() const {
    auto c = unattached();
    c->connect();
    return c;
}

void TempWorkingFolder::execute(std::string_view sql) const {
    connect()->executeDirect(sql);
}

// Both fragments go into the statement as they are, so text values must arrive already quoted.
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

std::string removeClientLibrary(const TempWorkingFolder& folder) {
    const std::string own = folder.file(std::string(platform::clientLibraryName()));
    fs::remove(platform::fileSystemPath(own));
    if (platform::programClientLibrary()) {
        const std::string ini = folder.file(store::kSettingsFileName);
        const bool existed = fs::exists(platform::fileSystemPath(ini));
        std::ofstream out(platform::fileSystemPath(ini), std::ios::binary | std::ios::app);
        out << (existed ? "" : "[firebird]\n") << "ClientLibrary=" << own << "\n";
    }
    return std::string(platform::clientLibraryName());
}

} // namespace testsupport
