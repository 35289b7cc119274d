#include "print/PrintRecord.h"

#include "db/DatabaseError.h"
#include "db/Query.h"
#include "platform/Formats.h"
#include "print/FileWriter.h"

#include <algorithm>

namespace print {

namespace {

constexpr std::size_t kSlotBytes = 40;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kMargin = "   ";

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void writeLine(FileWriter& out, std::string_view line) {
    out.write(line);
    out.write(kLineEnd);
}

} // namespace

std::string replicate(std::string_view text, std::int32_t count) {
    std::string result;
    for (std::int32_t i = 1; i <= count; ++i)
        result += text;
    return result;
}

std::string slot40(std::string_view value) {
    // Our choice for a letter that straddles byte 40: keep whole letters only and fill the
    // rest with spaces, so the file stays valid UTF-8 for every tool that reads it.
    std::size_t cut = std::min(value.size(), kSlotBytes);
    if (cut < value.size() && isContinuationByte(value[cut]))
        while (cut > 0 && isContinuationByte(value[cut]))
            --cut;
    std::string slot(value.substr(0, cut));
    slot.resize(kSlotBytes, ' ');
    return slot;
}

std::string withoutLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            result.push_back(c);
    return result;
}

std::string amountText(db::Decimal amount) {
    std::string text = platform::formatFloat("###,###,##0.00", amount);
    std::erase(text, ' ');
    return text;
}

std::string amountText(const db::Value& amount) {
    if (const auto* d = std::get_if<db::Decimal>(&amount))
        return amountText(*d);
    if (const auto* i = std::get_if<std::int64_t>(&amount))
        return amountText(db::Decimal{*i, 0});
    std::string text = db::valueToText(amount);
    if (auto parsed = platform::parseDecimal(text, 2))
        return amountText(*parsed);
    throw db::DatabaseError("\"" + text + "\" nije ispravan iznos");
}

std::string dateText(const db::Value& date) {
    if (const auto* d = std::get_if<db::Date>(&date))
        return platform::formatDate(*d);
    if (const auto* t = std::get_if<db::Timestamp>(&date))
        return platform::formatDate(t->date);
    return db::valueToText(date);
}

PrintColumns::PrintColumns(const db::Query& list)
    : payer(list.fieldIndex("pl_opis")), payerAccount(list.fieldIndex("pl_tr")),
      payerModel(list.fieldIndex("pl_pnb11")), payerReference(list.fieldIndex("pl_pnb12")),
      paymentCode(list.fieldIndex("sifpl")), currency(list.fieldIndex("valuta")),
      amount(list.fieldIndex("iznos")), payee(list.fieldIndex("pr_opis")),
      payeeAccount(list.fieldIndex("pr_tr")), payeeModel(list.fieldIndex("pr_pnb21")),
      payeeReference(list.fieldIndex("pr_pnb22")), purpose(list.fieldIndex("sv_opis")),
      place(list.fieldIndex("mestodat")), valueDate(list.fieldIndex("datum")) {}

void virout(const db::Query& list, const PrintColumns& c, FileWriter& out) {
    // Line breaks are removed after the slot is cut, so a break inside the first 40 bytes
    // shortens the line instead of letting more of the name in.
    writeLine(out, "\x1BM   ");
    writeLine(out, " ");
    std::string line = std::string(kMargin) + slot40(list.text(c.payer)) + replicate(" ", 10) +
                       std::string(kMargin) + list.text(c.paymentCode) + "    " +
                       list.text(c.currency);
    line = withoutLineBreaks(line) + replicate(" ", 8) + "=" + amountText(list.value(c.amount));
    writeLine(out, line);
    writeLine(out, kMargin);
    writeLine(out, kMargin);
    writeLine(out, std::string(kMargin) + replicate(" ", 60) + list.text(c.payerAccount));
    writeLine(out, kMargin);
    writeLine(out, withoutLineBreaks(std::string(kMargin) + slot40(list.text(c.purpose))));
    writeLine(out, std::string(kMargin) + replicate(" ", 53) + list.text(c.payerModel) + "     " +
                       list.text(c.payerReference));
    writeLine(out, kMargin);
    writeLine(out, kMargin);
    writeLine(out, std::string(kMargin) + replicate(" ", 60) + list.text(c.payeeAccount));
    writeLine(out, withoutLineBreaks(std::string(kMargin) + slot40(list.text(c.payee))));
    writeLine(out, kMargin);
    writeLine(out, std::string(kMargin) + replicate(" ", 53) + list.text(c.payeeModel) + "     " +
                       list.text(c.payeeReference));
    writeLine(out, kMargin);
    writeLine(out, kMargin);
    writeLine(out, replicate(" ", 18) + slot40(list.text(c.place)) +
                       dateText(list.value(c.valueDate)));
    for (int i = 0; i < 6; ++i)
        writeLine(out, kMargin);
}

} // namespace print
