/*
 * Keeps prepared pages as compact bytes and rebuilds a page when it is asked for. push_back
 * encodes the items through the store, which replaces repeated looks, pictures and whole items by
 * indexes, and appends the bytes to memory or, past the memory limit, to a temporary file. The
 * list itself holds the offset, length and sizes of its pages, so sizes are answered without
 * decoding. at() reads the bytes back and resolves the indexes against the same store, so the
 * encoding and decoding steps must mirror each other field by field.
 */
#include "report/PageList.h"

#include "platform/Errors.h"
#include "platform/SpillFile.h"
#include "report/ReportError.h"

#include <QDataStream>
#include <QDir>
#include <QHash>
#include <QSet>
#include <cstring>

namespace report {
namespace {

// An item is kept once and referred to from its second appearance on: a template's fixed
// items recur on every page, the values of one order mostly do not. The caps bound what an
// unusual report adds.
constexpr std::size_t kMaxSharedItems = 16384;
constexpr qsizetype kMaxSharedItemBytes = 1024;
constexpr qsizetype kMaxSeenItems = 65536;

// Encodes values one after another with no field marks, so the reader has to ask for the same
// types in the same order. It appends to a buffer it does not own, which must outlive it.
class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}
    // Writes seven bits per byte, lowest first, with the top bit set while more follow. Small
    // numbers take one byte; 300 becomes 0xAC 0x02.
    void count(quint64 v) {
        while (v >= 0x80) {
            m_out.append(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        m_out.append(static_cast<char>(v));
    }
    void number(double v) {
        char bytes[sizeof v];
        // The exact bits are copied, so a coordinate comes back unchanged and equal keys mean
        // bit-for-bit equal numbers.
        std::memcpy(bytes, &v, sizeof v);
        m_out.append(bytes, sizeof v);
    }
    void text(const QString& s) {
        // The length is in UTF-16 units, not bytes; Reader::text() multiplies it back.
        count(static_cast<quint64>(s.size()));
        m_out.append(reinterpret_cast<const char*>(s.utf16()),
                     s.size() * static_cast<qsizetype>(sizeof(char16_t)));
    }
    // What a colour paints: colours that paint the same share a look.
    void color(const QColor& c) {
        // The flag keeps an invalid colour apart from a valid one with the same channels.
        count(c.isValid() ? 1 : 0);
        count(c.rgba64());
    }
    void bytes(const QByteArray& b) {
        count(static_cast<quint64>(b.size()));
        m_out.append(b);
    }

private:
    QByteArray& m_out;
};

// Reads what Writer wrote; running past the end means the bytes are not ours.
class Reader {
public:
    // Works on a borrowed range of bytes that must stay alive and unchanged while it reads.
    Reader(const char* begin, const char* end) : m_at(begin), m_end(end) {}
    quint64 count() {
        quint64 v = 0;
        // At most ten bytes are taken, at shifts 0 to 63; if the tenth still announces another,
        // the number cannot be one that Writer made.
        for (int shift = 0; shift < 64; shift += 7) {
            const auto b = static_cast<unsigned char>(take(1)[0]);
            v |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        throw damaged();
    }
    double number() {
        double v = 0;
        std::memcpy(&v, take(sizeof v), sizeof v);
        return v;
    }
    QString text() {
        const quint64 n = count();
        // Compared by dividing what is left instead of multiplying n, which could overflow for a
        // damaged length. It also comes before the string is allocated.
        if (n > quint64(m_end - m_at) / sizeof(char16_t))
            throw damaged();
        const char* p = take(static_cast<qsizetype>(n * sizeof(char16_t)));
        QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
        std::memcpy(s.data(), p, n * sizeof(char16_t));
        return s;
    }
    QByteArray bytes() {
        const quint64 n = count();
        if (n > quint64(m_end - m_at))
            throw damaged();
        // The result is a copy, so it may outlive the bytes being read.
        return {take(static_cast<qsizetype>(n)), static_cast<qsizetype>(n)};
    }
    bool atEnd() const { return m_at == m_end; }

    static ReportError damaged() {
        return ReportError(QStringLiteral("Pripremljene strane su oštećene"));
    }

private:
    const char* take(qsizetype n) {
        // Every read passes through this test, which is what keeps the reader inside its range.
        if (n > m_end - m_at)
            throw damaged();
        const char* p = m_at;
        m_at += n;
        return p;
    }
    const char* m_at;
    const char* m_end;
};

// Everything of an item but where it stands and what it says.
void writeLook(Writer& w, const PreparedItem& i) {
    // This is the key under which looks are shared. A field that lookIndex leaves in the look must
    // be written here too, or items that differ in it would be given one another's look.
    w.count(static_cast<quint64>(i.kind));
    w.color(i.fill);
    w.color(i.frame.color);
    w.count(static_cast<quint64>(i.frame.style));
    w.number(i.frame.width);
    // One bit per side: left and right together give 1 + 4 = 5.
    w.count(quint64(i.frame.left) | quint64(i.frame.top) << 1 | quint64(i.frame.right) << 2 |
            quint64(i.frame.bottom) << 3);
    w.text(i.font.family);
    // Going through 32 bits keeps a negative value short: -1 takes five bytes, where widening it
    // straight to 64 bits would take ten.
    w.count(static_cast<quint32>(i.font.size));
    w.color(i.font.color);
    w.count(quint64(i.font.bold) | quint64(i.font.italic) << 1 | quint64(i.font.underline) << 2 |
            quint64(i.font.strikeOut) << 3 | quint64(i.rotated) << 4 | quint64(i.clip) << 5);
    w.count(static_cast<quint32>(i.pixelSize));
    w.count(static_cast<quint32>(i.pitch));
    w.count(static_cast<quint32>(i.pictureFlags));
    w.count(static_cast<quint64>(i.shape));
    w.count(static_cast<quint32>(i.angle));
}

QByteArray pathBytes(const QPainterPath& path) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // The stream version is fixed to the same value here and in readPath, so both sides agree on
    // the layout.
    s.setVersion(QDataStream::Qt_6_4);
    s << path;
    return out;
}

QPainterPath readPath(const QByteArray& bytes) {
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    QPainterPath path;
    s >> path;
    if (s.status() != QDataStream::Ok)
        throw Reader::damaged();
    return path;
}

} // namespace

// What the pages of a list and its copies refer to. It only grows: an index handed out
// stays valid.
class PageList::Store {
public:
    explicit Store(qint64 memoryLimit) : m_memoryLimit(memoryLimit) {}

