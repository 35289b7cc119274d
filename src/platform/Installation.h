#pragma once
// Where this machine keeps what a working folder is made from: the Firebird client
// library and the shipped report templates.

#include <optional>
#include <string>

namespace platform {

// The system's Firebird client library, or nothing when none is installed (on Windows:
// fbclient.dll in the folder of the installed Firebird server the registry names).
std::optional<std::string> systemClientLibrary();
// The same, or an error that says what to install.
std::string requireSystemClientLibrary();

// The shipped templates: installed beside the program (../share/talupex/templates, on
// Windows templates in the program's folder), or else the source tree's when the program
// runs from its build tree. Empty when neither.
std::string shippedTemplatesFolder();

// What the start-up's "Instaliraj server" does here: run the database server's
// installers, as on the system the program was first written for, or make the current
// folder ready itself, as the admin tool's init does.
enum class InstallMethod { RunInstallers, PrepareFolder };
InstallMethod installMethod();

} // namespace platform
