#pragma once
// The template model: what a .lrf file describes, independent of XML and of painting.
// All geometry is in LazReport's layout units (about 91 per inch, see Paper.h).

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace report {

enum class ObjectKind { Memo, Picture, Line, Shape, Band, BarCode, CheckBox };

enum class BandType {
    ReportTitle,
    ReportSummary,
    PageHeader,
    PageFooter,
    MasterHeader,
    MasterData,
    MasterFooter,
    DetailHeader,
    DetailData,
    DetailFooter,
    SubDetailHeader,
    SubDetailData,
    SubDetailFooter,
    Overlay,
    ColumnHeader,
    ColumnFooter,
    GroupHeader,
    GroupFooter,
    CrossHeader,
    CrossData,
    CrossFooter,
    Child,
    None
};

enum class FrameStyle { Solid, Dash, Dot, DashDot, DashDotDot, Double };
enum class HAlign { Left, Right, Center };
enum class VAlign { Top, Center, Bottom };
enum class ShapeType { Rectangle, RoundRect, Ellipse, Triangle, Diagonal1, Diagonal2 };

namespace flags {
// Text objects.
inline constexpr int Stretched = 0x01;
inline constexpr int WordWrap = 0x02;
inline constexpr int AutoSize = 0x08;
inline constexpr int HideDuplicates = 0x10;
inline constexpr int HideZeros = 0x80;
// Pictures.
inline constexpr int PictureScale = 0x01;
inline constexpr int PictureCenter = 0x02;
inline constexpr int PictureKeepRatio = 0x04;
// Bands.
inline constexpr int BandStretched = 0x01;
inline constexpr int BandNewPageAfter = 0x02;
inline constexpr int BandPrintIfEmpty = 0x04;
inline constexpr int BandBreaked = 0x08; // may be split across pages
inline constexpr int BandOnFirstPage = 0x10;
inline constexpr int BandOnLastPage = 0x20;
inline constexpr int BandRepeatHeader = 0x40;
inline constexpr int BandPrintChildIfInvisible = 0x100;
inline constexpr int BandKeepChild = 0x200;
} // namespace flags

struct Frame {
    QColor color = Qt::black;
    FrameStyle style = FrameStyle::Solid;
    double width = 1.0;
    bool left = false, top = false, right = false, bottom = false;
    bool any() const { return left || top || right || bottom; }
};

struct FontSpec {
    QString family = QStringLiteral("Arial");
    int size = 10; // points, as LazReport stores them
    QColor color = Qt::black;
    bool bold = false, italic = false, underline = false, strikeOut = false;
};

struct MemoProps {
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign layout = VAlign::Top;
    bool rotated = false; // any non-zero angle means 90 degrees
    bool justify = false;
    int lineSpacing = 2;
    int paragraphGap = 0;
};

// LazReport's bar-code types in their order, then the 2-D ones (FastReport's names).
enum class BarType {
    Code25Interleaved,
    Code25Industrial,
    Code25Matrix,
    Code39,
    Code39Extended,
    Code128A,
    Code128B,
    Code128C,
    Code93,
    Code93Extended,
    Msi,
    PostNet,
    Codabar,
    Ean8,
    Ean13,
    Qr
};

struct BarCodeProps {
    BarType type = BarType::Code39;
    bool showText = true;
    bool checkSum = true;
    double zoom = 1.0; // layout units per narrow module of a 1-D code
    int angle = 0;     // 0, 90, 180 or 270, counter-clockwise
};

// TfrRoundRectView: a memo drawn in a rounded box with a shadow.
struct RoundRectProps {
    bool rounded = false; // false: a plain memo
    bool squared = false; // square corners after all
    int shadowWidth = 0;  // layout units, down and right
    QColor shadowColor = Qt::gray;
};

struct BandProps {
    BandType type = BandType::None;
    QString datasetStr;
    QString condition;
    QString child;
};

// One object of a design page. Fields that do not apply to the kind keep defaults.
struct TemplateObject {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    bool visible = true;
    QRect rect{0, 0, 100, 100};
    int flags = 0;
    QColor fill; // invalid = no fill (clNone)
    Frame frame;
    int format = 558;
    QString formatStr;
    QStringList memo; // one entry per stored line
    int gapX = 0;
    int gapY = 0;
    MemoProps text;
    QImage picture;
    ShapeType shape = ShapeType::Rectangle;
    BandProps band;
    BarCodeProps barcode;
    RoundRectProps roundRect;
    bool checked = false; // check box without an expression
};

struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Page {
    QString name;
    bool visible = true;
    int paperCode = 9;
    bool landscape = false;
    QSizeF paperMm{210, 297}; // the sheet as oriented
    QSize sizeUnits{752, 1071};
    Margins margins;
    bool useMargins = true;
    int columns = 1;
    int columnGap = 0;
    std::vector<TemplateObject> objects;
};

// How a report variable gets its value; the numbers are those the file stores as Typ.
enum class VariableType {
    None = 0,       // no value of its own
    Field = 1,      // a field of a data set
    Other = 2,      // of the other kinds only an expression is kept
    Expression = 3, // an expression
};

// A report variable defined in the designer (FVal).
struct Variable {
    VariableType type = VariableType::None;
    QString dataset;
    QString field;
};

struct Template {
    int version = 31;
    QString title;
    bool doublePass = false;
    std::vector<Page> pages;
    std::map<QString, Variable> variables; // keyed by upper-case name
    QStringList warnings;                  // what was skipped while loading
};

} // namespace report
