#pragma once
// The real user-facing pieces behind the report component's seams.

#include "report/Preparer.h"
#include "report/Report.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace report::ui {

/// Opens the modal preview and returns when the user closes it.
class DialogPresenter final : public PreviewPresenter {
public:
    explicit DialogPresenter(QWidget* parent = nullptr) : m_parent(parent) {}
    void show(const PreparedReport& report) override;

private:
    QWidget* m_parent;
};

/// Shows errors of preparation in an error box.
class MessageBoxErrorSink final : public ErrorSink {
public:
    explicit MessageBoxErrorSink(QWidget* parent = nullptr) : m_parent(parent) {}
    void showError(const QString& message) override;

private:
    QWidget* m_parent;
};

/// A progress window that appears only when preparation takes a while.
class ProgressWindow final : public ProgressSink {
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    ~ProgressWindow() override;
    void progress(int rowsDone, int pagesDone) override;
    void finished() override;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace report::ui
