#pragma once
// Building the sessions: every connection block becomes one ring of records
// (placeholders for its empty cells) and every own session of a line one ring
// of consecutive parts, in the difficulty order of Numerar.

// 1 when the sessions were built; 0 when they would not fit in ListaSesiones.
int Apila();
// Every cell of the occupancy grids of the live teachers, groups and rooms := -1.
void VaciarOcupaciones();
