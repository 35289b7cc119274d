#include "widgets/DBMemo.h"

#include <QScopedValueRollback>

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
    if (!m_showing)
        m_link.userEdited();
}

} // namespace widgets
