#pragma once
// A temporary file for data that outgrow memory. It has no name once made (on Windows the
// system removes it when it is closed), so nothing is left behind however the program
// ends. Reads and writes go straight to the system: a full disk is known at the write.

#include "platform/NativeHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SpillFile {
public:
    // Makes the file in `folder`. Throws IoError whose text is the reason, in Serbian.
    explicit SpillFile(const std::string& folder);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Writes all `size` bytes at `offset`, past the end too. Throws IoError (the reason).
    void writeAt(std::uint64_t offset, const char* data, std::size_t size);
    // Reads exactly `size` bytes at `offset`. Throws IoError (the reason).
    void readAt(std::uint64_t offset, char* data, std::size_t size) const;

private:
    static constexpr const char* kShorter = "datoteka je kraća";

    NativeHandle m_file = kNoHandle;
};

} // namespace platform
