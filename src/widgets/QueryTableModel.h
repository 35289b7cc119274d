#pragma once

#include "widgets/DataSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace widgets {

// One column of a data grid.
struct GridColumn {
    QString title;
    QString fieldName;     // matched ignoring letter case
    int width = 64;        // pixels
    QString displayFormat; // FormatFloat pattern for numbers ("#,##0.00"); empty: plain text
};

// What a row says of itself in the row indicator: a short mark (shown when the row is not
// the current one) and the reasons behind it (the indicator's tooltip). An empty mark: the
// row has nothing to say.
struct RowNote {
    QString mark;
    QString reasons;
};
// The note of a fetched row of the open query; asked only for rows the view shows.
using RowNotes = std::function<RowNote(const db::Query& query, std::size_t row)>;

// A table model over the data source's query. It reports only the rows the query has
// fetched and fetches more in batches as the view scrolls, so opening a long list reads
// one screenful. Cells are read from the query's row cache when painted. The vertical
// header is the row indicator: it marks the current row and whether it is being edited or
// inserted.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows fetched each time the view reaches the end. Every batch costs the view a
    // relayout and a repaint, which outweigh fetching the rows: 500 rows take a few
    // milliseconds, and reaching the end of a long list takes fewer batches.
    static constexpr std::size_t FetchBatch = 500;
    // Until the first batch is in, a screenful at a time: a list that follows an index
    // while its filter keeps one order in twenty reads twenty orders for each row shown,
    // and the first screen must not wait for 500.
    static constexpr std::size_t FirstBatch = 64;

    explicit QueryTableModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    // Without columns every field of the query is shown under its own name.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return m_columns; }

    // Notes of the rows, shown on a `background` in the row indicator. Notes are asked for
    // as rows are painted and kept for a few screens of rows only.
    void setRowNotes(RowNotes notes, QColor background);

    // Indicator texts of the vertical header.
    static QString browseIndicator();
    static QString editIndicator();
    static QString insertIndicator();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes through the query; errors go to the data source's error handler and the
    // result is false (see lastWriteFailed).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Writes a cell of the current row (false for any other row); conversion errors
    // propagate.
    bool writeCell(const QModelIndex& index, const QString& text);
    // The most characters a cell of the column takes (its text column's length); 0: no limit.
    int maxLength(int column) const;
    bool lastWriteFailed() const { return m_lastWriteFailed; }
    // Takes in rows the query fetched without telling (or before the model heard of it).
    void syncRows();
    // Between the announcements of a change of rows (a reset, an inserted or removed
    // row): views must not move the query now.
    bool isChanging() const { return m_change != Change::None || m_resetting; }

private:
    db::Query* openQuery() const;
    std::optional<std::size_t> fieldOf(int column) const;
    db::Value cellValue(std::size_t row, std::size_t field) const;
    void resolveFields();
    void onReset();
    void onRowAboutToBeInserted(std::size_t row);
    void onRowInserted(std::size_t row);
    void onRowAboutToBeRemoved(std::size_t row);
    void onRowRemoved(std::size_t row);
    void onRowChanged(std::size_t row);
    void onIndicatorChanged();
    const RowNote& rowNote(std::size_t row) const;
    void forgetNotes();

    QPointer<DataSource> m_source;
    std::vector<GridColumn> m_columns;
    std::vector<std::optional<std::size_t>> m_fields; // query field of each column
    int m_rowCount = 0;
    int m_indicatorRow = -1;
    // A row insertion or removal announced by the query and begun here, not yet ended.
    enum class Change { None, Inserting, Removing };
    Change m_change = Change::None;
    bool m_resetting = false;
    bool m_lastWriteFailed = false;
    RowNotes m_rowNotes;
    QColor m_noteBackground;
    // The notes of rows shown lately; emptied when rows change and when it is full, so it
    // never holds more than a few screens of rows.
    mutable std::unordered_map<std::size_t, RowNote> m_notes;
};

} // namespace widgets
