#pragma once
// Sample orders for trying the program out and for benchmarks: realistic Serbian texts,
// valid account numbers and model-97 references, all derived from the order's number in
// the sample sequence, so the same numbers always give the same orders.

#include <cstdint>
#include <string>

namespace admin {

// One statement (an EXECUTE BLOCK) that inserts the sample orders first .. first+count-1
// in a loop on the server.
std::string demoOrdersStatement(std::int64_t first, std::int64_t count);

} // namespace admin
