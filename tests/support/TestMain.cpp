// Every suite runs inside a QApplication (headless through QT_QPA_PLATFORM=offscreen),
// so widget and report tests need nothing of their own.
#include "db/Client.h"

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit suspends every thread; one that is still on its way out (the
// engine's, after its shutdown) can take that check down. Wait until the threads have
// settled: only this one is left, or their number has stayed the same for a while.
void letThreadsSettle() {
    namespace fs = std::filesystem;
    const auto threads = [] {
        std::error_code ec;
        return std::distance(fs::directory_iterator("/proc/self/task", ec),
                             fs::directory_iterator());
    };
    auto last = threads();
    for (int steady = 0, round = 0; last > 1 && steady < 4 && round < 40; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto now = threads();
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
}
#else
void letThreadsSettle() {}
#endif

} // namespace

int main(int argc, char** argv) {
    // Test discovery runs the binary without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the program does: the engine's threads end here, not while the leak check runs at exit.
    db::Client::shutdownAll();
    letThreadsSettle();
    return result;
}
