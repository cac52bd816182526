#pragma once
// Every global of the checks and the model back to the value it has when the
// program starts (see mainwindow/gui/restablecer.h).
void RestablecerGlobalesComprobaciones();
