/*
 * Turns the rows of a flexible connection's cell table until a layout passes the checks.
 * OtraCombinacionConex marks the movable columns, resumes from the counts in EstadoOtraCombinacion
 * and lets Rueda try the deepest row first, while RotarFilaConex does the turning and testing. The
 * table is changed in place, so a call goes on from the layout the last one left. Counts and table
 * belong together: after a change of connection or a rebuilt table the counts must be reset.
 */
#include "checks/combinacionconex.h"

#include "checks/conexiones.h"
#include "model/cadenas.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

int EstadoOtraCombinacion[20];
int ColumnaMovible[FranjasPorMarco];

namespace {

constexpr int FilasRotables = 19; // rows 1 to 19; row 0 never moves

// fila may equal r.filas: that extra row keeps each column's block number in duracion.
CeldaConexion& Celda(RegConexion& r, int fila, int col) {
    return r.celdas[fila * r.columnas + col];
}

RegConexion* RegistroConexion(int c) {
    if (c < 1 || c > MaxConexion || !ListaConexiones) return nullptr;
    RegConexion& r = ListaConexiones[c];
    return (r.celdas && r.columnas > 0 && r.filas > 0) ? &r : nullptr;
}

// 1 + the highest column holding a real line in some row; 1 when there is none.
int AnchoUsado(RegConexion& r) {
    for (int k = std::min(r.columnas, FranjasPorMarco) - 1; k >= 0; --k)
        for (int f = 0; f < r.filas; ++f)
            if (LineaReal(Celda(r, f, k).linea)) return k + 1;
    return 1;
}

int NconGuardado(int l) {
    const RegAsignatura* a = PtrAsig(l);
    return a ? a->NCON : NINGUNO;
}

// One step left over the movable columns below G; the first cell wraps to the last.
void RotarUnaVez(RegConexion& r, int fila, int G) {
    // With columns 0, 2 and 3 movable, cells A, B, C become B, C, A and column 1 keeps its cell.
    std::vector<int> movibles;
    for (int k = 0; k < G; ++k)
        if (ColumnaMovible[k]) movibles.push_back(k);
    if (movibles.size() < 2) return;
    const CeldaConexion apartada = Celda(r, fila, movibles.front());
    for (std::size_t i = 0; i + 1 < movibles.size(); ++i)
        Celda(r, fila, movibles[i]) = Celda(r, fila, movibles[i + 1]);
    Celda(r, fila, movibles.back()) = apartada;
}

// Compares neighbouring cells of the moved rows, wherever row fila has a line, to find a
// multi-part session that was cut or put out of order. Part 0 of 2 followed by a cell of another
// block is broken, because only the last part may end a block.
bool ContinuidadRota(RegConexion& r, int fila, const std::vector<int>& moviles, int G) {
    for (int j = 0; j <= G - 2; ++j) {
        if (Celda(r, fila, j).linea == NINGUNO) continue;
        for (int m : moviles) {
            const CeldaConexion& q = Celda(r, m, j);
            const CeldaConexion& s = Celda(r, m, j + 1);
            if (q.linea == NINGUNO || s.linea == NINGUNO || (q.partes == 1 && s.partes == 1)) continue;
            if (q.parte > 0 && j == 0) return true;
            if (s.parte < s.partes - 1 && j == G - 2) return true;
            if (q.bloque != NINGUNO) {
                if (s.bloque == q.bloque && s.parte != q.parte + 1) return true;
                if (s.bloque != q.bloque && q.parte != q.partes - 1) return true;
                if (q.posicion >= 0) return true;
            }
        }
    }
    return false;
}

// Testing the moved rows is enough, since the other rows keep their positions relative to each
// other.
bool Choca(int c, RegConexion& r, const std::vector<int>& moviles, int G) {
    for (int m : moviles)
        for (int j = 0; j < G; ++j) {
            const int l = Celda(r, m, j).linea;
            if (l != NINGUNO && ConflictoCeldaConex(c, l, j)) return true;
        }
    return false;
}

// A line may start only one session in a block.
bool Repetida(RegConexion& r, int G) {
    for (int f = 0; f < r.filas; ++f) {
        std::map<std::pair<int, int>, int> inicios;
        for (int z = 0; z < G; ++z) {
            const CeldaConexion& x = Celda(r, f, z);
            if (!LineaReal(x.linea) || x.parte != 0) continue;
            const int b = Celda(r, r.filas, z).duracion;
            if (++inicios[{x.linea, b}] > 1) return true;
        }
    }
    return false;
}

// One wheel of the odometer; true when a new distribution was found.
bool Rueda(int c, int filas, int n, int k, int* contador, int& a) {
    while (contador[k] < n) {
        if (k + 1 < filas && k < FilasRotables) {
            contador[k + 1] = EstadoOtraCombinacion[k + 1];
            if (contador[k + 1] < n && Rueda(c, filas, n, k + 1, contador, a)) return true;
        }
        a = RotarFilaConex(c, k);
        contador[k] += a;
        if (k < FilasRotables && contador[k + 1] == n)
            for (int j = k + 1; j <= FilasRotables; ++j)
                contador[j] = 0;
        if (a > 0 && a < n) return true;
        // When RotarFilaConex returns 0 the count has not moved, and this step is what lets the
        // loop end.
        ++contador[k];
    }
    return false;
}

} // namespace

