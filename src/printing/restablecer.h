#pragma once
// Every global of the printing core, and of the folders below it, back to the
// value it has when the program starts (see mainwindow/gui/restablecer.h).
void RestablecerGlobalesImpresion();
