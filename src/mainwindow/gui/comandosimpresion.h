#pragma once
// The main window's print command ("&Imprimir" of both menus and the print
// button): prints what the user is looking at.

class TMainForm;

void ConectarComandosImpresion(TMainForm& ventana);
// The print dispatcher: the solution window's timetable views go to their reports.
void FilePrint(TMainForm& ventana);
