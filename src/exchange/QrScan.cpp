#include "exchange/QrScan.h"

#define ZX_USE_UTF8 1 // 1.4 warns about its old text() otherwise; only bytes() is used
#include <QImage>
#include <QPainter>
#include <ZXing/ReadBarcode.h>
#include <algorithm>

namespace exchange {
namespace {

QImage luminance(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    painter.end();
    return paper.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

std::vector<QByteArray> readQrCodes(const QImage& image) {
    const QImage gray = luminance(image);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setTryDownscale(true);
    ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    std::sort(results.begin(), results.end(), [](const ZXing::Result& a, const ZXing::Result& b) {
        const auto ca = ZXing::Center(a.position());
        const auto cb = ZXing::Center(b.position());
        return ca.y != cb.y ? ca.y < cb.y : ca.x < cb.x;
    });
    std::vector<QByteArray> out;
    for (const ZXing::Result& r : results)
        if (r.isValid())
            out.emplace_back(reinterpret_cast<const char*>(r.bytes().data()),
                             static_cast<qsizetype>(r.bytes().size()));
    return out;
}

} // namespace exchange
