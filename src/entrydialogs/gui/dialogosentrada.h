#pragma once
// The data-entry window's dialogs of this folder, installed by the main
// window at start-up.

#include <QString>

#include <functional>

// true: installs them; false: removes them.
void InstalarDialogosEntrada(bool instalar);
// The folder the department exchange file goes to or comes from, starting at
// `inicio`; empty when the user cancels. Test seam, not a door: tests answer
// it (null: a folder dialog).
extern std::function<QString(const QString& inicio)> ElegirCarpetaDepart;
