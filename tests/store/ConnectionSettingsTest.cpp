/*
 * Tests how connection.ini is parsed and what reaches a db::Connection. Most tests write a small
 * file into a temporary folder, load it and look at the values, the warnings and the unusable
 * text. A bad entry costs only a warning and falls back to a default, while a file that cannot be
 * read at all must block the connection.
 */
#include "store/ConnectionSettings.h"

#include "TempDatabase.h"
#include "db/DatabaseError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

store::ConnectionSettings read(const testsupport::TempDir& dir, const std::string& content) {
    const std::string path = dir.file("connection.ini");
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before it is loaded. A second call in the same folder overwrites the first file.
    std::ofstream(path, std::ios::binary) << content;
    return store::loadConnectionSettings(path);
}

bool mentions(const store::ConnectionSettings& s, const std::string& text) {
    for (const std::string& w : s.warnings)
        if (w.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(ConnectionSettings, WhatIsNotUnderstoodIsNamedInAWarning) {
    testsupport::TempDir dir;
    // A rejected port reads as 0. Keys ignore case and the last duplicate wins, so Host=a followed
    // by host=b gives b. A line without an equals sign is reported by its number.
    const struct {
        std::string content;
        std::string host;
        int port;
        std::string warning; // empty: none
    } cases[] = {
        {"\xEF\xBB\xBFHost=10.0.0.5\nPort=3051\n", "10.0.0.5", 3051, ""},
        {"Host=h\nPort=99999\n", "h", 0, "Port=99999"},
        {"Host=h\nPort=-5\n", "h", 0, "Port=-5"},
        {"Host=h\nPort=1abc\n", "h", 0, "Port=1abc"},
        {"Host=a\nhost=b\n", "b", 0, "više puta"},
        {"Host=h\nPasword=secret\n", "h", 0, "Pasword"},
        {"Host=h\njust text\n", "h", 0, "red 2"},
        {"[firebird]\n; comment\n# comment\nHost=h\n", "h", 0, ""},
    };
    for (const auto& c : cases) {
        const store::ConnectionSettings s = read(dir, c.content);
        EXPECT_EQ(s.host, c.host) << c.content;
        EXPECT_EQ(s.port, c.port) << c.content;
        EXPECT_TRUE(s.unusable.empty()) << c.content;
        if (c.warning.empty())
            EXPECT_TRUE(s.warnings.empty()) << c.content;
        else
            EXPECT_TRUE(mentions(s, c.warning)) << c.content;
        // The warning for the misspelt key may name the key but must not repeat its value.
        EXPECT_FALSE(mentions(s, "secret")) << c.content;
    }
}

TEST(ConnectionSettings, AFileThatCannotBeReadIsUnusableNotIgnored) {
    testsupport::TempDir dir;
    // The length is given because the text holds zero bytes, which would otherwise end it early: 2
    // bytes of byte order mark plus 6 characters of 2 bytes make 14.
    const std::string utf16("\xFF\xFEH\0o\0s\0t\0=\0x\0", 14);
    for (const std::string& content : {utf16, std::string("Host=\xC3\x28\n")}) {
        const store::ConnectionSettings s = read(dir, content);
        EXPECT_FALSE(s.unusable.empty());
        EXPECT_TRUE(mentions(s, "UTF-8"));
    }
    testsupport::TempDir other;
    // A directory under the file's name exists but cannot be read as a file, unlike a missing
    // file, which just gives defaults.
    std::filesystem::create_directory(other.file("connection.ini"));
    const store::ConnectionSettings s = store::loadConnectionSettings(other.file("connection.ini"));
    EXPECT_FALSE(s.unusable.empty());
    // Unusable settings leave a connection that names no database at all.
    db::Connection c;
    // Set beforehand to prove that the call clears it, so connecting cannot fall back to a local
    // database.
    c.database = "./talupex.fdb";
    store::ConfigureConnection(c, s);
    EXPECT_TRUE(c.database.empty());
    EXPECT_THROW(c.connect(), db::DatabaseError);
}

TEST(ConnectionSettings, ConnectTimeoutHasASmallDefaultAndCanBeSet) {
    testsupport::TempDir dir;
    EXPECT_EQ(store::loadConnectionSettings(dir.file("absent.ini")).connectTimeout, 5);
    EXPECT_EQ(read(dir, "ConnectTimeout=12\n").connectTimeout, 12);
    // Zero is refused rather than taken as a timeout, so the default 5 stays.
    const store::ConnectionSettings bad = read(dir, "ConnectTimeout=0\n");
    EXPECT_EQ(bad.connectTimeout, 5);
    EXPECT_TRUE(mentions(bad, "ConnectTimeout=0"));
    db::Connection c;
    store::ConfigureConnection(c, read(dir, "Host=h\nConnectTimeout=7\n"));
    EXPECT_EQ(c.connectTimeout, 7);
}
