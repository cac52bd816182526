#include "engine/evaluar.h"

#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "engine/condiciones.h"
#include "engine/describir.h"
#include "engine/estadogeneracion.h"
#include "engine/incidencias.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/textos.h"

#include <algorithm>
#include <unordered_map>
#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// AlumnosPorProfesor when the preparation has allocated it for every
// teacher, else a buffer of our own so that a trial never writes past it.
int* Alumnos() {
    static int reserva[MaxProfesores];
    if (AlumnosPorProfesor && NumAlumnosPorProfesor >= NumProfesores) return AlumnosPorProfesor;
    return reserva;
}

int NumAlumnos() {
    return NumProfesores < MaxProfesores ? NumProfesores : MaxProfesores;
}

// Entries of a per-teacher or per-room table that an evaluation writes and
// the next one starts from empty: only those written since are emptied
// again, unless the table or its size changed or the sessions were rebuilt
// (then all of it is).
class EntradasEscritas {
public:
    // Whether the written entries are known for this table; else it must be emptied whole.
    bool Conocidas(const void* tabla, int n) {
        const int version = VersionIndiceCadenas();
        if (tabla == tabla_ && n == n_ && version == version_ && version != 0) return true;
        tabla_ = tabla;
        n_ = n;
        version_ = version;
        indices_.clear();
        return false;
    }
    void Anotar(int i) { indices_.push_back(i); }
    // Everything was emptied.
    void Olvidar() { indices_.clear(); }
    template <typename F> void Vaciar(F vaciar) {
        for (int i : indices_)
            if (i >= 0 && i < n_) vaciar(i);
        indices_.clear();
    }

private:
    const void* tabla_ = nullptr;
    int n_ = -1, version_ = -1;
    std::vector<int> indices_;
};

EntradasEscritas& AlumnosEscritos() {
    static EntradasEscritas e;
    return e;
}
EntradasEscritas& ProfesoresDeAulaEscritos() {
    static EntradasEscritas e;
    return e;
}

// Alumnos() all zero. The evaluation empties only what the evaluations
// wrote; the room list empties all of it, as the move analysis, which fills
// the table itself, reads it after the room list.
int* AlumnosVacios(bool todos) {
    int* alumnos = Alumnos();
    EntradasEscritas& e = AlumnosEscritos();
    if (e.Conocidas(alumnos, NumAlumnos()) && !todos) {
        e.Vaciar([&](int t) { alumnos[t] = 0; });
        return alumnos;
    }
    for (int i = 0; i < NumAlumnos(); ++i)
        alumnos[i] = 0;
    e.Olvidar();
    return alumnos;
}

void SumarAlumnos(int* alumnos, int t, int n) {
    alumnos[t] += n;
    AlumnosEscritos().Anotar(t);
}

// Every room of UsoAulas without a teacher.
void VaciarProfesoresDeAula() {
    if (!UsoAulas) return;
    const int n = std::min(NumAulas, NumUsoAulas);
    EntradasEscritas& e = ProfesoresDeAulaEscritos();
    if (e.Conocidas(UsoAulas, n))
        e.Vaciar([](int r) { UsoAulas[r].profesor = NINGUNO; });
    else
        for (int r = 0; r < n; ++r)
            UsoAulas[r].profesor = NINGUNO;
}

void ProfesorDeAula(int r, int t) {
    UsoAulas[r].profesor = t;
    ProfesoresDeAulaEscritos().Anotar(r);
}

int* Capa(int* ocupacion, int capa) {
    return ocupacion + capa * FranjasPorMarco;
}

const char* AulaDeLinea(const RegAsignatura& a, int k) {
    switch (k) {
    case 0:
        return a.AULA0;
    case 1:
        return a.AULA1;
    case 2:
        return a.AULA2;
    case 3:
        return a.AULA3;
    default:
        return a.AULA4;
    }
}

// Capacity of a room for a span; a "z" at the start still takes one session.
int CapacidadEnInicio(const RegEntidad& aula, int inicio, int duracion) {
    if (inicio >= 0 && inicio < FranjasPorMarco && aula.CUAD[inicio] == 'z') return 1;
    return CapacidadAula(aula.CUAD, inicio, duracion);
}

void EscribirIncidenciaSinProfesor(const RegSesion& q) {
    if (IncidenciaAnotada(q.linea)) return;
    std::string texto;
    if (q.conexion == NINGUNO) {
        char d[LargoDescripcion];
        DescribirSesion(q, d);
        texto = std::string("Compruebe si el profesor de la asignatura ") + d + " es correcto.";
    } else {
        texto = TextoIdioma("SNoSufProfes", "No hay suficientes profesores para la conexi\xf3n") + " " +
                std::to_string(q.conexion) + ".";
    }
    AnotarIncidencia(q.linea, texto);
}

// Pupils that sit with one teacher at the same time in the ring being
// evaluated. A member counts over the half periods it holds, so the parts of
// a multi-period session, which sit at different times, do not add up, while
// members of a connection taught together at one time do.
struct Asientos {
    using Tabla = std::vector<std::pair<long long, int>>; // (teacher, half period from the ring's start) -> pupils
    int sesion = -1;                                      // a member of the ring the table stands for
    bool lista = false;
    const Tabla* celdas = nullptr;
    unsigned generacion = 0;      // of the tables celdas points into
    unsigned long long clave = 0; // of the table celdas points to

    static long long Clave(int t, int media) { return static_cast<long long>(t) * 65536 + media; }
    static int Inicio(const RegSesion& s) { return std::clamp((s.desplazamiento + s.parte) * Unidad(), 0, 65535); }
    static int Largo(const RegSesion& s) { return std::max<int>(s.duracion, 1); }

    // Tables already built, by the members they were built from: the search
    // evaluates a few rings over and over, in turns.
    static std::unordered_map<unsigned long long, Tabla>& Hechas() {
        static std::unordered_map<unsigned long long, Tabla> t;
        return t;
    }
    static unsigned& GeneracionHechas() {
        static unsigned g = 0;
        return g;
    }

