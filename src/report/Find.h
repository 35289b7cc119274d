#pragma once
// Text search over prepared pages, for the preview's find.

#include "report/PreparedReport.h"

#include <vector>

namespace report {

struct TextHit {
    int page = 0;
    int item = 0;
    int line = 0;
    qsizetype start = 0;
    qsizetype length = 0;
};

// Every occurrence of `needle` (case-insensitive), in page order, then item and line order.
std::vector<TextHit> findText(const PreparedReport& report, const QString& needle);

// The area a hit covers on its page, in layout units (for marking it).
QRectF hitRect(const PreparedReport& report, const TextHit& hit);

} // namespace report
