#include "report/FontFamilies.h"

#include <QFontDatabase>
#include <QHash>
#include <array>
#include <utility>

namespace report {
namespace {

// Windows families and the installed families drawn to the same advance widths.
const std::array<std::pair<const char*, const char*>, 7> kMetricTwins{{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
}};

QString resolve(const QString& wanted) {
    QString family = wanted.trimmed();
    // "Arial Cyr", "Times New Roman CYR": old Windows names for the Cyrillic code page.
    if (family.endsWith(QLatin1String(" Cyr"), Qt::CaseInsensitive))
        family.chop(4);
    if (QFontDatabase::hasFamily(family))
        return family;
    for (const auto& [windows, twin] : kMetricTwins)
        if (family.compare(QLatin1String(windows), Qt::CaseInsensitive) == 0 &&
            QFontDatabase::hasFamily(QLatin1String(twin)))
            return QLatin1String(twin);
    return family;
}

} // namespace

QString installedFamily(const QString& wanted) {
    // Asked for every text item; the font database answers slowly.
    static QHash<QString, QString> cache;
    auto it = cache.constFind(wanted);
    if (it == cache.constEnd())
        it = cache.insert(wanted, resolve(wanted));
    return *it;
}

} // namespace report