    // The table stands for the ring of anillo from now on; it is built when
    // first asked, and kept while the ring's teachers and pupils are those it
    // was built from.
    void Preparar(int anillo) {
        sesion = anillo;
        lista = false;
    }
    // Per ring whose members' teachers are their own or reassigned ones
    // (none chosen during the run): the table found for it, while the ring
    // index and the tables stand. Its members, teachers and pupils do not
    // change, so the table is the one the members would be hashed to.
    struct DeAnillo {
        int version = -1;
        unsigned generacion = 0;
        const Tabla* celdas = nullptr;
        unsigned long long clave = 0;
    };
    static DeAnillo* Guardado(int anillo) {
        static int version = -1;
        static std::vector<signed char> fijos;
        static std::vector<DeAnillo> guardados;
        const int actual = VersionIndiceCadenas(), id = IdCadena(anillo);
        if (actual == 0 || id < 0 || id >= MaxSesiones) return nullptr;
        if (version != actual) {
            version = actual;
            fijos.assign(MaxSesiones, -1);
            guardados.assign(MaxSesiones, DeAnillo{});
        }
        if (fijos[id] < 0) {
            bool fijo = true;
            RecorrerCadena(anillo, [&](int m) {
                const RegSesion& s = ListaSesiones[m];
                fijo = !LineaValida(s) || EsReal(s.profesorReasignado) || EsReal(s.profesor);
                return !fijo;
            });
            fijos[id] = fijo ? 1 : 0;
        }
        if (!fijos[id]) return nullptr;
        DeAnillo& g = guardados[id];
        if (g.version != actual) g = DeAnillo{actual};
        return &g;
    }
    void Construir() {
        DeAnillo* guardado = Guardado(sesion);
        if (guardado && guardado->celdas && guardado->generacion == GeneracionHechas()) {
            lista = true;
            celdas = guardado->celdas;
            clave = guardado->clave;
            generacion = guardado->generacion;
            return;
        }
        Buscar();
        if (guardado) *guardado = {guardado->version, generacion, celdas, clave};
    }
    void Buscar() {
        unsigned long long h = 1469598103934665603ULL;
        RecorrerCadena(sesion, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            const int t = LineaValida(s) ? ProfesorSesion(s) : -1;
            for (long long v : {static_cast<long long>(m), static_cast<long long>(t), static_cast<long long>(s.alumnos),
                                static_cast<long long>(Inicio(s)), static_cast<long long>(Largo(s))})
                h = (h ^ static_cast<unsigned long long>(v)) * 1099511628211ULL;
        });
        lista = true;
        if (celdas && h == clave && generacion == GeneracionHechas()) return; // the same ring as last time
        clave = h;
        auto& hechas = Hechas();
        if (auto it = hechas.find(h); it != hechas.end()) {
            celdas = &it->second;
            generacion = GeneracionHechas();
            return;
        }
        if (hechas.size() >= 4096) {
            hechas.clear();
            ++GeneracionHechas();
        }
        generacion = GeneracionHechas();
        Tabla& c = hechas[h];
        RecorrerCadena(sesion, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            const int t = LineaValida(s) ? ProfesorSesion(s) : -1;
            if (t < 0) return;
            for (int k = 0; k < Largo(s); ++k)
                c.emplace_back(Clave(t, Inicio(s) + k), s.alumnos);
        });
        std::sort(c.begin(), c.end());
        size_t n = 0;
        for (size_t i = 0; i < c.size(); ++i)
            if (n > 0 && c[n - 1].first == c[i].first)
                c[n - 1].second += c[i].second;
            else
                c[n++] = c[i];
        c.resize(n);
        celdas = &c;
    }
    // The most pupils teacher t has at once while member q sits.
    int De(const RegSesion& q, int t) {
        if (!lista || generacion != GeneracionHechas()) Construir();
        int mayor = 0;
        for (int k = 0; k < Largo(q); ++k) {
            const long long c = Clave(t, Inicio(q) + k);
            auto it = std::lower_bound(celdas->begin(), celdas->end(), std::make_pair(c, INT_MIN));
            if (it != celdas->end() && it->first == c) mayor = std::max(mayor, it->second);
        }
        return mayor;
    }
};

Asientos& AsientosAnillo() {
    static Asientos a;
    return a;
}

// The table for the ring of q: the one of the ring being evaluated, else one of its own.
Asientos& AsientosPara(int q) {
    Asientos& a = AsientosAnillo();
    if (a.sesion >= 0 && EnMismaCadena(a.sesion, q)) return a;
    static Asientos propia;
    propia.Preparar(q);
    return propia;
}

// Per ring, while the ring index stands: its members ordered by column, and
// the real rooms its members have of their own. Without the index both are
// gathered by a walk each time.
struct Columnas {
    int version = -1;
    std::vector<int> inicio;                   // per ring: offset into miembros, -1 not gathered
    std::vector<std::pair<int, int>> miembros; // (columna, member), ring after ring
    std::vector<int> largo;                    // per ring
    std::vector<std::vector<int>> aulas;       // per ring: sorted real rooms of its own
    std::vector<std::pair<int, int>> propios;  // gathered by a walk
    std::vector<int> aulasPropias;
};

Columnas& ColumnasAnillo() {
    static Columnas c;
    return c;
}

