#pragma once
// Cells of the groups', teachers' and rooms' grids that no placed session
// explains: the cell holds a session that is not placed, or placed
// elsewhere. Such a cell, left behind by a lift, blocks its slot for good.

#include <vector>

struct CeldaSobrante {
    char tipo;   // 'G' group, 'P' teacher, 'A' room
    int entidad; // its index in its list
    int capa;    // the grid's layer
    int franja;  // the half period of the week
    int sesion;  // what the cell holds
};

std::vector<CeldaSobrante> CeldasSobrantes();
