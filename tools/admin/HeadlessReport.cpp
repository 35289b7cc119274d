#include "HeadlessReport.h"

#include "report/TemplateReader.h"

#include <filesystem>

namespace admin {

std::runtime_error reportFailure(const std::string& what, const report::ReportError& e) {
    return std::runtime_error(what + ": " + e.message().toStdString());
}

HeadlessReport::HeadlessReport(const std::string& templatePath) {
    if (!std::filesystem::is_regular_file(templatePath))
        throw std::runtime_error("Šablon " + templatePath + " ne postoji.");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
    try {
        m_layout = report::loadTemplate(QString::fromStdString(templatePath));
    } catch (const report::ReportError& e) {
        throw reportFailure("Šablon " + templatePath + " se ne može učitati", e);
    }
}

} // namespace admin
