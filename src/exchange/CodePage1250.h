#pragma once
// Windows-1250, the code page of the Halcom virman file: Latin letters of Central Europe,
// the Serbian Č Ć Đ Š Ž among them; no Cyrillic.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// Whether Windows-1250 has the character (control characters aside, which no file takes).
bool inCodePage1250(char32_t c);

// The text in Windows-1250; every character must pass inCodePage1250.
QByteArray toCodePage1250(const QString& text);

// Windows-1250 bytes as UTF-8. Nullopt when a byte is none of the code page's characters
// (0x81, 0x83, 0x88, 0x90, 0x98); `at` is then its offset.
std::optional<std::string> utf8FromCodePage1250(std::string_view bytes, std::size_t& at);

} // namespace exchange
