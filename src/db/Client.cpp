#include "db/Client.h"

#include "db/DatabaseError.h"
#include "db/Status.h"
#include "platform/SharedLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace db {

namespace {

std::map<std::string, std::unique_ptr<Client>>& registry() {
    static std::map<std::string, std::unique_ptr<Client>> clients;
    return clients;
}

} // namespace

Client& Client::forLibrary(const std::string& path) {
    auto& clients = registry();
    auto it = clients.find(path);
    if (it != clients.end())
        return *it->second;
    std::unique_ptr<Client> client(new Client(path));
    return *clients.emplace(path, std::move(client)).first->second;
}

Client::Client(const std::string& path) {
    std::string why;
    void* entryPoint = platform::loadLibrarySymbol(path, "fb_get_master_interface", why);
    if (!entryPoint)
        throw DatabaseError(ErrorKind::ClientLibraryMissing, "Firebird klijentska biblioteka " +
                                                                 path +
                                                                 " ne može da se učita: " + why);
    using GetMaster = Firebird::IMaster* (*)();
    auto* entry = reinterpret_cast<GetMaster>(entryPoint);
    m_master = entry();
    m_provider = m_master->getDispatcher();
    m_util = m_master->getUtilInterface();
}

void Client::shutdownAll() noexcept {
    for (auto& [path, client] : registry()) {
        Firebird::IStatus* st = client->m_master->getStatus();
        Firebird::CheckStatusWrapper wrapper(st);
        // Nothing to report at exit: a failed shutdown only means threads die with us.
        client->m_provider->shutdown(&wrapper, 3000, fb_shutrsn_app_stopped);
        st->dispose();
    }
}

namespace detail {

namespace {

// The one place where the client's codes become kinds. Every code of the error vector
// counts: "already opened" comes as the second code after a generic I/O error.
ErrorKind kindOf(const std::vector<long>& codes) {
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

std::string Status::message() {
    char buffer[2048];
    m_client.util()->formatStatus(buffer, sizeof buffer, m_raw);
    return buffer;
}

void Status::check() {
    if (!failed())
        return;
    std::string text = message();
    const intptr_t* errors = m_raw->getErrors();
    std::vector<long> codes;
    std::string sqlState;
    for (const intptr_t* p = errors; p && *p != isc_arg_end;) {
        intptr_t kind = *p++;
        intptr_t value = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(value));
        else if (kind == isc_arg_sql_state && sqlState.empty())
            sqlState = reinterpret_cast<const char*>(value);
        else if (kind == isc_arg_cstring)
            ++p;
    }
    m_wrapper.init();
    throw DatabaseError(kindOf(codes), text, codes.empty() ? 0 : codes.front(), sqlState);
}

} // namespace detail
} // namespace db
