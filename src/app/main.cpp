// Program entry: the application object, the main window, the message loop.

#include "db/Client.h"
#include "main/Dialogs.h"
#include "main/Tfmain.h"
#include "report/ui/Presenters.h"

#include <QApplication>
#include <QScreen>

namespace {

mainwindow::ScreenMetrics primaryScreen() {
    mainwindow::ScreenMetrics m;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        m.width = screen->geometry().width();
        m.pixelsPerInchX = qRound(screen->logicalDotsPerInchX());
        m.pixelsPerInchY = qRound(screen->logicalDotsPerInchY());
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mainwindow::MessageBoxDialogs dialogs;
    mainwindow::Services services;
    services.dialogs = &dialogs;
    services.screen = primaryScreen();
    services.requestTermination = [] {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    report::ui::DialogPresenter preview;
    report::ui::MessageBoxErrorSink reportErrors;
    report::ui::ProgressWindow progress;
    services.preview = &preview;
    services.reportErrors = &reportErrors;
    services.reportProgress = &progress;
    int rc = 0;
    {
        mainwindow::Tfmain fmain(services);
        dialogs.setParent(&fmain);
        fmain.show();
        rc = app.exec();
    }
    db::Client::shutdownAll();
    return rc;
}
