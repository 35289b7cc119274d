#pragma once

#include "widgets/BoundEditor.h"

#include <QLineEdit>

namespace widgets {

// A line edit bound to one column of its data source's current row.
class DBEdit : public BoundEditor<QLineEdit> {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

private:
    QString controlText() const override { return text(); }
    void showText(const QString& text) override;
    void reverted() override { selectAll(); }
};

} // namespace widgets
