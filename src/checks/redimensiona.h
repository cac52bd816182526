#pragma once
// Re-laying the week's grids when the number of days or periods changes.

// Moves every group's, teacher's and room's availability grid and the first
// two layers of its occupancy grid, and every free text's slot, from the
// layout nDias x nHoras to dias x horas, keeping each (day, half period)
// present in both. Out-of-range counts (days 1..7, periods 1..20) change
// nothing. nDias and nHoras are left for the caller to set.
void Redimensiona(int dias, int horas);
