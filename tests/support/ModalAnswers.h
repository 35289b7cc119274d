#pragma once
// Answers the real modal message boxes of the program as they open, one planned action
// each, in order, and records what every box said. Popup menus and other modal dialogs
// are answered the same way by widget actions. (The window's own questions go through
// mainwindow::Dialogs, which window tests answer instead.)

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <variant>

namespace testsupport {

class ModalAnswers : public QObject {
public:
    using Action = std::function<void(QMessageBox&)>;
    ModalAnswers();

    // Any modal dialog or popup menu.
    using WidgetAction = std::function<void(QWidget&)>;

    // Planned answers, used in the order the boxes open.
    void then(Action action) { m_actions.emplace_back(std::move(action)); }
    void then(WidgetAction action) { m_actions.emplace_back(std::move(action)); }
    // Runs once when no box is open and every planned answer is used, with the window
    // that is shown (or nullptr).
    std::function<void(QWidget* window)> whenIdle;

    static Action click(const QString& caption);
    static Action ok();
    static Action escape();
    static Action closeWindow();

    QStringList texts; // of every box, in order
    int unplanned = 0; // boxes that came when no answer was left (closed with Escape)

private:
    void poll();
    std::deque<std::variant<Action, WidgetAction>> m_actions;
    QTimer m_timer;
};

} // namespace testsupport
