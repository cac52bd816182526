// zarvis-escuela --profesores N --salida ESCUELA.dat [--semilla N] [--perfil normal|ajustado]
//                [--horario HORARIO.txt] [--bloqueada BLOQUEADA.dat]
//
// Writes a synthetic school for the generation benchmark. The school is cut
// out of a hidden complete timetable, so a timetable that places every
// session without conflict is known to exist: the week is filled group by
// group and period by period with teachers from each group's pool, and the
// lines, their sessions, the connections, the rooms and the availability
// grids are read off that timetable.
//
// What it holds: lines of one-period sessions and of double periods (split
// sessions of two parts), normal connections (lines of several groups taught
// at the same time), lines of the indeterminate teacher "*" whose teachers
// all teach that subject at those times, shared rooms with a capacity above
// one, and teachers' availability grids with prohibited cells ("x" and "z")
// where the hidden timetable leaves them free. With --horario the tight
// profile also writes its hidden timetable, one session a row: subject,
// group, first period (day x periods + period) and length in periods. With
// --bloqueada it also writes the locked variant of the school: every line
// may stand only at the periods its sessions take in the hidden timetable
// ("z" elsewhere), in the room they take there.

#include "escribirescuela.h"

#include "../argumentos.h"

#include "checks/paragen.h"
#include "engine/confgen.h"
#include "engine/parametros.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int Dias = 5;
constexpr int Horas = 7;
constexpr int Periodos = Dias * Horas;
constexpr int Reservada = -3;        // a cell kept free for a flexible connection's other order
constexpr int PrimeraFlexible = 500; // flexible connections are numbered from here

struct Escuela {
    int profesores = 20;
    int grupos = 0;
    // Hidden timetable: teacher of group g at period p, -1 free; what the
    // class at that cell belongs to (a connection, a "*" line) by a tag.
    std::vector<std::vector<int>> profesor;
    std::vector<std::vector<int>> etiqueta; // -1 plain, >= 0 connection number, -2 indeterminate
    std::vector<std::vector<bool>> ocupado; // teacher x period
    std::vector<int> carga;                 // periods per teacher
};

int Aleatorio(std::mt19937& g, int n) {
    return static_cast<int>(g() % static_cast<unsigned>(n));
}

void Copiar(char* destino, std::size_t n, const std::string& texto) {
    std::snprintf(destino, n, "%s", texto.c_str());
}
template <std::size_t N> void Copiar(char (&destino)[N], const std::string& texto) {
    Copiar(destino, N, texto);
}

// A size the model cannot hold: the school is refused with this text.
struct Excede {
    std::string texto;
};

void Caber(int n, int capacidad, const char* que) {
    if (n >= capacidad)
        throw Excede{"la escuela necesita m\xc3\xa1s de " + std::to_string(capacidad) + " " + que +
                     ", el m\xc3\xa1ximo que admite el modelo"};
}

int NuevaEntidad(RegEntidad* lista, int& cuenta, const std::string& abrev) {
    Caber(cuenta,
          lista == ListaProfesores ? LimiteProfesores
          : lista == ListaGrupos   ? MaxGrupos
                                   : MaxAulas,
          lista == ListaProfesores ? "profesores"
          : lista == ListaGrupos   ? "grupos"
                                   : "aulas");
    const int i = cuenta++;
    RegEntidad& e = lista[i];
    e.id = i;
    e.N = i + 1;
    Copiar(e.ABREV, abrev);
    Copiar(e.NOMBRE, abrev);
    std::fill(e.CUAD, e.CUAD + FranjasPorMarco, '.');
    e.CUAD[FranjasPorMarco] = 0;
    e.marco = 0;
    return i;
}

int NombreAsig(const std::string& abrev) {
    for (int k = 0; k < NumNombresAsig; ++k)
        if (abrev == ListaNombresAsig[k].ABREV) return k;
    Caber(NumNombresAsig, MaxNombresAsig, "nombres de asignatura");
    const int i = NumNombresAsig++;
    RegNombreAsig& n = ListaNombresAsig[i];
    n.id = i;
    Copiar(n.ABREV, abrev);
    Copiar(n.ABREV8, abrev);
    Copiar(n.NOMBRE, "Asignatura " + abrev);
    n.POND = 1;
    return i;
}

int NuevaLinea(const std::string& asig, int grupo, const std::string& prof, const std::string& aula,
               const std::string& sesi, int conexion, const std::string& sesicon) {
    Caber(NumAsignaturas, MaxAsignaturas, "l\xc3\xadneas");
    const int i = NumAsignaturas++;
    RegAsignatura& a = ListaAsignaturas[i];
    a.id = i;
    NombreAsig(asig);
    Copiar(a.ASIG, asig);
    Copiar(a.GRUP, ListaGrupos[grupo].ABREV);
    Copiar(a.PROF, prof);
    Copiar(a.AULA0, aula);
    Copiar(a.SESI, sesi);
    int horas = 0;
    for (char c : sesi)
        horas += c - '0';
    Copiar(a.NHORAS, std::to_string(horas));
    a.TIPO = ' ';
    a.NCON = static_cast<int16_t>(conexion);
    a.NCONFLEX = static_cast<int16_t>(NINGUNO);
    a.NIVELCON = static_cast<int16_t>(NINGUNO);
    Copiar(a.SESICON, sesicon);
    std::fill(a.CUAD, a.CUAD + FranjasPorMarco, '.');
    a.CUAD[FranjasPorMarco] = 0;
    a.BANDAH = 255;
    return i;
}

