#pragma once
// How an error reads for the user, in the window and in the admin tool alike.

#include <exception>
#include <string>

namespace store {

// The program's own Serbian text for the error's kind, then, for an error the server or
// the client library reported, their own text as detail on a line of its own. A value
// refused for one column is named by the field that shows it.
std::string userMessage(const std::exception& error);

} // namespace store
