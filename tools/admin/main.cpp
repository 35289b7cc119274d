// talupex-admin: work on a TALUPEX working folder without the window.
#include "Commands.h"
#include "Help.h"
#include "Interruption.h"
#include "db/Client.h"
#include "db/DatabaseError.h"
#include "platform/Arguments.h"
#include "platform/Locale.h"
#include "platform/Signals.h"
#include "store/ErrorText.h"
#include "text/Formats.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Ctrl+C or kill: whatever the command was doing (a cancelled statement fails with the
// server's error) was undone or finished whole.
int interrupted(const admin::Command& c) {
    std::cerr << "talupex-admin " << c.name << ": prekinuto\n";
    return 130;
}

int runCommand(const std::vector<std::string>& args) {
    for (const admin::Command& c : admin::commands()) {
        if (c.name != args[0])
            continue;
        try {
            const int status = c.run(admin::Args(args).subspan(1));
            return platform::terminationRequested() ? interrupted(c) : status;
        } catch (const admin::Interrupted&) {
            return interrupted(c);
        } catch (const admin::UsageError& e) {
            std::cerr << "talupex-admin " << c.name << ": " << e.message
                      << "\nUpotreba: talupex-admin " << c.name << (c.usage.empty() ? "" : " ")
                      << c.usage << '\n';
            return 2;
        } catch (const db::DatabaseError& e) {
            if (platform::terminationRequested())
                return interrupted(c);
            std::cerr << "talupex-admin " << c.name << ": " << store::userMessage(e) << '\n';
            return 1;
        } catch (const std::exception& e) {
            if (platform::terminationRequested())
                return interrupted(c);
            std::cerr << "talupex-admin " << c.name << ": " << store::userMessage(e) << '\n';
            return 1;
        }
    }
    std::cerr << "talupex-admin: nepoznata komanda \"" << args[0] << "\"\n\n";
    admin::printHelp(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Paths with č, š or Cyrillic reach the database client intact under any environment.
    platform::useUtf8Locale();
    // The same process-wide formats the window sets at start, so amounts and dates in
    // everything the tool writes match the window's.
    text::useProgramFormats();
    platform::catchTerminationSignals();

    std::vector<std::string> args = platform::commandLineArguments(argc, argv);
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
