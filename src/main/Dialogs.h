#pragma once
// Everything the window says to the user goes through this interface, so tests can
// answer the questions and read every text that was shown.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace mainwindow {

struct QuestionButton {
    QString caption;
    int result; // the modal result the button returns
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box with an OK button.
    virtual void message(const QString& text) = 0;
    // A modal question with custom buttons and no icon; returns the chosen button's result,
    // or 0 when the dialog was closed without a button.
    virtual int question(const QString& title, const QString& text,
                         const std::vector<QuestionButton>& buttons) = 0;
    // Yes/no confirmation; true for yes.
    virtual bool confirm(const QString& text) = 0;
    // The default error display: shows an error's text; the program goes on.
    virtual void error(const QString& text) = 0;
    // One of `items` (not empty), chosen by the user with the first one offered; nullopt
    // when the choice was cancelled.
    virtual std::optional<QString> chooseItem(const QString& title, const QString& label,
                                              const QStringList& items) = 0;
    // A line of text typed by the user, `text` offered; nullopt when cancelled.
    virtual std::optional<QString> askText(const QString& title, const QString& label,
                                           const QString& text) = 0;
    // A file to write, `fileName` offered (`filter` as QFileDialog takes it); empty when the
    // choice was cancelled.
    virtual QString saveFile(const QString& title, const QString& fileName,
                             const QString& filter) = 0;
    // An existing file to read (openFiles: one or more); empty when the choice was cancelled.
    virtual QString openFile(const QString& title, const QString& filter) = 0;
    virtual QStringList openFiles(const QString& title, const QString& filter) = 0;
};

// The real dialogs: QMessageBox, QInputDialog and QFileDialog, parented to the given window.
class MessageBoxDialogs : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void message(const QString& text) override;
    int question(const QString& title, const QString& text,
                 const std::vector<QuestionButton>& buttons) override;
    bool confirm(const QString& text) override;
    void error(const QString& text) override;
    std::optional<QString> chooseItem(const QString& title, const QString& label,
                                      const QStringList& items) override;
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& text) override;
    QString saveFile(const QString& title, const QString& fileName, const QString& filter) override;
    QString openFile(const QString& title, const QString& filter) override;
    QStringList openFiles(const QString& title, const QString& filter) override;
    // The program is ending: from now on nothing is asked or shown; questions answer 0,
    // confirmations no, choices are cancelled.
    void stopAsking() { m_stopped = true; }

private:
    bool stopped() const;

    QWidget* m_parent;
    bool m_stopped = false;
};

} // namespace mainwindow
