#include "report/ui/PreviewDialog.h"

#include "report/PagedOutput.h"
#include "report/Pdf.h"
#include "report/PreparedFile.h"
#include "report/ReportError.h"
#include "report/ui/PageView.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report::ui {
namespace {

constexpr double kDefaultZoom = 100;
// Layout units per inch: about 91.
constexpr double kUnitsPerInch = 91.3;

// Rich text for onHelp(), which decodes it as UTF-8, so letters such as "š" must reach the program
// in that encoding.
const char* const kHelp =
    "<h3>Pregled izveštaja</h3>"
    "<p><b>Uvećanje</b>: cela strana, širina strane ili zadati procenat.</p>"
    "<p><b>Otvori</b> / <b>Sačuvaj</b>: pripremljeni izveštaj (.tpr) ili PDF dokument.</p>"
    "<p><b>Štampaj</b>: bira štampač, broj primeraka i raspon strana.</p>"
    "<p><b>Pronađi</b>: traži tekst na svim stranama; Enter ili F3 za sledeći, "
    "Shift+F3 za prethodni pogodak.</p>"
    "<p>Strane: Page Up / Page Down, Home / End ili upisom broja strane.</p>"
    "<p><b>Zatvori</b> (Esc) zatvara pregled.</p>";

// The wanted size, but never more than the screen's free area, frame included, so that
// every button stays within reach on a small screen.
void fitIntoScreen(QWidget* window, QSize wanted) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    // The free area leaves out task bars and the like. With 1366 x 728 free, the limit is 1350 x
    // 680, so a wanted 900 x 1000 becomes 900 x 680.
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is shown: leave room for a usual one.
    window->resize(wanted.boundedTo(area.size() - QSize(16, 48)));
    window->move(area.center() - window->rect().center());
}

} // namespace

// The order of the stages matters beyond the tab order: the warnings button joins the navigation
// row, the find bar and the shortcuts need the toolbar's find button, and setZoom() and refresh()
// use m_view, which exists only after buildPageArea().
PreviewDialog::PreviewDialog(PreparedReport report, QWidget* parent)
    : QDialog(parent), m_report(std::move(report)) {
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(m_report.title.isEmpty()
                       ? QStringLiteral("Pregled izveštaja")
                       : QStringLiteral("Pregled izveštaja: %1").arg(m_report.title));
    setModal(true);

    // Tab goes through the widgets in the order they are made, so the stages keep theirs.
    auto* layout = new QVBoxLayout(this);
    const Toolbar toolbar = buildToolbar(layout);
    QHBoxLayout* navigation = buildNavigation(layout);
    buildWarnings(navigation, layout);
    buildFindBar(layout, toolbar.find);
    buildPageArea(layout);
    addShortcuts(toolbar.find);

    fitIntoScreen(this, QSize(900, 1000));
    setZoom(kDefaultZoom);
    showWarnings();
    refresh();
    toolbar.close->setDefault(false);
    toolbar.close->setAutoDefault(false);
}

PreviewDialog::Toolbar PreviewDialog::buildToolbar(QVBoxLayout* layout) {
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    QPushButton* zoom = addButton(QStringLiteral("&Uvećanje"), "zoomButton");
    // setMenu() does not take ownership, so the menu is made a child of its button and is deleted
    // with it.
    auto* zoomMenu = new QMenu(zoom);
    connect(zoomMenu->addAction(QStringLiteral("Cela strana")), &QAction::triggered, this,
            [this] { setFit(Fit::WholePage); });
    connect(zoomMenu->addAction(QStringLiteral("Širina strane")), &QAction::triggered, this,
            [this] { setFit(Fit::PageWidth); });
    // The lambda takes percent by value because it runs long after the loop variable is gone.
    for (int percent : {50, 75, 100, 150, 200})
        connect(zoomMenu->addAction(QStringLiteral("%1%").arg(percent)), &QAction::triggered, this,
                [this, percent] { setZoom(percent); });
    zoom->setMenu(zoomMenu);
    bar->addWidget(zoom);
    // The braces form one initializer list, so each entry must have the same tuple type: a further
    // slot has to be a member function without parameters that returns void, like these.
    for (const auto& [text, name, slot] :
         {std::tuple{QStringLiteral("&Otvori"), "loadButton", &PreviewDialog::onLoad},
          std::tuple{QStringLiteral("&Sačuvaj"), "saveButton", &PreviewDialog::onSave},
          std::tuple{QStringLiteral("Š&tampaj"), "printButton", &PreviewDialog::onPrint}}) {
        QPushButton* b = addButton(text, name);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
    }
    QPushButton* findButton = addButton(QStringLiteral("&Pronađi"), "findButton");
    bar->addWidget(findButton);
    QPushButton* help = addButton(QStringLiteral("Po&moć"), "helpButton");
    connect(help, &QPushButton::clicked, this, &PreviewDialog::onHelp);
    bar->addWidget(help);
    QPushButton* close = addButton(QStringLiteral("&Zatvori"), "closeButton");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(close);
    bar->addStretch();
    return {findButton, close};
}

