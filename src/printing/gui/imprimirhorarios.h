#pragma once
// The print commands of the solution window's timetable views and the PDF
// export of timetables. The caller, which owns the solution window, says
// what it shows.

#include "printing/impresion.h"

#include <string>

class QWidget;

// The teacher, group or room view's print command: the selection dialog,
// then the modal preview. Does nothing when `estado` is on another page.
void ImprimirHorarios(const EstadoVistaImpresion& estado, QWidget* padre = nullptr);
// The same for the all-teachers, all-groups and all-rooms views: the compact sheet.
void ImprimirCuadroHorarios(const EstadoVistaImpresion& estado, QWidget* padre = nullptr);
// Writes the timetables of kind tipo (1 teachers, 2 groups, 3 rooms) whose
// abbreviations ",A,B," lists (every one when empty) into one PDF file,
// without any dialog, as the solution window in `vista` shows them (a
// default state without one). False, with the reason in `motivo`, when the
// file could not be written whole (see EscribirPdf).
bool ExportarHorariosPdf(int tipo, const char* lista, const char* archivo, const EstadoVistaImpresion& vista,
                         std::string* motivo = nullptr);
