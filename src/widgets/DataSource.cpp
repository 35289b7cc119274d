/*
 * Passes what one query reports on as Qt signals, through a private relay that setQuery registers
 * with the query and takes off again. Row and state events become signals, while updateRecord is a
 * plain call down to the registered updaters, so an exception from one of them travels back into
 * the query that asked. Updaters are held as bare pointers and must unregister before they die.
 */
#include "widgets/DataSource.h"

#include <QtGlobal>
#include <algorithm>

namespace widgets {

// Turns query events into the data source's signals.
class DataSource::Relay final : public db::QueryListener {
public:
    explicit Relay(DataSource& source) : m_source(source) {}

    void queryReset() override { Q_EMIT m_source.reset(); }
    void rowsFetched(std::size_t first, std::size_t count) override {
        Q_EMIT m_source.rowsFetched(first, count);
    }
    void rowAboutToBeInserted(std::size_t row) override {
        Q_EMIT m_source.rowAboutToBeInserted(row);
    }
    void rowInserted(std::size_t row) override { Q_EMIT m_source.rowInserted(row); }
    void rowAboutToBeRemoved(std::size_t row) override { Q_EMIT m_source.rowAboutToBeRemoved(row); }
    void rowRemoved(std::size_t row) override { Q_EMIT m_source.rowRemoved(row); }
    void rowChanged(std::size_t row) override { Q_EMIT m_source.rowChanged(row); }
    void currentChanged() override { Q_EMIT m_source.currentChanged(); }
    void stateChanged() override { Q_EMIT m_source.stateChanged(); }
    void updateRecord() override { m_source.updateRecord(); }

private:
    DataSource& m_source;
};

DataSource::DataSource(QObject* parent)
    : QObject(parent), m_relay(std::make_unique<Relay>(*this)) {}

DataSource::DataSource(db::Query* query, QObject* parent) : DataSource(parent) {
    setQuery(query);
}

DataSource::~DataSource() {
    // The query may live on, so the relay must leave its listener list before m_relay frees it.
    if (m_query)
        m_query->removeListener(m_relay.get());
}

void DataSource::setQuery(db::Query* query) {
    if (query == m_query)
        return;
    if (m_query)
        m_query->removeListener(m_relay.get());
    m_query = query;
    if (m_query)
        m_query->addListener(m_relay.get());
    // Reset goes first so that models rebuild their rows before currentChanged places a row in
    // them. A null query sends the same three, which empties the controls.
    Q_EMIT reset();
    Q_EMIT currentChanged();
    Q_EMIT stateChanged();
}

bool DataSource::isActive() const {
    if (!m_query || !m_query->isOpen())
        return false;
    // Insert state counts by itself, even while currentRow is empty.
    return m_query->state() == db::QueryState::Insert || m_query->currentRow().has_value();
}

void DataSource::setErrorHandler(ErrorHandler handler) {
    m_errorHandler = std::move(handler);
}

void DataSource::reportError(const std::exception& error) const {
    if (m_errorHandler)
        m_errorHandler(error);
    else
        qWarning("%s", error.what());
}

void DataSource::addRecordUpdater(RecordUpdater* updater) {
    // Registering twice keeps one entry, so an updater is asked once per hand-over.
    if (std::find(m_updaters.begin(), m_updaters.end(), updater) == m_updaters.end())
        m_updaters.push_back(updater);
}

void DataSource::removeRecordUpdater(RecordUpdater* updater) {
    std::erase(m_updaters, updater);
}

void DataSource::updateRecord() {
    // A copy: an updater may unregister while the row is being handed over.
    const auto updaters = m_updaters;
    for (RecordUpdater* updater : updaters)
        updater->updateRecord();
}

} // namespace widgets
