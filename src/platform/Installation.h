#pragma once
// Where this machine keeps what a working folder is made from: the Firebird client
// library, the shipped report templates and the shipped data files.

#include <optional>
#include <string>

namespace platform {

// The system's Firebird client library, or nothing when none is installed (on Windows:
// fbclient.dll in the folder of the installed Firebird server the registry names).
std::optional<std::string> systemClientLibrary();
// The same, or an error that says what to install.
std::string requireSystemClientLibrary();

// The client library the program uses by itself for a working folder without one of its
// own: on Windows its own fbclient.dll, which the setup program installs beside it with the
// embedded engine (or else the installed Firebird server's); elsewhere nothing, since a
// working folder links the system's library under the platform's name.
std::optional<std::string> programClientLibrary();

// Before the client library loads: a folder of the user's own for the embedded engine's
// lock and shared-memory files, unless FIREBIRD_LOCK names one. On Windows Firebird's
// default is a folder shared by every user of the machine, where files another user made
// refuse this one; elsewhere nothing changes.
void preparePrivateLockFolder();

// A folder the installation ships ("templates", "data"): ../share/talupex/NAME from the
// program's folder, or else the source tree's NAME when the program runs from its build
// tree. Empty when neither exists.
std::string shippedFolder(const std::string& name);
inline std::string shippedTemplatesFolder() {
    return shippedFolder("templates");
}

// The folder of the running program, UTF-8; empty when the system does not say.
std::string executableFolder();

// What the start-up's "Instaliraj server" does here: run the database server's
// installers, as on the system the program was first written for, or make the current
// folder ready itself, as the admin tool's init does (on Windows when the program came
// with its own embedded engine).
enum class InstallMethod { RunInstallers, PrepareFolder };
InstallMethod installMethod();

} // namespace platform
