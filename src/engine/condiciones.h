#pragma once
// The four relaxable conditions of a candidate position (prohibitions and
// preferences, contiguity of the teacher's day, minimum and maximum periods
// per day, weighting of the group's day) and the valuation of a timetable.

#include "model/modelo.h"

// 0 refused, 1 passed, 2 passed with an obligatory cell in the span.
int ComprobarPreferencias(const RegSesion& q, int posicion, int nivel);
// What the grids' marks alone make of ComprobarPreferencias for the members
// of the ring of sesion at the ring's position: 1 some member refused, 0
// every one passes, -1 not known (outside a run, or a member whose teacher
// or room the search chooses).
int MarcasAnillo(int sesion, int posicion, int nivel);
// ComprobarPreferencias without the marks, for a member whose marks pass:
// 0 refused, 1 passed.
int ComprobarCondicionesPreferencias(const RegSesion& q, int posicion, int nivel);
// nivel 0, 1, 2 or 100 (no gap anywhere in the week). 0 refused, 1 passed.
int ComprobarContiguidad(const RegSesion& q, int posicion, int nivel);
// profesor -1 or NINGUNO: q's teacher. q may be null with posicion -1 (the
// whole timetable). 0 refused, 1 passed.
int ComprobarMinimoSesiones(int profesor, const RegSesion* q, int posicion, int nivel);
int ComprobarPonderacion(const RegSesion& q, int posicion, int nivel);

// Adds the valuation of the current grids into row fila of TablaCombinaciones.
void ValorarEstado(int fila);
// Values the current timetable into row COMB_ESTADO (moves left as they are).
void ValorarEstadoActual();

// Working grids of the search, composed once per line or entity and kept
// until InvalidarCuadrosMotor while caching is on (during a run, see
// ReiniciarCachesGeneracion); with caching off they are composed at every call.
// The line's CUAD with its condition applied (mode 0).
const char* CuadroLineaMotor(int linea);
// The entity's CUAD with its condition written in with the placement marks.
// tipo 1 group, 2 teacher, 3 room.
const char* CuadroEntidadMotor(int tipo, int indice);
// The line's effective grid with prohibitions and placement marks (modes 0 and 1).
const char* CuadroPosicionesMotor(int linea);
void InvalidarCuadrosMotor();
void ActivarCuadrosMotor(bool activo);
// Changes with every InvalidarCuadrosMotor; -1 while caching is off. What a
// caller derives from the working grids is good while this stays the same.
int EpocaCuadrosMotor();

// The sessions of a line in ascending index order, from an index built once
// per run; null (with n = 0) while caching is off, when callers walk every session.
const int* SesionesDeLinea(int linea, int& n);
