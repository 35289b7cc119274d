/*
 * Assembles the order window and runs its event handlers. The constructor prepares the connection,
 * query and data source, has the controls built, binds and wires them, and then runs FormCreate,
 * which loads the settings, probes the database and opens the list. Clicks pass through deliver,
 * which settles a running list search first; filter keystrokes pass through deliverAsTyped, which
 * does not wait; both turn an exception into an error dialog. Handlers and helpers share
 * orderList, ZQuery1 and m_settings. Printing narrows frDBDataSet1 to the chosen rows for one run
 * and then gives it the whole list back.
 */
#include "main/Tfmain.h"

#include "main/FieldChecks.h"
#include "main/GridMenu.h"
#include "main/Help.h"
#include "main/Layout.h"
#include "main/ListIndexLink.h"
#include "main/ListSearch.h"
#include "main/Maker.h"
#include "main/Panel.h"
#include "main/PartyCompletion.h"
#include "main/QrDrop.h"
#include "main/RestoreDeleted.h"
#include "main/RowFindings.h"
#include "main/SelectionMenu.h"
#include "main/TotalsLine.h"
#include "orders/Commands.h"
#include "orders/Filter.h"
#include "orders/OrderColumns.h"
#include "payments/Catalogues.h"
#include "platform/BatchCommand.h"
#include "platform/Installation.h"
#include "platform/Paths.h"
#include "platform/Signals.h"
#include "print/PrintFile.h"
#include "print/TemplateSequence.h"
#include "report/ui/Presenters.h"
#include "store/Bootstrap.h"
#include "store/ErrorText.h"
#include "store/Schema.h"
#include "store/WorkingFolderSetup.h"
#include "text/Formats.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace mainwindow {

namespace {

// The length goes along because a string_view need not end in a null character.
QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string toUtf8(const QString& s) {
    return s.toUtf8().toStdString();
}

const QString kUnreachableWarning = QStringLiteral(
    " VAŽNO !!!!   *** Nemate pristup podacima ***  Parameti upisani u connection.ini nisu u "
    "redu ili imate problem sa mrežom!  Ako ste upravo instalirali program i želite da se "
    "podaci cuvaju na ovom racunaru  izaberete opciju instaliraj  u svakom drugom slucaju "
    "izaberite produži na pitanju koje ce se sada pojaviti.");

// The grid's columns at 96 pixels per inch on a screen 1024 pixels wide, each titled by its
// column's name.
std::vector<widgets::GridColumn> orderGridColumns() {
    using orders::Column;
    const auto column = [](Column c, int width, const QString& format = {}) {
        const QString name = fromUtf8(orders::columnName(c));
        return widgets::GridColumn{name, name, width, format};
    };
    return {
        column(Column::ClientCode, 50),
        column(Column::Number, 30),
        column(Column::Payer, 150),
        column(Column::Purpose, 150),
        column(Column::Amount, 85, QStringLiteral("#,##0.00")),
    };
}

} // namespace

// The order matters: buildLayout makes the controls that bindMembers looks up by name, wireEvents
// connects the pointers bound there, and FormCreate comes last because it uses the grid and
// expects the helpers in place. Running FormCreate through deliver means that a start-up error is
// shown in a dialog and the window is still constructed.
Tfmain::Tfmain(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("fmain"));
    // The main connection as the window stores it; start-up configures it anew.
    ZConnection1.properties = {"AutoEncodeStrings=", "codepage=UTF8"};
    ZConnection1.database = "./talupex.fdb";
    ZConnection1.libraryLocation = "./libfbclient.so";
    ZConnection1.user = "SYSDBA";
    ZConnection1.protocol = "firebird-2.5";
    ZQuery1.addSql("select * from virman");
    DataSource1.setQuery(&ZQuery1);
    DataSource1.setErrorHandler([this](const std::exception& e) { showError(e); });
    buildLayout(this, &DataSource1);
    bindMembers();
    wireEvents();
    installHelp(*this);
    m_fieldChecks = new FieldChecks(*this, boundControls(*this), DataSource1, handlerRunner());
    m_partyCompletion = new PartyCompletion(*this, boundControls(*this), DataSource1, ZConnection1,
                                            handlerRunner());
    deliver([this] { FormCreate(this); });
}

