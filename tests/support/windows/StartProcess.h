#pragma once

#include <windows.h>

namespace testsupport {

// Wine now and then loses a new process while it starts, when many run at once, and
// reports ERROR_INTERNAL_ERROR; the same start a moment later succeeds. `start` makes
// one CreateProcessW call and returns its result.
template <class Start> BOOL startProcess(Start start) {
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        if (start())
            return TRUE;
        if (::GetLastError() != ERROR_INTERNAL_ERROR || attempt == kAttempts)
            return FALSE;
        ::Sleep(200 * attempt);
    }
}

} // namespace testsupport
