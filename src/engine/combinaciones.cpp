/*
 * Turns the displacement trees of a search into rows of TablaCombinaciones and applies the chosen
 * one. A tree is flattened into row COMB_APLICAR, compared with the rows saved so far and, when
 * new, copied to the next free row and valued there. BuscarCombinaciones searches at growing
 * depth, sorts the rows by valor, and lets the review or the valuation decide. Escritos and
 * FilasUsadas track what was written, so that clearing need not sweep the whole table.
 */
#include "engine/combinaciones.h"

#include "engine/condiciones.h"
#include "engine/estadogeneracion.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/textos.h"

#include <algorithm>
#include <utility>

int NumCombinaciones = 0;
int (*RevisarCombinaciones)() = nullptr;
void (*PararGeneracion)() = nullptr;
void (*SalirGeneracion)() = nullptr;

namespace {

// Moves a row may have written beyond its count (every row unknown at first).
int MovimientosEscritos[FilasCombinaciones];
bool EscritosIniciados = false;
// Rows below COMB_APLICAR that GuardarCombinacion filled since the last clear
// of them all (every one at first). With the rows below NumCombinaciones they
// are all that may hold something: a ring whose search saved no combination
// leaves none to clear.
int FilasUsadas = COMB_APLICAR;

int& Escritos(int fila) {
    if (!EscritosIniciados) {
        std::fill(std::begin(MovimientosEscritos), std::end(MovimientosEscritos), MaxMovimientos);
        EscritosIniciados = true;
    }
    return MovimientosEscritos[fila];
}

void VaciarFila(int fila) {
    RegCombinacion& f = TablaCombinaciones[fila];
    // Takes the larger of the recorded extent and the row's own count, since a count can be raised
    // without Escritos; the count is first bounded to the row's capacity.
    int n = std::max(Escritos(fila), std::min(std::max(f.numMovimientos, 0), MaxMovimientos));
    for (int i = 0; i < n; ++i)
        f.movimientos[i] = {-1, -1, -1};
    f.numMovimientos = 0;
    f.huecos = f.noPreferidas = f.prohibidas = f.incumplidas = 0;
    f.bajoMinimo = f.fallosPonder = f.fallosAlter = f.valor = 0;
    Escritos(fila) = 0;
}

} // namespace

void ReiniciarTablaCombinaciones(int soloAplicar) {
    FilasUsadas = std::clamp(std::max(FilasUsadas, NumCombinaciones), 0, COMB_APLICAR);
    if (TablaCombinaciones) {
        if (soloAplicar != 1) {
            for (int fila = 0; fila < FilasUsadas; ++fila)
                VaciarFila(fila);
            FilasUsadas = 0;
        }
        VaciarFila(COMB_APLICAR);
    }
    NumCombinaciones = 0;
}

// Appends without clearing, so the row must be emptied first. A node with a negative sesion adds
// no move, but its children are still visited.
void RecogerArbol(RegNodoArbol* nodos) {
    RegCombinacion& f = TablaCombinaciones[COMB_APLICAR];
    for (int i = 0; i < NodosPorArray; ++i) {
        const RegNodoArbol& n = nodos[i];
        // A tree larger than a row keeps its first moves; nothing is written past the row.
        if (n.sesion >= 0 && f.numMovimientos < MaxMovimientos) {
            f.movimientos[f.numMovimientos++] = {n.sesion, n.destino, n.origen};
            Escritos(COMB_APLICAR) = std::max(Escritos(COMB_APLICAR), f.numMovimientos);
        }
        if (n.hijos) RecogerArbol(n.hijos);
    }
}

