#include "report/PageList.h"

#include "FileSizeLimit.h"
#include "report/ReportError.h"

#include <QDir>
#include <QPainterPath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A page with every kind of item and every field set, some to unusual values: a text with
// a lone surrogate, a colour that is no RGB, no fill, a turned bar code, a picture.
PreparedPage varied(int n) {
    PreparedPage page;
    page.sizeMm = QSizeF(297, 210);
    page.sizeUnits = QSize(1071, 752);

    PreparedItem label; // the same on every page
    label.rect = QRectF(10.25, 20.5, 300, 18);
    label.font.family = QStringLiteral("DejaVu Sans");
    label.font.bold = true;
    label.lines.push_back({QPointF(1, 2), QStringLiteral("Nalog za prenos"), 0});
    page.items.push_back(label);

    PreparedItem value = label; // differs per page
    value.rect.translate(0, 30);
    value.fill = QColor::fromHsv(120, 200, 100);
    value.frame.left = value.frame.bottom = true;
    value.frame.style = FrameStyle::DashDot;
    value.frame.width = 2.5;
    value.clip = true;
    value.rotated = n % 2 == 1;
    value.lines.push_back({QPointF(1, 17), QStringLiteral("Uplatilac %1 šđčćž").arg(n), 299.5});
    value.lines.push_back({QPointF(1, 34), QString(QChar(0xD800)) + QStringLiteral("x"), 0});
    page.items.push_back(value);

    PreparedItem line;
    line.kind = PreparedItem::Kind::Line;
    line.rect = QRectF(0, 100, 500, 0);
    line.frame.width = 3;
    page.items.push_back(line);

    PreparedItem shape;
    shape.kind = PreparedItem::Kind::Shape;
    shape.shape = ShapeType::Ellipse;
    shape.rect = QRectF(5, 5, 40, 40);
    page.items.push_back(shape);

    PreparedItem picture;
    picture.kind = PreparedItem::Kind::Picture;
    picture.rect = QRectF(600, 10, 60, 40);
    static const QImage logo = [] {
        QImage img(6, 4, QImage::Format_ARGB32);
        img.fill(QColor(10, 20, 30, 40));
        return img;
    }();
    picture.image = logo;
    picture.pictureFlags = 3;
    page.items.push_back(picture);

    PreparedItem code;
    code.kind = PreparedItem::Kind::BarCode;
    code.rect = QRectF(400, 500, 120, 120);
    code.angle = 90;
    for (int m = 0; m <= n % 7; ++m)
        code.bars.addRect(m * 2.0, 0, 1, 30);
    code.lines.push_back({QPointF(0, 31), QString::number(n), 0});
    page.items.push_back(code);
    return page;
}

void expectSame(const PreparedItem& a, const PreparedItem& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.fill, b.fill);
    EXPECT_EQ(a.frame.color, b.frame.color);
    EXPECT_EQ(a.frame.style, b.frame.style);
    EXPECT_EQ(a.frame.width, b.frame.width);
    EXPECT_EQ(std::tuple(a.frame.left, a.frame.top, a.frame.right, a.frame.bottom),
              std::tuple(b.frame.left, b.frame.top, b.frame.right, b.frame.bottom));
    EXPECT_EQ(a.font.family, b.font.family);
    EXPECT_EQ(a.font.size, b.font.size);
    EXPECT_EQ(a.font.color, b.font.color);
    EXPECT_EQ(std::tuple(a.font.bold, a.font.italic, a.font.underline, a.font.strikeOut),
              std::tuple(b.font.bold, b.font.italic, b.font.underline, b.font.strikeOut));
    EXPECT_EQ(std::tuple(a.pixelSize, a.pitch, a.rotated, a.clip),
              std::tuple(b.pixelSize, b.pitch, b.rotated, b.clip));
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (std::size_t l = 0; l < a.lines.size(); ++l) {
        EXPECT_EQ(a.lines[l].pos, b.lines[l].pos);
        EXPECT_EQ(a.lines[l].text, b.lines[l].text);
        EXPECT_EQ(a.lines[l].justifyTo, b.lines[l].justifyTo);
    }
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(std::tuple(a.pictureFlags, a.shape, a.angle),
              std::tuple(b.pictureFlags, b.shape, b.angle));
    EXPECT_EQ(a.bars, b.bars);
}

