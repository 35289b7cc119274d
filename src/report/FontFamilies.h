#pragma once
// Templates name the fonts of the machine they were drawn on, mostly Windows families.

#include <QString>

namespace report {

// The installed family to print `wanted` with: the family itself when installed, else one
// of the same metrics (Liberation Sans for Arial, Serif for Times New Roman, Mono for
// Courier New), so text keeps the width its boxes were drawn for. A "… Cyr" name is its
// base family. Anything else is left to the system's font matching.
QString installedFamily(const QString& wanted);

} // namespace report
