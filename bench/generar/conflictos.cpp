#include "conflictos.h"

#include "estorbos.h"
#include "evaluacion.h"

#include "engine/evaluar.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/cuadros.h"
#include "model/modelo.h"

#include <algorithm>
#include <climits>
#include <random>
#include <utility>
#include <vector>

namespace {

// A place of a ring: the cells its members take there (a group's, teacher's
// or room's half period, or a subject's day). A session of several rooms
// takes one of them, chosen as the ring moves.
struct Lugar {
    int posicion = -1;
    std::vector<int> fijas;                    // cells taken whatever the rooms
    std::vector<std::vector<int>> opciones;    // each room option's cells
    std::vector<int> sesionDeOpcion;           // the session each option is for
    std::vector<int> aulas;                    // and its room
    std::vector<std::pair<int, int>> sesiones; // sessions choosing a room: line and offset
    int grupoCelda = -1;                       // the first cell of its one group, -1 several or none
    int profesorCelda = -1;                    // and of its one teacher
};

struct Anillo {
    int cadena = -1;
    int origen = -1; // where it stood, -1 unplaced
    bool bloque = false;
    std::vector<std::pair<std::pair<int, int>, int>> salas; // the room each session (line, offset) had
    std::vector<Lugar> lugares;
    std::vector<int> indice;   // per position of the week, its place there, -1 none
    int actual = -1;           // index in lugares, -1 none
    std::vector<int> elegidas; // the option taken per session choosing a room
    std::vector<int> claves;   // the cells it holds now
    int choques = 0;           // of those, how many are over their limit
};

// Where every ring stands in the search, to go back to.
struct Arreglo {
    std::vector<int> lugar;
    std::vector<std::vector<int>> elegidas;
    int choques = INT_MAX;
};

// The clashes of an arrangement: a cell holding more than its limit (what
// the fixed sessions leave free) clashes once per ring too many. The search
// moves one ring at a time, or exchanges two rings of one group or teacher,
// to the arrangement that weighs least; where no move weighs less, the
// clashes that stay weigh one more (so the search leaves that minimum).
class Busqueda {
public:
    Busqueda(std::vector<Anillo>& anillos, std::vector<int> limites, std::mt19937_64& azar)
        : anillos(anillos), limite(std::move(limites)), cuenta(limite.size(), 0), peso(limite.size(), 1),
          marca(limite.size(), 0), soloBloques(limite.size(), 0), pesa(limite.size(), 0), sucia(anillos.size(), 0),
          ocupantes(limite.size()), posEnChoque(anillos.size(), -1), azar(azar) {
        for (std::size_t n = 0; n < anillos.size(); ++n)
            if (anillos[n].bloque) bloques.push_back(static_cast<int>(n));
        OlvidarPesos();
    }

    int Choques() const { return total; }

    // The weight ring i adds at place j as the week stands (the ring itself
    // out), with the room options that weigh least.
    int Coste(int i, int j, std::vector<int>* elegidas) const {
        const Lugar& l = Al(anillos[Ix(i)].lugares, j);
        int c = 0;
        for (int k : l.fijas)
            c += Pesa(k);
        if (elegidas) elegidas->assign(l.sesiones.size(), -1);
        mejores.assign(l.sesiones.size(), INT_MAX);
        for (std::size_t o = 0; o < l.opciones.size(); ++o) {
            int co = 0;
            for (int k : l.opciones[o])
                co += Pesa(k);
            const auto m = Ix(l.sesionDeOpcion[o]);
            if (co < mejores[m]) {
                mejores[m] = co;
                if (elegidas) (*elegidas)[m] = static_cast<int>(o);
            }
        }
        for (int m : mejores)
            if (m != INT_MAX) c += m;
        return c;
    }

    void Poner(int i, int j, const std::vector<int>& elegidas) {
        Anillo& a = anillos[Ix(i)];
        a.actual = j;
        a.elegidas = elegidas;
        if (!sucia[Ix(i)]) {
            sucia[Ix(i)] = 1;
            sucias.push_back(i);
        }
        const Lugar& l = Al(a.lugares, j);
        a.claves = l.fijas;
        for (int o : elegidas)
            if (o >= 0) a.claves.insert(a.claves.end(), Al(l.opciones, o).begin(), Al(l.opciones, o).end());
        for (int k : a.claves) {
            const auto kk = Ix(k);
            const int c = cuenta[kk]++;
            ocupantes[kk].push_back(i);
            if (c + 1 == limite[kk]) pesa[kk] = peso[kk];
            if (c < limite[kk]) continue;
            ++total;
            pesado += peso[kk];
            if (c == limite[kk]) {
                for (int v : ocupantes[kk])
                    Sumar(v, 1);
            } else {
                Sumar(i, 1);
            }
        }
    }

    void Quitar(int i) {
        Anillo& a = anillos[Ix(i)];
        for (int k : a.claves) {
            const auto kk = Ix(k);
            const int c = cuenta[kk]--;
            auto& oc = ocupantes[kk];
            if (c == limite[kk]) pesa[kk] = 0;
            if (c > limite[kk]) {
                --total;
                pesado -= peso[kk];
                if (c == limite[kk] + 1) {
                    for (int v : oc)
                        Sumar(v, -1);
                } else {
                    Sumar(i, -1);
                }
            }
            oc.erase(std::find(oc.begin(), oc.end(), i));
        }
        a.claves.clear();
        a.actual = -1;
    }

