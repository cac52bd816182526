#pragma once
// The preference grid panel without widgets: the four kinds of grid (subject
// line, teacher, group, room), their working grids (own, shown, macro,
// effective), the display cells the window paints, typing and committing a
// mark, the macro texts compiled through the model's condition codes, the
// titles and counts under each grid, and the grid clipboard. Every change
// goes straight into the in-memory model and into the rows of the working
// tables, so that a later edit of the row keeps it.

#include "model/modelo.h"

#include <string>
#include <utility>
#include <vector>

// The slot shown by the data cell at fila, columna (both from 0): the two
// columns of a day are its two half periods.
int FranjaDeCelda(int fila, int columna);

// Background and text colour (0x00BBGGRR) of a cell holding `marca`.
struct ColoresCeldaPref {
    int fondo;
    int letra;
};
ColoresCeldaPref ColoresDeMarca(char marca);
constexpr int ColorFueraDeRejilla = 0xC0C0C0;
constexpr int ColorCabeceraPref = 0xCEEFFF;

constexpr int LargoMacro = 100;
using TextoMacro = char[LargoMacro];
using CeldaPref = char[2]; // the mark and a NUL

// Text of the counts line: "Tot:%3.1f Real:%3.1f Disp:%3.1f " with the language's words.
std::string LineaRecuento(double tot, double real, double disp);

class NucleoPref {
public:
    NucleoPref();
    virtual ~NucleoPref() = default;

    char TipoRejilla = 0; // 's' line, 'p' teacher, 'g' group, 'a' room; 0 none
    char AbrevAsig[11] = {}, AbrevProf[11] = {}, AbrevGrup[11] = {}, AbrevAula[11] = {};
    char CuadroCopiado[FranjasPorMarco];
    TextoMacro MacroCopiada = {};
    RegAsignatura* Linea = nullptr;
    char CuadroPropioAsig[FranjasPorMarco], CuadroVistoAsig[FranjasPorMarco], CuadroMacroAsig[FranjasPorMarco],
        CuadroEfectivoAsig[FranjasPorMarco];
    char CuadroPropioProf[FranjasPorMarco], CuadroVistoProf[FranjasPorMarco], CuadroMacroProf[FranjasPorMarco];
    char CuadroPropioGrup[FranjasPorMarco], CuadroVistoGrup[FranjasPorMarco], CuadroMacroGrup[FranjasPorMarco];
    char CuadroPropioAula[FranjasPorMarco], CuadroVistoAula[FranjasPorMarco], CuadroMacroAula[FranjasPorMarco];
    CeldaPref CeldasAsig[FranjasPorMarco], CeldasGrup[FranjasPorMarco], CeldasProf[FranjasPorMarco],
        CeldasAula[FranjasPorMarco];
    TextoMacro MacroAsig = {}, MacroProf = {}, MacroGrup = {}, MacroAula = {};
    int Cargado = 0;
    // A key was typed and the cursor may move on; cleared by a space-bar cycle.
    int TecleoEnCurso = 1;
    // 1 once a grid has been copied or cut.
    int EstadoPortapapelesPref = 0;

    // What the labels show after a load: which kinds are shown, titles, counts
    // and the width of the legend strip (0, 82 or 186).
    bool PanelVisible[4] = {}; // by Indice(): line, teacher, group, room
    std::string Titulo[4], Recuento[4];
    int AnchoLeyenda = 0;

    // The members one kind works on.
    struct Juego {
        char* abrev;
        char* propio;
        char* visto;
        char* macro;
        CeldaPref* celdas;
        char* texto;
    };
    static int Indice(char tipo); // 0 line, 1 teacher, 2 group, 3 room, -1 none
    Juego De(char tipo);

    // The caller's reset before filling the members: no kind, no line, no
    // abbreviations, own grids of ".", empty macros.
    void Reiniciar();
    // The line, teacher, group or room (found by abbreviation in the model)
    // put into the members as the data-entry window does for a current row.
    void PonerLinea(RegAsignatura* linea);
    bool PonerEntidad(char tipo, const char* abrev);

    // Rebuilds every grid and text from the members, then counts.
    void CargarPreferencias();
    void ContarPreferencias();

    // Whether `marca` may be typed into a grid of kind `tipo`.
    static bool MarcaPermitida(char tipo, char marca);
    // A key typed into cell fila, columna (from 1) of the grid of TipoRejilla.
    // Returns the mark the cell then shows (0 for Enter, which writes
    // nothing); `avanzar` tells whether the cursor moves on.
    char Teclear(int fila, int columna, char tecla, bool& avanzar);
    // Where the cursor goes from fila, columna after a key: the next
    // column, or the first of the next row.
    void Avanzar(int& fila, int& columna) const;
    // The commit of cell fila, columna of the grid of kind `tipo` into the
    // model; fila 1000 of the line grid copies the whole own grid.
    void ConfirmarCelda(char tipo, int fila, int columna);

    // Leaving the macro edit of TipoRejilla with `texto` (Latin-1): the
    // text normalised by the kind's rules, stored as the code, and the
    // panel reloaded.
    void SalirMacro(const char* texto);

    // The clipboard of the panel.
    bool Copiar();
    bool Cortar();
    bool Pegar();
    // The copied grid and macro into every teacher, group or room (by TipoRejilla)
    // of the abbreviations; those not found are skipped. Returns how many took it.
    int PegarEn(const std::vector<std::string>& abreviaturas);

    // Used cells of a grid: nDias x nHoras x 2.
    static int CeldasUsadas();

    // While held, rows to write are gathered and written once at the end
    // (a rectangle painted at once refreshes each table once).
    void AplazarTablas();
    void EscribirTablasAplazadas();

protected:
    // A record of the model changed: its row in the working tables follows.
    virtual void GuardarEnTabla(char tipo, int indice);

private:
    void Guardar(char tipo, int indice);
    void CargarEntidad(char tipo);
    int aplazadas_ = 0;
    std::vector<std::pair<char, int>> pendientes_;
    RegEntidad* Entidad(char tipo);
};

// Writes the grid and the code of a line (tipo 's') or a teacher, group or
// room into its row of the working tables and, with refrescar, refreshes the
// open cursors of that table without raising their change handlers.
void EscribirPrefFila(char tipo, int indice, bool refrescar = true);
void RefrescarCursoresPref(char tipo);
