#pragma once
// The displacement tree: for one ring and one step of the relaxation ladder,
// a depth-first search that places the ring at a candidate position and
// finds new places for the rings it displaced, undoing every branch that
// cannot be completed.

constexpr int NodosPorArray = 20;

struct RegNodoArbol {
    int sesion;          // the ring's first session; -1 empty
    int origen;          // where the ring stood before the tree lifted it; -1 none
    int destino;         // where the tree placed it; -1 not placed
    RegNodoArbol* hijos; // the rings this ring displaced, or null
    RegNodoArbol* padre; // the array holding this node
};

struct ContextoBusqueda;

// 1 when every node of nodos was placed with all the rings it displaced, at
// the context's levels, nivel levels above the leaves.
int ExplorarDesplazamientos(ContextoBusqueda& ctx, RegNodoArbol* nodos, int nivel);
// The ordered candidate positions of the ring of sesion (ring start slots), -1 filled;
// returns how many were listed. Nothing is written when the ring's line has no grid.
int ListarPosiciones(int sesion, int* lista);
void AnadirPosicion(int sesion, int dia, int franja, char* cuadro, char marca, int* lista, int& n);
int CabeEnDia(int sesion, int franja);
int DiaMenosCargado(int sesion);
// Whether the ring of sesion stands in a node of the tree under nodos.
bool BuscarEnArbol(const RegNodoArbol* nodos, int sesion);
void QuitarRama(RegNodoArbol* nodos);
void RestaurarRama(RegNodoArbol* nodos);
void DeshacerRama(RegNodoArbol* nodos);
void LiberarArbol(RegNodoArbol* nodos);
void MarcarCadena(int sesion);
// Before every step: every session keeps only its fixed and marked bits, and
// every room cell below -1 is free again. Only the tree sets bit 2 and no
// room cell ever goes below -1 during a search, so after a complete clear at
// the first step of a search the later steps clear just what the tree marked;
// so does the first step of the run's later searches, while the run's grid
// epoch, ring index and last session are those of its last complete clear.
void LimpiarMarcasBusqueda(bool completa = true);
void DesmarcarCadena(int sesion);

// Node arrays come from a pool, so the search allocates nothing once warm.
// Returns a cleared array of NodosPorArray nodes, or null when memory is out.
RegNodoArbol* NuevoArrayNodos();
// Arrays handed out and not yet released (0 between steps of the ladder).
int ArraysNodosEnUso();
// Displaced rings passed over without a search since the program started,
// having found no place too often in the same tree (for tests and benchmarks).
long long NodosSinBuscar();
// The root array of a search for the ring of `sesion` going to `pista`: its
// first node holds the ring's start, the others are empty. Null when the
// ring has no start, or when memory is out (then the run is stopped, the
// session abandoned and the message shown).
RegNodoArbol* NuevaRaizArbol(int sesion, int pista);

// Reports the out-of-memory message with the location word ("EN COLOCA 2").
void AvisarMemoriaMotor(const char* donde);
