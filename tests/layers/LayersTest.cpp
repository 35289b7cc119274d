// The folders of src/ depend downward only; every quoted #include of the tree is checked
// against the table in src/README.md, read at run time so that the two cannot drift apart,
// and every library links exactly the libraries its files include.
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folder -> the folders it may include besides itself. A folder of src/ is named bare
// ("db"), a folder at the top of the tree with its slash ("tools/").
using Rules = std::map<std::string, std::set<std::string>>;

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The cells of a markdown table row, or none when the line is not a row.
std::vector<std::string> cells(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
        return {};
    std::vector<std::string> out;
    line = line.substr(1, line.size() - 2);
    for (std::size_t start = 0;;) {
        const auto bar = line.find('|', start);
        out.emplace_back(trim(line.substr(start, bar - start)));
        if (bar == std::string_view::npos)
            return out;
        start = bar + 1;
    }
}

// The backticked folder names of a list such as "`a`, `b` and `c`"; none when anything but
// names, commas and "and" is in it, so that a changed phrase fails instead of reading as less.
std::optional<std::vector<std::string>> folderList(std::string_view text) {
    static const std::regex list(R"(^`([a-z_]+/?)`((?:,\s*|\s+and\s+|,\s*and\s+)`[a-z_]+/?`)*$)");
    static const std::regex name("`([a-z_]+/?)`");
    const std::string s(trim(text));
    if (!std::regex_match(s, list))
        return std::nullopt;
    std::vector<std::string> out;
    for (std::sregex_iterator m(s.begin(), s.end(), name), end; m != end; ++m)
        out.push_back((*m)[1]);
    return out;
}

fs::path folderPath(const fs::path& source, const std::string& name) {
    return name.ends_with('/') ? source / name.substr(0, name.size() - 1) : source / "src" / name;
}

struct Table {
    Rules rules;
    std::string error; // empty when the table was read
};

// Reads the "| folder | may include |" table of src/README.md. A row names its folders
// (a remark in parentheses may follow); the second cell lists what they may include, up to
// a colon after which the text is for people, or says "nothing of ours".
Table readTable(const fs::path& source) {
    const fs::path readme = source / "src" / "README.md";
    std::ifstream in(readme);
    if (!in)
        return {{}, "cannot open " + readme.string()};
    Table table;
    std::string line;
    int number = 0;
    bool found = false;
    while (!found && std::getline(in, line)) {
        ++number;
        found = cells(line) == std::vector<std::string>{"folder", "may include"};
    }
    if (!found || !std::getline(in, line) || cells(line).size() != 2)
        return {{}, readme.string() + ": no \"| folder | may include |\" table"};
    ++number;
    const std::string where = readme.string() + ":";
    while (std::getline(in, line) && !trim(line).empty()) {
        ++number;
        const std::vector<std::string> row = cells(line);
        const std::string at = where + std::to_string(number) + ": ";
        std::optional<std::vector<std::string>> folders;
        std::optional<std::vector<std::string>> may;
        if (row.size() == 2) {
            folders = folderList(row[0].substr(0, row[0].find(" (")));
            if (row[1] == "nothing of ours")
                may.emplace();
            else
                may = folderList(row[1].substr(0, row[1].find(':')));
        }
        if (!folders || !may)
            return {{}, at + "cannot read the row " + line};
        for (const std::string& f : *may)
            if (f.ends_with('/') || !fs::is_directory(folderPath(source, f)))
                return {{}, at + f + " is not a folder of src/"};
        for (const std::string& f : *folders) {
            if (!fs::is_directory(folderPath(source, f)))
                return {{}, at + "the folder " + f + " does not exist"};
            if (!table.rules.emplace(f, std::set<std::string>(may->begin(), may->end())).second)
                return {{}, at + f + " has a second row"};
        }
    }
    for (const auto& entry : fs::directory_iterator(source / "src"))
        if (entry.is_directory() && !table.rules.contains(entry.path().filename().string()))
            return {{}, where + " src/" + entry.path().filename().string() + " has no row"};
    return table;
}

// The names of a file's quoted includes, in order.
std::vector<std::string> quotedIncludes(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.find("include") != std::string::npos && std::regex_search(line, m, include))
            out.push_back(m[1]);
    }
    return out;
}

// Where a quoted include lands as the compiler looks: beside the including file, then
// under each root in turn; none for a library's header.
std::optional<fs::path> resolve(const fs::path& includer, const std::string& name,
                                const std::vector<fs::path>& roots) {
    std::vector<fs::path> dirs{includer.parent_path()};
    dirs.insert(dirs.end(), roots.begin(), roots.end());
    for (const fs::path& dir : dirs)
        if (fs::is_regular_file(dir / name))
            return fs::canonical(dir / name);
    return std::nullopt;
}

