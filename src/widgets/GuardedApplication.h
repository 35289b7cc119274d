#pragma once
// The application object of a window program: the last guard of every event handler. Qt
// cannot carry an exception through its event loop (it would end the program), so an
// exception that leaves a handler is caught where Qt delivers the event and handed to the
// error display in force; the program goes on. Handlers that can word their own errors
// still do; this catches what they miss, by design rather than case by case.

#include <QApplication>
#include <exception>
#include <functional>

namespace widgets {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// While it lives, an exception the guard catches goes to `show`; the newest display in
// force wins (the main window's while it exists). With none, the error is logged.
// User-interface thread only.
class ErrorDisplay {
public:
    using Show = std::function<void(const std::exception&)>;
    explicit ErrorDisplay(Show show);
    ~ErrorDisplay();
    ErrorDisplay(const ErrorDisplay&) = delete;
    ErrorDisplay& operator=(const ErrorDisplay&) = delete;

    // Hands `error` to the newest display; false when there is none.
    static bool showOnNewest(const std::exception& error);

private:
    Show m_show;
};

} // namespace widgets
