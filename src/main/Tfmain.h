#pragma once
// The main window: its components under their own names, and the handlers of its events.
// Behaviour lives in the modules the handlers call; this class wires them together.

#include "db/Connection.h"
#include "db/Query.h"
#include "main/Deliver.h"
#include "main/Dialogs.h"
#include "main/Scaling.h"
#include "orders/OrderList.h"
#include "print/QueryDataSet.h"
#include "report/Report.h"
#include "store/ConnectionSettings.h"
#include "widgets/DataSource.h"
#include "widgets/GuardedApplication.h"

#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace widgets {
class DBEdit;
class DBGrid;
class DBMemo;
} // namespace widgets

namespace mainwindow {

class FieldChecks;
class ListIndexLink;
class ListSearch;
class Panel;
class PartyCompletion;
class ReportPrinting;

// What the window needs from its surroundings; tests supply their own.
struct Services {
    Dialogs* dialogs = nullptr;
    ScreenMetrics screen;
    // Ends the program once control is back in the message loop.
    std::function<void()> requestTermination;
    // The report preview, the error box of report preparation and its progress window.
    report::PreviewPresenter* preview = nullptr;
    report::ErrorSink* reportErrors = nullptr;
    report::ProgressSink* reportProgress = nullptr;
};

class Tfmain : public QWidget {
    Q_OBJECT
public:
    explicit Tfmain(Services services, QWidget* parent = nullptr);
    ~Tfmain() override;

    // Components, under the names the rest of the program knows them by.
    db::Connection ZConnection1;
    db::Query ZQuery1{ZConnection1};
    // The plans and the walk of the order list ZQuery1 holds.
    orders::OrderList orderList{ZQuery1};
    widgets::DataSource DataSource1;
    // The report component (no template until a print button loads one) and its view of
    // the order list.
    report::Report frReport1;
    print::QueryDataSet frDBDataSet1{ZQuery1, QStringLiteral("frDBDataSet1")};

    Panel *Panel1, *Panel2, *Panel3, *Panel4, *Panel5, *Panel6;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8,
        *Button9;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
    widgets::DBGrid* DBGrid1;
    widgets::DBMemo *DBMemo1, *DBMemo2, *DBMemo3;
    widgets::DBEdit *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9,
        *DBEdit10, *DBEdit11, *DBEdit12;
    QFrame* Bevel1;

    // Event handlers.
    void FormCreate(QObject* sender);
    void Edit3Change(QObject* sender);
    void Button1Click(QObject* sender);
    void Button2Click(QObject* sender);
    void Button3Click(QObject* sender);
    void Button4Click(QObject* sender);
    void Button5Click(QObject* sender);
    void Button6Click(QObject* sender);
    void Button7Click(QObject* sender);
    void Button8Click(QObject* sender);
    void Button9Click(QObject* sender);
    void Panel1Click(QObject* sender);
    void Panel2Click(QObject* sender);
    void Panel3Click(QObject* sender);
    void Panel6Click(QObject* sender);

    // The hidden schema bootstrap.
    void crttalupex();

    // Runs a handler the way the event loop delivers an event: an error that leaves it
    // goes to the default error display, and the program goes on. A search of the list
    // that runs ends first: the handler sees the list of the filter.
    void deliver(const std::function<void()>& handler);
    // The same without waiting for the search: for the filter's keystrokes, which cancel it.
    void deliverAsTyped(const std::function<void()>& handler);

    const store::ConnectionSettings& connectionSettings() const { return m_settings; }
    // The current order's field marks (a child of the window).
    FieldChecks& fieldChecks() { return *m_fieldChecks; }
    // The parties of earlier orders offered in the name and account fields.
    PartyCompletion& partyCompletion() { return *m_partyCompletion; }
    // The print file of the list, or of only `rows` of it, with a stop window once it takes
    // a while; false when the user stopped it, the old file then kept.
    bool writePrintFile(const orders::RowWalk::Rows& rows = {});
    // The list's index, read beside the window.
    ListIndexLink& listIndex() { return *m_listIndex; }
    // The filter run beside the window while the list has no index.
    ListSearch& listSearch() { return *m_listSearch; }
    // Where the window's messages go, for the commands wired from other files.
    Dialogs& dialogs() const { return *m_services.dialogs; }

private:
    // deliver, for the helpers that run handlers of the window.
    Deliver handlerRunner();
    void bindMembers();
    // The filter the edits give, the range edits set to what it reads of them.
    orders::FilterTexts filterTexts();
    void wireEvents();
    // A print button's template sequence, over the whole list or only `rows` of it.
    void templateSequence(std::string_view templateName, const orders::RowWalk::Rows& rows = {});
    // What a print button (Button5 to Button8) does, for only `rows` of the list.
    void printRows(QPushButton* button, const std::vector<std::size_t>& rows);
    // The start-up's "Instaliraj server"; true when the folder is ready and a restart was
    // asked for.
    bool installServer();
    void showError(const std::exception& error);

    Services m_services;
    // While the window lives, an error that leaves any of its handlers without passing
    // through deliver is shown the same way.
    widgets::ErrorDisplay m_errorDisplay{[this](const std::exception& e) { showError(e); }};
    FieldChecks* m_fieldChecks = nullptr;
    PartyCompletion* m_partyCompletion = nullptr;
    ListIndexLink* m_listIndex = nullptr;
    ListSearch* m_listSearch = nullptr;
    store::ConnectionSettings m_settings;
    // Connections the bootstrap leaves attached; they go with the window.
    std::vector<std::unique_ptr<db::Connection>> m_bootstrapConnections;
};

} // namespace mainwindow
