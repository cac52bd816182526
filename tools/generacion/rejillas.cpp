/*
 * Checks each occupied cell of the three kinds of grid against the position and duration of the
 * session it names, and collects those that do not agree. It only reads the global lists.
 */
#include "rejillas.h"

#include "engine/motorcomun.h"
#include "model/modelo.h"

std::vector<CeldaSobrante> CeldasSobrantes() {
    std::vector<CeldaSobrante> r;
    auto revisar = [&](char tipo, const RegEntidad* lista, int n, int capas) {
        for (int e = 0; e < n; ++e)
            for (int capa = 0; capa < capas; ++capa)
                for (int x = 0; x < FranjasSemana(); ++x) {
                    const int v = lista[e].ocupacion[capa * FranjasPorMarco + x];
                    if (v < 0) continue;
                    // An index past the last session has no record to read and is reported too. A
                    // session at 10 lasting 2 explains cells 10 and 11, not 12.
                    const RegSesion* s = v <= UltimaSesion ? &ListaSesiones[v] : nullptr;
                    if (!s || s->posicion < 0 || x < s->posicion || x >= s->posicion + s->duracion)
                        r.push_back({tipo, e, capa, x, v});
                }
    };
    revisar('G', ListaGrupos, NumGrupos, NumMarcos);
    revisar('P', ListaProfesores, NumProfesores, NumMarcos);
    revisar('A', ListaAulas, NumAulas, CapasAula);
    return r;
}
