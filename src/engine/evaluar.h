#pragma once
// Whether a ring can take a candidate position and which rings would have
// to make room for it; the room chosen for a session of several rooms.

#include "engine/contexto.h"
#include "model/modelo.h"

constexpr int EP_REPETIDA = 61;
constexpr int EP_NO_CABE = 62;
constexpr int EP_FIJA = 63;
constexpr int EP_MAX_DIA = 64;
constexpr int EP_SIN_AULA = 65;
constexpr int EP_SIN_PROFESOR = 66;

constexpr int LargoDesplazar = 40; // entries of a displacement list
constexpr int CANDIDATO_RECHAZADO = 21;
constexpr int MaxAulasCandidatas = 400;

// 21 when the ring of sesion cannot take posicion at the context's levels,
// else the number of rings listed in desplazar (LargoDesplazar entries).
int EvaluarCandidato(const ContextoBusqueda& ctx, int sesion, int posicion, int* desplazar);
// The same, for a caller that has just asked MarcasAnillo(sesion, posicion,
// prefer) and got marcas (nothing changed since).
int EvaluarCandidato(const ContextoBusqueda& ctx, int sesion, int posicion, int* desplazar, int marcas);
// The hard rules for one session q of the ring at the ring's position posicion.
int EvaluarPosicion(const ContextoBusqueda& ctx, int q, int posicion, int* desplazar);
// Lists the ring of sesion (its first session) unless it is already among
// the first 20 entries or the list is full. 1 when listed.
int AnadirCadenaLista(int* lista, int sesion);
// Prepares UsoAulas[].uso before a room is chosen for q. 0 when q's room is not VARIOS.
int ContarUsoAulas(int q);
// The rooms that can receive s (room VARIOS) over [posicion, posicion + longitud):
// up to 400 entries, -1 none. modo 1 also filters the pattern rooms by
// capacity. Returns the rooms written before the clean-up.
int ListarAulasCandidatas(int s, int posicion, int longitud, int* lista, int modo);
// Length of a displacement list: entries before the first -1.
int LargoLista(const int* lista);
