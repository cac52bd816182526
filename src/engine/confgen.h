#pragma once
// Table ConfGen of the document: named sets of generation parameters, read
// into the parameters and written from them. Older documents lack column
// NUMCICLOS; it is then neither read nor written.

#include "engine/parametros.h"

#include <string>

class TablaDatos;

// The current row of an open ConfGen table.
FilaConfGen LeerFilaConfGen(TablaDatos& tabla);
// Loads the current row into the parameters (the list's row change).
void CargarConfGen(TablaDatos& tabla);
// "Guardar condiciones": a new row (N = the rows the table shows + 1,
// DESCRIP "Nueva línea " + N) or the current one, written from the
// parameters and posted. False with the table's error when the database refuses.
bool GuardarConfGen(TablaDatos& tabla, bool nueva);
