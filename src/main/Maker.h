#pragma once
// The maker's lines: the banner's address and the about panel's author and e-mail.

namespace mainwindow::maker {

// Belongs to no real company: the example.org domain is reserved for this.
inline constexpr const char* kWebAddress = "https://talupex.example.org";
inline constexpr const char* kAuthor = "";
inline constexpr const char* kEmail = "";

} // namespace mainwindow::maker