    // Ring i at place j with the room options that weigh least.
    void Llevar(int i, int j) {
        if (anillos[Ix(i)].actual >= 0) Quitar(i);
        Coste(i, j, &elegidasTmp);
        Poner(i, j, elegidasTmp);
    }

    // Clashes among the blocks alone, in the cells they take whatever the
    // rooms: no move of a short ring mends them.
    // Counted with the blocks where `lugar` has them, ring i at place j and
    // ring i2 at j2, the search's own arrangement left alone (moving rings to
    // count would change the order of its lists, and so its path).
    int ChoquesEntreBloques(const std::vector<int>& lugar, int i, int j, int i2 = -1, int j2 = -1) {
        int c = 0;
        tocadas.clear();
        for (int n : bloques) {
            const Anillo& a = anillos[Ix(n)];
            const int p = n == i ? j : n == i2 ? j2 : lugar[Ix(n)];
            if (p < 0) continue;
            for (int k : Al(a.lugares, p).fijas) {
                const auto kk = Ix(k);
                if (soloBloques[kk]++ == 0) tocadas.push_back(k);
                if (soloBloques[kk] > limite[kk]) ++c;
            }
        }
        for (int k : tocadas)
            soloBloques[Ix(k)] = 0;
        return c;
    }

    // The option blocks standing in the way of a clashing short ring's
    // places (in a cell of one of them that is full), each with the number
    // of those places whose full cells only blocks (and the ring itself)
    // fill: moving the blocks frees such a place outright.
    std::vector<std::pair<int, int>> BloquesEnMedio() const {
        std::vector<std::pair<int, int>> enMedio;
        auto de = [&](int b) -> int& {
            for (auto& e : enMedio)
                if (e.first == b) return e.second;
            return enMedio.emplace_back(b, 0).second;
        };
        std::vector<int> estos;
        for (int v : enChoque) {
            const Anillo& a = anillos[Ix(v)];
            if (a.bloque) continue;
            for (const Lugar& l : a.lugares) {
                estos.clear();
                bool soloBloques = true;
                for (int k : l.fijas) {
                    if (cuenta[Ix(k)] < limite[Ix(k)]) continue;
                    for (int b : ocupantes[Ix(k)]) {
                        if (!anillos[Ix(b)].bloque) {
                            soloBloques &= b == v;
                            continue;
                        }
                        de(b);
                        if (std::find(estos.begin(), estos.end(), b) == estos.end()) estos.push_back(b);
                    }
                }
                if (soloBloques)
                    for (int b : estos)
                        ++de(b);
            }
        }
        return enMedio;
    }

    // Every weight back to one.
    void OlvidarPesos() {
        std::fill(peso.begin(), peso.end(), 1);
        for (std::size_t k = 0; k < pesa.size(); ++k)
            pesa[k] = cuenta[k] >= limite[k];
        pesado = total;
    }

    Arreglo Guardar() {
        for (int i : sucias)
            sucia[Ix(i)] = 0;
        sucias.clear();
        Arreglo x;
        x.choques = total;
        for (const Anillo& a : anillos) {
            x.lugar.push_back(a.actual);
            x.elegidas.push_back(a.elegidas);
        }
        return x;
    }

    // x, kept from this search, brought to the arrangement as it stands: on
    // a large school copying every ring at each better one cost a tenth of
    // the search.
    void AlDia(Arreglo& x) {
        for (int i : sucias) {
            const Anillo& a = anillos[Ix(i)];
            x.lugar[Ix(i)] = a.actual;
            x.elegidas[Ix(i)] = a.elegidas;
            sucia[Ix(i)] = 0;
        }
        sucias.clear();
        x.choques = total;
    }

    void Restaurar(const Arreglo& x) {
        for (std::size_t i = 0; i < anillos.size(); ++i)
            if (anillos[i].actual >= 0 && (anillos[i].actual != x.lugar[i] || anillos[i].elegidas != x.elegidas[i]))
                Quitar(static_cast<int>(i));
        for (std::size_t i = 0; i < anillos.size(); ++i)
            if (anillos[i].actual < 0 && x.lugar[i] >= 0) Poner(static_cast<int>(i), x.lugar[i], x.elegidas[i]);
    }