// Left to the QWidget destructor, the children would be deleted only after this class's members,
// DataSource1 and ZQuery1 among them, were already gone.
Tfmain::~Tfmain() {
    // The controls and the helpers refer to the data source and the query: they go first.
    for (QObject* child : findChildren<QObject*>(Qt::FindDirectChildrenOnly))
        delete child;
}

// Fills the component pointers from the controls' object names, so a control renamed in the layout
// must be renamed here too. It must run before wireEvents, which connects these pointers.
void Tfmain::bindMembers() {
    auto find = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
    // The wanted type is deduced from the member itself. A name that is not found, or that belongs
    // to a control of another type, gives null, which the assertion catches in debug builds.
    auto as = [&find]<typename T>(const char* name, T*& member) {
        member = qobject_cast<T*>(find(name));
        Q_ASSERT(member);
    };
    as("Panel1", Panel1), as("Panel2", Panel2), as("Panel3", Panel3);
    as("Panel4", Panel4), as("Panel5", Panel5), as("Panel6", Panel6);
    as("Button1", Button1), as("Button2", Button2), as("Button3", Button3);
    as("Button4", Button4), as("Button5", Button5), as("Button6", Button6);
    as("Button7", Button7), as("Button8", Button8), as("Button9", Button9);
    as("Edit1", Edit1), as("Edit2", Edit2), as("Edit3", Edit3), as("Edit4", Edit4);
    as("Edit5", Edit5);
    as("DBGrid1", DBGrid1);
    as("DBMemo1", DBMemo1), as("DBMemo2", DBMemo2), as("DBMemo3", DBMemo3);
    as("DBEdit2", DBEdit2), as("DBEdit3", DBEdit3), as("DBEdit4", DBEdit4);
    as("DBEdit5", DBEdit5), as("DBEdit6", DBEdit6), as("DBEdit7", DBEdit7);
    as("DBEdit8", DBEdit8), as("DBEdit9", DBEdit9), as("DBEdit10", DBEdit10);
    as("DBEdit11", DBEdit11), as("DBEdit12", DBEdit12);
    as("Bevel1", Bevel1);
    DBGrid1->setColumns(orderGridColumns());
    DBGrid1->queryModel()->setRowNotes(orderFindingsNote, FieldChecks::findingColor());
    DBGrid1->setConfirmDelete(
        [this](const QString& question) { return m_services.dialogs->confirm(question); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu and its commands are built anew for each request and live on the stack; exec
        // returns only when the menu is closed, so they last as long as they are needed.
        QMenu menu(this);
        const GridCommands commands{*this, orderList, *m_services.dialogs, handlerRunner(),
                                    // At once: the command goes on in the list.
                                    [this] { orderList.open(filterTexts()); }};
        fillGridMenu(menu, commands);
        addSelectionMenu(menu, {commands,
                                [this] {
                                    ZQuery1.settle();
                                    return DBGrid1->selectedRows();
                                },
                                {Button5, Button6, Button7, Button8},
                                [this](QPushButton* button, const std::vector<std::size_t>& rows) {
                                    printRows(button, rows);
                                }});
        // A scroll area reports the position of a context menu request in its viewport's
        // coordinates, so the viewport does the mapping; mapping from the grid would shift the
        // menu by the height of the headings.
        menu.exec(DBGrid1->viewport()->mapToGlobal(at));
    });
}

