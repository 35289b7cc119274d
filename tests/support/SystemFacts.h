#pragma once
// What a test may ask of the system it runs on, with one body per system.

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

// True when the test runs under Wine rather than on the system itself.
bool underWine();

// Files and other handles this process holds open now.
std::size_t openHandles();

// True when this process writes to files whatever their read-only mode says (root on Linux).
bool writesThroughReadOnlyMode();

// A file only its owner may read (a password file), or one that others may read too: the
// mode on Linux, the access list on Windows.
void restrictToOwner(const std::string& path);
void openToOthers(const std::string& path);

// `path` as the system's own calls give it back (a tool's message, the current
// directory): on Windows with backslashes, a doubled separator made one; elsewhere as it is.
std::string nativePath(const std::string& path);

// A path the test's environment names (TALUPEX_TEST_SERVER_INI, say), as this program
// sees it: under Wine an absolute path of the Unix side is on drive Z:.
std::string environmentPath(const std::string& path);

// Runs `command` (a path, no shell words) with `argument` and waits for it; false when it
// could not be run or, where its status is known, failed. Under Wine the status of a
// Unix program does not come back: then only that it ran.
bool runCommand(const std::string& command, const std::string& argument);

// False where a local database cannot live in a folder named `name`: Firebird for Windows
// opens its files in the system's code page, so a letter outside it fails there.
bool databaseFolderNameWorks(const std::string& name);

// Sets `name` to `value` in this process's environment, or removes it for nullptr; the
// processes it starts inherit it.
void setEnvironment(const char* name, const char* value);

// A full disk for this process while the object lives: writes past `bytes` fail. Nothing
// where the system has no such limit.
class FullDisk {
public:
    static std::unique_ptr<FullDisk> at(std::uintmax_t bytes);
    virtual ~FullDisk() = default;
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

protected:
    FullDisk() = default;
};

// Names of what is no regular file, as a user could give them by mistake, while the object
// lives: a device (/dev/zero, which never ends; NUL) and a pipe nobody writes to (a FIFO in
// `folder`, named from there; a named pipe).
class SpecialFiles {
public:
    static std::unique_ptr<SpecialFiles> in(const std::string& folder);
    virtual ~SpecialFiles() = default;
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;
    std::string device, pipe;

protected:
    SpecialFiles() = default;
};

} // namespace testsupport
