#include "app/Program.h"

#include "main/Dialogs.h"
#include "main/Help.h"
#include "main/Tfmain.h"
#include "platform/Signals.h"
#include "platform/TerminationNotifier.h"
#include "report/ui/Presenters.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScreen>
#include <QThread>

namespace app {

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

// Ends the message loop once a request is pending and the loop about to wait is the
// outermost one, i.e. no handler and no modal box is running any more.
class Termination : public QObject {
public:
    explicit Termination(QApplication& application) {
        connect(QAbstractEventDispatcher::instance(application.thread()),
                &QAbstractEventDispatcher::aboutToBlock, this, &Termination::endIfDue);
    }
    void request() { m_requested = true; }
    bool requested() const { return m_requested; }
    // From now on the message loop runs; before, a request is checked by the caller.
    void serving() { m_serving = true; }

private:
    void endIfDue() {
        if (m_requested && m_serving && QThread::currentThread()->loopLevel() <= 1)
            QCoreApplication::exit(0);
    }
    bool m_requested = false;
    bool m_serving = false;
};

} // namespace

int runProgram(QApplication& application) {
    Termination termination(application);
    // A signal ends the program as closing its window does: open boxes close, the
    // window goes, the database is detached.
    platform::catchTerminationSignals();
    mainwindow::MessageBoxDialogs dialogs;
    report::ui::ProgressWindow progress;
    platform::TerminationNotifier signalled;
    QObject::connect(&signalled, &platform::TerminationNotifier::requested, &termination, [&] {
        termination.request();
        dialogs.stopAsking();
        progress.cancel(); // a report being prepared stops at its next row
        QApplication::closeAllWindows();
    });
    mainwindow::Services services;
    services.dialogs = &dialogs;
    services.screen = primaryScreen();
    services.requestTermination = [&termination] { termination.request(); };
    report::ui::DialogPresenter preview(nullptr, mainwindow::previewHelp());
    report::ui::MessageBoxErrorSink reportErrors;
    services.preview = &preview;
    services.reportErrors = &reportErrors;
    services.reportProgress = &progress;

    mainwindow::Tfmain fmain(services);
    dialogs.setParent(&fmain);
    // Asked to end while the window was being made: it is never served.
    if (termination.requested() || platform::terminationRequested())
        return 0;
    fmain.show();
    termination.serving();
    return application.exec();
}

} // namespace app
