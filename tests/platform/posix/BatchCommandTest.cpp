#include "platform/BatchCommand.h"

#include "TempDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PATH for the duration of a test.
class PathVariable {
public:
    explicit PathVariable(const std::string& value) : m_saved(std::getenv("PATH")) {
        setenv("PATH", value.c_str(), 1);
    }
    ~PathVariable() { setenv("PATH", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

} // namespace

TEST(BatchCommand, TheFolderNameNeverBecomesShellCode) {
    testsupport::TempDir dir;
    const std::string hostile = dir.file("o'; touch INJECTED; '");
    const std::string marker = hostile + "/INJECTED";
    fs::create_directory(hostile);
    testsupport::CurrentDirectory cwd(hostile);
    platform::RunBatchCommand("echo ran > out.txt");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(slurp(hostile + "/out.txt"), "ran\n");
    EXPECT_FALSE(fs::exists(hostile + "/a.bat"));
}

TEST(BatchCommand, APlantedLinkIsRefusedAndItsTargetKept) {
    testsupport::TempDir dir;
    testsupport::CurrentDirectory cwd(dir.path());
    std::ofstream(dir.file("precious.txt")) << "keep me";
    fs::create_symlink(dir.file("precious.txt"), dir.file("a.bat"));
    EXPECT_THROW(platform::RunBatchCommand("echo ran > out.txt"), platform::IoError);
    EXPECT_EQ(slurp(dir.file("precious.txt")), "keep me");
    EXPECT_FALSE(fs::exists(dir.file("out.txt")));
}

TEST(BatchCommand, AFailingCommandIsReportedInSerbian) {
    testsupport::TempDir dir;
    testsupport::CurrentDirectory cwd(dir.path());
    fs::create_directory(dir.file("empty"));
    const struct {
        std::string commandLine;
        std::string path; // empty: unchanged
        std::string says;
    } cases[] = {
        {"no-such-program-here", "", "nije pronađen"},
        {"exit 3", "", "izlazni status 3"},
        {"kill -9 $$", "", "je prekinuta (signal 9)"},
        {"start https://talupex.example.org", dir.file("empty"), "nije pronađen"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<PathVariable> path;
        if (!c.path.empty())
            path = std::make_unique<PathVariable>(c.path);
        try {
            platform::RunBatchCommand(c.commandLine);
            ADD_FAILURE() << c.commandLine << ": no error";
        } catch (const platform::ProcessError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.commandLine << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.commandLine), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(dir.file("a.bat")));
    }
}
