#pragma once
// What the runner's reports and road need to ask the search's evaluation
// about a ring outside a run.

#include "engine/arbol.h"
#include "engine/estadogeneracion.h"
#include "model/cadenas.h"
#include "model/modelo.h"

#include <vector>

// Evaluations read the caches and the ring index that a run builds: this
// builds them for as long as it lives, as a place operation would.
class EvaluacionFueraDeEjecucion {
public:
    EvaluacionFueraDeEjecucion() {
        ReiniciarCachesGeneracion();
        IndexarCadenas();
        ModoPoner = 1;
        LimpiarMarcasBusqueda(true);
    }
    ~EvaluacionFueraDeEjecucion() { TerminarCachesGeneracion(); }
    EvaluacionFueraDeEjecucion(const EvaluacionFueraDeEjecucion&) = delete;
    EvaluacionFueraDeEjecucion& operator=(const EvaluacionFueraDeEjecucion&) = delete;
};

// The candidate positions of the ring of s, in the search's order, without origen.
inline std::vector<int> Candidatas(int s, int origen) {
    std::vector<int> lista(FranjasPorMarco, -1), r;
    ListarPosiciones(s, lista.data());
    for (int v : lista)
        if (v >= 0 && v != origen) r.push_back(v);
    return r;
}
