/*
 * Makes new orders from QR codes in dropped files, pasted images or files chosen from a menu. All
 * three ways end in runImport(), which reads the codes on a worker thread, stores what was found
 * on the calling thread and reports the result. Reading and storing are kept apart, so stopping
 * the reading leaves the order list untouched. The work runs inside the target's deliver, and the
 * functions passed to it refer to locals and event data, so it must finish before deliver returns.
 */
#include "main/QrDrop.h"

#include "exchange/QrImport.h"
#include "main/Dialogs.h"
#include "platform/Signals.h"
#include "report/ui/Presenters.h"
#include "store/ErrorText.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

namespace mainwindow {
namespace {

// Links to the web are left out, so dragging one in does not count as a bill.
QStringList localFiles(const QMimeData& data) {
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// Null data counts as carrying nothing.
bool carriesBill(const QMimeData* data) {
    return data && (data->hasImage() || !localFiles(*data).isEmpty());
}

// Call it with a failure that is set. What is thrown is turned into text when it derives from
// std::exception; anything else passes on to the caller.
QString errorText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromStdString(store::userMessage(e));
    }
}

// Says how many orders were made, what was not made into one, and what stopped the storing
// if anything did: the orders stored before it stay, and the user must know of them.
void tell(Dialogs& dialogs, const exchange::QrImport& result) {
    QString text =
        result.stored.empty()
            ? QStringLiteral("Nijedan nalog nije napravljen iz QR koda.")
            : QStringLiteral("Iz QR kodova napravljeno naloga: %1.").arg(result.stored.size());
    if (result.failure)
        text += QStringLiteral("\n\nUpis je prekinut greškom; nije upisano kodova: %1.\n%2")
                    .arg(result.unstored)
                    .arg(errorText(result.failure));
    if (!result.refused.empty()) {
        QStringList lines;
        for (const auto& refused : result.refused)
            lines << refused.message;
        text += QStringLiteral("\n\nOdbijeno:\n") + lines.join(u'\n');
    }
    if (result.failure)
        dialogs.error(text);
    else
        dialogs.message(text);
}

// Thrown by the checkpoint to unwind the reading. It does not derive from std::exception, so a
// handler for those on the way lets it through.
struct ReadingStopped {};

// Reads on a thread of its own while the window serves a progress window whose "Prekini"
// (or Escape, or the program's end) stops the reading; a PDF that never ends is stopped by
// its time limit. Empty when stopped.
std::optional<exchange::QrFound>
readAside(QWidget& parent,
          const std::function<exchange::QrFound(const std::function<void()>&)>& read) {
    QProgressDialog progress(&parent);
    report::ui::setUpStopWindow(progress, QStringLiteral("qrProgress"),
                                QStringLiteral("Novi nalog iz QR koda"),
                                QStringLiteral("Čitanje QR kodova…"));
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Stops the dialog's own timer for showing itself; the loop below decides when it appears.
    progress.reset();
    progress.hide();

    // The two flags are shared while both threads run. The result and the failure are plain
    // variables: the worker writes them before it ends, and this thread reads them after join().
    std::atomic<bool> stop = false;
    std::atomic<bool> done = false;
    std::optional<exchange::QrFound> found;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            found = read([&stop] {
                if (stop)
                    throw ReadingStopped{};
            });
        } catch (const ReadingStopped&) {
            found.reset();
        } catch (...) {
            failure = std::current_exception();
        }
        // Set before the event is posted, so that the loop, once woken, finds it true and does not
        // go back to waiting.
        done = true;
        // Wakes the loop below.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    // Waiting for events would otherwise sleep while nothing happens; the tick wakes the loop
    // about every 50 ms to notice a termination request and the half second after which the
    // progress window shows.
    QTimer tick;
    tick.start(50);
    QElapsedTimer since;
    since.start();
    while (!done) {
        if (!progress.isVisible() && since.hasExpired(500))
            progress.show();
        // Clicks reach only the progress window once it shows; before that, none.
        QCoreApplication::processEvents(
            (progress.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
            QEventLoop::WaitForMoreEvents);
        // A request only: the loop goes on serving events until the worker meets its next
        // checkpoint and ends.
        if (progress.wasCanceled() || platform::terminationRequested())
            stop = true;
    }
    worker.join();
    progress.hide();
    if (failure)
        std::rethrow_exception(failure);
    // A stop wins even when the reading finished just before it was noticed, so a cancelled import
    // stores nothing.
    return stop ? std::nullopt : std::move(found);
}

void runImport(const QrImportTarget& target,
               const std::function<exchange::QrFound(const std::function<void()>&)>& read) {
    if (!exchange::qrReadingAvailable()) {
        target.dialogs.message(exchange::qrUnavailableText());
        return;
    }
    std::optional<exchange::QrFound> found = readAside(target.window, read);
    if (!found)
        return; // stopped by the user: nothing stored, nothing to say
    tell(target.dialogs, exchange::storeQrCodes(target.orderList, std::move(*found)));
}

// Files named in the data, else its image.
void importData(const QrImportTarget& target, const QMimeData& data, const QString& imageName) {
    // Files and image are taken out here, on the calling thread, so the worker does not touch the
    // clipboard's or the drop's data. When there are files, an image beside them is ignored.
    const QStringList files = localFiles(data);
    const QImage image = files.isEmpty() ? qvariant_cast<QImage>(data.imageData()) : QImage();
    runImport(target, [&](const std::function<void()>& checkpoint) {
        return files.isEmpty() ? exchange::scanQrImage(image, imageName, checkpoint)
                               : exchange::scanQrFiles(files, checkpoint);
    });
}

class QrDrop : public QObject {
public:
    explicit QrDrop(const QrImportTarget& target) : QObject(&target.window), m_target(target) {}

