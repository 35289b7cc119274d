#pragma once
// The pages of a PDF as images, through QtPdf. Built only where QtPdf is found.

#include <QByteArray>
#include <QString>
#include <functional>

class QImage;

namespace exchange {

// Rasterises the PDF held in `pdf` page by page (at most kMaxPdfPages, each at
// kPdfDotsPerInch or less to stay within kMaxImagePixels) and hands each to `use` with its
// number from 1. `name` names the file in errors. Throws QrReadError.
void renderPdfPages(const QByteArray& pdf, const QString& name,
                    const std::function<void(int page, const QImage&)>& use);

} // namespace exchange
