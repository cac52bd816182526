#pragma once
// What the timetable reports share: the print choices and the state of the
// solution window they are given, the paper table, fonts and logos of a
// layout, and the hour labels of the rows.

#include "model/modelo.h"
#include "platform/medidas.h"
#include "model/confcelda.h"
#include "printing/pagina.h"
#include "solution/edicion.h"
#include "solution/rejilla.h"
#include "solution/textocelda.h"
#include "solution/vistaimpresion.h"

#include <string>

// ---------------------------------------------------------------------------
// Print choices: what the user chose in the timetables' print dialog, the
// value the layout functions take. The default prints every timetable.

struct EleccionImpresion {
    bool enColor = false;
    bool soloActual = false; // only the timetable of abrevActual
    std::string abrevActual;
    int desde = 0, hasta = 0; // a range of timetables by number, both above 0 to count
    std::string listaAbrev;   // ",A,B," or empty
    std::string departamento; // teachers of this department; empty for all
};

// The colour of the last print, which the PDF export keeps (off until a
// print ran).
extern bool ColorUltimaImpresion;

// ",A,B," from the text typed by the user (trailing blanks removed), bounded
// to the 99 characters the dialog's list held; empty stays empty.
std::string ListaAbrev(const std::string& texto);

// ---------------------------------------------------------------------------
// Paper, fonts, logos

struct RegPapel {
    char nombre[40];
    float ancho, alto; // mm
};
// 43 papers and a row of width 0 that ends the table.
extern const RegPapel TablaPapeles[44];

PapelInforme PapelDe(const RegConfCelda& reg);
// The file of a picture of the program folder: base + ".jpg" when it exists,
// else base + ".bmp" when that exists, else empty.
std::string RutaImagenPrograma(const std::string& base);
// The date and time of printing as the reports show it.
std::string FechaImpresion();

// ---------------------------------------------------------------------------
// Time frames

// Start and length in minutes of row `fila` of time frame `marco`, read
// from its texts when the derived minutes are not there.
int InicioFila(int marco, int fila);
int DuracionFila(int marco, int fila);
// The hour label of a row: its TEXTO, else "hh:mm-hh:mm".
std::string TextoHoraFila(int marco, int fila);