    // Appends one item to a page being encoded: a reference to a shared item, or the item.
    void writeItem(Writer& page, const PreparedItem& item) {
        // The whole item is encoded into this scratch key first. It serves both as the lookup key
        // and as the bytes written when the item goes into the page itself. Copies of it held by
        // the index are not touched by later changes, since QByteArray detaches before it is
        // modified.
        m_key.resize(0);
        Writer key(m_key);
        key.count(lookIndex(item));
        key.number(item.rect.x());
        key.number(item.rect.y());
        key.number(item.rect.width());
        key.number(item.rect.height());
        key.count(item.lines.size());
        for (const TextLine& l : item.lines) {
            key.number(l.pos.x());
            key.number(l.pos.y());
            key.number(l.justifyTo);
            key.text(l.text);
        }
        key.count(imageIndex(item.image));
        // An item without bars writes just a zero length, which readItem takes as no path.
        key.bytes(item.bars.isEmpty() ? QByteArray() : pathBytes(item.bars));

        // The lowest bit of the tag tells the two forms apart: shared item 5 is written as 10,
        // while 1 announces that the item's own bytes follow.
        const auto found = m_itemIndex.constFind(m_key);
        if (found != m_itemIndex.cend()) {
            page.count(quint64(*found) << 1);
            return;
        }
        if (m_items.size() < kMaxSharedItems && m_key.size() <= kMaxSharedItemBytes) {
            const std::size_t hash = qHash(m_key);
            // The first appearance is written out and its hash noted; the second puts the item in
            // the shared pool; from the third on the index finds it. Two items with the same hash
            // do no harm: one is merely shared an appearance early, because the index compares
            // full keys.
            if (m_seen.contains(hash)) {
                const auto index = static_cast<quint32>(m_items.size());
                m_items.push_back(item);
                m_itemIndex.insert(m_key, index);
                page.count(quint64(index) << 1);
                return;
            }
            // Forgetting all hashes bounds the memory. Items already shared stay shared; others
            // have to appear twice again.
            if (m_seen.size() >= kMaxSeenItems)
                m_seen.clear();
            m_seen.insert(hash);
        }
        page.count(1);
        page.bytes(m_key);
    }

