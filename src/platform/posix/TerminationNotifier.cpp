/*
 * Watches the termination handle from the Qt event loop and turns its first readiness into the
 * requested() signal; the socket notifier is a child object, destroyed with this one.
 */
#include "platform/TerminationNotifier.h"

#include "platform/TerminationHandle.h"

#include <QSocketNotifier>

namespace platform {

TerminationNotifier::TerminationNotifier(QObject* parent) : QObject(parent) {
    auto* notifier = new QSocketNotifier(detail::terminationHandle(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        notifier->setEnabled(false); // the pipe stays readable: once is enough
        Q_EMIT requested();
    });
}

} // namespace platform
