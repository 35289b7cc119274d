#pragma once
// The main window's layout as data: one row a control, as a designer would store it.

#include "orders/OrderColumns.h"

#include <optional>
#include <string_view>
#include <vector>

class QWidget;

namespace widgets {
class DataSource;
}

namespace mainwindow {

enum class Kind { Panel, Label, Edit, Button, DBEdit, DBMemo, DBGrid, Bevel };
enum class Colour { Inherit, Navy, SkyBlue, Silver, Black, Yellow, WindowBackground };

struct ControlSpec {
    std::string_view name;
    Kind kind;
    std::string_view parent; // empty: the window itself
    int left, top, width, height;
    std::string_view text;               // caption or text, UTF-8
    Colour colour = Colour::Inherit;     // background (panels, grid)
    Colour textColour = Colour::Inherit; // font colour
    int fontHeight = 0;                  // pixels; 0 inherits
    bool bold = false;
    std::optional<orders::Column> field = {}; // bound column
    bool visible = true;
};

struct WindowSpec {
    std::string_view caption;
    int left, top, width, height;
    Colour colour;
};

const WindowSpec& windowSpec();
// Every control, parents before their children, in creation (and so stacking) order.
const std::vector<ControlSpec>& controlSpecs();
// Names in the order the focus moves under Tab.
const std::vector<std::string_view>& tabOrder();

// Creates every control on `window` with its name, geometry, look and binding.
void buildLayout(QWidget* window, widgets::DataSource* source);

// A control bound to a column, as buildLayout made it.
struct BoundControl {
    orders::Column column;
    QWidget* widget;
};
// Every bound control of a window buildLayout made, in the layout's order.
std::vector<BoundControl> boundControls(const QWidget& window);

} // namespace mainwindow
