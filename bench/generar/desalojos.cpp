#include "desalojos.h"

#include "estorbos.h"
#include "evaluacion.h"

#include "engine/evaluar.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/modelo.h"

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace {

struct Levantada {
    int cadena, origen;
    std::vector<Elegidos> elegidos; // the members' chosen room and teacher, put back on undo
};
struct Edicion {
    int cadena; // the ring placed
    std::vector<Levantada> levantadas;
};

// The sessions of each indexed ring, counted once per round of edits: an
// edit moves rings, it never changes their lines. -1 not counted yet.
std::vector<int> validasPorCadena;

int SesionesValidas(int cadena) {
    const int id = IdCadena(cadena);
    const bool indexada = id >= 0 && static_cast<std::size_t>(id) < validasPorCadena.size();
    if (indexada && validasPorCadena[static_cast<std::size_t>(id)] >= 0)
        return validasPorCadena[static_cast<std::size_t>(id)];
    int n = 0;
    RecorrerCadena(cadena, [&](int m) { n += LineaValida(ListaSesiones[m]); });
    if (indexada) validasPorCadena[static_cast<std::size_t>(id)] = n;
    return n;
}

// The ring's candidate slots, listed from the first entry on: the entries
// past the last one listed are empty, so the view ends there.
std::span<const int> Listadas(int cadena, std::vector<int>& lista) {
    std::fill(lista.begin(), lista.end(), -1);
    ListarPosiciones(cadena, lista.data());
    const auto fin = std::find(lista.begin(), lista.end(), -1);
    return {lista.data(), static_cast<std::size_t>(fin - lista.begin())};
}

constexpr int Imposible = 1 << 30;

// An edit of ring u at slot p: the rings it lifts and how many more
// sessions it leaves unplaced (Imposible when the evaluation refuses the
// slot or something it lists cannot be lifted).
struct Valoracion {
    long long version = 0;
    int delta = Imposible;
    int n = 0;
    int levantar[NodosPorArray]; // the evaluation lists at most that many rings
};

void Valorar(int u, int p, int propias, Valoracion& v) {
    int desplazar[LargoDesplazar];
    v.n = 0;
    v.delta = Imposible;
    const int w = EvaluarCandidato(u, p, PonderFin, AlterFin, ContigFin, PreferFin, desplazar);
    if (w < 0 || w >= CANDIDATO_RECHAZADO || w > NodosPorArray) return;
    int delta = -propias;
    for (int k = 0; k < w; ++k) {
        const int c = PrimeraDeCadena(desplazar[k]);
        if (std::find(v.levantar, v.levantar + v.n, c) != v.levantar + v.n) continue;
        if (c < 0 || !Levantable(c)) return;
        v.levantar[v.n++] = c;
        delta += SesionesValidas(c);
    }
    v.delta = delta;
}

// Where a ring of several sessions lifted by an edit could go at best on
// another day: the least its own placement there would lift.
struct Reubicacion {
    long long vuelta = -1;   // the edit it was worked out for
    long long peso = 0;      // the weighted change at best
    int delta = Imposible;   // and the sessions it leaves unplaced there
    std::vector<int> sitios; // its slots that reach it
};

void Deshacer(const Edicion& e) {
    QuitarCadena(e.cadena);
    for (auto l = e.levantadas.rbegin(); l != e.levantadas.rend(); ++l) {
        Devolver(l->elegidos);
        PonerCadena(l->cadena, l->origen);
    }
}

} // namespace

