/*
 * Builds and recognises names for temporary files placed beside a target. temporaryName() joins
 * the folder and prefix from temporaryPattern() to a random tail, and isTemporaryOf() accepts just
 * that shape, so both depend on the same alphabet and tail length.
 */
#include "platform/TemporaryNames.h"

#include <random>

namespace platform::detail {

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 12;
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

} // namespace

std::string randomLetters(std::size_t count) {
    std::random_device random; // the system's random source
    // Both bounds are inclusive and sizeof counts the closing NUL: 62 characters give 63, so the
    // last index is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string letters;
    for (std::size_t i = 0; i < count; ++i)
        letters += kLetters[pick(random)];
    return letters;
}

TemporaryPattern temporaryPattern(const std::string& target) {
    const std::size_t separator = target.find_last_of(kSeparators);
    // "/a/b.txt" splits into "/a/" and ".b.txt."; a bare "b.txt" gets an empty folder.
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    return {target.substr(0, nameStart), "." + target.substr(nameStart) + "."};
}

std::string temporaryName(const std::string& target) {
    TemporaryPattern pattern = temporaryPattern(target);
    return pattern.folder + pattern.prefix + randomLetters(kRandomLetters);
}

bool isTemporaryOf(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kRandomLetters || !entry.starts_with(prefix))
        return false;
    entry.remove_prefix(prefix.size());
    return entry.find_first_not_of(std::string_view(kLetters, sizeof kLetters - 1)) ==
           std::string_view::npos;
}

} // namespace platform::detail
