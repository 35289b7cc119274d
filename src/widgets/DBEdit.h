#pragma once

#include "widgets/BoundEditor.h"

#include <QLineEdit>

namespace widgets {

// A line edit bound to one column of its data source's current row.
class DBEdit : public BoundEditor<QLineEdit> {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    // Replaces the text as the user's own typing would: the column takes it when the edit
    // hands its text over (on leaving it, or DataSource::updateRecord).
    void enterText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString controlText() const override { return text(); }
    void showText(const QString& text) override;
    void limitLength(int characters) override;
    void reverted() override { selectAll(); }
};

} // namespace widgets
