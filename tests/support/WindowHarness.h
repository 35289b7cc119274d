#pragma once
// The real main window over a real embedded database in a scratch working folder, with
// the dialogs answered and recorded by the test.

#include "TempDatabase.h"
#include "main/Dialogs.h"
#include "main/Tfmain.h"

class QAbstractButton;

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

struct ShownDialog {
    enum Kind { Message, Question, Confirm, Error, Choice, Text, SaveFile, OpenFile } kind;
    QString text; // a choice's or a typed text's label
    QString title;
    QStringList items; // offered by a choice
};

class RecordingDialogs : public mainwindow::Dialogs {
public:
    std::vector<ShownDialog> shown;
    std::deque<int> questionAnswers; // 0 when empty: closed without a button
    bool confirmAnswer = true;
    std::deque<QStringList> fileAnswers; // openFiles; none left: the choice is cancelled
    std::deque<QString> itemAnswers;     // chooseItem; none left: cancelled
    std::deque<QString> pathAnswers;     // saveFile and openFile; none left: cancelled
    // askText, each given or the offered text taken (nullopt); none left: cancelled.
    std::deque<std::optional<QString>> textAnswers;

    void message(const QString& text) override;
    int question(const QString& title, const QString& text,
                 const std::vector<mainwindow::QuestionButton>& buttons) override;
    bool confirm(const QString& text) override;
    void error(const QString& text) override;
    std::optional<QString> chooseItem(const QString& title, const QString& label,
                                      const QStringList& items) override;
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& text) override;
    QString saveFile(const QString& title, const QString& fileName, const QString& filter) override;
    QString openFile(const QString& title, const QString& filter) override;
    QStringList openFiles(const QString& title, const QString& filter) override;

    std::vector<QString> texts(ShownDialog::Kind kind) const;
    // The choices asked for, in order.
    std::vector<ShownDialog> choices() const;
    std::vector<QString> errors() const { return texts(ShownDialog::Error); }
    std::vector<QString> messages() const { return texts(ShownDialog::Message); }
};

// Stands in for the preview: keeps every report it was asked to show.
class RecordingPreview : public report::PreviewPresenter {
public:
    std::vector<report::PreparedReport> shown;
    void show(const report::PreparedReport& report) override { shown.push_back(report); }
    // Every text line of every page of the last report shown, in page order.
    QStringList lastTexts() const;
};

// Errors of report preparation land among the recorded dialogs as errors.
class RecordingReportErrors : public report::ErrorSink {
public:
    explicit RecordingReportErrors(RecordingDialogs& dialogs) : m_dialogs(dialogs) {}
    void showError(const QString& message) override { m_dialogs.error(message); }

private:
    RecordingDialogs& m_dialogs;
};

struct WindowOptions {
    Schema schema = Schema::Orders;
    std::string characterSet = "UTF8"; // the database's default character set
    mainwindow::ScreenMetrics screen{1024, 96, 96};
    std::vector<int> questionAnswers = {};
    bool createWindow = true;
    std::string folderLabel = {}; // part of the working folder's name
};

// Options for a harness whose test builds the window itself (e.g. after changing the folder).
WindowOptions noWindow();

// Clicks a button with the mouse, as the user does.
void click(QAbstractButton* button);
// Replaces a field's text (an edit or a memo) by typing, as the user does.
void retype(QWidget* field, const QString& text);

class WindowHarness {
public:
    explicit WindowHarness(WindowOptions options = {});
    ~WindowHarness();

    TempWorkingFolder folder;
    RecordingDialogs dialogs;
    RecordingPreview preview;
    RecordingReportErrors reportErrors{dialogs};
    // The report's progress window, when a test needs one.
    report::ProgressSink* reportProgress = nullptr;
    int terminationRequests = 0;
    std::unique_ptr<mainwindow::Tfmain> window;

    // Builds the window (runs its start-up) in the working folder.
    void createWindow(const mainwindow::ScreenMetrics& screen = {1024, 96, 96});
    mainwindow::Tfmain& w() { return *window; }
    // Builds the window, shows it and makes it the active one, as a user's is: focus moves
    // and the window's shortcuts need it (and under Wine one window is active for all its
    // programs). Returns whether it became so.
    [[nodiscard]] bool open();
    // Texts of a column over every row of the list, from the first row on.
    std::vector<std::string> column(std::string_view name);

private:
    CurrentDirectory m_cwd;
};

} // namespace testsupport
