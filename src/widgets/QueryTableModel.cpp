/*
 * Turns a query's fetched rows into a Qt table model, driven by the signals of the data source.
 * m_rowCount is the model's own count, changed only between Qt's begin and end calls, so it can
 * lag behind the query until syncRows appends the missing rows. A single inserted or removed row
 * arrives as a pair of signals, and m_change carries the first half over to the second. Edits pass
 * from setData through writeCell to the query, and their errors go to the data source. Row notes
 * are cached by row number, so they must be dropped whenever rows shift.
 */
#include "widgets/QueryTableModel.h"

#include "db/DatabaseError.h"
#include "text/Formats.h"

#include <QScopedValueRollback>
#include <variant>

namespace widgets {

namespace {

// Notes kept at most: a few screens of rows.
constexpr std::size_t kKeptNotes = 512;

int toInt(std::size_t n) {
    return static_cast<int>(n);
}

bool isNumeric(db::FieldType type) {
    return type == db::FieldType::Integer || type == db::FieldType::Numeric ||
           type == db::FieldType::Float;
}

// The format applies to decimals, integers and floats only. Other values, and every value when the
// format is empty, fall through to the plain text of valueToText.
QString displayText(const db::Value& value, const QString& format) {
    if (!format.isEmpty()) {
        const std::string pattern = format.toStdString();
        if (const auto* d = std::get_if<db::Decimal>(&value))
            return QString::fromStdString(text::formatFloat(pattern, *d));
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return QString::fromStdString(text::formatFloat(pattern, db::Decimal{*i, 0}));
        if (const auto* f = std::get_if<double>(&value))
            return QString::fromStdString(text::formatFloat(pattern, *f));
    }
    return QString::fromStdString(db::valueToText(value));
}

} // namespace

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QString QueryTableModel::browseIndicator() {
    return QString(QChar(0x25B6));
}
QString QueryTableModel::editIndicator() {
    return QStringLiteral("I");
}
QString QueryTableModel::insertIndicator() {
    return QStringLiteral("*");
}

void QueryTableModel::setDataSource(DataSource* source) {
    if (source == m_source)
        return;
    // Without this the old source's signals would keep changing the rows of the new one.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &DataSource::reset, this, &QueryTableModel::onReset);
        // The signal's first and count are dropped: syncRows compares the totals itself, so a
        // repeated or late signal does no harm.
        connect(m_source, &DataSource::rowsFetched, this, &QueryTableModel::syncRows);
        connect(m_source, &DataSource::rowAboutToBeInserted, this,
                &QueryTableModel::onRowAboutToBeInserted);
        connect(m_source, &DataSource::rowInserted, this, &QueryTableModel::onRowInserted);
        connect(m_source, &DataSource::rowAboutToBeRemoved, this,
                &QueryTableModel::onRowAboutToBeRemoved);
        connect(m_source, &DataSource::rowRemoved, this, &QueryTableModel::onRowRemoved);
        connect(m_source, &DataSource::rowChanged, this, &QueryTableModel::onRowChanged);
        connect(m_source, &DataSource::currentChanged, this, &QueryTableModel::onIndicatorChanged);
        connect(m_source, &DataSource::stateChanged, this, &QueryTableModel::onIndicatorChanged);
    }
    // Runs for a null source too, which empties the model.
    onReset();
}

void QueryTableModel::setRowNotes(RowNotes notes, QColor background) {
    m_rowNotes = std::move(notes);
    m_noteBackground = background;
    forgetNotes();
    // An empty model has no valid section range to announce: the last section would be -1.
    if (m_rowCount > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rowCount - 1);
}

void QueryTableModel::forgetNotes() {
    m_notes.clear();
}

// Asks the callback once per row and keeps the answer. The returned reference holds only until
// that note is erased or the cache is cleared, so read it at once and don't store it.
const RowNote& QueryTableModel::rowNote(std::size_t row) const {
    static const RowNote kNone;
    const db::Query* query = openQuery();
    if (!m_rowNotes || !query || row >= query->fetchedCount())
        return kNone;
    if (const auto known = m_notes.find(row); known != m_notes.end())
        return known->second;
    // A full cache is emptied as a whole rather than trimmed: with 512 notes held, the next
    // unknown row clears them and becomes the only entry.
    if (m_notes.size() >= kKeptNotes)
        m_notes.clear();
    return m_notes.emplace(row, m_rowNotes(*query, row)).first->second;
}

void QueryTableModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    // Must stand inside the reset, because the number of columns may change here.
    resolveFields();
    endResetModel();
}

db::Query* QueryTableModel::openQuery() const {
    db::Query* query = m_source ? m_source->query() : nullptr;
    return query && query->isOpen() ? query : nullptr;
}

