/*
 * Checks what becomes of a prepared report: painted pages, PDF files written whole or page by
 * page, saved report files and text search. The tests share sample(), which gives one page per
 * data row with the text as the first item and a line as the second, so row numbers, page counts
 * and item indexes can be predicted. The PDF tests run the external tools pdftotext and pdffonts,
 * which must be installed. Files go to temporary directories, and several tests check what is left
 * there after a failed write.
 */
#include "FileSizeLimit.h"
#include "LrfBuilder.h"
#include "report/Find.h"
#include "report/Paint.h"
#include "report/Pdf.h"
#include "report/PreparedFile.h"
#include "report/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using report::test::LrfBuilder;

namespace {

// The tests rely on each row landing on a page of its own: sample(3) has three pages. The letters
// šđčćž take non-ASCII text through every output.
PreparedReport sample(int rows) {
    const QByteArray lrf =
        LrfBuilder()
            .band(QStringLiteral("Data"), QStringLiteral("btMasterData"), 0, 400, 0x02,
                  QStringLiteral("<DatasetStr Value=\"frDBDataSet1\"/>"))
            .memo(QStringLiteral("N"), 100, 100, 400, 30, QStringLiteral("Uplatilac [NAZIV] šđčćž"),
                  QStringLiteral("<Font><Size Value=\"14\"/></Font>"))
            .object(QStringLiteral(
                "<Typ Value=\"gtLine\"/><Size><Left Value=\"100\"/><Top Value=\"300\"/>"
                "<Width Value=\"500\"/><Height Value=\"1\"/></Size>"
                "<Frames><FrameWidth Value=\"3\"/></Frames>"))
            .bytes();
    MemoryDataSet ds = test::orders(rows);
    return test::run(lrf, &ds);
}

// Counts pixels with a gray value below 160, so faint antialiased edges do not count. The
// rectangle is clipped to the image first, which keeps pixel() within its range.
int inkIn(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            n += qGray(img.pixel(x, y)) < 160 ? 1 : 0;
    return n;
}

// Gives an empty string if the tool does not run, so callers need a check that empty text fails.
QString pdfText(const QString& pdf) {
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    proc.waitForFinished(30000);
    return QString::fromUtf8(proc.readAllStandardOutput());
}

} // namespace

TEST(Output, PaintedPageHasInkWhereTheItemsAre) {
    const PreparedReport r = sample(1);
    const QSize units = r.pages[0].sizeUnits;
    QImage img(units, QImage::Format_RGB32); // one pixel per layout unit
    img.fill(Qt::white);
    {
        // The painter's scope ends the painting before the pixels are read and before another
        // painter opens on the same image.
        QPainter p(&img);
        paintPage(r, 0, p, QRectF(QPointF(0, 0), QSizeF(units)));
    }
    const int top = 36;                                         // the band starts at the top margin
    EXPECT_GT(inkIn(img, QRect(100, top + 100, 400, 30)), 100); // the text
    // The line is 500 wide with a frame width of 3, about 1500 dark pixels; more than 1000 needs
    // more than two full rows of it.
    EXPECT_GT(inkIn(img, QRect(100, top + 298, 500, 5)), 1000); // the line
    EXPECT_EQ(inkIn(img, QRect(100, top + 150, 500, 100)), 0);  // nothing between them
    EXPECT_EQ(inkIn(img, QRect(0, 0, units.width(), top)), 0);  // nor in the margin
    // The report has one page, so index 1 is the first one out of range.
    EXPECT_THROW(
        {
            QPainter p(&img);
            paintPage(r, 1, p, QRectF(0, 0, 10, 10));
        },
        std::out_of_range);
}

TEST(Output, PdfHoldsSearchableText) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    writePdf(sample(3), pdf);
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString text = QString::fromUtf8(proc.readAllStandardOutput());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Uplatilac Nalog %1 šđčćž").arg(i)))
            << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3); // one form feed per page
    QProcess info;
    info.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QStringList fonts =
        QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'));
    // pdffonts prints two heading lines first, so the first font is at index 2. The size check
    // guards that access.
    ASSERT_GT(fonts.size(), 2);
    EXPECT_TRUE(fonts[2].contains(QLatin1String(" yes "))) << fonts[2].toStdString(); // embedded
    EXPECT_THROW(writePdf(sample(1), dir.filePath(QStringLiteral("no/such/dir.pdf"))), ReportError);
}

