#pragma once
// What report and render share: Qt's fonts for text layout and PDF output without a
// window, and the template to print, loaded with an error in the tool's language.

#include "report/ReportError.h"
#include "report/Template.h"

#include <QGuiApplication>
#include <memory>
#include <stdexcept>
#include <string>

namespace admin {

// A report error as the tool says it: what failed, then the engine's reason.
std::runtime_error reportFailure(const std::string& what, const report::ReportError& e);

class HeadlessReport {
public:
    // Throws when the template is missing or cannot be loaded.
    explicit HeadlessReport(const std::string& templatePath);
    const report::Template& layout() const { return m_layout; }

private:
    int m_argc = 1;
    char m_name[14] = "talupex-admin";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
    report::Template m_layout;
};

} // namespace admin
