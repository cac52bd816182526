#include "vecindad.h"

#include "estorbos.h"
#include "evaluacion.h"

#include "engine/evaluar.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/modelo.h"

#include <algorithm>
#include <climits>
#include <random>
#include <utility>
#include <vector>

namespace {

// Rings lifted at most besides the unplaced one: on the tight 60-teacher
// school parts of 18 placed more than parts of 12, 25, 40 or 60 in the same
// time (smaller parts are placed back fast but rarely differently).
constexpr int AnillosPorParte = 18;
// Placements tried per ring lifted before the part goes back as it was.
constexpr long long IntentosPorAnillo = 100;

// A ring of the part lifted.
struct Anillo {
    int cadena = -1;
    int origen = -1; // where it stood, -1 unplaced
    int sesiones = 0;
    std::vector<Elegidos> elegidos; // the members' room and teacher, put back with it
    std::vector<int> desde, tramo;  // each member's offset from the ring's slot, and its span
    std::vector<int> sitios;        // the slots where it stands now without lifting anything
    bool decidido = false;          // placed, or left out, by the search
    bool obligado = false;          // may not be left out
};

Anillo Preparar(int c) {
    Anillo a;
    a.cadena = c;
    a.elegidos = ElegidosDe(c);
    RecorrerCadena(c, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        if (!LineaValida(s)) return;
        ++a.sesiones;
        const int desde = (s.desplazamiento + s.parte) * Unidad();
        a.desde.push_back(desde);
        a.tramo.push_back(std::max<int>(s.duracion, 1));
        if (a.origen < 0 && s.posicion >= 0) a.origen = s.posicion - desde;
    });
    return a;
}

int Dia(int p) {
    return std::min(p / MediasDia(), nDias);
}
// A set of days as bits (a week has at most seven).
unsigned Bit(int dia) {
    return 1u << dia;
}

// Places the rings of a part again, backtracking, the ring with fewest slots
// first; a ring may be left out while the sessions left out stay within
// `permitidas`. A placement only takes slots away from the others (a ring
// placed never frees a cell), and only on the days it stands: those slots
// are evaluated again, and put back when the placement is undone.
class Recolocacion {
public:
    Recolocacion(std::vector<Anillo>& anillos, std::mt19937_64& azar, long long intentos, int permitidas)
        : anillos(anillos), azar(azar), quedan(intentos), permitidas(permitidas) {}

    bool Colocar() {
        Anillo* x = Siguiente();
        if (!x) return true;
        std::vector<int> orden = x->sitios;
        std::shuffle(orden.begin(), orden.end(), azar);
        for (int q : orden) {
            if (--quedan < 0) return false;
            // The evaluation again right before the placement: it chooses the room.
            if (!Libre(x->cadena, q)) continue;
            PonerCadena(x->cadena, q);
            if (!Entera(x->cadena)) {
                QuitarCadena(x->cadena);
                continue;
            }
            x->decidido = true;
            const std::size_t marca = rastro.size();
            if (Restringir(DiasDe(x->cadena)) && Colocar()) return true;
            while (rastro.size() > marca) {
                anillos[rastro.back().first].sitios.push_back(rastro.back().second);
                rastro.pop_back();
            }
            QuitarCadena(x->cadena);
            x->decidido = false;
            if (quedan < 0) return false;
        }
        if (x->obligado || salteadas + x->sesiones > permitidas) return false;
        x->decidido = true;
        salteadas += x->sesiones;
        if (Colocar()) return true;
        salteadas -= x->sesiones;
        x->decidido = false;
        return false;
    }

private:
    // The undecided ring with fewest slots, at random among equals.
    Anillo* Siguiente() {
        Anillo* x = nullptr;
        unsigned empates = 0;
        for (Anillo& a : anillos) {
            if (a.decidido) continue;
            if (!x || a.sitios.size() < x->sitios.size()) {
                x = &a;
                empates = 1;
            } else if (a.sitios.size() == x->sitios.size() && azar() % ++empates == 0) {
                x = &a;
            }
        }
        return x;
    }
    static unsigned DiasDe(int c) {
        unsigned d = 0;
        RecorrerCadena(c, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            if (LineaValida(s) && s.posicion >= 0) d |= Bit(Dia(s.posicion));
        });
        return d;
    }
    static bool Toca(const Anillo& a, int p, unsigned dias) {
        for (std::size_t k = 0; k < a.desde.size(); ++k) {
            const int inicio = p + a.desde[k], fin = inicio + a.tramo[k] - 1;
            if (dias & (Bit(Dia(inicio)) | Bit(Dia(fin)))) return true;
        }
        return false;
    }
    // Takes out the slots a placement on `dias` closed; false when an
    // undecided ring is left without any.
    bool Restringir(unsigned dias) {
        for (std::size_t i = 0; i < anillos.size(); ++i) {
            Anillo& a = anillos[i];
            if (a.decidido) continue;
            for (std::size_t k = 0; k < a.sitios.size();) {
                const int p = a.sitios[k];
                if (!Toca(a, p, dias) || Libre(a.cadena, p)) {
                    ++k;
                    continue;
                }
                rastro.emplace_back(i, p);
                a.sitios[k] = a.sitios.back();
                a.sitios.pop_back();
            }
            if (a.sitios.empty() && (a.obligado || salteadas + a.sesiones > permitidas)) return false;
        }
        return true;
    }

    std::vector<Anillo>& anillos;
    std::mt19937_64& azar;
    long long quedan;
    int permitidas, salteadas = 0;
    std::vector<std::pair<std::size_t, int>> rastro; // slots taken out, to put back
};

