/*
 * Runs the main window in a scratch working folder and plays the user's part at its dialogs. A
 * test fills the answer queues first; the window then reaches the dialogs, the preview and the
 * error sink through the services `createWindow` hands it. Those services point into the harness,
 * so the harness has to outlive the window. What was shown stays in the `shown` lists, which the
 * query methods filter into copies for a test to compare.
 */
#include "WindowHarness.h"

#include "main/ListIndexLink.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

void RecordingDialogs::message(const QString& text) {
    shown.push_back({ShownDialog::Message, text, {}, {}});
}

int RecordingDialogs::question(const QString& title, const QString& text,
                               const std::vector<mainwindow::QuestionButton>& /*buttons*/) {
    // The entry takes its text before its title, the reverse of the parameters here.
    shown.push_back({ShownDialog::Question, text, title, {}});
    if (questionAnswers.empty())
        return 0;
    int answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

bool RecordingDialogs::confirm(const QString& text) {
    shown.push_back({ShownDialog::Confirm, text, {}, {}});
    // One setting answers every confirmation; unlike the queued answers it is not used up.
    return confirmAnswer;
}

void RecordingDialogs::error(const QString& text) {
    shown.push_back({ShownDialog::Error, text, {}, {}});
}

namespace {

QString nextAnswer(std::deque<QString>& answers) {
    // A null string stands for a cancelled dialog, and `front` on an empty deque would be
    // undefined.
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

std::optional<QString> RecordingDialogs::askText(const QString& title, const QString& label,
                                                 const QString& text) {
    shown.push_back({ShownDialog::Text, label, title, {text}});
    if (textAnswers.empty())
        return std::nullopt;
    // Two levels of "nothing" meet here: an empty queue cancels, while a nullopt in the queue
    // accepts the offered text. With nullopt and "B" queued and "A" offered each time, three calls
    // return "A", "B" and then a cancellation.
    const std::optional<QString> answer = textAnswers.front();
    textAnswers.pop_front();
    return answer.value_or(text);
}

std::optional<QString> RecordingDialogs::chooseItem(const QString& title, const QString& label,
                                                    const QStringList& items) {
    shown.push_back({ShownDialog::Choice, label, title, items});
    // Checked before `nextAnswer`, whose null string for an empty queue would otherwise be
    // reported below as a choice not on offer.
    if (itemAnswers.empty())
        return std::nullopt;
    QString answer = nextAnswer(itemAnswers);
    // As the real choice offers nothing else.
    if (!items.contains(answer)) {
        ADD_FAILURE() << "no choice " << answer.toStdString() << " in "
                      << items.join(QLatin1Char('|')).toStdString();
        return std::nullopt;
    }
    return answer;
}

QString RecordingDialogs::saveFile(const QString& title, const QString& fileName,
                                   const QString& /*filter*/) {
    shown.push_back({ShownDialog::SaveFile, fileName, title, {}});
    // Takes from the same queue as `openFile`, so paths have to be queued in the order the dialogs
    // come up, whichever kind they are.
    return nextAnswer(pathAnswers);
}

QString RecordingDialogs::openFile(const QString& title, const QString& /*filter*/) {
    shown.push_back({ShownDialog::OpenFile, {}, title, {}});
    return nextAnswer(pathAnswers);
}

QStringList RecordingDialogs::openFiles(const QString& /*title*/, const QString& /*filter*/) {
    // Adds no entry to `shown`; a test sees this dialog only by the answer it takes from the
    // queue.
    if (fileAnswers.empty())
        return {};
    QStringList answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::vector<ShownDialog> RecordingDialogs::choices() const {
    std::vector<ShownDialog> out;
    for (const ShownDialog& d : shown)
        if (d.kind == ShownDialog::Choice)
            out.push_back(d);
    return out;
}

std::vector<QString> RecordingDialogs::texts(ShownDialog::Kind kind) const {
    std::vector<QString> out;
    for (const ShownDialog& d : shown)
        if (d.kind == kind)
            out.push_back(d.text);
    return out;
}

QStringList RecordingPreview::lastTexts() const {
    QStringList out;
    if (shown.empty())
        return out;
    for (const report::PreparedPage& page : shown.back().pages)
        for (const report::PreparedItem& item : page.items)
            for (const report::TextLine& line : item.lines)
                out << line.text;
    return out;
}

// The folder has to exist before `m_cwd` can enter it; the members' declaration order, not this
// list, ensures that.
WindowHarness::WindowHarness(WindowOptions options)
    : folder(options.schema, options.characterSet, options.folderLabel), m_cwd(folder.path()) {
    // Queued before the window is built, so that a question asked during its start-up already
    // finds its answer.
    dialogs.questionAnswers.assign(options.questionAnswers.begin(), options.questionAnswers.end());
    if (options.createWindow)
        createWindow(options.screen);
}

WindowHarness::~WindowHarness() {
    // Members go in reverse order of declaration, so `m_cwd` would switch back to the previous
    // directory while the window still existed. Ending the window here lets it close down inside
    // its working folder.
    window.reset();
}

void WindowHarness::createWindow(const mainwindow::ScreenMetrics& screen) {
    mainwindow::Services services;
    services.dialogs = &dialogs;
    services.screen = screen;
    services.requestTermination = [this] { ++terminationRequests; };
    services.preview = &preview;
    services.reportErrors = &reportErrors;
    // Copied as it is now: a test that wants a progress window sets `reportProgress` before the
    // window is built, starting from `noWindow()`.
    services.reportProgress = reportProgress;
    window = std::make_unique<mainwindow::Tfmain>(services);
    // The list index arrives beside the window; a test starts once it is there, so that
    // its steps meet one list, the one a user meets after the first moments.
    QDeadlineTimer limit(std::chrono::seconds(20));
    // Events have to be processed for the loading to finish. After 20 seconds the wait ends
    // without an error and the test goes on with the list as it is.
    while (window->listIndex().loading() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool WindowHarness::open() {
    createWindow();
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowExposed(window.get()) && QTest::qWaitForWindowActive(window.get());
}

std::vector<std::string> WindowHarness::column(std::string_view name) {
    std::vector<std::string> out;
    db::Query& q = window->ZQuery1;
    // A closed query gives the same empty result as a list without rows.
    if (!q.isOpen())
        return out;
    std::size_t col = q.fieldIndex(name);
    std::size_t n = q.recordCount();
    for (std::size_t row = 0; row < n; ++row)
        out.push_back(q.textAt(row, col));
    return out;
}

WindowOptions noWindow() {
    WindowOptions options;
    options.createWindow = false;
    return options;
}

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void retype(QWidget* field, const QString& text) {
    // The first typed character replaces the selection. An empty `text` types nothing and leaves
    // the old content in place, and a field of another type gets no selection, so the keys go in
    // at its cursor.
    field->setFocus();
    if (auto* edit = qobject_cast<widgets::DBEdit*>(field))
        edit->selectAll();
    else if (auto* memo = qobject_cast<widgets::DBMemo*>(field))
        memo->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace testsupport
