#pragma once
// A stored solution is not trusted: before its positions reach the occupancy
// grids, every session is checked against the week and against the other
// members of its ring, and every ring against the sessions already placed.

#include "model/modelo.h"

#include <functional>

// Puts the fields of a session just read into the ranges the model relies
// on, for the week in use (nDias, nHoras, usarMediasHoras): part number and
// count, hour offset, duration, state bits and references to records not in
// use. True when the session's stored placement can still be trusted; false
// when a field had to change (the session's ring must then be lifted).
bool SanearSesionLeida(RegSesion& s);

// Fills the occupancy grids (which must be empty) from the positions of
// sessions 0 to UltimaSesion. A ring is lifted whole (its members left
// unplaced, not fixed, not marked) when a member's fields were out of range,
// when its members disagree on where the ring starts, when some are placed
// and others not, when a member leaves the origin's day, or when one of its
// cells is taken by another ring in a group's or teacher's grid; links that
// do not close, and rings longer than the ring walks follow, become lone
// sessions. A ring outside the week, or one a room has no place left for, is
// lifted as well: the data changed since the save. `leida`, when set, is
// called for every session once its fields are sound and before any is
// written into the grids. Returns how many placed sessions were lifted for
// the first reasons (a stored solution that cannot be right).
int ColocarSolucionLeida(const std::function<void(int sesion)>& leida = {});
