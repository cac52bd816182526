#include "engine/condiciones.h"

#include "checks/numerar.h"
#include "engine/estadogeneracion.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/cuadros.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------
// Working grids

namespace {

struct CacheCuadros {
    int epoca = 1;
    bool activo = false;
    bool Vigente(int epocaGuardada) const { return activo && epocaGuardada == epoca; }
    // Sized to the lines and entities asked for, not to the model's capacity:
    // a small school touches a few pages, a larger one adds blocks (kept from
    // run to run). Blocks never move, so a grid handed out stays where it is;
    // epoch 0 is never current, so a new entry is not valid.
    struct Cuadros {
        static constexpr int PorBloque = 64;
        struct Bloque {
            int epocas[PorBloque] = {};
            char cuadros[PorBloque][LargoCuadro] = {};
        };
        std::vector<std::unique_ptr<Bloque>> bloques;
        char* Cuadro(int i, int*& epocaCuadro) {
            const size_t b = static_cast<size_t>(i) / PorBloque;
            if (b >= bloques.size()) bloques.resize(b + 1);
            if (!bloques[b]) bloques[b] = std::make_unique<Bloque>();
            epocaCuadro = &bloques[b]->epocas[i % PorBloque];
            return bloques[b]->cuadros[i % PorBloque];
        }
    };
    Cuadros linea, pos, entidad[3];
};

CacheCuadros& Cache() {
    static CacheCuadros c;
    return c;
}

void CuadroVacio(char* c) {
    std::memset(c, '.', FranjasPorMarco);
    c[FranjasPorMarco] = 0;
}

const char kVacio[LargoCuadro] = {};

} // namespace

void InvalidarCuadrosMotor() {
    ++Cache().epoca;
}
void ActivarCuadrosMotor(bool activo) {
    Cache().activo = activo;
}
int EpocaCuadrosMotor() {
    return Cache().activo ? Cache().epoca : -1;
}

namespace {
struct IndiceLineas {
    int epoca = 0, ultima = -1;
    std::vector<int> inicio; // MaxAsignaturas + 1 bounds into orden
    std::vector<int> orden;
};
IndiceLineas& IndiceDeLineas() {
    static IndiceLineas i;
    return i;
}
} // namespace

const int* SesionesDeLinea(int linea, int& n) {
    n = 0;
    auto& c = Cache();
    if (!c.activo || linea < 0 || linea >= MaxAsignaturas) return nullptr;
    auto& ix = IndiceDeLineas();
    // Sessions rebuilt within a run (a second preparation) show in their count.
    if (ix.epoca != c.epoca || ix.ultima != UltimaSesion) {
        // Counting sort of the sessions by line; stable, so each line's list ascends.
        ix.inicio.assign(MaxAsignaturas + 1, 0);
        for (int i = 0; i <= UltimaSesion; ++i) {
            int l = ListaSesiones[i].linea;
            if (l >= 0 && l < MaxAsignaturas) ++ix.inicio[l + 1];
        }
        for (int l = 0; l < MaxAsignaturas; ++l)
            ix.inicio[l + 1] += ix.inicio[l];
        ix.orden.assign(ix.inicio[MaxAsignaturas], 0);
        std::vector<int> pos(ix.inicio.begin(), ix.inicio.end() - 1);
        for (int i = 0; i <= UltimaSesion; ++i) {
            int l = ListaSesiones[i].linea;
            if (l >= 0 && l < MaxAsignaturas) ix.orden[pos[l]++] = i;
        }
        ix.epoca = c.epoca;
        ix.ultima = UltimaSesion;
    }
    n = ix.inicio[linea + 1] - ix.inicio[linea];
    return ix.orden.data() + ix.inicio[linea];
}

const char* CuadroLineaMotor(int linea) {
    RegAsignatura* a = PtrAsig(linea);
    if (!a) return nullptr;
    auto& c = Cache();
    int* epoca = nullptr;
    char* g = c.linea.Cuadro(linea, epoca);
    if (!c.Vigente(*epoca)) {
        std::memcpy(g, a->CUAD, FranjasPorMarco);
        g[FranjasPorMarco] = 0;
        AplicarCondicion(g, a->condicion, 0);
        *epoca = c.epoca;
    }
    return g;
}

