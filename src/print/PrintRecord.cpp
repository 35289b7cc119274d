#include "print/PrintRecord.h"

#include "db/Query.h"
#include "platform/AtomicFile.h"
#include "platform/Formats.h"
#include "print/OrderName.h"

#include <algorithm>

namespace print {

namespace {

constexpr std::size_t kSlotBytes = 40;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kMargin = "   ";

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The value in a slot of exactly 40 bytes: filled up with spaces, or cut.
void appendSlot(std::string& line, std::string_view value) {
    // Our choice for a letter that straddles byte 40: keep whole letters only and fill the
    // rest with spaces, so the file stays valid UTF-8 for every tool that reads it.
    std::size_t cut = std::min(value.size(), kSlotBytes);
    if (cut < value.size())
        while (cut > 0 && isContinuationByte(value[cut]))
            --cut;
    line.append(value.substr(0, cut));
    line.append(kSlotBytes - cut, ' ');
}

// Removes every CR and LF byte from `text` from position `from` on.
void removeLineBreaks(std::string& text, std::size_t from) {
    auto begin = text.begin() + static_cast<std::ptrdiff_t>(from);
    text.erase(std::remove_if(begin, text.end(), [](char c) { return c == '\r' || c == '\n'; }),
               text.end());
}

// A value's control bytes other than CR and LF become spaces, so no printer command
// comes from data; every other byte stays as it is.
std::string printable(std::string text) {
    for (char& c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n') || c == '\x7F')
            c = ' ';
    return text;
}

} // namespace

std::string replicate(std::string_view text, std::int32_t count) {
    std::string result;
    for (std::int32_t i = 1; i <= count; ++i)
        result += text;
    return result;
}

std::string amountText(db::Decimal amount) {
    std::string text = platform::formatFloat("###,###,##0.00", amount);
    std::erase(text, ' ');
    return text;
}

std::string dateText(db::Date date) {
    return platform::formatDate(date);
}

PrintedOrder printedOrder(const orders::StoredOrder& order) {
    if (order.unreadAmount)
        throw AmountError("\"" + order.unreadAmount->toStdString() + "\" nije ispravan iznos");
    PrintedOrder o;
    o.payer = order.payer.toStdString();
    o.payerAccount = order.payerAccount.toStdString();
    o.payerModel = order.payerModel.toStdString();
    o.payerReference = order.payerReference.toStdString();
    o.paymentCode = order.paymentCode.toStdString();
    o.currency = order.currency.toStdString();
    o.amount = amountText(db::Decimal{order.amountHundredths, 2});
    o.payee = order.payee.toStdString();
    o.payeeAccount = order.payeeAccount.toStdString();
    o.payeeModel = order.payeeModel.toStdString();
    o.payeeReference = order.payeeReference.toStdString();
    o.purpose = order.purpose.toStdString();
    o.place = order.place.toStdString();
    if (order.valueDate)
        o.valueDate = dateText(*order.valueDate);
    return o;
}

PrintedOrder printedOrder(const db::Query& list, std::size_t row, const orders::OrderColumns& c) {
    try {
        return printedOrder(orders::readOrder(list, c, row));
    } catch (const AmountError& e) {
        // The user must find the order to mend it.
        throw AmountError(orderName(list, row).toStdString() + ", kolona " +
                          std::string(orders::columnName(orders::Column::Amount)) + ": " +
                          e.what());
    }
}

std::string printRecord(const PrintedOrder& o) {
    static const std::string k60 = replicate(" ", 60), k53 = replicate(" ", 53),
                             k18 = replicate(" ", 18), k10 = replicate(" ", 10),
                             k8 = replicate(" ", 8);
    std::string r;
    r.reserve(1024);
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
    appendSlot(r, printable(o.payer));
    r.append(k10).append(kMargin).append(printable(o.paymentCode)).append("    ");
    r.append(printable(o.currency));
    r.append(k8).append("=").append(printable(o.amount));
    endLine();
    blankLine();
    blankLine();
    r.append(kMargin).append(k60).append(printable(o.payerAccount));
    endLine();
    blankLine();
    r.append(kMargin);
    appendSlot(r, printable(o.purpose));
    endLine();
    r.append(kMargin).append(k53).append(printable(o.payerModel)).append("     ");
    r.append(printable(o.payerReference));
    endLine();
    blankLine();
    blankLine();
    r.append(kMargin).append(k60).append(printable(o.payeeAccount));
    endLine();
    r.append(kMargin);
    appendSlot(r, printable(o.payee));
    endLine();
    blankLine();
    r.append(kMargin).append(k53).append(printable(o.payeeModel)).append("     ");
    r.append(printable(o.payeeReference));
    endLine();
    blankLine();
    blankLine();
    r.append(k18);
    appendSlot(r, printable(o.place));
    r.append(printable(o.valueDate));
    endLine();
    for (int i = 0; i < 6; ++i)
        blankLine();
    return r;
}

void virout(const db::Query& list, std::size_t row, const orders::OrderColumns& c,
            platform::AtomicFile& out) {
    // The record is built whole and handed to the buffered writer in one piece.
    out.write(printRecord(printedOrder(list, row, c)));
}

} // namespace print
