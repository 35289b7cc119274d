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
// folder ready itself, as the admin tool's init does.
enum class InstallMethod { RunInstallers, PrepareFolder };
InstallMethod installMethod();

} // namespace platform
