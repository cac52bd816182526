#pragma once
// Figures of one teacher, group or room in the current solution, the summary
// text the solution window shows for it, and the row map of the one-row-per-
// entity views.

#include "model/modelo.h"

#include <string>
#include <vector>

struct EstadisticasEntidad {
    int permanencia = 0; // half periods from the first to the last occupied one of every band
    int huecos = 0;      // free half periods inside those spans
    int sinPoner = 0;    // half periods the entity's lines ask for that are not placed
    int puestas = 0;     // occupied cells of every layer
};

// Statistics of entity indice of kind tipo (1 teacher, 2 group, 3 room), in
// half periods; leaves e unchanged when the slot is free.
void CalcularEstadisticas(int tipo, int indice, EstadisticasEntidad& e);

// Sessions reassigned away from the entity.
int ContarReasignadas(int tipo, int indice);

// The summary of the current entity for view 1 to 6, at most 199 characters.
// In views 1 to 3 `sesionActual` receives the highest session whose own
// teacher, group or room is the entity (unchanged when there is none).
std::string TextoResumen(int vista, int indice, int& sesionActual);

// One row of an entity table in its sort order.
struct FilaEntidad {
    int id;
    std::string abrev;
};
// Rebuilds EntidadDeFila and NumFilasCuadro for a one-row-per-entity view:
// "*" rows of teachers and rooms and ids of 1000 or more are left out.
void ConstruirEntidadDeFila(int tipo, const std::vector<FilaEntidad>& filas);
