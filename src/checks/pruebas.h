#pragma once
// The gate of every generation and rebuild of the sessions: renumbers the
// subject lines, runs the checks of every input table into the error list,
// counts the hours of class and the available half periods that the
// difficulty order needs, and offers the advisory tests of the time available.
//
// Numerar calls it after allocating its work arrays (checks/numerar.h); an
// array that is not allocated is simply not filled.

// 1 when the generation may go on, 0 otherwise (error rows, advisory rows
// that name a table row, no subject lines, a failure of AsignaClav or of
// memory). Every finding is a row of table Errores; the only message box is
// the question before the advisory tests, asked while PreguntarComprobar is set.
int Pruebas();
