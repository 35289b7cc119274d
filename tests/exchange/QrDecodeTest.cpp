// Codes read from the files a user names: exact bytes from clean and photographed codes, and
// a clear refusal of files that are not images or PDFs, or are beyond the bounds.
#include "exchange/QrDecode.h"

#include "QrCodes.h"
#include "TempDatabase.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

using testsupport::TempDir;

namespace {

std::vector<QByteArray> scan(const std::string& path) {
    std::vector<QByteArray> out;
    for (exchange::ScannedCode& c : exchange::scanFile(QString::fromStdString(path), {}))
        out.push_back(std::move(c.bytes));
    return out;
}

// What a phone makes of a printed code: turned, slanted, small, grainy and compressed.
QImage photographed(const QImage& code) {
    QImage photo(900, 700, QImage::Format_RGB32);
    photo.fill(QColor(205, 200, 190));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(450, 350);
    painter.rotate(11);
    painter.shear(0.08, 0.03);
    painter.scale(0.5, 0.5); // 6 pixels a module become 3
    painter.drawImage(-code.width() / 2, -code.height() / 2, code);
    painter.end();
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 18);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int v = std::clamp(qGray(line[x]) + static_cast<int>(noise(random)), 0, 255);
            line[x] = qRgb(v, v, v);
        }
    }
    return photo;
}

} // namespace

TEST(QrDecode, CodesComeBackByteForByte) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    TempDir dir;
    for (const QByteArray& code :
         {testsupport::kNbsSampleF1, testsupport::kNbsSampleF2, testsupport::kInfostanSample}) {
        const std::string png = dir.file("code.png");
        ASSERT_TRUE(testsupport::writeQrPng(code, QString::fromStdString(png)));
        EXPECT_EQ(scan(png), std::vector<QByteArray>{code});
    }

    // The largest sample (CR LF, diacritics) photographed and saved as a JPEG.
    const std::string sharp = dir.file("sharp.png");
    ASSERT_TRUE(
        testsupport::writeQrPng(testsupport::kNbsSampleF2, QString::fromStdString(sharp), 6));
    const std::string photo = dir.file("photo.jpg");
    ASSERT_TRUE(photographed(QImage(QString::fromStdString(sharp)))
                    .save(QString::fromStdString(photo), "JPEG", 60));
    EXPECT_EQ(scan(photo), std::vector<QByteArray>{testsupport::kNbsSampleF2});

    // A picture without any code has none.
    const std::string blank = dir.file("blank.png");
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(QString::fromStdString(blank)));
    EXPECT_TRUE(scan(blank).empty());
}

TEST(QrDecode, FilesThatCannotBeReadAreRefusedInSerbian) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    TempDir dir;
    std::ofstream(dir.file("note.txt")) << "K:PR|V:01";
    std::ofstream(dir.file("cut.pdf")) << "%PDF-1.4\n1 0 obj\n<< /Type /Catalog";
    // A bitmap header that claims 100 million pixels, without them.
    {
        QByteArray bmp(54, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<quint32>(54, bmp.data() + 10);
        qToLittleEndian<quint32>(40, bmp.data() + 14);
        qToLittleEndian<qint32>(10000, bmp.data() + 18);
        qToLittleEndian<qint32>(10000, bmp.data() + 22);
        qToLittleEndian<quint16>(1, bmp.data() + 26);
        qToLittleEndian<quint16>(24, bmp.data() + 28);
        std::ofstream(dir.file("huge.bmp"), std::ios::binary).write(bmp.constData(), bmp.size());
    }
    {
        QPdfWriter pdf(QString::fromStdString(dir.file("long.pdf")));
        QPainter painter(&pdf);
        for (int page = 1; page < exchange::kMaxPdfPages + 1; ++page)
            pdf.newPage();
    }
    std::ofstream(dir.file("big.png")) << "x";
    std::filesystem::resize_file(dir.file("big.png"), exchange::kMaxInputBytes + 1);
    std::filesystem::create_directory(dir.file("folder.png"));

    const std::pair<const char*, const char*> cases[] = {
        {"none.png", "none.png se ne može otvoriti"},
        {"folder.png", "folder.png nije obična datoteka"},
        {"note.txt", "note.txt nije slika (PNG, JPEG) ni PDF"},
        {"cut.pdf", "cut.pdf: nije ispravan PDF"},
        {"huge.bmp", "huge.bmp: slika ima 10000 × 10000 tačaka, a program čita najviše 50 miliona"},
        {"long.pdf", "long.pdf: PDF ima 101 strana, a program čita najviše 100"},
        {"big.png", "big.png je veća od 64 MB"},
    };
    for (const auto& [name, message] : cases) {
        try {
            scan(dir.file(name));
            ADD_FAILURE() << name << " was read";
        } catch (const exchange::QrReadError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << name << ": " << e.what();
        }
    }
}
