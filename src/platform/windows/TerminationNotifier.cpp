#include "platform/TerminationNotifier.h"

#include "platform/TerminationHandle.h"

#include <QWinEventNotifier>

namespace platform {

TerminationNotifier::TerminationNotifier(QObject* parent) : QObject(parent) {
    auto* notifier = new QWinEventNotifier(detail::terminationHandle(), this);
    connect(notifier, &QWinEventNotifier::activated, this, [this, notifier] {
        notifier->setEnabled(false); // the event stays set: once is enough
        Q_EMIT requested();
    });
}

} // namespace platform
