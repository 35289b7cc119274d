// init [FOLDER]: a new working folder with talupex.fdb, the client library and templates.
#include "Commands.h"
#include "db/Connection.h"
#include "platform/Paths.h"
#include "store/ConnectionSettings.h"
#include "store/Schema.h"

#include <dlfcn.h>
#include <filesystem>
#include <glob.h>
#include <iostream>
#include <link.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace admin {

namespace {

// Everything init made, so a failure can take it back and leave no half-made folder.
class CreatedPaths {
public:
    void add(fs::path p) { m_paths.push_back(std::move(p)); }
    void undo() noexcept {
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it) {
            std::error_code ec; // best effort: the original error is what the user needs
            fs::remove_all(*it, ec);
        }
        m_paths.clear();
    }

private:
    std::vector<fs::path> m_paths;
};

std::string systemClientLibrary() {
    glob_t found{};
    std::string path;
    if (::glob("/usr/lib/*/libfbclient.so.2", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[0];
    ::globfree(&found);
    for (const char* candidate : {"/usr/lib64/libfbclient.so.2", "/usr/lib/libfbclient.so.2",
                                  "/usr/local/lib/libfbclient.so.2"})
        if (path.empty() && fs::exists(candidate))
            path = candidate;
    if (path.empty()) {
        // Anywhere else the dynamic linker knows it.
        if (void* handle = ::dlopen("libfbclient.so.2", RTLD_LAZY | RTLD_LOCAL)) {
            link_map* map = nullptr;
            if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
                path = map->l_name;
            ::dlclose(handle);
        }
    }
    if (path.empty())
        throw std::runtime_error("Firebird klijentska biblioteka (libfbclient.so.2) nije "
                                 "instalirana. Instalirajte paket libfbclient2.");
    return path;
}

fs::path executableDirectory() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// Installed templates beside the program win over the source tree's.
fs::path templateFolder() {
    std::vector<fs::path> candidates;
    if (fs::path exe = executableDirectory(); !exe.empty())
        candidates.push_back(exe / ".." / "share" / "talupex" / "templates");
    candidates.emplace_back(TALUPEX_SOURCE_TEMPLATES);
    for (const fs::path& c : candidates)
        if (fs::is_directory(c))
            return c;
    return {};
}

// Makes the folder and any missing parents; returns the topmost one it made.
fs::path makeFolder(const fs::path& dir) {
    fs::path topmost;
    for (fs::path p = dir; !p.empty() && !fs::exists(p); p = p.parent_path()) {
        topmost = p;
        if (p == p.parent_path())
            break;
    }
    fs::create_directories(dir);
    return topmost;
}

int copyTemplates(const fs::path& dir, CreatedPaths& created) {
    const fs::path from = templateFolder();
    if (from.empty())
        return 0;
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lrf")
            continue;
        const fs::path target = dir / entry.path().filename();
        if (fs::exists(target))
            continue;
        fs::copy_file(entry.path(), target);
        created.add(target);
        ++copied;
    }
    return copied;
}

// One line from standard input; without echo when it is a terminal (for the password).
std::string readLine(const char* prompt, bool secret) {
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    if (terminal)
        std::cerr << prompt << std::flush;
    termios saved{};
    const bool hide = secret && terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (hide) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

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
    connection.libraryLocation =
        settings.clientLibrary.empty() ? systemClientLibrary() : settings.clientLibrary;
    if (!settings.password.empty()) {
        connection.user = settings.user;
        connection.password = settings.password;
    } else {
        connection.user = readLine("Korisnik na serveru: ", false);
        connection.password = readLine("Lozinka: ", true);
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
    fs::path dir = (args.empty() ? fs::current_path() : fs::absolute(args[0])).lexically_normal();
    if (!dir.has_filename() && dir.has_parent_path())
        dir = dir.parent_path(); // "folder/" and "folder/." name the folder itself
    const fs::path database = dir / store::kDatabaseFileName;
    if (fs::exists(dir) && !fs::is_directory(dir))
        throw std::runtime_error(dir.string() + " postoji, a nije folder.");
    if (fs::exists(fs::symlink_status(database)))
        throw std::runtime_error("U folderu " + dir.string() +
                                 " već postoji baza talupex.fdb; init je ne menja.");
    const std::string clientLibrary = systemClientLibrary();

    CreatedPaths created;
    int templates = 0;
    try {
        if (fs::path made = makeFolder(dir); !made.empty())
            created.add(made);
        const fs::path link = dir / platform::clientLibraryName();
        if (!fs::exists(fs::symlink_status(link))) {
            fs::create_symlink(clientLibrary, link);
            created.add(link);
        }
        {
            db::Connection connection;
            connection.database = database.string();
            connection.libraryLocation = link.string();
            connection.user = "SYSDBA";
            connection.properties = {"codepage=UTF8"};
            created.add(database);
            connection.createDatabase("UTF8");
            store::createSchema(connection);
            connection.disconnect();
        }
        templates = copyTemplates(dir, created);
    } catch (...) {
        created.undo();
        throw;
    }
    std::cout << "Radni folder " << dir.string() << " je spreman: talupex.fdb, "
              << platform::clientLibraryName();
    if (templates > 0)
        std::cout << ", šabloni: " << templates;
    std::cout << ".\n";
    return 0;
}

} // namespace admin
