#include "store/ConnectionSettings.h"

#include "db/Connection.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sys/stat.h>

namespace store {

namespace {

std::string trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Like SSH and PostgreSQL with their key and password files: a secret is honoured only
// when nobody but the owner can read the file.
bool onlyOwnerCanRead(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

ConnectionSettings loadConnectionSettings() {
    return loadConnectionSettings(platform::inCurrentDirectory(kSettingsFileName));
}

ConnectionSettings loadConnectionSettings(const std::string& path) {
    ConnectionSettings s;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return s;
    std::string line;
    bool passwordSeen = false;
    std::string password;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[')
            continue;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = lower(trim(line.substr(0, eq)));
        std::string value = trim(line.substr(eq + 1));
        if (key == "host")
            s.host = value;
        else if (key == "port") {
            try {
                s.port = std::stoi(value);
            } catch (const std::exception&) {
                s.warnings.push_back("connection.ini: vrednost Port=" + value +
                                     " nije broj i ne koristi se.");
            }
        } else if (key == "database")
            s.database = value;
        else if (key == "user")
            s.user = value;
        else if (key == "password") {
            passwordSeen = true;
            password = value;
        } else if (key == "clientlibrary")
            s.clientLibrary = value;
    }
    if (passwordSeen) {
        if (onlyOwnerCanRead(path))
            s.password = password;
        else
            s.warnings.emplace_back(
                "Lozinka iz connection.ini se ne koristi: datoteku mogu da čitaju i drugi "
                "korisnici. Ograničite pristup (chmod 600 connection.ini) pa ponovo pokrenite "
                "program.");
    }
    return s;
}

void ConfigureConnection(db::Connection& connection, const ConnectionSettings& settings) {
    connection.properties.emplace_back("codepage=UTF8");
    if (settings.host.empty()) {
        connection.hostName.clear();
        connection.port = 0;
        connection.database = platform::inCurrentDirectory(kDatabaseFileName);
    } else {
        connection.hostName = settings.host;
        connection.port = settings.port;
        connection.database =
            settings.database.empty() ? std::string(kDatabaseFileName) : settings.database;
    }
    connection.libraryLocation = settings.clientLibrary.empty()
                                     ? platform::inCurrentDirectory(platform::clientLibraryName())
                                     : settings.clientLibrary;
    connection.password = settings.password;
    connection.user = settings.user;
    connection.protocol = "firebird-2.5";
}

} // namespace store
