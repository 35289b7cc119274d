#include "db/Client.h"

#include "db/DatabaseError.h"
#include "db/Status.h"
#include "platform/Installation.h"
#include "platform/SharedLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace db {

namespace {

// Clients are held by pointer, so references handed out by forLibrary stay valid as the map grows.
std::map<std::string, std::unique_ptr<Client>>& registry() {
    static std::map<std::string, std::unique_ptr<Client>> clients;
    return clients;
}

// Guards the registry: a watcher thread may reach a client while the main thread loads one.
std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

// The lock is held through loading, so two threads asking for one path get the same Client. A
// constructor that throws leaves no entry, and the next call tries again. Paths are compared as
// text: two spellings of one file make two Clients.
Client& Client::forLibrary(const std::string& path) {
    const std::lock_guard<std::mutex> hold(registryLock());
    auto& clients = registry();
    auto it = clients.find(path);
    if (it != clients.end())
        return *it->second;
    std::unique_ptr<Client> client(new Client(path));
    return *clients.emplace(path, std::move(client)).first->second;
}

Client::Client(const std::string& path) {
    std::string why;
    platform::preparePrivateLockFolder(); // read by the library as it starts
    void* entryPoint = platform::loadLibrarySymbol(path, "fb_get_master_interface", why);
    if (!entryPoint)
        throw refusal(Refusal::LibraryNotLoaded, {path, why});
    using GetMaster = Firebird::IMaster* (*)();
    auto* entry = reinterpret_cast<GetMaster>(entryPoint);
    m_master = entry();
    m_provider = m_master->getDispatcher();
    m_util = m_master->getUtilInterface();
}

void Client::shutdownAll() noexcept {
    const std::lock_guard<std::mutex> hold(registryLock());
    // The client library unloads the embedded engine at shutdown, and on Windows the
    // engine's last threads may still be ending in it then: it stays until the process ends.
    platform::keepLoadedUntilExit("Engine12.dll");
    for (auto& [path, client] : registry()) {
        detail::Status st(*client);
        // Nothing to report at exit: a failed shutdown only means threads die with us.
        client->m_provider->shutdown(st.quiet(), 3000, fb_shutrsn_app_stopped);
    }
}

namespace detail {

namespace {

// The one place where the client's codes become kinds. Every code of the error vector
// counts: "already opened" comes as the second code after a generic I/O error.
ErrorKind kindOf(const std::vector<long>& codes) {
    // The first code with a case of its own decides; others are passed over. A vector with no such
    // code, or with none at all, ends as ServerError.
    for (long code : codes)
        switch (code) {
        case isc_already_opened:
            return ErrorKind::AlreadyOpened;
        case isc_conn_lost:
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_net_connect_err:
        case isc_net_lookup_err:
        case isc_net_event_connect_timeout:
        case isc_connect_reject:
        case isc_lost_db_connection:
        case isc_att_shutdown:
        case isc_net_server_shutdown:
        case isc_shutdown:
            return ErrorKind::ConnectionLost;
        case isc_update_conflict:
        case isc_lock_conflict:
        case isc_deadlock:
            return ErrorKind::UpdateConflict;
        case isc_convert_error:
        case isc_arith_except:
        case isc_string_truncation:
        case isc_not_valid:
            return ErrorKind::InvalidInput;
        default:
            break;
        }
    return ErrorKind::ServerError;
}

} // namespace

DatabaseError databaseError(Client& client, Firebird::IStatus* status) {
    char buffer[2048];
    client.util()->formatStatus(buffer, sizeof buffer, status);
    std::vector<long> codes;
    std::string sqlState;
    // The vector is a run of kind and value pairs closed by isc_arg_end. A counted string takes
    // three places (kind, length, pointer), so one more step is needed there to stay aligned with
    // the pairs.
    for (const intptr_t* p = status->getErrors(); p && *p != isc_arg_end;) {
        intptr_t kind = *p++;
        intptr_t value = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(value));
        else if (kind == isc_arg_sql_state && sqlState.empty())
            sqlState = reinterpret_cast<const char*>(value);
        else if (kind == isc_arg_cstring)
            ++p;
    }
    return {kindOf(codes), buffer, codes.empty() ? 0 : codes.front(), sqlState};
}

Status::Status(Client& client)
    : m_client(client), m_raw(client.master()->getStatus()), m_throwing(m_raw.get(), client) {}

Firebird::CheckStatusWrapper* Status::quiet() {
    if (!m_quiet) {
        m_quietRaw.reset(m_client.master()->getStatus());
        m_quiet = std::make_unique<Firebird::CheckStatusWrapper>(m_quietRaw.get());
    }
    return m_quiet.get();
}

// Without a quiet wrapper no quiet call was made, so nothing has failed. Warnings alone do not
// count as failure.
bool Status::failed() const {
    return m_quiet && (m_quietRaw->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::raiseIfFailed() {
    if (failed())
        throw databaseError(m_client, m_quietRaw.get());
}

std::string Status::message() {
    if (!failed())
        return {};
    char buffer[2048];
    m_client.util()->formatStatus(buffer, sizeof buffer, m_quietRaw.get());
    return buffer;
}

} // namespace detail
} // namespace db
