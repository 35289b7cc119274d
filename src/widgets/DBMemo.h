#pragma once

#include "widgets/BoundEditor.h"

#include <QPlainTextEdit>

namespace widgets {

// A plain-text memo bound to one column of its data source's current row. Line breaks
// the user types reach the column as CR LF (and count as two of its characters); a text
// the user leaves alone is never rewritten, whatever line breaks it holds.
class DBMemo : public BoundEditor<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

private:
    QString controlText() const override;
    void showText(const QString& text) override;
    void limitLength(int characters) override { m_maxLength = characters; }
    void onTextChanged();
    // Removes what the column cannot take from the text just typed or pasted.
    void cutToLength();

    bool m_showing = false;
    int m_maxLength = 0;
};

} // namespace widgets
