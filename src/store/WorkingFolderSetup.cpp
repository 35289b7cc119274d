/*
 * Makes a folder ready for the program: the directory, a link to the client library where one is
 * needed, a new database with its schema, and the templates. Refusals come first, before anything
 * is written. After that, what is made is registered in CreatedPaths, whose destructor deletes it
 * again if a later step throws; keep() at the very end cancels that. Databases, libraries and
 * templates already in the folder are left as they are.
 */
#include "store/WorkingFolderSetup.h"

#include "db/Connection.h"
#include "platform/AtomicFile.h"
#include "platform/Installation.h"
#include "platform/Paths.h"
#include "store/ConnectionSettings.h"
#include "store/Schema.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace store {

namespace {

// Everything one call made, so a failure can take it back and leave no half-made folder.
class CreatedPaths {
public:
    CreatedPaths() = default;
    // A copy would delete the same paths when it goes out of scope, even after keep() on the
    // original.
    CreatedPaths(const CreatedPaths&) = delete;
    CreatedPaths& operator=(const CreatedPaths&) = delete;
    ~CreatedPaths() {
        // Goes backwards so that the contents go before the folder made for them. For the library
        // link, remove_all deletes the link and not the library it points to.
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it) {
            std::error_code ec; // best effort: the original error is what the user needs
            fs::remove_all(*it, ec);
        }
    }
    void add(fs::path p) { m_paths.push_back(std::move(p)); }
    void keep() { m_paths.clear(); }

private:
    std::vector<fs::path> m_paths;
};

// Makes the folder and any missing parents; returns the topmost one it made.
fs::path makeFolder(const fs::path& dir) {
    fs::path topmost;
    // Climbs until it meets a folder that exists. With /a present and /a/b/c wanted, it passes
    // /a/b/c and /a/b, so topmost is /a/b and removing that undoes everything. If the folder was
    // already there, the result is empty and nothing is registered.
    for (fs::path p = dir; !p.empty() && !fs::exists(p); p = p.parent_path()) {
        topmost = p;
        // The root is its own parent, so without this the loop would never end when the root does
        // not exist.
        if (p == p.parent_path())
            break;
    }
    fs::create_directories(dir);
    return topmost;
}

int copyTemplates(const fs::path& dir, CreatedPaths& created) {
    const std::string from = platform::shippedTemplatesFolder();
    // No shipped templates is not an error; the folder is then prepared without them.
    if (from.empty())
        return 0;
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(platform::fileSystemPath(from))) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lrf")
            continue;
        const fs::path target = dir / entry.path().filename();
        // A file of that name is kept, even when it is a dangling link, so templates the user has
        // changed survive another run.
        if (fs::exists(fs::symlink_status(target)))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (in.bad())
            throw std::runtime_error("Šablon " + entry.path().string() + " ne može da se pročita.");
        // Registered before writing, so a copy that fails midway is removed too.
        created.add(target);
        platform::AtomicFile copy(target.string());
        copy.write(bytes);
        copy.commit();
        ++copied;
    }
    return copied;
}

} // namespace

PreparedFolder prepareWorkingFolder(const fs::path& dir, ExistingDatabase existing) {
    const fs::path database = dir / kDatabaseFileName;
    if (fs::exists(dir) && !fs::is_directory(dir))
        throw std::runtime_error(dir.string() + " postoji, a nije folder.");
    // symlink_status does not follow links, so a dangling link counts as a database and none is
    // created through it.
    const bool haveDatabase = fs::exists(fs::symlink_status(database));
    if (haveDatabase && existing == ExistingDatabase::Refuse)
        throw std::runtime_error("U folderu " + dir.string() +
                                 " već postoji baza talupex.fdb; init je ne menja.");
    // The folder's own library wins; else the program's own (Windows), which needs no link
    // and so no administrator; else the system's, linked into the folder.
    const fs::path link = dir / platform::clientLibraryName();
    std::string library = platform::utf8Path(link);
    std::string linkTarget;
    if (!fs::exists(fs::symlink_status(link))) {
        if (std::optional<std::string> program = platform::programClientLibrary())
            library = *program;
        else
            linkTarget = platform::requireSystemClientLibrary();
    }

    PreparedFolder result;
    CreatedPaths created;
    if (fs::path made = makeFolder(dir); !made.empty())
        created.add(made);
    if (!linkTarget.empty()) {
        created.add(link);
        fs::create_symlink(platform::fileSystemPath(linkTarget), link);
        result.libraryLinked = true;
    }
    result.clientLibrary = library;
    if (!haveDatabase) {
        // Lives in this inner block, so after an exception the connection is destroyed before
        // `created` deletes the database file.
        db::Connection connection;
        connection.database = platform::utf8Path(database);
        connection.libraryLocation = library;
        connection.user = "SYSDBA";
        connection.properties = {"codepage=UTF8"};
        created.add(database);
        connection.createDatabase("UTF8");
        createSchema(connection);
        connection.disconnect();
        result.databaseCreated = true;
    }
    result.templatesCopied = copyTemplates(dir, created);
    // Must stay the last step before the return: whatever throws after it would leave the new
    // files behind.
    created.keep();
    return result;
}

} // namespace store
