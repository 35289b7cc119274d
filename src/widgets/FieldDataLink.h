#pragma once

#include "widgets/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace widgets {

// What a bound control offers its link: its text and whether the user may type.
class BoundControl {
public:
    virtual ~BoundControl() = default;
    // The text as the column should receive it.
    virtual QString controlText() const = 0;
    // Shows the column's text; must not count as a user edit.
    virtual void showText(const QString& text) = 0;
    virtual void setEditable(bool editable) = 0;
    // The most characters the user may type, as the column holds them; 0: no limit.
    virtual void limitLength(int characters) = 0;
};

// The shared half of a bound edit or memo: shows one column of the current row, turns the
// user's first change into edit state, and hands the typed text to the column before the
// row is posted. Text the user has typed survives refreshes until it is handed over, the
// row is cancelled or another row becomes current. The control takes no more characters
// than a text column holds.
class FieldDataLink final : public QObject, public RecordUpdater {
    Q_OBJECT
public:
    explicit FieldDataLink(BoundControl& control, QObject* parent = nullptr);
    ~FieldDataLink() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    // Column name, matched ignoring letter case.
    void setFieldName(const QString& name);
    QString fieldName() const { return m_fieldName; }

    // The control reports a change the user made.
    void userEdited();
    // Throws away typed text and shows the column again; the row keeps its state.
    void revert();
    bool isModified() const { return m_modified; }
    // Hands typed text over early (the control loses focus) so other controls show it; a
    // text that does not convert stays pending and the post reports it.
    void tryUpdateRecord();

    void updateRecord() override;

private:
    std::optional<std::size_t> fieldIndex() const;
    void refresh();
    void onRowChanged(std::size_t row);
    void onStateChanged();

    BoundControl& m_control;
    QPointer<DataSource> m_source;
    QString m_fieldName;
    bool m_modified = false;
    bool m_startingEdit = false;
};

} // namespace widgets
