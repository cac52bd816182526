#pragma once
// The main window's print command ("&Imprimir" of both menus and the print
// button): prints the report of the printable window the user chose last,
// and is enabled only while that window has one.

class QWidget;
class TMainForm;

void ConectarComandosImpresion(TMainForm& ventana);
// The printable window the print command prints now; null for none.
QWidget* VentanaQueImprime(TMainForm& ventana);
// Enables the print command and its button when there is a report behind them.
void ActualizarComandoImprimir(TMainForm& ventana);
void FilePrint(TMainForm& ventana);
