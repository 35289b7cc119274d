#pragma once
// The pages of a prepared report, kept compact. A finished page is encoded once: an item that
// recurs from page to page (a template's fixed labels, frames and lines) is kept once and
// referred to, the look of an item (font, frame, fill) is kept once per distinct look, and
// only what varies per form is written out. Past a memory limit the encoded pages move to a
// temporary file, so a report of any length keeps little memory. A page is decoded whenever
// it is shown, printed or searched.

#include "report/PreparedPage.h"

#include <QSize>
#include <QSizeF>
#include <memory>
#include <vector>

namespace report {

class PageList {
public:
    static constexpr qint64 kDefaultMemoryLimit = qint64(32) << 20;

    PageList() : PageList(kDefaultMemoryLimit) {}
    // Encoded pages beyond `memoryLimit` bytes are kept in a temporary file.
    explicit PageList(qint64 memoryLimit);

    // Copies share what is kept; it only ever grows, so a copy never sees another's pages.
    PageList(const PageList&) = default;
    PageList& operator=(const PageList&) = default;
    PageList(PageList&&) noexcept = default;
    PageList& operator=(PageList&&) noexcept = default;
    ~PageList();

    qsizetype size() const { return static_cast<qsizetype>(m_pages.size()); }
    bool empty() const { return m_pages.empty(); }

    // The page, decoded. Throws ReportError when the temporary file cannot be read back.
    PreparedPage at(qsizetype index) const;
    PreparedPage operator[](qsizetype index) const { return at(index); }
    PreparedPage front() const { return at(0); }
    // The page's size without decoding it.
    QSize sizeUnits(qsizetype index) const;
    QSizeF sizeMm(qsizetype index) const;

    // Encodes and keeps the page. Throws ReportError when the temporary file cannot be
    // written; the list is then as before.
    void push_back(const PreparedPage& page);

    // Bytes this list's encoded pages take, in memory or in the temporary file.
    qint64 encodedBytes() const { return m_bytes; }
    // The encoded pages have moved to a temporary file.
    bool spilled() const;

    class const_iterator {
    public:
        const_iterator(const PageList* list, qsizetype index) : m_list(list), m_index(index) {}
        PreparedPage operator*() const { return m_list->at(m_index); }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        const PageList* m_list;
        qsizetype m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Entry {
        qint64 offset;
        qint64 bytes;
        QSizeF sizeMm;
        QSize sizeUnits;
    };
    class Store;

    const Entry& entry(qsizetype index) const;

    qint64 m_memoryLimit;
    std::shared_ptr<Store> m_store; // made with the first page
    std::vector<Entry> m_pages;
    qint64 m_bytes = 0;
};

} // namespace report
