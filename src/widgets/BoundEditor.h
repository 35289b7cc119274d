#pragma once

#include "widgets/FieldDataLink.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace widgets {

// What a bound edit and a bound memo share: the link to one column of the current row,
// read-only until there is a row, Escape throwing away typed text, typed text handed over
// when the control loses focus, and no more characters than the column holds. `Editor` is the Qt
// editor it extends.
template <class Editor> class BoundEditor : public Editor, protected BoundControl {
public:
    explicit BoundEditor(QWidget* parent) : Editor(parent), m_link(*this) {
        this->setReadOnly(true);
    }

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    // Hands the typed text to the column now, as leaving the control does; conversion
    // errors propagate.
    void handOver() { m_link.updateRecord(); }
    // A list of offers shown under the control: while it is open, Escape and Return are its
    // (to close it, to choose), not the control's.
    void setOffersPopup(QWidget* popup) { m_offersPopup = popup; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (m_offersPopup && m_offersPopup->isVisible() &&
            (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
             event->key() == Qt::Key_Enter)) {
            event->ignore();
            return;
        }
        if (event->key() == Qt::Key_Escape && m_link.isModified()) {
            m_link.revert();
            reverted();
            event->accept();
            return;
        }
        Editor::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        m_link.tryUpdateRecord();
        Editor::focusOutEvent(event);
    }
    void setEditable(bool editable) override { this->setReadOnly(!editable); }
    // After Escape has shown the column's text again.
    virtual void reverted() {}

    FieldDataLink m_link;
    QPointer<QWidget> m_offersPopup;
};

} // namespace widgets
