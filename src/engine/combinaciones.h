#pragma once
// The combination table's rows as the search fills them: the moves of a
// complete solution of the displacement tree, their valuation and order.

#include "engine/arbol.h"
#include "engine/contexto.h"

extern int NumCombinaciones;

// Empties row COMB_APLICAR (soloAplicar 1) or rows 0 .. 500; NumCombinaciones := 0.
// Only the moves a row uses are cleared: a row's unused moves are always free;
// of rows 0 .. 499 only those GuardarCombinacion filled since the last clear.
void ReiniciarTablaCombinaciones(int soloAplicar);
// Stores the tree's moves as a new row unless an equal row exists, valued on the grids as they stand.
void GuardarCombinacion(RegNodoArbol* nodos);
// Appends the moves of every node of the tree to row COMB_APLICAR (pre-order).
void RecogerArbol(RegNodoArbol* nodos);
int CompararCombinaciones(int a, int b);
void IntercambiarCombinaciones(int a, int b);

// The combination mode's search for the ring of sesion. The change review
// (MostrarCambios) is the run window's: it installs RevisarCombinaciones,
// which returns the dialog's answer (3 stop, 2 do not place, -k row k chosen).
int BuscarCombinaciones(ContextoBusqueda& ctx, int sesion, int pista);
extern int (*RevisarCombinaciones)();
// Called by the search for the review's "&Parar" and "&Salir" answers (the run window's handlers).
extern void (*PararGeneracion)();
extern void (*SalirGeneracion)();
