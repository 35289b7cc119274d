#pragma once
// How the window runs a handler of its own (Tfmain::deliver): an error that leaves it goes
// to the window's error display, and the program goes on. The window's helpers get it
// instead of the window.

#include <functional>

namespace mainwindow {

using Deliver = std::function<void(const std::function<void()>&)>;

} // namespace mainwindow
