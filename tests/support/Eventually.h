#pragma once
// Waiting in a window test for what the event loop brings, with GoogleTest's verdicts: Qt's
// own QTRY_ macros report to Qt Test's log, which a GoogleTest run never reads, so a wait
// that ran out passed in silence.

#include <QDeadlineTimer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// Processes events until `done` holds or `ms` have passed; whether it held.
inline bool eventually(const std::function<bool()>& done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace testsupport

// The test stops here when `condition` does not come to hold within 5 s.
#define ASSERT_EVENTUALLY(condition)                                                               \
    ASSERT_TRUE(testsupport::eventually([&] { return static_cast<bool>(condition); }))             \
        << "within 5 s: " #condition
// The same for `actual == expected`; a failure shows both values.
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                                     \
    do {                                                                                           \
        testsupport::eventually([&] { return (actual) == (expected); });                           \
        ASSERT_EQ(actual, expected) << "within 5 s";                                               \
    } while (false)