const char* CuadroPosicionesMotor(int linea) {
    RegAsignatura* a = PtrAsig(linea);
    if (!a) return nullptr;
    auto& c = Cache();
    int* epoca = nullptr;
    char* g = c.pos.Cuadro(linea, epoca);
    if (!c.Vigente(*epoca)) {
        CuadroVacio(g);
        ComponerCuadroAsig(*a, g, 0);
        ComponerCuadroAsig(*a, g, 1);
        *epoca = c.epoca;
    }
    return g;
}

const char* CuadroEntidadMotor(int tipo, int indice) {
    RegEntidad* lista = tipo == 1 ? ListaGrupos : (tipo == 2 ? ListaProfesores : ListaAulas);
    int cap = tipo == 1 ? MaxGrupos : (tipo == 2 ? MaxProfesores : MaxAulas);
    if (!lista || indice < 0 || indice >= cap) return nullptr;
    auto& c = Cache();
    int* epoca = nullptr;
    char* g = c.entidad[tipo == 1 ? 0 : (tipo == 2 ? 1 : 2)].Cuadro(indice, epoca);
    if (!c.Vigente(*epoca)) {
        std::memcpy(g, lista[indice].CUAD, FranjasPorMarco);
        g[FranjasPorMarco] = 0;
        CondicionACuadro(g, lista[indice].condicion, true);
        *epoca = c.epoca;
    }
    return g;
}

// ---------------------------------------------------------------------------
// The checks

namespace {

struct Tramo {
    int inicio, ext, dia, h;
};

Tramo TramoDe(const RegSesion& q, int posicion) {
    Tramo t;
    t.inicio = posicion + q.desplazamiento * Unidad();
    t.ext = ExtensionSesion(q);
    t.dia = t.inicio / MediasDia();
    t.h = t.inicio % MediasDia();
    return t;
}

// The grids of q's group, teacher and room (null when it has none) with their
// occupancy and condition code.
struct Entidades {
    const char* cuadro[3] = {};
    const int* ocup[3] = {};
    const char* condicion[3] = {};
};

// Whether a condition code has a term: one without any lets every position
// pass, so its checks need not be made.
bool ConTerminos(const char* codigo) {
    for (int k = 0; k < TerminosCondicion; ++k)
        if (codigo[4 * k]) return true;
    return false;
}

// cuadros false leaves the grids out, for the condition checks alone.
Entidades EntidadesDe(const RegSesion& q, bool cuadros = true) {
    Entidades e;
    int idx[3] = {GrupoSesion(q), ProfesorSesion(q), AulaSesion(q)};
    RegEntidad* listas[3] = {ListaGrupos, ListaProfesores, ListaAulas};
    for (int i = 0; i < 3; ++i) {
        if (idx[i] < 0) continue;
        if (cuadros) e.cuadro[i] = CuadroEntidadMotor(i + 1, idx[i]);
        e.ocup[i] = listas[i][idx[i]].ocupacion;
        e.condicion[i] = listas[i][idx[i]].condicion;
        // No terms: the condition checks pass wherever the session goes.
        if (!ConTerminos(e.condicion[i])) e.ocup[i] = nullptr;
    }
    return e;
}

inline char Marca(const char* cuadro, int i) {
    return (i >= 0 && i < FranjasPorMarco) ? cuadro[i] : '.';
}

} // namespace

