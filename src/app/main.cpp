// Program entry: the application object, then the program until its window is gone.
//   talupex                 the program in the current directory
//   talupex --home-folder   in the user's own working folder TALUPEX, made on first use
//                           (the Start menu's entry)
//   talupex --message TEXT  only shows TEXT in an error box: a launcher's way to say why
//                           the program cannot start, where nobody reads standard error

#include "app/Program.h"
#include "app/QtTranslation.h"
#include "db/Client.h"
#include "platform/Errors.h"
#include "platform/HomeFolder.h"
#include "platform/Locale.h"
#include "platform/Signals.h"
#include "widgets/GuardedApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <string_view>

namespace {

void showMessage(int argc, char** argv, const QString& text) {
    QApplication application(argc, argv);
    app::installQtTranslation(application);
    QMessageBox::critical(nullptr, QStringLiteral("TALUPEX"), text);
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view option = argc >= 2 ? argv[1] : "";
    if (argc == 3 && option == "--message") {
        showMessage(argc, argv, QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 2 && option == "--home-folder") {
        try {
            platform::enterHomeWorkingFolder();
        } catch (const platform::IoError& e) {
            showMessage(argc, argv, QString::fromUtf8(e.what()));
            return 1;
        }
    }
    // Before any thread starts, so that every thread leaves these signals to us.
    platform::catchTerminationSignals();
    widgets::GuardedApplication application(argc, argv);
    app::installQtTranslation(application);
    // After Qt, which applies the environment's locale again (a plain "C" among them).
    platform::useUtf8Locale();
    const int rc = app::runProgram(application);
    db::Client::shutdownAll();
    return rc;
}
