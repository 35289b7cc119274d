#pragma once
// Serbian Cyrillic out as Latin, for the outputs that take Latin letters only (the NBS IPS
// QR, the e-banking files). The paper forms print the text as typed.

#include <QString>

namespace payments {

// `text` with every Serbian Cyrillic letter in its Latin (Gaj) form: Љ, Њ and Џ become
// "LJ", "NJ", "DŽ" beside an upper-case letter and "Lj", "Nj", "Dž" otherwise
// ("ЉУБЉАНА" → "LJUBLJANA", "Љубљана" → "Ljubljana"). Look-alikes are normalised too: the
// Latin-1 eth (Ð, ð: a mis-decoded Đ) becomes Đ, đ, and the digraph letters U+01C4–U+01CC
// become two letters. Any other character, a Cyrillic letter of another language
// included, is left as it is.
QString toLatin(const QString& text);

} // namespace payments
