#pragma once
// The rows a report is prepared from. The engine knows nothing of where they live.

#include "report/Value.h"

#include <QString>
#include <QStringList>

namespace report {

// A forward cursor over named columns. Implementations wrap a database query, a model
// or a table in memory. The engine calls these on the thread that prepares the report
// (the user-interface thread) and never keeps a reference past preparation.
class DataSet {
public:
    virtual ~DataSet() = default;

    // Names by which templates may qualify this data set (`[frDBDataSet1."F"]`),
    // compared case-insensitively. A bare field name needs none of them.
    virtual QStringList names() const = 0;

    // Opens the data set if it is closed; an open one stays as it is. The engine never
    // closes it. Throws (any std::exception) on failure.
    virtual void openIfClosed() = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    virtual QStringList columnNames() const = 0;
    // The value of a column of the current row; the name is matched case-insensitively
    // and is always one of columnNames().
    virtual Value value(const QString& column) const = 0;

    // What the data set found wrong with the rows preparation walked, one line each; they
    // join the prepared report's warnings once preparation has ended.
    virtual QStringList rowWarnings() const { return {}; }
};

} // namespace report
