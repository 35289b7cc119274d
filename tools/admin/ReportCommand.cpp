// report TEMPLATE OUT.pdf [filter options]: the order list through a report template into a
// PDF, the pages the window's print buttons would show in the preview.
#include "Commands.h"
#include "HeadlessReport.h"
#include "Interruption.h"
#include "ListOptions.h"
#include "Progress.h"
#include "db/Query.h"
#include "print/QueryDataSet.h"
#include "report/Pdf.h"
#include "report/Preparer.h"
#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <iostream>
#include <stdexcept>

namespace admin {

namespace {

// The PDF as preparation hands the pages on; a failed write says so in the tool's words,
// and a termination signal stops between pages.
class PdfPages : public report::PageSink {
public:
    PdfPages(std::string path, const QString& title, Progress& progress)
        : m_path(std::move(path)), m_pdf(QString::fromStdString(m_path), title),
          m_progress(progress) {}

    void takePage(report::PreparedPage&& page) override {
        guarded([&] { m_pdf.add(page); });
        m_progress.update(m_pdf.pages());
        throwIfInterrupted();
    }
    int pages() const { return m_pdf.pages(); }
    void commit() {
        guarded([&] { m_pdf.commit(); });
    }

private:
    template <typename F> void guarded(F&& write) {
        try {
            write();
        } catch (const report::ReportError& e) {
            throw reportFailure("PDF " + m_path + " se ne može upisati", e);
        }
    }

    std::string m_path;
    report::PdfStream m_pdf;
    Progress& m_progress;
};

report::PreparedReport prepareInto(const report::Template& layout, report::DataSet& data,
                                   report::PageSink& pages, const std::string& templatePath) {
    report::PrepareOptions options;
    options.pages = &pages;
    options.checkpoint = throwIfInterrupted;
    try {
        return report::prepare(layout, &data, options);
    } catch (const report::ReportError& e) {
        throw reportFailure("Greška pri pripremi izveštaja iz šablona " + templatePath, e);
    }
}

} // namespace

int runReport(Args args) {
    if (args.size() < 2)
        throw UsageError{"navedite šablon i PDF datoteku koju treba upisati"};
    const std::string& templatePath = args[0];
    const std::string& pdfPath = args[1];
    const std::optional<orders::FilterTexts> filter = parseFilterOptions(args.subspan(2));
    const HeadlessReport headless(templatePath);
    const report::Template& layout = headless.layout();

    WorkingList working(filter);
    db::Query& list = working.query();
    if (list.isEmpty())
        throw std::runtime_error("Lista naloga je prazna" +
                                 std::string(filter ? " za zadati filter" : "") +
                                 "; PDF nije upisan.");
    print::QueryDataSet data(list, QStringLiteral("frDBDataSet1"));

    // Each page goes into the PDF as soon as it is laid out, so memory stays flat however
    // long the list. On a terminal a first pass counts the pages for the progress line.
    Progress progress("Pripremam strane, naloga");
    int total = 0;
    if (progress.shown()) {
        report::PageCounter counter;
        FetchProgress fetched(list, progress);
        prepareInto(layout, data, counter, templatePath);
        total = counter.count();
        throwIfInterrupted();
    }
    progress.restart("Upisujem PDF, strana", total);
    // Stopped between pages, the old PDF stays.
    PdfPages pdf(pdfPath, layout.title, progress);
    const report::PreparedReport prepared = prepareInto(layout, data, pdf, templatePath);
    if (pdf.pages() == 0)
        throw std::runtime_error("Šablon " + templatePath +
                                 " nije dao nijednu stranu; "
                                 "PDF nije upisan.");
    pdf.commit();
    for (const QString& warning : prepared.warnings)
        std::cerr << "Upozorenje: " << warning.toStdString() << '\n';
    std::cout << "U " << pdfPath << " upisano strana: " << pdf.pages() << ".\n";
    return 0;
}

} // namespace admin