// Calls f(member) for every member of the ring of s in the same column as s, s included.
template <typename F> void MismaColumna(int s, F f, const std::vector<int>** aulas = nullptr) {
    Columnas& c = ColumnasAnillo();
    const int columna = ListaSesiones[s].columna;
    const int version = VersionIndiceCadenas(), id = IdCadena(s);
    auto reunir = [&](std::vector<std::pair<int, int>>& miembros, std::vector<int>& propias) {
        RecorrerCadena(s, [&](int m) {
            const RegSesion& r = ListaSesiones[m];
            miembros.emplace_back(r.columna, m);
            if (EsReal(r.aula)) propias.push_back(r.aula);
        });
        std::stable_sort(miembros.begin(), miembros.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::sort(propias.begin(), propias.end());
        propias.erase(std::unique(propias.begin(), propias.end()), propias.end());
    };
    const std::pair<int, int>* desde;
    const std::pair<int, int>* hasta;
    if (version > 0 && id >= 0) {
        if (c.version != version) {
            c.version = version;
            c.inicio.clear();
            c.miembros.clear();
            c.largo.clear();
            c.aulas.clear();
        }
        if (id >= static_cast<int>(c.inicio.size())) {
            c.inicio.resize(id + 1, -1);
            c.largo.resize(id + 1, 0);
            c.aulas.resize(id + 1);
        }
        if (c.inicio[id] < 0) {
            c.inicio[id] = static_cast<int>(c.miembros.size());
            std::vector<std::pair<int, int>> miembros;
            reunir(miembros, c.aulas[id]);
            c.miembros.insert(c.miembros.end(), miembros.begin(), miembros.end());
            c.largo[id] = static_cast<int>(miembros.size());
        }
        desde = c.miembros.data() + c.inicio[id];
        hasta = desde + c.largo[id];
        if (aulas) *aulas = &c.aulas[id];
    } else {
        c.propios.clear();
        c.aulasPropias.clear();
        reunir(c.propios, c.aulasPropias);
        desde = c.propios.data();
        hasta = desde + c.propios.size();
        if (aulas) *aulas = &c.aulasPropias;
    }
    auto cmp = [](const std::pair<int, int>& a, int col) { return a.first < col; };
    for (auto it = std::lower_bound(desde, hasta, columna, cmp); it != hasta && it->first == columna; ++it)
        f(it->second);
}

// The member of the ring of v met first walking from v whose subject and
// group are q's, unless both are of type 'G'; -1 when none.
int MismaAsignaturaEnCadena(int v, const RegSesion& q) {
    auto vale = [&](const RegSesion& ms) {
        return LineaValida(ms) && ms.nombreAsig == q.nombreAsig && ms.grupo == q.grupo &&
               !(q.tipo == 'G' && ms.tipo == 'G');
    };
    const int version = VersionIndiceCadenas(), id = IdCadena(v);
    const int* miembros;
    int n, k;
    if (version == 0 || id < 0 || !detalle_cadenas::Indexada(v, miembros, n, k)) {
        int hallada = -1;
        RecorrerCadena(v, [&](int m) {
            if (vale(ListaSesiones[m])) hallada = m;
            return hallada >= 0;
        });
        return hallada;
    }
    if (n <= 8) { // a short ring is walked faster than it is looked up
        for (int j = k; j < n; ++j)
            if (vale(ListaSesiones[miembros[j]])) return miembros[j];
        for (int j = 0; j < k; ++j)
            if (vale(ListaSesiones[miembros[j]])) return miembros[j];
        return -1;
    }
    // A long ring: its members by (subject, group) and place, so the first met from v needs no walk.
    const auto t = AsignaturasDeCadena(v);
    auto desde = t.begin(), hasta = t.end();
    auto it = std::lower_bound(desde, hasta, std::array<int, 4>{q.nombreAsig, q.grupo, INT_MIN, INT_MIN});
    int antes = -1, despues = -1; // first qualifying at or after v's place, and before it
    for (; it != hasta && (*it)[0] == q.nombreAsig && (*it)[1] == q.grupo; ++it) {
        if (!vale(ListaSesiones[(*it)[3]])) continue;
        if ((*it)[2] >= k) {
            despues = (*it)[3];
            break;
        }
        if (antes < 0) antes = (*it)[3];
    }
    return despues >= 0 ? despues : antes;
}

// Whether the line's condition code asks for alternation (a term 'T'). Lines
// do not change during a run, so while the ring index stands it is worked
// out once per line.
bool PideAlternancia(int l) {
    auto calcular = [&] {
        const RegAsignatura* linea = PtrAsig(l);
        if (!linea) return false;
        for (int k = 0; k < TerminosCondicion; ++k)
            if (linea->condicion[4 * k] == 'T') return true;
        return false;
    };
    const int actual = VersionIndiceCadenas();
    if (actual == 0 || l < 0 || l >= MaxAsignaturas) return calcular();
    static int version = -1;
    static std::vector<signed char> pide;
    if (version != actual) {
        version = actual;
        pide.assign(MaxAsignaturas, -1);
    }
    if (pide[l] < 0) pide[l] = calcular() ? 1 : 0;
    return pide[l] != 0;
}

// The rooms a line's five room texts name, in room order, a room once per
// text that matches it: (the room, the first room with its abbreviation).
// Rooms and lines do not change during a run, so while the ring index
// stands each line's list is made once.
const std::vector<std::pair<int, int>>& AulasQueNombra(int l, const RegAsignatura& linea) {
    static int version = -1;
    static std::vector<std::vector<std::pair<int, int>>> porLinea;
    static std::vector<char> hecha;
    static std::vector<std::pair<int, int>> propia;
    auto listar = [&](std::vector<std::pair<int, int>>& v) {
        v.clear();
        for (int k = 0; k < NumAulas && k < MaxAulas; ++k) {
            const RegEntidad& aula = ListaAulas[k];
            if (aula.id == NINGUNO) continue;
            for (int p = 0; p < 5; ++p) {
                if (!CoincideComodin(AulaDeLinea(linea, p), aula.ABREV, false)) continue;
                int encontrada = k;
                for (int j = 0; j < k; ++j)
                    if (ListaAulas[j].id != NINGUNO && std::strcmp(ListaAulas[j].ABREV, aula.ABREV) == 0) {
                        encontrada = j;
                        break;
                    }
                v.emplace_back(k, encontrada);
            }
        }
    };
    const int actual = VersionIndiceCadenas();
    if (actual == 0 || l < 0 || l >= MaxAsignaturas) {
        listar(propia);
        return propia;
    }
    if (version != actual) {
        version = actual;
        porLinea.assign(MaxAsignaturas, {});
        hecha.assign(MaxAsignaturas, 0);
    }
    if (!hecha[l]) {
        listar(porLinea[l]);
        hecha[l] = 1;
    }
    return porLinea[l];
}

} // namespace

int LargoLista(const int* lista) {
    int n = 0;
    while (n < LargoDesplazar && lista[n] != -1)
        ++n;
    return n;
}

int AnadirCadenaLista(int* lista, int sesion) {
    int s = PrimeraIndexada(sesion);
    if (s < 0) return 0;
    bool listada = false;
    if (const int id = IdCadena(s); id >= 0) {
        for (int i = 0; i < 20 && !listada; ++i)
            listada = lista[i] >= 0 && IdCadena(lista[i]) == id;
    } else {
        RecorrerCadena(s, [&](int m) {
            for (int i = 0; i < 20 && !listada; ++i)
                listada = lista[i] == m;
            return listada;
        });
    }
    if (listada) return 0;
    for (int i = 0; i < LargoDesplazar; ++i)
        if (lista[i] == -1) {
            lista[i] = s;
            return 1;
        }
    return 0;
}

