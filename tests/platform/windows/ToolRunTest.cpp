// The test support's way of running the admin tool, shown with a stand-in program: every
// argument arrives as it was given, whatever it holds, in the folder asked for, with the
// input and the output where they belong and the exit status.
#include "AdminTool.h"
#include "SystemFacts.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(ToolRun, ArgumentsArriveWholeAndTheRunIsReportedAsItWent) {
    testsupport::TempDir dir("Računi");
    const std::vector<std::string> args = {"plain",
                                           "two words",
                                           "",
                                           "tab\there",
                                           "\"quoted\"",
                                           "back\\slash",
                                           "trailing\\",
                                           "\\\"mixed\\",
                                           "a\\\\\"b",
                                           "ends with space ",
                                           "Đorđe Čačak",
                                           "Уплате",
                                           "--payer=IĆ",
                                           "C:\\Program Files\\x\\"};
    const testsupport::ToolRun run =
        testsupport::AdminProcess(ECHO_ARGUMENTS, dir.path(), args, "ulaz\nsa dva reda\n").wait();
    EXPECT_EQ(run.status, 7);
    std::string expected;
    for (const std::string& a : args)
        expected += "[" + a + "]\n";
    expected += testsupport::nativePath(dir.path()) + "\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "ulaz\nsa dva reda\n");
    const std::string report = testsupport::toolRunsReport();
    for (const char* part : {"exit status 7", "standard error:\nulaz\nsa dva reda\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part << " not in:\n" << report;
}