    // True ends the event here; false lets the control handle it as usual, which keeps dragging
    // and pasting text working.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Fits both cases, since QDragEnterEvent derives from QDragMoveEvent.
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
            m_target.deliver([&] {
                importData(m_target, *drop->mimeData(), QStringLiteral("prevučena slika"));
            });
            return true;
        }
        case QEvent::KeyPress: {
            // Text in the clipboard is the edit's to paste; an image or a file is a bill.
            const QMimeData* clip = QApplication::clipboard()->mimeData();
            if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) || !carriesBill(clip))
                return false;
            m_target.deliver(
                [&] { importData(m_target, *clip, QStringLiteral("slika iz međuspremnika")); });
            return true;
        }
        default:
            return false;
        }
    }

private:
    QrImportTarget m_target;
};

} // namespace

// Reaches the controls that exist at the time of the call, so call it once the window is built;
// one added later gets no filter of its own.
void installQrDrop(const QrImportTarget& target) {
    auto* drop = new QrDrop(target);
    target.window.setAcceptDrops(true);
    target.window.installEventFilter(drop);
    // Controls that take drops or keys themselves see them first.
    for (QWidget* child : target.window.findChildren<QWidget*>())
        child->installEventFilter(drop);
}

void addQrImportAction(QMenu& menu, const QrImportTarget& target) {
    QAction* action = menu.addAction(QStringLiteral("Novi nalog iz QR koda…"));
    action->setObjectName(QStringLiteral("qrImportAction"));
    // The target is copied into the handler, but its members refer to the window, the list and the
    // dialogs, which must outlive the action's use. With the window as context, the connection
    // ends with it.
    QObject::connect(action, &QAction::triggered, &target.window, [target] {
        target.deliver([&] {
            const QStringList files = target.dialogs.openFiles(
                QStringLiteral("Novi nalog iz QR koda"),
                QStringLiteral("Računi (*.png *.jpg *.jpeg *.pdf);;Sve datoteke (*)"));
            if (!files.isEmpty())
                runImport(target, [&](const std::function<void()>& checkpoint) {
                    return exchange::scanQrFiles(files, checkpoint);
                });
        });
    });
}

} // namespace mainwindow
