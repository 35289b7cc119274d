#pragma once
// The working folder the tool runs in: the current directory, as for the window.

namespace db {
class Connection;
}

namespace admin {

// Reads the payment codes and banks, the working folder's own files first; warnings about
// files passed over go to stderr.
void useCatalogues();
// useCatalogues, then applies connection.ini (its warnings go to stderr) the way the window does,
// without connecting. Embedded, a folder without talupex.fdb is refused with a hint to run init.
void configureWorkingFolder(db::Connection& connection);
// configureWorkingFolder, then connect.
void connectWorkingFolder(db::Connection& connection);

} // namespace admin
