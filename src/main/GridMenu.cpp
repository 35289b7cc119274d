#include "main/GridMenu.h"

#include "exchange/CsvIn.h"
#include "exchange/Export.h"
#include "main/QrDrop.h"
#include "main/Tfmain.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>

namespace mainwindow {
namespace {

// A refused file's reasons, at most this many in the box; the tool lists them all.
constexpr qsizetype kShownReasons = 20;

QString reasonList(const QString& headline, const QStringList& reasons) {
    QString text = headline;
    for (qsizetype i = 0; i < reasons.size() && i < kShownReasons; ++i)
        text += QLatin1Char('\n') + reasons[i];
    if (reasons.size() > kShownReasons)
        text += QStringLiteral("\n… i još %1").arg(reasons.size() - kShownReasons);
    return text;
}

struct FormatChoice {
    QString caption;
    exchange::Format format;
    exchange::AssecoOptions::Encoding encoding = exchange::AssecoOptions::Encoding::Utf8;
    QString fileName;
    QString filter;
};

const std::vector<FormatChoice>& formatChoices() {
    using Encoding = exchange::AssecoOptions::Encoding;
    static const std::vector<FormatChoice> choices = {
        {QStringLiteral("Halcom (Multi E-bank)"), exchange::Format::Halcom, Encoding::Utf8,
         QStringLiteral("nalozi.txt"), QStringLiteral("Halcom (*.txt)")},
        {QStringLiteral("Asseco XML (UTF-8)"), exchange::Format::Asseco, Encoding::Utf8,
         QStringLiteral("nalozi.xml"), QStringLiteral("XML (*.xml)")},
        {QStringLiteral("Asseco XML (UTF-16)"), exchange::Format::Asseco, Encoding::Utf16Le,
         QStringLiteral("nalozi.xml"), QStringLiteral("XML (*.xml)")},
        {QStringLiteral("Raiffeisen ROL (XML)"), exchange::Format::Rol, Encoding::Utf8,
         QStringLiteral("nalozi.xml"), QStringLiteral("XML (*.xml)")},
        {QStringLiteral("CSV (sve kolone)"), exchange::Format::Csv, Encoding::Utf8,
         QStringLiteral("nalozi.csv"), QStringLiteral("CSV (*.csv)")},
    };
    return choices;
}

void exportList(Tfmain& window) {
    const std::vector<FormatChoice>& choices = formatChoices();
    QStringList captions;
    for (const FormatChoice& c : choices)
        captions << c.caption;
    bool ok = false;
    const QString caption =
        QInputDialog::getItem(&window, QStringLiteral("Izvoz naloga"),
                              QStringLiteral("Format datoteke:"), captions, 0, false, &ok);
    if (!ok)
        return;
    const FormatChoice& choice = choices[static_cast<std::size_t>(captions.indexOf(caption))];
    exchange::ExportOptions options;
    options.format = choice.format;
    options.asseco.encoding = choice.encoding;
    if (choice.format != exchange::Format::Csv) {
        // A bank file is for one payer account: with several in the list, the user says which.
        const QStringList accounts = exchange::payerAccounts(window.ZQuery1);
        if (accounts.size() > 1) {
            options.payerAccount = QInputDialog::getItem(
                &window, QStringLiteral("Izvoz naloga"),
                QStringLiteral("Nalozi su sa više računa platioca. Datoteka je za račun:"),
                accounts, 0, false, &ok);
            if (!ok)
                return;
        }
    }
    const QString path = QFileDialog::getSaveFileName(&window, QStringLiteral("Izvoz naloga"),
                                                      choice.fileName, choice.filter);
    if (path.isEmpty())
        return;
    try {
        exchange::exportOrders(window.ZQuery1, options, path.toStdString());
    } catch (const exchange::ExportRefused& refused) {
        window.dialogs().error(
            reasonList(QStringLiteral("Datoteka nije upisana:"), refused.reasons()));
    }
}

void importFile(Tfmain& window) {
    const QString path = QFileDialog::getOpenFileName(&window, QStringLiteral("Uvoz naloga"), {},
                                                      QStringLiteral("CSV (*.csv);;Sve (*)"));
    if (path.isEmpty())
        return;
    try {
        exchange::importCsv(window.ZConnection1, path.toStdString());
    } catch (const exchange::ImportRefused& refused) {
        QStringList problems;
        for (const exchange::ImportProblem& p : refused.problems())
            problems << p.text();
        window.dialogs().error(
            reasonList(QStringLiteral("Datoteka nije uvezena; ništa nije upisano:"), problems));
        return;
    }
    // The new orders show as the filter edits select them.
    window.Edit3Change(nullptr);
}

} // namespace

void fillGridMenu(QMenu& menu, Tfmain& window) {
    QAction* exportAction = menu.addAction(QStringLiteral("Izvezi…"));
    exportAction->setObjectName(QStringLiteral("exportAction"));
    QObject::connect(exportAction, &QAction::triggered, &window,
                     [&window] { window.deliver([&window] { exportList(window); }); });
    QAction* importAction = menu.addAction(QStringLiteral("Uvezi…"));
    importAction->setObjectName(QStringLiteral("importAction"));
    QObject::connect(importAction, &QAction::triggered, &window,
                     [&window] { window.deliver([&window] { importFile(window); }); });
    addQrImportAction(menu, window, window.dialogs());
}

} // namespace mainwindow