    PreparedItem readItem(Reader& page) const {
        const quint64 tag = page.count();
        if (!(tag & 1))
            return shared(m_items, tag >> 1);
        // The item has its own length, so its fields are read within these bytes and cannot run
        // into the next item.
        const QByteArray bytes = page.bytes();
        Reader r(bytes.constData(), bytes.constData() + bytes.size());
        // Starts from a copy of the shared look; the steps below fill in what lookIndex cleared.
        PreparedItem item = shared(m_looks, r.count());
        // Read into variables first because these are initialised from left to right, while the
        // order in which function arguments are evaluated is not fixed. Reading inside the QRectF
        // call could swap the coordinates.
        const double x = r.number(), y = r.number(), w = r.number(), h = r.number();
        item.rect = QRectF(x, y, w, h);
        const quint64 lines = r.count();
        // A line takes more than one byte, so a larger count is impossible; testing it first keeps
        // a damaged count from reserving huge memory.
        if (lines > quint64(bytes.size()))
            throw Reader::damaged();
        item.lines.reserve(lines);
        for (quint64 k = 0; k < lines; ++k) {
            TextLine l;
            const double lx = r.number(), ly = r.number();
            l.pos = QPointF(lx, ly);
            l.justifyTo = r.number();
            l.text = r.text();
            item.lines.push_back(std::move(l));
        }
        // Undoes the shift by one from imageIndex, where 0 means no picture.
        if (const quint64 image = r.count(); image > 0)
            item.image = shared(m_images, image - 1);
        if (const QByteArray bars = r.bytes(); !bars.isEmpty())
            item.bars = readPath(bars);
        return item;
    }

    // A failed write leaves the pages before it as they were; the next one writes over
    // what it left.
    qint64 append(const QByteArray& bytes) {
        const qint64 offset = m_end;
        // With a limit of 100, 80 bytes held and a page of 30, the sum of 110 moves the 80 to the
        // file and the page is written at offset 80. Reaching the limit exactly still stays in
        // memory.
        if (!m_file && m_memory.size() + bytes.size() > m_memoryLimit)
            spill();
        if (m_file)
            writeAt(offset, bytes);
        else
            m_memory.append(bytes);
        // Moved on only after the bytes are stored, so a throw above leaves the end where it was.
        m_end += bytes.size();
        return offset;
    }

    QByteArray read(qint64 offset, qint64 bytes) const {
        // A view into the store's memory, not a copy: it must be used up before another page is
        // appended, which may move or release that memory.
        if (!m_file)
            return QByteArray::fromRawData(m_memory.constData() + offset, bytes);
        QByteArray out(bytes, Qt::Uninitialized);
        try {
            m_file->readAt(static_cast<std::uint64_t>(offset), out.data(),
                           static_cast<std::size_t>(bytes));
        } catch (const platform::IoError& e) {
            throw ReportError(
                QStringLiteral(
                    "Nije moguće pročitati pripremljene strane iz privremene datoteke: %1")
                    .arg(QString::fromUtf8(e.what())));
        }
        return out;
    }

    bool spilled() const { return m_file != nullptr; }

private:
    template <typename T> static const T& shared(const std::vector<T>& pool, quint64 index) {
        // Indexes come from the encoded bytes, so they are checked before use.
        if (index >= pool.size())
            throw Reader::damaged();
        return pool[index];
    }

    quint64 lookIndex(const PreparedItem& item) {
        m_lookKey.resize(0);
        Writer key(m_lookKey);
        writeLook(key, item);
        const auto found = m_lookIndex.constFind(m_lookKey);
        if (found != m_lookIndex.cend())
            return *found;
        // The full item is copied and then stripped, so a new field of PreparedItem that varies
        // from item to item must be cleared here and written in writeItem's key.
        PreparedItem look = item; // without what varies from item to item
        look.rect = {};
        look.lines.clear();
        look.image = {};
        look.bars = {};
        const auto index = static_cast<quint32>(m_looks.size());
        m_looks.push_back(std::move(look));
        m_lookIndex.insert(m_lookKey, index);
        return index;
    }

    // 0: no picture; otherwise one more than the picture's place among the kept ones.
    // A template's picture is one shared image on every page, so it is kept once.
    quint64 imageIndex(const QImage& image) {
        if (image.isNull())
            return 0;
        // Pictures are matched by cache key, not by pixels: copies of one QImage share an entry,
        // while equal pictures loaded separately are kept twice.
        const auto found = m_imageIndex.constFind(image.cacheKey());
        if (found != m_imageIndex.cend())
            return *found + 1;
        const auto index = static_cast<quint32>(m_images.size());
        m_images.push_back(image);
        m_imageIndex.insert(image.cacheKey(), index);
        return index + 1;
    }

