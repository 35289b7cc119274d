#include "widgets/DBMemo.h"

#include <QScopedValueRollback>
#include <QTextCursor>

namespace widgets {

DBMemo::DBMemo(QWidget* parent) : BoundEditor(parent) {
    // Tab moves on to the next control, as in the other bound fields.
    setTabChangesFocus(true);
    // Tied to the link's lifetime: the base class may still signal while it is torn down.
    connect(this, &QPlainTextEdit::textChanged, &m_link, [this] { onTextChanged(); });
}

QString DBMemo::controlText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void DBMemo::showText(const QString& text) {
    // Showing the same text again would reset the cursor for nothing.
    if (controlText() == text)
        return;
    QScopedValueRollback guard(m_showing, true);
    setPlainText(text);
}

void DBMemo::onTextChanged() {
    if (m_showing)
        return;
    cutToLength();
    m_link.userEdited();
}

void DBMemo::cutToLength() {
    if (m_maxLength <= 0)
        return;
    qsizetype excess = controlText().size() - m_maxLength;
    if (excess <= 0)
        return;
    // The characters just typed or pasted stand before the cursor: those go, from the
    // cursor back, a line break counting as the two characters it takes in the column.
    const QString plain = toPlainText();
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    int start = end;
    while (excess > 0 && start > 0) {
        --start;
        excess -= plain[start] == u'\n' ? 2 : 1;
    }
    QScopedValueRollback guard(m_showing, true);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

} // namespace widgets
