/*
 * Chooses the Qt platform plugin's name when the program is compiled.
 */
#include "platform/HeadlessGui.h"

namespace platform {

const char* headlessGuiPlatform() {
#ifdef _WIN32
    return "windows";
#else
    return "offscreen";
#endif
}

} // namespace platform
