#pragma once
// Copying the subject lines between table Asig and ListaAsignaturas.
//
// The routines take the table they work on: the lines tab's table (index
// "N") for the bulk ones, the data-entry window's current lines table for
// the row reader. The overloads without a table use the data module's
// TablaAsig and keep its structure view TablaAsigEstruct in step.

class TablaDatos;

// Rebuilds the table from every live line, in slot order: N runs 1, 2, ...
// without gaps while ID keeps the slot. One transaction; CargaMasiva is set
// meanwhile so that no row rule or data-change handler reacts.
void EscribirTablaAsig(TablaDatos& tabla);
void EscribirTablaAsig();
// Rebuilds every line of the model from the table (an empty table leaves the
// model's lines as they were), resolves the names again (AsignaClav) and
// derives the indeterminate teacher's subjects. The table's filter and
// current row are kept.
void LeerTablaAsig(TablaDatos& tabla);
void LeerTablaAsig();
// Copies the current row of `tabla` into line `id` and writes the derived
// columns back into that row. Nothing when the table is no lines table
// (has no column SESICON) or id is outside the capacity.
void LeerFilaAsig(TablaDatos& tabla, int id);
// Writes the compacted rooms, GRUPN, PROFN, AULAN and the normalised NCON and
// NCONFLEX of line `id` into the current row; nothing while CargaMasiva or
// Recorriendo is set.
void ActualizarFilaAsig(TablaDatos& tabla, int id);
// Adds to ListaAsigProf an entry for every subject, level and course taught
// by the indeterminate teacher "*"; entries are never removed here.
void SincronizarAsigProfIndet();
