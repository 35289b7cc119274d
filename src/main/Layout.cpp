/*
 * Holds the main window's layout as tables and turns them into live widgets. buildLayout sets up
 * the window, then goes through the control table once: it makes each widget under its parent,
 * names it, gives it its look and geometry, and finally links the focus order by name. The names
 * tie everything together: parents, the Tab order and later searches all go by them, so a renamed
 * control has to be renamed wherever it is listed. boundControls reads the same table again to
 * find the widgets that show a column.
 */
#include "main/Layout.h"

#include "main/Maker.h"
#include "main/Panel.h"
#include "main/Scaling.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace mainwindow {

namespace {

constexpr std::string_view kSignatureLine = "___________________________";
constexpr std::string_view kAboutLine =
    "Namenjen je za popunjavanje i štampanje naloga za prenos i uplatu.";

using K = Kind;
using C = Colour;
using F = orders::Column;

} // namespace

const WindowSpec& windowSpec() {
    static const WindowSpec window{"TALUPEX", 252, 97, 1011, 497, C::Navy};
    return window;
}

// Positions count from the parent's corner: Edit3 at 120, 16 in Panel1, itself at 8, 8, appears at
// 128, 24 of the window. A row's values are positional, so one that binds a column must also spell
// out both colours, the font height and the bold flag before it. Order matters among siblings too,
// since a later one lies on top: Button2 at 416, 408 is a child of the window, not of Panel2 (320,
// 368, 192 by 112), and shows only because its row comes after the panel's.
const std::vector<ControlSpec>& controlSpecs() {
    // clang-format off
    static const std::vector<ControlSpec> specs = {
        // name       kind      parent    left top  width height text
        {"Panel1",    K::Panel,  "",       8,   8,   504, 64,  "", C::SkyBlue},
        {"Panel2",    K::Panel,  "",       320, 368, 192, 112, "", C::SkyBlue},
        {"Panel3",    K::Panel,  "",       520, 8,   480, 64,  maker::kWebAddress, C::Black, C::Yellow, 24, true},
        {"Panel4",    K::Panel,  "",       520, 72,  480, 296, "", C::Silver},
        {"DBGrid1",   K::DBGrid, "",       8,   72,  504, 296, "", C::WindowBackground},
        {"Button1",   K::Button, "",       552, 16,  75,  25,  "Button1", C::Inherit, C::Inherit, 0, false, {}, false},
        {"Button2",   K::Button, "",       416, 408, 80,  25,  "Dodaj"},
        {"Button3",   K::Button, "",       336, 408, 75,  25,  "Briši"},
        {"Button4",   K::Button, "",       336, 440, 160, 25,  "Potvrdi/osveži"},
        {"Panel5",    K::Panel,  "",       8,   368, 312, 112, "", C::SkyBlue},
        {"Panel6",    K::Panel,  "",       520, 368, 480, 112, "", C::Black},

        {"Edit3",     K::Edit,   "Panel1", 120, 16,  88,  23,  "*"},
        {"Edit4",     K::Edit,   "Panel1", 224, 16,  80,  23,  "*"},
        {"Edit5",     K::Edit,   "Panel1", 320, 16,  80,  23,  "*"},
        {"Label19",   K::Label,  "Panel1", 128, 0,   47,  15,  "Uplatioci"},
        {"Label20",   K::Label,  "Panel1", 248, 0,   29,  15,  "Svrha"},
        {"Label21",   K::Label,  "Panel1", 328, 0,   44,  15,  "Primaoc"},
        {"Label22",   K::Label,  "Panel1", 48,  24,  37,  15,  "FILTER", C::Inherit, C::Inherit, 0, true},

        {"Button9",   K::Button, "Panel2", 16,  8,   160, 25,  "Dupliraj nalog"},

        {"DBMemo3",   K::DBMemo, "Panel4", 8,   27,  208, 45,  "", C::Inherit, C::Inherit, 0, false, F::Payer},
        {"Label1",    K::Label,  "Panel4", 8,   8,   108, 15,  "dužnik-nalogodavac"},
        {"DBMemo1",   K::DBMemo, "Panel4", 8,   96,  208, 44,  "", C::Inherit, C::Inherit, 0, false, F::Purpose},
        {"Label2",    K::Label,  "Panel4", 8,   80,  76,  15,  "Svrha plaćanja"},
        {"DBMemo2",   K::DBMemo, "Panel4", 8,   168, 208, 40,  "", C::Inherit, C::Inherit, 0, false, F::Payee},
        {"Label3",    K::Label,  "Panel4", 8,   152, 102, 15,  "Poverilac -primalac"},
        {"DBEdit2",   K::DBEdit, "Panel4", 248, 24,  48,  23,  "", C::Inherit, C::Inherit, 0, false, F::PaymentCode},
        {"Label4",    K::Label,  "Panel4", 248, 8,   41,  15,  "Šif.plać."},
        {"DBEdit3",   K::DBEdit, "Panel4", 304, 24,  32,  23,  "", C::Inherit, C::Inherit, 0, false, F::Currency},
        {"Label5",    K::Label,  "Panel4", 304, 8,   32,  15,  "valuta"},
        {"DBEdit4",   K::DBEdit, "Panel4", 352, 24,  112, 23,  "", C::Inherit, C::Inherit, 0, false, F::Amount},
        {"Label6",    K::Label,  "Panel4", 352, 8,   27,  15,  "Iznos"},
        {"DBEdit5",   K::DBEdit, "Panel4", 272, 72,  192, 23,  "", C::Inherit, C::Inherit, 0, false, F::PayerAccount},
        {"Label7",    K::Label,  "Panel4", 272, 58,  75,  15,  "račun platioca"},
        {"DBEdit6",   K::DBEdit, "Panel4", 248, 112, 48,  23,  "", C::Inherit, C::Inherit, 0, false, F::PayerModel},
        {"Label8",    K::Label,  "Panel4", 248, 95,  48,  15,  "br.model"},
        {"DBEdit7",   K::DBEdit, "Panel4", 304, 112, 160, 23,  "", C::Inherit, C::Inherit, 0, false, F::PayerReference},
        {"Label9",    K::Label,  "Panel4", 304, 95,  131, 15,  "poziv na broj (zaduženje)"},
        {"DBEdit8",   K::DBEdit, "Panel4", 272, 152, 192, 23,  "", C::Inherit, C::Inherit, 0, false, F::PayeeAccount},
        {"Label10",   K::Label,  "Panel4", 272, 136, 83,  15,  "račun primaoca"},
        {"DBEdit9",   K::DBEdit, "Panel4", 248, 192, 48,  23,  "", C::Inherit, C::Inherit, 0, false, F::PayeeModel},
        {"Label11",   K::Label,  "Panel4", 248, 176, 48,  15,  "br.model"},
        {"DBEdit10",  K::DBEdit, "Panel4", 304, 192, 160, 23,  "", C::Inherit, C::Inherit, 0, false, F::PayeeReference},
        {"Label12",   K::Label,  "Panel4", 304, 176, 133, 15,  "poziv na broj (odobrenje)"},
        {"DBEdit11",  K::DBEdit, "Panel4", 248, 241, 80,  23,  "", C::Inherit, C::Inherit, 0, false, F::ValueDate},
        {"Label13",   K::Label,  "Panel4", 249, 224, 70,  15,  "datum valute"},
        {"DBEdit12",  K::DBEdit, "Panel4", 88,  248, 128, 23,  "", C::Inherit, C::Inherit, 0, false, F::Place},
        {"Label16",   K::Label,  "Panel4", 88,  272, 120, 15,  "mesto i datum prijema"},
        {"Label14",   K::Label,  "Panel4", 8,   216, 135, 15,  kSignatureLine},
        {"Label15",   K::Label,  "Panel4", 8,   232, 142, 15,  "pečat i potpis nalogodavca"},
        {"Bevel1",    K::Bevel,  "Panel4", 232, 8,   8,   256, ""},

        {"Button5",   K::Button, "Panel5", 152, 0,   144, 24,  "Popuni obrasce virmana", C::Inherit, C::Inherit, 11},
        {"Edit1",     K::Edit,   "Panel5", 40,  8,   64,  23,  "0"},
        {"Edit2",     K::Edit,   "Panel5", 40,  40,  64,  23,  "999"},
        {"Button6",   K::Button, "Panel5", 152, 24,  144, 24,  "Štampa naloga za uplatu", C::Inherit, C::Inherit, 11},
        {"Button7",   K::Button, "Panel5", 152, 56,  144, 25,  "Štampa naloga za prenos", C::Inherit, C::Inherit, 11},
        {"Button8",   K::Button, "Panel5", 152, 80,  144, 25,  "Štampa virmana bez iznosa", C::Inherit, C::Inherit, 11},
        {"Label17",   K::Label,  "Panel5", 8,   16,  14,  15,  "od"},
        {"Label18",   K::Label,  "Panel5", 8,   48,  18,  15,  "Do:"},

        {"Label23",   K::Label,  "Panel6", 136, 0,   180, 28,  "Program TALUPEX ", C::Inherit, C::Yellow, 20, true},
        {"Label26",   K::Label,  "Panel6", 9,   31,  424, 17,  kAboutLine, C::Inherit, C::Yellow, 13, true},
        {"Label24",   K::Label,  "Panel6", 8,   53,  131, 17,  maker::kAuthor, C::Inherit, C::Yellow, 13, true},
        {"Label25",   K::Label,  "Panel6", 8,   73,  378, 17,  maker::kEmail, C::Inherit, C::Yellow, 13, true},
    };
    // clang-format on
    return specs;
}