// The row a file of the tree comes under; empty for a file outside the table's folders.
std::string folderOf(const fs::path& file, const fs::path& source, const Rules& rules) {
    const fs::path rel = file.lexically_relative(source);
    const std::vector<std::string> parts(rel.begin(), rel.end());
    std::string name;
    if (parts.size() >= 3 && parts[0] == "src")
        name = parts[1];
    else if (parts.size() >= 2 && parts[0] != "..")
        name = parts[0] + "/";
    return rules.contains(name) ? name : std::string{};
}

// Every quoted include of the table's folders that reaches a folder its row does not
// allow, as "file: name (folder)", sorted.
std::vector<std::string> wrongIncludes(const fs::path& sourceDir, const Rules& rules) {
    const fs::path source = fs::canonical(sourceDir);
    std::vector<std::string> faults;
    for (const auto& [owner, may] : rules) {
        const fs::path top = folderPath(source, owner);
        // A tool finds src/'s headers and then its own folder's.
        std::vector<fs::path> roots{source / "src"};
        if (owner.ends_with('/'))
            roots.push_back(top);
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const fs::path file = fs::canonical(entry.path());
            for (const std::string& name : quotedIncludes(file)) {
                const auto target = resolve(file, name, roots);
                const std::string folder =
                    target ? folderOf(*target, source, rules) : std::string{};
                if (!folder.empty() && folder != owner && !may.contains(folder))
                    faults.push_back(file.lexically_relative(source).string() + ": " + name + " (" +
                                     folder + ")");
            }
        }
    }
    std::sort(faults.begin(), faults.end());
    return faults;
}

// One library of src/ as its CMakeLists.txt declares it.
struct Library {
    std::vector<fs::path> files; // sources and the headers beside them
    std::set<std::string> links; // our libraries and Qt modules, as written
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

struct Tree {
    std::map<std::string, Library> libraries;
    std::map<fs::path, std::string> owner; // file -> library
};

Tree readTree(const fs::path& src) {
    static const std::regex addLibrary(R"(add_library\(\s*(\w+)\s+STATIC([^)]*)\))");
    static const std::regex linkLibraries(R"(target_link_libraries\(\s*(\w+)([^)]*)\))");
    Tree tree;
    std::map<fs::path, std::string> folderOwner; // first library with sources in a folder
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().filename() != "CMakeLists.txt")
            continue;
        const fs::path dir = entry.path().parent_path();
        const std::string text = readAll(entry.path());
        for (std::sregex_iterator m(text.begin(), text.end(), addLibrary), end; m != end; ++m)
            for (const std::string& source : words((*m)[2])) {
                const fs::path cpp = fs::weakly_canonical(dir / source);
                const fs::path header = fs::path(cpp).replace_extension(".h");
                Library& lib = tree.libraries[(*m)[1]];
                lib.files.push_back(cpp);
                tree.owner[cpp] = (*m)[1];
                if (fs::exists(header)) {
                    lib.files.push_back(header);
                    tree.owner[header] = (*m)[1];
                }
                folderOwner.emplace(cpp.parent_path(), (*m)[1]);
            }
        for (std::sregex_iterator m(text.begin(), text.end(), linkLibraries), end; m != end; ++m)
            for (const std::string& w : words((*m)[2]))
                if (w.starts_with("Qt6::") || (w.starts_with("talupex_") && w != "talupex_options"))
                    tree.libraries[(*m)[1]].links.insert(w);
    }
    // Headers without a source of their own belong to their folder's library.
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path file = fs::weakly_canonical(entry.path());
        const auto folder = folderOwner.find(file.parent_path());
        if (file.extension() == ".h" && !tree.owner.contains(file) && folder != folderOwner.end()) {
            tree.owner[file] = folder->second;
            tree.libraries[folder->second].files.push_back(file);
        }
    }
    return tree;
}

