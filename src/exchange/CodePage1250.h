#pragma once
// Windows-1250, the code page of the Halcom virman file: Latin letters of Central Europe,
// the Serbian Č Ć Đ Š Ž among them; no Cyrillic.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace exchange {

// Whether Windows-1250 has the character (control characters aside, which no file takes).
bool inCodePage1250(char32_t c);

// The text in Windows-1250; every character must pass inCodePage1250.
QByteArray toCodePage1250(const QString& text);

} // namespace exchange
