#pragma once
// One laid-out page: items in layout units from the sheet's top-left corner. It knows nothing
// of painting.

#include "report/Template.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <vector>

namespace report {

struct TextLine {
    QPointF pos; // top-left of the line box, relative to the item (rotated frame if rotated)
    QString text;
    double justifyTo = 0; // > 0: widen the spaces so the line fills this width
};

struct PreparedItem {
    enum class Kind { Text, Line, Picture, Shape, BarCode };
    Kind kind = Kind::Text;
    QRectF rect;
    QColor fill; // invalid = none
    Frame frame; // sides to draw; for lines and shapes only the pen matters
    // Text
    FontSpec font;
    int pixelSize = 13; // glyph size in layout units
    int pitch = 15;     // line advance in layout units
    bool rotated = false;
    bool clip = false; // some text runs past the box; paint clips to it
    std::vector<TextLine> lines;
    // Picture
    QImage image;
    int pictureFlags = 0;
    // Shape
    ShapeType shape = ShapeType::Rectangle;
    // Bar code: bars and modules in the code's own frame (x along the code), turned by
    // `angle` into `rect`; its text is `lines` in that frame.
    QPainterPath bars;
    int angle = 0;
};

struct PreparedPage {
    QSizeF sizeMm{210, 297};
    QSize sizeUnits{752, 1071};
    std::vector<PreparedItem> items;
};

} // namespace report