// A streamed PDF holds what the whole report's PDF holds; without a page, or dropped
// before commit, it leaves no file at all.
TEST(Output, PdfStreamWritesPagesAsTheyComeOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.pdf"));
    const PreparedReport r = sample(3);
    {
        // Both streams are open on the same path and end with this scope: one fails to commit for
        // lack of a page, the other holds a page but is never committed.
        PdfStream empty(path, r.title);
        EXPECT_THROW(empty.commit(), ReportError);
        PdfStream dropped(path, r.title);
        dropped.add(r.pages[0]);
        EXPECT_EQ(dropped.pages(), 1);
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // Declared before the stream, because the callback writes to it by reference.
    int done = 0;
    PdfStream pdf(path, r.title, [&done](int pages) { done = pages; });
    // The stream gets a copy of each page, as the report is written again below for the
    // comparison.
    for (const PreparedPage& page : r.pages)
        pdf.takePage(PreparedPage(page));
    pdf.commit();
    EXPECT_EQ(done, 3);
    const QString whole = dir.filePath(QStringLiteral("w.pdf"));
    writePdf(r, whole);
    EXPECT_EQ(pdfText(path), pdfText(whole));
    // Two empty texts would also be equal; the three form feeds show that the pages were really
    // read.
    EXPECT_EQ(pdfText(path).count(QLatin1Char('\f')), 3);
}

TEST(Output, PreparedFileRoundTripAndDamage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.tpr"));
    const PreparedReport r = sample(2);
    savePrepared(r, path);
    const PreparedReport back = loadPrepared(path);
    ASSERT_EQ(back.pages.size(), 2u);
    EXPECT_EQ(test::texts(back, 1), test::texts(r, 1));
    // Item 1 is the line, so this covers an item that texts() leaves out.
    EXPECT_EQ(back.pages[1].items[1].rect, r.pages[1].items[1].rect);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray all = f.readAll();
    // Half of the file keeps a valid beginning, so the loader has to notice that the data ends too
    // soon.
    f.resize(all.size() / 2);
    f.close();
    EXPECT_THROW(loadPrepared(path), ReportError);
    EXPECT_THROW(loadPrepared(dir.filePath(QStringLiteral("none"))), ReportError);
}

TEST(Output, PreparedFilesOfTheFirstVersionStillLoad) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.tpr"));
    PreparedReport r = sample(1);
    // The page is copied out before the list is replaced. Only the text item stays, which is what
    // texts() compares at the end.
    PreparedPage first = r.pages[0];
    first.items.resize(1); // a single item: its bar-code fields end the file
    r.pages = PageList();
    r.pages.push_back(first);
    savePrepared(r, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The first version: its number, and no bar-code path (empty: 4 bytes) and angle (4).
    bytes[7] = 1;
    // Cutting from the end works only because the single item's fields are the last bytes of the
    // file.
    bytes.chop(8);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    const PreparedReport back = loadPrepared(path);
    ASSERT_EQ(back.pages.size(), 1u);
    EXPECT_EQ(test::texts(back, 0), test::texts(r, 0));
}

TEST(Output, FindMarksEveryHit) {
    const PreparedReport r = sample(12);
    // The lower-case search matches "Nalog", and as a plain substring it hits rows 1, 10, 11 and
    // 12, on pages 0, 9, 10 and 11.
    const auto hits = findText(r, QStringLiteral("nalog 1"));
    // "Nalog 1", "Nalog 10", "Nalog 11", "Nalog 12".
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].page, 0);
    EXPECT_EQ(hits[3].page, 11);
    const QRectF mark = hitRect(r, hits[0]);
    const QRectF item = r.pages[0].items[0].rect;
    EXPECT_TRUE(item.adjusted(-1, -1, 1, 1).contains(mark)) << mark.x() << "," << mark.y();
    EXPECT_GT(mark.left(), item.left() + 20); // after "Uplatilac "
    EXPECT_TRUE(findText(r, QStringLiteral("nema")).empty());
}

TEST(Output, AFullDiskLeavesTheOldPdfAndPreparedFile) {
    QTemporaryDir dir;
    const PreparedReport r = sample(20);
    using Writer = void (*)(const PreparedReport&, const QString&);
    // The lambda gives writePdf the two-argument form that the array's function pointer type
    // needs.
    const Writer writers[] = {
        [](const PreparedReport& p, const QString& path) { writePdf(p, path); }, savePrepared};
    for (Writer write : writers) {
        const QString path = dir.filePath(QStringLiteral("out"));
        write(r, path);
        // The full size is measured before the file is replaced by "stari", so a limit of half of
        // it stops the second write partway.
        const qint64 whole = QFileInfo(path).size();
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("stari");
        }
        {
            testsupport::FileSizeLimit fullDisk(static_cast<rlim_t>(whole / 2));
            EXPECT_THROW(write(r, path), ReportError);
        }
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("stari"));
        // Hidden files are listed too, so a leftover temporary file would fail the test.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("out")});
    }
}
