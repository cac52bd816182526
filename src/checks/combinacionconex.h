#pragma once
// Other distributions of a flexible connection: its rows are rotated over the
// movable columns like the wheels of an odometer, one valid table per call.

#include "model/modelo.h"

// Rotations made so far per row (1 to 19) of the connection being
// distributed; entry 0 unused. Survives between calls until a caller resets it.
extern int EstadoOtraCombinacion[20];
// 1 for every column of a cell table that may take part in a rotation.
extern int ColumnaMovible[FranjasPorMarco];

// 1 when a rotation was made (the table changed), 0 when nothing was tried.
int OtraCombinacionConex(int conexion);
// Rotates row fila (with the rows linked to it) until the table passes the
// checks: 0 for a missing row, 1..n-1 for a new valid table, n or more when
// the row came back to its start or was left to an earlier linked row.
int RotarFilaConex(int conexion, int fila);
// Sets EstadoOtraCombinacion back to the first distribution.
void ReiniciarOtraCombinacion();
