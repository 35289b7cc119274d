// Every suite runs inside a QApplication (headless through QT_QPA_PLATFORM=offscreen),
// so widget and report tests need nothing of their own.
#include "db/Client.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs the binary without the test environment. Wine drops every QT_
    // variable, so a Windows build under Wine is told its platform plugin by another name.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("TALUPEX_QPA_PLATFORM")
                                       ? QByteArray("offscreen")
                                       : qgetenv("TALUPEX_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the program does: the engine's threads end here, not while the leak check runs at exit.
    db::Client::shutdownAll();
    return result;
}
