#include "payments/Latin.h"

#include <algorithm>
#include <array>

namespace payments {
namespace {

// The Latin form of each lower-case Cyrillic letter U+0430 … U+045F; null for the
// letters Serbian does not have.
constexpr std::array<const char16_t*, 0x30> kLower = {
    u"a",    u"b",    u"v",    u"g",    u"d",    u"e",    u"ž",    u"z",    // а … з
    u"i",    nullptr, u"k",    u"l",    u"m",    u"n",    u"o",    u"p",    // и … п
    u"r",    u"s",    u"t",    u"u",    u"f",    u"h",    u"c",    u"č",    // р … ч
    u"š",    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // ш … я
    nullptr, nullptr, u"đ",    nullptr, nullptr, nullptr, nullptr, nullptr, // ѐ … ї
    u"j",    u"lj",   u"nj",   u"ć",    nullptr, nullptr, nullptr, u"dž",   // ј … џ
};

// The lower-case Latin form of a lower-case Cyrillic letter, or null.
const char16_t* lowerLatin(char16_t c) {
    return c >= 0x0430 && c <= 0x045F ? kLower[c - 0x0430] : nullptr;
}

// The digraph letters of Latin Extended-B: Ǆ ǅ ǆ Ǉ ǈ ǉ Ǌ ǋ ǌ.
const char16_t* digraph(char16_t c) {
    static constexpr std::array<const char16_t*, 9> forms = {u"DŽ", u"Dž", u"dž", u"LJ", u"Lj",
                                                             u"lj", u"NJ", u"Nj", u"nj"};
    return c >= 0x01C4 && c <= 0x01CC ? forms[c - 0x01C4] : nullptr;
}

// Whether the letter nearest to position `i` (the next one, else the previous one) is
// upper case: Љ, Њ and Џ are then written in capitals, else in title case.
bool besideUpperCase(const QString& text, qsizetype i) {
    if (i + 1 < text.size() && text[i + 1].isLetter())
        return text[i + 1].isUpper();
    if (i > 0 && text[i - 1].isLetter())
        return text[i - 1].isUpper();
    return false;
}

// Whether toLatin changes anything in `c`: most text has nothing to write anew.
bool changes(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x00D0 || u == 0x00F0 || (u >= 0x01C4 && u <= 0x01CC) ||
           (u >= 0x0400 && u <= 0x045F);
}

} // namespace

QString toLatin(const QString& text) {
    if (std::none_of(text.begin(), text.end(), changes))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar(0x00D0) || c == QChar(0x00F0)) {
            out += c == QChar(0x00D0) ? u'Đ' : u'đ';
            continue;
        }
        if (const char16_t* d = digraph(c.unicode())) {
            out += QString::fromUtf16(d);
            continue;
        }
        const bool upper = c.isUpper();
        const char16_t* latin = lowerLatin(c.toLower().unicode());
        if (!latin) {
            out += c;
            continue;
        }
        QString form = QString::fromUtf16(latin);
        if (upper)
            form = form.size() > 1 && !besideUpperCase(text, i)
                       ? form.left(1).toUpper() + form.mid(1)
                       : form.toUpper();
        out += form;
    }
    return out;
}

} // namespace payments
