#pragma once
// Reference numbers (poziv na broj) under model 97: two control digits in front of the body,
// Latin letters counted as 10 (A) to 35 (Z).

#include <QString>
#include <optional>

namespace payments {

// The remainder mod 97 of a string of digits and Latin letters (letters as two digits);
// -1 when it holds any other character or is empty.
int mod97(const QString& digitsAndLetters);

// The control number of a model-97 body, or nullopt when the body is empty or holds
// anything but digits and Latin letters.
std::optional<int> model97Control(const QString& body);

// Whether a model-97 reference (control number, then the body) is right.
bool model97Valid(const QString& reference);

// The reference with its first two characters replaced by the control number its body
// calls for (dashes and spaces kept where they are), or nullopt when it has no body of
// digits and Latin letters after two control digits.
std::optional<QString> model97Corrected(const QString& reference);

// What the key that writes a control number writes: the control number the typed text
// calls for as its body, in front of the text as typed (spaces and dashes kept and not
// counted); nullopt when the text already is a valid model-97 reference, or is no body of
// digits and Latin letters.
std::optional<QString> model97WithControl(const QString& typed);

// Whether a model-11 reference is right: up to three groups of digits split by dashes,
// the first two each ending in its control digit (mod 11, weights 2, 3, 4, … from the
// right; 10 and 11 count as 0), the third without one.
bool model11Valid(const QString& reference);

// A reference as it goes into the code: spaces removed, and under model 97 the dashes too
// (on paper both only split the number into groups).
QString referenceForCode(const QString& model, const QString& reference);

} // namespace payments
