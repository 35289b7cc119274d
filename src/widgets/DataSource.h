#pragma once

#include "db/Query.h"

#include <QObject>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace widgets {

// A control that holds text typed by the user which must reach the row before it is posted.
class RecordUpdater {
public:
    virtual ~RecordUpdater() = default;
    // Writes the pending text into the current row; conversion errors propagate.
    virtual void updateRecord() = 0;
};

// Binds one query to any number of data-aware controls: the only listener the controls
// need. Query events become Qt signals; the hand-over before a post is a direct call so
// that a conversion error reaches whoever called post().
//
// The query is not owned and must outlive the data source, or be unset with
// setQuery(nullptr) before it goes. User-interface thread only.
class DataSource : public QObject {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(const std::exception&)>;

    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(db::Query* query, QObject* parent = nullptr);
    ~DataSource() override;

    void setQuery(db::Query* query);
    db::Query* query() const { return m_query; }
    // Open, with a current row or in insert state: a bound control has something to show.
    bool isActive() const;

    // Errors raised by the query inside Qt event handlers go here rather than into the
    // event loop. Without a handler they are logged.
    void setErrorHandler(ErrorHandler handler);
    void reportError(const std::exception& error) const;

    void addRecordUpdater(RecordUpdater* updater);
    void removeRecordUpdater(RecordUpdater* updater);
    // Hands every control's pending text to the current row (the query asks for this at
    // the start of a post); conversion errors propagate.
    void updateRecord();

    // While a walk holds the query (db::Query::WalkLock) controls leave its rows alone:
    // the query refuses the change anyway, this lets them not try.
    bool walkLocked() const { return m_query && m_query->walkLocked(); }

Q_SIGNALS:
    // The query opened, closed or was replaced: everything shown must be re-read.
    void reset();
    void rowsFetched(std::size_t first, std::size_t count);
    // A row comes or goes: "about to" while the query still holds the rows as before,
    // then the change once it is complete.
    void rowAboutToBeInserted(std::size_t row);
    void rowInserted(std::size_t row);
    void rowAboutToBeRemoved(std::size_t row);
    void rowRemoved(std::size_t row);
    void rowChanged(std::size_t row);
    void currentChanged();
    void stateChanged();

private:
    class Relay;

    std::unique_ptr<Relay> m_relay;
    db::Query* m_query = nullptr;
    ErrorHandler m_errorHandler;
    std::vector<RecordUpdater*> m_updaters;
};

} // namespace widgets
