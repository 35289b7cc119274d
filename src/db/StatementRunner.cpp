/*
 * Runs writing statements, each call in a write transaction of its own: runStatement for one set
 * of parameters, runBatch for many rows under one prepared statement. Both encode the parameters
 * into an input message, execute, decode any returned values and commit last, so an exception
 * before the commit leaves the guard to end the transaction.
 */
#include "db/StatementRunner.h"

#include "db/ConnectionImpl.h"
#include "db/Message.h"

namespace db::detail {

using namespace Firebird;

std::uint64_t runStatement(ConnectionImpl& conn, const std::string& text,
                           const std::vector<Value>& params, std::vector<Value>* returned,
                           KeepPrepared keep) {
    Client& client = conn.requireClient();
    Status st(client);
    TransactionGuard tra(client, conn.startWrite(st));
    Released<IStatement> prepared = conn.prepare(st, tra.get(), text);
    IStatement* stmt = prepared.get();
    // A kept statement goes back to the cache on every path, a failed run included.
    struct GiveBack {
        ConnectionImpl& c;
        const std::string& sql;
        Released<IStatement>& s;
        KeepPrepared keep;
        // Declared after prepared, this object is destroyed before it, so the statement is still
        // there to be moved into the cache.
        ~GiveBack() {
            if (keep == KeepPrepared::Yes)
                c.giveBack(sql, std::move(s));
        }
    } giveBack{conn, text, prepared, keep};
    std::vector<unsigned char> input;
    MessageLayout inLayout = inputMessage(st, stmt, params, input);
    MessageLayout outLayout;
    std::vector<unsigned char> output;
    if (returned) {
        outLayout = outputLayout(st, stmt);
        output.assign(outLayout.length(), 0);
    }
    stmt->execute(st.get(), tra.get(), inLayout.metadata(), input.empty() ? nullptr : input.data(),
                  returned ? outLayout.metadata() : nullptr, returned ? output.data() : nullptr);
    std::uint64_t affected = stmt->getAffectedRecords(st.get());
    if (returned) {
        // Blobs are read through the writing transaction, so decoding has to come before the
        // commit.
        auto readBlob = [&conn, &tra](const ISC_QUAD& id) { return conn.readBlob(tra.get(), id); };
        returned->resize(outLayout.slots().size());
        for (std::size_t i = 0; i < returned->size(); ++i)
            (*returned)[i] = decode(outLayout.slots()[i], output.data(), readBlob);
    }
    // A one-off statement ends before its transaction does, as an immediate one would.
    if (keep == KeepPrepared::No)
        prepared.reset();
    // The caller's returned vector is already filled here; if the commit throws, its values must
    // not be taken as stored.
    tra.commit(st);
    return affected;
}

void runBatch(
    ConnectionImpl& conn, const std::string& text,
    const std::function<void(const std::function<void(const std::vector<Value>&)>&)>& produce,
    const std::function<void(std::size_t done)>& progress,
    const std::function<void(const std::vector<Value>&)>& returned) {
    Client& client = conn.requireClient();
    Status st(client);
    TransactionGuard tra(client, conn.startWrite(st, false));
    const Released<IStatement> prepared = conn.prepare(st, tra.get(), text);
    std::vector<unsigned char> input;
    MessageLayout outLayout;
    std::vector<unsigned char> output;
    std::vector<Value> values;
    if (returned) {
        outLayout = outputLayout(st, prepared.get());
        output.assign(outLayout.length(), 0);
    }
    auto readBlob = [&conn, &tra](const ISC_QUAD& id) { return conn.readBlob(tra.get(), id); };
    std::size_t done = 0;
    produce([&](const std::vector<Value>& row) {
        // The message is built anew for each row, while the input buffer is reused.
        const MessageLayout layout = inputMessage(st, prepared.get(), row, input);
        prepared->execute(
            st.get(), tra.get(), layout.metadata(), input.empty() ? nullptr : input.data(),
            returned ? outLayout.metadata() : nullptr, returned ? output.data() : nullptr);
        if (returned) {
            values.resize(outLayout.slots().size());
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = decode(outLayout.slots()[i], output.data(), readBlob);
            // values is overwritten by the next row, so a receiver that keeps a row must copy it.
            returned(values);
        }
        ++done;
        if (progress && done % 512 == 0)
            progress(done);
    });
    tra.commit(st);
    // Reports the final count once the rows are committed: 1000 rows give calls with 512 and 1000,
    // 1024 rows give 1024 twice, and no rows give 0.
    if (progress)
        progress(done);
}

} // namespace db::detail
