#pragma once
// Connects the generation commands of the main window's menus and toolbar
// (the operations, the wizard, the reorganisation, the new solution and the
// general parameters) to the engine and to their windows.

class TMainForm;

void ConectarComandosGeneracion(TMainForm& ventana);
void DesconectarComandosGeneracion();
// The generation wizard with its tag (1 main menu, 2 and 3 a solution
// window); nothing without a document or during a run.
void AbrirAsistenteGenerar(TMainForm& ventana, int tag);
