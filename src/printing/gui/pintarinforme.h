#pragma once
// Paints the core's page model with QPainter: on a PDF file, on a printer,
// and in the modal print preview.

#include "printing/pagina.h"

#include <string>

class QPainter;
class QPrinter;
class QWidget;

// One page; `escala` device pixels per point.
void PintarPagina(QPainter& p, const PaginaImpresa& pagina, double escala);
// Writes every page into a PDF file (replaced when it exists). False when
// the file cannot be written.
bool EscribirPdf(const DocumentoImpreso& doc, const std::string& ruta);
// Paints the pages the printer's settings ask for (all, or its page range;
// in its page order; the copies it cannot make itself) on a printer already
// set up (paper from the first page).
void ImprimirEnImpresora(const DocumentoImpreso& doc, QPrinter& impresora);
// The modal preview, from which the user prints. Returns its result.
int VistaPreviaInforme(const DocumentoImpreso& doc, QWidget* padre);
