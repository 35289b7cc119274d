#pragma once
// The parties of earlier orders offered while typing: two letters of the payer's or the
// payee's name, or the start of an account, open a list of the parties the database knows
// (orders/Parties.h); choosing one fills the fields as typing would, and the order is stored
// only when the user confirms it. Without the schema's parties objects nothing is offered.

#include "main/Deliver.h"
#include "main/Layout.h"
#include "orders/Parties.h"

#include <QObject>
#include <array>
#include <optional>
#include <vector>

class QCompleter;
class QStandardItemModel;

namespace db {
class Connection;
}
namespace widgets {
class DataSource;
class DBEdit;
class DBMemo;
} // namespace widgets

namespace mainwindow {

class PartyCompletion : public QObject {
    Q_OBJECT
public:
    // Offers parties in the name and account fields among `controls` (boundControls),
    // looked up over `connection`; a child of `window`.
    PartyCompletion(QWidget& window, const std::vector<BoundControl>& controls,
                    widgets::DataSource& source, db::Connection& connection, Deliver deliver);

    // The list of offers of a name field (`account` false) or of an account field.
    QCompleter* offers(orders::PartySide side, bool account) const;
    // Fills the current order from `party` as choosing it in a list does: the name and the
    // account, and for a payee the model, the code and the purpose of its latest order, and
    // the reference when its references do not change.
    void fill(orders::PartySide side, const orders::Party& party);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        orders::PartySide side;
        bool account = false;
        QWidget* widget = nullptr;
        QCompleter* completer = nullptr;
        QStandardItemModel* model = nullptr;
        std::vector<orders::Party> found;
        bool typed = false; // a key was pressed in it since the last lookup
    };
    void attach(Field& field);
    void lookUp(Field& field);
    bool available(const Field& field);
    widgets::DBEdit* edit(orders::Column column) const;
    widgets::DBMemo* memo(orders::Column column) const;

    const std::vector<BoundControl> m_controls;
    db::Connection& m_connection;
    Deliver m_deliver;
    std::array<Field, 4> m_fields;
    std::optional<orders::PartyObjects> m_objects; // looked up again when the list reopens
    bool m_filling = false;
};

} // namespace mainwindow
