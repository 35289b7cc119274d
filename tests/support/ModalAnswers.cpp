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
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && !box->property("answered").toBool()) {
        box->setProperty("answered", true);
        texts << box->text();
        if (m_actions.empty()) {
            ++unplanned;
            escape()(*box);
            return;
        }
        Action action = std::move(m_actions.front());
        m_actions.pop_front();
        action(*box);
        return;
    }
    if (!box && m_actions.empty() && whenIdle) {
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QStringLiteral("fmain"))
                shown = w;
        auto idle = std::move(whenIdle);
        whenIdle = nullptr;
        idle(shown);
    }
}

} // namespace testsupport
