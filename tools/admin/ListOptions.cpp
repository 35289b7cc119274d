/*
 * Turns filter arguments into filter texts and opens the order list they select. Parsing needs no
 * database, so a command can reject bad usage before it constructs the list, which connects at
 * once.
 */
#include "ListOptions.h"

#include "WorkingFolder.h"

#include <string>

namespace admin {

std::optional<orders::FilterTexts> parseFilterOptions(Args args) {
    std::optional<orders::FilterTexts> texts;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        // Options come in pairs, so an odd count is caught at its last argument. A repeated option
        // keeps its last value.
        if (i + 1 >= args.size())
            throw UsageError{"opcija " + option + " traži vrednost"};
        if (!texts)
            texts.emplace();
        const std::string& value = args[i + 1];
        if (option == "--payer")
            texts->payer = value;
        else if (option == "--purpose")
            texts->purpose = value;
        else if (option == "--payee")
            texts->payee = value;
        else if (option == "--from")
            texts->from = value;
        else if (option == "--to")
            texts->to = value;
        else
            throw UsageError{"nepoznata opcija " + option};
    }
    if (texts) {
        texts->from = orders::strtobroj(texts->from);
        texts->to = orders::strtobroj(texts->to);
    }
    return texts;
}

// The query is built on a connection that is not open yet. The watcher starts after connecting but
// before the list opens, so a signal can cancel the opening query too. Members are destroyed in
// reverse order, which ends the watcher before the connection.
WorkingList::WorkingList(const std::optional<orders::FilterTexts>& filter)
    : m_query(m_connection), m_list(m_query) {
    connectWorkingFolder(m_connection);
    m_cancel.emplace(m_connection);
    m_list.open(filter ? orders::filteredQuery(*filter) : orders::unfilteredQuery());
}

} // namespace admin
