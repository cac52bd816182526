#pragma once
// What the timetable reports share: the print choices the commands set
// before a report is built, the state of the solution window they are
// given, the paper table, fonts and logos of a layout, and the hour labels
// of the rows.

#include "model/modelo.h"
#include "platform/medidas.h"
#include "model/confcelda.h"
#include "printing/pagina.h"
#include "solution/edicion.h"
#include "solution/rejilla.h"
#include "solution/textocelda.h"

#include <string>

// ---------------------------------------------------------------------------
// Print choices, set by the print commands and the PDF export first.

extern RegConfCelda* ConfCeldaImprimir;
extern bool ImprimirSoloActual;
extern char AbrevActual[20];
extern int HorarioDesde, HorarioHasta; // both above 0 to count
extern char ListaAbrevImprimir[100];   // ",A,B," or empty
extern char DepartamentoImprimir[100];
extern bool ImprimirEnColor; // kept between runs: the export uses the last print's choice
extern int ContadorHorarios;

// Puts the choices back to "everything, no filter" (colour kept).
void ReiniciarFiltrosImpresion();
// ",A,B," from the text typed by the user (trailing blanks removed), bounded
// to the 99 characters the list holds; empty stays empty.
void PonerListaAbrev(const std::string& texto);

// ---------------------------------------------------------------------------
// The solution window as the reports see it.

enum VistaSolucion { VistaProf = 1, VistaGrupo, VistaAula, VistaProfes, VistaGrupos, VistaAulas };

struct EstadoVistaImpresion {
    int vista = 0;                       // active page: a VistaSolucion, 0 for any other page
    std::string abrevActual[3];          // ABREV of the current row of its teacher, group and room tables
    bool verMarcoProf[2] = {true, true}; // CBVerMarco0Prof, CBVerMarco1Prof
    bool verMarcoAula[2] = {true, true}; // CBVerMarco0Aula, CBVerMarco1Aula
};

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
