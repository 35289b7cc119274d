// Every suite runs inside a QApplication (headless: offscreen on Linux),
// so widget and report tests need nothing of their own.
#include "db/Client.h"
#include "platform/HeadlessGui.h"
#include "widgets/GuardedApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs the binary without the test environment (and Wine passes no QT_
    // variable on): the plugin a program without a window prints with.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform::headlessGuiPlatform());
    // Guarded as the program is; an error no window shows fails the running test.
    widgets::GuardedApplication app(argc, argv);
    const widgets::ErrorDisplay unexpected([](const std::exception& e) {
        ADD_FAILURE() << "an exception left an event handler: " << e.what();
    });
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the program does: the engine's threads end here, not while the leak check runs at exit.
    db::Client::shutdownAll();
    return result;
}
