#pragma once
// Every global of the exchange core, and of the folders below it, back to the
// value it has when the program starts: the top of the core's chain (see
// mainwindow/gui/restablecer.h).
void RestablecerGlobalesIntercambio();
