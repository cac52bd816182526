#pragma once
// Timetables as tab-separated text for the clipboard: one block per
// timetable in views 1 to 3 (days across, hours down), one table for the
// overviews of views 4 to 6 (days x hours across). 8-bit text, TAB between
// cells, LF at the end of each line.

#include "model/confcelda.h"

#include <string>
#include <vector>

struct OpcionesPortapapeles {
    bool soloActual = false;  // only the window's current entity
    int desde = 0, hasta = 0; // timetable numbers; below 1: no bound
    std::string lista;        // abbreviations separated by commas; empty: all
    bool ident = false, dias = false, horas = false, marcas = true;
};

// What the copy needs of the window: its view (1 to 6), cell layout, current
// entity and the ids of the view's entity table in its sort order.
struct ContextoPortapapeles {
    int vista = 1;
    const RegConfCelda* conf = nullptr;
    int entidad = -1;
    std::vector<int> ids;
};

// A number typed in the dialog: decimal digits, else 0.
int NumeroPortapapeles(const std::string& texto);

std::string TextoHorariosPortapapeles(const ContextoPortapapeles& c, const OpcionesPortapapeles& o);
std::string TextoCuadroPortapapeles(const ContextoPortapapeles& c, const OpcionesPortapapeles& o);

// The text of line `linea` of the cell held by session `sesion` for the
// window's entity at day dia, half period franja: 1 with the text in buffer
// (ending with terminador), -1 when the entity has no (linea + 1)-th session
// there, -2 when nothing goes into this cell and line.
int ComponerTextoCeldaPortapapeles(const ContextoPortapapeles& c, int sesion, std::string& buffer, char terminador,
                                   char separador, int linea, int franja, int dia);
