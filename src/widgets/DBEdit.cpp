#include "widgets/DBEdit.h"

namespace widgets {

DBEdit::DBEdit(QWidget* parent) : BoundEditor(parent) {
    // textEdited fires for the user's changes only, never for setText.
    connect(this, &QLineEdit::textEdited, &m_link, &FieldDataLink::userEdited);
}

void DBEdit::enterText(const QString& text) {
    if (isReadOnly())
        return;
    setText(text);
    m_link.userEdited();
}

void DBEdit::showText(const QString& text) {
    if (text == this->text())
        return;
    setText(text);
    setCursorPosition(0);
}

} // namespace widgets
