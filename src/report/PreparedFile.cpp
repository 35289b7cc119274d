/*
 * Writes a prepared report to a binary stream and reads it back, page by page and item by item.
 * The stream starts with a magic number, a version and the title; counts stand before the pages,
 * items and text lines they govern. Nothing marks single fields, so each reader must take them in
 * the order and integer widths its writer used. Warnings are not stored, so a loaded report has
 * none.
 */
#include "report/PreparedFile.h"

#include "platform/AtomicFileDevice.h"
#include "platform/InputFileDevice.h"
#include "report/ReportError.h"

#include <QDataStream>
#include <optional>

namespace report {
namespace {

constexpr quint32 kMagic = 0x544C5052; // "TLPR"
constexpr quint32 kVersion = 2;        // 2: bar codes; files of version 1 still load
// Upper bound for a page, item or line count read from a file, checked before the count drives a
// loop.
constexpr quint32 kMaxCount = 10000000;

ReportError damaged() {
    return ReportError(QStringLiteral("Datoteka pripremljenog izveštaja je oštećena"));
}

QDataStream& operator<<(QDataStream& s, const FontSpec& f) {
    return s << f.family << qint32(f.size) << f.color << f.bold << f.italic << f.underline
             << f.strikeOut;
}
QDataStream& operator>>(QDataStream& s, FontSpec& f) {
    qint32 size = 0;
    s >> f.family >> size >> f.color >> f.bold >> f.italic >> f.underline >> f.strikeOut;
    f.size = size;
    return s;
}
QDataStream& operator<<(QDataStream& s, const Frame& f) {
    return s << f.color << qint32(f.style) << f.width << f.left << f.top << f.right << f.bottom;
}
QDataStream& operator>>(QDataStream& s, Frame& f) {
    qint32 style = 0;
    s >> f.color >> style >> f.width >> f.left >> f.top >> f.right >> f.bottom;
    // Out-of-range styles are pulled to the nearest enumerator: 9 becomes 5 (Double), -1 becomes 0
    // (Solid).
    f.style = static_cast<FrameStyle>(std::clamp(style, 0, 5));
    return s;
}

void writeItem(QDataStream& s, const PreparedItem& i) {
    s << qint32(i.kind) << i.rect << i.fill << i.frame << i.font << qint32(i.pixelSize)
      << qint32(i.pitch) << i.rotated << i.clip << quint32(i.lines.size());
    for (const auto& l : i.lines)
        s << l.pos << l.text << l.justifyTo;
    // The bar code fields come last, so a version 1 item is the same sequence cut off after the
    // shape.
    s << i.image << qint32(i.pictureFlags) << qint32(i.shape) << i.bars << qint32(i.angle);
}

PreparedItem readItem(QDataStream& s, quint32 version) {
    PreparedItem i;
    qint32 kind = 0, pixel = 0, pitch = 0, pflags = 0, shape = 0, angle = 0;
    quint32 lines = 0;
    s >> kind >> i.rect >> i.fill >> i.frame >> i.font >> pixel >> pitch >> i.rotated >> i.clip >>
        lines;
    // An unknown kind rejects the file, while an unknown shape is only clamped below.
    if (s.status() != QDataStream::Ok || lines > kMaxCount || kind < 0 || kind > 4)
        throw damaged();
    i.kind = static_cast<PreparedItem::Kind>(kind);
    i.pixelSize = pixel;
    i.pitch = pitch;
    // The status test ends the loop at the first failed read, so a truncated file cannot spin
    // through a large claimed count.
    for (quint32 k = 0; k < lines && s.status() == QDataStream::Ok; ++k) {
        TextLine l;
        s >> l.pos >> l.text >> l.justifyTo;
        i.lines.push_back(std::move(l));
    }
    s >> i.image >> pflags >> shape;
    if (version >= 2)
        s >> i.bars >> angle;
    i.pictureFlags = pflags;
    i.angle = angle;
    i.shape = static_cast<ShapeType>(std::clamp(shape, 0, 5));
    return i;
}

} // namespace

void savePrepared(const PreparedReport& report, const QString& path) {
    try {
        platform::AtomicFileDevice file(path.toStdString());
        QDataStream s(&file);
        // Pins how Qt types such as QImage and QPainterPath are encoded; loadPrepared must set the
        // same value.
        s.setVersion(QDataStream::Qt_6_4);
        s << kMagic << kVersion << report.title << quint32(report.pages.size());
        for (const auto& page : report.pages) {
            s << page.sizeMm << page.sizeUnits << quint32(page.items.size());
            for (const auto& item : page.items)
                writeItem(s, item);
        }
        file.commit();
    } catch (const platform::IoError& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

PreparedReport loadPrepared(const QString& path) {
    // Optional, so the file can be opened inside the try yet outlive it for the stream.
    std::optional<platform::InputFileDevice> file;
    try {
        file.emplace(path);
    } catch (const platform::IoError& e) {
        throw ReportError(QString::fromUtf8(e.what()), path);
    }
    QDataStream s(&*file);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0, pages = 0;
    PreparedReport r;
    s >> magic >> version;
    if (magic != kMagic || version < 1 || version > kVersion)
        throw ReportError(QStringLiteral("%1 nije pripremljen izveštaj").arg(path));
    s >> r.title >> pages;
    if (s.status() != QDataStream::Ok || pages > kMaxCount)
        throw damaged();
    for (quint32 p = 0; p < pages; ++p) {
        PreparedPage page;
        quint32 items = 0;
        s >> page.sizeMm >> page.sizeUnits >> items;
        if (s.status() != QDataStream::Ok || items > kMaxCount || page.sizeUnits.isEmpty())
            throw damaged();
        for (quint32 k = 0; k < items; ++k)
            page.items.push_back(readItem(s, version));
        r.pages.push_back(page);
    }
    // A failed stream stays failed, so this catches a cut in the last item, which no later
    // readItem would notice.
    if (s.status() != QDataStream::Ok)
        throw damaged();
    return r;
}

} // namespace report
