// Program entry: the application object, then the program until its window is gone.

#include "app/Program.h"
#include "db/Client.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int rc = app::runProgram(application);
    db::Client::shutdownAll();
    return rc;
}
