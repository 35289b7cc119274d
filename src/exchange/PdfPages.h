#pragma once
// The pages of a PDF as images, through QtPdf in a child process: a file that sends the PDF
// library into an endless loop is stopped there. Built only where QtPdf is found.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>

class QImage;

namespace exchange {

// Rasterises the PDF held in `pdf` page by page (at most kMaxPdfPages, each at
// kPdfDotsPerInch or less to stay within kMaxPdfPagePixels) and hands each to `use` with its
// number from 1. A step of the PDF library (opening, one page) that takes longer than
// kPdfStepSeconds refuses the file. `checkpoint` runs while waiting and may throw to stop.
// `name` names the file in errors. Throws QrReadError.
void renderPdfPages(const QByteArray& pdf, const QString& name,
                    const std::function<void(int page, const QImage&)>& use,
                    const std::function<void()>& checkpoint);

// The pixels a page of `points` is rasterised to: kPdfDotsPerInch, less for a page larger
// than kMaxPdfPagePixels allows; empty for a size no page has.
QSize pdfRasterSize(const QSizeF& points);

} // namespace exchange
