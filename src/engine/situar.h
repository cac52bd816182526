#pragma once
// Placing a ring: the entry the drivers call for every ring, the relaxation
// ladder of the conventional search, the line chain of the indeterminate
// teacher and the ring walks the drivers use.

#include "model/cadenas.h"

#include <cstdint>

struct ContextoBusqueda;

// Finds a place for the ring of sesion and places it; pista is the position
// the ring must not take again (-1 in the place operations). 1 placed, or
// stopped or skipped from inside (EstadoGeneracion tells which); 0 no place.
// The search keeps its state in ctx, the run's.
int SituarCadena(ContextoBusqueda& ctx, int sesion, int pista);
int BuscarSitio(ContextoBusqueda& ctx, int sesion, int pista);
int BuscarConvencional(ContextoBusqueda& ctx, int sesion, int pista);
// 1 when the teacher, group or room of some session of the ring has no usable cell left.
int ComprobarDisponibilidad(int sesion, char clase);
// modo 0: clears and assigns teachers to the VARIOS-teacher sessions of the
// line or connection of sesion; result 1. Any other modo: 0, nothing done.
int RepartirProfesoresIndeterminados(int sesion, int modo);
// 1 when every session of ring a (valid line) has, in ring b, one with the
// same line and duration; one-sided.
inline int CadenasMismaForma(int a, int b) {
    if (a < 0 || b < 0) return 0;
    return a == b || FormaIncluida(a, b) ? 1 : 0;
}
// The index just below the ring of s / the index after the ring walk.
int SesionAnterior(int s);
int SesionSiguiente(int s);
// The report of a ring that could not be placed or moved.
void InformarNoColocada(int sesion);
