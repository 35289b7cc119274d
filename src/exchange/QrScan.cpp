#include "exchange/QrScan.h"

#define ZX_USE_UTF8 1 // 1.4 warns about its old text() otherwise; only bytes() is used
#include <QImage>
#include <QPainter>
#include <QPolygonF>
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

struct Found {
    QPolygonF corners; // in the whole image
    QByteArray bytes;
};

// The smallest part of the image searched on its own.
constexpr int kMinTile = 128;
constexpr int kMaxPasses = 256;
// The least difference of grey between a code's dark and light modules that is searched.
constexpr int kInk = 32;

class Scanner {
public:
    Scanner(QImage gray, const std::function<void()>& checkpoint)
        : m_gray(std::move(gray)), m_checkpoint(checkpoint) {
        m_hints.setFormats(ZXing::BarcodeFormat::QRCode);
        m_hints.setTryHarder(true);
        m_hints.setTryRotate(true);
        m_hints.setTryDownscale(true);
    }

    // ZXing 1.4 pairs the finder patterns of neighbouring codes and gives up on codes set out
    // in a grid (of four it reads two, of fifty one). So each code read is painted over and
    // the part read again, and then the image is read again in overlapping tiles, halving
    // them down to a few codes' size, where few finder patterns can be mistaken.
    std::vector<Found> run() {
        readRepeatedly(m_gray.rect());
        const int side = std::max(m_gray.width(), m_gray.height());
        for (int tile = side / 2; tile >= std::max(kMinTile, smallestCode() * 2); tile /= 2)
            readTiles(tile);
        std::sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) {
            const QPointF ca = a.corners.boundingRect().center();
            const QPointF cb = b.corners.boundingRect().center();
            return ca.y() != cb.y() ? ca.y() < cb.y() : ca.x() < cb.x();
        });
        return std::move(m_found);
    }

private:
    int smallestCode() const {
        int side = 0;
        for (const Found& f : m_found) {
            const QSizeF size = f.corners.boundingRect().size();
            const int s = static_cast<int>(std::max(size.width(), size.height()));
            side = side == 0 ? s : std::min(side, s);
        }
        return side;
    }

    void readTiles(int tile) {
        const int step = tile / 2;
        for (int y = 0; y < m_gray.height(); y += step) {
            for (int x = 0; x < m_gray.width(); x += step) {
                const QRect part = QRect(x, y, tile, tile).intersected(m_gray.rect());
                if (hasInk(part))
                    readRepeatedly(part);
                if (x + tile >= m_gray.width())
                    break;
            }
            if (y + tile >= m_gray.height())
                break;
        }
    }

    // Whether the part holds anything darker than its paper: blank parts (most of a large
    // page, and the codes already read) are not searched.
    bool hasInk(const QRect& part) const {
        int darkest = 255;
        int lightest = 0;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const uchar* line = m_gray.constScanLine(y);
            for (int x = part.left(); x <= part.right(); ++x) {
                darkest = std::min<int>(darkest, line[x]);
                lightest = std::max<int>(lightest, line[x]);
            }
            if (lightest - darkest >= kInk)
                return true;
        }
        return false;
    }

    // Each read paints its codes over, so the next finds others; the bound guards against a
    // paint that did not take.
    void readRepeatedly(const QRect& part) {
        for (int pass = 0; pass < kMaxPasses && readOnce(part) > 0; ++pass) {
        }
    }

    // Reads the part once, keeps its codes and paints them over; how many it read.
    int readOnce(const QRect& part) {
        if (m_checkpoint)
            m_checkpoint();
        const QImage tile = m_gray.copy(part);
        const ZXing::ImageView view(tile.constBits(), tile.width(), tile.height(),
                                    ZXing::ImageFormat::Lum, static_cast<int>(tile.bytesPerLine()));
        int read = 0;
        for (const ZXing::Result& r : ZXing::ReadBarcodes(view, m_hints)) {
            if (!r.isValid())
                continue;
            QPolygonF corners;
            for (const ZXing::PointI& p : r.position())
                corners << QPointF(p.x + part.x(), p.y + part.y());
            m_found.push_back({corners, QByteArray(reinterpret_cast<const char*>(r.bytes().data()),
                                                   static_cast<qsizetype>(r.bytes().size()))});
            paintOver(corners);
            ++read;
        }
        return read;
    }

    // A little beyond the corners (the modules' edges blur), less than a quiet zone.
    void paintOver(const QPolygonF& corners) {
        const QPointF centre = corners.boundingRect().center();
        QPolygonF grown;
        for (const QPointF& p : corners)
            grown << centre + (p - centre) * 1.06;
        QPainter painter(&m_gray);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(grown);
    }

    QImage m_gray;
    const std::function<void()>& m_checkpoint;
    ZXing::DecodeHints m_hints;
    std::vector<Found> m_found;
};

} // namespace

std::vector<QByteArray> readQrCodes(const QImage& image, const std::function<void()>& checkpoint) {
    std::vector<QByteArray> out;
    for (Found& f : Scanner(luminance(image), checkpoint).run())
        out.push_back(std::move(f.bytes));
    return out;
}

} // namespace exchange
