#include "widgets/DBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>

namespace widgets {

namespace {
// Wide enough for the row indicator.
constexpr int IndicatorWidth = 20;

// A cell's editor takes no more characters than its column holds.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(const QueryTableModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            if (const int length = m_model.maxLength(index.column()); length > 0)
                line->setMaxLength(length);
        return editor;
    }

private:
    const QueryTableModel& m_model;
};
} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(new QueryTableModel(this)) {
    setModel(m_model);
    setItemDelegate(new CellDelegate(*m_model, this));
    setShowGrid(true);
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    // Equal, fixed row heights keep a long list cheap to lay out.
    QHeaderView* indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setFixedWidth(IndicatorWidth);
    indicator->setHighlightSections(false);

    // The current cell stays marked when the focus is elsewhere.
    QPalette look = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        look.setColor(QPalette::Inactive, role, look.color(QPalette::Active, role));
    setPalette(look);

    // A reopened query resets the model, which would forget widths and column order.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_headerState = horizontalHeader()->saveState(); });
    // The current cell is placed when the query reports its current row, not here.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_headerState.isEmpty())
            horizontalHeader()->restoreState(m_headerState);
    });
}

DBGrid::~DBGrid() {
    if (DataSource* source = dataSource())
        source->removeRecordUpdater(this);
}

QString DBGrid::deleteQuestion() {
    return QStringLiteral("Obrisati zapis?");
}

std::vector<std::size_t> DBGrid::selectedRows() const {
    std::vector<std::size_t> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(static_cast<std::size_t>(row));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void DBGrid::setDataSource(DataSource* source) {
    if (DataSource* old = dataSource()) {
        old->removeRecordUpdater(this);
        disconnect(old, nullptr, this, nullptr);
    }
    // The model hears of every change first, so rows exist before the grid follows.
    m_model->setDataSource(source);
    if (source) {
        source->addRecordUpdater(this);
        connect(source, &DataSource::currentChanged, this, &DBGrid::followQuery);
    }
    followQuery();
}

void DBGrid::setColumns(std::vector<GridColumn> columns) {
    m_headerState.clear();
    m_model->setColumns(std::move(columns));
    const auto& configured = m_model->columns();
    for (std::size_t i = 0; i < configured.size(); ++i)
        horizontalHeader()->resizeSection(static_cast<int>(i), configured[i].width);
}

void DBGrid::setDefaultRowHeight(int pixels) {
    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), pixels));
    rows->setDefaultSectionSize(pixels);
}

int DBGrid::defaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

db::Query* DBGrid::openQuery() const {
    DataSource* source = dataSource();
    db::Query* query = source ? source->query() : nullptr;
    return query && query->isOpen() ? query : nullptr;
}

bool DBGrid::guarded(const std::function<void(db::Query&)>& action) {
    db::Query* query = openQuery();
    if (!query || dataSource()->walkLocked())
        return false;
    try {
        action(*query);
        return true;
    } catch (const std::exception& error) {
        dataSource()->reportError(error);
        return false;
    }
}

void DBGrid::followQuery() {
    // During a change of rows the query has already announced where its current row goes.
    if (m_following || m_model->isChanging())
        return;
    m_model->syncRows();
    const db::Query* query = openQuery();
    const auto row = query ? query->currentRow() : std::nullopt;
    if (!row || static_cast<int>(*row) >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : horizontalHeader()->logicalIndex(0);
    const QModelIndex target = m_model->index(static_cast<int>(*row), column);
    if (current.row() != target.row()) {
        QScopedValueRollback guard(m_following, true);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    }
    scrollTo(target);
}

void DBGrid::returnTo(const QModelIndex& index) {
    // Later, once the mouse or key event that moved the grid has finished selecting.
    m_returnTo = index;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_returnTo.isValid()) {
                QScopedValueRollback guard(m_following, true);
                selectionModel()->setCurrentIndex(m_returnTo, QItemSelectionModel::ClearAndSelect);
            }
            m_returnTo = QPersistentModelIndex();
            followQuery();
        },
        Qt::QueuedConnection);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    m_editorRefused = false;
    QTableView::currentChanged(current, previous); // commits an open editor
    // The view moves its current cell itself while rows come and go; the query's own
    // current row follows after the change.
    if (m_following || m_model->isChanging())
        return;
    if (m_editorRefused) {
        // The cell's text did not convert: stay with the editor.
        m_editorRefused = false;
        returnTo(previous);
        return;
    }
    if (!current.isValid() || !openQuery() ||
        openQuery()->currentRow() == static_cast<std::size_t>(current.row()))
        return;
    const QPersistentModelIndex back(previous);
    const bool moved =
        guarded([&current](db::Query& q) { q.moveTo(static_cast<std::size_t>(current.row())); });
    // Moving posts the row being edited; when that fails the grid stays on it.
    if (!moved)
        returnTo(back);
    else
        followQuery();
}

void DBGrid::commitData(QWidget* editor) {
    QTableView::commitData(editor);
    m_editorRefused = m_model->lastWriteFailed();
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (m_editorRefused) {
        editor->setFocus();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTableView::edit(index, trigger, event))
        return false;
    // An open cell editor puts the row into edit state, as the indicator then shows.
    db::Query* query = openQuery();
    if (query && query->state() == db::QueryState::Browse &&
        query->currentRow() == static_cast<std::size_t>(index.row())) {
        if (!guarded([](db::Query& q) { q.edit(); })) {
            if (QWidget* editor = indexWidget(index))
                QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return false;
        }
    }
    return true;
}

void DBGrid::updateRecord() {
    // Called at the start of a post: text still in a cell editor belongs to the row.
    const QModelIndex index = currentIndex();
    QWidget* editor = index.isValid() ? indexWidget(index) : nullptr;
    if (!editor)
        return;
    const QMetaProperty property = editor->metaObject()->userProperty();
    m_model->writeCell(index, editor->property(property.name()).toString());
}

void DBGrid::appendFromLastRow() {
    const db::Query* query = openQuery();
    if (!query)
        return;
    // A blank new row is not followed by another one.
    if (query->state() == db::QueryState::Insert && !query->modified())
        return;
    guarded([](db::Query& q) { q.append(); });
}

void DBGrid::deleteCurrentRow() {
    const db::Query* query = openQuery();
    if (!query || (!query->currentRow() && query->state() != db::QueryState::Insert))
        return;
    if (!m_confirmDelete || !m_confirmDelete(deleteQuestion()))
        return;
    guarded([](db::Query& q) { q.remove(); });
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    const db::Query* query = openQuery();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (query && modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Insert:
            guarded([](db::Query& q) { q.insert(); });
            event->accept();
            return;
        case Qt::Key_Down:
            if (currentIndex().row() + 1 >= m_model->rowCount()) {
                if (m_model->canFetchMore({}))
                    m_model->fetchMore({});
                else {
                    appendFromLastRow();
                    event->accept();
                    return;
                }
            }
            break;
        case Qt::Key_Escape:
            if (query->state() == db::QueryState::Edit ||
                query->state() == db::QueryState::Insert) {
                guarded([](db::Query& q) { q.cancel(); });
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    if (query && modifiers == Qt::ControlModifier && event->key() == Qt::Key_Delete) {
        deleteCurrentRow();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace widgets
