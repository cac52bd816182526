#pragma once
// Find and replace in one column of a table (Latin-1 texts): when a cell
// matches, the walk to the next matching row, and the cell with the match
// replaced.

#include "platform/tabladatos.h"

#include <string>
#include <string_view>
#include <vector>

struct CriterioBuscar {
    std::string Texto;
    // The whole cell must equal the text; otherwise the text may be any part of it.
    bool PalabraCompleta = false;
    // Capitals and small letters are not told apart.
    bool MayoMin = true;
};

// An empty text is part of no cell; as a whole cell it matches the empty ones.
bool Coincide(std::string_view celda, const CriterioBuscar& criterio);
// The cell with every match replaced by `nuevo` (the whole cell with PalabraCompleta).
std::string Reemplazado(std::string_view celda, const CriterioBuscar& criterio, std::string_view nuevo);
// Moves from the current row, which is not examined, towards the last row
// (haciaUltima) or the first, to the first row whose field matches. Without
// one the cursor goes back to the row it started on.
bool BuscarSiguiente(TablaDatos& tabla, const std::string& campo, const CriterioBuscar& criterio, bool haciaUltima);
// Bookmarks of every row whose field matches, in the table's order; the cursor stays where it was.
std::vector<Marcador> FilasCoincidentes(TablaDatos& tabla, const std::string& campo, const CriterioBuscar& criterio);
