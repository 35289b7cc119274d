// talupex-admin: work on a TALUPEX working folder without the window.
#include "Commands.h"
#include "Help.h"
#include "db/Client.h"
#include "db/DatabaseError.h"
#include "platform/Formats.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Embedded, a database belongs to one process at a time; say what to do about it.
std::string explain(const db::DatabaseError& e) {
    std::string text = e.what();
    if (text.find("already opened") != std::string::npos)
        text += "\nBazu talupex.fdb trenutno koristi drugi program (npr. otvoren prozor "
                "TALUPEX). Zatvorite ga, ili za zajednički rad podesite server u "
                "connection.ini.";
    return text;
}

int runCommand(const std::vector<std::string>& args) {
    for (const admin::Command& c : admin::commands()) {
        if (c.name != args[0])
            continue;
        try {
            return c.run(admin::Args(args).subspan(1));
        } catch (const admin::UsageError& e) {
            std::cerr << "talupex-admin " << c.name << ": " << e.message
                      << "\nUpotreba: talupex-admin " << c.name << ' ' << c.usage << '\n';
            return 2;
        } catch (const db::DatabaseError& e) {
            std::cerr << "talupex-admin " << c.name << ": " << explain(e) << '\n';
            return 1;
        } catch (const std::exception& e) {
            std::cerr << "talupex-admin " << c.name << ": " << e.what() << '\n';
            return 1;
        }
    }
    std::cerr << "talupex-admin: nepoznata komanda \"" << args[0] << "\"\n\n";
    admin::printHelp(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The same process-wide formats the window sets at start, so amounts and dates in
    // everything the tool writes match the window's.
    platform::useProgramFormats();

    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        admin::printHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        admin::printVersion(std::cout);
        return 0;
    }
    const int status = runCommand(args);
    // Stop the embedded engine's threads before the libraries are finalised.
    db::Client::shutdownAll();
    return status;
}