// Page navigation on a row of its own keeps the dialog narrow enough for small screens.
QHBoxLayout* PreviewDialog::buildNavigation(QVBoxLayout* layout) {
    auto* navigation = new QHBoxLayout;
    layout->addLayout(navigation);
    auto* first = addButton(QStringLiteral("|<"), "firstPageButton");
    auto* prev = addButton(QStringLiteral("<"), "previousPageButton");
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setAccessibleName(QStringLiteral("Strana"));
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    auto* next = addButton(QStringLiteral(">"), "nextPageButton");
    auto* last = addButton(QStringLiteral(">|"), "lastPageButton");
    first->setToolTip(QStringLiteral("Prva strana"));
    prev->setToolTip(QStringLiteral("Prethodna strana"));
    next->setToolTip(QStringLiteral("Sledeća strana"));
    last->setToolTip(QStringLiteral("Poslednja strana"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{first, prev, m_pageBox, m_pageCount, next, last})
        navigation->addWidget(w);
    navigation->addStretch();
    // These steps may ask for page -1 or one past the last; goToPage() clamps them, so the buttons
    // need no disabling at either end.
    connect(first, &QPushButton::clicked, this, [this] { goToPage(0); });
    connect(prev, &QPushButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(last, &QPushButton::clicked, this,
            [this] { goToPage(static_cast<int>(m_report.pages.size()) - 1); });
    // The box counts from 1 and the pages from 0. The signal also fires when code changes the
    // value, which is why refresh() blocks it.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v - 1); });
    return navigation;
}

// What the engine left out, listed on request; the pages stay usable meanwhile.
void PreviewDialog::buildWarnings(QHBoxLayout* navigation, QVBoxLayout* layout) {
    m_warningsButton = addButton(QString(), "warningsButton");
    m_warningsButton->setCheckable(true);
    m_warningsButton->setToolTip(QStringLiteral("Šta iz šablona nije odštampano"));
    navigation->addWidget(m_warningsButton);
    m_warningsList = new QLabel(this);
    m_warningsList->setObjectName(QStringLiteral("warningsList"));
    m_warningsList->setWordWrap(true);
    // Left to itself a QLabel may take text for rich text; as plain text, a "<" in a warning stays
    // visible and each newline from showWarnings() starts a new line.
    m_warningsList->setTextFormat(Qt::PlainText);
    m_warningsList->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_warningsList->hide();
    layout->addWidget(m_warningsList);
    // The list follows the button's checked state, so code that wants it hidden unchecks the
    // button, as showWarnings() does.
    connect(m_warningsButton, &QPushButton::toggled, m_warningsList, &QWidget::setVisible);
}

// Hidden until the find button opens it.
void PreviewDialog::buildFindBar(QVBoxLayout* layout, QPushButton* findButton) {
    m_findBar = new QWidget(this);
    auto* findLayout = new QHBoxLayout(m_findBar);
    findLayout->setContentsMargins(0, 0, 0, 0);
    auto* findLabel = new QLabel(QStringLiteral("&Traži:"), m_findBar);
    m_findEdit = new QLineEdit(m_findBar);
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    findLabel->setBuddy(m_findEdit);
    auto* findPrev = new QPushButton(QStringLiteral("Pre&thodni"), m_findBar);
    findPrev->setObjectName(QStringLiteral("findPreviousButton"));
    auto* findNextButton = new QPushButton(QStringLiteral("S&ledeći"), m_findBar);
    findNextButton->setObjectName(QStringLiteral("findNextButton"));
    m_findStatus = new QLabel(m_findBar);
    m_findStatus->setObjectName(QStringLiteral("findStatus"));
    for (QWidget* w : std::initializer_list<QWidget*>{findLabel, m_findEdit, findPrev,
                                                      findNextButton, m_findStatus})
        findLayout->addWidget(w);
    layout->addWidget(m_findBar);
    m_findBar->hide();
    connect(findButton, &QPushButton::clicked, this, [this] {
        m_findBar->show();
        m_findEdit->setFocus();
        m_findEdit->selectAll();
    });
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { find(m_findEdit->text()); });
    connect(findNextButton, &QPushButton::clicked, this, [this] { find(m_findEdit->text()); });
    // Text edited since the last search has no hits yet, so this button then starts a new search,
    // which goes forward from the current page. Only with unchanged text does it step back.
    connect(findPrev, &QPushButton::clicked, this, [this] {
        if (m_findEdit->text() != m_lastNeedle)
            find(m_findEdit->text());
        else
            findPrevious();
    });
}

// The page on a dark ground, taking the room the rows above leave.
void PreviewDialog::buildPageArea(QVBoxLayout* layout) {
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The view refers to the member itself and holds no copy: once loadFrom() has assigned another
    // report to m_report, the view paints from that one.
    m_view = new PageView(m_report, m_scroll);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
}

void PreviewDialog::addShortcuts(QPushButton* findButton) {
    // The dialog owns each shortcut. By default a shortcut works wherever the focus is in its
    // window, unless the focused widget claims the key for itself.
    auto shortcut = [this](const QKeySequence& key, auto f) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, f);
    };
    shortcut(QKeySequence(Qt::Key_PageDown), [this] { goToPage(currentPage() + 1); });
    shortcut(QKeySequence(Qt::Key_PageUp), [this] { goToPage(currentPage() - 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { goToPage(0); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_End),
             [this] { goToPage(static_cast<int>(m_report.pages.size()) - 1); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { findNext(); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findPrevious(); });
    // Clicking the button keeps one handler for key and mouse, the one in buildFindBar() that
    // shows the bar and selects the old text.
    shortcut(QKeySequence::Find, [findButton] { findButton->click(); });
}

QPushButton* PreviewDialog::addButton(const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog start out as auto-default. Turning that off keeps these from
    // becoming the default button, which Enter in another widget would press.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

int PreviewDialog::currentPage() const {
    return m_view->page();
}

// A fixed percentage ends any fit, so later resizing leaves the scale alone.
void PreviewDialog::setZoom(double percent) {
    m_fit = Fit::None;
    m_zoom = std::clamp(percent, 10.0, 800.0);
    // Percent becomes pixels per layout unit. At 96 dpi, 100% gives 96 / 91.3, about 1.05, so 913
    // units, or ten inches, take about 960 pixels.
    m_view->setScale(m_zoom / 100.0 * logicalDpiX() / kUnitsPerInch);
}

void PreviewDialog::setFit(Fit fit) {
    m_fit = fit;
    applyFit();
}

// Works out the scale anew from the current page and the scroll area, so it has to run again
// whenever either changes size. Without a fit or without pages it does nothing.
void PreviewDialog::applyFit() {
    if (m_fit == Fit::None || m_report.pages.empty())
        return;
    const QSize units = m_report.pages.sizeUnits(currentPage());
    // The 4 pixels leave space for the extra pixel PageView adds to its size.
    const QSize room = m_scroll->viewport()->size() - QSize(4, 4);
    double scale = static_cast<double>(room.width()) / units.width();
    // The tighter direction wins. For a page of 750 x 1060 units in a room of 796 x 696 pixels,
    // the width allows 1.061 but the height only 0.657, so 0.657 is used.
    if (m_fit == Fit::WholePage)
        scale = std::min(scale, static_cast<double>(room.height()) / units.height());
    m_view->setScale(scale);
    // The reverse of the formula in setZoom(), so zoom() reports a percentage under a fit too:
    // 0.657 at 96 dpi is about 62%. Calling setZoom() here would end the fit.
    m_zoom = scale * kUnitsPerInch / logicalDpiX() * 100.0;
}

void PreviewDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyFit();
}

void PreviewDialog::goToPage(int index) {
    const int count = static_cast<int>(m_report.pages.size());
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (index != currentPage())
        m_view->setPage(index);
    // Needed even when the page stays the same: the current hit may have moved within it, and the
    // marks must show that.
    refresh();
}

void PreviewDialog::refresh() {
    const int count = static_cast<int>(m_report.pages.size());
    // Without the block, setRange() could turn the page. If the box shows 8 and a report of 3
    // pages is loaded, its value drops to 3 and the signal would lead to goToPage(2), away from
    // the first page.
    m_pageBox->blockSignals(true);
    // A report without pages still gets the range 1 to 1, as a maximum of 0 would lie below the
    // minimum.
    m_pageBox->setRange(1, std::max(1, count));
    m_pageBox->setValue(currentPage() + 1);
    m_pageBox->blockSignals(false);
    m_pageCount->setText(QStringLiteral("od %1").arg(count));
    std::vector<QRectF> marks;
    int current = -1;
    // m_hit counts through the whole report, while the view wants an index among this page's
    // marks. With hits on pages 0, 2 and 2, m_hit = 2 and page 2 shown, two marks are passed and
    // current is 1. It stays -1 when the current hit is on another page.
    for (std::size_t i = 0; i < m_hits.size(); ++i) {
        if (m_hits[i].page != currentPage())
            continue;
        if (static_cast<int>(i) == m_hit)
            current = static_cast<int>(marks.size());
        marks.push_back(hitRect(m_report, m_hits[i]));
    }
    m_view->setMarks(std::move(marks), current);
}

int PreviewDialog::find(const QString& text) {
    // The same text keeps its hits and falls through to findNext(), so pressing Enter repeatedly
    // walks from hit to hit.
    if (text != m_lastNeedle) {
        m_lastNeedle = text;
        m_hit = -1;
        try {
            m_hits = findText(m_report, text);
        } catch (const ReportError& e) {
            m_hits.clear();
            QMessageBox::critical(this, QStringLiteral("Greška"), e.message());
        }
        // Start at the first hit on or after the page being looked at.
        for (std::size_t i = 0; i < m_hits.size(); ++i) {
            if (m_hits[i].page >= currentPage()) {
                // One before the wanted hit, because findNext() below adds one. With hits on pages
                // 0, 2 and 5 and page 2 shown, m_hit becomes 0 and findNext() makes it 1. If no
                // hit lies that far on, m_hit stays -1 and the search wraps to the first.
                m_hit = static_cast<int>(i) - 1;
                break;
            }
        }
    }
    findNext();
    return static_cast<int>(m_hits.size());
}

void PreviewDialog::findNext() {
    // Returning here also keeps the modulo below from dividing by zero. The refresh removes marks
    // left from an earlier search, and an empty search text clears the status instead of reporting
    // a miss.
    if (m_hits.empty()) {
        m_findStatus->setText(m_lastNeedle.isEmpty() ? QString()
                                                     : QStringLiteral("Nije pronađeno"));
        refresh();
        return;
    }
    m_hit = (m_hit + 1) % static_cast<int>(m_hits.size());
    showHit();
}

void PreviewDialog::findPrevious() {
    if (m_hits.empty())
        return;
    // In C++ the remainder of a negative number is not positive, so the size is added first: with
    // 3 hits, going back from 0 gives (0 - 1 + 3) % 3 = 2, the last one.
    m_hit = (m_hit - 1 + static_cast<int>(m_hits.size())) % static_cast<int>(m_hits.size());
    showHit();
}

// Requires m_hit to be a valid index into m_hits; both callers make sure of it by returning early
// when there are no hits.
void PreviewDialog::showHit() {
    const TextHit& h = m_hits[static_cast<std::size_t>(m_hit)];
    // The page must change before the scrolling below, since the hit's position counts from the
    // top left of its own page.
    goToPage(h.page);
    m_findStatus->setText(QStringLiteral("%1 od %2").arg(m_hit + 1).arg(m_hits.size()));
    const QRectF r = hitRect(m_report, h);
    // Layout units times the scale give pixels in the view: a centre at x = 400 with scale 1.05
    // lies at 420. The margin of 50 pixels keeps the hit off the edge.
    m_scroll->ensureVisible(static_cast<int>(r.center().x() * m_view->scale()),
                            static_cast<int>(r.center().y() * m_view->scale()), 50, 50);
}

void PreviewDialog::showWarnings() {
    const auto count = m_report.warnings.size();
    m_warningsButton->setText(QStringLiteral("Upozorenja: %1").arg(count));
    m_warningsButton->setVisible(count > 0);
    m_warningsList->setText(m_report.warnings.join(QLatin1Char('\n')));
    // Unchecking also hides the list through the toggled signal; otherwise a list opened for the
    // previous report would stay open with no button to close it.
    if (count == 0)
        m_warningsButton->setChecked(false);
}

void PreviewDialog::saveTo(const QString& path) const {
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        writePdf(m_report, path);
    else
        savePrepared(m_report, path);
}

void PreviewDialog::loadFrom(const QString& path) {
    // Loading goes into a local first: if reading fails or there are no pages, the exception
    // leaves the shown report, its hits and its page untouched.
    PreparedReport loaded = loadPrepared(path);
    if (loaded.pages.empty())
        throw ReportError(QStringLiteral("%1 nema nijednu stranu").arg(path));
    m_report = std::move(loaded);
    showWarnings();
    // The old hits refer to pages of the replaced report, so they must go before refresh() asks
    // for their rectangles. Clearing the search text as well makes the same words search afresh in
    // the new report.
    m_hits.clear();
    m_hit = -1;
    m_lastNeedle.clear();
    // Comes after the assignment because the view clamps the index and takes its size from the new
    // pages; applyFit() in turn needs the page already set.
    m_view->setPage(0);
    applyFit();
    refresh();
}

void PreviewDialog::onLoad() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Otvori pripremljeni izveštaj"), QString(),
        QStringLiteral("Pripremljeni izveštaj (*.tpr);;Sve datoteke (*)"));
    if (path.isEmpty())
        return;
    try {
        loadFrom(path);
    } catch (const ReportError& e) {
        QMessageBox::critical(this, QStringLiteral("Greška"), e.message());
    }
}

