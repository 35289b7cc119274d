#pragma once
// Counts how often a query (the order list) is opened.

#include "db/Query.h"

namespace testsupport {

struct OpenCounter : db::QueryListener {
    explicit OpenCounter(db::Query& q) : query(q) { q.addListener(this); }
    ~OpenCounter() override { query.removeListener(this); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;
    void queryReset() override {
        if (query.isOpen())
            ++opens;
    }
    db::Query& query;
    int opens = 0;
};

} // namespace testsupport
