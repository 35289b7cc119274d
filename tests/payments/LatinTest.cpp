#include "payments/Latin.h"

#include <gtest/gtest.h>

namespace {

TEST(Latin, SerbianCyrillicBecomesGajLatinWithTheCaseRule) {
    const struct {
        const char* cyrillic;
        const char* latin;
    } cases[] = {
        {"абвгдђежзијклљмнњопрстћуфхцчџш", "abvgdđežzijklljmnnjoprstćufhcčdžš"},
        {"АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ", "ABVGDĐEŽZIJKLLJMNNJOPRSTĆUFHCČDŽŠ"},
        {"ЉУБЉАНА", "LJUBLJANA"},
        {"Љубљана", "Ljubljana"},
        {"Џон", "Džon"},
        {"ЏЕП", "DŽEP"},
        {"ЊЕГОШ Његош", "NJEGOŠ Njegoš"},
        {"ТАЊ", "TANJ"}, // the letter before decides at a word's end
        {"Тањ", "Tanj"}, //
        {"Љ", "Lj"},     // a letter alone
        {"ЈП ЕПС Београд, 11000", "JP EPS Beograd, 11000"},
        {"Petar Petrović", "Petar Petrović"},           // Latin stays
        {"\u00D0or\u00F0e", "Đorđe"},                   // Latin-1 eth for Đ
        {"\u01C4ep \u01C8ubo \u01CC", "DŽep Ljubo nj"}, // digraph letters
        {"Щука ЭЮЯ ё", "Щuka ЭЮЯ ё"},                   // no Latin form: left as they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(payments::toLatin(QString::fromUtf8(c.cyrillic)).toStdString(), c.latin)
            << c.cyrillic;
}

} // namespace
