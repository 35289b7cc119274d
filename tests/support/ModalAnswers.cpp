/*
 * Drives the answers from a 5 ms timer, which keeps firing inside the nested event loop of a modal
 * dialog while the code that opened it is blocked. Each tick looks for an open widget, marks it as
 * answered and uses up the next planned action.
 */
#include "ModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

ModalAnswers::ModalAnswers() {
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::poll);
    m_timer.start(5);
}

ModalAnswers::Action ModalAnswers::click(const QString& caption) {
    return [caption](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == caption) {
                b->click();
                return;
            }
        // Rejecting the box lets the test go on to report the failure instead of hanging in the
        // dialog.
        ADD_FAILURE() << "no button " << caption.toStdString();
        box.reject();
    };
}

ModalAnswers::Action ModalAnswers::ok() {
    return [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); };
}

ModalAnswers::Action ModalAnswers::escape() {
    return [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
}

ModalAnswers::Action ModalAnswers::closeWindow() {
    return [](QMessageBox& box) { box.close(); };
}

void ModalAnswers::poll() {
    // A popup comes first, since a menu can be open on top of a modal dialog.
    QWidget* open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(open);
    // A message box is handled even without a plan; another widget waits until one exists.
    if (open && !open->property("answered").toBool() && (box || !m_actions.empty())) {
        open->setProperty("answered", true);
        if (box)
            texts << box->text();
        if (m_actions.empty()) {
            ++unplanned;
            escape()(*box);
            return;
        }
        // Taken off the queue before it runs, because an action may open a further dialog whose
        // poll needs the next one.
        auto action = std::move(m_actions.front());
        m_actions.pop_front();
        if (auto* forBox = std::get_if<Action>(&action)) {
            if (box) {
                (*forBox)(*box);
            } else {
                ADD_FAILURE() << "a message box was planned, " << open->metaObject()->className()
                              << " opened";
                open->close();
            }
        } else {
            // Run once this poll has returned: what the answer sets off (the menu's command
            // and its own dialogs) needs the timer to come round again.
            QTimer::singleShot(
                0, open, [open, act = std::get<WidgetAction>(std::move(action))] { act(*open); });
        }
        return;
    }
    if (!box && m_actions.empty() && whenIdle) {
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QStringLiteral("fmain"))
                shown = w;
        // Cleared before the call, so ticks during it cannot run it again and it may set a
        // successor.
        auto idle = std::move(whenIdle);
        whenIdle = nullptr;
        idle(shown);
    }
}

} // namespace testsupport
