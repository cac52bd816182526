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
#include <vector>

namespace {

constexpr int LargoLevantable = 4; // longest ring an edit may lift: an option block has nowhere else to go

struct Elegidos {
    int sesion, aula, profesor;
};
struct Levantada {
    int cadena, origen;
    std::vector<Elegidos> elegidos; // the members' chosen room and teacher, put back on undo
};
struct Edicion {
    int cadena; // the ring placed
    std::vector<Levantada> levantadas;
};

int SesionesValidas(int cadena) {
    int n = 0;
    RecorrerCadena(cadena, [&](int m) { n += LineaValida(ListaSesiones[m]); });
    return n;
}

bool Levantable(int cadena) {
    if (LargoCadena(cadena) > LargoLevantable) return false;
    bool bien = true;
    RecorrerCadena(cadena, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        if (LineaValida(s) && ((s.estado & ESTADO_FIJA) || s.posicion < 0)) bien = false;
        return !bien;
    });
    return bien;
}

int SinColocar() {
    int n = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        n += LineaValida(ListaSesiones[i]) && ListaSesiones[i].posicion < 0;
    return n;
}

// Where every session stands, with the room and teacher it took.
struct Sitio {
    int posicion, aula, profesor;
};
std::vector<Sitio> Foto() {
    std::vector<Sitio> f(static_cast<std::size_t>(UltimaSesion + 1));
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        f[static_cast<std::size_t>(i)] = {s.posicion, s.aulaElegida, s.profesorElegido};
    }
    return f;
}

// Back to a state taken by Foto: the rings that stand otherwise are lifted,
// then put where they stood.
void VolverA(const std::vector<Sitio>& foto) {
    auto distinta = [&](int i) {
        const RegSesion& s = ListaSesiones[i];
        const Sitio& f = foto[static_cast<std::size_t>(i)];
        return LineaValida(s) && (s.posicion != f.posicion ||
                                  (s.posicion >= 0 && (s.aulaElegida != f.aula || s.profesorElegido != f.profesor)));
    };
    std::vector<int> cambiadas;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (distinta(i)) {
            const int c = PrimeraDeCadena(i);
            if (std::find(cambiadas.begin(), cambiadas.end(), c) == cambiadas.end()) cambiadas.push_back(c);
        }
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
            if (origen < 0 && f.posicion >= 0) origen = f.posicion - (s.desplazamiento + s.parte) * Unidad();
        });
        if (origen >= 0) PonerCadena(c, origen);
    }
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

void Deshacer(const Edicion& e) {
    QuitarCadena(e.cadena);
    for (auto l = e.levantadas.rbegin(); l != e.levantadas.rend(); ++l) {
        for (const Elegidos& m : l->elegidos) {
            ListaSesiones[m.sesion].aulaElegida = m.aula;
            ListaSesiones[m.sesion].profesorElegido = m.profesor;
        }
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
    int cadenas = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        cadenas = std::max(cadenas, IdCadena(i) + 1);
    auto clave = [&](int cadena, int p) {
        return static_cast<std::size_t>(IdCadena(cadena)) * static_cast<std::size_t>(franjas) +
               static_cast<std::size_t>(p);
    };
    const std::size_t celdas = static_cast<std::size_t>(cadenas) * static_cast<std::size_t>(franjas);
    std::vector<long long> tabu(celdas, 0); // edit until which a lifted ring may not go back to its slot
    // What an edit of a one-session ring would do at a slot, kept while the
    // cells it read stand: a ring's evaluation reads its day and the
    // sessions of its line, so a change there makes it stale. Every edit is
    // evaluated again before it is made: a stale answer only costs a choice.
    std::vector<Valoracion> guardadas(celdas);
    // Versions start above every kept answer's, so each is evaluated once first.
    long long reloj = 1;
    std::vector<long long> versionDia(static_cast<std::size_t>(nDias) + 1, reloj), versionLinea(MaxAsignaturas, reloj);
    auto tocar = [&](int cadena) {
        RecorrerCadena(cadena, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            if (!LineaValida(s) || s.posicion < 0) return;
            versionDia[static_cast<std::size_t>(std::min(s.posicion / MediasDia(), nDias))] = ++reloj;
            versionLinea[static_cast<std::size_t>(s.linea)] = ++reloj;
        });
    };
    std::vector<Sitio> mejorFoto = Foto();
    int actual = SinColocar(), mejor = actual;
    r.antes = actual;
    long long ultimaMejora = 0;
    std::vector<int> pendientes = NoColocadas();
    std::vector<std::pair<int, int>> mejores; // ring and slot of the best edits
    std::vector<int> candidatas(static_cast<std::size_t>(FranjasPorMarco));
    Valoracion fresca;
    while (actual > 0 && r.ediciones - ultimaMejora < sinMejora && std::chrono::steady_clock::now() < limite) {
        mejores.clear();
        int mejorDelta = Imposible;
        for (int u : pendientes) {
            if (IdCadena(u) < 0) continue;
            const int propias = SesionesValidas(u);
            const bool guardable = LargoCadena(u) == 1;
            const long long versionPropia = versionLinea[static_cast<std::size_t>(ListaSesiones[u].linea)];
            std::fill(candidatas.begin(), candidatas.end(), -1);
            ListarPosiciones(u, candidatas.data());
            for (int p : candidatas) {
                if (p < 0) continue;
                Valoracion* v = &fresca;
                if (guardable) {
                    v = &guardadas[clave(u, p)];
                    const long long vigente =
                        std::max(versionPropia, versionDia[static_cast<std::size_t>(std::min(p / MediasDia(), nDias))]);
                    if (v->version < vigente) {
                        Valorar(u, p, propias, *v);
                        v->version = reloj;
                    }
                } else
                    Valorar(u, p, propias, *v);
                const int delta = v->delta;
                if (delta == Imposible || delta > mejorDelta) continue;
                if (tabu[clave(u, p)] > r.ediciones && actual + delta >= mejor) continue;
                if (delta < mejorDelta) {
                    mejorDelta = delta;
                    mejores.clear();
                }
                mejores.emplace_back(u, p);
            }
        }
        ++r.ediciones;
        if (mejores.empty()) continue; // every edit is tabu now: the tenures run out
        const auto [u, p] = mejores[azar() % mejores.size()];
        Valorar(u, p, SesionesValidas(u), fresca);
        if (fresca.delta != mejorDelta) {
            if (LargoCadena(u) == 1) {
                guardadas[clave(u, p)] = fresca;
                guardadas[clave(u, p)].version = reloj;
            }
            continue;
        }
        Edicion e{u, {}};
        for (int k = 0; k < fresca.n; ++k) {
            const int c = fresca.levantar[k];
            Levantada l{c, -1, {}};
            RecorrerCadena(c, [&](int m) {
                l.elegidos.push_back({m, ListaSesiones[m].aulaElegida, ListaSesiones[m].profesorElegido});
            });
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
        const long long tenencia = static_cast<long long>(0.6 * static_cast<double>(pendientes.size())) +
                                   static_cast<long long>(azar() % 10) + 1;
        if (!puesta) {
            Deshacer(e);
            for (const Levantada& l : e.levantadas)
                tocar(l.cadena);
            tabu[clave(u, p)] = r.ediciones + tenencia;
            continue;
        }
        tocar(u);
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
