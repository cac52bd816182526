#pragma once
// The session editor's work on the model: reassigning the teacher, group or
// room of an unplaced block, stepping to another session, disaggregating a
// block (also inside a connection), the distribution grid of a connection's
// sessions and the free text of the edited cell. GUI thread only.

#include "model/modelo.h"
#include "platform/medidas.h"

#include <string>
#include <vector>

// The connection (or flexible connection) whose cells the distribution grid
// shows; NINGUNO for none. Shared with the session panel.
extern int ConexionMostrada;
// 1 while the editor fills and positions its grid of lines: row changes are ignored.
extern int RellenandoRejillaAsig;

// What the "Reasignar a" boxes hold and what the labels beside them show.
struct PeticionReasignacion {
    std::string prof, grup, aula;          // the three boxes
    std::string labProf, labGrup, labAula; // the session's own texts
    std::string labTipo;
};
// Applies the boxes to the unplaced session sesion and its block, asking
// (Yes/No) before each conflict with another session of its ring; No leaves
// the rest undone. Nothing for a placed session or -1.
void AplicarReasignacion(int sesion, const PeticionReasignacion& p);

// "&Cerrar": the session EdicionSesion describes becomes the dialog's; the
// indeterminate teachers of its ring without a chosen or reassigned teacher
// are shared out again. Returns the dialog's session.
int CerrarEdicionSesion(int sesion);
// "&Otra Sesión": the next session of the same subject, group and teacher.
// Returns the dialog's session (unchanged when nothing is described).
int OtraSesionEdicion(int sesion);
// After a search dialog wrote its criteria into EdicionSesion: the session
// they describe, then the next member of its ring. The dialog keeps its
// session when nothing fits.
int BuscarSesionCriterios(int sesion);
// A row of the grid of lines became current: the session its names describe, -1 none.
int SesionDeFilaAsig(const std::string& asig, const std::string& prof, const std::string& grup, const std::string& aula,
                     const std::string& sesi, const std::string& tipo);

// Whether "&Disgregar" applies: a session of more than one part outside flexible connections.
bool PuedeDisgregarEditor(int sesion);
// Every part of the block of sesion becomes a ring of its own where it
// stands; inside a connection, every column of it.
void DisgregarSesionEditor(int sesion);
// "Sesión actual - Duración : 2" (or its disaggregated form) for the duration line.
std::string TextoDuracionSesion(int sesion);

// The flexible connection of sesion becomes the shown one and its cell table
// takes the sessions as they are now.
void ActualizarCeldasConexFlex(int sesion);

// The distribution grid: columns x filas cells, row 0 a strip of the
// connection's column blocks (alto0 pixels high), then one row per row of
// the cell table; without a connection one row of the line's sessions.
struct CeldaDistribucion {
    ColorRGB color = 0xFFFFFF;
    bool ensanchar = false; // the part goes on in the next cell
};
struct Distribucion {
    int columnas = 1, filas = 1, alto0 = 9;
    std::vector<CeldaDistribucion> celdas; // row by row
    const CeldaDistribucion& Celda(int c, int f) const { return celdas[f * columnas + c]; }
};
// conexion: the connection the grid of lines shows (NINGUNO none); nhoras the
// hours text of the session's line.
Distribucion CalcularDistribucion(int sesion, int conexion, const std::string& nhoras);

// The free text of the edited cell: TextoLibreEditado, reserving a record
// when there is none. -1 after the message that all are in use.
int TextoLibreEditor();
struct TextoLibreDialogo {
    std::string lineas[5];
    std::string prof, grup, aula;
};
// The record t as the tab shows it; the entity of the calling view takes its box.
TextoLibreDialogo LeerTextoLibreEditor(int t, const RegEntidad* entidades, int indice);
// "&OK" of the free text at the cell (dia, franja): stored, or deleted when
// the three boxes are empty. False after a message (nothing stored).
bool GuardarTextoLibreEditor(const TextoLibreDialogo& d, int dia, int franja);
// A line not yet in the list of reusable lines is added to it.
void AnadirLineaReutilizable(const std::string& linea);
