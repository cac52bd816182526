/*
 * Finds which short rings keep an unplaced ring out of the week, marks them so they can be moved,
 * and takes or restores snapshots of the whole timetable. Everything works on the shared
 * ListaSesiones, where a negative posicion means unplaced and a mark is one bit of estado. Marks
 * stay until DesmarcarTodas clears them. PosicionesMarcadas has to be read before a move for
 * AlgunaMovida to compare afterwards, and Foto likewise comes before the edits that VolverA
 * undoes.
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

// The places of the unplaced ring of `sesion` whose rings in the way are all
// short (an option block has nowhere else to go in a full week), fewest first.
std::vector<std::vector<int>> LugaresConEstorbos(int sesion) {
    std::vector<std::vector<int>> lugares;
    for (int u : Candidatas(sesion, -1)) {
        int desplazar[LargoDesplazar];
        const int w = EvaluarCandidato(sesion, u, PonderFin, AlterFin, ContigFin, PreferFin, desplazar);
        // Zero means the place is already free, so there is nothing to clear; from
        // CANDIDATO_RECHAZADO up, the value is no count of rings. Only between the two does `w`
        // tell how many entries of `desplazar` to read.
        if (w <= 0 || w >= CANDIDATO_RECHAZADO) continue;
        std::vector<int> estorbos(desplazar, desplazar + w);
        if (std::all_of(estorbos.begin(), estorbos.end(), [](int r) { return LargoCadena(r) <= LargoLevantable; }))
            lugares.push_back(std::move(estorbos));
    }
    // Stable, so places with equally many rings keep the order of Candidatas and successive rounds
    // step through one fixed sequence.
    std::stable_sort(lugares.begin(), lugares.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    return lugares;
}

} // namespace

std::vector<int> NoColocadas() {
    std::vector<int> r;
    for (int i = UltimaSesion; i >= 0; i = SesionAnterior(i)) {
        const int s = PrimeraDeCadena(i);
        if (s >= 0 && LineaValida(ListaSesiones[s]) && ListaSesiones[s].posicion < 0 && (r.empty() || r.back() != s))
            r.push_back(s);
    }
    return r;
}

int MarcarEstorbos(int sesion, int vuelta) {
    std::vector<int> marcar;
    {
        // Lives only in this block: the evaluation is over before the first mark is written.
        EvaluacionFueraDeEjecucion evaluacion;
        NivelMinSesActual = 0;
        const int s = PrimeraDeCadena(sesion);
        if (s < 0 || !LineaValida(ListaSesiones[s]) || ListaSesiones[s].posicion >= 0) return 0;
        const auto lugares = LugaresConEstorbos(s);
        for (int k = 0; k < LugaresPorVuelta && k < static_cast<int>(lugares.size()); ++k) {
            // Rounds step through the sorted places and wrap round. With 5 places, round 0 takes
            // 0, 1, 2 and round 1 takes 3, 4, 0. The bound on `k` keeps a round from taking one
            // place twice when there are fewer than three.
            const auto& lugar = lugares[(static_cast<std::size_t>(vuelta) * LugaresPorVuelta + k) % lugares.size()];
            marcar.insert(marcar.end(), lugar.begin(), lugar.end());
        }
    }
    int marcadas = 0;
    for (int r : marcar) {
        // One ring may stand in several of the chosen places: lists {4} and {4, 9} give 4, 4, 9
        // and count as 2. Rings marked before the call are not counted either.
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

// Compares positions only, so a change of room or teacher alone is no move; an empty list gives
// false.
bool AlgunaMovida(const std::vector<std::pair<int, int>>& antes) {
    for (const auto& [i, posicion] : antes)
        if (ListaSesiones[i].posicion != posicion) return true;
    return false;
}

int NoColocadaConSitio() {
    const std::vector<int> pendientes = NoColocadas();
    EvaluacionFueraDeEjecucion evaluacion;
    NivelMinSesActual = 0;
    for (int s : pendientes)
        for (int u : Candidatas(s, -1)) {
            int desplazar[LargoDesplazar];
            if (EvaluarCandidato(s, u, PonderFin, AlterFin, ContigFin, PreferFin, desplazar) == 0) return s;
        }
    return -1;
}

bool TieneFija(int cadena) {
    bool fija = false;
    RecorrerCadena(cadena, [&](int m) {
        // Each member overwrites `fija`, so the result depends on the walk stopping at the first
        // true.
        fija = LineaValida(ListaSesiones[m]) && (ListaSesiones[m].estado & ESTADO_FIJA);
        return fija;
    });
    return fija;
}

bool Levantable(int cadena) {
    if (LargoCadena(cadena) > LargoLevantable || TieneFija(cadena)) return false;
    bool colocada = true;
    RecorrerCadena(cadena, [&](int m) {
        // A member without a valid line counts as placed, so it cannot keep the ring from being
        // lifted.
        colocada = !LineaValida(ListaSesiones[m]) || ListaSesiones[m].posicion >= 0;
        return !colocada;
    });
    return colocada;
}

// Counts sessions, not rings: an unplaced ring of three valid sessions adds 3 here but is one
// entry in NoColocadas.
int SinColocar() {
    int n = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        n += LineaValida(ListaSesiones[i]) && ListaSesiones[i].posicion < 0;
    return n;
}

std::vector<int> Anillos() {
    std::vector<int> v;
    std::vector<bool> visto;
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (!LineaValida(ListaSesiones[i])) continue;
        const int c = PrimeraDeCadena(i), id = IdCadena(c);
        if (c < 0 || id < 0) continue;
        // `visto` is indexed by ring id and grows on demand: id 7 with 3 entries resizes it to 8.
        if (static_cast<std::size_t>(id) >= visto.size()) visto.resize(static_cast<std::size_t>(id) + 1, false);
        if (visto[static_cast<std::size_t>(id)]) continue;
        visto[static_cast<std::size_t>(id)] = true;
        v.push_back(c);
    }
    return v;
}

bool Libre(int cadena, int posicion) {
    int desplazar[LargoDesplazar];
    return EvaluarCandidato(cadena, posicion, PonderFin, AlterFin, ContigFin, PreferFin, desplazar) == 0;
}

bool Entera(int cadena) {
    bool entera = true;
    RecorrerCadena(cadena, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        // The flag only ever goes to false, so later placed members cannot hide an unplaced one.
        if (LineaValida(s) && s.posicion < 0) entera = false;
    });
    return entera;
}

std::vector<Elegidos> ElegidosDe(int cadena) {
    std::vector<Elegidos> v;
    RecorrerCadena(cadena, [&](int m) {
        v.push_back({m, ListaSesiones[m].aulaElegida, ListaSesiones[m].profesorElegido});
    });
    return v;
}

// Writes back the choices alone; positions are left as they are.
void Devolver(const std::vector<Elegidos>& elegidos) {
    for (const Elegidos& m : elegidos) {
        ListaSesiones[m.sesion].aulaElegida = m.aula;
        ListaSesiones[m.sesion].profesorElegido = m.profesor;
    }
}

// Indexed by session number, so VolverA needs the sessions to keep their numbering and count in
// between.
std::vector<Sitio> Foto() {
    std::vector<Sitio> f(static_cast<std::size_t>(UltimaSesion + 1));
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        f[static_cast<std::size_t>(i)] = {s.posicion, s.aulaElegida, s.profesorElegido};
    }
    return f;
}

void VolverA(const std::vector<Sitio>& foto) {
    auto distinta = [&](int i) {
        const RegSesion& s = ListaSesiones[i];
        const Sitio& f = foto[static_cast<std::size_t>(i)];
        // Room and teacher matter only for a session that is placed now; an unplaced one differs
        // by position alone.
        return LineaValida(s) && (s.posicion != f.posicion ||
                                  (s.posicion >= 0 && (s.aulaElegida != f.aula || s.profesorElegido != f.profesor)));
    };
    std::vector<int> cambiadas;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (distinta(i)) {
            const int c = PrimeraDeCadena(i);
            if (std::find(cambiadas.begin(), cambiadas.end(), c) == cambiadas.end()) cambiadas.push_back(c);
        }
    // All changed rings are lifted before any is put back, since one may stand where another has
    // to return, as when two have swapped places.
    for (int c : cambiadas)
        QuitarCadena(c);
    for (int c : cambiadas) {
        int origen = -1;
        RecorrerCadena(c, [&](int m) {
            RegSesion& s = ListaSesiones[m];
            const Sitio& f = foto[static_cast<std::size_t>(m)];
            if (!LineaValida(s)) return;
            s.aulaElegida = f.aula;
            s.profesorElegido = f.profesor;
            // Works back from the first member that was placed to the ring's origin: position 14,
            // desplazamiento 1, parte 0 and a Unidad() of 2 give 12.
            if (origen < 0 && f.posicion >= 0) origen = f.posicion - (s.desplazamiento + s.parte) * Unidad();
        });
        // A ring that was unplaced in the snapshot keeps origin -1 and stays lifted. Rooms and
        // teachers are already restored when the ring is put.
        if (origen >= 0) PonerCadena(c, origen);
    }
}
