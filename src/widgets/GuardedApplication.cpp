#include "widgets/GuardedApplication.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace widgets {

namespace {

std::vector<ErrorDisplay*>& displays() {
    static std::vector<ErrorDisplay*> list;
    return list;
}

void showCaught(const std::exception& error) {
    try {
        if (ErrorDisplay::showOnNewest(error))
            return;
    } catch (...) {
        // The display itself failed: the log is all that is left, and the program goes on.
    }
    qCritical("%s", error.what());
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showCaught(error);
    } catch (...) {
        showCaught(std::runtime_error("Neočekivana greška u programu; program nastavlja rad."));
    }
    return false;
}

ErrorDisplay::ErrorDisplay(Show show) : m_show(std::move(show)) {
    displays().push_back(this);
}

ErrorDisplay::~ErrorDisplay() {
    std::erase(displays(), this);
}

bool ErrorDisplay::showOnNewest(const std::exception& error) {
    if (displays().empty())
        return false;
    // A copy: the display may show a modal box, in which another display comes or goes.
    const Show show = displays().back()->m_show;
    show(error);
    return true;
}

} // namespace widgets
