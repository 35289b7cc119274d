/*
 * Does the integer arithmetic that carries a design-time layout over to the real screen. Both
 * scalings walk the child tree and touch only children that carry the layout property; positions
 * are relative to the parent, so each level is scaled by the same ratio. They work on the current
 * geometry, so running one twice scales twice.
 */
#include "main/Scaling.h"

#include <QFontInfo>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

namespace mainwindow {

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    std::int64_t p = static_cast<std::int64_t>(a) * b;
    std::int64_t q = p / c;
    std::int64_t r = p % c;
    // 50 * 120 / 96 is 62 with remainder 48; twice 48 reaches 96, so the result is 63, and -50
    // gives -63.
    if (std::llabs(r) * 2 >= std::llabs(static_cast<std::int64_t>(c)))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

namespace {

// Labels and the bevel cannot hold children; everything else the window uses can.
bool canHoldChildren(const QWidget* w) {
    return !qobject_cast<const QLabel*>(w) && !w->property(kLeafProperty).toBool();
}

} // namespace

bool isLayoutControl(const QObject* o) {
    return o->isWidgetType() && o->property(kControlProperty).toBool();
}

void RescaleForPixelsPerInch(QWidget* control, int design, const ScreenMetrics& screen) {
    const int px = screen.pixelsPerInchX;
    const int py = screen.pixelsPerInchY;
    if (px == design)
        return;
    // Each assignment is its own move, on the current values.
    QRect g = control->geometry();
    control->move(MulDiv(g.x(), px, design), g.y());
    control->move(control->x(), MulDiv(control->y(), py, design));
    control->resize(MulDiv(control->width(), px, design), control->height());
    control->resize(control->width(), MulDiv(control->height(), py, design));
    if (!canHoldChildren(control))
        return;
    for (QObject* child : control->children())
        if (isLayoutControl(child))
            RescaleForPixelsPerInch(static_cast<QWidget*>(child), design, screen);
}

int screenWidthFactor(int screenWidth) {
    // The division drops the fraction: 1920 gives 187, not 187.5.
    return 100 * screenWidth / 1024;
}

namespace {

void scaleFont(QWidget* w, int factor) {
    QFont f = w->font();
    // QFontInfo gives pixels even for a font set in points.
    f.setPixelSize(MulDiv(QFontInfo(f).pixelSize(), factor, 100));
    w->setFont(f);
}

void scaleChildren(QWidget* parent, int factor) {
    for (QObject* child : parent->children()) {
        if (!isLayoutControl(child))
            continue;
        auto* w = static_cast<QWidget*>(child);
        QRect g = w->geometry();
        // Edges are rounded, not sizes, so that neighbours stay flush: at 187 a control from 3 to
        // 6 ends at 11, exactly where one starting at 6 begins.
        int left = MulDiv(g.x(), factor, 100);
        int top = MulDiv(g.y(), factor, 100);
        int right = MulDiv(g.x() + g.width(), factor, 100);
        int bottom = MulDiv(g.y() + g.height(), factor, 100);
        w->setGeometry(left, top, right - left, bottom - top);
        // Controls without a font of their own take the parent's, already scaled.
        if (w->testAttribute(Qt::WA_SetFont))
            scaleFont(w, factor);
        scaleChildren(w, factor);
    }
}

} // namespace

void ScaleByScreenWidth(QWidget* window, int factor) {
    if (factor == 100)
        return;
    window->resize(MulDiv(window->width(), factor, 100), MulDiv(window->height(), factor, 100));
    scaleFont(window, factor);
    scaleChildren(window, factor);
}

int scaleLikeFonts(int pixels, const ScreenMetrics& screen) {
    // A length of 150 at 120 pixels per inch on a 1920-pixel screen becomes 188, then 352.
    return MulDiv(MulDiv(pixels, screen.pixelsPerInchX, 96), screenWidthFactor(screen.width), 100);
}

} // namespace mainwindow