// Each name must also be in controlSpecs, or buildLayout throws when it looks the name up. The
// hidden Button1 is left out, as are the labels, panels and the bevel.
const std::vector<std::string_view>& tabOrder() {
    static const std::vector<std::string_view> order = {
        "Edit3",    "Edit4",    "Edit5",    "Button9", "DBMemo1", "DBMemo2", "DBEdit2",
        "DBEdit3",  "DBEdit4",  "DBEdit5",  "DBEdit6", "DBEdit7", "DBEdit8", "DBEdit9",
        "DBEdit10", "DBEdit11", "DBEdit12", "DBMemo3", "DBGrid1", "Button2", "Button3",
        "Button4",  "Button5",  "Edit1",    "Edit2",   "Button6", "Button7", "Button8"};
    return order;
}

namespace {

// Takes the length from the view, as a view need not end in a null character; the length is in
// bytes, so "Briši" counts 6 for its 5 letters.
QString utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// `w` matters for WindowBackground alone, which is read from that widget's palette and so follows
// the desktop's theme. Inherit gives an invalid colour, so applyLook tests for it before calling.
QColor colourOf(Colour c, const QWidget* w) {
    switch (c) {
    case C::Navy:
        return QColor(0, 0, 128);
    case C::SkyBlue:
        return QColor(166, 202, 240);
    case C::Silver:
        return QColor(192, 192, 192);
    case C::Black:
        return QColor(0, 0, 0);
    case C::Yellow:
        return QColor(255, 255, 0);
    case C::WindowBackground:
        return w->palette().color(QPalette::Base);
    case C::Inherit:
        break;
    }
    return {};
}

// The new widget belongs to `parent`, which deletes it. Only the DBEdit, DBMemo and DBGrid kinds
// use `source`. A DBEdit or DBMemo row must name its column, because the optional is read here
// without a test; the grid takes the source alone.
QWidget* create(const ControlSpec& s, QWidget* parent, widgets::DataSource* source) {
    const QString text = utf8(s.text);
    switch (s.kind) {
    case K::Panel: {
        auto* p = new Panel(parent);
        p->setCaption(text);
        return p;
    }
    case K::Label: {
        auto* l = new QLabel(text, parent);
        // Shows a caption literally; by default a label guesses whether its text is rich text, and
        // could take something like a tag in it for markup.
        l->setTextFormat(Qt::PlainText);
        return l;
    }
    case K::Edit:
        return new QLineEdit(text, parent);
    case K::Button:
        return new QPushButton(text, parent);
    case K::DBEdit: {
        auto* e = new widgets::DBEdit(parent);
        e->setDataSource(source);
        // The field's name comes from the column itself, so the table above needs no column names
        // as text.
        e->setDataField(utf8(orders::columnName(*s.field)));
        return e;
    }
    case K::DBMemo: {
        auto* m = new widgets::DBMemo(parent);
        m->setDataSource(source);
        m->setDataField(utf8(orders::columnName(*s.field)));
        return m;
    }
    case K::DBGrid: {
        auto* g = new widgets::DBGrid(parent);
        g->setDataSource(source);
        return g;
    }
    case K::Bevel: {
        auto* b = new QFrame(parent);
        b->setFrameStyle(QFrame::Box | QFrame::Sunken);
        b->setProperty(kLeafProperty, true);
        return b;
    }
    }
    // Reached only by a kind with no case above. buildLayout uses the result at once, so a new
    // Kind needs its case here.
    return nullptr;
}

// Changes only what the row sets: a value left at Inherit, 0 or false keeps what the widget has
// already, such as the window's font.
void applyLook(const ControlSpec& s, QWidget* w) {
    QPalette pal = w->palette();
    if (s.colour != C::Inherit) {
        // Both roles are set because widgets differ in the one they paint with: a panel's
        // background is Window, while the grid's cells lie on Base.
        pal.setColor(QPalette::Window, colourOf(s.colour, w));
        pal.setColor(QPalette::Base, colourOf(s.colour, w));
        // Without this a child widget does not paint its Window colour, and its parent shows
        // through. The yellow labels of Panel6 rely on just that: they set no background and
        // appear on the panel's black.
        w->setAutoFillBackground(true);
    }
    if (s.textColour != C::Inherit)
        pal.setColor(QPalette::WindowText, colourOf(s.textColour, w));
    w->setPalette(pal);
    // Label22 is bold with height 0, so it stays at the window's 12 pixels; Button5 has height 11
    // and is not bold, so only its size changes.
    if (s.fontHeight > 0 || s.bold) {
        QFont f = w->font();
        if (s.fontHeight > 0)
            f.setPixelSize(s.fontHeight);
        f.setBold(s.bold);
        w->setFont(f);
    }
}

} // namespace