    // Moves the pages kept so far into a temporary file that has no name: nothing is left
    // behind however the program ends.
    void spill() {
        try {
            m_file = std::make_unique<platform::SpillFile>(
                QDir::toNativeSeparators(QDir::tempPath()).toStdString());
        } catch (const platform::IoError& e) {
            throw writeFailed(QString::fromUtf8(e.what()));
        }
        // The file counts as the store as soon as m_file is set, so if copying fails it is dropped
        // again and the pages go on being read from memory.
        try {
            writeAt(0, m_memory);
        } catch (const ReportError&) {
            m_file.reset();
            throw;
        }
        // Released last, once the file holds everything. Offsets stay the same, because the memory
        // was copied to the start of the file.
        m_memory = QByteArray();
    }

    // Unbuffered, so that a full disk is known at once, not at a later read.
    void writeAt(qint64 offset, const QByteArray& bytes) {
        try {
            m_file->writeAt(static_cast<std::uint64_t>(offset), bytes.constData(),
                            static_cast<std::size_t>(bytes.size()));
        } catch (const platform::IoError& e) {
            throw writeFailed(QString::fromUtf8(e.what()));
        }
    }

    static ReportError writeFailed(const QString& reason) {
        return ReportError(
            QStringLiteral("Nije moguće sačuvati pripremljene strane u privremenu datoteku: %1")
                .arg(reason));
    }

    qint64 m_memoryLimit;
    std::vector<PreparedItem> m_looks;
    QHash<QByteArray, quint32> m_lookIndex;
    std::vector<PreparedItem> m_items;
    QHash<QByteArray, quint32> m_itemIndex;
    QSet<std::size_t> m_seen; // hashes of items written out once
    std::vector<QImage> m_images;
    QHash<qint64, quint32> m_imageIndex;
    QByteArray m_memory;
    std::unique_ptr<platform::SpillFile> m_file;
    // Total bytes stored so far, in memory or in the file, and so the offset of the next page.
    qint64 m_end = 0;
    QByteArray m_key;     // scratch: the item being encoded
    QByteArray m_lookKey; // scratch: its look
};

PageList::PageList(qint64 memoryLimit) : m_memoryLimit(memoryLimit) {}

PageList::~PageList() = default;

const PageList::Entry& PageList::entry(qsizetype index) const {
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned
    // number and is caught as well.
    return m_pages.at(static_cast<std::size_t>(index));
}

QSize PageList::sizeUnits(qsizetype index) const {
    return entry(index).sizeUnits;
}

QSizeF PageList::sizeMm(qsizetype index) const {
    return entry(index).sizeMm;
}

PreparedPage PageList::at(qsizetype index) const {
    // Comes first for a reason: on an empty list it throws before m_store, which is still null, is
    // used.
    const Entry& e = entry(index);
    const QByteArray bytes = m_store->read(e.offset, e.bytes);
    Reader r(bytes.constData(), bytes.constData() + bytes.size());
    PreparedPage page;
    page.sizeMm = e.sizeMm;
    page.sizeUnits = e.sizeUnits;
    const quint64 items = r.count();
    // An item takes at least one byte, so a count above the page's length is damage, found before
    // memory is reserved.
    if (items > quint64(bytes.size()))
        throw Reader::damaged();
    page.items.reserve(items);
    for (quint64 i = 0; i < items; ++i)
        page.items.push_back(m_store->readItem(r));
    // Bytes left over mean that writing and reading did not agree, so the page is refused even
    // though its items were decoded.
    if (!r.atEnd())
        throw Reader::damaged();
    return page;
}

void PageList::push_back(const PreparedPage& page) {
    // The store is created with the first page, so a list that stays empty costs nothing.
    if (!m_store)
        m_store = std::make_shared<Store>(m_memoryLimit);
    QByteArray bytes;
    Writer w(bytes);
    w.count(page.items.size());
    for (const PreparedItem& item : page.items)
        m_store->writeItem(w, item);
    // The page is stored before it is listed: if the write throws, the list keeps its old pages.
    // Items shared during the failed attempt remain in the store and can be referred to later.
    const qint64 offset = m_store->append(bytes);
    m_pages.push_back({offset, bytes.size(), page.sizeMm, page.sizeUnits});
    m_bytes += bytes.size();
}

bool PageList::spilled() const {
    return m_store && m_store->spilled();
}

} // namespace report
