#pragma once
// Qt's own texts (the buttons of message boxes, the file and print dialogs, the text
// fields' context menu) in Serbian: the project's translation, built into the program.

class QCoreApplication;

namespace app {

// Installs the translation of Qt's texts into `application`; call once, right after the
// application object is made. The translation lives as long as the program.
void installQtTranslation(QCoreApplication& application);

} // namespace app
