#include "SystemFacts.h"

#include <windows.h>

namespace testsupport {

std::size_t openHandles() {
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return count;
}

bool writesThroughReadOnlyMode() {
    return false; // the read-only attribute binds every account
}

std::unique_ptr<FullDisk> FullDisk::at(std::uintmax_t /*bytes*/) {
    return nullptr; // no per-process limit of a file's size
}

} // namespace testsupport
