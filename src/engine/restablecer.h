#pragma once
// Every global of the engine, the checks and the model back to the value it
// has when the program starts (see mainwindow/gui/restablecer.h). No run may
// be active.
void RestablecerGlobalesMotor();
