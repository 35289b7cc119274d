// The folders of src/ depend downward only; every #include of the tree is checked against
// the order written down in src/README.md.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>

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
        {"print", {"payments", "report", "db", "platform"}},
        {"orders", {"store", "db", "platform"}},
        {"main", {"orders", "print", "store", "payments", "widgets", "report", "db", "platform"}},
        {"app",
         {"main", "orders", "print", "store", "payments", "widgets", "report", "db", "platform"}},
        // The admin tool works without the window.
        {"tools", {"orders", "print", "store", "payments", "report", "db", "platform"}},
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

} // namespace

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
