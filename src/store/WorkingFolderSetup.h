#pragma once
// Makes a folder ready for the program: talupex.fdb with the schema, the client library
// reachable under the platform's name (unless the program brings its own), and the shipped
// templates.

#include <filesystem>
#include <string>

namespace store {

struct PreparedFolder {
    bool databaseCreated = false;
    bool libraryLinked = false;
    std::string clientLibrary; // the one the folder's connections load
    int templatesCopied = 0;
};

enum class ExistingDatabase {
    Refuse, // a folder that already has talupex.fdb is an error
    Keep,   // an existing talupex.fdb is left as it is; only what is missing is made
};

// Creates the folder (and parents) when needed. Files already there are never changed.
// On any error everything this call made is removed again, and the error is thrown with
// a message in the program's language.
PreparedFolder prepareWorkingFolder(const std::filesystem::path& dir, ExistingDatabase existing);

} // namespace store