// Maps each model column to a query field. It must run again whenever the columns or the open
// query change, since field indexes belong to one opened query.
void QueryTableModel::resolveFields() {
    m_fields.clear();
    const db::Query* query = openQuery();
    if (m_columns.empty()) {
        for (std::size_t i = 0; query && i < query->fieldCount(); ++i)
            m_fields.emplace_back(i);
        return;
    }
    // A name the query lacks still takes a slot, so m_fields stays parallel to m_columns: if the
    // second of three names is unknown, the result is index, nullopt, index.
    for (const GridColumn& column : m_columns)
        m_fields.push_back(query ? query->findField(column.fieldName.toStdString()) : std::nullopt);
}

std::optional<std::size_t> QueryTableModel::fieldOf(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= m_fields.size())
        return std::nullopt;
    return m_fields[static_cast<std::size_t>(column)];
}

// The caller must have checked that the query is open and the row fetched; m_source is
// dereferenced here without a test.
db::Value QueryTableModel::cellValue(std::size_t row, std::size_t field) const {
    const db::Query* query = m_source->query();
    // The current row may be in the middle of an edit: show what is being typed.
    try {
        if (query->currentRow() == row)
            return query->value(field);
        return query->valueAt(row, field);
    } catch (const db::DatabaseError&) {
        // A list read by key reads rows as they are painted; a paint has no one to tell,
        // so the cell stays empty and the next action on the list reports the failure.
        return {};
    }
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Configured columns remain while the query is closed; columns derived from the query's fields
    // vanish with it.
    return m_columns.empty() ? toInt(m_fields.size()) : toInt(m_columns.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)
        return {};
    const db::Query* query = openQuery();
    const auto field = fieldOf(index.column());
    // The row is checked against the query, not m_rowCount: while a removal is being completed the
    // query already holds one row fewer than the model.
    if (!query || !field || static_cast<std::size_t>(index.row()) >= query->fetchedCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::TextAlignmentRole) {
        const auto horizontal =
            isNumeric(query->field(*field).type) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(Qt::Alignment(horizontal | Qt::AlignVCenter));
    }
    const db::Value value = cellValue(row, *field);
    // The editor gets the text without the display format; writeCell compares against this same
    // text to detect a change.
    if (role == Qt::EditRole)
        return QString::fromStdString(db::valueToText(value));
    const std::size_t column = static_cast<std::size_t>(index.column());
    return displayText(value,
                       column < m_columns.size() ? m_columns[column].displayFormat : QString());
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole || section < 0 || section >= columnCount())
            return {};
        const auto column = static_cast<std::size_t>(section);
        if (column < m_columns.size())
            return m_columns[column].title;
        // Without configured columns, resolveFields maps column i to field i, so the section
        // serves as the field index.
        const db::Query* query = openQuery();
        return query ? QString::fromStdString(query->field(column).name) : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (section < 0 || section >= m_rowCount)
        return {};
    const auto row = static_cast<std::size_t>(section);
    if (role == Qt::ToolTipRole || role == Qt::BackgroundRole) {
        const RowNote& note = rowNote(row);
        if (note.mark.isEmpty())
            return {};
        return role == Qt::ToolTipRole ? QVariant(note.reasons) : QVariant(m_noteBackground);
    }
    if (role != Qt::DisplayRole)
        return {};
    const db::Query* query = openQuery();
    // The current row shows its state sign instead of its note's mark; the note's tooltip and
    // background, answered above, still apply to it.
    if (!query || !query->currentRow() || query->currentRow() != row)
        return rowNote(row).mark;
    switch (query->state()) {
    case db::QueryState::Edit:
        return editIndicator();
    case db::QueryState::Insert:
        return insertIndicator();
    default:
        return browseIndicator();
    }
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && fieldOf(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

// Gives 0 for no limit: a column without a field, a closed query or a field that is not text.
int QueryTableModel::maxLength(int column) const {
    const db::Query* query = openQuery();
    const auto field = fieldOf(column);
    if (!query || !field)
        return 0;
    const db::FieldInfo& info = query->field(*field);
    return info.type == db::FieldType::Text ? info.length : 0;
}

// Lets conversion errors from the query through. setData catches and reports them, while
// DBGrid::updateRecord passes them on to whoever started the post.
bool QueryTableModel::writeCell(const QModelIndex& index, const QString& text) {
    db::Query* query = openQuery();
    const auto field = fieldOf(index.column());
    // Only the current row is ever edited; a stale editor of another row writes nothing.
    if (!query || !field || query->currentRow() != static_cast<std::size_t>(index.row()))
        return false;
    if (data(index, Qt::EditRole).toString() == text)
        return true; // leaving a cell unchanged must not start an edit
    query->setText(*field, text.toStdString());
    return true;
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Cleared first because DBGrid::commitData reads it afterwards to decide whether the editor
    // stays open. Only a thrown error sets it; a write refused for a stale row does not.
    m_lastWriteFailed = false;
    if (role != Qt::EditRole || !index.isValid() || index.model() != this)
        return false;
    try {
        return writeCell(index, value.toString());
    } catch (const std::exception& error) {
        m_lastWriteFailed = true;
        m_source->reportError(error);
        return false;
    }
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const {
    const db::Query* query = openQuery();
    return !parent.isValid() && query && !query->allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex& parent) {
    db::Query* query = openQuery();
    if (parent.isValid() || !query)
        return;
    try {
        // FirstBatch is requested as long as fewer than FetchBatch rows are held, FetchBatch from
        // then on.
        query->fetchMore(query->fetchedCount() < FetchBatch ? FirstBatch : FetchBatch);
    } catch (const std::exception& error) {
        m_source->reportError(error);
    }
    // Also runs after an error, so rows that arrived before it are shown. If the rowsFetched
    // signal has already added them, this does nothing.
    syncRows();
}

// Only ever grows the model, at its end: with 50 rows shown and 80 fetched, rows 50 to 79 are
// inserted. Shrinking is left to a removal or a reset.
void QueryTableModel::syncRows() {
    const db::Query* query = openQuery();
    const int known = query ? toInt(query->fetchedCount()) : 0;
    if (known <= m_rowCount)
        return;
    beginInsertRows({}, m_rowCount, known - 1);
    m_rowCount = known;
    endInsertRows();
}

void QueryTableModel::onReset() {
    const QScopedValueRollback resetting(m_resetting, true);
    forgetNotes();
    beginResetModel();
    resolveFields();
    const db::Query* query = openQuery();
    m_rowCount = query ? toInt(query->fetchedCount()) : 0;
    // The old number means nothing among the new rows; -1 keeps onIndicatorChanged from announcing
    // it.
    m_indicatorRow = -1;
    endResetModel();
    onIndicatorChanged();
}

void QueryTableModel::onRowAboutToBeInserted(std::size_t row) {
    forgetNotes(); // the rows below move
    const int at = toInt(row);
    const db::Query* query = openQuery();
    // Only a model that shows every row the query holds takes the row in at its place;
    // one behind the query takes it in with the rest (syncRows).
    if (!query || at > m_rowCount || m_rowCount != toInt(query->fetchedCount()))
        return;
    // Set before beginInsertRows signals the views and cleared after endInsertRows has, so that
    // both signals fall within the change.
    m_change = Change::Inserting;
    beginInsertRows({}, at, at);
}

void QueryTableModel::onRowInserted(std::size_t /*row*/) {
    // The first half was skipped because the model was behind. With 50 of 80 rows shown, the query
    // now holds 81 and syncRows adds rows 50 to 80.
    if (m_change != Change::Inserting) {
        syncRows();
        return;
    }
    ++m_rowCount;
    endInsertRows();
    m_change = Change::None;
}

void QueryTableModel::onRowAboutToBeRemoved(std::size_t row) {
    forgetNotes();
    const int at = toInt(row);
    // A row the model has not shown yet needs no removal; m_change stays unset and onRowRemoved
    // then leaves the count alone.
    if (at >= m_rowCount)
        return;
    // After the removal this number belongs to another row or to none.
    if (m_indicatorRow == at)
        m_indicatorRow = -1;
    m_change = Change::Removing;
    beginRemoveRows({}, at, at);
}

void QueryTableModel::onRowRemoved(std::size_t /*row*/) {
    if (m_change != Change::Removing)
        return;
    --m_rowCount;
    endRemoveRows();
    m_change = Change::None;
}

void QueryTableModel::onRowChanged(std::size_t row) {
    const int at = toInt(row);
    m_notes.erase(row);
    // With no columns the last index would be invalid, so only the header is announced.
    if (at < m_rowCount && columnCount() > 0)
        Q_EMIT dataChanged(index(at, 0), index(at, columnCount() - 1));
    if (at < m_rowCount)
        Q_EMIT headerDataChanged(Qt::Vertical, at, at);
}

// Repaints the row header that loses the sign and the one that gains it: moving from row 3 to row
// 7 announces both.
void QueryTableModel::onIndicatorChanged() {
    const db::Query* query = openQuery();
    const auto current = query ? query->currentRow() : std::nullopt;
    // A current row the model does not show yet counts as none.
    const int row = current && toInt(*current) < m_rowCount ? toInt(*current) : -1;
    if (m_indicatorRow >= 0 && m_indicatorRow < m_rowCount && m_indicatorRow != row)
        Q_EMIT headerDataChanged(Qt::Vertical, m_indicatorRow, m_indicatorRow);
    m_indicatorRow = row;
    // Announced even when the row is the same, since a change from browsing to editing alters the
    // sign in place.
    if (row >= 0)
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

} // namespace widgets
