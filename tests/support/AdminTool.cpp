#include "AdminTool.h"

#include "platform/Paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <sstream>

namespace testsupport {

namespace {

// What the tool said in the runs of the current test, shown when the test fails: a failed
// check on a tool run then explains itself without each test printing the output.
class ToolRunsOfTheTest : public ::testing::EmptyTestEventListener {
public:
    static ToolRunsOfTheTest& instance() {
        // The listener list owns it; appended once, when the test keeps its first run.
        static ToolRunsOfTheTest* const listener = [] {
            auto* l = new ToolRunsOfTheTest;
            ::testing::UnitTest::GetInstance()->listeners().Append(l);
            return l;
        }();
        return *listener;
    }
    void keep(const std::string& command, const ToolRun& run) { m_runs.emplace_back(command, run); }
    std::string report() const {
        std::string text;
        for (const auto& [command, run] : m_runs)
            text += command + "\n  exit status " + std::to_string(run.status) +
                    "\n  standard output:\n" + tail(run.out) + "\n  standard error:\n" +
                    tail(run.err) + "\n";
        return text;
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (test.result()->Failed())
            std::cout << report() << std::flush;
        m_runs.clear();
    }

private:
    static std::string tail(const std::string& text) {
        constexpr std::size_t kShown = 4000;
        return text.size() <= kShown ? text : "…" + text.substr(text.size() - kShown);
    }
    std::vector<std::pair<std::string, ToolRun>> m_runs;
};

} // namespace

void detail::keepRun(const std::string& command, const ToolRun& run) {
    ToolRunsOfTheTest::instance().keep(command, run);
}

std::string detail::readWholeFile(const std::string& path) {
    std::ifstream in(platform::fileSystemPath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string toolRunsReport() {
    return ToolRunsOfTheTest::instance().report();
}

int pdfPages(const std::string& path) {
    const std::string pdf = detail::readWholeFile(path);
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    return pdf.starts_with("%PDF") ? pages : -1;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

} // namespace testsupport