// The sessions of one group with one teacher, as a line texts them: runs of
// two consecutive periods become double periods; at most one session a day
// per line, so a pair that meets twice a day gets a second line.
std::vector<std::string> Sesiones(const std::vector<int>& periodos) {
    std::vector<std::vector<int>> porDia(Dias);
    for (int p : periodos)
        porDia[p / Horas].push_back(p % Horas);
    std::vector<std::string> lineas;
    for (int d = 0; d < Dias; ++d) {
        std::sort(porDia[d].begin(), porDia[d].end());
        std::size_t k = 0, n = 0;
        while (k < porDia[d].size()) {
            const bool doble = k + 1 < porDia[d].size() && porDia[d][k + 1] == porDia[d][k] + 1;
            if (lineas.size() <= n) lineas.emplace_back();
            lineas[n++] += doble ? '2' : '1';
            k += doble ? 2 : 1;
        }
    }
    return lineas;
}

// The hidden timetable, one row per session: subject, group, first period
// (day x periods + period) and length, written with --horario.
std::vector<std::string> horarioOculto;

void AnotarOculta(const std::string& asig, int grupo, int periodo, int largo) {
    horarioOculto.push_back(asig + "\t" + ListaGrupos[grupo].ABREV + "\t" + std::to_string(periodo) + "\t" +
                            std::to_string(largo));
}

// For the locked variant: the periods each line's sessions take in the
// hidden timetable, and the room they take there (empty: the line's own).
std::vector<std::vector<int>> periodosOcultos(MaxAsignaturas);
std::vector<std::string> aulaOculta(MaxAsignaturas);

// The periods of line n of Sesiones(periodos): the n-th session of every
// day that has one, a double period with both of its periods.
std::vector<int> PeriodosDeLinea(const std::vector<int>& periodos, std::size_t n) {
    std::vector<std::vector<int>> porDia(Dias);
    for (int p : periodos)
        porDia[p / Horas].push_back(p % Horas);
    std::vector<int> r;
    for (int d = 0; d < Dias; ++d) {
        std::sort(porDia[d].begin(), porDia[d].end());
        for (std::size_t k = 0, i = 0; k < porDia[d].size(); ++i) {
            const bool doble = k + 1 < porDia[d].size() && porDia[d][k + 1] == porDia[d][k] + 1;
            if (i == n) {
                r.push_back(d * Horas + porDia[d][k]);
                if (doble) r.push_back(d * Horas + porDia[d][k] + 1);
            }
            k += doble ? 2 : 1;
        }
    }
    return r;
}

// The sessions of Sesiones(periodos) with their periods: line n takes the
// n-th session of every day that has one.
void AnotarSesiones(const std::string& base, int grupo, const std::vector<int>& periodos) {
    std::vector<std::vector<int>> porDia(Dias);
    for (int p : periodos)
        porDia[p / Horas].push_back(p % Horas);
    for (int d = 0; d < Dias; ++d) {
        std::sort(porDia[d].begin(), porDia[d].end());
        std::size_t k = 0, n = 0;
        while (k < porDia[d].size()) {
            const bool doble = k + 1 < porDia[d].size() && porDia[d][k + 1] == porDia[d][k] + 1;
            AnotarOculta(n == 0 ? base : base + "_" + std::to_string(n), grupo, d * Horas + porDia[d][k],
                         doble ? 2 : 1);
            ++n;
            k += doble ? 2 : 1;
        }
    }
}

// Fills the hidden timetable: connections first (blocks of groups taught at
// the same periods by distinct teachers), then every group's week from its
// pool of teachers, greedily.
// A flexible connection: lines A (group a) and C (group c) at level 1, one
// session each, one after the other; line B (group b) at level 2 with two
// sessions, beside them. The layout may put A or C first, so both groups and
// both teachers are kept free at the other period as well.
struct Flexible {
    int a, b, c;    // groups
    int tA, tB, tC; // teachers
    int p1, p2;     // periods of the hidden timetable
};

