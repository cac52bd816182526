#pragma once
// The operations' preparations (GUI thread), their drivers (worker thread),
// the review after a whole generation, the run window's display and the end
// of a run. A driver walks the sessions from the top down, hands each ring
// its operation concerns to the search and reacts to EstadoGeneracion after
// every ring.

#include "engine/contexto.h"
#include "engine/puertageneracion.h"

#include <functional>
#include <string>

// Preparation of "PonerTodas": clears the solution, resolves, orders and
// builds the sessions, then starts the worker itself.
void PrepararGeneracion();
// Preparation of the other operations: regenerates the sessions from the
// solution in memory. 1 when the run may start.
int PrepararRegeneracion();

// The drivers; ctx is the run's search state, handed to every ring.
void EjecutarPonerTodas(ContextoBusqueda& ctx);
void EjecutarPonerNoColocadas(ContextoBusqueda& ctx);
void EjecutarPonerAsigMarcadas(ContextoBusqueda& ctx);
void EjecutarPonerDesplazadas(ContextoBusqueda& ctx);
// The session it placed or tried: another unplaced one of the same line when sesion stood placed.
int EjecutarPonerEditada(ContextoBusqueda& ctx, int sesion);
void EjecutarMoverSesion(ContextoBusqueda& ctx, int sesion);
void EjecutarMoverNoCondic(ContextoBusqueda& ctx);
void EjecutarMoverMarcadas(ContextoBusqueda& ctx);
void EjecutarOptimizar(ContextoBusqueda& ctx);
void RepasarSolucion(ContextoBusqueda& ctx);
void FinalizarGeneracion();

// "Total:" of the run window: ContarSesiones' total, 0 before any were built.
std::string TextoTotalSesiones();
// Refreshes the run window for session i (the timer's call).
void MostrarProgreso(int i);
// Refreshes it once after the user stopped the run: the stop's text, or a
// line saying that it stopped with the counts of placed and unplaced sessions.
void MostrarParada();

// The run window's display as last published; publishing hands it to the
// user interface (on its thread).
VistaGeneracion VistaActual();
void PublicarVista(const VistaGeneracion& v);
// Forgets the display, unpublished: a new run window starts from nothing.
void VaciarVista();
