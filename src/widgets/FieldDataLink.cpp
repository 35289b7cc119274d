/*
 * Keeps one control and one column of the current row in step, with m_modified telling which side
 * holds the newer text. While it is false, signals from the data source lead to refresh, which
 * copies the column into the control. The first user change puts the query into edit state and
 * sets the flag; updateRecord then copies the other way and clears it.
 */
#include "widgets/FieldDataLink.h"

#include <QScopedValueRollback>

namespace widgets {

FieldDataLink::FieldDataLink(BoundControl& control, QObject* parent)
    : QObject(parent), m_control(control) {}

FieldDataLink::~FieldDataLink() {
    // m_source is a QPointer, so it is null here if the data source was destroyed first.
    if (m_source)
        m_source->removeRecordUpdater(this);
}

void FieldDataLink::setDataSource(DataSource* source) {
    if (source == m_source)
        return;
    if (m_source) {
        m_source->removeRecordUpdater(this);
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (m_source) {
        m_source->addRecordUpdater(this);
        connect(m_source, &DataSource::reset, this, &FieldDataLink::refresh);
        connect(m_source, &DataSource::currentChanged, this, &FieldDataLink::refresh);
        connect(m_source, &DataSource::rowChanged, this, &FieldDataLink::onRowChanged);
        connect(m_source, &DataSource::stateChanged, this, &FieldDataLink::onStateChanged);
    }
    refresh();
}

void FieldDataLink::setFieldName(const QString& name) {
    m_fieldName = name;
    refresh();
}

std::optional<std::size_t> FieldDataLink::fieldIndex() const {
    if (!m_source || !m_source->query() || !m_source->query()->isOpen())
        return std::nullopt;
    return m_source->query()->findField(m_fieldName.toStdString());
}

void FieldDataLink::refresh() {
    // Set while userEdited calls the query's edit, whose signals would otherwise overwrite the
    // typed text with the column's old value.
    if (m_startingEdit)
        return;
    m_modified = false;
    const auto index = fieldIndex();
    m_control.setEditable(index.has_value());
    const db::FieldInfo* field = index ? &m_source->query()->field(*index) : nullptr;
    m_control.limitLength(field && field->type == db::FieldType::Text ? field->length : 0);
    m_control.showText(index ? QString::fromStdString(m_source->query()->text(*index)) : QString());
}

void FieldDataLink::onRowChanged(std::size_t row) {
    const db::Query* query = m_source->query();
    // Pending text wins over a change to the row made elsewhere.
    if (!m_modified && query && query->currentRow() == row)
        refresh();
}

void FieldDataLink::onStateChanged() {
    // Back in browse state the row was posted or cancelled: show what it holds now.
    const db::Query* query = m_source->query();
    if (!query || query->state() == db::QueryState::Browse ||
        query->state() == db::QueryState::Inactive)
        refresh();
}

void FieldDataLink::userEdited() {
    if (m_modified)
        return;
    db::Query* query = m_source ? m_source->query() : nullptr;
    if (!query || !fieldIndex())
        return;
    try {
        // Typing into an empty list starts its first row (the query's edit does that);
        // the text typed so far must survive the refresh that follows.
        QScopedValueRollback guard(m_startingEdit, true);
        query->edit();
    } catch (const std::exception& error) {
        // The guard was already undone when the exception left the try block, so this refresh does
        // run and puts the column's text back before the error handler is called.
        refresh();
        m_source->reportError(error);
        return;
    }
    m_modified = true;
}

void FieldDataLink::revert() {
    refresh();
}

void FieldDataLink::updateRecord() {
    if (!m_modified)
        return;
    const auto index = fieldIndex();
    if (!index)
        return;
    // If the conversion throws, the next line is skipped and m_modified stays true, so the text
    // remains pending. The flag is also still set during the call, which keeps onRowChanged from
    // refreshing the control halfway.
    m_source->query()->setText(*index, m_control.controlText().toStdString());
    m_modified = false;
}

void FieldDataLink::tryUpdateRecord() {
    if (!m_modified)
        return;
    try {
        updateRecord();
    } catch (const std::exception&) {
        // Deliberately quiet: the text stays pending and the post reports the error.
    }
}

} // namespace widgets
