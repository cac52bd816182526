#pragma once
// Rings of sessions and the occupancy grids. A ring is the circular list
// (through `siguiente`) of the sessions placed together; PonerCadena and
// QuitarCadena are the only writers of the grids during editing and
// generation. They allocate nothing: the engine calls them for every trial.

#include "model/modelo.h"

// Members a ring walk visits at most; a link that does not lead back to the
// start within it is treated as a ring of the start alone.
constexpr int MaxMiembrosCadena = 1000;

// Places the ring of sesion with its origin at slot posicion. A conflict of
// the first member in any grid leaves the whole ring unplaced.
void PonerCadena(int sesion, int posicion);
// Lifts the ring of sesion; returns the position of the first placed member
// met from sesion, -1 when none was placed. Clears `estado`.
int QuitarCadena(int sesion);
// One member; used by PonerCadena and QuitarCadena.
bool PonerSesion(RegSesion& s, int sesion, int posicion, bool primera);
int QuitarSesion(RegSesion& s, int sesion, int previa);
// Applies row fila of TablaCombinaciones: every lift, then every placement, last move first.
void AplicarCombinacion(int fila);

bool EnMismaCadena(int a, int b);
// The members of ring a at posA and of ring b at posB hold the same lines.
bool CadenasMismasAsig(int a, int b, int posA, int posB);
// The members of the two rings at those positions that belong to entity
// `entidad` of lista (ListaProfesores, ListaGrupos or ListaAulas) pair up by
// line and effective group, teacher and room (rooms left out in the second form).
bool CadenasEquivalentes(int a, int b, int posA, int posB, const RegEntidad* lista, int entidad);
bool CadenasEquivalentesSinAula(int a, int b, int posA, int posB, const RegEntidad* lista, int entidad);

// Matching of a stored solution to rebuilt sessions. The masks add 1, 2, 4, 8
// for equal subject, group, teacher and room; 0 is no match.
int CompararSesionGuardada(const RegSesion& nueva, const RegSesion& guardada, int modo);
int CompararSesionGuardadaDisgregada(const RegSesion& nueva, const RegSesion& guardada, int modo);
int CompararSesionGuardadaAntigua(const RegSesion& nueva, const RegSesion& guardada, int modo);
// Finds a rebuilt ring for the n stored sessions of guardadas (modo 1 exact,
// 2 any): asignadas and orden (1000 entries each) receive the pairing. Returns
// the weakest mask of the pairing, 0 when no ring fits. For documents older
// than version "E" n becomes the size of the rebuilt ring.
int BuscaCadenaEquivalente(const RegSesion* guardadas, int* asignadas, int* orden, int& n, int modo);
// Where the search for documents older than version "E" goes on; 0 before a matching starts.
extern int InicioBusquedaAntigua;