void PreviewDialog::onSave() {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Sačuvaj izveštaj"), QString(),
        QStringLiteral("Pripremljeni izveštaj (*.tpr);;PDF dokument (*.pdf)"), &filter);
    if (path.isEmpty())
        return;
    // The chosen filter decides the format, and saveTo() then goes by the suffix. A name "a" with
    // the PDF filter becomes "a.pdf", while "a.pdf" with the other filter becomes "a.pdf.tpr" and
    // is saved as a prepared report.
    const bool pdf = filter.contains(QLatin1String("pdf"));
    const QString suffix = pdf ? QStringLiteral(".pdf") : QStringLiteral(".tpr");
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    try {
        saveTo(path);
    } catch (const ReportError& e) {
        QMessageBox::critical(this, QStringLiteral("Greška"), e.message());
    }
}

void PreviewDialog::onPrint() {
    if (m_report.pages.empty())
        return;
    const int count = static_cast<int>(m_report.pages.size());
    // The dialog works on this printer and stores the user's choices in it, where print() reads
    // them. It must therefore be set up before the dialog opens and outlive it.
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Štampanje"));
    dialog.setMinMax(1, count);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        print(printer);
    } catch (const ReportError& e) {
        QMessageBox::critical(this, QStringLiteral("Greška"), e.message());
    }
}

void PreviewDialog::setUpPrinter(QPrinter& printer) const {
    // In full-page mode the origin is the corner of the sheet and not that of the printable area.
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setFromTo(1, static_cast<int>(m_report.pages.size()));
    if (!m_report.pages.empty())
        printer.setPageLayout(pageLayout(m_report.pages.front()));
}

void PreviewDialog::print(QPrinter& printer) const {
    int from = 0;
    int to = static_cast<int>(m_report.pages.size()) - 1;
    // The printer counts pages from 1 and both ends belong to the range: pages 2 to 4 become
    // indexes 1 to 3. A choice other than a range or the current page prints the whole report.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage();
    }
    // Each outcome but Done becomes an exception, which onPrint() shows as an error.
    if (paintPages(m_report, from, to, printer) != PagedOutcome::Done)
        throw ReportError(QStringLiteral("Štampanje nije uspelo."));
}

void PreviewDialog::onHelp() {
    if (m_help) {
        m_help(this);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Pomoć"), QString::fromUtf8(kHelp));
}

} // namespace report::ui
