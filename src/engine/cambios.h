#pragma once
// Analysis and review of a hand-made change of the timetable: what the move
// of the edited session (or free text) costs, the messages and moves that the
// change-review dialog shows, and the dialog's entry, which the user
// interface fills in at start-up.

#include "model/modelo.h"

#include <functional>

constexpr int MaxMensajesCambio = 100;
constexpr int LargoMensajeCambio = 100; // 99 characters and the NUL
constexpr int SesionTextoLibre = 20000; // the session field of a free text's move

// What the analysis writes for the change-review dialog, and the dialog's mode.
struct DatosVerCambios {
    int Tag = 1;       // 1 a manual change, 2 the engine's combinations
    int Imposible = 0; // the last analysis found the change impossible
    int NumMensajes = 0;
    char Mensajes[MaxMensajesCambio][LargoMensajeCambio] = {};
};

// The row of TablaCombinaciones the dialog shows: 0 when it opens, COMB_APLICAR in mode 1.
extern int CombinacionActual;

// Appends one message (cut at 99 characters); dropped beyond 100.
void AnadirMensajeCambio(DatosVerCambios& dialogo, const char* texto);
// Analyses placing EdicionSesion's session (or free text) with its ring at
// posicion. imposible := 1 (cannot be made) or 2 (the user cancelled a room
// choice); aviso := 1 when a warning was given. Appends the moves of the
// change to row COMB_APLICAR and the rings to lift to lista (40 entries).
void AnalizarMovimiento(DatosVerCambios& dialogo, int posicion, int& imposible, int& aviso, int* lista);
// SesionesDesplazadas := the rings the change lifts without a new place; shows row COMB_APLICAR.
void RecogerSesionesMovidas(DatosVerCambios& dialogo);

// Shows the dialog (mode 1 or 2) and returns: mode 1 "&Poner" COMB_APLICAR,
// mode 2 "&Poner" -CombinacionActual; else 2 "&No poner" or closed, 3 "&Alto",
// 6 "Poner desplazadas (&Generar)".
int MostrarDialogoCambios(DatosVerCambios& dialogo, int modo);

// For entity indice of lista (ListaProfesores, ListaGrupos or ListaAulas) and
// half period franja: the session that a move of row CombinacionActual brings
// there, -2 when a move only takes its occupant away, else -1.
int BuscarMovimientoEnCelda(const RegEntidad* lista, int indice, int franja);
// Whether a move of row CombinacionActual covers franja for the entity as origin / destination.
void CubreMovimiento(const RegEntidad* lista, int indice, int franja, bool& origen, bool& destino);
// The entities the moves of row CombinacionActual touch, each kind in index
// order, at most 100 of each (teachers 0, groups 1, rooms 2).
void EntidadesDeCambio(int entidades[3][100], int numero[3]);
