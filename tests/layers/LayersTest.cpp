// The folders of src/ depend downward only; every #include of the tree is checked against
// the order written down in src/README.md, and every library links exactly the libraries
// its files include.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each folder may include besides itself.
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> rules{
        {"platform", {}},
        {"db", {"platform"}},
        {"report", {"platform"}},
        {"widgets", {"db", "platform"}},
        {"payments", {"platform"}},
        {"store", {"db", "platform"}},
        {"print", {"payments", "orders", "report", "db", "platform"}},
        {"orders", {"db", "platform"}},
        {"exchange", {"payments", "orders", "report", "db", "platform"}},
        {"main",
         {"exchange", "orders", "print", "store", "payments", "widgets", "report", "db",
          "platform"}},
        {"app",
         {"main", "exchange", "orders", "print", "store", "payments", "widgets", "report", "db",
          "platform"}},
        // The admin tool works without the window.
        {"tools", {"exchange", "orders", "print", "store", "payments", "report", "db", "platform"}},
    };
    return rules;
}

void checkTree(const fs::path& root, const std::string& owner, std::vector<std::string>& faults) {
    static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string target = m[1];
            const auto rule = allowed().find(owner);
            if (target == owner || !allowed().contains(target))
                continue; // its own files, or a library's
            if (rule == allowed().end() || !rule->second.contains(target))
                faults.push_back(entry.path().string() + ": " + line);
        }
    }
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

} // namespace

TEST(Layers, EveryLibraryLinksWhatItIncludes) {
    const fs::path src = fs::path(TALUPEX_SOURCE_DIR) / "src";
    const Tree tree = readTree(src);
    ASSERT_TRUE(tree.libraries.contains("talupex_db"));
    static const std::regex ours(R"re(^\s*#\s*include\s*"([a-z_]+/[^"]+)")re");
    static const std::regex qt(R"(^\s*#\s*include\s*<Qt?[A-Z]\w*>)");
    for (const auto& [name, lib] : tree.libraries) {
        if (lib.files.empty())
            continue; // a program, not a library
        std::set<std::string> needed;
        bool usesQt = false;
        for (const fs::path& file : lib.files) {
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                usesQt = usesQt || std::regex_search(line, qt);
                if (!std::regex_search(line, m, ours))
                    continue;
                const auto target = tree.owner.find(fs::weakly_canonical(src / m[1].str()));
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
    const fs::path source(TALUPEX_SOURCE_DIR);
    std::vector<std::string> faults;
    for (const auto& folder : fs::directory_iterator(source / "src"))
        if (folder.is_directory()) {
            const std::string name = folder.path().filename().string();
            EXPECT_TRUE(allowed().contains(name)) << "src/" << name << " has no place in the order";
            checkTree(folder.path(), name, faults);
        }
    checkTree(source / "tools", "tools", faults);
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
}
