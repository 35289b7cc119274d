#pragma once
// A small buffered writer over a POSIX file descriptor: the print file goes out in large
// blocks, and every system call is checked so a full disk is an error, not a short file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace print {

class FileWriter {
public:
    static constexpr std::size_t kDefaultBufferSize = std::size_t{64} * 1024;

    // Creates the file, or truncates an existing one. Throws platform::IoError when it
    // cannot be opened for writing; nothing is written then.
    explicit FileWriter(std::string path, std::size_t bufferSize = kDefaultBufferSize);
    // Releases the file without flushing when close() was not reached (an error path);
    // never throws.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Appends to the buffer; a full buffer is written out first. Throws platform::IoError.
    void write(std::string_view bytes);
    // Writes out what is buffered and closes. Throws platform::IoError; the descriptor is
    // released either way.
    void close();

    const std::string& path() const { return m_path; }

private:
    void flush();
    [[noreturn]] void fail(const char* what, int error);

    std::string m_path;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    int m_fd = -1;
};

} // namespace print
