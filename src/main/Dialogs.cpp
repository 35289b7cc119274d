/*
 * Shows the window's texts and questions as modal Qt dialogs over the parent window. Each public
 * method asks stopped() first; once the program is ending it opens nothing and returns the answer
 * that declines: 0, false, nullopt or an empty result. This keeps a new modal loop from holding up
 * the end of the program. A caller gets the same value for a cancelled dialog as for a suppressed
 * one, so it has to treat both as a refusal.
 */
#include "main/Dialogs.h"

#include "platform/Signals.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace mainwindow {

namespace {
const QString kTitle = QStringLiteral("TALUPEX");
}

bool MessageBoxDialogs::stopped() const {
    // A request that came while no loop ran (e.g. during start-up's probe) counts at once.
    return m_stopped || platform::terminationRequested();
}

void MessageBoxDialogs::message(const QString& text) {
    if (stopped())
        return;
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, m_parent);
    box.exec();
}

int MessageBoxDialogs::question(const QString& title, const QString& text,
                                const std::vector<QuestionButton>& buttons) {
    if (stopped())
        return 0;
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, m_parent);
    // The added buttons share AcceptRole, so the clicked button's pointer tells them apart. With
    // results 6 and 7, a click on the second button matches the second pair and gives 7. A caller
    // that needs to notice a closed box must not use 0 as a result.
    std::vector<std::pair<QAbstractButton*, int>> results;
    results.reserve(buttons.size());
    for (const QuestionButton& b : buttons)
        results.emplace_back(box.addButton(b.caption, QMessageBox::AcceptRole), b.result);
    // Escape and the window's close button answer 0: an invisible button stands for
    // them, since a box without an escape button cannot be closed at all.
    QPushButton* none = box.addButton(QMessageBox::Cancel);
    none->hide();
    box.setEscapeButton(none);
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    return 0;
}

bool MessageBoxDialogs::confirm(const QString& text) {
    if (stopped())
        return false;
    // No is the default button, so Enter pressed at once declines, as does closing the box.
    return QMessageBox::question(m_parent, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxDialogs::error(const QString& text) {
    if (stopped())
        return;
    QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, m_parent);
    box.exec();
}

std::optional<QString> MessageBoxDialogs::chooseItem(const QString& title, const QString& label,
                                                     const QStringList& items) {
    if (stopped())
        return std::nullopt;
    bool ok = false;
    // The list is not editable (false), so an accepted answer is one of `items`; index 0
    // preselects the first.
    QString chosen = QInputDialog::getItem(m_parent, title, label, items, 0, false, &ok);
    if (!ok)
        return std::nullopt;
    return chosen;
}

std::optional<QString> MessageBoxDialogs::askText(const QString& title, const QString& label,
                                                  const QString& text) {
    if (stopped())
        return std::nullopt;
    bool ok = false;
    // `ok` separates an accepted empty line, returned as an empty string, from a cancelled one,
    // returned as nullopt.
    QString typed = QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

QString MessageBoxDialogs::saveFile(const QString& title, const QString& fileName,
                                    const QString& filter) {
    if (stopped())
        return {};
    return QFileDialog::getSaveFileName(m_parent, title, fileName, filter);
}

QString MessageBoxDialogs::openFile(const QString& title, const QString& filter) {
    if (stopped())
        return {};
    return QFileDialog::getOpenFileName(m_parent, title, QString(), filter);
}

QStringList MessageBoxDialogs::openFiles(const QString& title, const QString& filter) {
    if (stopped())
        return {};
    return QFileDialog::getOpenFileNames(m_parent, title, QString(), filter);
}

} // namespace mainwindow
