#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtGlobal>

namespace app {

void installQtTranslation(QCoreApplication& application) {
    static QTranslator translator;
    // Built into the program from translations/, so it cannot go missing; a failure here is
    // a build fault, not something the user can mend.
    const bool loaded = translator.load(QStringLiteral(":/translations/qtbase_sr_Latn.qm"));
    Q_ASSERT(loaded);
    if (loaded)
        application.installTranslator(&translator);
}

} // namespace app
