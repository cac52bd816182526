#pragma once
// Rings of sessions and the occupancy grids. A ring is the circular list
// (through `siguiente`) of the sessions placed together; PonerCadena and
// QuitarCadena are the only writers of the grids during editing and
// generation. They allocate nothing: the engine calls them for every trial.

#include "model/modelo.h"

#include <array>
#include <atomic>
#include <span>
#include <type_traits>

// Whether linea indexes a subject line (0 to MaxAsignaturas - 1); a session or
// a cell without one holds NINGUNO or another mark there.
inline bool LineaReal(int linea) {
    return linea >= 0 && linea < MaxAsignaturas;
}
inline bool LineaReal(const RegSesion& s) {
    return LineaReal(s.linea);
}

// Members a ring walk visits at most; a link that does not lead back to the
// start within it is treated as a ring of the start alone.
constexpr int MaxMiembrosCadena = 1000;

// The one ring walk: f(i) for every member of the ring of sesion, in link
// order from sesion. A ring whose links do not lead back to sesion within
// MaxMiembrosCadena members (a damaged ring) is sesion alone; an index
// outside the session array has no members. f may return bool: true stops
// the walk.
template <typename F> void RecorrerCadena(int sesion, F&& f);
// Members of the ring of sesion as RecorrerCadena visits them.
int LargoCadena(int sesion);

// The facts of every ring (members, length, first member, shape) computed
// once for the sessions as they stand; every walk and question about a ring
// answers from them until OlvidarIndiceCadenas. Whoever rebuilds the
// sessions forgets the index first and builds it again afterwards; a change
// in the number of sessions makes the walks ignore a stale index.
void IndexarCadenas();
void OlvidarIndiceCadenas();
// Changes every time the index is built; 0 while none stands. What a caller
// keeps per ring is good while this stays the same.
inline int VersionIndiceCadenas();
// A number shared by the members of one ring and by no other session while
// the index stands; -1 when there is none for sesion.
inline int IdCadena(int sesion);
// Every member with a real line of the ring of a has, in the ring of b, a
// member of the same line and duration.
inline bool FormaIncluida(int a, int b);

namespace detalle_cadenas {
// The index as plain arrays, for the look-ups the search makes millions of
// times; activo is cleared whenever the index is forgotten or rebuilt.
struct Vista {
    bool activo;
    int ultima; // UltimaSesion when the index was built
    int tam;    // entries of id and lugar
    const int* id;
    const int* lugar;
    const int* inicio;
    const int* largo;
    const int* miembros;
    int version;        // the index's
    const int* forma;   // per ring: its shape's number
    const int* primera; // per session: PrimeraDeCadena of it
    // FormaIncluida per pair of shapes (nFormas squared entries, -1 not yet
    // known); null until the first look-up, and when the shapes are too many
    // for a table.
    signed char* inclusion;
    int nFormas;
};
extern Vista vista;

inline bool Vigente(int s) {
    return vista.activo && vista.ultima == UltimaSesion && s >= 0 && s < vista.tam;
}

// The ring of s through the index: its members in link order (n of them)
// and s's place among them. False when the index does not cover s.
inline bool Indexada(int s, const int*& miembros, int& n, int& k) {
    if (!Vigente(s) || vista.id[s] < 0) return false;
    const int r = vista.id[s];
    miembros = vista.miembros + vista.inicio[r];
    n = vista.largo[r];
    k = vista.lugar[s];
    return true;
}
// Members of the ring of s by its links: the count when they lead back to s
// within the bound, else 1; 0 for an index outside the session array.
int ContarPorEnlaces(int s);
bool FormaIncluidaSinTabla(int a, int b);
bool EnMismaCadenaSinIndice(int a, int b);
} // namespace detalle_cadenas

inline int VersionIndiceCadenas() {
    using detalle_cadenas::vista;
    return vista.activo && vista.ultima == UltimaSesion ? vista.version : 0;
}

inline int IdCadena(int sesion) {
    return detalle_cadenas::Vigente(sesion) ? detalle_cadenas::vista.id[sesion] : -1;
}

inline int PrimeraIndexada(int sesion) {
    return IdCadena(sesion) >= 0 ? detalle_cadenas::vista.primera[sesion] : PrimeraDeCadena(sesion);
}

inline bool EnMismaCadena(int a, int b) {
    const int ia = IdCadena(a), ib = IdCadena(b);
    if (ia >= 0 && ib >= 0) return ia == ib;
    return detalle_cadenas::EnMismaCadenaSinIndice(a, b);
}

