#include "main/QrDrop.h"

#include "exchange/QrImport.h"
#include "main/Dialogs.h"
#include "main/Tfmain.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <functional>

namespace mainwindow {
namespace {

QStringList localFiles(const QMimeData& data) {
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool carriesBill(const QMimeData* data) {
    return data && (data->hasImage() || !localFiles(*data).isEmpty());
}

// Says what was not made into an order; a full success shows nothing, as "Dodaj" does.
void tell(Dialogs& dialogs, const exchange::QrImport& result) {
    if (result.refused.empty())
        return;
    QStringList lines;
    for (const auto& refused : result.refused)
        lines << refused.message;
    const QString head =
        result.stored.empty()
            ? QStringLiteral("Nijedan nalog nije napravljen iz QR koda.")
            : QStringLiteral("Iz QR kodova napravljeno naloga: %1.").arg(result.stored.size());
    dialogs.message(head + QStringLiteral("\n\nOdbijeno:\n") + lines.join(u'\n'));
}

// Reading a large PDF takes a moment.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

void runImport(Dialogs& dialogs, const std::function<exchange::QrImport()>& import) {
    if (!exchange::qrReadingAvailable()) {
        dialogs.message(exchange::qrUnavailableText());
        return;
    }
    exchange::QrImport result;
    {
        const BusyCursor busy;
        result = import();
    }
    tell(dialogs, result);
}

// Files named in the data, else its image.
void importData(Tfmain& window, Dialogs& dialogs, const QMimeData& data, const QString& imageName) {
    const QStringList files = localFiles(data);
    runImport(dialogs, [&] {
        return files.isEmpty()
                   ? exchange::importQrImage(window.orderList,
                                             qvariant_cast<QImage>(data.imageData()), imageName)
                   : exchange::importQrFiles(window.orderList, files);
    });
}

class QrDrop : public QObject {
public:
    QrDrop(Tfmain& window, Dialogs& dialogs)
        : QObject(&window), m_window(window), m_dialogs(dialogs) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!carriesBill(drag->mimeData()))
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!carriesBill(drop->mimeData()))
                return false;
            drop->acceptProposedAction();
            m_window.deliver([&] {
                importData(m_window, m_dialogs, *drop->mimeData(),
                           QStringLiteral("prevučena slika"));
            });
            return true;
        }
        case QEvent::KeyPress: {
            // Text in the clipboard is the edit's to paste; an image or a file is a bill.
            const QMimeData* clip = QApplication::clipboard()->mimeData();
            if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) || !carriesBill(clip))
                return false;
            m_window.deliver([&] {
                importData(m_window, m_dialogs, *clip, QStringLiteral("slika iz međuspremnika"));
            });
            return true;
        }
        default:
            return false;
        }
    }

private:
    Tfmain& m_window;
    Dialogs& m_dialogs;
};

} // namespace

void installQrDrop(Tfmain& window, Dialogs& dialogs) {
    auto* drop = new QrDrop(window, dialogs);
    window.setAcceptDrops(true);
    window.installEventFilter(drop);
    // Controls that take drops or keys themselves see them first.
    for (QWidget* child : window.findChildren<QWidget*>())
        child->installEventFilter(drop);
}

void addQrImportAction(QMenu& menu, Tfmain& window, Dialogs& dialogs) {
    QAction* action = menu.addAction(QStringLiteral("Novi nalog iz QR koda…"));
    action->setObjectName(QStringLiteral("qrImportAction"));
    QObject::connect(action, &QAction::triggered, &window, [&window, &dialogs] {
        window.deliver([&] {
            const QStringList files = dialogs.openFiles(
                QStringLiteral("Novi nalog iz QR koda"),
                QStringLiteral("Računi (*.png *.jpg *.jpeg *.pdf);;Sve datoteke (*)"));
            if (!files.isEmpty())
                runImport(dialogs,
                          [&] { return exchange::importQrFiles(window.orderList, files); });
        });
    });
}

} // namespace mainwindow
