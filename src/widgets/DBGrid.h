#pragma once

#include "widgets/QueryTableModel.h"

#include <QByteArray>
#include <QPersistentModelIndex>
#include <QTableView>
#include <functional>
#include <vector>

namespace widgets {

// A data grid over a data source: one current row shared with the query and every other
// control bound to it. Moving in the grid moves the query, and moves of the query (by
// code, by a locate) move the grid's current cell into view.
//
// Keys beyond the table view's: Insert inserts a row before the current one; Down on the
// last row appends one (a new row left unchanged is dropped when the user moves away);
// Ctrl+Delete deletes the current row after the delete confirmation agrees; Escape
// cancels the edit of the current row. Errors from the query never leave an event
// handler: they go to the data source's error handler and the grid stays where it was.
class DBGrid : public QTableView, private RecordUpdater {
    Q_OBJECT
public:
    // Asked before a row is deleted; true deletes. Without one, no row is deleted.
    using ConfirmDelete = std::function<bool(const QString& question)>;

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_model->dataSource(); }
    // Titles, bound fields, widths and display formats; the user may resize and move them.
    void setColumns(std::vector<GridColumn> columns);
    void setDefaultRowHeight(int pixels);
    int defaultRowHeight() const;
    void setConfirmDelete(ConfirmDelete confirm) { m_confirmDelete = std::move(confirm); }
    static QString deleteQuestion();

    QueryTableModel* queryModel() const { return m_model; }
    // The rows with a selected cell (Ctrl and Shift add to the selection), ascending.
    std::vector<std::size_t> selectedRows() const;
    // Whether a cell's editor is open, with text the query may not have yet.
    bool editorOpen() const { return state() == EditingState; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    db::Query* openQuery() const;
    // Runs a query action from an event handler; false when it failed (and was reported).
    bool guarded(const std::function<void(db::Query&)>& action);
    void followQuery();
    void returnTo(const QModelIndex& index);
    void appendFromLastRow();
    void deleteCurrentRow();
    void updateRecord() override;

    QueryTableModel* m_model;
    ConfirmDelete m_confirmDelete;
    bool m_following = false; // the grid is being moved to where the query is
    bool m_editorRefused = false;
    QPersistentModelIndex m_returnTo;
    QByteArray m_headerState;
};

} // namespace widgets
