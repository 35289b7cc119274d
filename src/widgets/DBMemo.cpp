#include "widgets/DBMemo.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace widgets {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link(*this) {
    setReadOnly(true);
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
    if (!m_showing)
        m_link.userEdited();
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_link.isModified()) {
        m_link.revert();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    m_link.tryUpdateRecord();
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace widgets
