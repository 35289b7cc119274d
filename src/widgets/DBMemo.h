#pragma once

#include "widgets/FieldDataLink.h"

#include <QPlainTextEdit>

namespace widgets {

// A plain-text memo bound to one column of its data source's current row. Line breaks
// the user types reach the column as CR LF; a text the user leaves alone is never
// rewritten, whatever line breaks it holds.
class DBMemo : public QPlainTextEdit, private BoundControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString controlText() const override;
    void showText(const QString& text) override;
    void setEditable(bool editable) override { setReadOnly(!editable); }
    void onTextChanged();

    FieldDataLink m_link;
    bool m_showing = false;
};

} // namespace widgets
