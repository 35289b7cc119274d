#pragma once
// The one paint routine: screen, printer and PDF all draw pages through it.

#include "report/PreparedReport.h"

#include <QPainter>

namespace report {

// Draws page `index` (0-based) so the whole sheet fills `target`, a rectangle in the
// painter's current coordinates. The painter's state is restored afterwards.
// Throws std::out_of_range for a bad index.
void paintPage(const PreparedReport& report, int index, QPainter& painter, const QRectF& target);

// The same for a page on its own.
void paintPage(const PreparedPage& page, QPainter& painter, const QRectF& target);

} // namespace report
