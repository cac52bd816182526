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

// Centres a dialog over the window it opens from, within that window's
// screen, by the geometry the window itself holds: on X11 the position the
// platform gives a frameless window (the run window, the wizards) can stay
// at the screen's corner, and Qt's own placement follows it there. Call from
// the dialog's showEvent, after the base class has sized it.
void CentrarSobrePadre(QWidget* dialogo);
