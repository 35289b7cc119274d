#pragma once
// The process's character set. The program holds every text and file name as UTF-8, and the
// database client converts file names with the process's locale, so the locale's character
// set must be UTF-8 too, whatever the environment says (as Qt does for the window).

namespace platform {

// Takes the locale from the environment, then switches its character set to UTF-8 if it
// is another (a bare "C" or "POSIX" locale, a service without LANG). On Windows, sets the
// console's output to UTF-8 instead. Call first in main.
void useUtf8Locale();

} // namespace platform