void Tfmain::wireEvents() {
    // All five filter edits share one handler. It reads all of them anew, so it does not matter
    // which one changed.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5})
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit] { deliverAsTyped([this, edit] { Edit3Change(edit); }); });
    using Handler = void (Tfmain::*)(QObject*);
    const std::pair<QPushButton*, Handler> buttons[] = {
        {Button1, &Tfmain::Button1Click}, {Button2, &Tfmain::Button2Click},
        {Button3, &Tfmain::Button3Click}, {Button4, &Tfmain::Button4Click},
        {Button5, &Tfmain::Button5Click}, {Button6, &Tfmain::Button6Click},
        {Button7, &Tfmain::Button7Click}, {Button8, &Tfmain::Button8Click},
        {Button9, &Tfmain::Button9Click}};
    // Button and handler are captured by copy, since the table is gone by the time of a click. The
    // inner lambda may hold references, because deliver runs it before returning.
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { deliver([&] { (this->*handler)(button); }); });
    const std::pair<Panel*, Handler> panels[] = {{Panel1, &Tfmain::Panel1Click},
                                                 {Panel2, &Tfmain::Panel2Click},
                                                 {Panel3, &Tfmain::Panel3Click},
                                                 {Panel6, &Tfmain::Panel6Click}};
    for (const auto& [panel, handler] : panels)
        connect(panel, &Panel::clicked, this,
                [this, panel, handler] { deliver([&] { (this->*handler)(panel); }); });
    installQrDrop({*this, orderList, *m_services.dialogs, handlerRunner()});
    new RestoreDeleted(*this, orderList, *m_services.dialogs, handlerRunner());
    // The grid menu's "Novi nalog za istog primaoca", from anywhere in the window.
    auto* samePayee = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+N")), this);
    connect(samePayee, &QShortcut::activated, this,
            [this] { deliver([this] { orders::newOrderForSamePayee(orderList); }); });
    // The settings are passed as a function because FormCreate loads m_settings only after this
    // wiring; a copy taken here would hold just the defaults. The same goes for the index and the
    // search below.
    new TotalsLine(*DBGrid1, orderList, [this] { return m_settings; });
    m_listIndex = new ListIndexLink(*DBGrid1, orderList, [this] { return m_settings; });
    // Its handlers run through deliverAsTyped because deliver would first call settle on this same
    // search. The last callback uses m_listIndex, which is why the index link is made before the
    // search.
    m_listSearch = new ListSearch(
        this, orderList, [this] { return m_settings; },
        [this](const std::function<void()>& handler) { deliverAsTyped(handler); },
        [this](std::chrono::milliseconds quiet) { m_listIndex->giveWay(quiet); });
}

// The returned function holds a bare pointer to the window, so whoever keeps it must not outlive
// the window.
Deliver Tfmain::handlerRunner() {
    return [this](const std::function<void()>& handler) { deliver(handler); };
}

// Settling happens inside the handler passed to deliverAsTyped, so an error from the search is
// shown in the same dialog; the handler itself is then not run. While the constructor has not yet
// reached the end of wireEvents there is no search to settle.
void Tfmain::deliver(const std::function<void()>& handler) {
    deliverAsTyped([this, &handler] {
        if (m_listSearch)
            m_listSearch->settle();
        handler();
    });
}

