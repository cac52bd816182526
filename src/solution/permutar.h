#pragma once
// Permutation of up to nine listed sessions and the two swaps (the contents
// of two cells, the teachers of two classes). Each change is analysed and
// reviewed as one; refused, it leaves the timetable as it was. None is
// recorded for undo. GUI thread only.

#include "model/modelo.h"

struct EntradaPermutar {
    int sesion = -1;
    int posicion = -1;
};
// Entries 1 to 9 in use, without gaps; entry 0 is never used.
extern EntradaPermutar ListaPermutar[10];

// Empties the list.
void LimpiarPermutacion();
// Takes s's ring out of the list when listed, else lists s at posicion (nothing when full).
void MarcarPermutacion(int s, int posicion);
// Moves listed session k to the cell of k + 1 and the last to the first's.
// The review's answer: 0 applied, 2 refused or impossible, 6 applied and the
// displaced are for the engine; -1 fewer than two sessions listed.
int AplicarPermutacion();

// The swap dialog's last request (days and hours minus 1: -1 the whole band).
struct RegIntercambio {
    int Dia1 = 0, Hora1 = 0, Dia2 = 0, Hora2 = 0;
    char ProfFiltro[11] = "*", GrupFiltro[11] = "*", AulaFiltro[11] = "*";
    char Asig1[11] = "", Grup1[11] = "", Prof1[11] = "", Asig2[11] = "", Grup2[11] = "", Prof2[11] = "";
};
extern RegIntercambio Intercambio;

// Swaps the sessions of cells (Dia1, Hora1) and (Dia2, Hora2) that pass the
// patterns. Same results as AplicarPermutacion; -1 a request that makes no sense.
int IntercambiarCeldas(RegEntidad* lista, int entidad);
// Swaps the teachers of the classes (Asig1, Grup1, Prof1) and (Asig2, Grup2, Prof2).
int IntercambiarProfesores();