void GuardarCombinacion(RegNodoArbol* nodos) {
    int nueva = NumCombinaciones;
    if (!TablaCombinaciones || nueva < 0 || nueva >= COMB_APLICAR) return;
    // This also zeroes NumCombinaciones, hence the copy in nueva and its restoration on the next
    // line.
    ReiniciarTablaCombinaciones(1);
    NumCombinaciones = nueva;
    RecogerArbol(nodos);
    const RegCombinacion& aplicar = TablaCombinaciones[COMB_APLICAR];
    int n = aplicar.numMovimientos;
    for (int j = 0; j < nueva; ++j) {
        const RegCombinacion& f = TablaCombinaciones[j];
        bool igual = true;
        // A shorter saved row differs at its first unused move, which holds -1 while a collected
        // move has sesion >= 0.
        for (int i = 0; i < n && igual; ++i) {
            const Movimiento& a = f.movimientos[i];
            const Movimiento& b = aplicar.movimientos[i];
            igual = a.sesion == b.sesion && a.destino == b.destino && a.origen == b.origen;
        }
        if (igual) return;
    }
    RegCombinacion& destino = TablaCombinaciones[nueva];
    // Copies past n to wipe leftovers: with n = 3 and 5 moves once written, moves 3 and 4 receive
    // the -1 entries of the cleared COMB_APLICAR.
    int copiar = std::max(n, Escritos(nueva));
    for (int i = 0; i < copiar; ++i)
        destino.movimientos[i] = aplicar.movimientos[i];
    destino.numMovimientos = n;
    Escritos(nueva) = n;
    FilasUsadas = std::max(FilasUsadas, nueva + 1);
    // ValorarEstado adds to the row's totals, so they must be zero on arrival here.
    ValorarEstado(nueva);
    NumCombinaciones = nueva + 1;
}

// The lower valor compares as less: 120 against 150 gives diff 30 and returns -1.
int CompararCombinaciones(int a, int b) {
    float diff = TablaCombinaciones[b].valor - TablaCombinaciones[a].valor;
    if (diff == 0) return 0;
    return diff > 0 ? -1 : 1;
}

void IntercambiarCombinaciones(int a, int b) {
    std::swap(TablaCombinaciones[a], TablaCombinaciones[b]);
    // The written extent belongs to the row's contents and must travel with them, or a later clear
    // would miss moves.
    std::swap(Escritos(a), Escritos(b));
}

int BuscarCombinaciones(ContextoBusqueda& ctx, int sesion, int pista) {
    ctx.raiz = nullptr;
    AlterIni = AlterFin = 0;
    ctx.niveles = {};
    // Each pass builds and frees its own tree one level deeper; rows saved by earlier passes stay
    // and compete in the sort.
    for (int depth = 0; depth < Potencia; ++depth) {
        ProfundidadMostrada = depth + 1;
        LimpiarMarcasBusqueda(depth == 0);
        ctx.raiz = NuevaRaizArbol(sesion, pista);
        if (!ctx.raiz) return 0;
        ctx.profundidad = depth;
        ExplorarDesplazamientos(ctx, ctx.raiz, depth);
        LiberarArbol(ctx.raiz);
        ctx.raiz = nullptr;
    }
    if (NumCombinaciones <= 0) return 0;
    OrdenaShell(NumCombinaciones, CompararCombinaciones, IntercambiarCombinaciones);
    if (MostrarCambios && RevisarCombinaciones) {
        int d = RevisarCombinaciones();
        const Operacion op = OperacionGeneracion;
        bool editada = op == Operacion::PonerEditada || op == Operacion::MoverEditada;
        if (d == 3) {
            if (PararGeneracion) PararGeneracion();
            return 0;
        }
        if (d == 2) {
            if (editada && SalirGeneracion) SalirGeneracion();
            return 0;
        }
        // A chosen row arrives negated, so -4 applies row 4 and 0 applies row 0; the numbers refer
        // to the sorted order.
        AplicarCombinacion(-d);
        if (editada) {
            if (SalirGeneracion) SalirGeneracion();
            return 0;
        }
        if (EstadoGeneracion == PARAR) EstadoGeneracion = PARAR_TRAS_CAMBIO;
        return 1;
    }
    if (ModoPoner == 0) {
        // Row COMB_ESTADO must already hold the valuation of the present timetable. A tie changes
        // nothing, yet the function still returns 1.
        if (TablaCombinaciones[0].valor < TablaCombinaciones[COMB_ESTADO].valor) AplicarCombinacion(0);
    } else {
        AplicarCombinacion(0);
    }
    return 1;
}