    // One step: the move or exchange of a clashing short ring that weighs
    // least; when none weighs less than now, the clashes weigh more instead.
    void Paso() {
        int mejorDelta = INT_MAX, mi = -1, mj = -1, mv = -1, mjv = -1;
        unsigned empates = 0;
        auto anotar = [&](int delta, int i, int j, int v, int jv) {
            if (delta < mejorDelta) {
                mejorDelta = delta;
                empates = 1;
            } else if (delta != mejorDelta || azar() % ++empates != 0) {
                return;
            }
            mi = i;
            mj = j;
            mv = v;
            mjv = jv;
        };
        candidatos = enChoque;
        if (candidatos.size() > MaxCandidatos) {
            std::shuffle(candidatos.begin(), candidatos.end(), azar);
            candidatos.resize(MaxCandidatos);
        }
        for (int i : candidatos) {
            Anillo& a = anillos[Ix(i)];
            if (a.bloque) continue;
            const int actual = a.actual;
            const int posActual = Al(a.lugares, actual).posicion;
            elegidasAntes = a.elegidas;
            const int antes = pesado;
            Quitar(i);
            const int ganancia = antes - pesado;
            for (std::size_t j = 0; j < a.lugares.size(); ++j) {
                if (static_cast<int>(j) == actual) continue;
                anotar(Coste(i, static_cast<int>(j), nullptr) - ganancia, i, static_cast<int>(j), -1, -1);
                // The exchange with a ring of the same group or teacher standing there.
                otros.clear();
                for (int k : {a.lugares[j].grupoCelda, a.lugares[j].profesorCelda})
                    if (k >= 0)
                        for (int v : ocupantes[Ix(k)])
                            if (std::find(otros.begin(), otros.end(), v) == otros.end()) otros.push_back(v);
                for (int v : otros) {
                    Anillo& b = anillos[Ix(v)];
                    if (b.bloque) continue;
                    const int jv = Al(b.indice, posActual);
                    if (jv < 0) continue;
                    const int bActual = b.actual;
                    Quitar(v); // its room options stay, to stand again as it stood
                    Llevar(i, static_cast<int>(j));
                    const int nuevo = pesado + Coste(v, jv, nullptr);
                    Quitar(i);
                    Poner(v, bActual, b.elegidas);
                    anotar(nuevo - antes, i, static_cast<int>(j), v, jv);
                }
            }
            Poner(i, actual, elegidasAntes);
        }
        if (mi < 0) return;
        if (mejorDelta >= 0) {
            ++sello;
            for (int i : enChoque)
                for (int k : anillos[Ix(i)].claves) {
                    const auto kk = Ix(k);
                    if (cuenta[kk] <= limite[kk] || marca[kk] == sello) continue;
                    marca[kk] = sello;
                    ++peso[kk];
                    ++pesa[kk];
                    pesado += cuenta[kk] - limite[kk];
                }
            return;
        }
        if (mv >= 0) Quitar(mv);
        Llevar(mi, mj);
        if (mv >= 0) Llevar(mv, mjv);
    }

    // A chain of moves of short rings that ends with fewer clashes: a
    // clashing ring to another of its places, the one ring it then clashes
    // with to another of its own, and so on, up to `hondo` rings. On 300
    // teachers the last clashes stood in cells of two short rings each
    // through 600,000 steps of moves and exchanges. Kept where found.
    bool Cadena(int hondo) {
        const int antes = total;
        presupuesto = PresupuestoCadena;
        candidatos = enChoque;
        std::shuffle(candidatos.begin(), candidatos.end(), azar);
        for (int i : candidatos) {
            if (anillos[Ix(i)].bloque) continue;
            enCadena.clear();
            if (Expulsar(i, hondo, antes)) return true;
        }
        return false;
    }

private:
    // Ring i to each of its other places: true, with the chain kept, where
    // the clashes fall below `antes`; where it clashes there with one short
    // ring alone, that ring goes on the chain. Else all back as it stood.
    bool Expulsar(int i, int hondo, int antes) {
        Anillo& a = anillos[Ix(i)];
        const int actual = a.actual;
        const std::vector<int> elegidas = a.elegidas;
        enCadena.push_back(i);
        Quitar(i);
        for (std::size_t j = 0; j < a.lugares.size() && presupuesto > 0; ++j) {
            if (static_cast<int>(j) == actual) continue;
            --presupuesto;
            Llevar(i, static_cast<int>(j));
            if (total < antes) return true;
            const int v = hondo > 1 ? UnicoEnChoque(i) : -1;
            if (v >= 0 && Expulsar(v, hondo - 1, antes)) return true;
            Quitar(i);
        }
        Poner(i, actual, elegidas);
        enCadena.pop_back();
        return false;
    }

    // The one short ring, not yet on the chain, that ring i clashes with;
    // -1 where it clashes with none, several or a block.
    int UnicoEnChoque(int i) const {
        int unico = -1;
        for (int k : anillos[Ix(i)].claves) {
            const auto kk = Ix(k);
            if (cuenta[kk] <= limite[kk]) continue;
            for (int v : ocupantes[kk]) {
                if (v == i || v == unico) continue;
                if (unico >= 0 || anillos[Ix(v)].bloque) return -1;
                if (std::find(enCadena.begin(), enCadena.end(), v) != enCadena.end()) return -1;
                unico = v;
            }
        }
        return unico;
    }

    // Places tried by one search for a chain: a few tenths of a second.
    static constexpr long long PresupuestoCadena = 200000;

    // Clashing rings looked at per step, at random: on the 60-teacher school 3
    // to 15 reached no clash in about the same time, 60 took three times as long.
    static constexpr std::size_t MaxCandidatos = 15;

    static std::size_t Ix(int i) { return static_cast<std::size_t>(i); }
    template <typename V> static const typename V::value_type& Al(const V& v, int i) { return v[Ix(i)]; }
    int Pesa(int k) const { return pesa[Ix(k)]; }

    void Sumar(int i, int d) {
        Anillo& a = anillos[Ix(i)];
        const bool antes = a.choques > 0;
        a.choques += d;
        const bool ahora = a.choques > 0;
        if (antes == ahora) return;
        if (ahora) {
            posEnChoque[Ix(i)] = static_cast<int>(enChoque.size());
            enChoque.push_back(i);
        } else {
            const int p = posEnChoque[Ix(i)];
            enChoque[Ix(p)] = enChoque.back();
            posEnChoque[Ix(enChoque.back())] = p;
            enChoque.pop_back();
            posEnChoque[Ix(i)] = -1;
        }
    }