namespace {

// A grid mark that refuses the cell: with the prohibitions respected, a
// preference at level nivel; else only an absolute unavailability.
inline bool MarcaRechaza(char m, int nivel) {
    if (!ProhibicionesRespetadas()) return m > 'x';
    return nivel != 0 ? m >= 'p' : m > 'p';
}

// The marks of the line's and the entities' grids over the span refuse the position.
bool MarcasRechazan(const RegSesion& q, int posicion, int nivel) {
    const Tramo t = TramoDe(q, posicion);
    const char* cl = CuadroLineaMotor(q.linea);
    if (!cl) cl = kVacio;
    const Entidades e = EntidadesDe(q);
    for (int i = t.inicio; i < t.inicio + t.ext; ++i) {
        if (MarcaRechaza(Marca(cl, i), nivel)) return true;
        for (const char* c : e.cuadro)
            if (c && MarcaRechaza(Marca(c, i), nivel)) return true;
    }
    return false;
}

// Every member's group, teacher and room are its own fields: the grids its
// marks come from stay while the ring index does.
bool EntidadesFijas(const RegSesion& q) {
    return !LineaValida(q) || ((EsReal(q.profesorReasignado) || EsReal(q.profesor) || !EsReal(q.profesorElegido)) &&
                               (EsReal(q.aulaReasignada) || EsReal(q.aula) || !EsReal(q.aulaElegida)) &&
                               q.profesor != VARIOS && q.aula != VARIOS);
}

} // namespace

int MarcasAnillo(int sesion, int posicion, int nivel) {
    auto& c = Cache();
    const int id = IdCadena(sesion), celdas = FranjasSemana();
    if (!c.activo || id < 0 || id >= MaxSesiones || posicion < 0 || posicion >= celdas) return -1;
    // Per ring and kind of test, one entry per position: 0 not known, 1 passes, 2 refused.
    static int epoca = -1, version = -1, largo = -1;
    static std::vector<std::vector<std::uint8_t>> tablas;
    static std::vector<std::int8_t> fijas; // per ring: -1 not known
    if (epoca != c.epoca || version != VersionIndiceCadenas() || largo != celdas) {
        epoca = c.epoca;
        version = VersionIndiceCadenas();
        largo = celdas;
        tablas.clear();
        fijas.clear();
    }
    // Rings of the sessions in use, grown when a ring beyond them comes.
    if (id >= static_cast<int>(fijas.size())) {
        fijas.resize(std::max(id + 1, std::min(UltimaSesion + 1, MaxSesiones)), -1);
        tablas.resize(fijas.size() * 4);
    }
    if (fijas[id] < 0) {
        bool todas = true;
        RecorrerCadena(sesion, [&](int m) {
            todas = EntidadesFijas(ListaSesiones[m]);
            return !todas;
        });
        fijas[id] = todas ? 1 : 0;
    }
    if (!fijas[id]) return -1;
    const int modo = (ProhibicionesRespetadas() ? 2 : 0) + (nivel != 0 ? 1 : 0);
    auto& t = tablas[static_cast<size_t>(id) * 4 + modo];
    if (t.empty()) t.assign(celdas, 0);
    if (!t[posicion]) {
        bool rechaza = false;
        RecorrerCadena(sesion, [&](int m) {
            const RegSesion& q = ListaSesiones[m];
            rechaza = LineaValida(q) && MarcasRechazan(q, posicion, nivel);
            return rechaza;
        });
        t[posicion] = rechaza ? 2 : 1;
    }
    return t[posicion] - 1;
}

namespace {

// The conditions of q's group, teacher, room and line over its span, read
// against the occupation: whether they refuse the position.
bool CondicionesRechazan(const RegSesion& q, const Tramo& t, const Entidades& e, int nivel) {
    const RegAsignatura* linea = PtrAsig(q.linea);
    const char* codigoLinea = linea ? linea->condicion : "";
    const bool lineaConTerminos = linea && ConTerminos(linea->condicion);
    if (!ProhibicionesRespetadas()) {
        for (int k = 0; k < 3; ++k)
            if (e.ocup[k] && CompruebaCondicionPos(e.ocup[k], e.condicion[k], t.inicio, 'z') > 0) return true;
        return lineaConTerminos && CompruebaCondicionSesion(q, codigoLinea, t.inicio, 'z') > 0;
    }
    const char clase = nivel != 0 ? 'p' : 'x';
    for (int i = t.inicio; i < t.inicio + t.ext; ++i) {
        for (int k = 0; k < 3; ++k)
            if (e.ocup[k] && CompruebaCondicionPos(e.ocup[k], e.condicion[k], i, clase) > 0) return true;
        // The line's terms look at the start only; one test per span is enough.
        if (i == t.inicio && lineaConTerminos && CompruebaCondicionSesion(q, codigoLinea, t.inicio, clase) > 0)
            return true;
    }
    return false;
}

} // namespace