namespace {

// AnadirCadenaLista for a candidate's list of rings to displace, which the
// rules below fill from empty and nothing else writes: its rings stand from
// the start without a gap, so the scan stops at the first free entry.
int AnadirAnillo(int* lista, int sesion) {
    const int s = PrimeraIndexada(sesion);
    if (s < 0) return 0;
    const int id = IdCadena(s);
    if (id < 0) return AnadirCadenaLista(lista, sesion);
    int n = 0;
    for (; n < LargoDesplazar && lista[n] != -1; ++n)
        if (n < 20 && lista[n] >= 0 && IdCadena(lista[n]) == id) return 0;
    if (n == LargoDesplazar) return 0;
    lista[n] = s;
    return 1;
}

// The room a placed session of the line has chosen (the first met), -1 when none.
int AulaDeLaLineaColocada(int linea) {
    int aula = -1;
    RecorrerLinea(linea, [&](int i) {
        const RegSesion& s = ListaSesiones[i];
        if (s.posicion >= 0 && EsReal(s.aulaElegida) && s.aulaElegida < NumUsoAulas) aula = s.aulaElegida;
        return aula >= 0;
    });
    return aula;
}

// The week's cells of a room's first layer that hold a session.
int UsoSemana(int r) {
    const int* oc = ListaAulas[r].ocupacion;
    const int celdas = FranjasSemana();
    int n = 0;
    for (int k = 0; k < celdas; ++k)
        n += oc[k] >= 0;
    return n;
}

} // namespace

int ContarUsoAulas(int qi) {
    const RegSesion& q = ListaSesiones[qi];
    if (q.aula != VARIOS || !UsoAulas) return 0;
    if (const int aula = AulaDeLaLineaColocada(q.linea); aula >= 0) {
        UsoAulas[aula].uso = 0;
        return 1;
    }
    for (int r = 0; r < NumAulas && r < NumUsoAulas; ++r)
        if (ListaAulas[r].id != NINGUNO) UsoAulas[r].uso = UsoSemana(r);
    return 1;
}

int ListarAulasCandidatas(int si, int posicion, int longitud, int* lista, int modo) {
    for (int i = 0; i < MaxAulasCandidatas; ++i)
        lista[i] = -1;
    int* alumnos = AlumnosVacios(true);
    const RegSesion& s = ListaSesiones[si];
    if (s.aula != VARIOS) return 0;
    const RegAsignatura* linea = PtrAsig(s.linea);

    // T: the teacher of the last member with one, walking from the member after s round to s.
    int T = -1, propio = -1;
    RecorrerCadena(si, [&](int m) {
        const RegSesion& r = ListaSesiones[m];
        if (!LineaValida(r)) return;
        int t = ProfesorSesion(r);
        if (t >= 0 && t < NumAlumnos()) {
            SumarAlumnos(alumnos, t, r.alumnos);
            (m == si ? propio : T) = t;
        }
    });
    if (propio >= 0) T = propio;
    const int asientos = T >= 0 ? AsientosPara(si).De(s, T) : 0;
    auto cabe = [&](int aula) { return T < 0 || asientos <= ListaAulas[aula].MAXALUM; };

    int n = 0;
    RecorrerLinea(s.linea, [&](int i) {
        const RegSesion& r = ListaSesiones[i];
        if (!EsReal(r.aulaElegida) || r.posicion < 0) return false;
        if (r.aulaElegida < MaxAulas && cabe(r.aulaElegida)) lista[n++] = r.aulaElegida;
        return true;
    });
    if (linea)
        for (const auto& [k, encontrada] : AulasQueNombra(s.linea, *linea)) {
            const RegEntidad& aula = ListaAulas[k];
            if (modo == 1 && T >= 0 && aula.MAXALUM >= 1 && !cabe(k)) continue;
            if (n < MaxAulasCandidatas) lista[n++] = encontrada;
        }
    int resultado = n;

    // The teacher of a member for the clean-up: profesor, else profesorElegido, when in use.
    auto profesorDe = [](const RegSesion& r) {
        int t = EsReal(r.profesor) ? r.profesor : r.profesorElegido;
        return (EsReal(t) && t < MaxProfesores && ListaProfesores[t].id != NINGUNO) ? t : -1;
    };
    int ts = profesorDe(s);
    // Rooms another member of the ring holds at the same time with another
    // teacher, or has as its own room.
    static std::vector<unsigned> fuera(MaxAulas, 0);
    static unsigned sello = 0;
    if (++sello == 0) {
        std::fill(fuera.begin(), fuera.end(), 0u);
        sello = 1;
    }
    const std::vector<int>* propias = nullptr;
    MismaColumna(
        si,
        [&](int m) {
            if (m == si) return;
            const RegSesion& r = ListaSesiones[m];
            for (int v : {r.aulaElegida, r.aulaReasignada}) {
                if (v < 0 || v >= MaxAulas) continue;
                int tr = profesorDe(r);
                if (ts < 0 || tr < 0 || tr != ts) fuera[v] = sello;
            }
        },
        &propias);
    for (int v : *propias)
        if (v < MaxAulas) fuera[v] = sello;
    for (int i = 0; i < n; ++i) {
        int v = lista[i];
        if (v < 0) continue;
        if (i > 0 && v == lista[0]) {
            lista[i] = -1;
            continue;
        }
        if (fuera[v] == sello) {
            lista[i] = -1;
            continue;
        }
        const RegEntidad& aula = ListaAulas[v];
        int cap = CapacidadEnInicio(aula, posicion, s.duracion);
        for (int x = posicion; x < posicion + longitud && x < FranjasPorMarco; ++x) {
            bool libre = false;
            for (int capa = 0; capa < cap && capa < CapasAula && !libre; ++capa)
                libre = aula.ocupacion[capa * FranjasPorMarco + x] < 0;
            if (!libre) {
                lista[i] = -1;
                break;
            }
        }
    }
    return resultado;
}

namespace {

// The refusal of a candidate: a member of several rooms forgets the room it was given.
int Rechazar(int sesion) {
    if (!ModoCombinaciones)
        RecorrerCadena(sesion, [](int r) {
            RegSesion& s = ListaSesiones[r];
            if (LineaValida(s)) s.aulaElegida = NINGUNO;
        });
    return CANDIDATO_RECHAZADO;
}

} // namespace

int EvaluarCandidato(const ContextoBusqueda& ctx, int sesion, int posicion, int* desplazar) {
    if (posicion == -1) return CANDIDATO_RECHAZADO;
    return EvaluarCandidato(ctx, sesion, posicion, desplazar, MarcasAnillo(sesion, posicion, ctx.niveles.prefer));
}