// Meant to run once for a window: a second call would add a second set of controls with the same
// names. The window's font is set before any control is made, since the label sizes below are
// measured with it.
void buildLayout(QWidget* window, widgets::DataSource* source) {
    const WindowSpec& ws = windowSpec();
    window->setWindowTitle(utf8(ws.caption));
    // The desktop's usual 9-point interface font: Arial's metrics at 12 pixels.
    QFont base(QStringLiteral("Liberation Sans"));
    // In pixels, like the geometry in the table, so the text keeps its proportion to the controls
    // whatever the screen's resolution in points.
    base.setPixelSize(12);
    window->setFont(base);
    window->move(ws.left, ws.top);
    // The size is that of the area inside the frame, which the controls' coordinates count in:
    // Panel6 ends at 520 + 480 = 1000 across and 368 + 112 = 480 down, inside 1011 by 497.
    window->resize(ws.width, ws.height);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, colourOf(ws.colour, window));
    window->setPalette(pal);
    window->setAutoFillBackground(true);

    // The keys are views into the static table, so they stay valid without copies. Names must be
    // unique, as emplace keeps the first widget under a name and ignores a later one.
    std::map<std::string_view, QWidget*> byName;
    for (const ControlSpec& s : controlSpecs()) {
        // Throws std::out_of_range if the parent's row comes later or is missing.
        QWidget* parent = s.parent.empty() ? window : byName.at(s.parent);
        QWidget* w = create(s, parent, source);
        w->setObjectName(utf8(s.name));
        w->setProperty(kControlProperty, true);
        // Comes before the label is measured below, since the size hint depends on the font set
        // here. A label only grows: one of 108 by 15 whose hint is 113 by 14 becomes 113 by 15.
        applyLook(s, w);
        w->setGeometry(s.left, s.top, s.width, s.height);
        // A label is as large as its caption: never cut it where this font is wider.
        if (s.kind == K::Label)
            w->resize(w->size().expandedTo(w->sizeHint()));
        // Only hiding needs a call: children made before their window is shown appear together
        // with it, unless they were hidden explicitly.
        if (!s.visible)
            w->setVisible(false);
        byName.emplace(s.name, w);
    }
    // Links the names in pairs, Edit3 to Edit4, then Edit4 to Edit5, and so on. The pairs must be
    // set from first to last, because each call moves its second widget to just after the first,
    // and out of turn that would break links already made.
    QWidget* previous = nullptr;
    for (std::string_view name : tabOrder()) {
        QWidget* w = byName.at(name);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Goes by the table, not by the window's children, which gives the layout's order. The search is
// recursive, as the bound controls sit inside Panel4, and a control that is not found is left out.
// The grid is not in the result, having no single column. The pointers stay the window's and are
// valid only as long as its controls are.
std::vector<BoundControl> boundControls(const QWidget& window) {
    std::vector<BoundControl> controls;
    for (const ControlSpec& s : controlSpecs())
        if (s.field)
            if (auto* w = window.findChild<QWidget*>(utf8(s.name)))
                controls.push_back({*s.field, w});
    return controls;
}

} // namespace mainwindow
