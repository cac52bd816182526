#include "estorbos.h"

#include "engine/arbol.h"
#include "engine/estadogeneracion.h"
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
constexpr int LargoCorto = 4;       // sessions of a ring that may be moved aside
constexpr int LugaresPorVuelta = 3; // places of each unplaced ring cleared per round
} // namespace

namespace {

// The places of the unplaced ring of `sesion` whose rings in the way are all
// short (an option block has nowhere else to go in a full week), fewest first.
std::vector<std::vector<int>> LugaresConEstorbos(int sesion) {
    std::vector<int> lista(FranjasPorMarco, -1);
    ListarPosiciones(sesion, lista.data());
    std::vector<std::vector<int>> lugares;
    for (int u : lista) {
        if (u < 0) continue;
        int desplazar[LargoDesplazar];
        const int w = EvaluarCandidato(sesion, u, PonderFin, AlterFin, ContigFin, PreferFin, desplazar);
        if (w <= 0 || w >= CANDIDATO_RECHAZADO) continue;
        std::vector<int> estorbos(desplazar, desplazar + w);
        if (std::all_of(estorbos.begin(), estorbos.end(), [](int r) { return LargoCadena(r) <= LargoCorto; }))
            lugares.push_back(std::move(estorbos));
    }
    std::stable_sort(lugares.begin(), lugares.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    return lugares;
}

} // namespace

int MarcarEstorbos(int vuelta) {
    // Evaluations read the caches and the ring index of a run.
    ReiniciarCachesGeneracion();
    IndexarCadenas();
    ModoPoner = 1;
    LimpiarMarcasBusqueda(true);
    NivelMinSesActual = 0;
    std::vector<int> marcar;
    for (int i = UltimaSesion; i >= 0; i = SesionAnterior(i)) {
        const int s = PrimeraDeCadena(i);
        if (s < 0 || !LineaValida(ListaSesiones[s]) || ListaSesiones[s].posicion >= 0) continue;
        const auto lugares = LugaresConEstorbos(s);
        for (int k = 0; k < LugaresPorVuelta && k < static_cast<int>(lugares.size()); ++k) {
            const auto& lugar = lugares[(static_cast<std::size_t>(vuelta) * LugaresPorVuelta + k) % lugares.size()];
            marcar.insert(marcar.end(), lugar.begin(), lugar.end());
        }
    }
    TerminarCachesGeneracion();
    int marcadas = 0;
    for (int r : marcar) {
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
