#pragma once
// Bills' NBS IPS QR codes into new orders from the window: an image or PDF dropped on it, an
// image pasted with Ctrl+V, or the grid menu's "Novi nalog iz QR koda…".

class QMenu;

namespace mainwindow {

class Dialogs;
class Tfmain;

// Lets the window and its controls take dropped files and images, and Ctrl+V of an image
// (text is pasted as before).
void installQrDrop(Tfmain& window, Dialogs& dialogs);

// "Novi nalog iz QR koda…": asks for images or PDFs and makes their orders.
void addQrImportAction(QMenu& menu, Tfmain& window, Dialogs& dialogs);

} // namespace mainwindow