ResultadoDesalojos ColocarPorDesalojos(std::uint64_t semilla, std::chrono::steady_clock::time_point limite,
                                       long long sinMejora) {
    ResultadoDesalojos r;
    EvaluacionFueraDeEjecucion evaluacion;
    NivelMinSesActual = 0;
    std::mt19937_64 azar(semilla);
    const int franjas = FranjasSemana();
    const int D = MediasDia();
    int cadenas = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        cadenas = std::max(cadenas, IdCadena(i) + 1);
    validasPorCadena.assign(static_cast<std::size_t>(cadenas), -1);
    auto clave = [&](int cadena, int p) {
        return static_cast<std::size_t>(IdCadena(cadena)) * static_cast<std::size_t>(franjas) +
               static_cast<std::size_t>(p);
    };
    auto dia = [&](int p) { return static_cast<std::size_t>(std::min(p / D, nDias)); };
    const std::size_t celdas = static_cast<std::size_t>(cadenas) * static_cast<std::size_t>(franjas);
    std::vector<long long> tabu(celdas, 0); // edit until which a lifted ring may not go back to its slot
    // With a few sessions left, every ring has a weight: one, raised by one
    // for each ring left unplaced whenever no edit lowers the weighted sum of
    // what is out. Edits are then chosen by the weighted change, so the
    // sessions that keep staying out get their place at the cost of the ones
    // that find another easily; counting sessions alone, the search walks a
    // plateau of equal states for long. With many left, weights let the
    // week drift far from its best state (twice as many out on the tight
    // 60-teacher school), so the edits count sessions only.
    const bool conPesos = SinColocar() <= PocasSinColocar;
    std::vector<long long> pesos(static_cast<std::size_t>(cadenas), 1);
    auto peso = [&](int c) {
        const int id = IdCadena(c);
        const long long n = SesionesValidas(c);
        return conPesos && id >= 0 ? pesos[static_cast<std::size_t>(id)] * n : n;
    };
    // What an edit leaves out, weighted: v of ring u.
    auto ponderado = [&](int u, const Valoracion& v) {
        long long w = -peso(u);
        for (int k = 0; k < v.n; ++k)
            w += peso(v.levantar[k]);
        return w;
    };
    // What an edit of a ring would do at a slot with the ring lifted, kept
    // while the cells it read stand: a ring's evaluation reads its day and
    // the sessions of its lines, so a change there makes it stale. Every
    // edit is evaluated again before it is made: a stale answer only costs
    // a choice.
    std::vector<Valoracion> guardadas(celdas);
    // Versions start above every kept answer's, so each is evaluated once first.
    long long reloj = 1;
    std::vector<long long> versionDia(static_cast<std::size_t>(nDias) + 1, reloj), versionLinea(MaxAsignaturas, reloj);
    auto tocar = [&](int cadena) {
        RecorrerCadena(cadena, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            if (!LineaValida(s) || s.posicion < 0) return;
            versionDia[dia(s.posicion)] = ++reloj;
            versionLinea[static_cast<std::size_t>(s.linea)] = ++reloj;
        });
    };
    auto versionLineas = [&](int cadena) {
        long long v = 0;
        RecorrerCadena(cadena, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            if (LineaValida(s)) v = std::max(v, versionLinea[static_cast<std::size_t>(s.linea)]);
        });
        return v;
    };
    // The kept answer for ring c at slot p, evaluated again when stale; c must be lifted then.
    auto vigente = [&](int c, int p, long long versionPropia) {
        return guardadas[clave(c, p)].version >= std::max(versionPropia, versionDia[dia(p)]);
    };
    auto guardada = [&](int c, int p, int propias, long long versionPropia) -> const Valoracion& {
        Valoracion& v = guardadas[clave(c, p)];
        if (!vigente(c, p, versionPropia)) {
            Valorar(c, p, propias, v);
            v.version = reloj;
        }
        return v;
    };

    // Where a placed ring of several sessions could go on another day once
    // an edit lifts it (an edit on its day changes that day): worked out
    // once per edit, with the ring lifted for the evaluations.
    std::vector<Reubicacion> reubicaciones(static_cast<std::size_t>(cadenas));
    std::vector<int> sitiosCadena(static_cast<std::size_t>(FranjasPorMarco));
    auto reubicar = [&](int y) -> const Reubicacion& {
        Reubicacion& R = reubicaciones[static_cast<std::size_t>(IdCadena(y))];
        if (R.vuelta == r.ediciones) return R;
        R.vuelta = r.ediciones;
        R.delta = Imposible;
        R.peso = 0;
        R.sitios.clear();
        int origen = -1;
        RecorrerCadena(y, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            if (origen < 0 && LineaValida(s) && s.posicion >= 0)
                origen = s.posicion - (s.desplazamiento + s.parte) * Unidad();
        });
        if (origen < 0) return R;
        const int propias = SesionesValidas(y);
        const long long versionPropia = versionLineas(y);
        const std::span<const int> sitios = Listadas(y, sitiosCadena);
        auto util = [&](int q) { return q >= 0 && dia(q) != dia(origen) && tabu[clave(y, q)] <= r.ediciones; };
        bool viejas = false;
        for (int q : sitios)
            viejas = viejas || (util(q) && !vigente(y, q, versionPropia));
        if (viejas) {
            const std::vector<Elegidos> elegidos = ElegidosDe(y);
            QuitarCadena(y);
            for (int q : sitios)
                if (util(q)) guardada(y, q, propias, versionPropia);
            Devolver(elegidos);
            PonerCadena(y, origen);
        }
        for (int q : sitios) {
            if (!util(q)) continue;
            const Valoracion& v = guardadas[clave(y, q)];
            if (v.delta == Imposible) continue;
            const long long w = ponderado(y, v);
            if (R.delta != Imposible && (w > R.peso || (w == R.peso && v.delta > R.delta))) continue;
            if (R.delta == Imposible || w < R.peso || v.delta < R.delta) {
                R.peso = w;
                R.delta = v.delta;
                R.sitios.clear();
            }
            R.sitios.push_back(q);
        }
        return R;
    };

    // Lifts what v lists and places ring u at p, adding the lifts to e;
    // false, with everything back as it was, when the placement fails.
    auto hacer = [&](int u, int p, const Valoracion& v, Edicion& e) {
        const std::size_t desde = e.levantadas.size();
        for (int k = 0; k < v.n; ++k) {
            const int c = v.levantar[k];
            Levantada l{c, -1, ElegidosDe(c)};
            tocar(c);
            l.origen = QuitarCadena(c);
            e.levantadas.push_back(std::move(l));
        }
        // The evaluation again on the cleared cells: it chooses the room the placement takes.
        int desplazar[LargoDesplazar];
        bool puesta = EvaluarCandidato(u, p, PonderFin, AlterFin, ContigFin, PreferFin, desplazar) == 0;
        if (puesta) {
            PonerCadena(u, p);
            puesta = ListaSesiones[u].posicion >= 0;
        }
        if (puesta) {
            tocar(u);
            return true;
        }
        Edicion parte{u, {e.levantadas.begin() + static_cast<std::ptrdiff_t>(desde), e.levantadas.end()}};
        Deshacer(parte);
        for (const Levantada& l : parte.levantadas)
            tocar(l.cadena);
        e.levantadas.resize(desde);
        return false;
    };

    std::vector<Sitio> mejorFoto = Foto();
    int actual = SinColocar(), mejor = actual;
    r.antes = actual;
    long long ultimaMejora = 0;
    std::vector<int> pendientes = NoColocadas();
    // An edit: ring u at slot p, and the ring of several sessions it lifts
    // put on another day (y, -1 none); `simple` is what u's part alone leaves.
    struct Opcion {
        int u, p, y, simple;
        long long pesoSimple; // the weighted change of u's part alone
    };
    std::vector<Opcion> mejores, compuestas;
    std::vector<int> candidatas(static_cast<std::size_t>(FranjasPorMarco));
    Valoracion fresca;
    while (actual > 0 && r.ediciones - ultimaMejora < sinMejora && std::chrono::steady_clock::now() < limite) {
        mejores.clear();
        compuestas.clear();
        long long mejorPeso = 0;
        bool alguna = false;
        // By the weighted change; a tabu edit only when it leaves fewer than the best state met.
        auto considerar = [&](const Opcion& o, int delta, long long w) {
            if (alguna && w > mejorPeso) return;
            if (tabu[clave(o.u, o.p)] > r.ediciones && actual + delta >= mejor) return;
            if (!alguna || w < mejorPeso) {
                alguna = true;
                mejorPeso = w;
                mejores.clear();
            }
            mejores.push_back(o);
        };
        for (int u : pendientes) {
            if (IdCadena(u) < 0) continue;
            const int propias = SesionesValidas(u);
            const long long versionPropia = versionLineas(u);
            for (int p : Listadas(u, candidatas)) {
                const Valoracion& v = guardada(u, p, propias, versionPropia);
                if (v.delta == Imposible) continue;
                const long long w = ponderado(u, v);
                considerar({u, p, -1, v.delta, w}, v.delta, w);
                // An edit lifting one ring of several sessions may move that ring instead.
                int y = -1, varias = 0;
                for (int k = 0; k < v.n; ++k)
                    if (LargoCadena(v.levantar[k]) > 1) {
                        y = v.levantar[k];
                        ++varias;
                    }
                if (varias == 1) compuestas.push_back({u, p, y, v.delta, w});
            }
        }
        std::shuffle(compuestas.begin(), compuestas.end(), azar);
        for (const Opcion& o : compuestas) {
            // Moving y gives back at most its own weight.
            if (alguna && o.pesoSimple - peso(o.y) > mejorPeso) continue;
            const Reubicacion& R = reubicar(o.y);
            if (R.delta != Imposible && R.peso < 0) considerar(o, o.simple + R.delta, o.pesoSimple + R.peso);
        }
        if (conPesos && (!alguna || mejorPeso >= 0))
            for (int u : pendientes)
                if (IdCadena(u) >= 0) ++pesos[static_cast<std::size_t>(IdCadena(u))];
        ++r.ediciones;
        if (mejores.empty()) continue; // every edit is tabu now: the tenures run out
        const Opcion o = mejores[azar() % mejores.size()];
        Valorar(o.u, o.p, SesionesValidas(o.u), fresca);
        if (fresca.delta != o.simple) {
            guardadas[clave(o.u, o.p)] = fresca;
            guardadas[clave(o.u, o.p)].version = reloj;
            continue;
        }
        // The slot y goes to, chosen before the edit changes what reubicar read.
        int q = -1, esperado = Imposible;
        if (o.y >= 0) {
            const Reubicacion& R = reubicaciones[static_cast<std::size_t>(IdCadena(o.y))];
            q = R.sitios[azar() % R.sitios.size()];
            esperado = R.delta;
        }
        Edicion e{o.u, {}};
        const long long tenencia = static_cast<long long>(0.6 * static_cast<double>(pendientes.size())) +
                                   static_cast<long long>(azar() % 10) + 1;
        if (!hacer(o.u, o.p, fresca, e)) {
            tabu[clave(o.u, o.p)] = r.ediciones + tenencia;
            continue;
        }
        // The fresh evaluation may lift another set as large: y then still stands,
        // and placing it again would leave its old cells behind.
        if (q >= 0 && ListaSesiones[o.y].posicion < 0) {
            Valorar(o.y, q, SesionesValidas(o.y), fresca);
            // Otherwise y stays lifted: a legal state, worse by its sessions, that the search may leave.
            if (fresca.delta == esperado) {
                Edicion segunda{o.y, {}};
                if (hacer(o.y, q, fresca, segunda))
                    for (Levantada& l : segunda.levantadas)
                        e.levantadas.push_back(std::move(l));
            }
        }
        for (const Levantada& l : e.levantadas)
            tabu[clave(l.cadena, l.origen)] = r.ediciones + tenencia;
        actual = SinColocar();
        pendientes = NoColocadas();
        if (actual < mejor) {
            mejor = actual;
            ultimaMejora = r.ediciones;
            mejorFoto = Foto();
        }
    }
    // Back to the best state met.
    if (actual > mejor) VolverA(mejorFoto);
    r.despues = SinColocar();
    return r;
}