void LlenarHorario(Escuela& e, std::mt19937& azar, int ocupacion, std::vector<std::vector<int>>& conexiones,
                   std::vector<Flexible>& flexibles) {
    const int G = e.grupos, T = e.profesores;
    e.profesor.assign(G, std::vector<int>(Periodos, -1));
    e.etiqueta.assign(G, std::vector<int>(Periodos, -1));
    e.ocupado.assign(T, std::vector<bool>(Periodos, false));
    e.carga.assign(T, 0);
    const int maxCarga = Periodos * 3 / 4;

    // A connection every four groups: three groups, two periods on two days.
    for (int g0 = 0; g0 + 2 < G; g0 += 4) {
        const int c = static_cast<int>(conexiones.size()) + 1;
        const int d1 = Aleatorio(azar, Dias), d2 = (d1 + 2) % Dias;
        const int p1 = d1 * Horas + Aleatorio(azar, Horas), p2 = d2 * Horas + Aleatorio(azar, Horas);
        std::vector<int> profes;
        for (int k = 0; k < 3; ++k) {
            int t;
            do
                t = Aleatorio(azar, T);
            while (std::find(profes.begin(), profes.end(), t) != profes.end() || e.ocupado[t][p1] || e.ocupado[t][p2]);
            profes.push_back(t);
            for (int p : {p1, p2}) {
                e.profesor[g0 + k][p] = t;
                e.etiqueta[g0 + k][p] = c;
                e.ocupado[t][p] = true;
                ++e.carga[t];
            }
        }
        conexiones.push_back({g0, g0 + 1, g0 + 2});
    }

    for (int g0 = 0; g0 + 7 < G; g0 += 8) {
        Flexible f{g0 + 3, g0 + 6, g0 + 7, -1, -1, -1, -1, -1};
        auto libre = [&](int g, int p) { return e.profesor[g][p] < 0 && e.etiqueta[g][p] == -1; };
        for (int intento = 0; intento < 100 && f.p1 < 0; ++intento) {
            const int p1 = Aleatorio(azar, Periodos), p2 = Aleatorio(azar, Periodos);
            if (p1 / Horas == p2 / Horas) continue;
            bool ok = true;
            for (int g : {f.a, f.b, f.c})
                ok = ok && libre(g, p1) && libre(g, p2);
            if (ok) f.p1 = p1, f.p2 = p2;
        }
        if (f.p1 < 0) continue;
        std::vector<int> profes;
        while (profes.size() < 3) {
            const int t = Aleatorio(azar, T);
            if (std::find(profes.begin(), profes.end(), t) == profes.end() && !e.ocupado[t][f.p1] &&
                !e.ocupado[t][f.p2])
                profes.push_back(t);
        }
        f.tA = profes[0];
        f.tB = profes[1];
        f.tC = profes[2];
        const int numero = PrimeraFlexible + static_cast<int>(flexibles.size());
        for (int p : {f.p1, f.p2}) {
            for (int t : profes) {
                e.ocupado[t][p] = true;
                ++e.carga[t];
            }
            for (int g : {f.a, f.c})
                e.etiqueta[g][p] = Reservada;
            e.profesor[f.b][p] = f.tB;
            e.etiqueta[f.b][p] = numero;
        }
        e.profesor[f.a][f.p1] = f.tA;
        e.etiqueta[f.a][f.p1] = numero;
        e.profesor[f.c][f.p2] = f.tC;
        e.etiqueta[f.c][f.p2] = numero;
        flexibles.push_back(f);
    }

    // Every group's pool: seven teachers; hours spread over them.
    for (int g = 0; g < G; ++g) {
        std::vector<int> pool;
        while (pool.size() < 7) {
            int t = Aleatorio(azar, T);
            if (std::find(pool.begin(), pool.end(), t) == pool.end()) pool.push_back(t);
        }
        std::vector<int> periodos(Periodos);
        for (int p = 0; p < Periodos; ++p)
            periodos[p] = p;
        std::shuffle(periodos.begin(), periodos.end(), azar);
        for (int p : periodos) {
            if (e.profesor[g][p] >= 0 || e.etiqueta[g][p] == Reservada || Aleatorio(azar, 100) >= ocupacion) continue;
            // The teacher of the period before, to make double periods, else any free one of the pool.
            int elegido = -1;
            const int antes = p % Horas > 0 ? e.profesor[g][p - 1] : -1;
            if (antes >= 0 && e.etiqueta[g][p - 1] == -1 && !e.ocupado[antes][p] && e.carga[antes] < maxCarga &&
                Aleatorio(azar, 3) == 0)
                elegido = antes;
            for (int intento = 0; elegido < 0 && intento < 7; ++intento) {
                int t = pool[(intento + g + p) % 7];
                if (!e.ocupado[t][p] && e.carga[t] < maxCarga) elegido = t;
            }
            if (elegido < 0) continue;
            e.profesor[g][p] = elegido;
            e.ocupado[elegido][p] = true;
            ++e.carga[elegido];
        }
    }
}

