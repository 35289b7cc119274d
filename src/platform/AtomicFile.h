#pragma once
// Replacing a file whole or not at all. The bytes go to a new temporary file beside the
// target, created exclusively under an unpredictable name (so no planted file or link is
// ever opened); commit() syncs it and renames it over the target. Until then the target is
// untouched, and an error or a destruction without commit removes the temporary file: a
// full disk or a crash never leaves half a file under the target's name. A link at the
// target is replaced by the file, never followed; a device, pipe or socket there is refused
// (a regular file would take its place). Temporary files that killed writers of
// the same target left behind are removed when the next write starts.

#include "platform/NativeHandle.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Runs the step of file work it is handed, perhaps on another thread while the caller's
// window serves its events (the sync of a large file takes a tenth of a second and more);
// what the step throws passes through. None: the step runs in place.
using StepRunner = std::function<void(const std::function<void()>& step)>;

// Runs `step` with `runner`, or in place without one.
inline void runStep(const StepRunner& runner, const std::function<void()>& step) {
    if (runner)
        runner(step);
    else
        step();
}

class AtomicFile {
public:
    static constexpr std::size_t kDefaultBufferSize = std::size_t{64} * 1024;

    // Creates the temporary file in the target's folder. An existing regular file's
    // permission bits are kept for the new one (Windows gives it the folder's rights).
    // Throws IoError (nothing is created then).
    explicit AtomicFile(std::string target, std::size_t bufferSize = kDefaultBufferSize);
    // Without a commit, removes the temporary file; never throws.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends to the buffer; a full buffer is written out first. Throws IoError.
    void write(std::string_view bytes);
    // Writes out the buffer, syncs the file, renames it over the target and syncs the
    // folder. Throws IoError; the temporary file is then removed and the target is as it
    // was. Nothing may be written afterwards.
    void commit();

    const std::string& target() const { return m_target; }
    const std::string& temporaryPath() const { return m_temporary; }

private:
    // The system's part, one body per system.
    void createTemporary(); // refuses what cannot be replaced, then creates m_temporary
    void writeOut(std::string_view bytes);
    void replaceTarget(); // syncs and closes the temporary file, then puts it in place
    void discard() noexcept;

    void flush();
    [[noreturn]] void fail(const char* what, const std::string& reason);

    std::string m_target;
    std::string m_temporary;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    NativeHandle m_file = kNoHandle;
};

} // namespace platform