    std::vector<Anillo>& anillos;
    std::vector<int> limite, cuenta, peso, marca, soloBloques, tocadas, bloques;
    std::vector<int> pesa;   // what one more ring weighs in a cell: its weight once the cell is full
    std::vector<char> sucia; // rings moved since the arrangement was last kept
    std::vector<int> sucias;
    std::vector<std::vector<int>> ocupantes;
    std::vector<int> enChoque, posEnChoque;
    std::mt19937_64& azar;
    int total = 0, pesado = 0, sello = 0;
    mutable std::vector<int> mejores;
    std::vector<int> candidatos, otros, elegidasTmp, elegidasAntes, enCadena;
    long long presupuesto = 0;
};

// Rings a chain may move one after another.
constexpr int HondoCadena = 5;

// Clashes of the best at or below which chains are searched and the blocks
// in the way of a clashing ring are moved first.
constexpr int PocosChoques = 10;

// The most steps in a row without a better arrangement that a run from a
// block's other place waits, unless the first run waits longer.
constexpr long long PasosBloqueMax = 120000;

// Longer searches in a row that find no better arrangement before the search ends.
constexpr int LargasSinMejora = 6;

// How many clashes above the base a block place may end and still become
// the base: a twentieth, at least 2.
int Holgura(int choques) {
    return std::max(2, choques / 20);
}

// Rings the search may place again: not fixed, every member with a teacher
// of its own; option blocks only where they stand (they move as a whole).
bool Movible(int c) {
    if (IdCadena(c) < 0 || TieneFija(c)) return false;
    bool propios = true, colocado = false;
    RecorrerCadena(c, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        if (!LineaValida(s)) return;
        propios &= EsReal(s.profesorReasignado) || EsReal(s.profesor);
        colocado |= s.posicion >= 0;
    });
    return propios && (LargoCadena(c) <= LargoLevantable || colocado);
}

// The cells of ring a at ring position p; false when a member falls outside the week.
bool Celdas(const Anillo& a, int p, Lugar& l, int lineas, int dias) {
    const int celdas = FranjasSemana(), u = std::max(Unidad(), 1), medias = std::max(MediasDia(), 1);
    const int G = MaxGrupos, T = MaxProfesores, A = MaxAulas;
    const int baseAulas = (G + T) * celdas, baseLineas = (G + T + A) * celdas;
    l.posicion = p;
    int grupo = -1, profesor = -1; // the ring's one group and teacher, -2 several
    bool dentro = true;
    RecorrerCadena(a.cadena, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        if (!LineaValida(s)) return;
        const int p0 = p + (s.desplazamiento + s.parte) * Unidad(), ext = std::max(ExtensionSesion(s), 1);
        const int g = GrupoSesion(s), t = ProfesorSesion(s);
        if (p0 < 0 || p0 + ext > celdas) {
            dentro = false;
            return;
        }
        std::vector<int> aulas;
        if (EsReal(s.aulaReasignada) || EsReal(s.aula)) {
            aulas.push_back(AulaSesion(s));
        } else if (s.aula == VARIOS) {
            int lista[MaxAulasCandidatas];
            const int n = std::clamp(ListarAulasCandidatas(m, p0, ext, lista, 1), 0, MaxAulasCandidatas);
            for (int k = 0; k < n; ++k)
                if (lista[k] >= 0 && lista[k] < A && std::find(aulas.begin(), aulas.end(), lista[k]) == aulas.end())
                    aulas.push_back(lista[k]);
        }
        if (g >= 0 && g < G) {
            grupo = grupo == -1 || grupo == g ? g : -2;
            if (l.grupoCelda < 0 && grupo >= 0) l.grupoCelda = g * celdas + p0;
        }
        if (t >= 0 && t < T) {
            profesor = profesor == -1 || profesor == t ? t : -2;
            if (l.profesorCelda < 0 && profesor >= 0) l.profesorCelda = (G + t) * celdas + p0;
        }
        for (int x = p0; x < p0 + ext; x += u) {
            if (g >= 0 && g < G) l.fijas.push_back(g * celdas + x);
            if (t >= 0 && t < T) l.fijas.push_back((G + t) * celdas + x);
            if (aulas.size() == 1 && aulas[0] >= 0 && aulas[0] < A)
                l.fijas.push_back(baseAulas + aulas[0] * celdas + x);
        }
        if (aulas.size() > 1) {
            // The parts of one session share its room: one choice for them all.
            const std::pair<int, int> sesion{s.linea, s.desplazamiento};
            auto it = std::find(l.sesiones.begin(), l.sesiones.end(), sesion);
            const int n = static_cast<int>(it - l.sesiones.begin());
            if (it == l.sesiones.end()) l.sesiones.push_back(sesion);
            for (int au : aulas) {
                std::size_t o = 0;
                while (o < l.opciones.size() && !(l.sesionDeOpcion[o] == n && l.aulas[o] == au))
                    ++o;
                if (o == l.opciones.size()) {
                    l.opciones.emplace_back();
                    l.sesionDeOpcion.push_back(n);
                    l.aulas.push_back(au);
                }
                for (int x = p0; x < p0 + ext; x += u)
                    l.opciones[o].push_back(baseAulas + au * celdas + x);
            }
        }
        if (s.tipo != 'B' && g >= 0 && s.linea >= 0 && s.linea < lineas)
            l.fijas.push_back(baseLineas + s.linea * dias + std::min(p0 / medias, dias - 1));
    });
    if (grupo < 0) l.grupoCelda = -1;
    if (profesor < 0) l.profesorCelda = -1;
    // The members of a ring meet in their cells once (a lesson's parts, a block's groups in its room).
    std::sort(l.fijas.begin(), l.fijas.end());
    l.fijas.erase(std::unique(l.fijas.begin(), l.fijas.end()), l.fijas.end());
    for (auto& o : l.opciones) {
        std::sort(o.begin(), o.end());
        o.erase(std::unique(o.begin(), o.end()), o.end());
    }
    return dentro;
}

