#pragma once
// The main window's part of hand editing: the undo and redo buttons of the
// solution toolbar, the edited session in the status bar, and the dialogs
// the editing core asks through (change review, room chooser).

class TMainForm;

void ConectarComandosEdicion(TMainForm& ventana);
// The undo and redo buttons enabled as the history allows (the Qt door's EstadoDeshacer).
void EstadoBotonesDeshacer(TMainForm& ventana, bool deshacer, bool rehacer);
void DesconectarComandosEdicion();
