#include "widgets/DBEdit.h"

#include <QKeyEvent>

namespace widgets {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), m_link(*this) {
    setReadOnly(true);
    // textEdited fires for the user's changes only, never for setText.
    connect(this, &QLineEdit::textEdited, &m_link, &FieldDataLink::userEdited);
}

void DBEdit::showText(const QString& text) {
    if (text == this->text())
        return;
    setText(text);
    setCursorPosition(0);
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_link.isModified()) {
        m_link.revert();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    m_link.tryUpdateRecord();
    QLineEdit::focusOutEvent(event);
}

} // namespace widgets
