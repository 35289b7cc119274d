/*
 * Holds the current template, prepares reports from it and turns the outcome into a presented
 * preview, a shown error or a silent false.
 */
#include "report/Report.h"

#include "report/ReportError.h"
#include "report/TemplateReader.h"

namespace report {

void Report::loadFromFile(const QString& path) {
    Template loaded = loadTemplate(path); // throws before anything held changes
    m_template = std::move(loaded);
}

PreparedReport Report::prepare(DataSet& data, const PrepareOptions& options) const {
    if (!m_template)
        return {};
    // The qualification is needed: inside the class, plain prepare would find only the member.
    return report::prepare(*m_template, &data, options);
}

bool Report::show(DataSet& data, PreviewPresenter& presenter, ErrorSink& errors,
                  const PrepareOptions& options) const {
    PreparedReport prepared;
    try {
        // PreparationCancelled is not a std::exception, so it needs its own handler. ReportError
        // is one, and must be caught before the general case.
        prepared = prepare(data, options);
    } catch (const PreparationCancelled&) {
        if (options.progress)
            options.progress->finished();
        return false;
    } catch (const ReportError& e) {
        if (options.progress)
            options.progress->finished();
        errors.showError(e.message());
        return false;
    } catch (const std::exception& e) {
        // The data set's own failures (e.g. the database went away) are shown the same way.
        if (options.progress)
            options.progress->finished();
        errors.showError(QString::fromUtf8(e.what()));
        return false;
    }
    // Also the quiet way out without a template, or when options.pages took the pages.
    if (prepared.pages.empty())
        return false;
    presenter.show(prepared);
    return true;
}

} // namespace report
