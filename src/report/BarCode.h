#pragma once
// Bar-code objects: the text encoded by libzint, laid out as rectangles in layout units.

#include "report/PreparedReport.h"
#include "report/Template.h"

#include <QString>
#include <optional>

namespace report {

// Lays out the bar code of `object` for `text` with its top-left corner at `box`'s. A 1-D
// code is `zoom` units per narrow module long (the box's width or height, by the angle,
// follows it) and as thick as the box; a 2-D code fills the largest square that fits,
// quiet zone of four modules included. Returns the item, or the reason (Serbian, with the
// library's text) why the text cannot be encoded.
struct BarCodeLayout {
    std::optional<PreparedItem> item;
    QString error;
};
BarCodeLayout layoutBarCode(const TemplateObject& object, const QString& text, const QRectF& box);

} // namespace report
