// Codes read from the files a user names: exact bytes from clean and photographed codes, and
// a clear refusal of files that are not images or PDFs, or are beyond the bounds.
#include "exchange/QrDecode.h"

#include "QrCodes.h"
#include "TempDatabase.h"
#include "exchange/PdfPages.h"

#include <QImage>
#include <QImageWriter>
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

// Bills laid out side by side and one under another, as a scanned sheet of them or a probe's
// grid: each code is read once, top to bottom and left to right.
TEST(QrDecode, EveryCodeOfAPictureIsRead) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    TempDir dir;
    const std::pair<int, int> grids[] = {{4, 2}, {9, 3}, {50, 10}};
    for (const auto& [count, columns] : grids) {
        std::vector<QByteArray> codes;
        std::vector<QImage> images;
        for (int k = 1; k <= count; ++k) {
            codes.push_back(QByteArrayLiteral("K:PR|V:01|C:1|R:160000000001234595|N:PRIMALAC ") +
                            QByteArray::number(k) + QByteArrayLiteral("|I:RSD") +
                            QByteArray::number(k) + QByteArrayLiteral(",00|SF:189|S:RACUN ") +
                            QByteArray::number(k));
            const QString png = QString::fromStdString(dir.file("one.png"));
            ASSERT_TRUE(testsupport::writeQrPng(codes.back(), png));
            images.emplace_back(png);
        }
        // The codes' own quiet zones are the only gaps between them.
        const QSize cell = images.front().size();
        const int rows = (count + columns - 1) / columns;
        QImage sheet(cell.width() * columns, cell.height() * rows, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int k = 0; k < count; ++k)
            painter.drawImage((k % columns) * cell.width(), (k / columns) * cell.height(),
                              images[static_cast<std::size_t>(k)]);
        painter.end();
        const std::string path = dir.file("sheet.png");
        ASSERT_TRUE(sheet.save(QString::fromStdString(path)));
        EXPECT_EQ(scan(path), codes) << count << " codes";
    }
}

// What the file's first bytes say decides how it is read; a picture may mention a PDF in its
// text, and a scan at 600 dots per inch (over Qt's own 128 MB) is within the program's bound.
TEST(QrDecode, APictureIsReadAsAPictureUpToTheDocumentedSize) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    TempDir dir;
    const QString code = QString::fromStdString(dir.file("code.png"));
    ASSERT_TRUE(testsupport::writeQrPng(testsupport::kNbsSampleF1, code, 6));

    const std::string mentions = dir.file("mentions.png");
    {
        QImageWriter writer(QString::fromStdString(mentions), "png");
        writer.setText(QStringLiteral("Comment"), QStringLiteral("made by %PDF-1.4 tool"));
        ASSERT_TRUE(writer.write(QImage(code)));
    }
    std::ifstream in(mentions, std::ios::binary);
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    ASSERT_NE(head.find("%PDF-"), std::string::npos);
    EXPECT_EQ(scan(mentions), std::vector<QByteArray>{testsupport::kNbsSampleF1});

    // An A4 page at 600 dots per inch, in colour: 35 million pixels.
    const std::string scanned = dir.file("a4.png");
    {
        QImage page(4960, 7016, QImage::Format_RGB32);
        page.fill(QColor(250, 250, 245));
        QPainter painter(&page);
        painter.drawImage(3600, 5800, QImage(code));
        painter.end();
        ASSERT_TRUE(page.save(QString::fromStdString(scanned)));
    }
    EXPECT_EQ(scan(scanned), std::vector<QByteArray>{testsupport::kNbsSampleF1});
}

// A PDF is drawn in a child process: one whose page tree names itself never ends there, and
// the reading can still be stopped (here after a few checks) without waiting for it.
TEST(QrDecode, APdfThatNeverEndsCanBeStopped) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    const std::string path = TALUPEX_TEST_FIXTURES "/exchange/fixtures/page-tree-loop.pdf";
    struct Stopped {};
    int checks = 0;
    EXPECT_THROW(exchange::scanFile(QString::fromStdString(path),
                                    [&checks] {
                                        if (++checks > 20)
                                            throw Stopped{};
                                    }),
                 Stopped);
}

// A page is rasterised at the reading resolution up to an A4 page's pixels, and smaller
// beyond, however large the page claims to be.
TEST(QrDecode, APdfPageIsRasterisedWithinItsBound) {
    if (!exchange::qrReadingAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    const QSize a4 = exchange::pdfRasterSize(QSizeF(595, 842));
    EXPECT_EQ(a4, QSize(2479, 3508));
    for (const QSizeF points :
         {QSizeF(14400, 14400), QSizeF(842, 59500), QSizeF(3000, 2000), QSizeF(1e9, 1e9)}) {
        const QSize size = exchange::pdfRasterSize(points);
        EXPECT_LE(qint64{size.width()} * size.height(), exchange::kMaxPdfPagePixels)
            << size.width();
        EXPECT_GT(qint64{size.width()} * size.height(), exchange::kMaxPdfPagePixels * 99 / 100);
        EXPECT_NEAR(double(size.width()) / size.height(), points.width() / points.height(), 0.01);
    }
    for (const QSizeF points : {QSizeF(1e9, 1), QSizeF(-595, -842), QSizeF(0, 0)})
        EXPECT_TRUE(exchange::pdfRasterSize(points).isEmpty()) << points.width();
}
