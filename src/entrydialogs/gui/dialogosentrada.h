#pragma once
// The data-entry window's dialogs of this folder, installed by the main
// window at start-up.

// true: installs them; false: removes them.
void InstalarDialogosEntrada(bool instalar);