// The tight profile, modelled on real secondary schools: teachers
// absolutely unavailable ("z") on a fifth to a third of the week, loaded to
// about 90 % of what they can give; option blocks of 20 to 40 groups, each a
// connection of one four-period and one two-period session whose rings hold
// hundreds of records; double periods; specialised rooms with capacities,
// some lines with a choice of two. It is cut out of a hidden complete
// timetable as the normal profile is. Returns a summary line.
std::string EscuelaAjustada(int T, std::mt19937& azar) {
    // Enough groups to take what the teachers can give: the blocks hold many groups with few teachers.
    const int G = T * 9 / 10;
    std::vector<std::vector<int>> profesor(G, std::vector<int>(Periodos, -1));
    std::vector<std::vector<bool>> bloqueado(G, std::vector<bool>(Periodos, false)); // taken by a block
    std::vector<std::vector<bool>> ocupado(T, std::vector<bool>(Periodos, false));
    std::vector<std::vector<bool>> z(T, std::vector<bool>(Periodos, false));
    std::vector<int> carga(T, 0), maxCarga(T, 0), alumnos(G);
    for (int t = 0; t < T; ++t) {
        const int n = Periodos * (20 + Aleatorio(azar, 11)) / 100;
        for (int k = 0; k < n;) {
            const int p = Aleatorio(azar, Periodos);
            if (!z[t][p]) z[t][p] = true, ++k;
        }
        maxCarga[t] = (Periodos - n) * 9 / 10;
    }
    for (int g = 0; g < G; ++g)
        alumnos[g] = 22 + Aleatorio(azar, 9);
    auto libre = [&](int t, int p) { return !ocupado[t][p] && !z[t][p] && carga[t] < maxCarga[t]; };

    // Option blocks: each group of the block takes o of the block's six
    // options at the block's periods; an option is one teacher and one room
    // for its pupils of every group.
    struct Bloque {
        std::vector<int> grupos, profesores, periodos;
        std::vector<std::vector<int>> opciones; // per group: the options it takes
    };
    std::vector<Bloque> bloques;
    std::vector<int> orden(G);
    for (int g = 0; g < G; ++g)
        orden[g] = g;
    std::shuffle(orden.begin(), orden.end(), azar);
    const int nb = std::max(1, G / 36);
    constexpr int Opciones = 6;
    for (int b = 0; b < nb && T >= Opciones; ++b) {
        Bloque bl;
        for (int k = b * G / nb; k < (b + 1) * G / nb; ++k)
            bl.grupos.push_back(orden[k]);
        const int B = static_cast<int>(bl.grupos.size());
        const int o = std::max(1, std::min(4, 175 / B));
        for (int intento = 0; intento < 2000 && bl.periodos.empty(); ++intento) {
            const int d1 = Aleatorio(azar, Dias), d2 = (d1 + 1 + Aleatorio(azar, Dias - 1)) % Dias;
            std::vector<int> ps;
            const int h1 = Aleatorio(azar, Horas - 3), h2 = Aleatorio(azar, Horas - 1);
            for (int h = 0; h < 4; ++h)
                ps.push_back(d1 * Horas + h1 + h);
            for (int h = 0; h < 2; ++h)
                ps.push_back(d2 * Horas + h2 + h);
            bool gruposLibres = true;
            for (int g : bl.grupos)
                for (int p : ps)
                    gruposLibres = gruposLibres && !bloqueado[g][p];
            if (!gruposLibres) continue;
            std::vector<int> profes;
            for (int k = 0; k < 50 && static_cast<int>(profes.size()) < Opciones; ++k) {
                const int t = Aleatorio(azar, T);
                bool vale = std::find(profes.begin(), profes.end(), t) == profes.end() && carga[t] + 6 <= maxCarga[t];
                for (int p : ps)
                    vale = vale && !ocupado[t][p] && !z[t][p];
                if (vale) profes.push_back(t);
            }
            if (static_cast<int>(profes.size()) < Opciones) continue;
            bl.periodos = ps;
            bl.profesores = profes;
        }
        if (bl.periodos.empty()) continue;
        for (int t : bl.profesores)
            for (int p : bl.periodos) {
                ocupado[t][p] = true;
                ++carga[t];
            }
        for (int g : bl.grupos) {
            for (int p : bl.periodos)
                bloqueado[g][p] = true;
            std::vector<int> ops(Opciones);
            for (int k = 0; k < Opciones; ++k)
                ops[k] = k;
            std::shuffle(ops.begin(), ops.end(), azar);
            ops.resize(o);
            bl.opciones.push_back(ops);
        }
        bloques.push_back(bl);
    }

    // Every group's week from its pool of seven teachers, greedily, up to
    // what each teacher can give; the teacher of the period before is kept
    // now and then, which makes double periods.
    for (int g = 0; g < G; ++g) {
        std::vector<int> pool;
        while (pool.size() < 7) {
            const int t = Aleatorio(azar, T);
            if (std::find(pool.begin(), pool.end(), t) == pool.end()) pool.push_back(t);
        }
        for (int d = 0; d < Dias; ++d)
            for (int h = 0; h < Horas; ++h) {
                const int p = d * Horas + h;
                if (bloqueado[g][p]) continue;
                int elegido = -1;
                const int antes = h > 0 ? profesor[g][p - 1] : -1;
                if (antes >= 0 && libre(antes, p) && Aleatorio(azar, 3) == 0) elegido = antes;
                for (int k = 0; elegido < 0 && k < 7; ++k) {
                    const int t = pool[(k + g + p) % 7];
                    if (libre(t, p)) elegido = t;
                }
                if (elegido < 0) continue;
                profesor[g][p] = elegido;
                ocupado[elegido][p] = true;
                ++carga[elegido];
            }
    }
    // A second pass with a wider pool brings the teachers near what they can give.
    for (int g = 0; g < G; ++g) {
        std::vector<int> pool;
        while (pool.size() < 14) {
            const int t = Aleatorio(azar, T);
            if (std::find(pool.begin(), pool.end(), t) == pool.end()) pool.push_back(t);
        }
        for (int p = 0; p < Periodos; ++p) {
            if (bloqueado[g][p] || profesor[g][p] >= 0) continue;
            for (int k = 0; k < 14; ++k) {
                const int t = pool[(k + p) % 14];
                if (!libre(t, p)) continue;
                profesor[g][p] = t;
                ocupado[t][p] = true;
                ++carga[t];
                break;
            }
        }
    }

    for (int t = 0; t < T; ++t) {
        const int i = NuevaEntidad(ListaProfesores, NumProfesores, "P" + std::to_string(t + 1));
        ListaProfesores[i].MAXHDIA = Horas;
        for (int p = 0; p < Periodos; ++p)
            if (z[t][p])
                ListaProfesores[i].CUAD[p / Horas * Horas * 2 + p % Horas * 2] =
                    ListaProfesores[i].CUAD[p / Horas * Horas * 2 + p % Horas * 2 + 1] = 'z';
    }
    for (int g = 0; g < G; ++g) {
        const int i = NuevaEntidad(ListaGrupos, NumGrupos, "G" + std::to_string(g + 1));
        Copiar(ListaGrupos[i].NIVEL, "ESO");
        Copiar(ListaGrupos[i].CURSO, std::to_string(g % 4 + 1));
        ListaGrupos[i].GRUPO[0] = static_cast<char>('A' + g / 4 % 26);
        ListaGrupos[i].MAXALUM = 30;
        NuevaEntidad(ListaAulas, NumAulas, "R" + std::to_string(g + 1));
        ListaAulas[NumAulas - 1].MAXALUM = 30;
    }
    // Specialised rooms of 30 seats, one class at a time.
    const int laboratorios = std::max(2, G / 5);
    const int primerLab = NumAulas;
    for (int k = 0; k < laboratorios; ++k) {
        NuevaEntidad(ListaAulas, NumAulas, "LAB" + std::to_string(k + 1));
        ListaAulas[NumAulas - 1].MAXALUM = 30;
    }
    std::vector<std::vector<bool>> labOcupado(laboratorios, std::vector<bool>(Periodos, false));

    int registrosMax = 0, registrosMin = 0, numBloque = 0;
    for (const Bloque& bl : bloques) {
        ++numBloque;
        std::vector<int> plazas(Opciones, 0);
        for (std::size_t k = 0; k < bl.grupos.size(); ++k)
            for (int op : bl.opciones[k])
                plazas[op] += alumnos[bl.grupos[k]] / static_cast<int>(bl.opciones[k].size()) + 1;
        for (int op = 0; op < Opciones; ++op) {
            NuevaEntidad(ListaAulas, NumAulas, "OP" + std::to_string(numBloque) + "_" + std::to_string(op + 1));
            ListaAulas[NumAulas - 1].MAXALUM = plazas[op];
        }
        int lineas = 0;
        for (std::size_t k = 0; k < bl.grupos.size(); ++k) {
            const int g = bl.grupos[k];
            const int o = static_cast<int>(bl.opciones[k].size());
            for (int op : bl.opciones[k]) {
                const std::string nombre = "OP" + std::to_string(numBloque) + "_" + std::to_string(op + 1);
                const int l =
                    NuevaLinea(nombre, g, ListaProfesores[bl.profesores[op]].ABREV, nombre, "42", numBloque, "42");
                AnotarOculta(nombre, g, bl.periodos[0], 4);
                AnotarOculta(nombre, g, bl.periodos[4], 2);
                periodosOcultos[l] = bl.periodos;
                ListaAsignaturas[l].NALUM = static_cast<int16_t>(alumnos[g] / o + 1);
                ++lineas;
            }
        }
        registrosMax = std::max(registrosMax, lineas * 4);
        registrosMin = registrosMin == 0 ? lineas * 2 : std::min(registrosMin, lineas * 2);
    }
    if (numBloque > 0) Caber(numBloque, MaxConexion + 1, "conexiones");

    int alternativas = 0, enLab = 0;
    for (int g = 0; g < G; ++g) {
        std::map<int, std::vector<int>> porProfesor;
        for (int p = 0; p < Periodos; ++p)
            if (profesor[g][p] >= 0) porProfesor[profesor[g][p]].push_back(p);
        for (auto& [t, periodos] : porProfesor) {
            const std::vector<std::string> lineas = Sesiones(periodos);
            std::string aula0 = "R" + std::to_string(g + 1), aula1;
            int a = -1; // the specialised room the hidden timetable uses
            auto labLibre = [&](int k) {
                for (int p : periodos)
                    if (labOcupado[k][p]) return false;
                return true;
            };
            if (t % 4 == 0 || t % 4 == 1) {
                // A specialised room free at all of the pair's periods; lines of
                // every other such teacher may also use a second one.
                const int inicio = Aleatorio(azar, laboratorios);
                int b = -1;
                a = -1;
                for (int k = 0; k < laboratorios && a < 0; ++k)
                    if (labLibre((inicio + k) % laboratorios)) a = (inicio + k) % laboratorios;
                if (a >= 0) {
                    for (int p : periodos)
                        labOcupado[a][p] = true;
                    aula0 = ListaAulas[primerLab + a].ABREV;
                    ++enLab;
                    if (t % 4 == 1) {
                        b = (a + 1 + Aleatorio(azar, laboratorios - 1)) % laboratorios;
                        aula1 = ListaAulas[primerLab + b].ABREV;
                        if (Aleatorio(azar, 2)) std::swap(aula0, aula1);
                        ++alternativas;
                    }
                }
            }
            AnotarSesiones("A" + std::to_string(g + 1) + "_" + std::to_string(t + 1), g, periodos);
            for (std::size_t k = 0; k < lineas.size(); ++k) {
                std::string asig = "A" + std::to_string(g + 1) + "_" + std::to_string(t + 1);
                if (k > 0) asig += "_" + std::to_string(k);
                const int l = NuevaLinea(asig, g, ListaProfesores[t].ABREV, aula0, lineas[k], NINGUNO, "");
                Copiar(ListaAsignaturas[l].AULA1, aula1);
                periodosOcultos[l] = PeriodosDeLinea(periodos, k);
                if (a >= 0) aulaOculta[l] = ListaAulas[primerLab + a].ABREV;
                ListaAsignaturas[l].NALUM = static_cast<int16_t>(alumnos[g]);
            }
        }
    }
    long long dan = 0, pueden = 0;
    for (int t = 0; t < T; ++t) {
        dan += carga[t];
        for (int p = 0; p < Periodos; ++p)
            pueden += !z[t][p];
    }
    int horas = 0;
    for (int g = 0; g < G; ++g)
        for (int p = 0; p < Periodos; ++p)
            horas += profesor[g][p] >= 0 || bloqueado[g][p];
    return "bloques=" + std::to_string(bloques.size()) + " registros_bloque=" + std::to_string(registrosMin) + "-" +
           std::to_string(registrosMax) + " carga=" + std::to_string(pueden ? dan * 100 / pueden : 0) +
           "% periodos_grupo=" + std::to_string(horas) + " en_laboratorio=" + std::to_string(enLab) +
           " con_dos_aulas=" + std::to_string(alternativas);
}

