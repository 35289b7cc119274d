// export FORMAT OUT [--payer-account RAČUN] [--encoding …] [--currency-label …] [--za-tabelu]
// [filter options]: the (filtered) order list into an e-banking file or CSV. A refused file is not
// written; every refusal goes to standard error and the exit status is 1.
#include "Commands.h"
#include "Interruption.h"
#include "ListOptions.h"
#include "db/Query.h"
#include "exchange/Export.h"

#include <iostream>
#include <vector>

namespace admin {

namespace {

// Takes this command's own options out of `args`; the rest are the filter's.
exchange::ExportOptions exportOptions(Args args, std::vector<std::string>& rest) {
    exchange::ExportOptions options;
    const std::optional<exchange::Format> format = exchange::formatNamed(args[0]);
    if (!format)
        throw UsageError{"nepoznat format \"" + args[0] + "\" (halcom, asseco, rol ili csv)"};
    options.format = *format;
    bool assecoOnly = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--za-tabelu") {
            if (options.format != exchange::Format::Csv)
                throw UsageError{"--za-tabelu važi samo za format csv"};
            options.forSpreadsheet = true;
            continue;
        }
        const bool own =
            option == "--payer-account" || option == "--encoding" || option == "--currency-label";
        if (!own) {
            rest.push_back(option);
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError{"opcija " + option + " traži vrednost"};
        const std::string& value = args[++i];
        if (option == "--payer-account") {
            options.payerAccount = QString::fromStdString(value);
        } else if (option == "--encoding") {
            assecoOnly = true;
            if (value == "utf-8")
                options.asseco.encoding = exchange::AssecoOptions::Encoding::Utf8;
            else if (value == "utf-16le")
                options.asseco.encoding = exchange::AssecoOptions::Encoding::Utf16Le;
            else
                throw UsageError{"--encoding je utf-8 ili utf-16le"};
        } else {
            assecoOnly = true;
            if (value != "DIN" && value != "RSD")
                throw UsageError{"--currency-label je DIN ili RSD"};
            options.asseco.currencyLabel = QString::fromStdString(value);
        }
    }
    if (assecoOnly && options.format != exchange::Format::Asseco)
        throw UsageError{"--encoding i --currency-label važe samo za format asseco"};
    return options;
}

} // namespace

int runExport(Args args) {
    if (args.size() < 2)
        throw UsageError{"nedostaju format i izlazna datoteka"};
    std::vector<std::string> rest;
    // Fills rest as well, so it has to run before the filter is parsed. Both come before the
    // working list is built, so a mistyped option is reported without starting on the orders.
    const exchange::ExportOptions options = exportOptions(args, rest);
    const std::optional<orders::FilterTexts> filter = parseFilterOptions(rest);
    WorkingList working(filter);
    db::Query& list = working.query();
    throwIfInterrupted();
    // Only a refusal is handled here, since it carries reasons to list; other errors leave as
    // exceptions, as Command::run expects.
    try {
        const std::size_t count = exchange::exportOrders(list, options, args[1]);
        std::cout << "U " << args[1] << " upisano naloga: " << count << ".\n";
        return 0;
    } catch (const exchange::ExportRefused& refused) {
        for (const QString& reason : refused.reasons())
            std::cerr << reason.toStdString() << '\n';
        // The number of reasons is added only when there are several; a single one already stands
        // on the line above.
        std::cerr << "talupex-admin export: " << args[1] << " nije upisan"
                  << (refused.reasons().size() > 1
                          ? " (razloga: " + std::to_string(refused.reasons().size()) + ")"
                          : std::string())
                  << ".\n";
        return 1;
    }
}

} // namespace admin
