#pragma once
// Names of the temporary files the platform layer makes: unpredictable, so that nobody can
// plant a file or a link under a name before it is used.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::detail {

// `count` letters and digits from the system's random source.
std::string randomLetters(std::size_t count);

// An AtomicFile's temporary files sit beside the target as ".NAME." and random letters.
struct TemporaryPattern {
    std::string folder; // the target's folder with its separator, or empty
    std::string prefix; // ".NAME."
};
TemporaryPattern temporaryPattern(const std::string& target);
// A new name of that pattern.
std::string temporaryName(const std::string& target);
// Whether a folder entry's name has the pattern of `prefix`.
bool isTemporaryOf(std::string_view entry, std::string_view prefix);

// A writer that was killed leaves its temporary file; one this old is nobody's any more
// (a live writer touches its file with every buffer it writes).
inline constexpr long long kStaleAfterSeconds = 60;

} // namespace platform::detail
