#include "print/PrintRecord.h"

#include "db/Query.h"
#include "platform/AtomicFile.h"
#include "print/OrderName.h"
#include "text/Formats.h"

#include <QStringEncoder>
#include <algorithm>

namespace print {

namespace {

constexpr std::size_t kSlotBytes = 40;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kMargin = "   ";

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Removes every CR and LF byte from `text` from position `from` on.
void removeLineBreaks(std::string& text, std::size_t from) {
    auto begin = text.begin() + static_cast<std::ptrdiff_t>(from);
    text.erase(std::remove_if(begin, text.end(), [](char c) { return c == '\r' || c == '\n'; }),
               text.end());
}

// The record as it is built: values go into it as UTF-8 where they stand, with no copy of
// their own, since the print file makes one record for every order of the list.
class Record {
public:
    Record() { m_text.reserve(1024); }

    std::string& text() { return m_text; }

    // A value; its control bytes other than CR and LF become spaces, so no printer command
    // comes from data, and every other byte stays as it is.
    void value(const QString& v) {
        const std::size_t from = m_text.size();
        m_text.resize(from + static_cast<std::size_t>(m_utf8.requiredSpace(v.size())));
        const char* end = m_utf8.appendToBuffer(m_text.data() + from, v);
        m_text.resize(static_cast<std::size_t>(end - m_text.data()));
        printable(from);
    }
    void value(std::string_view v) {
        const std::size_t from = m_text.size();
        m_text.append(v);
        printable(from);
    }

    // A value in a slot of exactly 40 bytes: filled up with spaces, or cut.
    void slot(const QString& v) {
        const std::size_t from = m_text.size();
        value(v);
        // Our choice for a letter that straddles byte 40: keep whole letters only and fill
        // the rest with spaces, so the file stays valid UTF-8 for every tool that reads it.
        const std::size_t size = m_text.size() - from;
        std::size_t cut = std::min(size, kSlotBytes);
        if (cut < size)
            while (cut > 0 && isContinuationByte(m_text[from + cut]))
                --cut;
        m_text.resize(from + cut);
        m_text.append(kSlotBytes - cut, ' ');
    }

private:
    void printable(std::size_t from) {
        for (std::size_t i = from; i < m_text.size(); ++i) {
            char& c = m_text[i];
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n') || c == '\x7F')
                c = ' ';
        }
    }

    std::string m_text;
    QStringEncoder m_utf8{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace

std::string replicate(std::string_view text, std::int32_t count) {
    std::string result;
    for (std::int32_t i = 1; i <= count; ++i)
        result += text;
    return result;
}

std::string amountText(db::Decimal amount) {
    std::string text = text::formatFloat("###,###,##0.00", amount);
    std::erase(text, ' ');
    return text;
}

std::string dateText(db::Date date) {
    return text::formatDate(date);
}

std::string printRecord(const orders::StoredOrder& o) {
    if (o.unreadAmount)
        throw AmountError("\"" + o.unreadAmount->toStdString() + "\" nije ispravan iznos");
    static const std::string k60 = replicate(" ", 60), k53 = replicate(" ", 53),
                             k18 = replicate(" ", 18), k10 = replicate(" ", 10),
                             k8 = replicate(" ", 8);
    Record record;
    std::string& r = record.text();
    std::size_t line = 0;
    // Every line loses its CR and LF bytes once it is formed (after any slot is cut), so
    // a record is always 24 lines whatever the values hold.
    const auto endLine = [&] {
        removeLineBreaks(r, line);
        r.append(kLineEnd);
        line = r.size();
    };
    const auto blankLine = [&] {
        r.append(kMargin);
        endLine();
    };
    r.append("\x1BM   ");
    endLine();
    r.append(" ");
    endLine();
    r.append(kMargin);
    record.slot(o.payer);
    r.append(k10).append(kMargin);
    record.value(o.paymentCode);
    r.append("    ");
    record.value(o.currency);
    r.append(k8).append("=");
    record.value(amountText(db::Decimal{o.amountHundredths, 2}));
    endLine();
    blankLine();
    blankLine();
    r.append(kMargin).append(k60);
    record.value(o.payerAccount);
    endLine();
    blankLine();
    r.append(kMargin);
    record.slot(o.purpose);
    endLine();
    r.append(kMargin).append(k53);
    record.value(o.payerModel);
    r.append("     ");
    record.value(o.payerReference);
    endLine();
    blankLine();
    blankLine();
    r.append(kMargin).append(k60);
    record.value(o.payeeAccount);
    endLine();
    r.append(kMargin);
    record.slot(o.payee);
    endLine();
    blankLine();
    r.append(kMargin).append(k53);
    record.value(o.payeeModel);
    r.append("     ");
    record.value(o.payeeReference);
    endLine();
    blankLine();
    blankLine();
    r.append(k18);
    record.slot(o.place);
    if (o.valueDate)
        record.value(dateText(*o.valueDate));
    endLine();
    for (int i = 0; i < 6; ++i)
        blankLine();
    return std::move(r);
}

void virout(const db::Query& list, std::size_t row, const orders::OrderColumns& c,
            platform::AtomicFile& out) {
    // The record is built whole and handed to the buffered writer in one piece.
    try {
        out.write(printRecord(orders::readOrder(list, c, row)));
    } catch (const AmountError& e) {
        // The user must find the order to mend it.
        throw AmountError(orderName(list, row).toStdString() + ", kolona " +
                          std::string(orders::columnName(orders::Column::Amount)) + ": " +
                          e.what());
    }
}

} // namespace print
