#pragma once
// The text of one session line inside a timetable cell, item by item as the
// view's cell layout places them: one routine for the screen and for paper.

#include "model/confcelda.h"
#include "model/modelo.h"
#include "platform/dibujo.h"

#include <vector>

// Results of ComponerTextoCelda.
constexpr int TEXTO_ESCRITO = 1;   // a line was written
constexpr int TEXTO_AJENO = -1;    // the session is not the shown entity's; the line stays free
constexpr int TEXTO_TERMINAR = -2; // nothing more goes into this cell

// Kind of entity a view or a printed timetable shows.
constexpr int TIPO_PROFESOR = 1;
constexpr int TIPO_GRUPO = 2;
constexpr int TIPO_AULA = 3;

enum class DestinoCelda {
    Pantalla, // items clamped 4 pixels inside the box; connection strips; start text may be the next slot's
    Papel,    // the line filled white (or with the subject's colour); items outside the cell left out
};

struct ContextoCelda {
    const RegConfCelda* conf = nullptr;
    int tipo = TIPO_PROFESOR; // kind of the shown entity
    int entidad = -1;         // the shown entity
    // Its marks (CuadroMarcas), null for none.
    const char* marcas = nullptr;
    // Sessions of frame 0 at each slot of the day (FranjasDia entries, -1 free), for "Dura"; null: no run.
    const int* sesionesDia = nullptr;
    // Screen: false makes "Hora" show the next slot's start (clipboard text).
    bool horaInicio = true;
    // Subject colours in the items (and connection strips on screen).
    bool color = false;
    DestinoCelda destino = DestinoCelda::Pantalla;
    // Where item rectangles start right of the line's left edge: on screen
    // the first 20 pixels hold the connection strips and the permutation digit.
    double margenIzq = 20 * PuntosPorPixel;
};

// Writes the line numLinea of the cell `caja` for session `sesion` (-1 for an
// empty slot, which gets only its availability mark) into lista; `linea` is the
// line's rectangle, one layout line high. dia and franja: the slot (half-hour
// position in the day) of the cell.
int ComponerTextoCelda(ListaDibujo& lista, const ContextoCelda& c, const RectPuntos& linea, const RectPuntos& caja,
                       int sesion, int dia, int franja, int numLinea);

// The sessions of ring `sesion` that the shown entity (tipo, entidad) has at
// `posicion`, in index order, so that screen and paper list a shared cell
// alike. Walks at most MaxMiembrosCadena members.
std::vector<int> SesionesDeCelda(int sesion, int posicion, int tipo, int entidad);
// The "+n" a cell shows in its bottom-right corner when it holds n more
// sessions than its lines show; nothing for n <= 0.
void MarcarSesionesOcultas(ListaDibujo& lista, const RectPuntos& caja, int ocultas);

// The marks of an entity: its condition code over a free grid, then its own
// grid where the code left a slot free. cuadro receives LargoCuadro chars.
void CuadroMarcas(const RegEntidad& e, char* cuadro);
// The model's list of a kind (ListaProfesores, ListaGrupos, ListaAulas).
RegEntidad* ListaDeTipo(int tipo);
int NumEntidadesDeTipo(int tipo);

// A stored font as the display list uses it; a system colour becomes black.
FuenteTexto FuenteTextoDe(const RegFuente& f);
// Font slot `ranura` of a layout; a default font when the slot is empty.
FuenteTexto FuenteDeRanura(const RegConfCelda& conf, int ranura);
// A colour as documents store it; system colours (high byte set) become black.
inline ColorRGB ColorDocumento(int color) {
    return (static_cast<uint32_t>(color) & 0xFF000000u) ? 0 : static_cast<ColorRGB>(color);
}
