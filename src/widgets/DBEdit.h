#pragma once

#include "widgets/FieldDataLink.h"

#include <QLineEdit>

namespace widgets {

// A line edit bound to one column of its data source's current row.
class DBEdit : public QLineEdit, private BoundControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString controlText() const override { return text(); }
    void showText(const QString& text) override;
    void setEditable(bool editable) override { setReadOnly(!editable); }

    FieldDataLink m_link;
};

} // namespace widgets
