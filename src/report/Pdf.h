#pragma once
// PDF output. Text stays text (searchable) with the fonts embedded.

#include "report/PreparedReport.h"

#include <QString>
#include <functional>
#include <memory>

namespace report {

// Writes every page to a PDF file, each on its own sheet size. Throws ReportError when
// the file cannot be written. `progress`, if given, is called after each page.
void writePdf(const PreparedReport& report, const QString& path,
              const std::function<void(int pagesDone)>& progress = {});

// A PDF written a page at a time, as preparation hands the pages on (a PageSink): only the
// file grows. The file is opened with the first page; until commit() the old one stays,
// and a stream dropped without commit leaves nothing behind.
class PdfStream : public PageSink {
public:
    // `progress`, if given, is called after each page; what it throws passes through.
    PdfStream(QString path, QString title, std::function<void(int pagesDone)> progress = {});
    ~PdfStream() override;
    PdfStream(const PdfStream&) = delete;
    PdfStream& operator=(const PdfStream&) = delete;

    // Paints the page into the file. Throws ReportError when it cannot be written.
    void add(const PreparedPage& page);
    void takePage(PreparedPage&& page) override { add(page); }
    int pages() const;
    // Finishes the file and puts it in place. Throws ReportError, also with no page added.
    void commit();

private:
    struct Open;
    QString m_path;
    QString m_title;
    std::function<void(int)> m_progress;
    std::unique_ptr<Open> m_open;
};

} // namespace report
