/*
 * Turns a paper code or a stored custom size into a sheet in millimetres, and millimetres into
 * whole layout units. Codes are looked up in a table of tenths of a millimetre, and a failed
 * lookup is what sends sheetMm on to the stored numbers. The landscape flag acts on table sizes
 * only, the default sheet included.
 */
#include "report/Paper.h"

#include <array>
#include <cmath>
#include <utility>

namespace report::paper {
namespace {

// Index = code - 1; {0, 0} marks the two codes that do not exist (48, 49).
constexpr std::array<std::pair<int, int>, 118> kTable{{
    {2159, 2794}, {2159, 2794},  {2794, 4318}, {4318, 2794}, {2159, 3556}, {1397, 2159},
    {1842, 2667}, {2970, 4200},  {2100, 2970}, {2100, 2970}, {1480, 2100}, {2570, 3640},
    {1820, 2570}, {2159, 3302},  {2150, 2750}, {2540, 3556}, {2794, 4318}, {2159, 2794},
    {984, 2254},  {1048, 2413},  {1143, 2635}, {1207, 2794}, {1270, 2921}, {4318, 5588},
    {5588, 8636}, {8636, 11176}, {1100, 2200}, {1620, 2290}, {3240, 4580}, {2290, 3240},
    {1140, 1620}, {1140, 2290},  {2500, 3530}, {1760, 2500}, {1760, 1250}, {1100, 2300},
    {984, 1905},  {920, 1651},   {3778, 2794}, {2159, 3048}, {2159, 3302}, {2500, 3530},
    {1000, 1480}, {2286, 2794},  {2540, 2794}, {3810, 2794}, {2200, 2200}, {0, 0},
    {0, 0},       {2355, 3048},  {2355, 3810}, {2969, 4572}, {2354, 3223}, {2101, 2794},
    {2100, 2970}, {2355, 3048},  {2270, 3560}, {3050, 4870}, {2159, 3223}, {2100, 3300},
    {1480, 2100}, {1820, 2570},  {3220, 4450}, {1740, 2350}, {2010, 2760}, {4200, 5940},
    {2970, 4200}, {3220, 4450},  {2000, 1480}, {1050, 1480}, {2400, 1320}, {2160, 2770},
    {1200, 2350}, {900, 2050},   {2794, 2159}, {4200, 2970}, {2970, 2100}, {2100, 1480},
    {3640, 2570}, {2570, 1820},  {1480, 1000}, {1480, 2000}, {1480, 1050}, {3320, 2400},
    {2770, 2160}, {2350, 1200},  {2050, 900},  {1280, 1820}, {1820, 1280}, {3048, 2794},
    {1050, 2350}, {2350, 1050},  {1460, 2150}, {970, 1510},  {970, 1510},  {1020, 1650},
    {1020, 1760}, {1250, 1760},  {1100, 2080}, {1100, 2200}, {1200, 2300}, {1600, 2300},
    {1200, 3090}, {2290, 3240},  {3240, 4580}, {2150, 1460}, {1510, 970},  {1510, 970},
    {1650, 1020}, {1760, 1020},  {1760, 1250}, {2080, 1100}, {2200, 1100}, {2300, 1200},
    {2300, 1600}, {3090, 1200},  {3240, 2290}, {4580, 3240},
}};

// 595 points come to about 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
// Stored custom sizes above this are tenths of a millimetre, below it points.
constexpr int kTenthsThreshold = 1200;
// Nothing real is larger than a few metres; bigger stored numbers are garbage.
constexpr int kMaxStored = 100000;

} // namespace

std::optional<QSize> tenthsMm(int code) {
    if (code < 1 || code > static_cast<int>(kTable.size()))
        return std::nullopt;
    const auto& [w, h] = kTable[static_cast<std::size_t>(code - 1)];
    // A gap in the table is reported like a code out of range, so callers need only one fallback.
    if (w == 0)
        return std::nullopt;
    return QSize(w, h);
}

QSizeF sheetMm(int code, int storedWidth, int storedHeight, bool landscape) {
    QSizeF mm;
    if (auto t = tenthsMm(code)) {
        mm = QSizeF(t->width() / 10.0, t->height() / 10.0);
    } else if (storedWidth > 1 && storedHeight > 1 && storedWidth < kMaxStored &&
               storedHeight < kMaxStored) {
        // The longer side picks the unit for both: 2100 x 1000 is read as tenths, 210 x 100 mm,
        // though 1000 alone is under the threshold. 595 x 842 is read as points, about 209.9 x 297
        // mm. Exactly 1200 still counts as points.
        const bool tenths = std::max(storedWidth, storedHeight) > kTenthsThreshold;
        const double f = tenths ? 0.1 : kMmPerPoint;
        // Stored sizes are already oriented; hand back as stored.
        return QSizeF(storedWidth * f, storedHeight * f);
    } else {
        // Dereferenced without a check, so kDefaultCode must stay a code that has a table entry.
        auto a4 = *tenthsMm(kDefaultCode);
        mm = QSizeF(a4.width() / 10.0, a4.height() / 10.0);
    }
    // Swaps the sides whichever is longer: code 9 turns from 210 x 297 to 297 x 210, but code 4,
    // already wider than high in the table, turns upright.
    return landscape ? mm.transposed() : mm;
}

QSize unitsFor(QSizeF sheetMm) {
    // The axes differ slightly, about 91.0 units an inch across and 91.6 down, so 210 x 297 mm
    // gives 752 x 1071.
    return QSize(static_cast<int>(std::lround(sheetMm.width() / 25.4 * kUnitsPerInchX)),
                 static_cast<int>(std::lround(sheetMm.height() / 25.4 * kUnitsPerInchY)));
}

} // namespace report::paper
