#pragma once
// The session information panel without its window: what its session tab
// shows of a session, the list of unplaced sessions of an entity, the rooms
// free for a session, the small grid of a line's or connection's sessions,
// the reassignment of a ring to another teacher, group, room or time frame,
// the search by a line's abbreviations and the free texts' lines.
// GUI thread only.

#include "model/modelo.h"
#include "platform/conexion.h"
#include "platform/medidas.h"

#include <string>
#include <vector>

// 1 while the panel is being rebuilt: the list's row events are ignored.
extern int ActualizandoPanel;
// 1 when the next refresh may rebuild the list of unplaced sessions.
extern int RellenarSinColocar;
// 1 while the connection grid is resized: its selection events are ignored.
extern int DimensionandoConex;
// The connection whose cells the grid shows; NINGUNO none (defined with the
// session editor, which shows the same grid).
extern int ConexionMostrada;

// The session tab's texts for session s (Latin-1).
struct TextosSesionPanel {
    std::string asig, prof, grup, aula, conex, conexFlex, diaHora, duracion, profVar, aulaVar;
    std::string reasigProf, reasigGrup, reasigAula; // the "Reasignar a" boxes
    int marco = 0;
    bool marcoActivo = true; // a group's session keeps its group's frame
};
TextosSesionPanel TextosSesion(int s);

// "Sin colocar" or "Día: d, Hora: h.h" of a slot.
std::string TextoDiaHoraPanel(int posicion);
// "Sesión actual - Duración : 3" (or the disaggregated form) of session s.
std::string TextoDuracionPanel(const RegSesion& s);

// The unplaced first sessions whose teacher (group, room), reassigned one
// first, is the entity of lista at indice, in index order.
std::vector<int> SesionesSinColocarEntidad(const RegEntidad* lista, int indice);
// Empties SinColoc and writes those sessions' rows in the panel's columns.
bool EscribirSinColocarPanel(ConexionSQLite& con, const RegEntidad* lista, int indice, std::string* error = nullptr);
// SESION of the panel's row: the block's hours from the session on.
std::string TextoSesionPanel(const RegSesion& s);

// The rooms that can take session s at slot posicion for franjas half
// periods: lista gets up to 400 room indices, -1 for a room that cannot.
void BuscarAulasLibres(int sesion, int posicion, int franjas, int lista[400]);
// Rewrites StOcup for session s: its span from its own slot, or from
// `seleccion` when it is not placed. OCUP "X" marks the rooms that cannot.
bool EscribirAulasLibres(ConexionSQLite& con, int sesion, int seleccion, std::string* error = nullptr);

// Stores in every cell of the session's connections the position and index
// of the session it stands for.
void ActualizarCeldasConexion(int s);
// Sets ConexionMostrada and gives the grid's size for session s; false when
// the grid is to be hidden.
bool DimensionarConexion(int s, int& columnas, int& filas);

// One cell of the connection grid.
struct CeldaGrid {
    bool dibujar = false;
    ColorRGB fondo = 0xFFFFFF;
    ColorRGB fuente = 0;
    std::string texto;      // at most two characters
    bool ensanchar = false; // the session goes on in the next column
    bool marca = false;     // placed
};
// Cell (c, r) of the grid of session s, with the grid's size.
CeldaGrid CeldaGridConexion(int s, int c, int r, int columnas, int filas);
// Row 0's height in pixels.
int AltoFilaCeroConexion();
// The session a click on cell (c, r) makes current, -1 none.
int SesionDeCeldaGrid(int s, int c, int r, int columnas, int filas);

// The boxes the reassignment reads: the frame item and the texts of the
// three "Reasignar a" boxes, and the session's own teacher, group and room
// as the tab shows them.
struct CajasReasignacion {
    int marco = 0;
    std::string prof, grup, aula;
    std::string labProf, labGrup, labAula;
};
// Applies the boxes to the ring of session r, asking before a teacher,
// group or room that already takes part in another session of the ring.
// False when the user said No (what was applied before stays).
bool AplicarReasignacion(int r, const CajasReasignacion& c);
// The indices the boxes name (NINGUNO for an empty or unknown text).
int ProfesorDeTexto(const std::string& t);
int GrupoDeTexto(const std::string& t);
int AulaDeTexto(const std::string& t);

// The first session whose line has every given abbreviation (empty: any),
// -1 none; nothing is searched when all four are empty.
int BuscarSesionPorTextos(const std::string& asig, const std::string& prof, const std::string& grup,
                          const std::string& aula);

// Adds a line to TextoCelda unless it is there or empty.
bool GuardarLineaTextoCelda(ConexionSQLite& con, const std::string& linea);
// The lines stored in TextoCelda, in order.
std::vector<std::string> LineasTextoCelda(ConexionSQLite& con);
// A free-text line cut to the 25 characters of a record line.
void CopiarLineaTexto(RegTextoLibre& t, int k, const std::string& linea);
// The time frame of a free text, kept in the last byte of its fifth line.
void FijarMarcoTexto(RegTextoLibre& t, int marco);
