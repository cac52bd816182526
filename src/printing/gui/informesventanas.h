#pragma once
// The printed reports of the printable windows below the printing layer:
// each window says which report it has, and these lay them out and show
// their preview. A new report is its window's answer plus its layout here.

// Fills in the report hooks of the data-entry, solution, incidences and
// removed-sessions windows. Called once at start-up.
void InstalarInformesVentanas();
// Empties them again (the program's start values).
void VaciarInformesVentanas();
