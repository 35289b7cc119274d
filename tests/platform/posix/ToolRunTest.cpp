// The test support's way of running the admin tool, shown with a stand-in program: what
// reaches the child's environment, and what a failing test prints of the run.
#include "AdminTool.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// ASAN_OPTIONS and TALUPEX_CHILD_LEAK_CHECK for the duration of a case.
class Variable {
public:
    // A null value unsets the variable. The name is kept as a pointer, so it must outlive the
    // object, as the literals used here do.
    Variable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_saved = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was not set before is unset again, not left empty.
    ~Variable() { m_saved ? setenv(m_name, m_saved->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

// Starts a shell in place of the admin tool and returns the ASAN_OPTIONS it sees; printf %s adds
// no newline, so the text compares exactly.
std::string childAsanOptions(const std::string& folder) {
    const testsupport::ToolRun run =
        testsupport::AdminProcess("/bin/sh", folder, {"-c", "printf %s \"$ASAN_OPTIONS\""}).wait();
    EXPECT_EQ(run.status, 0);
    return run.out;
}

} // namespace

// The switch is appended after the caller's options, with a colon only when there are some.
// TALUPEX_CHILD_LEAK_CHECK set to 1 passes them on untouched.
TEST(ToolRun, ChildrenRunWithoutTheLeakCheckUnlessAskedFor) {
    testsupport::TempDir dir;
    const struct {
        const char* asan;
        const char* keep;
        std::string child;
    } cases[] = {
        {"detect_leaks=1:check_initialization_order=1", nullptr,
         "detect_leaks=1:check_initialization_order=1:detect_leaks=0"},
        {nullptr, nullptr, "detect_leaks=0"},
        {"detect_leaks=1", "1", "detect_leaks=1"},
    };
    for (const auto& c : cases) {
        // Both variables must be in place before the child starts, as it takes its environment
        // from this process.
        Variable asan("ASAN_OPTIONS", c.asan);
        Variable keep("TALUPEX_CHILD_LEAK_CHECK", c.keep);
        EXPECT_EQ(childAsanOptions(dir.path()), c.child) << (c.asan ? c.asan : "(none)");
    }
}

TEST(ToolRun, AFailureShowsWhatEachRunSaid) {
    testsupport::TempDir dir;
    testsupport::AdminProcess("/bin/sh", dir.path(),
                              {"-c", "echo wrote; echo complained >&2; exit 3"})
        .wait();
    // The result of wait() was dropped above; the report still knows the run's arguments, status
    // and both output streams.
    const std::string report = testsupport::toolRunsReport();
    for (const char* part : {"-c echo wrote; echo complained >&2; exit 3", "exit status 3",
                             "standard output:\nwrote\n", "standard error:\ncomplained\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part << " not in:\n" << report;
}
