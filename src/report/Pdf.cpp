#include "report/Pdf.h"

#include "platform/AtomicFileDevice.h"
#include "report/PagedOutput.h"
#include "report/ReportError.h"

#include <QPdfWriter>

namespace report {

namespace {

QString noPages() {
    return QStringLiteral("Izveštaj nema nijednu stranu za upis");
}

} // namespace

// The file, the writer on it and the painter on the writer, in the order they are built.
struct PdfStream::Open {
    Open(const QString& path, const QString& title) : file(path.toStdString()), writer(&file) {
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("TALUPEX"));
    }

    // QPdfWriter reports no failed write, so the device keeps the first error; the old
    // file is replaced only by a complete PDF.
    platform::AtomicFileDevice file;
    QPdfWriter writer;
    PagedPainter painter{writer};
};

PdfStream::PdfStream(QString path, QString title, std::function<void(int)> progress)
    : m_path(std::move(path)), m_title(std::move(title)), m_progress(std::move(progress)) {}

PdfStream::~PdfStream() = default;

int PdfStream::pages() const {
    return m_open ? m_open->painter.pages() : 0;
}

void PdfStream::add(const PreparedPage& page) {
    if (!m_open) {
        try {
            m_open = std::make_unique<Open>(m_path, m_title);
        } catch (const platform::IoError& e) {
            throw ReportError(QString::fromUtf8(e.what()));
        }
    }
    if (!m_open->painter.paint(page))
        throw ReportError(QStringLiteral("PDF %1 se ne može upisati").arg(m_path));
    if (m_progress)
        m_progress(m_open->painter.pages());
}

void PdfStream::commit() {
    if (!m_open)
        throw ReportError(noPages());
    const PagedOutcome outcome = m_open->painter.finish();
    try {
        m_open->file.throwIfFailed();
        if (outcome != PagedOutcome::Done)
            throw ReportError(QStringLiteral("PDF %1 nije dovršen").arg(m_path));
        m_open->file.commit();
    } catch (const platform::IoError& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

void writePdf(const PreparedReport& report, const QString& path,
              const std::function<void(int)>& progress) {
    if (report.pages.empty())
        throw ReportError(noPages());
    PdfStream pdf(path, report.title, progress);
    for (const PreparedPage& page : report.pages)
        pdf.add(page);
    pdf.commit();
}

} // namespace report