int ComprobarPreferencias(const RegSesion& q, int posicion, int nivel) {
    const Tramo t = TramoDe(q, posicion);
    const char* cl = CuadroLineaMotor(q.linea);
    if (!cl) cl = kVacio;
    const Entidades e = EntidadesDe(q);
    bool obligada = false;
    for (int i = t.inicio; i < t.inicio + t.ext; ++i) {
        const char marcas[4] = {Marca(cl, i), e.cuadro[0] ? Marca(e.cuadro[0], i) : '.',
                                e.cuadro[1] ? Marca(e.cuadro[1], i) : '.', e.cuadro[2] ? Marca(e.cuadro[2], i) : '.'};
        for (char m : marcas) {
            if (m == 'o') obligada = true;
            if (MarcaRechaza(m, nivel)) return 0;
        }
    }
    if (CondicionesRechazan(q, t, e, nivel)) return 0;
    // An obligatory cell counts only while the prohibitions are respected.
    return obligada && ProhibicionesRespetadas() ? 2 : 1;
}

int ComprobarCondicionesPreferencias(const RegSesion& q, int posicion, int nivel) {
    return CondicionesRechazan(q, TramoDe(q, posicion), EntidadesDe(q, false), nivel) ? 0 : 1;
}

namespace {

// Interval bounds of a day for the contiguity check: starts at 0 and at
// every non-zero cut inside the day, in ascending order. Returns the count;
// limites[n] = the day's length.
int IntervalosContiguidad(int limites[8]) {
    int c[7];
    CortesMedias(c);
    int n = 0;
    limites[n++] = 0;
    int d = MediasDia();
    for (int k = 1; k <= 6; ++k) {
        if (c[k] <= 0 || c[k] >= d) continue;
        bool repetido = false;
        for (int i = 0; i < n; ++i)
            repetido |= limites[i] == c[k];
        if (!repetido) limites[n++] = c[k];
    }
    // A handful of values: insertion sort.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && limites[j - 1] > limites[j]; --j)
            std::swap(limites[j - 1], limites[j]);
    limites[n] = d;
    return n;
}

} // namespace

int ComprobarContiguidad(const RegSesion& q, int posicion, int nivel) {
    Tramo t = TramoDe(q, posicion);
    if (t.ext == 0 || nivel == 0) return 1;
    int prof = ProfesorSesion(q);
    int g = GrupoSesion(q);
    int d = MediasDia();
    int yo = IndiceSesion(q);
    int resultado = 1;
    const int* oc = prof >= 0 ? OcupProfesor(prof) : nullptr;

    int lim[8];
    int nInt = IntervalosContiguidad(lim);
    // A cell held by the teacher, q itself not counted.
    auto tomada = [&](int dia, int k) {
        int v = oc[dia * d + k];
        return v >= 0 && v != yo;
    };

    int huecosDia = 0, ocupadas = 0;
    if (oc) {
        for (int i = 0; i < nInt; ++i) {
            int primero = -1, ultimo = -1, n = 0;
            for (int k = lim[i]; k < lim[i + 1]; ++k)
                if (tomada(t.dia, k)) {
                    if (primero < 0) primero = k;
                    ultimo = k;
                    ++n;
                }
            ocupadas += n;
            if (n) huecosDia += ultimo - primero + 1 - n;
        }
    }
    if (ocupadas > 0) {
        int con = 0, sin = 0, total = 0;
        for (int dia = 0; dia < nDias; ++dia)
            for (int i = 0; i < nInt; ++i) {
                int primero = -1, ultimo = -1, n = 0;
                bool conQ = false;
                for (int k = lim[i]; k < lim[i + 1]; ++k) {
                    bool bajoQ = dia == t.dia && k >= t.h && k < t.h + t.ext;
                    if (bajoQ) conQ = true;
                    if (bajoQ || tomada(dia, k)) {
                        if (primero < 0) primero = k;
                        ultimo = k;
                        ++n;
                    }
                }
                total += n;
                if (conQ && n == t.ext) return 0;
                int huecos = n ? ultimo - primero + 1 - n : 0;
                con += huecos;
                if (conQ)
                    sin += huecosDia;
                else if (dia != t.dia)
                    sin += huecos;
            }
        if (nivel == 100 && con > 0) return 0;
        resultado = 1;
        int horas = (HorasClaseProfesor && prof < NumProfesores) ? HorasClaseProfesor[prof] : 0;
        if (horas - total < (ContigIni - nivel) * 4 + con) resultado = 0;
        if (nivel == 2 && sin > con) resultado = 1;
        if (nivel == 1 && sin >= con) resultado = 1;
    }
    // A session of an odd number of half periods must complete a period of its group.
    if ((t.ext & 1) && EsReal(q.grupo) && g >= 0) {
        const int* og = OcupGrupo(g);
        int base = t.dia * d;
        resultado = 0;
        if ((t.h & 1) && og[base + t.h - 1] >= 0 && og[base + t.h] < 0)
            resultado = 1;
        else if (((t.h + t.ext) & 1) && t.h + t.ext < d && og[base + t.h + t.ext] >= 0 &&
                 og[base + t.h + t.ext - 1] < 0)
            resultado = 1;
    }
    return resultado;
}

