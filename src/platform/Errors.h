#pragma once
// The platform layer's errors, and how a system error and a path read in a message.

#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// A file of the program could not be written, read or deleted.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A child process could not be started, or its command failed.
class ProcessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reason behind a system error number (errno) in Serbian; the system's own (English)
// text for the rare ones without a translation.
std::string systemErrorText(int error);

#ifdef _WIN32
// The same for an error number of Windows' own calls (GetLastError()).
std::string windowsErrorText(unsigned long error);
#endif

// The same for an error code of the standard library (std::filesystem's among them): an
// errno value, or on Windows one of its own calls.
std::string errorCodeText(const std::error_code& code);

// A path as a message shows it: whole when it is short, else its start and its end around
// "…", so a path thousands of characters long never fills the box.
std::string pathForMessage(std::string_view path);

// "Greška pri radu sa datotekom (what): path: reason", the path shown as above.
IoError fileError(std::string_view what, std::string_view path, std::string_view reason);

} // namespace platform
