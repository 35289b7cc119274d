#include "WindowHarness.h"
#include "main/Panel.h"
#include "main/Scaling.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::WindowHarness;
using testsupport::WindowOptions;

namespace {

struct Geometry {
    const char* name;
    const char* parent;
    int left, top, width, height;
};

// The window's design tables, row by row, at 96 pixels per inch: positions are relative
// to the parent ("" is the window).
const Geometry kDesign[] = {
    // On the window, in tab order.
    {"Panel1", "", 8, 8, 504, 64},
    {"Panel2", "", 320, 368, 192, 112},
    {"Panel3", "", 520, 8, 480, 64},
    {"Panel4", "", 520, 72, 480, 296},
    {"DBGrid1", "", 8, 72, 504, 296},
    {"Button1", "", 552, 16, 75, 25},
    {"Button2", "", 416, 408, 80, 25},
    {"Button3", "", 336, 408, 75, 25},
    {"Button4", "", 336, 440, 160, 25},
    {"Panel5", "", 8, 368, 312, 112},
    {"Panel6", "", 520, 368, 480, 112},
    // On Panel1, the filter.
    {"Edit3", "Panel1", 120, 16, 88, 23},
    {"Edit4", "Panel1", 224, 16, 80, 23},
    {"Edit5", "Panel1", 320, 16, 80, 23},
    {"Label19", "Panel1", 128, 0, 47, 15},
    {"Label20", "Panel1", 248, 0, 29, 15},
    {"Label21", "Panel1", 328, 0, 44, 15},
    {"Label22", "Panel1", 48, 24, 37, 15},
    // On Panel2.
    {"Button9", "Panel2", 16, 8, 160, 25},
    // On Panel4, each bound field with its label.
    {"DBMemo3", "Panel4", 8, 27, 208, 45},
    {"Label1", "Panel4", 8, 8, 108, 15},
    {"DBMemo1", "Panel4", 8, 96, 208, 44},
    {"Label2", "Panel4", 8, 80, 76, 15},
    {"DBMemo2", "Panel4", 8, 168, 208, 40},
    {"Label3", "Panel4", 8, 152, 102, 15},
    {"DBEdit2", "Panel4", 248, 24, 48, 23},
    {"Label4", "Panel4", 248, 8, 41, 15},
    {"DBEdit3", "Panel4", 304, 24, 32, 23},
    {"Label5", "Panel4", 304, 8, 32, 15},
    {"DBEdit4", "Panel4", 352, 24, 112, 23},
    {"Label6", "Panel4", 352, 8, 27, 15},
    {"DBEdit5", "Panel4", 272, 72, 192, 23},
    {"Label7", "Panel4", 272, 58, 75, 15},
    {"DBEdit6", "Panel4", 248, 112, 48, 23},
    {"Label8", "Panel4", 248, 95, 48, 15},
    {"DBEdit7", "Panel4", 304, 112, 160, 23},
    {"Label9", "Panel4", 304, 95, 131, 15},
    {"DBEdit8", "Panel4", 272, 152, 192, 23},
    {"Label10", "Panel4", 272, 136, 83, 15},
    {"DBEdit9", "Panel4", 248, 192, 48, 23},
    {"Label11", "Panel4", 248, 176, 48, 15},
    {"DBEdit10", "Panel4", 304, 192, 160, 23},
    {"Label12", "Panel4", 304, 176, 133, 15},
    {"DBEdit11", "Panel4", 248, 241, 80, 23},
    {"Label13", "Panel4", 249, 224, 70, 15},
    {"DBEdit12", "Panel4", 88, 248, 128, 23},
    {"Label16", "Panel4", 88, 272, 120, 15},
    // Also on Panel4: the signature line, its caption and the bevel.
    {"Label14", "Panel4", 8, 216, 135, 15},
    {"Label15", "Panel4", 8, 232, 142, 15},
    {"Bevel1", "Panel4", 232, 8, 8, 256},
    // On Panel5, printing and the client-code range.
    {"Button5", "Panel5", 152, 0, 144, 24},
    {"Edit1", "Panel5", 40, 8, 64, 23},
    {"Edit2", "Panel5", 40, 40, 64, 23},
    {"Button6", "Panel5", 152, 24, 144, 24},
    {"Button7", "Panel5", 152, 56, 144, 25},
    {"Button8", "Panel5", 152, 80, 144, 25},
    {"Label17", "Panel5", 8, 16, 14, 15},
    {"Label18", "Panel5", 8, 48, 18, 15},
    // On Panel6, the about panel.
    {"Label23", "Panel6", 136, 0, 180, 28},
    {"Label26", "Panel6", 9, 31, 424, 17},
    {"Label24", "Panel6", 8, 53, 131, 17},
    {"Label25", "Panel6", 8, 73, 378, 17},
};

// a * b / c rounded to the nearest whole number, halves up: the design's rounding, for
// the non-negative lengths of the layout.
int rounded(int a, int b, int c) {
    return (2 * a * b + c) / (2 * c);
}

QWidget* control(mainwindow::Tfmain& w, const char* name) {
    auto* c = w.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Every control of the design where `place` puts it. Labels take the size of their
// caption, so only their place is checked against the rectangle.
template <typename Place>
void expectEveryControl(mainwindow::Tfmain& w, Place place, const std::string& where) {
    for (const Geometry& g : kDesign) {
        QWidget* c = control(w, g.name);
        ASSERT_NE(c, nullptr);
        const QRect expected = place(g);
        if (qobject_cast<QLabel*>(c))
            EXPECT_EQ(c->pos(), expected.topLeft()) << g.name << " " << where;
        else
            EXPECT_EQ(c->geometry(), expected) << g.name << " " << where;
    }
}

} // namespace

TEST(MainWindowLayout, EveryControlWhereTheDesignPutsIt) {
    WindowHarness h;
    expectEveryControl(
        h.w(), [](const Geometry& g) { return QRect(g.left, g.top, g.width, g.height); },
        "as designed");
    for (const Geometry& g : kDesign) {
        QWidget* c = control(h.w(), g.name);
        ASSERT_NE(c, nullptr);
        QWidget* parent = g.parent[0] ? control(h.w(), g.parent) : &h.w();
        EXPECT_EQ(c->parentWidget(), parent) << g.name;
        if (qobject_cast<QLabel*>(c)) {
            // Labels take the size of their caption, at least the designed one.
            EXPECT_GE(c->width(), g.width) << g.name;
            EXPECT_GE(c->width(), c->sizeHint().width()) << g.name;
        }
    }
    EXPECT_EQ(h.w().windowTitle(), QStringLiteral("TALUPEX"));
    EXPECT_EQ(h.w().size(), QSize(1011, 497));
    EXPECT_EQ(h.w().pos(), QPoint(0, 0));
    EXPECT_EQ(h.w().windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
    EXPECT_FALSE(h.w().Button1->isVisibleTo(&h.w()));
    EXPECT_EQ(h.w().Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(h.w().Edit2->text(), QStringLiteral("999"));
    EXPECT_EQ(h.w().Button3->text(), QStringLiteral("Briši"));
    EXPECT_EQ(h.w().Button4->text(), QStringLiteral("Potvrdi/osveži"));
    EXPECT_EQ(h.w().Button6->text(), QStringLiteral("Štampa naloga za uplatu"));
    EXPECT_EQ(h.w().findChild<QLabel*>(QStringLiteral("Label14"))->text(), QString(27, u'_'));
    EXPECT_EQ(h.w().findChild<QLabel*>(QStringLiteral("Label26"))->text(),
              QStringLiteral("Namenjen je za popunjavanje i štampanje naloga za prenos i uplatu."));
    // Button2 to Button4 lie in front of Panel2.
    const QObjectList& stack = h.w().children();
    EXPECT_GT(stack.indexOf(h.w().Button2), stack.indexOf(h.w().Panel2));
}

TEST(MainWindowLayout, FontsAndColours) {
    WindowHarness h;
    struct Font {
        const char* name;
        int pixels;
        bool bold;
    } fonts[] = {{"Panel3", 24, true},  {"Label22", 0, true},   {"Label23", 20, true},
                 {"Label26", 13, true}, {"Button5", 11, false}, {"Button8", 11, false}};
    for (const Font& f : fonts) {
        QFont font = control(h.w(), f.name)->font();
        if (f.pixels) {
            EXPECT_EQ(font.pixelSize(), f.pixels) << f.name;
        }
        EXPECT_EQ(font.bold(), f.bold) << f.name;
    }
    auto background = [&](const char* name) {
        return control(h.w(), name)->palette().color(QPalette::Window);
    };
    EXPECT_EQ(h.w().palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(background("Panel1"), QColor(166, 202, 240));
    EXPECT_EQ(background("Panel4"), QColor(192, 192, 192));
    EXPECT_EQ(background("Panel6"), QColor(0, 0, 0));
    EXPECT_EQ(control(h.w(), "Label23")->palette().color(QPalette::WindowText),
              QColor(255, 255, 0));
}

TEST(MainWindowLayout, TabOrderFollowsTheDesign) {
    WindowHarness h;
    const char* order[] = {"Edit3",   "Edit4",   "Edit5",    "Button9",  "DBMemo1",  "DBMemo2",
                           "DBEdit2", "DBEdit3", "DBEdit4",  "DBEdit5",  "DBEdit6",  "DBEdit7",
                           "DBEdit8", "DBEdit9", "DBEdit10", "DBEdit11", "DBEdit12", "DBMemo3",
                           "DBGrid1", "Button2", "Button3",  "Button4",  "Button5",  "Edit1",
                           "Edit2",   "Button6", "Button7",  "Button8"};
    // The next control of the layout that Tab stops at (inner widgets of a grid or memo
    // belong to their control).
    auto nextStop = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(mainwindow::isLayoutControl(w) && (w->focusPolicy() & Qt::TabFocus) &&
                 w->isVisibleTo(w->window())));
        return w;
    };
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(nextStop(control(h.w(), order[i]))->objectName(),
                  QString::fromLatin1(order[i + 1]))
            << order[i];
}

TEST(Scaling, MulDivRoundsHalvesAwayFromZero) {
    struct {
        int a, b, c, expected;
    } cases[] = {{5, 1, 2, 3},      {-5, 1, 2, -3}, {8, 120, 96, 10},  {504, 120, 96, 630},
                 {23, 120, 96, 29}, {7, 1, 0, -1},  {8, 133, 100, 11}, {1, 1, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(mainwindow::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    struct {
        int width, factor;
    } factors[] = {{1024, 100}, {1366, 133}, {1920, 187}, {800, 78}};
    for (const auto& f : factors)
        EXPECT_EQ(mainwindow::screenWidthFactor(f.width), f.factor) << f.width;
}

TEST(Scaling, PixelsPerInchScalesOnlyWhenTheHorizontalValueDiffers) {
    // Each length by the screen's pixels per inch over the design's 96, horizontal ones by
    // the horizontal value and vertical ones by the vertical; nothing at all when the
    // horizontal value is 96.
    const struct { int ppiX, ppiY; } screens[] = {{120, 120}, {120, 96}, {96, 120}, {144, 72}};
    for (const auto& s : screens) {
        WindowHarness h({.screen = {1024, s.ppiX, s.ppiY}});
        const bool scales = s.ppiX != 96;
        expectEveryControl(
            h.w(),
            [&](const Geometry& g) {
                if (!scales)
                    return QRect(g.left, g.top, g.width, g.height);
                return QRect(rounded(g.left, s.ppiX, 96), rounded(g.top, s.ppiY, 96),
                             rounded(g.width, s.ppiX, 96), rounded(g.height, s.ppiY, 96));
            },
            std::to_string(s.ppiX) + "x" + std::to_string(s.ppiY));
        if (s.ppiX == 120 && s.ppiY == 120) { // the design's own example
            EXPECT_EQ(h.w().Panel1->geometry(), QRect(10, 10, 630, 80));
            EXPECT_EQ(h.w().Edit3->geometry(), QRect(150, 20, 110, 29));
        }
    }
}

TEST(Scaling, ScreenWidthScalesEdgesAndFontsButNotTheRowHeight) {
    const int screenWidth = 1366;
    const int factor = 100 * screenWidth / 1024; // whole percent, truncated: 133
    WindowHarness h({.screen = {screenWidth, 96, 96}});
    // Each edge scaled by itself, so a width is the difference of two scaled edges.
    expectEveryControl(
        h.w(),
        [&](const Geometry& g) {
            const int left = rounded(g.left, factor, 100);
            const int top = rounded(g.top, factor, 100);
            return QRect(left, top, rounded(g.left + g.width, factor, 100) - left,
                         rounded(g.top + g.height, factor, 100) - top);
        },
        "at 1366 pixels wide");
    // The design's own example.
    EXPECT_EQ(h.w().DBGrid1->geometry(), QRect(11, 96, 670, 393));
    EXPECT_EQ(h.w().size(), QSize(rounded(1011, factor, 100), rounded(497, factor, 100)));
    EXPECT_EQ(h.w().Panel3->font().pixelSize(), rounded(24, factor, 100));
    // The grid's columns follow the fonts (a test of their own); the row height does not.
    for (int width : {800, 1366, 1920}) {
        WindowHarness s({.screen = {width, 96, 96}});
        EXPECT_EQ(s.w().DBGrid1->defaultRowHeight(), 30);
    }
}
