#include "platform/InputFile.h"

#include "platform/Errors.h"

#include <gtest/gtest.h>
#include <string>

// The system's own files: a device is never read, and a file that reports no size (as those
// of /proc do) is read as far as it goes, and refused past the limit all the same.
TEST(InputFile, TrustsNoSizeAFileReports) {
    try {
        platform::readInputFile("/dev/zero", 1 << 20, "velika");
        ADD_FAILURE() << "a device was read";
    } catch (const platform::IoError& e) {
        EXPECT_STREQ(e.what(), "/dev/zero nije obična datoteka");
    }
    const std::string status = platform::readInputFile("/proc/self/status", 1 << 20, "velika");
    EXPECT_NE(status.find("Name:"), std::string::npos) << status;
    try {
        platform::readInputFile("/proc/self/status", 16, "velika");
        ADD_FAILURE() << "read past the limit";
    } catch (const platform::IoError& e) {
        EXPECT_STREQ(e.what(), "velika");
    }
}
