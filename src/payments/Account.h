#pragma once
// Account numbers: 3-digit bank code, 13-digit account, 2-digit control number (mod 97).

#include <QString>
#include <optional>

namespace payments {

// The 18 digits of an account written "BBB-NNN…-KK" (middle part padded with zeros on the
// left to 13 digits) or as 18 digits. Spaces around the text are ignored. Nullopt when the
// text has neither form.
std::optional<QString> accountDigits(const QString& written);

// Whether the 18 digits carry the right control number (the whole number mod 97 is 1).
bool accountControlValid(const QString& digits);

// The control number the 16 digits in front of it call for (ISO 7064 MOD 97-10).
int accountControl(const QString& first16);

// An account box left as the form's default: empty, or nothing but zeros, dashes and spaces.
bool accountBlank(const QString& written);

} // namespace payments
