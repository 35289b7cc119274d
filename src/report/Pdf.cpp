#include "Pdf.h"

#include "PagedOutput.h"
#include "ReportError.h"
#include "platform/AtomicFileDevice.h"

#include <QPdfWriter>
#include <optional>

namespace report {

void writePdf(const PreparedReport& report, const QString& path,
              const std::function<void(int)>& progress) {
    if (report.pages.empty())
        throw ReportError(QStringLiteral("Izveštaj nema nijednu stranu za upis"));
    // QPdfWriter reports no failed write, so the device keeps the first error; the old
    // file is replaced only by a complete PDF.
    std::optional<platform::AtomicFileDevice> file;
    try {
        file.emplace(path.toStdString());
    } catch (const platform::IoError& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
    QPdfWriter writer(&*file);
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("TALUPEX"));
    const int last = static_cast<int>(report.pages.size()) - 1;
    const PagedOutcome outcome = paintPages(report, 0, last, writer, progress);
    if (outcome == PagedOutcome::Refused)
        throw ReportError(QStringLiteral("PDF %1 se ne može upisati").arg(path));
    try {
        file->throwIfFailed();
        if (outcome == PagedOutcome::Unfinished)
            throw ReportError(QStringLiteral("PDF %1 nije dovršen").arg(path));
        file->commit();
    } catch (const platform::IoError& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

} // namespace report