// A source tree in a temporary folder, for the checks' own faults.
class Fixture {
public:
    void write(const std::string& file, const std::string& text) const {
        const fs::path path = root() / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    fs::path root() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

const char* const fixtureTable = "# src\n\n"
                                 "| folder | may include |\n"
                                 "|---|---|\n"
                                 "| `orders` (the middle) | `db`: it keeps orders |\n"
                                 "| `db` | nothing of ours |\n"
                                 "| `tools/` | `orders` and `db` |\n"
                                 "\nProse after the table.\n";

} // namespace

TEST(Layers, EveryLibraryLinksWhatItIncludes) {
    const fs::path src = fs::canonical(fs::path(TALUPEX_SOURCE_DIR) / "src");
    const Tree tree = readTree(src);
    ASSERT_TRUE(tree.libraries.contains("talupex_db"));
    static const std::regex qt(R"(^\s*#\s*include\s*<Qt?[A-Z]\w*>)");
    for (const auto& [name, lib] : tree.libraries) {
        if (lib.files.empty())
            continue; // a program, not a library
        std::set<std::string> needed;
        bool usesQt = false;
        for (const fs::path& file : lib.files) {
            std::ifstream in(file);
            for (std::string line; !usesQt && std::getline(in, line);)
                usesQt = std::regex_search(line, qt);
            for (const std::string& include : quotedIncludes(file)) {
                const auto resolved = resolve(file, include, {src});
                const auto target = resolved ? tree.owner.find(*resolved) : tree.owner.end();
                if (target != tree.owner.end() && target->second != name)
                    needed.insert(target->second);
            }
        }
        std::set<std::string> linked;
        bool linksQt = false;
        for (const std::string& l : lib.links) {
            if (l.starts_with("Qt6::"))
                linksQt = true;
            else
                linked.insert(l);
        }
        EXPECT_EQ(linked, needed) << name << " links other libraries than its files include";
        EXPECT_EQ(linksQt, usesQt)
            << name
            << (usesQt ? " uses Qt without linking it" : " links Qt that none of its files uses");
    }
}

TEST(Layers, EveryIncludeGoesDownward) {
    const Table table = readTable(TALUPEX_SOURCE_DIR);
    ASSERT_EQ(table.error, "");
    ASSERT_TRUE(table.rules.contains("tools/")) << "src/README.md has no row for tools/";
    for (const std::string& f : wrongIncludes(TALUPEX_SOURCE_DIR, table.rules))
        ADD_FAILURE() << f << ": the row of src/README.md does not allow that folder";
}

TEST(Layers, ReadsTheTableAndFailsOnOneItCannotRead) {
    struct Case {
        std::string table;
        std::string error; // a part of it; empty: read
    };
    const std::string head = "| folder | may include |\n|---|---|\n";
    const std::string tools = "| `tools/` | `orders` and `db` |\n";
    const std::vector<Case> cases{
        {fixtureTable, ""},
        {"# src\nNo table here.\n", "no \"| folder | may include |\" table"},
        {head + "| `orders`, `db` | everything below it |\n", "cannot read the row"},
        {head + "| `orders` | `db`, platform |\n", "cannot read the row"},
        {head + "| `orders` | `db` | `x` |\n", "cannot read the row"},
        {head + "| `orders` | `db` |\n| `db` | `store` |\n", "store is not a folder of src/"},
        {head + "| `orders`, `store` | `db` |\n", "the folder store does not exist"},
        {head + "| `orders` | `db` |\n| `db`, `orders` | nothing of ours |\n", "second row"},
        {head + "| `orders` | `db` |\n" + tools, "src/db has no row"},
    };
    for (const Case& c : cases) {
        Fixture tree;
        tree.write("src/db/Query.h", "");
        tree.write("src/orders/Order.h", "");
        tree.write("tools/admin/main.cpp", "");
        tree.write("src/README.md", c.table);
        const Table read = readTable(tree.root());
        if (c.error.empty())
            EXPECT_EQ(read.error, "") << c.table;
        else
            EXPECT_THAT(read.error, testing::HasSubstr(c.error)) << c.table;
    }
}

TEST(Layers, CatchesAWrongIncludeHoweverItIsSpelled) {
    Fixture tree;
    tree.write("src/README.md", fixtureTable);
    tree.write("src/db/Query.h", "");
    tree.write("src/db/Query.cpp", "#include \"Query.h\"\n#include \"../db/Query.h\"\n");
    tree.write("src/orders/Order.h", "#include \"db/Query.h\"\n#include \"../db/Query.h\"\n");
    tree.write("src/db/Bad.cpp", "#include \"../orders/Order.h\"\n"
                                 "  #  include \"orders/Order.h\" // spaced\n"
                                 "#include \"../../tools/admin/Command.h\"\n"
                                 "#include \"Missing.h\"\n"
                                 "#include <orders/Order.h>\n");
    tree.write("tools/admin/Command.h", "");
    tree.write("tools/admin/main.cpp",
               "#include \"Command.h\"\n#include \"orders/Order.h\"\n#include \"db/Query.h\"\n");
    const Table table = readTable(tree.root());
    ASSERT_EQ(table.error, "");
    EXPECT_EQ(wrongIncludes(tree.root(), table.rules),
              (std::vector<std::string>{"src/db/Bad.cpp: ../../tools/admin/Command.h (tools/)",
                                        "src/db/Bad.cpp: ../orders/Order.h (orders)",
                                        "src/db/Bad.cpp: orders/Order.h (orders)"}));
}

// The window's helpers get what they use of it, not the window: none includes its class.
TEST(Layers, NoHelperOfTheWindowIncludesTheWindow) {
    const fs::path main = fs::canonical(fs::path(TALUPEX_SOURCE_DIR) / "src" / "main");
    for (const auto& entry : fs::directory_iterator(main)) {
        if (entry.path().stem() == "Tfmain")
            continue;
        for (const std::string& name : quotedIncludes(entry.path()))
            EXPECT_NE(fs::path(name).filename(), "Tfmain.h") << entry.path().filename();
    }
}