int ComprobarMinimoSesiones(int profesor, const RegSesion* q, int posicion, int nivel) {
    if (nivel == 0) return 1;
    int u = Unidad();
    int d = MediasDia();
    int dia = -1;
    if (posicion >= 0) {
        if (!q) return 1;
        posicion += q->desplazamiento * u;
        dia = posicion / d;
        if (dia >= nDias) return 1;
    }
    if (q && q->parte != 0) return 1;
    if (profesor < 0 || profesor == NINGUNO) {
        if (!q) return 1;
        if (EsReal(q->profesorReasignado))
            profesor = q->profesorReasignado;
        else if (EsReal(q->profesor))
            profesor = q->profesor;
        else if (q->profesor == VARIOS && EsReal(q->profesorElegido))
            profesor = q->profesorElegido;
        else
            return 1;
    }
    if (profesor >= MaxProfesores || profesor >= MaxCacheProfesores) return 1;
    const RegEntidad& t = ListaProfesores[profesor];
    int max = t.MAXHDIA * u, min = t.MINHDIA * u;
    int horas[MaxDias] = {}, sesiones[MaxDias] = {}, semana = 0;
    const int* oc = t.ocupacion;
    for (int dd = 0; dd < nDias; ++dd)
        for (int k = 0; k < d; k += u) {
            int v = oc[dd * d + k];
            const RegSesion* s = v >= 0 ? PtrSesion(v) : nullptr;
            if (s && s->tipo != 'G') {
                horas[dd] += s->duracion;
                semana += s->duracion;
                ++sesiones[dd];
            }
        }
    if (q && q->tipo != 'G' && posicion >= 0) {
        horas[dia] += q->duracion;
        semana += q->duracion;
        ++sesiones[dia];
    }
    if (posicion < 0) {
        for (int dd = 0; dd < nDias; ++dd)
            if (sesiones[dd] > 1 && horas[dd] > max) return 0;
    } else {
        if (sesiones[dia] >= 2 && horas[dia] > max) return 0;
        if (horas[dia] <= min) return 1;
        if (sesiones[dia] < 1) return 1;
    }
    if (CacheHorasProf[profesor] == -1) CacheHorasProf[profesor] = HorasProfesor(profesor);
    if (CacheDiasProf[profesor] == -1) {
        CuadroHorario c;
        std::memset(c, '.', FranjasPorMarco);
        c[FranjasPorMarco] = 0;
        MezclarCuadro(c, t.CUAD, 0);
        AplicarCondicion(c, t.condicion, 0);
        int dias = 0;
        for (int dd = 0; dd < nDias; ++dd) {
            int bloqueadas = 0;
            for (int k = 0; k < d; ++k)
                bloqueadas += c[dd * d + k] > 'w';
            if (d - bloqueadas < min) ++dias;
        }
        CacheDiasProf[profesor] = dias;
    }
    if (CacheHorasProf[profesor] < nDias * min) return 1;
    int conMinimo = 0;
    for (int dd = 0; dd < nDias; ++dd)
        conMinimo += horas[dd] >= min;
    int resto = nDias - CacheDiasProf[profesor] - conMinimo;
    if (resto < 1) return 1;
    return (CacheHorasProf[profesor] - semana) / resto < min ? 0 : 1;
}

