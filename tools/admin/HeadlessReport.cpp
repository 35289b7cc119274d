/*
 * Checks the template path, starts a QGuiApplication that needs no window and then loads the
 * template, so a wrong path fails before Qt starts. Failures to load leave as std::runtime_error,
 * with the engine's reason after the tool's words.
 */
#include "HeadlessReport.h"

#include "platform/HeadlessGui.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "report/TemplateReader.h"

namespace admin {

std::runtime_error reportFailure(const std::string& what, const report::ReportError& e) {
    return std::runtime_error(what + ": " + e.message().toStdString());
}

HeadlessReport::HeadlessReport(const std::string& templatePath) {
    const platform::PathKind kind = platform::pathKind(templatePath);
    if (kind == platform::PathKind::Missing)
        throw std::runtime_error("Šablon " + templatePath + " ne postoji.");
    if (kind != platform::PathKind::RegularFile)
        throw std::runtime_error("Šablon " + templatePath + " nije obična datoteka.");
    // A platform already chosen in the environment wins. The variable must be set before the
    // QGuiApplication is constructed, because Qt picks its platform plugin there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform::headlessGuiPlatform());
    m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
    platform::useUtf8Locale(); // Qt applied the environment's locale again
    try {
        m_layout = report::loadTemplate(QString::fromStdString(templatePath));
    } catch (const report::ReportError& e) {
        throw reportFailure("Šablon " + templatePath + " se ne može učitati", e);
    }
}

} // namespace admin
