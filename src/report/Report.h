#pragma once
// The report component: holds at most one template and shows reports prepared from it.
//
// Public API of the engine, in short:
//  - loadTemplate(path) (TemplateReader.h) reads a LazReport .lrf file into a Template, or
//    throws ReportError with LazReport's texts ("Error while loading report: Invalid report
//    format", ...).
//  - prepare(template, dataSet*, options) (Preparer.h) lays the pages out into a
//    PreparedReport: pages of items in layout units, knowing nothing of painting.
//  - paintPage(report, index, painter, target) (Paint.h) draws one page on any QPainter;
//    writePdf(report, path) (Pdf.h) writes all pages with searchable text.
//  - Streamed: with PrepareOptions::pages set, prepare() hands each page to that PageSink
//    (PreparedReport.h) as soon as the next one opens and returns no pages, so a long
//    report is never held whole. PdfStream (Pdf.h) is the sink that paints them into a PDF
//    as they come; PageCounter (Preparer.h) only counts them, and is prepare()'s own first
//    pass when the report shows its page count.
//  - savePrepared/loadPrepared (PreparedFile.h) keep a prepared report in our own file
//    format; findText (Find.h) searches its text.
//  - Report (this file) is what the window owns: loadFromFile, then show(dataSet,
//    presenter, errors), where the presenter is the preview dialog (report/ui) or a test's.
// Everything runs on the user-interface thread. No widget is used outside report/ui.

#include "report/DataSet.h"
#include "report/PreparedReport.h"
#include "report/Preparer.h"
#include "report/Template.h"

#include <QString>
#include <optional>

namespace report {

// Shows prepared pages to the user; the real one opens the modal preview.
class PreviewPresenter {
public:
    virtual ~PreviewPresenter() = default;
    // Called only with at least one page; returns when the user is done.
    virtual void show(const PreparedReport& report) = 0;
};

// Receives the message of an error that stopped preparation.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void showError(const QString& message) = 0;
};

class Report {
public:
    // Loads a template from a complete path, replacing the one held. On failure throws
    // ReportError and keeps the template held before.
    void loadFromFile(const QString& path);

    bool hasTemplate() const { return m_template.has_value(); }
    // The held template, or null.
    const Template* currentTemplate() const { return m_template ? &*m_template : nullptr; }

    // Prepares pages from the held template; with none, a report without pages.
    // Throws ReportError (see prepare()).
    PreparedReport prepare(DataSet& data, const PrepareOptions& options = {}) const;

    // Prepares and, when there are pages, hands them to the presenter. An error of
    // preparation goes to `errors` and nothing is presented. Returns whether it presented.
    bool show(DataSet& data, PreviewPresenter& presenter, ErrorSink& errors,
              const PrepareOptions& options = {}) const;

private:
    std::optional<Template> m_template;
};

} // namespace report
