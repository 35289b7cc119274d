// Every call of the client library throws its own error at once: a later call cannot clear
// or overwrite an error nobody has read.
#include "db/Status.h"

#include "TempDatabase.h"
#include "db/Client.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// The error a call gives on its own, read through a status that does not throw.
template <typename Call> long codeAlone(Client& client, Call call) {
    detail::Status st(client);
    call(st.quiet());
    EXPECT_TRUE(st.failed());
    try {
        st.raiseIfFailed();
    } catch (const DatabaseError& e) {
        return e.iscCode();
    }
    return 0;
}

} // namespace

TEST(Status, TheFirstFailedCallThrowsItsOwnErrorBeforeTheNextCallRuns) {
    Client& client = Client::forLibrary(testsupport::systemClientLibrary());
    detail::Status st(client);
    detail::Released<Firebird::IMetadataBuilder> builder(
        client.master()->getMetadataBuilder(st.get(), 1));
    // A field the message does not have, then a database that does not exist: two
    // failures with different codes.
    const long noField = codeAlone(client, [&](auto* s) { builder->setType(s, 7, SQL_LONG); });
    const long noDatabase = codeAlone(client, [&](auto* s) {
        Firebird::IAttachment* a =
            client.provider()->attachDatabase(s, "/nonexistent/talupex.fdb", 0, nullptr);
        if (a)
            a->release();
    });
    ASSERT_NE(noField, 0);
    ASSERT_NE(noDatabase, 0);
    ASSERT_NE(noField, noDatabase);

    bool secondRan = false;
    try {
        builder->setType(st.get(), 7, SQL_LONG);
        secondRan = true;
        (void)client.provider()->attachDatabase(st.get(), "/nonexistent/talupex.fdb", 0, nullptr);
        FAIL() << "no error was thrown";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.iscCode(), noField);
    }
    EXPECT_FALSE(secondRan);

    // A failed call followed by one that succeeds: the error is not lost either.
    EXPECT_THROW(builder->setLength(st.get(), 9, 4), DatabaseError);
    builder->setType(st.get(), 0, SQL_LONG);
    detail::Released<Firebird::IMessageMetadata> meta(builder->getMetadata(st.get()));
    EXPECT_EQ(meta->getCount(st.get()), 1u);
}
