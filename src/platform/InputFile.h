#pragma once
// Reading a file from outside the program (a template, a CSV file, a picture, a data file, a
// saved report) without trusting what it claims to be: a device never ends and a pipe may
// block for ever, so only a regular file is opened, and no more than its limit is read
// whatever size it reports. Every refusal is an IoError that names the file, in Serbian.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class InputFile {
public:
    // Opens `path` (UTF-8) if it is a regular file (a link to one is fine). Throws IoError:
    // "PATH nije obična datoteka", "PATH se ne može otvoriti: reason".
    explicit InputFile(std::string_view path);

    // Up to `size` bytes into `out`; fewer only at the end of the file. Throws IoError
    // "PATH se ne može pročitati: reason".
    std::size_t read(char* out, std::size_t size);

    // Makes the caller's buffer `size` bytes long and returns its start.
    using Resize = std::function<char*(std::size_t size)>;
    // The rest of the file into the buffer `resize` makes; IoError(tooLarge) when it holds
    // more than `maxBytes`, as the system reports its size or as it is read.
    void readAll(std::size_t maxBytes, const std::string& tooLarge, const Resize& resize);

private:
    std::string m_path;
    std::uintmax_t m_size = 0; // as the system reported it on opening
    std::ifstream m_in;
};

// The whole content of the regular file `path`, as InputFile::readAll reads it.
std::string readInputFile(std::string_view path, std::size_t maxBytes, const std::string& tooLarge);

} // namespace platform