// The normal profile (see the head of this file). Returns a summary line.
std::string EscuelaNormal(int profesores, std::mt19937& azar) {
    Escuela e;
    e.profesores = profesores;
    e.grupos = profesores * 3 / 4;
    std::vector<std::vector<int>> conexiones;
    std::vector<Flexible> flexibles;
    LlenarHorario(e, azar, 88, conexiones, flexibles);

    for (int t = 0; t < e.profesores; ++t) {
        const int i = NuevaEntidad(ListaProfesores, NumProfesores, "P" + std::to_string(t + 1));
        ListaProfesores[i].MAXHDIA = Horas;
        // Two prohibited periods where the hidden timetable leaves the teacher free.
        int marcadas = 0;
        for (int p = Aleatorio(azar, Periodos), n = 0; n < Periodos && marcadas < 2; ++n, p = (p + 7) % Periodos)
            if (!e.ocupado[t][p]) {
                const char marca = marcadas == 0 ? 'x' : 'z';
                ListaProfesores[i].CUAD[p / Horas * Horas * 2 + p % Horas * 2] = marca;
                ListaProfesores[i].CUAD[p / Horas * Horas * 2 + p % Horas * 2 + 1] = marca;
                ++marcadas;
            }
    }
    for (int g = 0; g < e.grupos; ++g) {
        const int i = NuevaEntidad(ListaGrupos, NumGrupos, "G" + std::to_string(g + 1));
        Copiar(ListaGrupos[i].NIVEL, "ESO");
        Copiar(ListaGrupos[i].CURSO, std::to_string(g % 4 + 1));
        ListaGrupos[i].GRUPO[0] = static_cast<char>('A' + g / 4 % 26);
        ListaGrupos[i].MAXALUM = 30;
        NuevaEntidad(ListaAulas, NumAulas, "R" + std::to_string(g + 1));
        ListaAulas[g].MAXALUM = 30;
    }
    // Shared rooms: a gym for three classes at once and a lab for two.
    const int gimnasio = NuevaEntidad(ListaAulas, NumAulas, "GIM");
    std::fill(ListaAulas[gimnasio].CUAD, ListaAulas[gimnasio].CUAD + Periodos * 2, '3');
    const int laboratorio = NuevaEntidad(ListaAulas, NumAulas, "LAB");
    std::fill(ListaAulas[laboratorio].CUAD, ListaAulas[laboratorio].CUAD + Periodos * 2, '2');
    std::vector<int> enGimnasio(Periodos, 0), enLaboratorio(Periodos, 0);

    // Connections: one line per group, its periods in the connection.
    int numConexion = 0;
    for (const auto& bloque : conexiones) {
        ++numConexion;
        for (int g : bloque) {
            std::vector<int> periodos;
            int t = -1;
            for (int p = 0; p < Periodos; ++p)
                if (e.etiqueta[g][p] == numConexion) {
                    periodos.push_back(p);
                    t = e.profesor[g][p];
                }
            const std::string sesi(periodos.size(), '1');
            const int l = NuevaLinea("OPT" + std::to_string(numConexion), g, ListaProfesores[t].ABREV,
                                     "R" + std::to_string(g + 1), sesi, numConexion, sesi);
            periodosOcultos[l] = periodos;
        }
    }
    for (std::size_t k = 0; k < flexibles.size(); ++k) {
        const Flexible& f = flexibles[k];
        const int numero = PrimeraFlexible + static_cast<int>(k);
        const std::string n = std::to_string(k + 1);
        const struct {
            int g, t, nivel;
            const char* sesi;
            const char* nombre;
        } lineas[] = {{f.a, f.tA, 1, "1", "FLA"}, {f.c, f.tC, 1, "1", "FLC"}, {f.b, f.tB, 2, "11", "FLB"}};
        for (const auto& l : lineas) {
            const int i = NuevaLinea(l.nombre + n, l.g, ListaProfesores[l.t].ABREV, "R" + std::to_string(l.g + 1),
                                     l.sesi, NINGUNO, l.sesi);
            ListaAsignaturas[i].NCONFLEX = static_cast<int16_t>(numero);
            ListaAsignaturas[i].NIVELCON = static_cast<int16_t>(l.nivel);
            periodosOcultos[i] = l.g == f.a   ? std::vector<int>{f.p1}
                                 : l.g == f.c ? std::vector<int>{f.p2}
                                              : std::vector<int>{f.p1, f.p2};
        }
    }
    // Plain lines; the first pair of every fifth group becomes a line of the
    // indeterminate teacher, served by its hidden teacher.
    int indeterminadas = 0;
    for (int g = 0; g < e.grupos; ++g) {
        std::map<int, std::vector<int>> porProfesor;
        for (int p = 0; p < Periodos; ++p)
            if (e.profesor[g][p] >= 0 && e.etiqueta[g][p] == -1) porProfesor[e.profesor[g][p]].push_back(p);
        bool pendiente = g % 5 == 0;
        for (auto& [t, periodos] : porProfesor) {
            std::vector<std::string> lineas = Sesiones(periodos);
            // A room: the group's own, or a shared one when it has room at every period of the pair.
            std::string aula = "R" + std::to_string(g + 1);
            auto cabe = [&](std::vector<int>& uso, int capacidad) {
                for (int p : periodos)
                    if (uso[p] >= capacidad) return false;
                for (int p : periodos)
                    ++uso[p];
                return true;
            };
            if (t % 5 == 0 && cabe(enGimnasio, 3))
                aula = "GIM";
            else if (t % 5 == 1 && cabe(enLaboratorio, 2))
                aula = "LAB";
            const bool indeterminada = pendiente && lineas.size() == 1;
            if (indeterminada) pendiente = false;
            for (std::size_t k = 0; k < lineas.size(); ++k) {
                std::string asig = "A" + std::to_string(g + 1) + "_" + std::to_string(t + 1);
                if (k > 0) asig += "_" + std::to_string(k);
                if (indeterminada && k == 0) {
                    asig = "IDI" + std::to_string(g + 1);
                    periodosOcultos[NuevaLinea(asig, g, "*", aula, lineas[k], NINGUNO, "")] =
                        PeriodosDeLinea(periodos, k);
                    // The teacher subject of "*": this subject at the group's level and course, its teacher.
                    const int r = NumAsigProf++;
                    RegAsigProf& ap = ListaAsigProf[r];
                    ap.id = r;
                    ap.indNombreAsig = NombreAsig(asig);
                    Copiar(ap.ASIG, asig);
                    Copiar(ap.NIVEL, ListaGrupos[g].NIVEL);
                    Copiar(ap.CURSO, ListaGrupos[g].CURSO);
                    for (int& x : ap.profesores)
                        x = NINGUNO;
                    ap.profesores[0] = t;
                    Copiar(ap.PR[0], ListaProfesores[t].ABREV);
                    ap.NGR[0] = 1;
                    ++indeterminadas;
                } else {
                    periodosOcultos[NuevaLinea(asig, g, ListaProfesores[t].ABREV, aula, lineas[k], NINGUNO, "")] =
                        PeriodosDeLinea(periodos, k);
                }
            }
        }
    }

    int horas = 0;
    for (int g = 0; g < e.grupos; ++g)
        for (int p = 0; p < Periodos; ++p)
            horas += e.profesor[g][p] >= 0;
    return "periodos=" + std::to_string(horas) + " conexiones=" + std::to_string(numConexion) +
           " flexibles=" + std::to_string(flexibles.size()) + " indeterminadas=" + std::to_string(indeterminadas);
}

