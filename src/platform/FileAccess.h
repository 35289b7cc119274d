#pragma once
// Whether a file that holds a secret is kept from other users, by each system's own rule.

#include <string>
#include <string_view>

namespace platform {

// True when nobody but the file's owner (and the system's own accounts) may read it, as
// SSH and PostgreSQL ask of their key and password files. POSIX: no permission bits for the
// group or others. Windows: no entry of the file's access list grants a read right (or the
// right to change the list or the owner) to anyone but the owner, SYSTEM and the
// Administrators group, who can read every file anyway. A file without an access list (open
// to everyone), or whose list cannot be read, is not the owner's alone.
bool onlyOwnerCanRead(const std::string& path);

// How a user makes `fileName` readable by its owner alone, as a message says it: the command
// to type in the file's folder ("chmod 600 connection.ini" on POSIX).
std::string ownerOnlyInstruction(std::string_view fileName);

} // namespace platform
