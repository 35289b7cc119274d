// render TEMPLATE OUT.pdf [--data NAME=FILE.csv]... [--var NAME=VALUE]...: any template into
// a PDF without a database, so an author can preview a form and the engine can be tried
// on outside files. What the engine leaves out is listed; the exit status fails only when
// nothing could be printed.
#include "Commands.h"
#include "HeadlessReport.h"
#include "Interruption.h"
#include "report/CsvDataSet.h"
#include "report/Pdf.h"
#include "report/Preparer.h"
#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <iostream>
#include <list>
#include <stdexcept>

namespace admin {

namespace {

// "NAME=VALUE" split at the first '='; both parts needed.
std::pair<QString, QString> assignment(const std::string& option, const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError{option + " traži NAZIV=VREDNOST, a dobio je \"" + text + "\""};
    return {QString::fromStdString(text.substr(0, eq)),
            QString::fromStdString(text.substr(eq + 1))};
}

} // namespace

int runRender(Args args) {
    if (args.size() < 2)
        throw UsageError{"navedite šablon i PDF datoteku koju treba upisati"};
    const std::string& templatePath = args[0];
    const std::string& pdfPath = args[1];
    std::vector<std::pair<QString, QString>> data;
    report::PrepareOptions options;
    options.ignoreMissing = true;
    options.checkpoint = throwIfInterrupted;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option != "--data" && option != "--var")
            throw UsageError{"nepoznata opcija \"" + option + "\""};
        if (i + 1 >= args.size())
            throw UsageError{option + " traži NAZIV=VREDNOST"};
        auto [name, value] = assignment(option, args[i + 1]);
        if (option == "--data")
            data.emplace_back(name, value);
        else
            options.variables.insert(name, report::csvValue(value));
    }
    const HeadlessReport headless(templatePath);
    const report::Template& layout = headless.layout();
    // The first --data is the report's own data set.
    std::list<report::MemoryDataSet> sets;
    std::vector<report::DataSet*> bound;
    for (const auto& [setName, file] : data) {
        throwIfInterrupted();
        try {
            sets.push_back(report::loadCsv(file, {setName}, throwIfInterrupted));
        } catch (const report::ReportError& e) {
            throw reportFailure("Podaci za " + setName.toStdString() + " se ne mogu pročitati", e);
        }
        bound.push_back(&sets.back());
    }

    report::PreparedReport prepared;
    try {
        prepared = report::prepare(layout, bound, options);
    } catch (const report::ReportError& e) {
        throw reportFailure("Greška pri pripremi izveštaja iz šablona " + templatePath, e);
    }
    for (const QString& warning : prepared.warnings)
        std::cerr << "Upozorenje: " << warning.toStdString() << '\n';
    if (prepared.pages.empty())
        throw std::runtime_error("Šablon " + templatePath +
                                 " nije dao nijednu stranu; PDF nije upisan.");
    throwIfInterrupted();
    try {
        // Stopped between pages, the old PDF stays.
        report::writePdf(prepared, QString::fromStdString(pdfPath),
                         [](int) { throwIfInterrupted(); });
    } catch (const report::ReportError& e) {
        throw reportFailure("PDF " + pdfPath + " se ne može upisati", e);
    }
    std::cout << "U " << pdfPath << " upisano strana: " << prepared.pages.size() << ".\n";
    return 0;
}

} // namespace admin
