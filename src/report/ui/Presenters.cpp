#include "report/ui/Presenters.h"

#include "report/ReportError.h"
#include "report/ui/PreviewDialog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>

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

ProgressWindow::ProgressWindow(QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(parent)) {
    setUpStopWindow(*m_dialog, QStringLiteral("reportProgress"),
                    QStringLiteral("Priprema izveštaja"), QStringLiteral("Priprema izveštaja…"));
    m_dialog->setMinimumDuration(500);
    m_dialog->reset();
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::progress(int rowsDone, int pagesDone) {
    m_dialog->setLabelText(
        QStringLiteral("Priprema izveštaja: %1 redova, %2 strana").arg(rowsDone).arg(pagesDone));
    m_dialog->setValue(0); // starts the minimum-duration clock and keeps the busy bar moving
    serveEvents();
}

void ProgressWindow::checkpoint() {
    if (!m_sinceEvents.isValid() || m_sinceEvents.hasExpired(50))
        serveEvents();
    if (m_ending || m_dialog->wasCanceled())
        throw PreparationCancelled{};
}

void ProgressWindow::serveEvents() {
    // Clicks reach only the modal window once it shows: before that, the main window must
    // not take them while its list is being walked.
    QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents);
    m_sinceEvents.start();
}

void ProgressWindow::finished() {
    m_dialog->reset();
    m_dialog->hide();
}

} // namespace report::ui
