#include "db/Client.h"

#include "db/DatabaseError.h"
#include "db/Status.h"

#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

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
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw DatabaseError("Cannot load the database client library " + path + ": " +
                            (why ? why : "unknown error"));
    }
    using GetMaster = Firebird::IMaster* (*)();
    auto* entry = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
    if (!entry)
        throw DatabaseError("The library " + path + " is not a Firebird client library");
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

// Errors that mean the server cannot be reached, or the attachment to it is gone.
bool connectionLost(long code) {
    switch (code) {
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
        return true;
    default:
        return false;
    }
}

constexpr const char* kConnectionLost =
    "Veza sa serverom baze podataka ne postoji: server ne radi ili je mreža u prekidu. "
    "Kada server ponovo proradi, ponovo pokrenite program.\n";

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
    long code = 0;
    std::string sqlState;
    for (const intptr_t* p = errors; p && *p != isc_arg_end;) {
        intptr_t kind = *p++;
        intptr_t value = *p++;
        if (kind == isc_arg_gds && code == 0)
            code = static_cast<long>(value);
        else if (kind == isc_arg_sql_state && sqlState.empty())
            sqlState = reinterpret_cast<const char*>(value);
        else if (kind == isc_arg_cstring)
            ++p;
    }
    m_wrapper.init();
    if (connectionLost(code))
        text = kConnectionLost + text;
    throw DatabaseError(text, code, sqlState);
}

} // namespace detail
} // namespace db