// The sessions of each group and teacher, so that a part looks at theirs
// only. A session whose teacher is the one chosen for it (none of its own)
// is looked at by every part: that teacher changes as it is placed.
struct Indice {
    std::vector<std::vector<int>> porGrupo, porProfesor;
    std::vector<int> siempre;
};
Indice indice;

void Indexar() {
    indice = Indice{};
    indice.porGrupo.resize(static_cast<std::size_t>(std::max(MaxGrupos, 0)));
    indice.porProfesor.resize(static_cast<std::size_t>(std::max(MaxProfesores, 0)));
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        if (!LineaValida(s)) continue;
        const int g = GrupoSesion(s);
        if (g >= 0 && g < MaxGrupos) indice.porGrupo[static_cast<std::size_t>(g)].push_back(i);
        const bool propio = EsReal(s.profesorReasignado) || EsReal(s.profesor);
        const int t = ProfesorSesion(s);
        if (!propio || g >= MaxGrupos || t >= MaxProfesores)
            indice.siempre.push_back(i);
        else if (t >= 0)
            indice.porProfesor[static_cast<std::size_t>(t)].push_back(i);
    }
}

// The part of the week around unplaced ring u: the liftable rings of its
// groups and teachers (and now and then of those of one or two rings around
// it) on a few days taken at random, at most AnillosPorParte of them.
std::vector<int> Parte(int u, std::mt19937_64& azar) {
    std::vector<int> grupos, profesores;
    auto anotar = [&](int c) {
        RecorrerCadena(c, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            if (!LineaValida(s)) return;
            const int g = GrupoSesion(s), t = ProfesorSesion(s);
            if (g >= 0 && std::find(grupos.begin(), grupos.end(), g) == grupos.end()) grupos.push_back(g);
            if (t >= 0 && std::find(profesores.begin(), profesores.end(), t) == profesores.end())
                profesores.push_back(t);
        });
    };
    anotar(u);
    std::vector<int> orden(static_cast<std::size_t>(nDias));
    for (int d = 0; d < nDias; ++d)
        orden[static_cast<std::size_t>(d)] = d;
    std::shuffle(orden.begin(), orden.end(), azar);
    const int n = std::min(nDias, 2 + static_cast<int>(azar() % static_cast<unsigned>(std::max(1, nDias - 1))));
    unsigned dias = 0;
    for (int k = 0; k < n; ++k)
        dias |= Bit(orden[static_cast<std::size_t>(k)]);
    auto alrededor = [&](const RegSesion& s) {
        if (!LineaValida(s) || s.posicion < 0 || !(dias & Bit(Dia(s.posicion)))) return false;
        return std::find(grupos.begin(), grupos.end(), GrupoSesion(s)) != grupos.end() ||
               std::find(profesores.begin(), profesores.end(), ProfesorSesion(s)) != profesores.end();
    };
    // The sessions of the groups and teachers, in the order of the week's list.
    std::vector<int> vistas;
    auto juntar = [&] {
        vistas = indice.siempre;
        for (const auto& [entidades, por] : {std::pair{&grupos, &indice.porGrupo}, {&profesores, &indice.porProfesor}})
            for (int e : *entidades)
                if (static_cast<std::size_t>(e) < por->size()) {
                    const auto& v = (*por)[static_cast<std::size_t>(e)];
                    vistas.insert(vistas.end(), v.begin(), v.end());
                }
        std::sort(vistas.begin(), vistas.end());
        vistas.erase(std::unique(vistas.begin(), vistas.end()), vistas.end());
    };
    std::vector<int> parte;
    for (int mas = static_cast<int>(azar() % 3);; --mas) {
        parte.clear();
        juntar();
        for (int i : vistas) {
            if (!alrededor(ListaSesiones[i])) continue;
            const int c = PrimeraDeCadena(i);
            if (c >= 0 && IdCadena(c) >= 0 && std::find(parte.begin(), parte.end(), c) == parte.end() && Levantable(c))
                parte.push_back(c);
        }
        if (mas <= 0 || parte.empty() || static_cast<int>(parte.size()) >= AnillosPorParte) break;
        anotar(parte[azar() % parte.size()]);
    }
    std::shuffle(parte.begin(), parte.end(), azar);
    if (static_cast<int>(parte.size()) > AnillosPorParte) parte.resize(AnillosPorParte);
    return parte;
}

