/*
 * Turns the optional connection.ini into a ConnectionSettings value and copies that value onto a
 * db::Connection. Loading goes in stages: the whole file is read, checked as UTF-8, parsed line by
 * line, and the password is accepted or refused last. A line or value that cannot be used becomes
 * a warning, while a file that cannot be read or decoded fills `unusable`, which
 * ConfigureConnection turns into a connection without host and database. An empty host selects the
 * embedded database in the current directory, any other host a server.
 */
#include "store/ConnectionSettings.h"

#include "db/Connection.h"
#include "platform/FileAccess.h"
#include "platform/Installation.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace store {

namespace {

// A text of spaces alone is emptied by the first erase, so the second one works on an empty
// string. The lambda takes unsigned char because isspace is undefined for negative values, which
// the bytes of č or š can be.
std::string trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// Goes byte by byte, which is enough for comparing the ASCII key names; values are never passed
// through it.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A regular file read whole; false (errno set) for a folder or a read error.
bool readWholeFile(const std::string& path, std::string& out) {
    std::error_code ec;
    const std::filesystem::path file = platform::fileSystemPath(path);
    // Tested before opening, because on some systems a folder opens as a stream and fails only
    // when read. errno is set by hand since the caller builds its message from strerror(errno).
    if (std::filesystem::is_directory(file, ec)) {
        errno = EISDIR;
        return false;
    }
    // Binary mode keeps the bytes as stored, so the UTF-8 check sees the real content; the CR of a
    // CR LF ending is removed later by trim.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        errno = EIO;
        return false;
    }
    return true;
}

// Well-formed UTF-8 without NUL bytes (a UTF-16 file is full of them).
bool isUtf8Text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length, and 0 marks a byte that cannot start a character. For
        // "č" (C4 8D), C4 >> 5 is 6, so len is 2; 8D & C0 is 80, so the second byte is accepted
        // and i moves on by 2.
        std::size_t len = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
        // The length is compared with the remaining text before the loop below reads the following
        // bytes, so a character cut off at the end is refused without reading past it.
        if (c == 0 || len == 0 || i + len > text.size())
            return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

// The whole text as a number within [low, high], or nothing ("1abc" is not 1).
std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is not part of the number, so ptr must have
    // reached the end. An empty text or a number too large for int sets ec; "70000" parses fully
    // but is refused for a port because it is above 65535.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || text[0] == '+' || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

} // namespace

ConnectionSettings loadConnectionSettings() {
    return loadConnectionSettings(platform::inCurrentDirectory(kSettingsFileName));
}