void expectSame(const PreparedPage& a, const PreparedPage& b) {
    EXPECT_EQ(a.sizeMm, b.sizeMm);
    EXPECT_EQ(a.sizeUnits, b.sizeUnits);
    ASSERT_EQ(a.items.size(), b.items.size());
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        SCOPED_TRACE(i);
        expectSame(a.items[i], b.items[i]);
    }
}

// TMPDIR pointed at a folder of the test's own while it lives.
class TempPath {
public:
    explicit TempPath(const QString& path) : m_old(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", path.toLocal8Bit());
    }
    ~TempPath() { qputenv("TMPDIR", m_old); }
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;

private:
    QByteArray m_old;
};

} // namespace

// Every field comes back as it went in, whether the pages stay in memory or move to the
// temporary file (a limit of 0 moves them at the first page), and in a copy made halfway
// that has since grown apart. The temporary file has no name, so none is left in the folder.
TEST(PageList, PagesComeBackExactlyInMemoryAndFromTheTemporaryFile) {
    QTemporaryDir tmp;
    const TempPath path(tmp.path());
    for (const qint64 limit : {PageList::kDefaultMemoryLimit, qint64(0), qint64(5000)}) {
        SCOPED_TRACE(limit);
        PageList pages(limit);
        PageList copy;
        for (int n = 0; n < 40; ++n) {
            if (n == 20)
                copy = pages;
            pages.push_back(varied(n));
        }
        copy.push_back(varied(1000));
        EXPECT_EQ(pages.spilled(), limit != PageList::kDefaultMemoryLimit);
        ASSERT_EQ(pages.size(), 40);
        int n = 0;
        for (const PreparedPage page : pages) {
            SCOPED_TRACE(n);
            expectSame(page, varied(n++));
        }
        ASSERT_EQ(copy.size(), 21);
        expectSame(copy[19], varied(19));
        expectSame(copy[20], varied(1000));
        EXPECT_EQ(pages.sizeUnits(39), QSize(1071, 752));
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// What recurs is kept once: a thousand pages of the same items take a few bytes each, and
// only the text that varies adds to a page.
TEST(PageList, RecurringItemsAreKeptOnce) {
    PageList pages;
    PreparedPage page = varied(0);
    for (int k = 0; k < 100; ++k) {
        PreparedItem label = page.items[0];
        label.rect.translate(0, k * 20);
        label.lines[0].text = QStringLiteral("Oznaka %1").arg(k);
        page.items.push_back(label);
    }
    pages.push_back(page);
    const qint64 first = pages.encodedBytes();
    for (int n = 0; n < 1000; ++n)
        pages.push_back(page);
    EXPECT_LE(pages.encodedBytes() - first, 1000 * (2 + 2 * qint64(page.items.size())));
    expectSame(pages[1000], page);
}

// A temporary file that cannot be made or written is a clear error, and the list stays as
// it was: its pages all there and readable.
TEST(PageList, AFullOrMissingTemporaryFolderIsAnErrorAndKeepsThePages) {
    QTemporaryDir tmp;
    {
        const QString notAFolder = tmp.filePath(QStringLiteral("datoteka"));
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const TempPath path(notAFolder);
        PageList pages(0);
        try {
            pages.push_back(varied(0));
            ADD_FAILURE() << "no error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Nije moguće sačuvati pripremljene strane u privremenu datoteku: ")))
                << e.message().toStdString();
        }
        EXPECT_TRUE(pages.empty());
    }
    const TempPath path(tmp.path());
    PageList pages(0);
    const auto fill = [&pages] {
        while (pages.size() < 10000)
            pages.push_back(varied(static_cast<int>(pages.size())));
    };
    {
        testsupport::FileSizeLimit fullDisk(20000);
        EXPECT_THROW(fill(), ReportError);
    }
    ASSERT_GT(pages.size(), 10);
    ASSERT_LT(pages.size(), 10000);
    pages.push_back(varied(-1)); // room again: it goes on where it stopped
    for (qsizetype n = 0; n + 1 < pages.size(); ++n)
        expectSame(pages[n], varied(static_cast<int>(n)));
    expectSame(pages[pages.size() - 1], varied(-1));
}
