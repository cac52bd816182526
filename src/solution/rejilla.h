#pragma once
// Layout and drawing of the solution grids: views 1 to 3 show one timetable
// (days across, time down), views 4 to 6 one row per entity (days x time
// across). Time is drawn to scale from the time frames. The geometry is in
// layout pixels, as the cell layouts and the mouse work in them; the display
// lists come out in points.

#include "model/modelo.h"
#include "platform/medidas.h"
#include "model/confcelda.h"
#include "platform/dibujo.h"

#include <vector>

constexpr int VISTA_PROF = 1;
constexpr int VISTA_GRUPO = 2;
constexpr int VISTA_AULA = 3;
constexpr int VISTA_PROFES = 4;
constexpr int VISTA_GRUPOS = 5;
constexpr int VISTA_AULAS = 6;

// 1 teacher, 2 group, 3 room.
inline int TipoDeVista(int vista) {
    return (vista - 1) % 3 + 1;
}

// Colours of the grids (0x00BBGGRR).
constexpr ColorRGB ColorFondoRejilla = 0xF0F0F0;
constexpr ColorRGB ColorFondoCuadro = 16121855;
constexpr ColorRGB ColorCaraBoton = 0xF0F0F0; // fill of frame-0 boxes
constexpr ColorRGB ColorCajaMarco1 = 0xD7E3EA;
constexpr ColorRGB ColorTextoGris = 0x6D6D6D; // outline of frame-0 boxes
constexpr ColorRGB ColorGranate = 0x000080;
constexpr ColorRGB ColorRojo = 0x0000FF;
constexpr ColorRGB ColorLima = 0x00FF00;
constexpr ColorRGB ColorAguamarina = 0xFFFF00;
constexpr ColorRGB ColorBlanco = 0xFFFFFF;

constexpr int ColumnasGeometria = 280;
// Height of row 0 of the one-timetable grids, as a grid gives it by default.
constexpr int AltoFilaDefecto = 24;

struct GeometriaRejilla {
    int vista = VISTA_PROF;
    int numHorasVista = 0;
    int numColumnas = 0, numFilas = 0;
    int altoLineaFuente = 0; // line height of the grid font
    int anchoColumnaDia = 100;
    float pixelesPorMinutoVertical = 0, pixelesPorMinutoHorizontal = 0;
    int anchoEtiquetasHora = 0;
    // Per time frame: views 1 to 3 top and height of every slot of the day;
    // views 4 to 6 left and width of every shown slot across the days. -1 unset.
    int posicionFranja[NumMarcos][ColumnasGeometria];
    int tamanoFranja[NumMarcos][ColumnasGeometria];
    std::vector<int> anchos; // width of every column
    std::vector<int> altos;  // height of every row
};

// Lays out the grid of `vista` for a layout; lowers the layout's last hour
// shown to nHoras. numFilasCuadro: rows of views 4 to 6 (without the header).
void DisponerRejilla(GeometriaRejilla& g, int vista, RegConfCelda& conf, int numFilasCuadro,
                     const MedidorTexto& medidor);

struct ParametrosDibujo {
    RegConfCelda* conf = nullptr;
    int entidad = -1;                        // views 1 to 3: the entity shown
    bool verMarco[NumMarcos] = {true, true}; // the window's frame boxes (teacher and room views)
    int filaSuperior = 1;                    // first scrolled row shown
    int columnaIzquierda = 1;                // first scrolled column shown
    int anchoVisible = 0, altoVisible = 0;   // the drawing area, pixels
    // Sessions picked for a permutation, entry n shown with the digit n (1 to 9); -1 none.
    const int* listaPermutar = nullptr;
};

// Where cell (col, fila) lies in the drawing area, pixels; the fixed row 0
// and column 0 come first, then the scrolled ones, one grid line between cells.
struct RectPixeles {
    int izq = 0, arriba = 0, der = 0, abajo = 0;
};
RectPixeles RectCelda(const GeometriaRejilla& g, const ParametrosDibujo& p, int col, int fila);
// Last column and row at least partly inside the drawing area.
int UltimaColumnaVisible(const GeometriaRejilla& g, const ParametrosDibujo& p);
int UltimaFilaVisible(const GeometriaRejilla& g, const ParametrosDibujo& p);

// The whole visible grid of views 1 to 3 (DibujarHorario) or 4 to 6
// (DibujarCuadro, rows from EntidadDeFila).
void DibujarHorario(ListaDibujo& lista, const GeometriaRejilla& g, const ParametrosDibujo& p);
void DibujarCuadro(ListaDibujo& lista, const GeometriaRejilla& g, const ParametrosDibujo& p);
void DibujarRejilla(ListaDibujo& lista, const GeometriaRejilla& g, const ParametrosDibujo& p);

// The cell under work: time frame, day and half-hour slot of the last press or drop.
extern int MarcoActual, DiaActual, FranjaActual;

// Slot s of frame 1 overlaps in time some slot of frame 0 (and the mirror).
bool SeSolapaConMarco0(int franja);
bool SeSolapaConMarco1(int franja);
// The time frame a free text belongs to.
int MarcoDeTexto(const RegTextoLibre& t);
