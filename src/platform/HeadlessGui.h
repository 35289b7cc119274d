#pragma once
// Which Qt platform plugin a program without a window uses to print: one that knows the
// system's fonts. Linux's offscreen plugin does; on Windows only the system's own plugin
// does (it opens no window unless asked to).

namespace platform {

const char* headlessGuiPlatform();

} // namespace platform