// The evaluation asks this of every session it meets in a cell: answered
// from the index's table when it holds the pair.
inline bool FormaIncluida(int a, int b) {
    using detalle_cadenas::vista;
    const int ra = IdCadena(a), rb = IdCadena(b);
    if (ra >= 0 && rb >= 0) {
        const int fa = vista.forma[ra], fb = vista.forma[rb];
        if (fa == fb) return true;
        if (vista.inclusion) {
            const signed char t = vista.inclusion[static_cast<long long>(fa) * vista.nFormas + fb];
            if (t >= 0) return t != 0;
        }
    }
    return detalle_cadenas::FormaIncluidaSinTabla(a, b);
}

template <typename F> void RecorrerCadena(int sesion, F&& f) {
    auto visitar = [&](int i) {
        if constexpr (std::is_same_v<decltype(f(i)), bool>)
            return f(i);
        else {
            f(i);
            return false;
        }
    };
    const int* miembros = nullptr;
    int n = 0, k = 0;
    if (detalle_cadenas::Indexada(sesion, miembros, n, k)) {
        for (int j = k; j < n; ++j)
            if (visitar(miembros[j])) return;
        for (int j = 0; j < k; ++j)
            if (visitar(miembros[j])) return;
        return;
    }
    n = detalle_cadenas::ContarPorEnlaces(sesion);
    int i = sesion;
    for (int j = 0; j < n; ++j) {
        const int siguiente = ListaSesiones[i].siguiente;
        if (visitar(i)) return;
        i = siguiente;
    }
}

// Set by every change of the grids through PonerCadena and QuitarCadena, from
// any thread; cleared by whoever waits for the next change (the status bar's
// word that the timetable was saved).
extern std::atomic<bool> RejillasCambiadas;

// Places the ring of sesion with its origin at slot posicion. A conflict of
// the first member in any grid leaves the whole ring unplaced.
void PonerCadena(int sesion, int posicion);
// Lifts the ring of sesion; returns the position of the first placed member
// met from sesion, -1 when none was placed. Clears `estado`.
int QuitarCadena(int sesion);
// One member; used by PonerCadena and QuitarCadena.
bool PonerSesion(RegSesion& s, int sesion, int posicion, bool primera);
int QuitarSesion(RegSesion& s, int sesion, int previa);
// Applies row fila of TablaCombinaciones: every lift, then every placement, last move first.
void AplicarCombinacion(int fila);

// Answered from the index when it covers both.
inline bool EnMismaCadena(int a, int b);
// PrimeraDeCadena, read from the index when it covers sesion: the evaluation
// asks it of every ring it lists.
inline int PrimeraIndexada(int sesion);
// Whether a member with a real line of the ring of s teaches subject
// nombreAsig to group grupo: 1 or 0, or -1 when the index cannot tell (the
// caller walks the links).
int AsignaturaEnCadena(int s, int nombreAsig, int grupo);
// The members with a real line of the ring of s as (subject, group, place in
// the index's member list, member), sorted, kept per ring while the index
// stands; empty when the index does not cover s. For long rings (option
// blocks), which are asked about a subject from every cell they hold.
std::span<const std::array<int, 4>> AsignaturasDeCadena(int s);
// The members of ring a at posA and of ring b at posB hold the same lines.
bool CadenasMismasAsig(int a, int b, int posA, int posB);
// The members of the two rings at those positions that belong to entity
// `entidad` of lista (ListaProfesores, ListaGrupos or ListaAulas) pair up by
// line and effective group, teacher and room (rooms left out in the second form).
bool CadenasEquivalentes(int a, int b, int posA, int posB, const RegEntidad* lista, int entidad);
bool CadenasEquivalentesSinAula(int a, int b, int posA, int posB, const RegEntidad* lista, int entidad);

// Matching of a stored solution to rebuilt sessions. The masks add 1, 2, 4, 8
// for equal subject, group, teacher and room; 0 is no match. A stored session
// of a line that still exists matches only that line's sessions (the first
// two forms; the form for documents before version "E" pairs whole sessions
// with their parts and is left as it is).
int CompararSesionGuardada(const RegSesion& nueva, const RegSesion& guardada, int modo);
int CompararSesionGuardadaDisgregada(const RegSesion& nueva, const RegSesion& guardada, int modo);
int CompararSesionGuardadaAntigua(const RegSesion& nueva, const RegSesion& guardada, int modo);
// Finds a rebuilt ring for the n stored sessions of guardadas (modo 1 exact,
// 2 any): asignadas and orden (1000 entries each) receive the pairing. Returns
// the weakest mask of the pairing, 0 when no ring fits. For documents older
// than version "E" n becomes the size of the rebuilt ring.
// desde: every session below it is already paired (skipped by the search anyway).
int BuscaCadenaEquivalente(const RegSesion* guardadas, int* asignadas, int* orden, int& n, int modo, int desde = 0);
// Where the search for documents older than version "E" goes on; 0 before a matching starts.
extern int InicioBusquedaAntigua;
