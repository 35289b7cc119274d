#pragma once
// What a test may ask of the system it runs on, with one body per system.

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

// True when the test runs under Wine rather than on the system itself.
bool underWine();

// Files and other handles this process holds open now.
std::size_t openHandles();

// True when this process writes to files whatever their read-only mode says (root on Linux).
bool writesThroughReadOnlyMode();

// A file only its owner may read (a password file), or one that others may read too: the
// mode on Linux, the access list on Windows.
void restrictToOwner(const std::string& path);
void openToOthers(const std::string& path);

// A full disk for this process while the object lives: writes past `bytes` fail. Nothing
// where the system has no such limit.
class FullDisk {
public:
    static std::unique_ptr<FullDisk> at(std::uintmax_t bytes);
    virtual ~FullDisk() = default;
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

protected:
    FullDisk() = default;
};

} // namespace testsupport