int EvaluarCandidato(const ContextoBusqueda& ctx, int sesion, int posicion, int* desplazar, int marcas) {
    const int alter = ctx.niveles.alter, prefer = ctx.niveles.prefer;
    if (posicion == -1) return CANDIDATO_RECHAZADO;
    for (int i = 0; i < LargoDesplazar; ++i)
        desplazar[i] = -1;
    // Known only for rings whose members choose no teacher or room, whose
    // evaluation leaves nothing behind but its answer: a member the marks
    // refuse refuses the ring, whatever comes before it.
    if (marcas == 1) return Rechazar(sesion);
    VaciarProfesoresDeAula();

    if (ModoPoner == 1) {
        // The same teacher in the same block uses the same room: a member of
        // several rooms takes the room of the last member (in ring order)
        // with a room of its own, the same block offset and the same teacher.
        // Keys (offset, teacher) of those members, 0 by own teacher and 1 by
        // chosen teacher, with their order and room, sorted for look-up.
        static std::vector<std::array<long long, 3>> salas;
        salas.clear();
        int orden = 0;
        bool variasAulas = false; // only members of several rooms take a room from the keys
        RecorrerCadena(sesion, [&](int q) {
            const RegSesion& s = ListaSesiones[q];
            ++orden;
            variasAulas |= LineaValida(s) && s.aula == VARIOS;
            if (!LineaValida(s) || !EsReal(s.aula)) return;
            int t = EsReal(s.profesor) ? s.profesor : (EsReal(s.profesorElegido) ? s.profesorElegido : -1);
            if (t < 0) return;
            if (UsoAulas && s.aula < NumUsoAulas) ProfesorDeAula(s.aula, t);
            const long long d = static_cast<long long>(s.desplazamiento) * 4 * VARIOS;
            if (EsReal(s.profesor)) salas.push_back({d + 2LL * s.profesor, orden, s.aula});
            if (EsReal(s.profesorElegido)) salas.push_back({d + 2LL * s.profesorElegido + 1, orden, s.aula});
        });
        if (variasAulas && !salas.empty()) {
            std::sort(salas.begin(), salas.end());
            // The last entry of a key: the room of the latest member.
            auto ultima = [&](long long clave, long long& ord, long long& aula) {
                auto it = std::lower_bound(salas.begin(), salas.end(), std::array<long long, 3>{clave + 1, 0, 0});
                if (it == salas.begin() || (it - 1)->at(0) != clave) return;
                if ((it - 1)->at(1) > ord) {
                    ord = (it - 1)->at(1);
                    aula = (it - 1)->at(2);
                }
            };
            RecorrerCadena(sesion, [&](int r) {
                RegSesion& o = ListaSesiones[r];
                if (!LineaValida(o) || o.aula != VARIOS) return;
                const long long d = static_cast<long long>(o.desplazamiento) * 4 * VARIOS;
                long long ord = -1, aula = -1;
                if (EsReal(o.profesor)) ultima(d + 2LL * o.profesor, ord, aula);
                if (EsReal(o.profesorElegido)) ultima(d + 2LL * o.profesorElegido + 1, ord, aula);
                if (ord >= 0) o.aulaElegida = static_cast<int>(aula);
            });
        }

        int* alumnos = AlumnosVacios(false);
        RecorrerCadena(sesion, [&](int q) {
            const RegSesion& s = ListaSesiones[q];
            int t = LineaValida(s) ? ProfesorSesion(s) : -1;
            if (t >= 0 && t < NumAlumnos()) SumarAlumnos(alumnos, t, s.alumnos);
        });
    }

    AsientosAnillo().Preparar(sesion);
    Asientos& asientos = AsientosAnillo();
    // The table serves the room choice of this evaluation only.
    struct Olvidar {
        ~Olvidar() { AsientosAnillo().sesion = -1; }
    } olvidar;

    bool rechazado = false;
    RecorrerCadena(sesion, [&](int q) {
        const RegSesion& s = ListaSesiones[q];
        if (LineaValida(s)) {
            // At level 0 only a line that asks for alternation can fail it.
            if ((alter != 0 || PideAlternancia(s.linea)) && CompruebaAlternancia(s, posicion, alter) < alter)
                rechazado = true;
            if (!rechazado) {
                int r = EvaluarPosicion(ctx, q, posicion, desplazar);
                if (r == EP_REPETIDA || r >= 20) rechazado = true;
            }
            if (!rechazado && ComprobarPonderacion(s, posicion, ctx.niveles.ponder) == 0) rechazado = true;
            if (!rechazado && ComprobarContiguidad(s, posicion, ctx.niveles.contig) == 0) rechazado = true;
            if (!rechazado && (marcas == 0 ? ComprobarCondicionesPreferencias(s, posicion, prefer)
                                           : ComprobarPreferencias(s, posicion, prefer)) == 0)
                rechazado = true;
            if (!rechazado && ComprobarMinimoSesiones(-1, &s, posicion, ctx.niveles.minSes) == 0) rechazado = true;
            if (!rechazado) {
                int aula = AulaSesion(s), t = ProfesorSesion(s);
                if (aula >= 0 && t >= 0 && ListaAulas[aula].MAXALUM > 0 && asientos.De(s, t) > ListaAulas[aula].MAXALUM)
                    rechazado = true;
            }
        }
        return rechazado;
    });

    if (rechazado) return Rechazar(sesion);
    return LargoLista(desplazar);
}