// The index is told to give way before the handler starts, not after, so that the handler's own
// work comes first. Only exceptions derived from std::exception are shown here; anything else
// passes on to the caller.
void Tfmain::deliverAsTyped(const std::function<void()>& handler) {
    if (m_listIndex)
        m_listIndex->giveWay();
    try {
        handler();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void Tfmain::showError(const std::exception& error) {
    m_services.dialogs->error(fromUtf8(store::userMessage(error)));
}

// Runs once, at the end of the constructor: geometry first, then formats and settings, then a
// probe of the database, and last the main connection and the list. An exception at any step skips
// the steps after it and is shown by deliver, so after a failed probe the window exists but its
// list is not opened.
void Tfmain::FormCreate(QObject* /*sender*/) {
    setWindowState(Qt::WindowMaximized);
    // Centred on the screen: the window opens maximised, so the rule has nothing to move.
    RescaleForPixelsPerInch(this, 96, m_services.screen);
    ScaleByScreenWidth(this, screenWidthFactor(m_services.screen.width));
    // The columns grow with the fonts, or amounts and names would be cut off.
    std::vector<widgets::GridColumn> columns = orderGridColumns();
    // The widths start again from the design values, not from the grid's current ones, so the
    // scaling is applied just once.
    for (widgets::GridColumn& column : columns)
        column.width = scaleLikeFonts(column.width, m_services.screen);
    DBGrid1->setColumns(std::move(columns));
    DBGrid1->setDefaultRowHeight(30);
    // The first move sets the top edge and keeps the left one, the second does the reverse;
    // together they put the window at 0, 0.
    move(x(), 0);
    move(0, y());
    // Qt forgets the maximised state when a hidden window is moved or resized.
    setWindowState(Qt::WindowMaximized);

    text::useProgramFormats();

    m_settings = store::loadConnectionSettings();
    // Warnings are gathered into one message, separated by blank lines, and do not stop the
    // start-up.
    if (!m_settings.warnings.empty()) {
        QStringList warnings;
        for (const std::string& warning : m_settings.warnings)
            warnings << fromUtf8(warning);
        m_services.dialogs->message(warnings.join(QStringLiteral("\n\n")));
    }
    // The working folder's payment codes and banks, where it has its own.
    if (const QStringList warnings =
            payments::loadCatalogues(fromUtf8(platform::currentDirectory()));
        !warnings.isEmpty())
        m_services.dialogs->message(warnings.join(QStringLiteral("\n\n")));
    // From here on the main connection names the database of the settings, whatever
    // happens below: no later action may reach another one.
    ZConnection1.setConnected(false);
    store::ConfigureConnection(ZConnection1, m_settings);

    // The probe's error is kept instead of being shown at once, because the question about
    // installing comes first and its outcome decides whether the error still matters.
    std::exception_ptr probeError;
    // A separate connection tries the settings, so that ZConnection1 is connected only after a
    // probe has raised no error.
    auto probe = std::make_unique<db::Connection>();
    store::ConfigureConnection(*probe, m_settings);
    try {
        probe->connect();
    } catch (...) {
        probeError = std::current_exception();
    }
    if (!probe->connected()) {
        // The failed probe is released before the dialogs, since installServer may go on to
        // prepare and open a database itself.
        probe.reset();
        m_services.dialogs->message(kUnreachableWarning);
        // Only answer 7 with a successful installServer leaves FormCreate here. Answer 6, or an
        // installServer that returns false, goes on to the rethrow below, so the user also sees
        // why the connection failed.
        int answer = m_services.dialogs->question(
            QStringLiteral("Pitanje "), QStringLiteral("Produži ili instaliraj server? "),
            {{QStringLiteral("Produži"), 6}, {QStringLiteral("Instaliraj server"), 7}});
        // A prepared folder ends the program: the probe's error is stale by then.
        if (answer == 7 && installServer())
            return;
    } else {
        probe->disconnect();
        probe.reset();
    }
    if (probeError)
        std::rethrow_exception(probeError);

    ZConnection1.connect();

    orderList.openUnfiltered();
}

// Returns true only after asking for a restart. False means that a message has explained why
// nothing was installed, and FormCreate then reports the probe's error. An exception from an
// installer or from the check leaves both functions and is shown by deliver, with no restart asked
// for.
bool Tfmain::installServer() {
    if (platform::installMethod() == platform::InstallMethod::RunInstallers) {
        // Each installer must be there and succeed: a restart after a failed one would
        // only meet the same missing database.
        for (const std::string_view line : {"fb254.exe /verysilent ", "7z90.exe  "}) {
            // The file name is the part before the first space: "fb254.exe /verysilent " gives
            // "fb254.exe". Each file is looked for just before its own turn, so the first
            // installer has already run when the second is checked.
            const std::string_view installer = line.substr(0, line.find(' '));
            if (!std::filesystem::is_regular_file(
                    platform::fileSystemPath(platform::inCurrentDirectory(installer))))
                throw std::runtime_error(
                    "Instalacioni program " + std::string(installer) + " nije pronađen u folderu " +
                    platform::currentDirectory() + "; server nije instaliran.");
            platform::RunBatchCommand(line);
        }
    } else if (!m_settings.unusable.empty()) {
        m_services.dialogs->message(fromUtf8(m_settings.unusable));
        return false;
    } else if (!m_settings.host.empty()) {
        // The data live on that server: a local database would split them.
        m_services.dialogs->message(fromUtf8(store::unreachableServerText(m_settings)));
        return false;
    } else {
        store::prepareWorkingFolder(platform::fileSystemPath(platform::currentDirectory()),
                                    store::ExistingDatabase::Keep);
        // Only a folder the program can really open is worth a restart.
        db::Connection check;
        // These are the same settings that failed the probe, so a connection that works now shows
        // that the prepared folder is what they needed. If connect throws, the restart message is
        // not reached.
        store::ConfigureConnection(check, m_settings);
        check.connect();
        check.disconnect();
    }
    m_services.dialogs->message(QStringLiteral("Ponovo pokrenite program "));
    m_services.requestTermination();
    return true;
}

void Tfmain::Edit3Change(QObject* /*sender*/) {
    orderList.search(filterTexts());
}

// Both range edits are rewritten with what strtobroj gives and then read back, so the filter
// matches what the user sees in them. QLineEdit emits textChanged only when the text really
// changes, so the nested calls end as soon as strtobroj returns its input unchanged.
orders::FilterTexts Tfmain::filterTexts() {
    orders::FilterTexts texts;
    texts.payer = toUtf8(Edit3->text());
    texts.purpose = toUtf8(Edit4->text());
    texts.payee = toUtf8(Edit5->text());
    // A write that changes a range edit runs the filter's handler again at once, nested.
    Edit1->setText(fromUtf8(orders::strtobroj(toUtf8(Edit1->text()))));
    Edit2->setText(fromUtf8(orders::strtobroj(toUtf8(Edit2->text()))));
    texts.from = toUtf8(Edit1->text());
    texts.to = toUtf8(Edit2->text());
    return texts;
}

void Tfmain::Button1Click(QObject* /*sender*/) {
    crttalupex();
}

// Each call opens a connection of its own, leaving ZConnection1 out of the bootstrap. The vector
// holds pointers, so the reference stays valid if the vector grows, and the connection stays
// attached after this method returns.
void Tfmain::crttalupex() {
    auto& connection = *m_bootstrapConnections.emplace_back(std::make_unique<db::Connection>());
    store::ConfigureConnection(connection, m_settings);
    connection.connect();
    store::bootstrapSchema(
        connection, {[this](std::string_view text) { m_services.dialogs->message(fromUtf8(text)); },
                     [this] { m_services.requestTermination(); }});
}

void Tfmain::Button2Click(QObject* /*sender*/) {
    orders::addOrder(orderList);
}

void Tfmain::Button3Click(QObject* /*sender*/) {
    orders::deleteOrder(orderList);
}

// The index given to the callback picks the edit: 0 is the payer in Edit3, 1 the purpose in Edit4,
// 2 the payee in Edit5. The range edits are not among them. Setting a different text emits
// textChanged, so the filter's handler runs for it as if the user had typed.
void Tfmain::Button4Click(QObject* /*sender*/) {
    QLineEdit* const textFilters[] = {Edit3, Edit4, Edit5};
    orders::confirmRefresh(orderList, [&textFilters](int i, const std::string& text) {
        textFilters[i]->setText(fromUtf8(text));
    });
}

void Tfmain::Button9Click(QObject* /*sender*/) {
    orders::duplicateOrder(orderList);
}

// Of the four print buttons only this one writes the print file first. If the user stops the
// writing, the template is not run.
void Tfmain::Button5Click(QObject* /*sender*/) {
    if (writePrintFile())
        templateSequence("vir03b.lrf");
}

// Without `rows` the whole list is written; with them, only those rows. False means stopped by the
// user or by a request to end the program; any other failure leaves as an exception, so callers
// must not take false for an error.
bool Tfmain::writePrintFile(const orders::RowWalk::Rows& rows) {
    const QString name = QString::fromUtf8(print::kPrintFileName);
    report::ui::StopWindow stop(this, QStringLiteral("printFileProgress"),
                                QStringLiteral("Upis naloga"),
                                QStringLiteral("Upisujem naloge u %1…").arg(name));
    // Thrown from the progress callback to unwind the writer, and caught below. It is not derived
    // from std::exception, so handlers of real errors do not take it for one.
    struct Stopped {};
    const auto progress = [&stop, &name](std::size_t written) {
        // The label changes only at multiples of 1000, to spare the window needless updates, while
        // the stop is checked at each call: after 2500 orders the label still reads 2000, yet a
        // stop takes effect at once.
        if (written % 1000 == 0)
            stop.setLabel(QStringLiteral("Upisujem naloge u %1: %2").arg(name).arg(written));
        if (stop.stopAsked() || platform::terminationRequested())
            throw Stopped{};
    };
    const std::string path = platform::inCurrentDirectory(print::kPrintFileName);
    const print::WriteWatch watch{progress, [&stop](const auto& step) { stop.runBeside(step); }};
    try {
        if (rows)
            print::writePrintFile(ZQuery1, path, *rows, watch);
        else
            print::writePrintFile(ZQuery1, path, watch);
    } catch (const Stopped&) {
        m_services.dialogs->message(
            QStringLiteral("Upis u %1 je prekinut; datoteka je ostala kakva je bila.").arg(name));
        return false;
    }
    return true;
}

void Tfmain::Button6Click(QObject* /*sender*/) {
    templateSequence("vir01.lrf");
}
void Tfmain::Button7Click(QObject* /*sender*/) {
    templateSequence("vir03.lrf");
}
void Tfmain::Button8Click(QObject* /*sender*/) {
    templateSequence("vir03z.lrf");
}

// The templates here must stay the same as in Button5Click to Button8Click, or a selection would
// print on a different form than the whole list. Any other button does nothing.
void Tfmain::printRows(QPushButton* button, const std::vector<std::size_t>& rows) {
    if (button == Button5) {
        if (writePrintFile(rows))
            templateSequence("vir03b.lrf", rows);
    } else if (button == Button6)
        templateSequence("vir01.lrf", rows);
    else if (button == Button7)
        templateSequence("vir03.lrf", rows);
    else if (button == Button8)
        templateSequence("vir03z.lrf", rows);
}

void Tfmain::templateSequence(std::string_view templateName, const orders::RowWalk::Rows& rows) {
    // The restriction has to be set before collectFindings, so that the warnings cover the rows
    // being printed and no others. An absent `rows` means the whole list.
    frDBDataSet1.onlyRows(rows);
    // Its destructor lifts the restriction on every way out, an exception included, so
    // frDBDataSet1 covers the whole list again between runs.
    struct WholeListAgain {
        print::QueryDataSet& data;
        ~WholeListAgain() { data.onlyRows(std::nullopt); }
    } wholeListAgain{frDBDataSet1};
    // The preview's warnings name every printed order the form or the bank would refuse.
    frDBDataSet1.collectFindings();
    print::runTemplateSequence(
        frReport1, frDBDataSet1, templateName,
        {*m_services.preview, *m_services.reportErrors, m_services.reportProgress});
}

void Tfmain::Panel1Click(QObject* /*sender*/) {}
void Tfmain::Panel2Click(QObject* /*sender*/) {}
void Tfmain::Panel6Click(QObject* /*sender*/) {}

void Tfmain::Panel3Click(QObject* /*sender*/) {
    platform::RunBatchCommand(std::string("start ") + maker::kWebAddress);
}

} // namespace mainwindow
