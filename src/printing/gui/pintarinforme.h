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
// Writes every page into a PDF file through a temporary file and a rename,
// as documents are saved: false, with the reason (Latin-1) in `motivo`,
// when it cannot be written whole; the file that was there then stays as it
// was, and a FIFO, device or folder at `ruta` is never replaced.
bool EscribirPdf(const DocumentoImpreso& doc, const std::string& ruta, std::string* motivo = nullptr);
// Paints the pages the printer's settings ask for (all, or its page range;
// in its page order; the copies it cannot make itself) on a printer already
// set up (paper from the first page).
void ImprimirEnImpresora(const DocumentoImpreso& doc, QPrinter& impresora);
// The modal preview, from which the user prints. Returns its result.
int VistaPreviaInforme(const DocumentoImpreso& doc, QWidget* padre);
