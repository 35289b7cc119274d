// Program entry: the application object, then the program until its window is gone.

#include "app/Program.h"
#include "db/Client.h"
#include "platform/Signals.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before any thread starts, so that every thread leaves these signals to us.
    platform::catchTerminationSignals();
    QApplication application(argc, argv);
    const int rc = app::runProgram(application);
    db::Client::shutdownAll();
    return rc;
}
