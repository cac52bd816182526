#pragma once
// Hand editing of the timetable: the edited session (or free text) and the
// primitives the solution window's commands, drag and drop and session panel
// are built on: fixing and marking rings, lifting a cell's ring or free text,
// placing the edited session through the move analysis and the change review,
// the description of the edited session, finding sessions and free texts.
// GUI thread only.

#include "model/modelo.h"

#include <functional>
#include <string>

// What the primitives need of the solution window in use; the window sets
// them before it calls them.
struct ContextoEdicion {
    RegEntidad* lista = nullptr; // ListaProfesores, ListaGrupos or ListaAulas
    int entidad = -1;            // the window's entity (a pasted free text takes it)
    int marco = 0;               // the time frame (layer) of the cell under work
    int vista = 0;               // 1 .. 6 by the active tab, 0 another tab
};
extern ContextoEdicion EdicionEnCurso;

// The session of a cell at layer EdicionEnCurso.marco; for rooms the first of
// the ten places whose session has that frame. -1 when empty.
int SesionDeCelda(const RegEntidad* lista, int entidad, int dia, int franja);
// The occupancy cell of the entity at layer EdicionEnCurso.marco (-1 empty).
int CeldaOcupacion(const RegEntidad* lista, int entidad, int dia, int franja);

void CambiarFijadaCadena(RegEntidad* lista, int entidad, int dia, int franja);
void CambiarMarcadaCadena(RegEntidad* lista, int entidad, int dia, int franja);
void FijarHorarioEntidad(RegEntidad* lista, int entidad, int dia, int franja);
void MarcarHorarioEntidad(RegEntidad* lista, int entidad, int dia, int franja);
void FijarSolucion(RegEntidad* lista, int entidad, int dia, int franja);

// Lifts the ring of sesion (-1: the cell's session), keeping its fixed or
// marked state and dropping its chosen rooms; with no session, clears the
// cell's free text.
void QuitarDeCelda(RegEntidad* lista, int entidad, int dia, int franja, int sesion);
// Places EdicionSesion's session (a placed one: the first unplaced session of
// its line or connection) or free text with its ring starting at the slot.
// 0 placed (or every identical session already placed), 1 nothing to place,
// 2 nothing changed (impossible or refused), 6 placed and the displaced
// sessions are to be placed by the engine ("PonerDesplazadas").
int PonerSesionEditada(int dia, int franja);

void DescontarUsoProfesor(int sesion);
void ContarUsoProfesor(int sesion);

void EstablecerSesionEditada(int sesion);
void EstablecerTextoEditado(int texto);

// The free-text record of the cell for that entity, -1 none.
int BuscarTextoEnCelda(int dia, int franja, const RegEntidad* lista, int entidad);
// A cleared free-text record, -1 when all are in use.
int ReservarTextoLibre();

// Resolves EdicionSesion's typed names; 0, or 1 after a message.
int ValidarNombresEdicion(int& asig, int& grupo, int& profesor, int& aula);
// The session EdicionSesion's names describe, searching from desde; -1 after a message.
int BuscarSesionEdicion(int desde);
// The next session of the same subject, group and teacher after s, -1 none.
int MostrarPosicionEdicion(int s);
// The index just below the block of connected sessions placed with n.
int BuscarInicioBloque(int n);

int ObtenerProfesorEfectivo(const RegSesion& s);
int ObtenerGrupoEfectivo(const RegSesion& s);
int ObtenerAulaEfectiva(const RegSesion& s);

// Offset of a session within its ring, in half periods.
int DesplazamientoEnCadena(int sesion);
// The ring's origin: where PonerCadena would put it back; -1 when unplaced.
int OrigenCadena(int s);
