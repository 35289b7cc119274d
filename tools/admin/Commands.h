#pragma once
// The admin tool's commands. Each lives in its own file; the table in Commands.cpp is
// the one place that names them all.

#include <span>
#include <string>
#include <string_view>

namespace admin {

// Arguments after the command name.
using Args = std::span<const std::string>;

// One argument or option of a command, as --help and the README document it.
struct Option {
    std::string_view name; // as typed, with its value: "--payer TEKST"
    std::string_view text; // Serbian
};

struct Command {
    std::string_view name;
    std::string_view usage;   // arguments, as shown in the help text
    std::string_view summary; // one line, Serbian
    int (*run)(Args args);    // exit status; errors are thrown
    std::span<const Option> options = {};
};

std::span<const Command> commands();

int runInit(Args args);
int runUpgrade(Args args);
int runDemo(Args args);
int runPrintFile(Args args);
int runReport(Args args);
int runRender(Args args);
int runCheck(Args args);
int runCodes(Args args);
int runExport(Args args);
int runImport(Args args);
int runImportQr(Args args);

// A mistake in the command line: main shows it with the command's usage.
struct UsageError {
    std::string message;
};

} // namespace admin
