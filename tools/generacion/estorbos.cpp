/*
 * Finds what keeps an unplaced ring out of a full week and marks it so that it can be moved. Both
 * MarcarEstorbos and NoColocadaConSitio ask the search's evaluation about each candidate place:
 * the first wants places with short rings in the way, the second a place with none. All of it
 * works on the global session list, and the marks are one state bit there.
 */
#include "estorbos.h"

#include "evaluacion.h"

#include "engine/evaluar.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/modelo.h"
#include "model/servicios.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int LugaresPorVuelta = 3; // places of each unplaced ring cleared per round

// The last step of the ladder, where the search ends.
const ContextoBusqueda& NivelesFinales() {
    // One shared object, its levels written again at each call, so the returned reference stays
    // valid after the return.
    static ContextoBusqueda ctx;
    ctx.niveles = {PonderFin, AlterFin, ContigFin, PreferFin, 0};
    return ctx;
}

// The places of the unplaced ring of `sesion` whose rings in the way are all
// short (an option block has nowhere else to go in a full week), fewest first.
std::vector<std::vector<int>> LugaresConEstorbos(int sesion) {
    std::vector<std::vector<int>> lugares;
    const ContextoBusqueda& ctx = NivelesFinales();
    for (int u : Candidatas(sesion, -1)) {
        int desplazar[LargoDesplazar];
        const int w = EvaluarCandidato(ctx, sesion, u, desplazar);
        // Zero means nothing is in the way, and CANDIDATO_RECHAZADO or more that the place is
        // refused; between them, w is how many entries of desplazar were filled.
        if (w <= 0 || w >= CANDIDATO_RECHAZADO) continue;
        std::vector<int> estorbos(desplazar, desplazar + w);
        if (std::all_of(estorbos.begin(), estorbos.end(), [](int r) { return LargoCadena(r) <= LargoLevantable; }))
            lugares.push_back(std::move(estorbos));
    }
    // Stable, so places with equally many rings keep the search's order.
    std::stable_sort(lugares.begin(), lugares.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    return lugares;
}

} // namespace

std::vector<int> NoColocadas() {
    std::vector<int> r;
    for (int i = UltimaSesion; i >= 0; i = SesionAnterior(i)) {
        const int s = PrimeraDeCadena(i);
        // Sessions of one ring met in a row all lead to the same first session; comparing with the
        // last entry keeps it once.
        if (s >= 0 && LineaValida(ListaSesiones[s]) && ListaSesiones[s].posicion < 0 && (r.empty() || r.back() != s))
            r.push_back(s);
    }
    return r;
}

int MarcarEstorbos(int sesion, int vuelta) {
    std::vector<int> marcar;
    {
        // Lives only in this block: the caches are finished before any state bit changes, on the
        // early return too.
        EvaluacionFueraDeEjecucion evaluacion;
        const int s = PrimeraDeCadena(sesion);
        if (s < 0 || !LineaValida(ListaSesiones[s]) || ListaSesiones[s].posicion >= 0) return 0;
        const auto lugares = LugaresConEstorbos(s);
        for (int k = 0; k < LugaresPorVuelta && k < static_cast<int>(lugares.size()); ++k) {
            // Each round takes the next three places and wraps round: with 7 places, round 0 takes
            // 0, 1, 2, round 1 takes 3, 4, 5 and round 2 takes 6, 0, 1. The loop's second limit
            // avoids repeats when there are fewer than three, and a division by zero when there
            // are none.
            const auto& lugar = lugares[(static_cast<std::size_t>(vuelta) * LugaresPorVuelta + k) % lugares.size()];
            marcar.insert(marcar.end(), lugar.begin(), lugar.end());
        }
    }
    int marcadas = 0;
    for (int r : marcar) {
        // A ring may stand in the way at several places. Its first turn marks the whole ring, so
        // later turns skip it and it counts once.
        if (ListaSesiones[r].estado & ESTADO_MARCADA) continue;
        RecorrerCadena(r, [](int q) {
            if (LineaValida(ListaSesiones[q])) ListaSesiones[q].estado |= ESTADO_MARCADA;
            return false;
        });
        ++marcadas;
    }
    return marcadas;
}

void DesmarcarTodas() {
    for (int i = 0; i <= UltimaSesion; ++i)
        ListaSesiones[i].estado &= static_cast<unsigned char>(~ESTADO_MARCADA);
}

std::vector<std::pair<int, int>> PosicionesMarcadas() {
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].estado & ESTADO_MARCADA) r.emplace_back(i, ListaSesiones[i].posicion);
    return r;
}

bool AlgunaMovida(const std::vector<std::pair<int, int>>& antes) {
    // A marked session that was lifted and not placed again also counts as moved, since its
    // position differs. The indices must still refer to the same session list.
    for (const auto& [i, posicion] : antes)
        if (ListaSesiones[i].posicion != posicion) return true;
    return false;
}

int NoColocadaConSitio() {
    const std::vector<int> pendientes = NoColocadas();
    EvaluacionFueraDeEjecucion evaluacion;
    const ContextoBusqueda& ctx = NivelesFinales();
    for (int s : pendientes)
        for (int u : Candidatas(s, -1)) {
            int desplazar[LargoDesplazar];
            if (EvaluarCandidato(ctx, s, u, desplazar) == 0) return s;
        }
    return -1;
}
