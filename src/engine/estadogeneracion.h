#pragma once
// The run state shared by the run window (GUI thread) and the search (worker
// thread). Values the window polls are atomics; the failure text is guarded.

#include "engine/operacion.h"

#include <atomic>
#include <string>

constexpr int EN_CURSO = 0;
constexpr int PARAR = 1;
constexpr int SALTAR_SESION = 2;
constexpr int PARAR_TRAS_CAMBIO = 3;

// A ring abandoned after a memory failure or a stop inside the tree.
constexpr int SESION_ABANDONADA = -111;

extern std::atomic<int> EstadoGeneracion;
extern std::atomic<int> SesionEnCurso;
extern std::atomic<int> NumSinColocar;
extern std::atomic<int> ModoPoner;     // 1 place operations, 0 move operations
extern std::atomic<int> RepasoEnCurso; // 0 none, 1 first passes, 2 last pass
extern std::atomic<int> GeneracionParada;
// Set when the user pressed "&Parar", not when the engine stopped itself;
// cleared when a run starts or resumes.
extern std::atomic<bool> ParadaPorUsuario;
extern std::atomic<int> VerBGenerar, VerBParar, VerBSigSes, VerBSalir;
// The run window shows only "&Salir" with the failure text (single-session operations).
extern std::atomic<int> SoloSalirGeneracion;

// The levels of the current ladder step, as the run window shows them.
extern std::atomic<int> NivelPonderActual, NivelAlterActual, NivelContigActual, NivelPreferActual, NivelProhibActual;
extern std::atomic<int> ProfundidadMostrada; // 1 .. Potencia; TextoProfundidad's value

// Seconds since the epoch, fractional; 0 = unset.
extern std::atomic<double> InicioGeneracion;
extern std::atomic<double> MomentoParada; // run time at which a run paused; 0 none

// The operation being run, set by the entry before the worker starts.
extern std::atomic<Operacion> OperacionGeneracion;

// Text of the last ring that could not be placed (Latin-1); emptied at every ring.
void FijarTextoEstadoGeneracion(const std::string& texto);
std::string TextoEstadoGeneracion();
// TextoProfundidad: the current depth as decimal text.
std::string TextoProfundidad();

// Per teacher, computed once per run by the minimum-sessions check; -1 = not yet.
constexpr int MaxCacheProfesores = 1000;
extern int CacheHorasProf[MaxCacheProfesores];
extern int CacheDiasProf[MaxCacheProfesores];

// The data do not change while a run is active, so the search keeps what it
// composes from them (line and entity grids, partial valuations) from
// ReiniciarCachesGeneracion, which the generation entry calls before every
// run, to TerminarCachesGeneracion at its end. Outside that window every
// call composes afresh. Both also put the per-teacher caches back to -1.
void ReiniciarCachesGeneracion();
void TerminarCachesGeneracion();

// The sessions of the model as every window counts them: a session split
// into parts is one session, placed when its first part is; records without
// a line are none. total = colocadas + sinColocar. `hasta` (when >= 0) counts
// only the records up to that index.
struct CuentaSesiones {
    int total = 0;
    int colocadas = 0;
    int sinColocar = 0;
};
CuentaSesiones ContarSesiones(int hasta = -1);

// "\nSesiones colocadas: n   Sin colocar: m   Total: t" of ContarSesiones,
// the end of the run window's closing texts.
std::string TextoCuentasSesiones();
// The run window's text after the user's "&Parar": the stop, then the counts.
std::string TextoParadaPorUsuario();

// NumSinColocar := the unplaced sessions of ContarSesiones.
void ContarSinColocar();
// The run window's tick asks for the count, and the search counts after the
// ring it is on: only the window reads the count while the run goes on, and
// counting every session after every ring was a large school's search time.
void PedirCuentaSinColocar();
void ContarSinColocarSiSePidio();

double AhoraSegundos();
