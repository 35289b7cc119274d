#pragma once
// The two scalings a window undergoes at creation: from the design's pixels per inch to
// the screen's, and by the screen's width against a 1024-pixel design.

#include <cstdint>

class QObject;
class QWidget;

namespace mainwindow {

// Controls of the window's layout carry this property; Qt's own inner widgets (a grid's
// scroll bars, a memo's viewport) do not, and the scalings leave them to their owners.
inline constexpr const char* kControlProperty = "talupexControl";
// Set on controls that cannot hold children (the bevel).
inline constexpr const char* kLeafProperty = "talupexLeaf";
bool isLayoutControl(const QObject* o);

// a * b / c with a 64-bit product, rounded to nearest, halves away from zero; c = 0
// gives -1.
int MulDiv(int a, int b, int c);

struct ScreenMetrics {
    int width = 1024; // primary screen, pixels
    int pixelsPerInchX = 96;
    int pixelsPerInchY = 96;
};

// Moves and sizes the control from `design` pixels per inch to the screen's; recurses
// into children of controls that can hold them. Only the horizontal value is compared.
void RescaleForPixelsPerInch(QWidget* control, int design, const ScreenMetrics& screen);

// floor(100 * width / 1024).
int screenWidthFactor(int screenWidth);

// Scales a window by factor/100: the window keeps its left and top and scales its size;
// every control inside gets each edge scaled by itself; every font's pixel height is
// scaled (the window's own and those the controls set themselves).
void ScaleByScreenWidth(QWidget* window, int factor);

// A length in pixels scaled as the fonts are by the two scalings above: by the screen's
// pixels per inch against 96, then by the screen-width factor.
int scaleLikeFonts(int pixels, const ScreenMetrics& screen);

} // namespace mainwindow
