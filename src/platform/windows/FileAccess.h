#pragma once
// The access-list rule behind platform::onlyOwnerCanRead, apart from the file system so that
// it can be tried on lists a file system under Wine would not keep.

#include <windows.h>

namespace platform::windows {

// True when the descriptor's access list grants no read right to anyone but its owner and
// the system's own accounts (see platform/FileAccess.h).
bool onlyOwnerMayRead(PSECURITY_DESCRIPTOR descriptor);

} // namespace platform::windows
