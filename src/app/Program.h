#pragma once
// The program as a whole: the main window over the current folder, served until the user
// closes it, the window asks the program to end, or the system asks it to end.

class QApplication;

namespace app {

// Returns the exit status once the main window is gone. A termination request from the
// window takes effect when control is back in the message loop: nested loops of the
// message boxes that follow the request do not swallow it.
int runProgram(QApplication& application);

} // namespace app
