#pragma once
// Walking the entity tables for the checks: the data module's stand-still
// switch, and the row numbers by which the error list cites each record.

#include <functional>

class TablaDatos;

// Sets TDataMod::Recorriendo for its lifetime, so that moving the cursor of an
// entity table copies nothing into the model; the previous value comes back
// on every way out.
class Recorrido {
public:
    Recorrido();
    ~Recorrido();
    Recorrido(const Recorrido&) = delete;
    Recorrido& operator=(const Recorrido&) = delete;

private:
    int previo_;
};

// Holds the error list's observers while a check writes its rows, and
// gathers the rows into one transaction of the scratch database: written one
// by one, a list of thousands of rows would wait for the disk at every row.
// The rows are committed when it ends, on every way out.
class ErroresSuspendidos {
public:
    ErroresSuspendidos();
    ~ErroresSuspendidos();
    ErroresSuspendidos(const ErroresSuspendidos&) = delete;
    ErroresSuspendidos& operator=(const ErroresSuspendidos&) = delete;

private:
    bool transaccion_ = false;
};

// Rows of a table (opened for the count when closed); 0 when it cannot be read.
int FilasDeTabla(TablaDatos& tabla);
// Walks the table from its first row in its current order and stores in
// lineas[ID] the 1-based count of every row whose ID is below capacidad
// (other rows are skipped and not counted), then returns to the row it was on.
// With comodin, a walked table leaves there how many counted rows come before
// its "*" row (ID VARIOS), or -1 when it has none.
void NumerarFilas(TablaDatos& tabla, int* lineas, int capacidad, int* comodin = nullptr);

// Row numbers of the subject lines into their RegAuxAsig N, in the current
// order of table Asig as the lines tab shows it, the lines its filter hides
// included. Nothing while the table is closed or the auxiliary records do
// not exist.
void NumerarLineasAsig();
// Rewrites column N of every subject line as 1, 2 ... in the order of the
// lines tab and numbers the RegAuxAsig N in that order. False, with nothing
// done, while table Asig is closed.
bool RenumerarTablaAsig();
// After the names were resolved again: RegAuxAsig N := 1, 2 ... over every
// line in the order of column N.
void NumerarLineasAsigPorN();
// The ID of the subject line that the last of the three numberings above
// gave number `n` (the errors cite lines by it); -1 when it gave none.
int LineaNumerada(int n);
// Switches the lines tab's filter off, so that every faulty line can be seen.
void QuitarFiltroLineas();