// The locked variant: every line may stand only at the periods its sessions
// take in the hidden timetable ("z" elsewhere), in the room they take there.
void Bloquear() {
    for (int l = 0; l < NumAsignaturas; ++l) {
        RegAsignatura& a = ListaAsignaturas[l];
        std::fill(a.CUAD, a.CUAD + Periodos * 2, 'z');
        for (int p : periodosOcultos[l])
            a.CUAD[p / Horas * Horas * 2 + p % Horas * 2] = a.CUAD[p / Horas * Horas * 2 + p % Horas * 2 + 1] = '.';
        if (aulaOculta[l].empty()) continue;
        Copiar(a.AULA0, aulaOculta[l]);
        Copiar(a.AULA1, "");
    }
}

// The same file named twice: the second write would silently replace the first.
bool MismoArchivo(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (a == b || std::filesystem::equivalent(a, b, ec)) return true;
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

} // namespace

int main(int argc, char** argv) {
    int profesores = 20;
    unsigned semilla = 1;
    std::string salida, perfil = "normal", horario, bloqueada;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        long long v = 0;
        if (a == "--profesores") {
            if (!EnteroEnRango(argv[i + 1], 8, LimiteProfesores, v)) {
                std::cerr << "--profesores " << argv[i + 1] << ": se espera un n\xc3\xbamero de 8 a "
                          << LimiteProfesores << "; el modelo admite " << LimiteProfesores
                          << " profesores como mucho\n";
                return 1;
            }
            profesores = static_cast<int>(v);
        } else if (a == "--semilla") {
            if (!EnteroEnRango(argv[i + 1], 0, std::numeric_limits<unsigned>::max(), v)) {
                std::cerr << "--semilla " << argv[i + 1] << ": se espera un n\xc3\xbamero de 0 a "
                          << std::numeric_limits<unsigned>::max() << "\n";
                return 1;
            }
            semilla = static_cast<unsigned>(v);
        } else if (a == "--salida")
            salida = argv[i + 1];
        else if (a == "--perfil")
            perfil = argv[i + 1];
        else if (a == "--horario")
            horario = argv[i + 1];
        else if (a == "--bloqueada")
            bloqueada = argv[i + 1];
    }
    if (salida.empty() || profesores < 8 || (perfil != "normal" && perfil != "ajustado")) {
        std::cerr << "uso: zarvis-escuela --profesores N (8 o m\xc3\xa1s) --salida ESCUELA.dat [--semilla N] "
                     "[--perfil normal|ajustado] [--horario HORARIO.txt] [--bloqueada BLOQUEADA.dat]\n";
        return 1;
    }
    // Each output is its own file: two of them on one name would keep only the last written.
    const std::pair<const char*, const std::string*> salidas[] = {
        {"--salida", &salida}, {"--bloqueada", &bloqueada}, {"--horario", &horario}};
    for (std::size_t x = 0; x < std::size(salidas); ++x)
        for (std::size_t y = x + 1; y < std::size(salidas); ++y)
            if (!salidas[x].second->empty() && !salidas[y].second->empty() &&
                MismoArchivo(*salidas[x].second, *salidas[y].second)) {
                std::cerr << salidas[y].first << " " << *salidas[y].second << ": es el mismo archivo que "
                          << salidas[x].first << "\n";
                return 1;
            }
    // As the runner's output: only a regular file (a link to one included) or a new name is replaced.
    for (const std::string& r : {salida, bloqueada})
        if (!r.empty() && !DestinoAdmitido(r)) {
            std::cerr << "--salida " << r << ": no es un archivo normal (" << Utf8DeLatin1(MotivoDestino(r)) << ")\n";
            return 1;
        }
    if (!horario.empty() && !DestinoAdmitido(horario)) {
        std::cerr << "--horario " << horario << ": no es un archivo normal\n";
        return 1;
    }
    if (profesores > LimiteProfesores) {
        std::cerr << "--profesores " << profesores << ": el modelo admite " << LimiteProfesores
                  << " profesores como mucho\n";
        return 1;
    }
    std::mt19937 azar(semilla);
    if (!ReservarDatos()) return 2;
    InicializarDatos();
    if (!FirmaVersion[0]) Copiar(FirmaVersion, "ZARVIS-VX.00K");
    ParametrosPorDefecto();
    MarcosPorDefecto();
    nDias = Dias;
    nHoras = Horas;
    usarMediasHoras = 0;
    usarProfIndet = 1;
    usarConexFlex = 1;
    ActualizarIntervalos();

    std::string resumen;
    try {
        resumen = perfil == "ajustado" ? EscuelaAjustada(profesores, azar) : EscuelaNormal(profesores, azar);
    } catch (const Excede& x) {
        std::cerr << "--profesores " << profesores << ": " << x.texto << "; no se escribe la escuela\n";
        LiberarDatos();
        return 1;
    }

    if (const int r = EscribirEscuelaBench(salida); r != 0) return r;
    if (!horario.empty()) {
        std::string texto;
        for (const std::string& fila : horarioOculto)
            texto += fila + "\n";
        if (!DestinoAdmitido(horario) || !EscribirArchivoSeguro(horario, texto)) {
            std::cerr << "no se pudo escribir " << horario << "\n";
            return 2;
        }
    }
    if (!bloqueada.empty()) {
        Bloquear();
        if (const int r = EscribirEscuelaBench(bloqueada); r != 0) return r;
    }
    std::printf("profesores=%d grupos=%d lineas=%d %s\n", NumProfesores, NumGrupos, NumAsignaturas, resumen.c_str());
    LiberarDatos();
    return 0;
}