// Back where the rings stood, the last lifted first.
void VolverDondeEstaban(const std::vector<Anillo>& anillos) {
    for (auto a = anillos.rbegin(); a != anillos.rend(); ++a) {
        if (a->origen < 0) continue;
        Devolver(a->elegidos);
        PonerCadena(a->cadena, a->origen);
    }
}

// The rings a hand edit may move: every ring with no fixed member, once.
std::vector<int> Movibles() {
    std::vector<int> v;
    for (int c : Anillos())
        if (!TieneFija(c)) v.push_back(c);
    return v;
}

// The option blocks a user may move: placed, not fixed, longer than a hand
// edit lifts.
std::vector<int> Bloques(const std::vector<int>& movibles) {
    std::vector<int> v;
    for (int c : movibles)
        if (LargoCadena(c) > LargoLevantable && Preparar(c).origen >= 0) v.push_back(c);
    return v;
}

// Moves option block b to q, lifting the short rings that stand in its way
// there (sharing a group, teacher or room at its periods), and places them
// and every unplaced short ring where the week lets them stand; what finds
// no place stays out. False, and everything back, when a fixed or long ring
// stands in the way or the block cannot stand at q.
bool MoverBloque(int b, int q, std::mt19937_64& azar) {
    struct Miembro {
        int inicio, fin, grupo, profesor, aula;
    };
    std::vector<Miembro> miembros;
    RecorrerCadena(b, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        if (!LineaValida(s)) return;
        const int inicio = q + (s.desplazamiento + s.parte) * Unidad();
        miembros.push_back(
            {inicio, inicio + std::max<int>(s.duracion, 1) - 1, GrupoSesion(s), ProfesorSesion(s), AulaSesion(s)});
    });
    auto estorba = [&](const RegSesion& s) {
        const int inicio = s.posicion, fin = s.posicion + std::max<int>(s.duracion, 1) - 1;
        const int g = GrupoSesion(s), t = ProfesorSesion(s), a = AulaSesion(s);
        return std::any_of(miembros.begin(), miembros.end(), [&](const Miembro& m) {
            return inicio <= m.fin && m.inicio <= fin &&
                   ((g >= 0 && g == m.grupo) || (t >= 0 && t == m.profesor) || (a >= 0 && a == m.aula));
        });
    };
    std::vector<Anillo> anillos{Preparar(b)};
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        if (!LineaValida(s) || s.posicion < 0 || EnMismaCadena(i, b) || !estorba(s)) continue;
        const int c = PrimeraDeCadena(i);
        if (std::any_of(anillos.begin(), anillos.end(), [&](const Anillo& a) { return EnMismaCadena(a.cadena, c); }))
            continue;
        if (IdCadena(c) < 0 || !Levantable(c)) return false;
        anillos.push_back(Preparar(c));
    }
    for (int c : NoColocadas())
        if (IdCadena(c) >= 0 && LargoCadena(c) <= LargoLevantable) anillos.push_back(Preparar(c));
    for (const Anillo& a : anillos)
        if (a.origen >= 0) QuitarCadena(a.cadena);
    if (!Libre(b, q)) {
        VolverDondeEstaban(anillos);
        return false;
    }
    anillos[0].sitios = {q};
    anillos[0].obligado = true;
    for (std::size_t i = 1; i < anillos.size(); ++i)
        for (int p : Candidatas(anillos[i].cadena, -1))
            if (Libre(anillos[i].cadena, p)) anillos[i].sitios.push_back(p);
    Recolocacion recolocacion(anillos, azar, IntentosPorAnillo * static_cast<long long>(anillos.size()), INT_MAX / 2);
    if (recolocacion.Colocar()) return true;
    VolverDondeEstaban(anillos);
    return false;
}

} // namespace

