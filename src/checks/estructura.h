#pragma once
// Inserting and removing one period or one day of the week once a solution
// exists: every grid, the first condition term and the cuts (periods), the
// placed sessions, the connection cells and the free texts move with the
// week, what falls in a removed period or day is taken out, and the sessions
// are regenerated. The slot records of the time frames stay; a new period
// whose record would overlap the day starts right after the period before it.

#include <functional>

// `posicion` is the 0-based index of the new or removed period or day. A
// position the operation cannot serve changes nothing.
void InsertarHora(int posicion);
void EliminarHora(int posicion);
void InsertarDia(int posicion);
void EliminarDia(int posicion);
