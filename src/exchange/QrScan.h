#pragma once
// ZXing-C++'s QR reader behind one call: its API changed after 1.4, so only QrScan.cpp
// names it. Built only where ZXing is found.

#include <QByteArray>
#include <functional>
#include <vector>

class QImage;

namespace exchange {

// The raw bytes of every QR code ZXing finds in the image, top to bottom, then left to
// right. Transparency counts as white paper. `checkpoint` runs between the image's parts
// and may throw to stop.
std::vector<QByteArray> readQrCodes(const QImage& image, const std::function<void()>& checkpoint);

} // namespace exchange
