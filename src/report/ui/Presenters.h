#pragma once
// The real user-facing pieces behind the report component's seams.

#include "report/Preparer.h"
#include "report/Report.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <utility>

class QProgressDialog;
class QWidget;

namespace report::ui {

// Opens the modal preview and returns when the user closes it; its help button runs
// `help` (PreviewDialog::setHelp) when one is given.
class DialogPresenter final : public PreviewPresenter {
public:
    explicit DialogPresenter(QWidget* parent = nullptr,
                             std::function<void(QWidget* preview)> help = {})
        : m_parent(parent), m_help(std::move(help)) {}
    void show(const PreparedReport& report) override;

private:
    QWidget* m_parent;
    std::function<void(QWidget*)> m_help;
};

// Shows errors of preparation in an error box.
class MessageBoxErrorSink final : public ErrorSink {
public:
    explicit MessageBoxErrorSink(QWidget* parent = nullptr) : m_parent(parent) {}
    void showError(const QString& message) override;

private:
    QWidget* m_parent;
};

// Sets up a modal progress window of long work: its busy bar, and a "Prekini" button that
// Escape presses too. The window's own code sets when it shows and what it says later.
void setUpStopWindow(QProgressDialog& dialog, const QString& objectName, const QString& title,
                     const QString& label);

// The stop window of long work on the window's own thread: it shows once the work takes
// `showAfterMs`, and the work asks stopAsked() often. Every 50 ms that serves the events,
// so the window keeps painting and "Prekini" and Escape are heard; until the stop window
// shows, no user input reaches the main window while its list is walked.
class StopWindow {
public:
    StopWindow(QWidget* parent, const QString& objectName, const QString& title,
               const QString& label, int showAfterMs = 500);
    ~StopWindow();
    StopWindow(const StopWindow&) = delete;
    StopWindow& operator=(const StopWindow&) = delete;

    QProgressDialog& dialog() const { return *m_dialog; }
    // A new label; the busy bar moves on.
    void setLabel(const QString& text);
    // Serves the events now and then; true once stopping was asked.
    bool stopAsked();
    void serveEvents();
    // Runs `step` on a thread of its own while the events are served, for work that cannot
    // ask stopAsked() (a file's sync); a stop asked meanwhile waits for it to end. What it
    // throws passes through.
    void runBeside(const std::function<void()>& step);
    // Hides the window until the next label.
    void finish();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
};

// A progress window that appears only when preparation takes a while.
class ProgressWindow final : public ProgressSink {
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    void progress(int rowsDone, int pagesDone) override;
    void finished() override;
    // Serves the window's events now and then (its "Prekini" button, Escape, a
    // termination request) and throws PreparationCancelled once one of them asked.
    void checkpoint() override;
    // Stops every preparation from its next row on: the program is ending.
    void cancel() { m_ending = true; }

private:
    StopWindow m_window;
    bool m_ending = false;
};

} // namespace report::ui
