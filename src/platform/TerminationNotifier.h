#pragma once
// A termination request (see Signals.h) as a Qt signal, for a window's event loop.

#include <QObject>

namespace platform {

class TerminationNotifier : public QObject {
    Q_OBJECT
public:
    // Call catchTerminationSignals() first.
    explicit TerminationNotifier(QObject* parent = nullptr);

Q_SIGNALS:
    // Emitted once, at the first request.
    void requested();
};

} // namespace platform
