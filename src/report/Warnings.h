#pragma once
// The list of what preparation left out, each text once.

#include <QString>
#include <QStringList>

namespace report {

inline void addWarning(QStringList& warnings, const QString& text) {
    if (!warnings.contains(text))
        warnings.append(text);
}

} // namespace report
