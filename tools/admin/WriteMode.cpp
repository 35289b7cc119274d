/*
 * Turns a database's forced writes off when a guard object is constructed and on again when it is
 * destroyed, using Firebird's service manager. Both switches go through one function, which
 * attaches to the service, starts a properties action, reads its output to the end and detaches. A
 * status holder receives the errors of these calls, and they become exceptions only where check()
 * is called.
 */
#include "WriteMode.h"

#include "db/Client.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"

#include <array>
#include <iostream>

namespace admin {

namespace {

using namespace Firebird;

class ServiceStatus {
public:
    explicit ServiceStatus(db::Client& client)
        : m_client(client), m_raw(client.master()->getStatus()), m_wrapper(m_raw) {}
    ~ServiceStatus() { m_raw->dispose(); }
    // A copy would dispose the same m_raw a second time.
    ServiceStatus(const ServiceStatus&) = delete;
    ServiceStatus& operator=(const ServiceStatus&) = delete;

    CheckStatusWrapper* get() { return &m_wrapper; }
    bool failed() const { return (m_wrapper.getState() & IStatus::STATE_ERRORS) != 0; }
    void check() {
        if (!failed())
            return;
        // The text must be formatted before init() clears the errors it is made from.
        std::array<char, 1024> text{};
        m_client.util()->formatStatus(text.data(), static_cast<unsigned>(text.size()), &m_wrapper);
        m_wrapper.init();
        throw db::DatabaseError(text.data());
    }

private:
    db::Client& m_client;
    // Must stay declared before m_wrapper, which is constructed from it.
    IStatus* m_raw;
    CheckStatusWrapper m_wrapper;
};

// The same as "gfix -write sync|async", through the embedded engine's service manager.
void setForcedWrites(const std::string& library, const std::string& database,
                     const std::string& user, bool on) {
    db::Client& client = db::Client::forLibrary(library);
    ServiceStatus st(client);
    IXpbBuilder* attach =
        client.util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_ATTACH, nullptr, 0);
    st.check();
    attach->insertString(st.get(), isc_spb_user_name, user.c_str());
    IProvider* dispatcher = client.master()->getDispatcher();
    IService* service = dispatcher->attachServiceManager(
        st.get(), "service_mgr", attach->getBufferLength(st.get()), attach->getBuffer(st.get()));
    // Neither release touches the status, so the attach result survives for check(), and a failed
    // attach throws with both already freed.
    attach->dispose();
    dispatcher->release();
    st.check();
    IXpbBuilder* start = client.util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_START, nullptr, 0);
    start->insertTag(st.get(), isc_action_svc_properties);
    start->insertString(st.get(), isc_spb_dbname, database.c_str());
    const unsigned char mode = on ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async;
    start->insertBytes(st.get(), isc_spb_prp_write_mode, &mode, 1);
    if (!st.failed())
        service->start(st.get(), start->getBufferLength(st.get()), start->getBuffer(st.get()));
    start->dispose();
    try {
        st.check();
        // The action is done once the service has no more output to give.
        const unsigned char items[] = {isc_info_svc_line};
        std::array<unsigned char, 1024> buffer{};
        // Each pass asks for one line and discards its text. Length bytes 5 and 0 mean a five-byte
        // line, so the loop asks again; 0 and 0 end it.
        for (;;) {
            service->query(st.get(), 0, nullptr, sizeof items, items,
                           static_cast<unsigned>(buffer.size()), buffer.data());
            st.check();
            // isc_info_svc_line, a two-byte length, the text: a length of 0 ends the output.
            if (buffer[0] != isc_info_svc_line || (buffer[1] == 0 && buffer[2] == 0))
                break;
        }
    } catch (...) {
        // The service is a raw pointer, so the error path drops it by hand before rethrowing.
        service->release();
        throw;
    }
    service->detach(st.get());
    st.check();
}

} // namespace

AsyncWritesWhileLoading::AsyncWritesWhileLoading(const db::Connection& settings)
    : m_library(settings.libraryLocation), m_database(settings.database), m_user(settings.user) {
    // With a host name set, m_active keeps its default of false, so the destructor does nothing
    // either.
    if (!settings.hostName.empty())
        return;
    setForcedWrites(m_library, m_database, m_user, false);
    m_active = true;
}

AsyncWritesWhileLoading::~AsyncWritesWhileLoading() {
    if (!m_active)
        return;
    try {
        setForcedWrites(m_library, m_database, m_user, true);
    } catch (const std::exception& e) {
        // A destructor must not throw; the user still has to know the database is unsafe.
        std::cerr << "Upozorenje: forsirani upis za " << m_database << " nije ponovo uključen ("
                  << e.what() << "). Uključite ga komandom "
                  << "\"gfix -write sync\".\n";
    }
}

} // namespace admin
