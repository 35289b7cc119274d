#pragma once
// The program holds every text as UTF-8; Windows' wide-character calls take UTF-16.

#include <string>
#include <string_view>

namespace platform::windows {

// Invalid sequences become U+FFFD either way.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

} // namespace platform::windows