namespace {

int PondDe(int nombreAsig) {
    return (nombreAsig >= 0 && nombreAsig < MaxNombresAsig && ListaNombresAsig) ? ListaNombresAsig[nombreAsig].POND : 0;
}

} // namespace

int ComprobarPonderacion(const RegSesion& q, int posicion, int nivel) {
    Tramo t = TramoDe(q, posicion);
    if (nivel == 0) return 1;
    int g = q.grupo;
    if (!EsReal(g) || g >= MaxGrupos || ListaGrupos[g].id == NINGUNO) return 1;
    if (!CargaGrupo || g >= NumGrupos) return 1;
    int carga = CargaGrupo[g];
    if (carga == 2) return 1;
    int pond = PondDe(q.nombreAsig);
    int d = MediasDia();
    if (t.dia < 0 || t.dia >= nDias) return 1;
    const RegEntidad& grupo = ListaGrupos[g];
    const int* oc = grupo.ocupacion;
    int base = t.dia * d;
    int suma = 0, libres = 0;
    for (int k = 0; k < d; ++k) {
        for (int capa = 0; capa < NumMarcos; ++capa) {
            int v = oc[capa * FranjasPorMarco + base + k];
            if (v >= 0)
                if (const RegSesion* s = PtrSesion(v)) suma += PondDe(s->nombreAsig);
        }
        if (grupo.CUAD[base + k] < 'x') ++libres;
    }
    libres *= 2;
    if (libres * carga < pond * t.ext + suma) return 0;
    int u = (d * carga) / 5;
    if (u == 0) u = nHoras;
    bool pesada = pond > 3, ligera = pond < 3;
    switch (AsigPondAlta) {
    case 'P':
        if ((pesada && t.h > u) || (ligera && t.h < u)) return 0;
        break;
    case 'F':
        if ((pesada && t.h < d - u) || (ligera && t.h > d - u)) return 0;
        break;
    case 'A': {
        // The neighbours: the cell just before q and the cell just after its span.
        auto vecina = [&](int k) -> int {
            if (k < 0 || k >= d) return -1;
            int v = oc[base + k];
            const RegSesion* s = v >= 0 ? PtrSesion(v) : nullptr;
            return s ? PondDe(s->nombreAsig) : -1;
        };
        for (int p : {vecina(t.h - 1), vecina(t.h + t.ext)}) {
            if (p < 0) continue;
            if ((pesada && p > 3) || (ligera && p < 3)) return 0;
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Valuation
//
// The drivers value the whole timetable before every ring, and most grids do
// not change from one ring to the next. Each entity keeps a copy of the part
// of its occupancy the valuation reads and a version that moves when the copy
// differs; a teacher's counts and a session's verdicts are kept with the
// versions (and position) they were computed for. The sums are then added in
// the same order as a full pass, so the floats are identical.

namespace {

struct Instantanea {
    int epoca = 0;
    std::vector<int> copia; // per entity: layers 0 and 1 of the week
    std::vector<unsigned> version;
};

struct ValorProfesor {
    int epoca = 0;
    unsigned version = 0;
    int minSes = -1;
    int huecos = 0, prohibidas = 0, noPreferidas = 0, incumplidas = 0, bajoMinimo = 0;
};

struct ValorSesion {
    // epoca 0: never computed (the grid epoch starts at 1).
    int epocaP = 0, posP = -1, nivelP = -1, lineaP = -1;
    unsigned versionP = 0;
    char pondAltaP = 0;
    std::int8_t fallaP = 0;
    int epocaA = 0, posA = -1, lineaA = -1;
    unsigned versionA[3] = {};
    std::int8_t fallaA = 0;
};

struct CacheValoracion {
    Instantanea ent[3]; // groups, teachers, rooms
    std::vector<ValorProfesor> prof;
    std::vector<ValorSesion> ses;
};

CacheValoracion& CacheVal() {
    static CacheValoracion c;
    return c;
}

constexpr int kCapas = 2;
unsigned versionGlobal = 1;

// Refreshes the version of every entity in use whose grid changed.
void ActualizarVersiones(int tipo) {
    auto& ins = CacheVal().ent[tipo];
    RegEntidad* lista = tipo == 0 ? ListaGrupos : (tipo == 1 ? ListaProfesores : ListaAulas);
    int cap = tipo == 0 ? MaxGrupos : (tipo == 1 ? MaxProfesores : MaxAulas);
    int num = tipo == 0 ? NumGrupos : (tipo == 1 ? NumProfesores : NumAulas);
    int celdas = FranjasSemana();
    int epoca = Cache().epoca;
    // Entities in use only, grown as the count grows; an entity never copied
    // holds what a copy of the model's capacity held (free cells, version 1).
    if (const int n = std::min(num, cap); n > static_cast<int>(ins.version.size())) {
        ins.copia.resize(static_cast<size_t>(n) * kCapas * FranjasPorMarco, -1);
        ins.version.resize(n, 1);
    }
    bool todo = ins.epoca != epoca;
    ins.epoca = epoca;
    for (int i = 0; i < num && i < cap; ++i) {
        const int* oc = lista[i].ocupacion;
        if (lista[i].id == NINGUNO || !oc) continue;
        int* copia = &ins.copia[static_cast<size_t>(i) * kCapas * FranjasPorMarco];
        bool igual = !todo;
        for (int capa = 0; capa < kCapas && igual; ++capa)
            igual = std::memcmp(copia + capa * FranjasPorMarco, oc + capa * FranjasPorMarco, sizeof(int) * celdas) == 0;
        if (igual) continue;
        for (int capa = 0; capa < kCapas; ++capa)
            std::memcpy(copia + capa * FranjasPorMarco, oc + capa * FranjasPorMarco, sizeof(int) * celdas);
        // One counter for every entity: a version names one state of one grid.
        ins.version[i] = ++versionGlobal;
    }
}

unsigned VersionDe(int tipo, int indice) {
    auto& v = CacheVal().ent[tipo].version;
    if (indice < 0) return 0;
    if (indice < static_cast<int>(v.size())) return v[indice];
    // Not copied yet: the first version of every entry.
    const int cap = tipo == 0 ? MaxGrupos : (tipo == 1 ? MaxProfesores : MaxAulas);
    return indice < cap ? 1 : 0;
}

} // namespace

void ValorarEstado(int fila) {
    if (!TablaCombinaciones || fila < 0 || fila >= FilasCombinaciones) return;
    RegCombinacion& f = TablaCombinaciones[fila];
    auto& cv = CacheVal();
    // Outside a run the data may have changed since the last valuation.
    if (!Cache().activo) InvalidarCuadrosMotor();
    int epoca = Cache().epoca;
    for (int tipo = 0; tipo < 3; ++tipo)
        ActualizarVersiones(tipo);
    // Teachers and sessions in use, grown as the counts grow.
    if (const int n = std::min(NumProfesores, MaxProfesores); n > static_cast<int>(cv.prof.size())) cv.prof.resize(n);
    if (const int n = std::min(UltimaSesion + 1, MaxSesiones); n > static_cast<int>(cv.ses.size())) cv.ses.resize(n);

    for (int t = 0; t < NumProfesores && t < MaxProfesores; ++t) {
        if (ListaProfesores[t].id == NINGUNO) continue;
        ValorProfesor& vp = cv.prof[t];
        unsigned version = VersionDe(1, t);
        if (vp.epoca != epoca || vp.version != version) {
            Huecos h = CuentaHuecos(ListaProfesores, t);
            vp.huecos = h.huecos / 2;
            vp.prohibidas = h.prohibidas / 2;
            vp.noPreferidas = h.noPreferidas / 2;
            vp.incumplidas = CuentaIncumplimientos(ListaProfesores[t].ocupacion, ListaProfesores[t].condicion);
            vp.minSes = -1;
            vp.epoca = epoca;
            vp.version = version;
        }
        f.huecos += static_cast<float>(vp.huecos);
        f.prohibidas += static_cast<float>(vp.prohibidas);
        f.noPreferidas += static_cast<float>(vp.noPreferidas);
        f.incumplidas += static_cast<float>(vp.incumplidas);
    }
    if (MinSesProf != 0)
        for (int t = 0; t < NumProfesores && t < MaxProfesores; ++t) {
            if (ListaProfesores[t].id == NINGUNO) continue;
            ValorProfesor& vp = cv.prof[t];
            if (vp.minSes != MinSesProf) {
                vp.bajoMinimo = ComprobarMinimoSesiones(t, nullptr, -1, MinSesProf) == 0 ? 1 : 0;
                vp.minSes = MinSesProf;
            }
            f.bajoMinimo += static_cast<float>(vp.bajoMinimo);
        }
    if (PesoPonder != 0)
        for (int i = 0; i <= UltimaSesion; ++i) {
            RegSesion& s = ListaSesiones[i];
            if (s.posicion == -1) continue;
            ValorSesion& vs = cv.ses[i];
            unsigned version = EsReal(s.grupo) ? VersionDe(0, s.grupo) : 0;
            if (vs.epocaP != epoca || vs.posP != s.posicion || vs.lineaP != s.linea || vs.versionP != version ||
                vs.nivelP != PonderFin || vs.pondAltaP != AsigPondAlta) {
                vs.fallaP = ComprobarPonderacion(s, s.posicion, PonderFin) == 0 ? 1 : 0;
                vs.epocaP = epoca;
                vs.posP = s.posicion;
                vs.lineaP = s.linea;
                vs.versionP = version;
                vs.nivelP = PonderFin;
                vs.pondAltaP = AsigPondAlta;
            }
            f.fallosPonder += vs.fallaP;
        }
    if (PesoAlter != 0)
        for (int i = 0; i <= UltimaSesion; ++i) {
            RegSesion& s = ListaSesiones[i];
            if (s.posicion == -1) continue;
            ValorSesion& vs = cv.ses[i];
            // The alternation test reads the grid of the group, else the teacher, else the room.
            int g = EsReal(s.grupoReasignado) ? s.grupoReasignado : s.grupo;
            unsigned version[3] = {VersionDe(0, EsReal(g) ? g : -1), VersionDe(1, ProfesorSesion(s)),
                                   VersionDe(2, AulaSesion(s))};
            if (vs.epocaA != epoca || vs.posA != s.posicion || vs.lineaA != s.linea ||
                std::memcmp(vs.versionA, version, sizeof version) != 0) {
                RegAuxAsig* aux = PtrAuxAsig(s.linea);
                int sag = aux ? aux->sesionesAsigGrupo : 0;
                int a = (sag < 2 || sag > nDias - 2) ? 3 : CompruebaAlternancia(s, s.posicion, 2);
                vs.fallaA = a < 2 ? 1 : 0;
                vs.epocaA = epoca;
                vs.posA = s.posicion;
                vs.lineaA = s.linea;
                std::memcpy(vs.versionA, version, sizeof version);
            }
            f.fallosAlter += vs.fallaA;
        }
    f.valor = static_cast<float>(PesoHuecos) * f.huecos;
    f.valor += 100.0f * f.incumplidas;
    f.valor += 1000.0f * f.bajoMinimo;
    f.valor += static_cast<float>(PesoProhib) * f.prohibidas;
    f.valor += static_cast<float>(PesoPrefer) * f.noPreferidas;
    f.valor += static_cast<float>(PesoPonder) * f.fallosPonder;
    f.valor += static_cast<float>(PesoAlter) * f.fallosAlter;
}

void ValorarEstadoActual() {
    if (!TablaCombinaciones) return;
    RegCombinacion& f = TablaCombinaciones[COMB_ESTADO];
    f.numMovimientos = 0;
    f.huecos = f.noPreferidas = f.prohibidas = f.incumplidas = 0;
    f.bajoMinimo = f.fallosPonder = f.fallosAlter = f.valor = 0;
    ValorarEstado(COMB_ESTADO);
}
