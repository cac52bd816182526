#pragma once
// Program start-up and shutdown around the Qt event loop.

class QApplication;

// The application title, as the desktop shows it.
extern const char* const TituloAplicacion;

// Prepares the program folder (with its supplied files), takes the
// single-instance lock, shows the main window and runs the event loop.
// Messages go through the installed user-interface door (main() installs
// the Qt one).
// Returns the process exit status: non-zero, after one clear message, when
// the folder cannot be prepared or another instance holds it.
int ArrancarPrograma(QApplication& app);
