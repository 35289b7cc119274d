#include "platform/Arguments.h"

#include "platform/windows/Text.h"

// clang-format off
#include <windows.h> // before shellapi.h, which needs its types
#include <shellapi.h>
// clang-format on

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide != nullptr) {
        std::vector<std::string> args;
        for (int i = 1; i < count; ++i)
            args.push_back(windows::narrow(wide[i]));
        ::LocalFree(wide);
        return args;
    }
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

} // namespace platform
