// Program entry: the application object, then the program until its window is gone.

#include "app/Program.h"
#include "db/Client.h"
#include "platform/Locale.h"
#include "platform/Signals.h"

#include <QApplication>
#include <QMessageBox>
#include <string_view>

int main(int argc, char** argv) {
    // "talupex --message TEXT" only shows TEXT in an error box: the menu's launcher says
    // so why the program cannot start, where nobody reads standard error.
    if (argc == 3 && std::string_view(argv[1]) == "--message") {
        QApplication application(argc, argv);
        QMessageBox::critical(nullptr, QStringLiteral("TALUPEX"), QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    // Before any thread starts, so that every thread leaves these signals to us.
    platform::catchTerminationSignals();
    QApplication application(argc, argv);
    // After Qt, which applies the environment's locale again (a plain "C" among them).
    platform::useUtf8Locale();
    const int rc = app::runProgram(application);
    db::Client::shutdownAll();
    return rc;
}
