#pragma once
// The one routine that runs a writing statement: prepared with its input parameters, in a
// write transaction of its own, committed at once, rolled back and reported as a
// DatabaseError when anything fails.

#include "db/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace db::detail {

struct ConnectionImpl;

// Whether the prepared statement stays in the connection's cache for the next run of the
// same text. Statements the program writes again and again are kept; one-off statements
// (schema changes among them) are freed once they have run.
enum class KeepPrepared : bool { No, Yes };

// Runs `text` with `params`; `returned`, when given, receives the RETURNING values.
// Returns the rows affected.
std::uint64_t runStatement(ConnectionImpl& conn, const std::string& text,
                           const std::vector<Value>& params, std::vector<Value>* returned,
                           KeepPrepared keep);

// Runs `text` once for each parameter row `produce` hands to its sink, all in one write
// transaction without an undo log (see ConnectionImpl::startWrite) that is committed after
// the last row; any failure rolls every row back. `progress`, if given, is called with the
// rows done every few hundred rows; what it or `produce` throws rolls back too. `returned`,
// when given, receives each row's RETURNING values.
void runBatch(
    ConnectionImpl& conn, const std::string& text,
    const std::function<void(const std::function<void(const std::vector<Value>&)>&)>& produce,
    const std::function<void(std::size_t done)>& progress,
    const std::function<void(const std::vector<Value>&)>& returned = {});

} // namespace db::detail
