#include "widgets/DBEdit.h"

#include <QAbstractItemView>
#include <QCompleter>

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

void DBEdit::limitLength(int characters) {
    // QLineEdit's own "no limit".
    constexpr int kUnlimited = 32767;
    setMaxLength(characters > 0 ? characters : kUnlimited);
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    // With the completion list open, Escape is the list's: left unaccepted, the completer
    // closes the list and the typed text stays.
    if (event->key() == Qt::Key_Escape && completer() && completer()->popup()->isVisible()) {
        event->ignore();
        return;
    }
    BoundEditor::keyPressEvent(event);
}

} // namespace widgets