// The search's rooms, for the evaluation to try first.
void DarSalas(const Anillo& a, const Lugar& l) {
    RecorrerCadena(a.cadena, [&](int m) {
        RegSesion& s = ListaSesiones[m];
        if (!LineaValida(s) || s.aula != VARIOS) return;
        for (std::size_t n = 0; n < l.sesiones.size() && n < a.elegidas.size(); ++n)
            if (l.sesiones[n] == std::pair<int, int>{s.linea, s.desplazamiento} && a.elegidas[n] >= 0)
                s.aulaElegida = l.aulas[static_cast<std::size_t>(a.elegidas[n])];
    });
}

} // namespace

Paciencia::Paciencia(long long pasos, bool bajada)
    : pasos(pasos), tramo(bajada ? std::max(1LL, pasos / 8) : 0), hasta(bajada ? VecesBajada * pasos : 0),
      menorTramo(INT_MAX), menorAnterior(INT_MAX) {}

void Paciencia::Paso(int choques, bool mejor) {
    if (mejor) ultima = k;
    if (tramo > 0 && k < hasta) {
        menorTramo = std::min(menorTramo, choques);
        if ((k + 1) % tramo == 0) {
            if (menorAnterior != INT_MAX &&
                static_cast<long long>(menorTramo) * 10 < static_cast<long long>(menorAnterior) * 9)
                ultima = k;
            menorAnterior = menorTramo;
            menorTramo = INT_MAX;
        }
    }
    ++k;
}

