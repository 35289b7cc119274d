#pragma once
// ZXing-C++'s QR reader behind one call: its API changed after 1.4, so only QrScan.cpp
// names it. Built only where ZXing is found.

#include <QByteArray>
#include <vector>

class QImage;

namespace exchange {

// The raw bytes of every QR code ZXing finds in the image, top to bottom, then left to
// right. Transparency counts as white paper.
std::vector<QByteArray> readQrCodes(const QImage& image);

} // namespace exchange
