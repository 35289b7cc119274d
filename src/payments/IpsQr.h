#pragma once
// The NBS IPS QR string of a payment slip (K:PR): built from an order's values, and checked
// by the rules the NBS validator applies. Reasons are Serbian, for the user.

#include "payments/Order.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace payments {

// The NBS validator's codes for what is wrong with a string (0: a limit of our own).
enum class IpsCode {
    OwnLimit = 0,
    WrongKind = 601,   // K is not PR
    Malformed = 602,   // empty, a field without a tag or value, spaces around the string
    Missing = 604,     // a mandatory tag
    Repeated = 605,    // a tag twice
    BadValue = 608,    // a value breaks its tag's rule
    BothRoAndRl = 613, // the two payee references together
    LeadingBar = 619,
    TrailingBar = 620,
};

// One rule a string breaks: the NBS validator's code, the tag, the reason in Serbian
// (naming the field as the form does).
struct IpsError {
    IpsCode code = IpsCode::BadValue;
    QString tag;
    QString reason;
};

struct IpsResult {
    QString text;                 // the string; meaningful only when ok()
    std::vector<IpsError> errors; // why no code can be made
    bool ok() const { return errors.empty(); }
};

// Largest UTF-8 string that fits QR version 13 at error correction M in byte mode.
inline constexpr int kIpsMaxBytes = 331;

// Builds the string in the NBS tag order K|V|C|R|N|I|P|SF|S|RO: empty optional values are
// left out, names keep up to three lines joined by CR LF, the purpose's lines become one
// line, the reference gets model 00 when it has none; Serbian Cyrillic in names, purpose
// and reference is written in Latin (toLatin). Then checks it (ipsErrors) and its size.
IpsResult buildIpsQr(const Order& order);

// Every rule a K:PR string breaks; empty when it is valid. A broken frame (a stray '|',
// surrounding spaces) stops the check at the first error.
std::vector<IpsError> ipsErrors(const QString& text);

// The first character of `text` that the code does not allow in a name or purpose
// (anything but Serbian and English Latin letters, digits, space and the NBS specials),
// or nothing. Line breaks are allowed only when `lineBreaks` is set.
std::optional<QChar> disallowedCharacter(const QString& text, bool lineBreaks);

// A character as a message shows it: itself, or "U+001B" for one that does not print
// (control characters would act on the terminal or the box that shows the message).
QString characterForMessage(QChar c);

// The Serbian name of a tag's field, as the form labels it.
QString ipsFieldName(const QString& tag);

} // namespace payments