ResultadoConflictos ColocarPorConflictos(std::uint64_t semilla, std::chrono::steady_clock::time_point limiteTiempo,
                                         long long pasosPorPrueba) {
    ResultadoConflictos r;
    EvaluacionFueraDeEjecucion evaluacion;
    NivelMinSesActual = 0;
    std::mt19937_64 azar(semilla);
    r.antes = r.despues = SinColocar();
    if (r.antes == 0) return r;
    const std::vector<Sitio> foto = Foto();

    std::vector<Anillo> anillos;
    for (int c : Anillos()) {
        if (!Movible(c)) continue;
        Anillo a;
        a.cadena = c;
        a.bloque = LargoCadena(c) > LargoLevantable;
        RecorrerCadena(c, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            if (!LineaValida(s) || s.posicion < 0) return;
            if (a.origen < 0) a.origen = s.posicion - (s.desplazamiento + s.parte) * Unidad();
            a.salas.push_back({{s.linea, s.desplazamiento}, AulaSesion(s)});
        });
        anillos.push_back(std::move(a));
    }
    for (const Anillo& a : anillos)
        if (a.origen >= 0) QuitarCadena(a.cadena);

    // What the fixed sessions leave free of each cell.
    const int celdas = FranjasSemana();
    const int G = MaxGrupos, T = MaxProfesores, A = MaxAulas;
    int lineas = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (LineaValida(ListaSesiones[i])) lineas = std::max(lineas, ListaSesiones[i].linea + 1);
    const int dias = std::max(nDias, 1) + 1;
    const int baseAulas = (G + T) * celdas;
    std::vector<int> limites(static_cast<std::size_t>((G + T + A) * celdas + lineas * dias), 1);
    for (int g = 0; g < G; ++g)
        for (int x = 0; x < celdas; ++x)
            limites[static_cast<std::size_t>(g * celdas + x)] = OcupGrupo(g)[x] < 0;
    for (int t = 0; t < T; ++t)
        for (int x = 0; x < celdas; ++x)
            limites[static_cast<std::size_t>((G + t) * celdas + x)] = OcupProfesor(t)[x] < 0;
    for (int a = 0; a < A; ++a) {
        const RegEntidad& aula = ListaAulas[a];
        for (int x = 0; x < celdas; ++x) {
            const int cap = std::min(CapacidadAula(aula.CUAD, x, 1), CapasAula);
            int libres = 0;
            for (int capa = 0; capa < cap; ++capa)
                libres += aula.ocupacion[capa * FranjasPorMarco + x] < 0;
            limites[static_cast<std::size_t>(baseAulas + a * celdas + x)] = libres;
        }
    }

    // The places where each ring stands with the fixed sessions alone; a
    // ring with none stays out, a clash the search cannot mend.
    std::vector<Anillo> enJuego;
    int sinSitio = 0;
    for (Anillo& a : anillos) {
        std::vector<int> posiciones = Candidatas(a.cadena, -1);
        if (a.origen >= 0) posiciones.push_back(a.origen);
        // Where it stands may be a candidate too: one place once, or a block
        // "moved" there is only the search run again.
        std::sort(posiciones.begin(), posiciones.end());
        posiciones.erase(std::unique(posiciones.begin(), posiciones.end()), posiciones.end());
        for (int p : posiciones) {
            if (p != a.origen && !Libre(a.cadena, p)) continue;
            Lugar l;
            if (!Celdas(a, p, l, lineas, dias)) continue;
            if (p == a.origen) a.actual = static_cast<int>(a.lugares.size());
            a.lugares.push_back(std::move(l));
        }
        a.indice.assign(static_cast<std::size_t>(celdas), -1);
        for (std::size_t j = 0; j < a.lugares.size(); ++j)
            if (a.lugares[j].posicion >= 0 && a.lugares[j].posicion < celdas)
                a.indice[static_cast<std::size_t>(a.lugares[j].posicion)] = static_cast<int>(j);
        if (!a.lugares.empty())
            enJuego.push_back(std::move(a));
        else if (a.origen >= 0)
            PonerCadena(a.cadena, a.origen);
        else
            ++sinSitio;
    }

    Busqueda busqueda(enJuego, std::move(limites), azar);
    // The placed rings where they stand, with their rooms; then the unplaced
    // ones where they weigh least.
    std::vector<int> sinLugar;
    for (std::size_t i = 0; i < enJuego.size(); ++i) {
        const Anillo& a = enJuego[i];
        if (a.actual < 0) {
            sinLugar.push_back(static_cast<int>(i));
            continue;
        }
        const Lugar& l = a.lugares[static_cast<std::size_t>(a.actual)];
        std::vector<int> elegidas;
        busqueda.Coste(static_cast<int>(i), a.actual, &elegidas);
        for (std::size_t o = 0; o < l.opciones.size(); ++o) {
            const auto n = static_cast<std::size_t>(l.sesionDeOpcion[o]);
            for (const auto& [sesion, sala] : a.salas)
                if (sesion == l.sesiones[n] && sala == l.aulas[o]) elegidas[n] = static_cast<int>(o);
        }
        busqueda.Poner(static_cast<int>(i), a.actual, elegidas);
    }
    std::shuffle(sinLugar.begin(), sinLugar.end(), azar);
    for (int i : sinLugar) {
        int menor = INT_MAX, mj = 0;
        for (std::size_t j = 0; j < enJuego[static_cast<std::size_t>(i)].lugares.size(); ++j) {
            const int c = busqueda.Coste(i, static_cast<int>(j), nullptr);
            if (c < menor) {
                menor = c;
                mj = static_cast<int>(j);
            }
        }
        busqueda.Llevar(i, mj);
    }

    // A run of the search from the arrangement as it stands, until its
    // patience runs out; the best it saw.
    auto buscar = [&](long long pasos, bool bajada = false) {
        busqueda.OlvidarPesos();
        Arreglo mejor = busqueda.Guardar();
        Paciencia paciencia(pasos, bajada);
        for (long long k = 0; !paciencia.Agotada() && busqueda.Choques() > 0; ++k) {
            if ((k & 63) == 0 && std::chrono::steady_clock::now() >= limiteTiempo) break;
            busqueda.Paso();
            ++r.pasos;
            const bool mejora = busqueda.Choques() < mejor.choques;
            if (mejora) busqueda.AlDia(mejor);
            paciencia.Paso(busqueda.Choques(), mejora);
        }
        return mejor;
    };
    // On a larger school the clashes first spread before they fall: on 300
    // teachers the best of the start was beaten only after some 55,000 steps.
    const long long pasos = pasosPorPrueba * std::max<long long>(1, static_cast<long long>(enJuego.size()) / 1000);
    Arreglo mejor = buscar(pasos);
    // A run from a block's other place: right after the move the clashes
    // spread far above the place's own count before they fall below it. On
    // 150 teachers (patience 60,000) places that clashed 42 to 63 times
    // stood at 55 or more after 55,000 steps; cut there, another place or
    // round was run, where twice as long ended the clashes in the first run
    // on every seed. On 300 teachers (150,000) twice as long cost more runs
    // than it mended, as those runs reach their best at once: twice the
    // patience, up to 120,000 steps.
    const long long pasosBloque = std::max(pasos, std::min(2 * pasos, PasosBloqueMax));
    auto quedaTiempo = [&] { return std::chrono::steady_clock::now() < limiteTiempo; };
    // With few clashes left, chains of moves from the best, kept while
    // found: on 300 teachers the last one or two clashes stood through hours
    // of steps. Only then: chains at every run's stall changed the runs and
    // left 4 seeds of 10 at 11 to 48 clashes.
    auto encadenar = [&] {
        if (mejor.choques == 0 || mejor.choques > PocosChoques) return false;
        busqueda.Restaurar(mejor);
        bool hallada = false;
        while (mejor.choques > 0 && quedaTiempo() && busqueda.Cadena(HondoCadena)) {
            ++r.cadenas;
            busqueda.AlDia(mejor);
            hallada = true;
        }
        return hallada;
    };
    encadenar();
    // Block i to its place j, and block i2 to j2 with it where i2 >= 0.
    struct Movida {
        int i = -1, j = -1, i2 = -1, j2 = -1;
    };
    // An option block at another of its places, the short rings searched
    // again around it: every block place tried in turn, then a longer search
    // from the best (twice as long each time nothing better is found), again
    // until a few in a row find nothing better.
    std::vector<std::pair<int, int>> pruebas;
    for (std::size_t i = 0; i < enJuego.size(); ++i)
        if (enJuego[i].bloque)
            for (std::size_t j = 0; j < enJuego[i].lugares.size(); ++j)
                pruebas.emplace_back(static_cast<int>(i), static_cast<int>(j));
    long long largo = pasos;
    for (int sinMejora = 0; mejor.choques > 0 && sinMejora < LargasSinMejora && quedaTiempo();) {
        bool mejora = false;
        // The places that clash least right after the move first, as a user
        // tries first where the block disturbs least; at random among equals.
        std::shuffle(pruebas.begin(), pruebas.end(), azar);
        std::vector<std::pair<int, std::size_t>> inmediatos;
        for (std::size_t n = 0; n < pruebas.size(); ++n) {
            busqueda.Restaurar(mejor);
            busqueda.Llevar(pruebas[n].first, pruebas[n].second);
            inmediatos.emplace_back(busqueda.Choques(), n);
        }
        std::stable_sort(inmediatos.begin(), inmediatos.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Two blocks that fit only together come first, moved as one: one
        // at a place where it alone clashes with the other blocks, the other
        // out of its way. On 300 teachers a block that must go where another
        // stands, that one to a free place, ended the clashes in one run from
        // the first best in three seeds of four, where the first alone ended
        // 37 or more above nothing; tried one after the other they waited
        // behind thirty places and more.
        std::vector<Movida> orden;
        std::vector<int> bloqueo;
        const int propios = busqueda.ChoquesEntreBloques(mejor.lugar, -1, -1);
        // Each single place's count among the blocks, once.
        std::vector<int> solos;
        std::vector<std::size_t> otras; // the places where the block does not stand now
        for (const auto& x : inmediatos) {
            const auto [i, j] = pruebas[x.second];
            solos.push_back(busqueda.ChoquesEntreBloques(mejor.lugar, i, j));
            if (mejor.lugar[static_cast<std::size_t>(i)] != j) otras.push_back(solos.size() - 1);
        }
        struct Par {
            int choques; // right after the move
            int bloqueo;
            Movida m;
        };
        std::vector<Par> pares;
        for (std::size_t a = 0; a < otras.size(); ++a)
            for (std::size_t b = a + 1; b < otras.size(); ++b) {
                const auto [i, j] = pruebas[inmediatos[otras[a]].second];
                const auto [i2, j2] = pruebas[inmediatos[otras[b]].second];
                if (i == i2 || (solos[otras[a]] <= propios && solos[otras[b]] <= propios)) continue;
                const int juntos = busqueda.ChoquesEntreBloques(mejor.lugar, i, j, i2, j2);
                if (juntos > propios) continue;
                busqueda.Restaurar(mejor);
                busqueda.Llevar(i, j);
                busqueda.Llevar(i2, j2);
                pares.push_back({busqueda.Choques(), juntos, {i, j, i2, j2}});
            }
        std::stable_sort(pares.begin(), pares.end(), [](const Par& a, const Par& b) { return a.choques < b.choques; });
        for (const Par& p : pares) {
            orden.push_back(p.m);
            bloqueo.push_back(p.bloqueo);
        }
        for (std::size_t k = 0; k < inmediatos.size(); ++k) {
            orden.push_back({pruebas[inmediatos[k].second].first, pruebas[inmediatos[k].second].second});
            bloqueo.push_back(solos[k]);
        }
        // With few clashes left, the moves of the blocks that stand in the
        // way of a clashing short ring's places come first: on 300 teachers
        // the last clash (a subject twice on a day, the places of its free
        // day under two blocks) waited behind moves of other blocks that
        // clashed less right after the move, for millions of steps. Those
        // that free most places outright come first of all, counted again at
        // each better arrangement: on 150 teachers the move that ended the
        // last three clashes waited behind a run of 369,105 steps of a block
        // in the way of places that short lessons filled too, and on 300
        // teachers, with 2 to 5 clashes left, 20 to 42 of 56 places move a
        // block in the way.
        // -1 for a move of no block in the way, else the places it frees outright.
        std::vector<int> clave(orden.size(), -1);
        auto claves = [&] {
            busqueda.Restaurar(mejor); // counted where the best stands
            const std::vector<std::pair<int, int>> enMedio = busqueda.BloquesEnMedio();
            auto libera = [&](int i) {
                for (const auto& [b, libres] : enMedio)
                    if (b == i) return libres;
                return -1;
            };
            for (std::size_t n = 0; n < orden.size(); ++n)
                clave[n] = std::max(libera(orden[n].i), orden[n].i2 >= 0 ? libera(orden[n].i2) : -1);
        };
        const bool pocos = mejor.choques <= PocosChoques;
        if (pocos) claves();
        // The places are tried from a base: the best, or once a round an
        // arrangement that clashes about as much. A place that only helps
        // after another block has moved (it lands where that block stands)
        // is reached so: on 300 teachers the first of two such moves ended
        // 1 above the best or level with it, and was lost.
        Arreglo base = mejor;
        bool desvio = false;
        // Once the base changes, the places where the blocks clash less among
        // themselves than before (a block has left them) come first, those
        // passed over as well: on 300 teachers the place that ended the
        // clashes lands where the round's first better place took a block
        // from, and waited behind one to three runs.
        std::vector<char> probada(orden.size(), 0), corrida(orden.size(), 0), liberada(orden.size(), 0);
        auto nuevaBase = [&] {
            for (std::size_t n = 0; n < orden.size(); ++n) {
                if (corrida[n]) continue;
                const Movida& m = orden[n];
                const int b = busqueda.ChoquesEntreBloques(base.lugar, m.i, m.j, m.i2, m.j2);
                if (b < bloqueo[n]) {
                    liberada[n] = 1;
                    probada[n] = 0;
                }
                bloqueo[n] = b;
            }
        };
        // The freed places first; among them, and then among the rest, the
        // move that frees most places outright, then the round's order.
        auto siguiente = [&] {
            std::size_t elegida = orden.size();
            for (int vuelta = 0; vuelta < 2 && elegida == orden.size(); ++vuelta)
                for (std::size_t n = 0; n < orden.size(); ++n)
                    if (!probada[n] && (vuelta == 1 || liberada[n]) &&
                        (elegida == orden.size() || clave[n] > clave[elegida]))
                        elegida = n;
            return elegida;
        };
        for (std::size_t n = siguiente(); n < orden.size() && mejor.choques > 0 && quedaTiempo(); n = siguiente()) {
            probada[n] = 1;
            const Movida m = orden[n];
            // Where a block of the move already stands, the move is another's.
            if (base.lugar[static_cast<std::size_t>(m.i)] == m.j ||
                (m.i2 >= 0 && base.lugar[static_cast<std::size_t>(m.i2)] == m.j2))
                continue;
            busqueda.Restaurar(base);
            busqueda.Llevar(m.i, m.j);
            if (m.i2 >= 0) busqueda.Llevar(m.i2, m.j2);
            // A place where the blocks alone clash as much as the best: no run
            // can do better (its count is kept up to date with the base).
            if (bloqueo[n] >= mejor.choques) continue;
            ++r.bloques;
            corrida[n] = 1;
            // The run of a block in the way of the last clash goes on while
            // its clashes fall: on 300 teachers the move that ended it spread
            // them from 40 to 260 and was cut at 62, still falling. Not the
            // others: in every block's run it cost 40 to 100 % more steps
            // from the start. Not with two to five clashes left either: the
            // blocks in their way were 20 to 42 of 56 places, their runs held
            // so took a million steps each, and two seeds that had completed
            // no longer did within the limit.
            Arreglo x = buscar(pasosBloque, clave[n] >= 0 && mejor.choques == 1);
            if (x.choques < mejor.choques) {
                mejor = std::move(x);
                encadenar();
                base = mejor;
                mejora = true;
                nuevaBase();
                if (pocos && mejor.choques > 0) claves();
            } else if (!desvio && x.choques <= base.choques + Holgura(base.choques)) {
                base = std::move(x);
                desvio = true;
                nuevaBase();
            }
        }
        if (encadenar()) mejora = true;
        if (mejor.choques == 0) continue;
        // A better arrangement is searched on before its block places are
        // tried: on 60 teachers that search mostly ended the clashes.
        if (mejora) {
            sinMejora = 0;
            largo = pasos;
        }
        largo *= 2;
        busqueda.Restaurar(mejor);
        Arreglo x = buscar(largo);
        if (x.choques < mejor.choques) {
            mejor = std::move(x);
            encadenar();
            sinMejora = 0;
            largo = pasos;
        } else {
            ++sinMejora;
        }
    }
    busqueda.Restaurar(mejor);
    r.choquesMin = mejor.choques + sinSitio;

    // The best arrangement in the week: the blocks, the rings without a
    // clash, the single-room rings before those that choose a room; each
    // where the evaluation lets it stand, the others at any free place.
    std::vector<int> orden(enJuego.size());
    for (std::size_t i = 0; i < orden.size(); ++i)
        orden[i] = static_cast<int>(i);
    std::shuffle(orden.begin(), orden.end(), azar);
    auto rango = [&](int i) {
        const Anillo& a = enJuego[static_cast<std::size_t>(i)];
        if (a.bloque) return 0;
        return a.choques > 0 ? 3 : a.lugares[static_cast<std::size_t>(a.actual)].opciones.empty() ? 1 : 2;
    };
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) { return rango(x) < rango(y); });
    for (int i : orden) {
        const Anillo& a = enJuego[static_cast<std::size_t>(i)];
        const Lugar& l = a.lugares[static_cast<std::size_t>(a.actual)];
        DarSalas(a, l);
        if (!Libre(a.cadena, l.posicion)) continue;
        PonerCadena(a.cadena, l.posicion);
        if (!Entera(a.cadena)) QuitarCadena(a.cadena);
    }
    for (int i : orden) {
        const Anillo& a = enJuego[static_cast<std::size_t>(i)];
        if (Entera(a.cadena)) continue;
        for (const Lugar& l : a.lugares) {
            if (!Libre(a.cadena, l.posicion)) continue;
            PonerCadena(a.cadena, l.posicion);
            if (Entera(a.cadena)) break;
            QuitarCadena(a.cadena);
        }
    }
    r.despues = SinColocar();
    if (r.despues >= r.antes) {
        VolverA(foto);
        r.despues = SinColocar();
    }
    return r;
}
