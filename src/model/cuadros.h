#pragma once
// Grid arithmetic shared by the checks, the preparation and the engine:
// room capacity, merging of availability grids, the effective grid of a line,
// gaps and available half periods, hours of class, weighted load, and the
// checks of alternation and of the day-count, interval-pair and free-interval
// terms of a condition code against an occupancy grid. Only the first
// nDias x nHoras x 2 cells of a grid are read or written. Nothing here
// allocates: the engine calls these per candidate position.

#include "model/modelo.h"

#include <string_view>

// Stores a grid read from a document: at most 280 marks, the rest "." and the NUL.
void CopiarCuadro(char* cuadro, std::string_view texto);

namespace detalle_cuadros {
// The capacity a room's cell mark gives, by mark: the search asks it at every placement.
struct CapacidadPorMarca {
    unsigned char valor[256];
    constexpr CapacidadPorMarca() : valor() {
        for (int i = 0; i < 256; i++) {
            const char c = static_cast<char>(i);
            if (c == 'z')
                valor[i] = 0;
            else if (c == '.' || c == 'p' || c == 'x' || c == 'a' || c == 'd' || c == 'o' || c == '1')
                valor[i] = 1;
            else if (c >= '2' && c <= '8')
                valor[i] = static_cast<unsigned char>(c - '0');
            else
                valor[i] = 9;
        }
    }
};
inline constexpr CapacidadPorMarca kCapacidadPorMarca;
} // namespace detalle_cuadros

// Sessions a room takes at once over duracion cells from inicio: "z" 0, a digit
// "2" to "8" its value, "9" and unknown marks 9, any other mark 1; 9 for an empty span.
inline int CapacidadAula(const char* cuadro, int inicio, int duracion) {
    int k = 9;
    if (!cuadro) return k;
    const int fin = inicio + duracion < FranjasPorMarco ? inicio + duracion : FranjasPorMarco;
    for (int j = inicio > 0 ? inicio : 0; j < fin; j++) {
        const int valor = detalle_cuadros::kCapacidadPorMarca.valor[static_cast<unsigned char>(cuadro[j])];
        if (valor < k) k = valor;
    }
    return k;
}

// Merges origen into destino. modo 0: prohibitions, the stronger wins;
// modo 1: the placement marks "a", "d", "o"; modo 2: both.
void MezclarCuadro(char* destino, const char* origen, int modo);
// Expands codigo into a fresh grid and merges it into cuadro with modo.
void AplicarCondicion(char* cuadro, const char* codigo, int modo);
// Merges into cuadro (not cleared first) the grids and codes of the line, of
// its teacher, group and room, and of every line of its connection.
void ComponerCuadroAsig(const RegAsignatura& linea, char* cuadro, int modo);

struct Huecos {
    int huecos = 0;       // free half periods between the first and last occupied one of each band
    int prohibidas = 0;   // occupied half periods marked "x" or "z"
    int noPreferidas = 0; // occupied half periods marked "p", "x" or "z"
};
// Over layer 0 of entity indice of lista (teachers, groups or rooms).
Huecos CuentaHuecos(const RegEntidad* lista, int indice);

// Half periods available in cuadro, with codigo (may be null) applied.
int CuentaDisponibles(const char* cuadro, const char* codigo);

// Half periods of class of a group, teacher or room (tipo 1, 2, 3) from its lines.
int HorasEntidad(int tipo, int indice);
int HorasGrupo(int g);
int HorasProfesor(int t);
int HorasAula(int r);
int HorasAsigProfIndet(const char* asig, const char* nivel, const char* curso);
int CargaPonderadaGrupo(int grupo, int divisor);

// Whether the session at posicion keeps the sessions of its subject and group off
// consecutive days: -1 not met, 0 to 2 met (by how much), 3 not applicable.
int CompruebaAlternancia(const RegSesion& s, int posicion, int modo);
// 0 when every day-count, interval-pair and free-interval term of codigo
// holds with posicion taken, else the shortfall of the first failing term.
int CompruebaCondicionPos(const int* ocupacion, const char* codigo, int posicion, char tipoMinimo);
// The same on the grid of the session's effective entity, counting only
// the slots held by sessions of its own line.
int CompruebaCondicionSesion(const RegSesion& s, const char* codigo, int posicion, char tipoMinimo);
// Score of codigo over a whole occupancy grid (never below 0).
int CuentaIncumplimientos(const int* ocupacion, const char* codigo);

// Allowed and forbidden counts of the first and second half of each period,
// four ints per period at (day x nHoras + period) x 4.
void SumarResumen(const char* cuadro, int* contadores);

// The data-entry window's preference summary: zeroes the 4 x nDias x nHoras
// counters and adds the grids of the lines (tipo 0), groups (1), teachers (2)
// or rooms (3) whose abbreviations match the patterns (case-sensitive).
void ResumenPreferencias(const char* asig, const char* grupo, const char* prof, const char* aula, int tipo,
                         int* contadores);
// The grid of a line for the summary: its teacher's, group's and room's grids
// and its code (those of every line of its connection). marcas, when given,
// receives 1 for each line slot taken into account.
void ComponerCuadroResumen(const RegAsignatura& linea, const char* grupo, const char* prof, const char* aula,
                           char* cuadro, unsigned char* marcas);
