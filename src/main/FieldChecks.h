#pragma once
// The current order's checks in the window: a field that would print wrongly or be
// refused gets a reddish background and the reasons as its tooltip, as soon as it loses
// focus or the current row changes. Nothing is refused: the order is stored all the same.

#include "main/Deliver.h"
#include "main/Layout.h"
#include "payments/OrderCheck.h"

#include <QObject>
#include <QPalette>
#include <vector>

class QWidget;

namespace widgets {
class DataSource;
class DBEdit;
} // namespace widgets

namespace mainwindow {

class FieldChecks : public QObject {
    Q_OBJECT
public:
    // Checks the fields of the payment order among `controls` (the window's bound controls,
    // boundControls), over the rows of `source`; a child of `window`.
    FieldChecks(QWidget& window, const std::vector<BoundControl>& controls,
                widgets::DataSource& source, Deliver deliver);

    // Checks the current order now (its typed text included) and marks its fields.
    void recheck();
    // Writes the model-97 control number the typed body calls for in front of it, into a
    // reference edit (the key F4, or the edit's context menu); only that edit's text goes to
    // the row. False when there is nothing to write (the reference is valid already).
    bool writeControlNumber(widgets::DBEdit* reference);

    // The background of a field with findings.
    static QColor findingColor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        payments::OrderField field;
        QWidget* widget;
        QPalette palette; // as the layout made it
    };
    void addCompleter();
    void addControlNumberAction(widgets::DBEdit* reference);
    void scheduleRecheck();
    // What a field without findings says of its value: the bank, the payment code's basis.
    QString information(payments::OrderField field, const QString& text) const;
    // A reference field whose model is 97, where the key writes a control number.
    bool referenceUnderModel97(payments::OrderField field) const;
    // The line edit of a field, if the field has one.
    widgets::DBEdit* edit(payments::OrderField field) const;
    bool isReference(const QObject* control) const;

    widgets::DataSource& m_source;
    Deliver m_deliver;
    std::vector<Control> m_controls;
    bool m_scheduled = false;
};

} // namespace mainwindow
