#include "report/ui/Presenters.h"

#include "report/ReportError.h"
#include "report/ui/PreviewDialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <exception>
#include <thread>

namespace report::ui {

void DialogPresenter::show(const PreparedReport& report) {
    PreviewDialog dialog(report, m_parent);
    if (m_help)
        dialog.setHelp(m_help);
    dialog.exec();
}

void MessageBoxErrorSink::showError(const QString& message) {
    QMessageBox::critical(m_parent, QStringLiteral("Greška"), message);
}

void setUpStopWindow(QProgressDialog& dialog, const QString& objectName, const QString& title,
                     const QString& label) {
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setCancelButtonText(QStringLiteral("Prekini"));
    // Escape rejects the dialog: that cancels as the button does.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, &QProgressDialog::cancel);
    dialog.setRange(0, 0);
    dialog.setWindowModality(Qt::ApplicationModal);
}

StopWindow::StopWindow(QWidget* parent, const QString& objectName, const QString& title,
                       const QString& label, int showAfterMs)
    : m_dialog(std::make_unique<QProgressDialog>(parent)) {
    setUpStopWindow(*m_dialog, objectName, title, label);
    m_dialog->setMinimumDuration(showAfterMs);
    m_dialog->setValue(0); // starts the minimum-duration clock
}

StopWindow::~StopWindow() = default;

void StopWindow::setLabel(const QString& text) {
    m_dialog->setLabelText(text);
    m_dialog->setValue(0); // starts the minimum-duration clock and keeps the busy bar moving
}

bool StopWindow::stopAsked() {
    if (!m_sinceEvents.isValid() || m_sinceEvents.hasExpired(50))
        serveEvents();
    return m_dialog->wasCanceled();
}

void StopWindow::serveEvents() {
    QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents);
    m_sinceEvents.start();
}

void StopWindow::runBeside(const std::function<void()>& step) {
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            step();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so it is heard even when the step ends before the loop runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(m_dialog->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    worker.join();
    m_sinceEvents.start();
    if (failure)
        std::rethrow_exception(failure);
}

void StopWindow::finish() {
    m_dialog->reset();
    m_dialog->hide();
}

ProgressWindow::ProgressWindow(QWidget* parent)
    : m_window(parent, QStringLiteral("reportProgress"), QStringLiteral("Priprema izveštaja"),
               QStringLiteral("Priprema izveštaja…")) {
    m_window.dialog().reset();
}

void ProgressWindow::progress(int rowsDone, int pagesDone) {
    m_window.setLabel(
        QStringLiteral("Priprema izveštaja: %1 redova, %2 strana").arg(rowsDone).arg(pagesDone));
    m_window.serveEvents();
}

void ProgressWindow::checkpoint() {
    if (m_window.stopAsked() || m_ending)
        throw PreparationCancelled{};
}

void ProgressWindow::finished() {
    m_window.finish();
}

} // namespace report::ui
