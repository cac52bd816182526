#pragma once
// The printed lists: a page header shared by every list (logo, title,
// school, date, product label, column heads over a rule) and one detail row
// per line, laid out in the report's pixels on the paper the print options
// dialog chose. Columns are cut at the band's right edge, never wrapped.

#include "platform/medidas.h"
#include "printing/pagina.h"

#include <string>
#include <vector>

class ConexionSQLite;
class NucleoPGA;
class TablaDatos;

// The print options dialog's answer: A4 or A3, portrait or landscape.
struct OpcionesListado {
    bool a3 = false;
    bool apaisado = false;
};
PapelInforme PapelListado(const OpcionesListado& opciones);

struct ColumnaListado {
    std::string titulo;
    double x = 0, ancho = 0; // pixels
    // Column heads and data narrower or smaller than the list's own: the
    // data text's width (0: `ancho`), the sizes of head and data (0: the
    // list's fonts) and a head of two lines.
    double anchoDato = 0;
    double puntosTitulo = 0, puntosDato = 0;
    bool tituloDosLineas = false;
    bool derecha = false; // data right-aligned
    double xTitulo = -1;  // the head's left in a group heading (below 0: x)
};

// A text at a fixed place of a band (pixels).
struct TextoBanda {
    std::string texto;
    double x = 0, y = 0, ancho = 0;
    bool negrita = false;
    bool derecha = false;
};

// One master row of a master-detail list: its heading and its detail rows.
struct GrupoListado {
    std::vector<TextoBanda> cabecera;
    std::vector<std::vector<std::string>> filas; // one text per column
};

struct Listado {
    std::string titulo;
    std::string producto = "ZarviWin Plus V2";
    double altoCabecera = 99; // pixels of the page-header band
    double altoFila = 20;
    std::vector<ColumnaListado> columnas;
    std::vector<std::vector<std::string>> filas; // one text per column
    FuenteTexto fuente;                          // the grids' font
    bool rayaFilas = false;                      // a rule under every row
    bool fuenteFilasPropia = false;              // rows in fuenteFilas instead of fuente
    FuenteTexto fuenteFilas;
    bool cabecerasDosLineas = false; // column heads may break at a blank onto a second line
    // Master-detail lists: each group's heading band, `altoGrupo` high with
    // a rule along its bottom, before its rows (`filas` stays empty).
    std::vector<GrupoListado> grupos;
    double altoGrupo = 0;
    // At or above 0: the column heads stand in every group heading at this
    // top instead of in the page header, and columns whose heads or values
    // are wider than the room to the next push the later ones right.
    double yTitulosGrupo = -1;
    // A list without groups whose columns keep their own room the same way:
    // a head or value wider than its column pushes the later ones right.
    bool columnasPropias = false;
    // The page header's logo size, the title's left, the school's place (under
    // the title when `yCentro` is negative) and the date: with the time, or
    // alone, or alone with the time apart at `xHora` (when above 0).
    double anchoLogo = 65, altoLogo = 72, xTitulo = 87, xCentro = 87, yCentro = -1, xHora = 0;
    bool soloFecha = false;
};

// The pages of a list; none when it has no rows (nothing to print).
DocumentoImpreso InformeListado(const Listado& listado, const OpcionesListado& opciones, const MedidorTexto& medidor);
// The scale a list is printed at on the paper of `opciones`: 1 where it fits
// the page's width, less for a wider list, printed whole that much smaller.
double EscalaListado(const Listado& listado, const OpcionesListado& opciones, const MedidorTexto& medidor);
// The smallest letter, in points, that still reads well on paper.
constexpr double PuntosLegibles = 6;

// Width and height in pixels of "O" in a font: the unit of run-time columns.
double AnchoO(const MedidorTexto& medidor, const FuenteTexto& fuente);
double AltoO(const MedidorTexto& medidor, const FuenteTexto& fuente);

// The tables a data-grid list prints.
enum class TablaListada { Incidencias, Errores, NomAsg, Asig, Prof, Grup, Aula, AsigProf };

// The data-grid list of a table: title, one column per field that the table
// kind prints, one row per record of the table's present order and filter.
// Reads the rows without moving the table's cursor. `anchoO`: W in pixels.
Listado ListadoTabla(TablaDatos& tabla, TablaListada tipo, bool enIncidencias, double anchoO);

// The session list of the solution window's report `informe` ("sincolocar",
// "colocadas", "libres", "marcadas", "fijas", "nopref", "noprohib",
// "noalter"): fourteen fixed columns. False for another name.
bool EsListaSesiones(const std::string& informe);
Listado ListadoSesiones(TablaDatos& tabla, const std::string& informe);

// The teacher information ("infoprof") and the teacher and room
// availability ("profdisp", "aulasdisp") of the solution window: a column
// per field, the availability's slots a narrow column each under the day's
// name, the days and periods past the week's left out. `anchoO`: W in pixels
// of the grids' font.
Listado ListadoInformeProfesores(TablaDatos& tabla, const std::string& informe, double anchoO);

// The connection listing: for every row of table Conex of the document's
// working copy, a heading with its number ("Conexión flexible nº:" for a
// flexible connection of the model) over the subject lines of table Asig
// whose NCON, or NCONFLEX for a flexible one, is that number.
Listado ListadoConexiones(ConexionSQLite& con);

// The structure listing of the teachers, groups or rooms (`tipo` Prof, Grup
// or Aula) in the order of `indice`: a heading with each one's abbreviation
// and name over its subject lines (PROF, GRUP or AULA0) with the subject's
// full name from NomAsg.
Listado ListadoEstructura(ConexionSQLite& con, TablaListada tipo, const std::string& indice);

// The preference count: a copy of the summary grid, `celdas` by row then
// column, row 0 the column heads; one column per grid column at the grid's
// width in pixels (at least 3), one row per grid row down to the last whose
// first cell is not empty.
Listado ListadoRecuentoPref(const std::vector<std::vector<std::string>>& celdas, const std::vector<double>& anchos);

// The cross table of the data-entry tab "Pr/Gr/As" as it stands: a row per
// entity of the rows' axis under its abbreviation, a column 4 characters
// wide per entity of the columns' axis (at most 500), each cell the
// abbreviation of its line's third entity. `anchoO`: W in pixels.
Listado ListadoCuadroPGA(const NucleoPGA& tabla, double anchoO);

// The removed sessions: the window's column titles over its lines, each
// numbered; trailing empty lines left out, at most 101 lines.
Listado ListadoQuitadas(const std::string& titulos, const std::vector<std::string>& lineas);
