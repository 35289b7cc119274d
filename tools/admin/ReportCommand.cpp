// report TEMPLATE OUT.pdf [filter options]: the order list through a report template into a
// PDF, the pages the window's print buttons would show in the preview.
#include "Commands.h"
#include "HeadlessReport.h"
#include "Interruption.h"
#include "OrderList.h"
#include "Progress.h"
#include "WorkingFolder.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "print/QueryDataSet.h"
#include "report/Pdf.h"
#include "report/Preparer.h"
#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <iostream>
#include <stdexcept>

namespace admin {

namespace {} // namespace

int runReport(Args args) {
    if (args.size() < 2)
        throw UsageError{"navedite šablon i PDF datoteku koju treba upisati"};
    const std::string& templatePath = args[0];
    const std::string& pdfPath = args[1];
    const std::optional<orders::FilterTexts> filter = parseFilterOptions(args.subspan(2));
    const HeadlessReport headless(templatePath);
    const report::Template& layout = headless.layout();

    db::Connection connection;
    connectWorkingFolder(connection);
    CancelOnTermination cancel(connection);
    db::Query list(connection);
    openOrderList(list, filter);
    if (list.isEmpty())
        throw std::runtime_error("Lista naloga je prazna" +
                                 std::string(filter ? " za zadati filter" : "") +
                                 "; PDF nije upisan.");
    print::QueryDataSet data(list, QStringLiteral("frDBDataSet1"));

    report::PreparedReport prepared;
    Progress progress("Pripremam strane, naloga");
    try {
        FetchProgress fetched(list, progress);
        prepared = report::prepare(layout, &data);
    } catch (const report::ReportError& e) {
        throw reportFailure("Greška pri pripremi izveštaja iz šablona " + templatePath, e);
    }
    if (prepared.pages.empty())
        throw std::runtime_error("Šablon " + templatePath +
                                 " nije dao nijednu stranu; "
                                 "PDF nije upisan.");
    throwIfInterrupted();
    progress.restart("Upisujem PDF, strana", static_cast<std::int64_t>(prepared.pages.size()));
    try {
        // Stopped between pages, the old PDF stays.
        report::writePdf(prepared, QString::fromStdString(pdfPath), [&progress](int page) {
            progress.update(page);
            throwIfInterrupted();
        });
    } catch (const report::ReportError& e) {
        throw reportFailure("PDF " + pdfPath + " se ne može upisati", e);
    }
    for (const QString& warning : prepared.warnings)
        std::cerr << "Upozorenje: " << warning.toStdString() << '\n';
    std::cout << "U " << pdfPath << " upisano strana: " << prepared.pages.size() << ".\n";
    return 0;
}

} // namespace admin