ConnectionSettings loadConnectionSettings(const std::string& path) {
    ConnectionSettings s;
    std::error_code ec;
    // No file is the normal case for embedded use, so the defaults come back without a warning.
    if (!std::filesystem::exists(platform::fileSystemPath(path), ec))
        return s;
    std::string text;
    if (!readWholeFile(path, text)) {
        s.unusable = "Datoteka connection.ini postoji, ali ne može da se pročita (" +
                     std::string(std::strerror(errno)) + ").";
    } else {
        // Left in place, the mark would stick to the first line: "Host=srv" would give a key that
        // starts with three extra bytes and is reported as unknown.
        if (text.starts_with(kUtf8Bom))
            text.erase(0, kUtf8Bom.size());
        if (!isUtf8Text(text))
            s.unusable = "Datoteka connection.ini nije zapisana kao UTF-8 tekst. Sačuvajte je "
                         "kao UTF-8 pa ponovo pokrenite program.";
    }
    // Both failures end here before any line is parsed, so the other fields keep their defaults.
    // The text goes into `warnings` too, so code that shows only those still tells the user.
    if (!s.unusable.empty()) {
        s.unusable += " Program se zato ne povezuje ni sa jednom bazom.";
        s.warnings.push_back(s.unusable);
        return s;
    }

    // Holds the keys in small letters, so "Host" and "HOST" count as the same key given twice.
    std::set<std::string> seen;
    // The password is held back until the loop is over, so file access is checked once and only
    // for the last value given.
    bool passwordSeen = false;
    std::string password;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a warning matches the one an
        // editor shows.
        ++lineNumber;
        line = trim(line);
        // Section headings are skipped like comments, so a key means the same under any heading.
        // Only a whole line can be a comment: in "Host=srv ;main" the value is "srv ;main".
        if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[')
            continue;
        // Only the first = divides the line, so a value may contain more of them: "Password=a=b"
        // gives the value "a=b".
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            s.warnings.push_back("connection.ini, red " + std::to_string(lineNumber) +
                                 ": red bez znaka = se ne koristi.");
            continue;
        }
        const std::string name = trim(line.substr(0, eq));
        const std::string key = lower(name);
        std::string value = trim(line.substr(eq + 1));
        if (!seen.insert(key).second)
            s.warnings.push_back("connection.ini: ključ " + name +
                                 " je naveden više puta; važi poslednja vrednost.");
        if (key == "host")
            s.host = value;
        else if (key == "port") {
            // A refused number leaves the field as it was. Port 0 cannot be written in the file,
            // so 0 in the settings still means that no port was given.
            if (auto port = wholeNumber(value, 1, 65535))
                s.port = *port;
            else
                s.warnings.push_back("connection.ini: Port=" + value +
                                     " nije broj porta od 1 do 65535 i ne koristi se.");
        } else if (key == "connecttimeout") {
            if (auto seconds = wholeNumber(value, 1, 3600))
                s.connectTimeout = *seconds;
            else
                s.warnings.push_back("connection.ini: ConnectTimeout=" + value +
                                     " nije broj sekundi od 1 do 3600 i ne koristi se.");
        } else if (key == "database")
            s.database = value;
        else if (key == "user")
            s.user = value;
        else if (key == "password") {
            passwordSeen = true;
            password = std::move(value);
        } else if (key == "clientlibrary")
            s.clientLibrary = value;
        else // the name only: a misspelt key may hold a secret
            s.warnings.push_back("connection.ini: nepoznat ključ " + name + " se ne koristi.");
    }
    // File access matters only when a password is given; a file without one may be readable by
    // everybody. A refused password leaves the field empty, and the remaining settings still
    // apply.
    if (passwordSeen) {
        if (platform::onlyOwnerCanRead(path))
            s.password = password;
        else
            s.warnings.push_back(
                "Lozinka iz connection.ini se ne koristi: datoteku mogu da čitaju i drugi "
                "korisnici. Ograničite pristup (" +
                platform::ownerOnlyInstruction(kSettingsFileName) +
                ") pa ponovo pokrenite program.");
    }
    return s;
}

// Port 0 is shown as 3050, Firebird's standard port, so the user sees a number to check. This is
// for the text alone: ConfigureConnection hands the 0 on unchanged.
std::string unreachableServerText(const ConnectionSettings& settings) {
    return "connection.ini navodi server " + settings.host + " (port " +
           std::to_string(settings.port != 0 ? settings.port : 3050) +
           ") koji nije dostupan. Na ovom računaru se zato ništa ne instalira: proverite da "
           "li server radi i da li je mreža u redu, ili ispravite connection.ini.";
}

// The tests run in order of priority and the first hit wins. ClientLibrary is returned without
// looking whether the file exists, so a wrong path shows up when the library is loaded.
std::string clientLibraryLocation(const ConnectionSettings& settings, const std::string& folder) {
    if (!settings.clientLibrary.empty())
        return settings.clientLibrary;
    std::string own =
        folder + platform::pathSeparator() + std::string(platform::clientLibraryName());
    std::error_code ec; // a link counts even when dangling: loading it then says why
    if (std::filesystem::exists(std::filesystem::symlink_status(platform::fileSystemPath(own), ec)))
        return own;
    if (std::optional<std::string> program = platform::programClientLibrary())
        return *program;
    return own;
}

void ConfigureConnection(db::Connection& connection, const ConnectionSettings& settings) {
    connection.properties.emplace_back("codepage=UTF8");
    connection.connectTimeout = settings.connectTimeout;
    // Must come before the host test: unusable settings have an empty host as well, and would
    // otherwise open the local database.
    if (!settings.unusable.empty()) {
        connection.hostName.clear();
        connection.port = 0;
        connection.database.clear();
    } else if (settings.host.empty()) {
        // Host and port are cleared explicitly, since the connection passed in may still hold
        // values from an earlier setup.
        connection.hostName.clear();
        connection.port = 0;
        connection.database = platform::inCurrentDirectory(kDatabaseFileName);
    } else {
        connection.hostName = settings.host;
        connection.port = settings.port;
        // The bare file name is used here, without the current directory, because the server looks
        // it up on its own side.
        connection.database =
            settings.database.empty() ? std::string(kDatabaseFileName) : settings.database;
    }
    connection.libraryLocation = clientLibraryLocation(settings, platform::currentDirectory());
    connection.password = settings.password;
    connection.user = settings.user;
    connection.protocol = "firebird-2.5";
}

} // namespace store