void ReiniciarOtraCombinacion() {
    std::fill(std::begin(EstadoOtraCombinacion), std::end(EstadoOtraCombinacion), 0);
}

int RotarFilaConex(int c, int fila) {
    RegConexion* pr = RegistroConexion(c);
    if (!pr || fila < 0 || fila >= pr->filas) return 0;
    RegConexion& r = *pr;
    const int G = AnchoUsado(r);

    int vinculada[21] = {};
    bool algunaVinculada = false;
    // A row is linked when it shares an NCON with row fila in a movable column. Row fila matches
    // itself there too, so it is among the rows turned.
    for (int f = 0; f < r.filas && f < 21; ++f)
        for (int j = 0; j < G; ++j) {
            if (!ColumnaMovible[j]) continue;
            const int a = Celda(r, fila, j).linea;
            const int b = Celda(r, f, j).linea;
            if (!LineaReal(a) || !LineaReal(b)) continue;
            const int ncon = NconGuardado(b);
            if (ncon != NINGUNO && ncon == NconGuardado(a)) {
                vinculada[f] = 1;
                algunaVinculada = true;
            }
        }
    if (algunaVinculada)
        for (int f = 0; f < fila && f < 21; ++f)
            if (vinculada[f]) return G; // that row moves with the earlier one

    std::vector<int> moviles;
    if (algunaVinculada) {
        for (int f = 0; f < r.filas && f < 21; ++f)
            if (vinculada[f]) moviles.push_back(f);
    } else {
        moviles.push_back(fila);
    }

    int rotaciones = 0;
    for (;;) {
        for (int m : moviles)
            RotarUnaVez(r, m, G);
        // With G = 4, turns 1 to 3 are tested and the fourth leaves without a test. A rejected
        // turn is not undone; the next one continues from it.
        if (++rotaciones == G) return G;
        if (ContinuidadRota(r, fila, moviles, G) || Choca(c, r, moviles, G)) continue;
        // The turn moved sessions between columns, so the block numbers are renewed before
        // Repetida groups by them.
        NumerarCeldasConex(c);
        if (Repetida(r, G)) continue;
        return rotaciones;
    }
}

int OtraCombinacionConex(int c) {
    RegConexion* pr = RegistroConexion(c);
    if (!pr || pr->flex == 0) return 0;
    RegConexion& r = *pr;

    std::fill(std::begin(ColumnaMovible), std::end(ColumnaMovible), 1);
    int n = AnchoUsado(r);
    const int ancho = std::min(r.columnas, FranjasPorMarco);
    // One placed session fixes its column for all rows. A used width of 5 with two such columns
    // leaves n = 3.
    for (int f = 0; f < r.filas; ++f)
        for (int k = 0; k < n && k < ancho; ++k)
            if (Celda(r, f, k).posicion >= 0) ColumnaMovible[k] = 0;
    for (int k = 0; k < ancho; ++k)
        if (!ColumnaMovible[k]) --n;

    int a = 0;
    int contador[FilasRotables + 1];
    std::copy(std::begin(EstadoOtraCombinacion), std::end(EstadoOtraCombinacion), contador);
    if (r.filas > 1 && contador[1] < n) Rueda(c, r.filas, n, 1, contador, a);

    // Blocks afresh: a column closes its block unless a session runs on into the next one.
    int b = 1;
    // A session of two parts in columns 0 and 1 followed by a single one in column 2 gives blocks
    // 1, 1, 2.
    for (int m = 0; m < r.columnas; ++m) {
        Celda(r, r.filas, m).duracion = static_cast<unsigned char>(b);
        bool sigue = false;
        for (int f = 0; f < r.filas && !sigue; ++f) {
            const CeldaConexion& x = Celda(r, f, m);
            sigue = x.linea != NINGUNO && x.parte < x.partes - 1;
        }
        if (!sigue) ++b;
    }
    // Saved even when no layout was found, so later calls do not repeat the rows already used up.
    for (int k = 1; k <= FilasRotables; ++k)
        EstadoOtraCombinacion[k] = contador[k];
    return a != 0 ? 1 : 0;
}
