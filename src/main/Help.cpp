/*
 * Opens the manual in a separate help window and gives the main window's controls their one-line
 * hints. Each help window hangs under the widget it was asked for and is found again by object
 * name, so no pointer to it is kept here. F1 and the preview's help button both lead to
 * showManual, the first with no chapter, the second with the printing one. The hints come from a
 * table keyed by control name, so the controls must exist and be named before installHelp runs.
 */
#include "main/Help.h"

#include <QDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace mainwindow {
namespace {

const char* const kManual = "qrc:/help/uputstvo.html";

// Each control's one line, by the name the window gives it.
constexpr std::array<std::pair<const char*, const char*>, 27> kTips = {{
    {"Edit3", "Filter: samo nalozi čiji nalogodavac sadrži ovaj tekst (* za sve)"},
    {"Edit4", "Filter: samo nalozi čija svrha plaćanja sadrži ovaj tekst (* za sve)"},
    {"Edit5", "Filter: samo nalozi čiji primalac sadrži ovaj tekst (* za sve)"},
    {"Edit1", "Najmanja šifra komitenta naloga u listi i u štampi"},
    {"Edit2", "Najveća šifra komitenta naloga u listi i u štampi"},
    {"Button2", "Dodaje nov, prazan nalog"},
    {"Button3", "Briše izabrani nalog, bez pitanja"},
    {"Button4", "Čuva izmene, briše tekstove filtera i ponovo čita listu"},
    {"Button9", "Nov nalog sa platiocem, svrhom, primaocem i računima izabranog naloga"},
    {"Button5", "Štampa vrednosti naloga liste na unapred odštampane obrasce virmana"},
    {"Button6", "Štampa naloge liste kao naloge za uplatu na čistom papiru"},
    {"Button7", "Štampa naloge liste kao naloge za prenos na čistom papiru"},
    {"Button8", "Štampa naloge liste kao naloge za prenos sa praznim poljem iznosa"},
    {"DBMemo3", "Dužnik-nalogodavac: naziv i mesto, do tri reda"},
    {"DBMemo1", "Svrha plaćanja, do tri reda"},
    {"DBMemo2", "Poverilac-primalac: naziv i mesto, do tri reda"},
    {"DBEdit2", "Šifra plaćanja, tri cifre; prve cifre nude izbor iz šifarnika"},
    {"DBEdit3", "Oznaka valute (RSD)"},
    {"DBEdit4", "Iznos: 4512.37, 4512,37 ili 4.512,37"},
    {"DBEdit5", "Račun platioca: 160-0000000012345-67 ili 18 cifara"},
    {"DBEdit6", "Model poziva na broj zaduženja (97, 11 ili prazno)"},
    {"DBEdit7", "Poziv na broj zaduženja"},
    {"DBEdit8", "Račun primaoca: 160-0000000012345-67 ili 18 cifara"},
    {"DBEdit9", "Model poziva na broj odobrenja (97, 11 ili prazno)"},
    {"DBEdit10", "Poziv na broj odobrenja"},
    {"DBEdit11", "Datum valute: dd.mm.gggg"},
    {"DBEdit12", "Mesto i datum prijema naloga"},
}};

// Returns the browser, not the dialog; showManual reaches the dialog as the browser's parent. The
// two object names set here are the ones showManual searches for: if they differed, it would not
// find the window it made before.
QTextBrowser* makeHelpWindow(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("helpWindow"));
    window->setWindowTitle(QStringLiteral("TALUPEX – uputstvo"));
    // Not modal, so the user can read the manual and go on working in the window under it.
    window->setModal(false);
    window->resize(640, 560);
    auto* layout = new QVBoxLayout(window);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("manual"));
    browser->setOpenExternalLinks(false);
    layout->addWidget(browser);
    return browser;
}

// A name that no control of the window bears is skipped without notice, so renaming a control
// loses its hint.
void setTip(QWidget& window, const char* name, const char* tip) {
    auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!control)
        return;
    const QString text = QString::fromUtf8(tip);
    control->setProperty(kHelpTipProperty, text);
    control->setToolTip(text);
}

} // namespace

// `parent` must not be null. Only its direct children are searched: a help window lying deeper,
// say under a preview that is itself a child of the main window, belongs to that preview and is
// not taken for this one.
QWidget* showManual(QWidget* parent, const QString& chapter) {
    auto* window =
        parent->findChild<QDialog*>(QStringLiteral("helpWindow"), Qt::FindDirectChildrenOnly);
    QTextBrowser* browser = window ? window->findChild<QTextBrowser*>(QStringLiteral("manual"))
                                   : makeHelpWindow(parent);
    if (!window)
        window = qobject_cast<QDialog*>(browser->parentWidget());
    QUrl source(QString::fromLatin1(kManual));
    if (!chapter.isEmpty())
        source.setFragment(chapter);
    window->show();
    window->raise();
    window->activateWindow();
    // Loaded after the window is shown, and then scrolled to the anchor, as the text has to be
    // laid out in the browser before a position in it means anything.
    browser->setSource(source);
    if (!chapter.isEmpty())
        browser->scrollToAnchor(chapter);
    return window;
}

std::function<void(QWidget* preview)> previewHelp() {
    // Captures nothing, so the function can be kept and called at any time; the preview it is
    // given becomes the help window's parent.
    return [](QWidget* preview) { showManual(preview, QString::fromLatin1(kPrintingChapter)); };
}

void installHelp(QWidget& window) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, &window);
    // The key works while this window is the active one, whichever of its controls has the focus.
    f1->setContext(Qt::WindowShortcut);
    // The reference to the window cannot dangle: the window is also the connection's context, so
    // the connection ends with it.
    QObject::connect(f1, &QShortcut::activated, &window, [&window] { showManual(&window); });
    for (const auto& [name, tip] : kTips)
        setTip(window, name, tip);
}

} // namespace mainwindow