ResultadoVecindades ColocarPorVecindades(std::uint64_t semilla, std::chrono::steady_clock::time_point limite,
                                         long long sinMejora) {
    ResultadoVecindades r;
    EvaluacionFueraDeEjecucion evaluacion;
    NivelMinSesActual = 0;
    std::mt19937_64 azar(semilla);
    r.antes = SinColocar();
    int actual = r.antes;
    long long ultimaMejora = 0;
    // When the parts place no more, an option block moves to one of its other
    // places and the parts go on from there; the best timetable is kept.
    const std::vector<int> movibles = Movibles();
    const bool hayBloques = !Bloques(movibles).empty();
    std::vector<Sitio> mejor;
    int fueraMejor = actual;
    std::vector<std::pair<int, int>> probados; // (ring, place) of the blocks
    auto anotarProbado = [&](int b, int p) {
        const std::pair<int, int> x{IdCadena(b), p};
        if (std::find(probados.begin(), probados.end(), x) != probados.end()) return false;
        probados.push_back(x);
        return true;
    };
    if (hayBloques) mejor = Foto();
    Indexar();
    std::vector<int> pendientes;
    bool pendientesAlDia = false;
    auto moverUnBloque = [&] {
        for (int b : Bloques(movibles)) {
            const int origen = Preparar(b).origen;
            anotarProbado(b, origen);
            for (int q : Candidatas(b, origen))
                if (anotarProbado(b, q) && MoverBloque(b, q, azar)) return true;
        }
        return false;
    };
    for (;;) {
        if (actual == 0 || std::chrono::steady_clock::now() >= limite) break;
        if (r.intentos - ultimaMejora >= sinMejora) {
            if (!hayBloques) break;
            if (actual < fueraMejor) {
                fueraMejor = actual;
                mejor = Foto();
            }
            if (!moverUnBloque()) break;
            ++r.bloques;
            pendientesAlDia = false;
            actual = SinColocar();
            ultimaMejora = r.intentos;
        }
        // A part that fails leaves the week as it was: the list changes with a change only.
        if (!pendientesAlDia) pendientes = NoColocadas();
        pendientesAlDia = true;
        if (pendientes.empty()) break; // what is out belongs to no ring it could take
        ++r.intentos;
        const int u = pendientes[azar() % pendientes.size()];
        if (IdCadena(u) < 0) continue;
        std::vector<Anillo> anillos{Preparar(u)};
        for (int c : Parte(u, azar))
            anillos.push_back(Preparar(c));
        for (std::size_t i = 1; i < anillos.size(); ++i)
            QuitarCadena(anillos[i].cadena);
        for (Anillo& a : anillos)
            for (int p : Candidatas(a.cadena, -1))
                if (Libre(a.cadena, p)) a.sitios.push_back(p);
        // First with fewer sessions out than before, then with as many,
        // another ring out instead of u.
        std::vector<std::vector<int>> sitios;
        for (const Anillo& a : anillos)
            sitios.push_back(a.sitios);
        bool hecho = false;
        for (int otra = 0; otra < 2 && !hecho; ++otra) {
            for (std::size_t i = 0; i < anillos.size(); ++i) {
                anillos[i].sitios = sitios[i];
                anillos[i].obligado = otra == 1 && i == 0;
            }
            Recolocacion recolocacion(anillos, azar, IntentosPorAnillo * static_cast<long long>(anillos.size()),
                                      anillos[0].sesiones - 1 + otra);
            hecho = recolocacion.Colocar();
        }
        if (!hecho) {
            VolverDondeEstaban(anillos);
            continue;
        }
        ++r.cambios;
        pendientesAlDia = false;
        const int ahora = SinColocar();
        if (ahora < actual) ultimaMejora = r.intentos;
        actual = ahora;
    }
    if (hayBloques && actual > fueraMejor) VolverA(mejor);
    r.despues = SinColocar();
    return r;
}
