#pragma once
// Connects the document commands of the main window (new, open, save, save
// as) to the document life cycle, and gives the life cycle the window steps
// it needs: closing and showing the document windows, the caption and the
// recent-files menus.

class TMainForm;

void ConectarComandosDocumento(TMainForm& ventana);
// Forgets the window again (before it is destroyed).
void DesconectarComandosDocumento();
