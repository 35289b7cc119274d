/*
 * Prints the usage text from the command table, so a command listed there appears in the help
 * without changes here. Descriptions go through one word wrapper that tracks the current column,
 * and options are set in two columns on top of it. Widths are counted in characters, which keeps
 * the Serbian text aligned.
 */
#include "Help.h"

#include "Commands.h"

#include <ostream>
#include <string>
#include <string_view>

namespace admin {

namespace {

constexpr std::size_t kWidth = 79;      // the text's right margin
constexpr std::size_t kTextColumn = 28; // where an option's description starts

// Characters, not bytes: the texts are UTF-8.
std::size_t columns(std::string_view s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes of "š"
    // count as one column.
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    return n;
}

// Writes `text` in lines that start at column `indent`; the first line goes on after
// what already stands at `column` on the current line.
void wrap(std::ostream& out, std::string_view text, std::size_t indent, std::size_t column) {
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The 1 is the space before the word: at column 70 a word of 8 ends exactly at 79 and
        // stays, one of 9 moves down. The first word is never moved, and a word wider than the
        // line is written whole, past the margin.
        if (!first && column + 1 + columns(word) > kWidth) {
            out << '\n' << std::string(indent, ' ');
            column = indent;
        } else if (!first) {
            out << ' ';
            ++column;
        }
        out << word;
        column += columns(word);
        first = false;
    }
    out << '\n';
}

void printOption(std::ostream& out, const Option& option) {
    const std::size_t indent = 6;
    out << std::string(indent, ' ') << option.name;
    std::size_t column = indent + columns(option.name);
    // At least two spaces must separate the name from its description. A name of 20 columns ends
    // at 26 and still fits; one of 21 ends at 27, so its description starts on the next line.
    if (column + 2 > kTextColumn) {
        out << '\n';
        column = 0;
    }
    out << std::string(kTextColumn - column, ' ');
    wrap(out, option.text, kTextColumn, kTextColumn);
}

} // namespace

void printHelp(std::ostream& out) {
    out << "Upotreba: talupex-admin KOMANDA [ARGUMENTI]\n"
           "  ili:    talupex-admin --help | --version\n\n";
    wrap(out,
         "Radi sa radnim folderom programa TALUPEX bez prozora. Kao i program, sve datoteke "
         "(talupex.fdb, connection.ini, libfbclient.so, šabloni, virman.txt) traži u tekućem "
         "folderu.",
         0, 0);
    out << "\nKomande:\n";
    for (const Command& c : commands()) {
        out << "\n  " << c.name;
        if (!c.usage.empty())
            out << ' ' << c.usage;
        out << "\n      ";
        // The six spaces just written put the cursor at column 6, hence the same value for the
        // indent and the starting column.
        wrap(out, c.summary, 6, 6);
        if (!c.options.empty())
            out << '\n';
        for (const Option& option : c.options)
            printOption(out, option);
    }
    out << "\nOpcije:\n\n";
    printOption(out, {"-h, --help", "prikazuje ovu pomoć"});
    printOption(out, {"-V, --version", "prikazuje verziju programa"});
    out << "\nIzlazni kod: 0 uspeh, 1 greška, 2 pogrešna upotreba.\n";
}

void printVersion(std::ostream& out) {
    out << "talupex-admin " << TALUPEX_VERSION << '\n';
}

} // namespace admin
