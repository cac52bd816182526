#pragma once
// Where a question opens: above the window the user is in. A window manager
// stacks a window transient for the main window under any window that stays
// on top (the run window, the wizards, the find window, the data-entry
// guide), so a question parented there would hide behind the window that
// asked it.

class QWidget;

// The window that asks: the modal dialog on top, else the active window,
// else porDefecto.
QWidget* VentanaQuePregunta(QWidget* porDefecto);

// Keeps a dialog above the program's windows that stay on top while one of
// them is on screen. Call before showing it.
void MantenerEncima(QWidget* dialogo);
