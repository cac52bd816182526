#pragma once
// The subject lookups of the line grids: the list each offers, narrowed to
// the subjects of the line's level and course, from the subject names or
// from the optional subject catalogue, and the two buttons that widen or
// narrow it again.

#include "platform/filtrodatos.h"

#include <string>
#include <vector>

class TablaDatos;

// The group, level and course the subject lookup narrows to, taken when it is entered.
extern std::string GrupoFiltroAsig, NivelFiltroAsig, CursoFiltroAsig;
// The optional subject catalogue (table "MatIB": ABREV, NOMBRE, NIVEL,
// CURSO), null when there is none.
extern TablaDatos* TablaMatIB;

// Opens the catalogue "ZTEMP/MATIB.DB" of the program folder when it exists
// and holds table "MatIB"; otherwise TablaMatIB stays null.
void AbrirCatalogoAsig();
void CerrarCatalogoAsig();

// The state of one subject lookup (the lines' and the department lines' each have theirs).
struct BusquedaAsig {
    // The table the list is read from (the subject names or the catalogue)
    // and the filter it is read under (applied only while reading, since
    // other windows read the same list of names).
    TablaDatos* Lista = nullptr;
    FiltroDatos Filtro;
    bool Filtrado = false;
    // What the next press of the level button applies: 0 the level with an
    // empty or equal course, 1 the level and course exactly.
    int Tag = 0;
    // Captions of the buttons "Todo" and "Niv<-->NivCur"; empty hides them.
    std::string Boton1, Boton2;

    // Entering the subject lookup of a lines grid on tab `pagina`.
    void Entrar(int pagina);
    // Entering the subject lookup of the department lines.
    void EntrarDepart();
    // "Todo": every row of the list.
    void Todo();
    // "Niv<-->NivCur": the subjects of the level, alternately with an empty or
    // equal course and with the course exactly.
    void NivelCurso();
    // The abbreviations the list offers (Latin-1), in its order.
    std::vector<std::string> Abreviaturas() const;
};

extern BusquedaAsig BusquedaAsigLineas, BusquedaAsigDepart;
// The activity lookup offers only the subject names marked as activities.
std::vector<std::string> NombresActividad();
void RestablecerBusquedaAsig();