namespace {

// A period's place in its day; the division only for one outside the day
// that starts at inicioDia.
inline int EnElDia(int posicion, int inicioDia, int medias) {
    return posicion >= inicioDia && posicion < inicioDia + medias ? posicion - inicioDia : posicion % medias;
}

// SuperponeSesion for the occupation test's inner loop, without the calls;
// h is the evaluated period's place in its day.
inline bool Superpone(const RegSesion& q, int otra, int h, int inicioDia) {
    if (otra < 0 || otra >= MaxSesiones || nHoras <= 0) return false;
    const RegSesion& o = ListaSesiones[otra];
    const int k = EnElDia(o.posicion, inicioDia, 2 * nHoras);
    if (!usarBandas || q.marco == o.marco) return h == k;
    return SuperponenFranjas(q.marco, h, o.marco, k);
}

// The grid of the first real of three entity fields whose first layer holds
// a session at p; null when none does.
int* GridConSesion(RegEntidad* lista, int cap, int a, int b, int c, int p) {
    for (int v : {a, b, c}) {
        if (!EsReal(v) || v >= cap) continue;
        int* oc = lista[v].ocupacion;
        return oc[p] >= 0 ? oc : nullptr;
    }
    return nullptr;
}

// Whether the ring of v is in the displacement list already.
bool Listada(const int* desplazar, int v) {
    for (int i = 0; i < LargoDesplazar && desplazar[i] >= 0; ++i)
        if (EnMismaCadena(desplazar[i], v)) return true;
    return false;
}

// Room rule A: one time frame.
int ReglaAulaA(const RegEntidad& aula, int p, int p0, int ext, int* desplazar) {
    int cap = CapacidadAula(aula.CUAD, p0, ext);
    if (cap > CapasAula) cap = CapasAula;
    int fijas = 0, ocupadas = 0;
    int mejor = -1, mejorTam = 0, primeraLibre = -1;
    for (int capa = 0; capa < cap; ++capa) {
        int v = aula.ocupacion[capa * FranjasPorMarco + p];
        // A layer whose ring the list already lifts is free once the list is displaced.
        if (v < 0 || (cap > 1 && Listada(desplazar, v))) continue;
        ++ocupadas;
        const RegSesion& s = ListaSesiones[v];
        if (FijaOEnBusqueda(s)) {
            ++fijas;
            continue;
        }
        const int tam = LargoCadena(v);
        if (primeraLibre < 0) primeraLibre = v;
        if (tam <= 4 && (mejor < 0 || tam < mejorTam)) {
            mejor = v;
            mejorTam = tam;
        }
    }
    if (fijas == cap) return EP_FIJA;
    if (ocupadas == cap) AnadirAnillo(desplazar, mejor >= 0 ? mejor : primeraLibre);
    return 0;
}

// Room rule B: two time frames.
int ReglaAulaB(int qi, const RegEntidad& aula, int p, int p0, int ext, int inicioDia, int* desplazar) {
    int cap = CapacidadAula(aula.CUAD, p0, ext);
    int u = Unidad();
    int encontradas[100];
    int n = 0;
    for (int k = 0; k < MediasDia() && n < 100; k += u)
        for (int capa = 0; capa < CapasAula && n < 100; ++capa) {
            int v = aula.ocupacion[capa * FranjasPorMarco + inicioDia + k];
            if (v >= 0 && SuperponeSesion(qi, v, p)) encontradas[n++] = v;
        }
    if (n < cap) return 0;
    for (int i = 0; i < n; ++i)
        if (FijaOEnBusqueda(ListaSesiones[encontradas[i]])) return EP_FIJA;
    int anadidas = 0;
    for (int i = 0; i < n; ++i) {
        anadidas += AnadirAnillo(desplazar, encontradas[i]);
        if (anadidas > 1 && anadidas >= cap - 1) break;
    }
    return 0;
}

// Room rule C: choose a room for a session of several rooms.
int ElegirAula(int qi, int p0, int ext, int prefer) {
    RegSesion& q = ListaSesiones[qi];
    int nAulas = NumAulas < MaxAulas ? NumAulas : MaxAulas;
    // Every room starts without seats and use (30000), then ContarUsoAulas:
    // only the rooms kept in the list below are read, so only they are
    // prepared, and the week's use is counted only for them.
    int aulaDeLaLinea = -1;
    bool contarUso = false;
    if (UsoAulas && q.aula == VARIOS) {
        aulaDeLaLinea = AulaDeLaLineaColocada(q.linea);
        if (aulaDeLaLinea >= 0)
            UsoAulas[aulaDeLaLinea].uso = 0;
        else
            contarUso = true;
    }
    static std::vector<int> conPlazas; // rooms given seats below
    conPlazas.clear();
    int lista[MaxAulasCandidatas];
    // Entries past the count are empty.
    const int candidatas = std::clamp(ListarAulasCandidatas(qi, p0, ext, lista, 1), 0, MaxAulasCandidatas);
    for (int i = 0; i < candidatas; ++i) {
        int c = lista[i];
        if (c < 0) continue;
        const RegEntidad& aula = ListaAulas[c];
        int cap = CapacidadAula(aula.CUAD, p0, q.duracion);
        if (cap > CapasAula) cap = CapasAula;
        bool fuera = false;
        for (int o = 0; o < ext && !fuera; ++o) {
            int x = p0 + o;
            bool libre = false;
            for (int capa = 0; capa < cap && !libre; ++capa)
                libre = aula.ocupacion[capa * FranjasPorMarco + x] < 0;
            if (!libre) fuera = true;
        }
        for (int o = 0; o < ext && !fuera; ++o) {
            char m = aula.CUAD[p0 + o];
            if (prefer != 0 ? m >= 'p' : m > 'p') fuera = true;
        }
        if (fuera) {
            lista[i] = -1;
            continue;
        }
        if (!UsoAulas || c >= NumUsoAulas) continue;
        if (c < nAulas) UsoAulas[c].plazas = UsoAulas[c].uso = 30000;
        if (c == aulaDeLaLinea)
            UsoAulas[c].uso = 0;
        else if (contarUso && c < NumAulas && aula.id != NINGUNO)
            UsoAulas[c].uso = UsoSemana(c);
        if (UsoAulas[c].profesor == NINGUNO) {
            UsoAulas[c].plazas = (aula.MAXALUM == 0 || !EsReal(q.profesor) || q.profesor >= NumAlumnos())
                                     ? NINGUNO
                                     : aula.MAXALUM - AsientosPara(qi).De(q, q.profesor);
            conPlazas.push_back(c);
        }
    }
    // The best room in room order; no room outside the list has seats.
    std::sort(conPlazas.begin(), conPlazas.end());
    conPlazas.erase(std::unique(conPlazas.begin(), conPlazas.end()), conPlazas.end());
    int elegida = -1;
    int mejorPlazas = 29999, mejorUso = 30000;
    for (int r : conPlazas) {
        if (r >= nAulas || ListaAulas[r].id == NINGUNO) continue;
        const RegUsoAula& u = UsoAulas[r];
        if (u.plazas < 0 || u.plazas > 29999) continue;
        if (u.plazas <= mejorPlazas && u.uso <= mejorUso) {
            elegida = r;
            mejorPlazas = u.plazas;
            mejorUso = u.uso;
        }
    }
    const RegAsignatura* linea = PtrAsig(q.linea);
    int textos = 0;
    if (linea)
        for (const char* a : {linea->AULA0, linea->AULA1, linea->AULA2, linea->AULA3, linea->AULA4})
            textos += a[0] != 0;
    for (int i = 0; i < candidatas; ++i) {
        int c = lista[i];
        if (c < 0 || ListaAulas[c].id == NINGUNO) continue;
        int uso = (UsoAulas && c < NumUsoAulas) ? UsoAulas[c].uso : 30000;
        if (textos >= 2 || uso <= mejorUso) {
            elegida = c;
            break;
        }
    }
    if (elegida < 0) return EP_SIN_AULA;
    int t = EsReal(q.profesor) ? q.profesor : q.profesorElegido;
    if (UsoAulas && elegida < NumUsoAulas) ProfesorDeAula(elegida, t);
    q.aulaElegida = elegida;
    // The members taught by the same teacher at the same time take the same room.
    if (EsReal(t))
        MismaColumna(qi, [&](int m) {
            RegSesion& r = ListaSesiones[m];
            if (m != qi && LineaValida(r) && (r.profesor == t || r.profesorElegido == t)) r.aulaElegida = elegida;
        });
    return 0;
}

// What the rules of EvaluarPosicion read of the evaluated session and where
// its span falls, and what the earlier rules leave for the later ones.
struct TramoEvaluado {
    RegSesion& q;
    int qi;
    const RegAsignatura* linea;
    int u, D, inicioDia;
    int p0;   // the session's first half period
    int diaS; // its day
    int h;    // its place in the day
    int ext;  // its span
    // The interval of the day holding h (the whole day unless the cuts are filled from the left).
    bool cortesValidos = true;
    int intIni = 0, intFin = 0;
    int liberadas = 0; // cells of the teacher's day the listed rings free
};

// 1. An equivalent ring already there: EP_REPETIDA.
int ReglaRepetida(TramoEvaluado& t) {
    RegSesion& q = t.q;
    const int qi = t.qi, p0 = t.p0;
    if (q.tipo != 'G') {
        int* base = nullptr;
        if (!EsReal(q.grupoReasignado) && EsReal(q.grupo))
            base = OcupGrupo(q.grupo);
        else if (!EsReal(q.profesorReasignado) && EsReal(q.profesor))
            base = OcupProfesor(q.profesor);
        else if (!EsReal(q.aulaReasignada) && EsReal(q.aula))
            base = OcupAula(q.aula);
        if (base) {
            int* gg = nullptr;
            if (EsReal(q.grupoReasignado) && OcupGrupo(q.grupoReasignado)[p0] >= 0)
                gg = OcupGrupo(q.grupoReasignado);
            else if (EsReal(q.grupo) && OcupGrupo(q.grupo)[p0] >= 0)
                gg = OcupGrupo(q.grupo);
            else
                gg = base;
            int* gt =
                GridConSesion(ListaProfesores, MaxProfesores, q.profesorReasignado, q.profesor, q.profesorElegido, p0);
            if (!gt) gt = gg;
            int* ga = GridConSesion(ListaAulas, MaxAulas, q.aulaReasignada, q.aula, q.aulaElegida, p0);
            if (!ga) ga = gt;
            // A grid read once: the three are often the same. A ring of more
            // sessions than the one standing there is no copy of it: a line's
            // double period is not refused on the cell of the line's single one.
            for (int* g : {gg, gt != gg ? gt : nullptr, ga != gg && ga != gt ? ga : nullptr})
                for (int capa = 0; g && capa < 2; ++capa) {
                    int r = g[capa * FranjasPorMarco + p0];
                    if (r >= 0 && ListaSesiones[r].parte == q.parte && CadenasMismaForma(qi, r) &&
                        LargoCadena(qi) <= LargoCadena(r))
                        return EP_REPETIDA;
                }
        }
    }
    return 0;
}

// 3. Breaks, when the cuts are filled from the left: a span across one does not fit.
int ReglaCortes(TramoEvaluado& t) {
    const int D = t.D, h = t.h, ext = t.ext;
    int c[7];
    int k = 0;
    // Without breaks the day is one interval and nothing is cut.
    const bool sinCortes = (Corte1 | Corte2 | Corte3 | Corte4 | Corte5 | Corte6) == 0;
    if (!sinCortes) CortesMedias(c);
    t.cortesValidos = sinCortes || CortesDesdeIzquierda(k);
    if (t.cortesValidos && !sinCortes) {
        int masLargo = 0, prev = 0;
        for (int i = 1; i <= k + 1; ++i) {
            int fin = i <= k ? c[i] : D;
            if (fin - prev > masLargo) masLargo = fin - prev;
            if (h >= prev && h < fin) {
                t.intIni = prev;
                t.intFin = fin;
            }
            prev = fin;
        }
        if (ext <= masLargo)
            for (int i = 1; i <= 6; ++i)
                if (h < c[i] && c[i] < h + ext) return EP_NO_CABE;
    }
    return 0;
}

// 4. A change of building only at a break.
int ReglaEdificio(TramoEvaluado& t, int* desplazar) {
    RegSesion& q = t.q;
    const RegAsignatura* linea = t.linea;
    const int u = t.u, D = t.D, diaS = t.diaS;
    if (CambioEdifCortes && linea && linea->EDIFICIO != 0 && !EsReal(q.profesorReasignado) && EsReal(q.profesor) &&
        t.cortesValidos) {
        const int* oc = OcupProfesor(q.profesor);
        for (int x = t.intIni; x < t.intFin; x += u) {
            int r = oc[diaS * D + x];
            if (r < 0) continue;
            const RegSesion& rs = ListaSesiones[r];
            if (rs.profesor == q.profesor && rs.edificio != 0 && rs.edificio != linea->EDIFICIO) {
                if (FijaOEnBusqueda(rs)) return EP_FIJA;
                AnadirAnillo(desplazar, r);
            }
        }
    }
    return 0;
}

// 5. The same subject twice on a day.
int ReglaMismaAsignatura(TramoEvaluado& t, int* desplazar) {
    RegSesion& q = t.q;
    const int u = t.u, D = t.D, inicioDia = t.inicioDia;
    if (q.tipo != 'B') {
        const int* g =
            EsReal(q.grupoReasignado) ? OcupGrupo(q.grupoReasignado) : (EsReal(q.grupo) ? OcupGrupo(q.grupo) : nullptr);
        // A session over several periods is met in each: asked once.
        int leida = -1;
        for (int x = 0; g && x < D; x += u)
            for (int capa = 0; capa < 2; ++capa) {
                const int v = g[capa * FranjasPorMarco + inicioDia + x];
                if (v < 0 || v == leida) continue;
                leida = v;
                const int m = MismaAsignaturaEnCadena(v, q);
                if (m < 0) continue;
                if (FijaOEnBusqueda(ListaSesiones[m])) return EP_FIJA;
                AnadirAnillo(desplazar, v);
                g = nullptr;
                break;
            }
    }
    return 0;
}

// 6. Occupation of the group, the teacher and the room over the span.
int ReglaOcupacion(TramoEvaluado& t, int prefer, int* desplazar) {
    RegSesion& q = t.q;
    const int qi = t.qi, u = t.u, D = t.D, inicioDia = t.inicioDia, p0 = t.p0, ext = t.ext;
    // The group's and the teacher's grids the rule reads: the reassigned
    // entity, else the line's own (for the teacher, else the chosen one of a
    // line of several). Nothing the rule does changes them.
    int* const grupo =
        EsReal(q.grupoReasignado) ? OcupGrupo(q.grupoReasignado) : (EsReal(q.grupo) ? OcupGrupo(q.grupo) : nullptr);
    int* const profesor =
        EsReal(q.profesorReasignado)
            ? OcupProfesor(q.profesorReasignado)
            : (EsReal(q.profesor)
                   ? OcupProfesor(q.profesor)
                   : (q.profesor == VARIOS && EsReal(q.profesorElegido) ? OcupProfesor(q.profesorElegido) : nullptr));
    for (int p = p0; p < p0 + ext; p += u) {
        for (int capa = 0; grupo && capa < 2; ++capa) {
            const int v = Capa(grupo, capa)[p];
            if (v < 0) continue;
            if (FijaOEnBusqueda(ListaSesiones[v])) return EP_FIJA;
            AnadirAnillo(desplazar, v);
        }
        // A teacher's session at the same time starts at p (the frames
        // aside), so it lies in no cell before p; a member still to be given
        // a teacher reads the day from its start, as the incidence comes first.
        const int desde = usarBandas || q.profesor == VARIOS ? 0 : (p - inicioDia + u - 1) / u * u;
        const int hp = nHoras > 0 ? EnElDia(p, inicioDia, 2 * nHoras) : 0;
        for (int kk = std::max(desde, 0); kk < D; kk += u) {
            int x = inicioDia + kk;
            for (int capa = 0; profesor && capa < 2; ++capa) {
                const int r = Capa(profesor, capa)[x];
                if (r < 0 || !Superpone(q, r, hp, inicioDia)) continue;
                const RegSesion& rs = ListaSesiones[r];
                if (FijaOEnBusqueda(rs)) return EP_FIJA;
                if (AnadirAnillo(desplazar, r) && rs.tipo != 'G') t.liberadas += rs.duracion;
            }
            if (q.profesor == VARIOS && q.profesorElegido == NINGUNO && p == p0 + ext - u) {
                EscribirIncidenciaSinProfesor(q);
                return EP_SIN_PROFESOR;
            }
        }
        int aula = -1;
        if (EsReal(q.aulaReasignada))
            aula = q.aulaReasignada;
        else if (EsReal(q.aula))
            aula = q.aula;
        else if (q.aula == VARIOS && EsReal(q.aulaElegida))
            aula = q.aulaElegida;
        if (aula >= 0 && aula < MaxAulas) {
            int r = usarBandas ? ReglaAulaB(qi, ListaAulas[aula], p, p0, ext, inicioDia, desplazar)
                               : ReglaAulaA(ListaAulas[aula], p, p0, ext, desplazar);
            if (r) return r;
        } else if (q.aula == VARIOS && q.aulaElegida == NINGUNO && p == p0 + ext - u) {
            if (int r = ElegirAula(qi, p0, ext, prefer)) return r;
        }
    }
    return 0;
}

// 7. The teacher's maximum periods per day.
int ReglaMaximoDia(TramoEvaluado& tramo, int* desplazar) {
    RegSesion& q = tramo.q;
    const int D = tramo.D, inicioDia = tramo.inicioDia, ext = tramo.ext;
    int tp = EsReal(q.profesor) ? q.profesor : (EsReal(q.profesorElegido) ? q.profesorElegido : -1);
    if (tp >= 0 && tp < MaxProfesores) {
        const RegEntidad& t = ListaProfesores[tp];
        // The taken cells bound the count: below the limit, no session need be read.
        int tomadas = 0;
        for (int capa = 0; capa < NumMarcos; ++capa)
            for (int x = 0; x < D; ++x)
                tomadas += t.ocupacion[capa * FranjasPorMarco + inicioDia + x] >= 0;
        // The day's cells that stay taken: those of the rings already listed
        // are freed by the displacement, so they do not count against the limit.
        int cuenta = 0, quedan = 0;
        if (q.tipo != 'G' && 2 * t.MAXHDIA < tomadas + ext)
            for (int capa = 0; capa < NumMarcos; ++capa)
                for (int x = 0; x < D; ++x) {
                    int v = t.ocupacion[capa * FranjasPorMarco + inicioDia + x];
                    if (v < 0 || ListaSesiones[v].tipo == 'G') continue;
                    ++cuenta;
                    quedan += !Listada(desplazar, v);
                }
        if (q.tipo != 'G' && 2 * t.MAXHDIA < quedan + ext) {
            for (int x = 0; x < D; ++x)
                for (int capa = 0; capa < NumMarcos; ++capa) {
                    int v = t.ocupacion[capa * FranjasPorMarco + inicioDia + x];
                    if (v < 0) continue;
                    const RegSesion& rs = ListaSesiones[v];
                    if (FijaOEnBusqueda(rs) || rs.tipo == 'G') continue;
                    ++tramo.liberadas;
                    AnadirAnillo(desplazar, v);
                }
            if (2 * t.MAXHDIA < cuenta + ext - tramo.liberadas) return EP_MAX_DIA;
        }
    }
    return 0;
}

} // namespace

int EvaluarPosicion(const ContextoBusqueda& ctx, int qi, int posicion, int* desplazar) {
    RegSesion& q = ListaSesiones[qi];
    const int u = Unidad(), D = MediasDia();
    const int dia0 = posicion / D;
    const int p0 = posicion + (q.desplazamiento + q.parte) * u;
    TramoEvaluado t{q, qi, PtrAsig(q.linea), u, D, dia0 * D, p0, p0 / D, p0 % D, ExtensionSesion(q)};
    t.intFin = D;
    if (p0 < 0 || p0 >= FranjasSemana()) return EP_NO_CABE;
    if (int r = ReglaRepetida(t)) return r;
    // 2. Fit in the day.
    if (t.h + t.ext > D || t.diaS > dia0) return EP_NO_CABE;
    if (int r = ReglaCortes(t)) return r;
    if (int r = ReglaEdificio(t, desplazar)) return r;
    if (int r = ReglaMismaAsignatura(t, desplazar)) return r;
    if (int r = ReglaOcupacion(t, ctx.niveles.prefer, desplazar)) return r;
    if (int r = ReglaMaximoDia(t, desplazar)) return r;
    return LargoLista(desplazar);
}
