#pragma once
// A folder of a test's own, removed with everything in it at the end. Built on the standard
// library alone, so the tests of every system can use it; names go in and out as UTF-8, the
// way the platform layer takes them.

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

inline std::filesystem::path utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view label = "talupex-test") {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 utf8Path(std::string(label) + "-" + std::to_string(random()));
        std::filesystem::create_directory(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string utf8() const { return utf8Text(m_path); }
    // A name in the folder, joined with the system's own separator.
    std::string file(std::string_view name) const { return utf8Text(m_path / utf8Path(name)); }

private:
    std::filesystem::path m_path;
};

// Makes `folder` the current directory until destruction.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace testsupport
