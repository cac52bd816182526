#pragma once
// The data-entry windows' globals, and those of the gui/ folders below, back
// to their start values (see mainwindow/gui/restablecer.h).
void RestablecerGlobalesVentanasEntrada();
