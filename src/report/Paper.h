#pragma once
// Paper codes (Windows DMPAPER numbers) and LazReport's layout unit.

#include <QSize>
#include <QSizeF>
#include <optional>

namespace report::paper {

// Layout units per inch on each axis, as LazReport's printer glue defines them.
inline constexpr double kUnitsPerInchX = 93.0 / 1.022;
inline constexpr double kUnitsPerInchY = 93.0 / 1.015;
inline constexpr int kDefaultCode = 9; // A4

// Portrait size in tenths of a millimetre of a known code (1-118), else nullopt.
std::optional<QSize> tenthsMm(int code);

// The sheet in millimetres, oriented, for a page's code and stored size: a known code
// wins over the stored numbers; custom or unknown codes use the stored size when both
// sides are above 1 (tenths of mm above ~1200, points otherwise), and A4 as a last resort.
QSizeF sheetMm(int code, int storedWidth, int storedHeight, bool landscape);

// The sheet in layout units (rounded the way LazReport rounds).
QSize unitsFor(QSizeF sheetMm);

} // namespace report::paper
