#pragma once
// The generation parameters: how the engine searches, which conditions it
// respects and how strictly, and the weights of the valuation. The
// conditions dialog edits them; table ConfGen keeps named sets of them.

#include "engine/operacion.h"

#include <cstdint>
#include <optional>
#include <string>

extern int TipoGeneracion;          // 1 advanced, 2 quick without conditions, 3 quick with prohibitions, 4 conventional
extern int ModoCombinaciones;       // 1 when TipoGeneracion is 1
extern std::int8_t Potencia;        // 1 .. 10 depth levels per relaxation step
extern std::uint8_t MostrarCambios; // review each proposed change (advanced only)
extern int TiempoMaxSesion;         // seconds, 0 = no limit
extern int TiempoParada;            // seconds of pause after a failed ring, 0 = none
extern int MaxCombinaciones;        // 1 .. 200
extern int LimiteCombinaciones;     // copy of MaxCombinaciones read by the tree
extern int NumCiclos;               // cycles of "Optimizar", 0 = up to 100000
extern std::uint8_t RespetarProhib; // 1: "x" respected as well as "z"
// Cells "x" refused as well as "z". Combination mode weighs the other
// conditions, but a prohibition the user asked to respect is never traded
// for fewer gaps.
inline bool ProhibicionesRespetadas() {
    return RespetarProhib != 0;
}
extern std::int8_t PreferIni, PreferFin, ContigIni, ContigFin, AlterIni, AlterFin, PonderIni, PonderFin;
extern std::uint8_t MinSesProf;
extern char AsigPondAlta; // '?', 'P', 'F', 'A'
extern std::uint8_t CambioEdifCortes;
// The weights of the valuation; the program's settings files keep them too.
extern int PesoHuecos, PesoProhib, PesoPrefer, PesoPonder, PesoAlter;
extern int ConfGenActual; // N of the ConfGen row last loaded, -1 none
extern std::string ResumenCondiciones;

// The condition families of the conditions tree, in the order the dialog
// applies them.
enum class FamiliaCondicion {
    Prohibiciones,
    Preferencias,
    Contiguidad,
    Alternancia,
    Ponderacion,
    MostrarCambios,
    AsigPondAlta,
    SesionesMitadHora,
    CambioEdificio,
    MinimoSesiones,
};
constexpr int NumFamiliasCondicion = 10;

// The family's data string in the tree file ("Prohibiciones", "Contigüidad" in Latin-1 ...).
const char* NombreFamilia(FamiliaCondicion f);
// Number of children (choices) the family offers.
int NumElecciones(FamiliaCondicion f);

// The child the current parameters select (0 for a pair outside the table).
int EleccionActual(FamiliaCondicion f);
// Sets the family's parameters from a child index; `mover` is true for an
// operation that moves placed sessions (contiguity "Si" is then (2, 1)).
// An index outside the family's children changes nothing.
void AplicarEleccion(FamiliaCondicion f, int eleccion, bool mover);

// The values of the conditions dialog at "Ok", as the form reads them.
struct ValoresCondiciones {
    int potencia = 6;
    int tiempoMaxSesion = 20;
    int tiempoParada = 0;
    int maxCombinaciones = 5;
    int numCiclos = 5;
    int tipoGeneracion = 2;
    int pesos[5] = {50, 20, 10, 50, 5}; // gaps, prohibited, undesired, alternation, weighting
    // The first ticked child of each family; -1 when the tree lacks the
    // family or no child is ticked (the parameters are then kept).
    int eleccion[NumFamiliasCondicion] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The family's text as the tree shows it, for the summary ("" when absent).
    std::string textoFamilia[NumFamiliasCondicion];
    // Translated labels of the weights summary (Huecos, Prohibiciones,
    // Preferencias, Alternancia, Ponderación), Latin-1.
    std::string etiquetasPesos[5] = {"Huecos", "Prohibiciones", "Preferencias", "Alternancia", "Ponderaci\xf3n"};
};

// Copies the dialog's values into the parameters with the dialog's
// corrections and rebuilds ResumenCondiciones. `operacion` is the operation
// being prepared. Writes the general parameter ponerEnterasEnMedias.
void AplicarCondiciones(const ValoresCondiciones& v, Operacion operacion);

// The reset of every condition that the two quick kinds make (kind 2 or 3).
void ReiniciarCondicionesRapidas(int tipo);

// Every parameter back to its value before the first dialog.
void ParametrosGeneracionPorDefecto();

// One row of table ConfGen, as values.
struct FilaConfGen {
    int n = 0;
    std::string descrip;
    int tipogen = 4;
    int huecos = 50, prohib = 20, prefer = 10, alter = 50, ponder = 5;
    int potencia = 6, mostrarcamb = 0, tiemposesion = 20, tiempoparada = 0, maxcombi = 5;
    std::optional<int> numciclos; // absent in older documents
    std::string asigpondalta = "?";
    int sesimedhora = 0, cambioedifcortes = 1, minsesprof = 0;
    std::string gnprohib = "N", gnprefer = "N", gnponder = "N", gncontig = "N", gnalter = "N";
};

// Loads a row into the parameters (the list's row change), SESIMEDHORA into
// the general parameter ponerEnterasEnMedias. Values outside the choice table
// leave their pair unchanged.
void CargarFilaConfGen(const FilaConfGen& fila);
// The row the parameters give ("Guardar condiciones"); n and descrip as given.
FilaConfGen FilaConfGenDeParametros(int n, const std::string& descrip, bool conNumCiclos);
// Choice letter of a level pair ("N", "S", "O", "A") as stored in the GN columns.
char LetraEleccion(FamiliaCondicion f);
