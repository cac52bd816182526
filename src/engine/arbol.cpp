#include "engine/arbol.h"

#include "engine/azar.h"
#include "engine/combinaciones.h"
#include "engine/contexto.h"
#include "engine/condiciones.h"
#include "engine/estadogeneracion.h"
#include "engine/evaluar.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/cuadros.h"
#include "model/servicios.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
// A table of zeros taken from the system: its pages cost nothing until the
// search first writes them, so a small school pays for the entries it uses,
// not for the model's capacity.
template <class T> class TablaCeros {
public:
    explicit TablaCeros(std::size_t n) : n_(n), p_(static_cast<T*>(std::calloc(n, sizeof(T)))) {
        if (!p_) throw std::bad_alloc();
    }
    ~TablaCeros() { std::free(p_); }
    TablaCeros(const TablaCeros&) = delete;
    TablaCeros& operator=(const TablaCeros&) = delete;
    T& operator[](std::size_t i) { return p_[i]; }
    const T& operator[](std::size_t i) const { return p_[i]; }
    void Vaciar() { std::memset(static_cast<void*>(p_), 0, n_ * sizeof(T)); }

private:
    std::size_t n_;
    T* p_;
};
} // namespace

namespace {

struct PoolNodos {
    std::vector<std::unique_ptr<RegNodoArbol[]>> bloques;
    std::vector<RegNodoArbol*> libres;
    int enUso = 0;
};

PoolNodos& Pool() {
    static PoolNodos p;
    return p;
}

constexpr int kArraysPorBloque = 64;

} // namespace

RegNodoArbol* NuevoArrayNodos() {
    auto& p = Pool();
    if (p.libres.empty()) {
        try {
            // Room for every array ever made, so returning one never allocates.
            p.libres.reserve((p.bloques.size() + 1) * kArraysPorBloque);
            std::unique_ptr<RegNodoArbol[]> bloque(new RegNodoArbol[NodosPorArray * kArraysPorBloque]);
            for (int i = kArraysPorBloque - 1; i >= 0; --i)
                p.libres.push_back(bloque.get() + i * NodosPorArray);
            p.bloques.push_back(std::move(bloque));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    RegNodoArbol* a = p.libres.back();
    p.libres.pop_back();
    ++p.enUso;
    std::memset(static_cast<void*>(a), 0, sizeof(RegNodoArbol) * NodosPorArray);
    return a;
}

RegNodoArbol* NuevaRaizArbol(int sesion, int pista) {
    RegNodoArbol* raiz = NuevoArrayNodos();
    if (!raiz) {
        AvisarMemoriaMotor("EN COLOCA 2");
        EstadoGeneracion = PARAR;
        SesionEnCurso = SESION_ABANDONADA;
        return nullptr;
    }
    int s = PrimeraDeCadena(sesion);
    if (s < 0) {
        LiberarArbol(raiz);
        return nullptr;
    }
    raiz[0] = {s, pista, -1, nullptr, nullptr};
    for (int i = 1; i < NodosPorArray; ++i)
        raiz[i] = {-1, -1, -1, nullptr, nullptr};
    return raiz;
}

int ArraysNodosEnUso() {
    return Pool().enUso;
}

namespace {
long long nodosSinBuscar = 0;
} // namespace

long long NodosSinBuscar() {
    return nodosSinBuscar;
}

namespace {
void DevolverArrayNodos(RegNodoArbol* a) {
    auto& p = Pool();
    p.libres.push_back(a); // capacity reserved when the block was made
    --p.enUso;
}
} // namespace

void AvisarMemoriaMotor(const char* donde) {
    AvisarMemoriaInsuficiente(donde);
}

namespace {
// Sessions given bit 2 since the last full clear, so that the next step of
// the same search clears just those.
std::vector<int>& Marcadas() {
    static std::vector<int> v;
    return v;
}
bool marcasPerdidas = true; // some mark was not recorded: the next clear is complete
// The sessions the last complete clear walked: the run's grid epoch, the ring
// index and the last session. While they stand (with the grids kept and the
// rings indexed, as in a run), only the tree has marked sessions since, and
// it listed them.
struct SesionesLimpias {
    int epoca = -1, version = -1, ultima = -1;
    bool operator==(const SesionesLimpias&) const = default;
};
SesionesLimpias limpias;
} // namespace

void LimpiarMarcasBusqueda(bool completa) {
    auto& marcadas = Marcadas();
    // A search's first step asks for a complete clear; within one run, on the
    // same sessions, the listed marks are all there are, and walking every
    // session for every ring was a large school's search time.
    const SesionesLimpias ahora{EpocaCuadrosMotor(), VersionIndiceCadenas(), UltimaSesion};
    if (completa && ahora.epoca >= 0 && ahora.version != 0 && ahora == limpias) completa = false;
    if (!completa && !marcasPerdidas) {
        for (int i : marcadas)
            if (i <= UltimaSesion) ListaSesiones[i].estado &= (ESTADO_FIJA | ESTADO_MARCADA);
        marcadas.clear();
        return;
    }
    marcadas.clear();
    marcadas.reserve(MaxSesiones + 5);
    marcasPerdidas = false;
    limpias = ahora;
    for (int i = 0; i <= UltimaSesion; ++i)
        ListaSesiones[i].estado &= (ESTADO_FIJA | ESTADO_MARCADA);
    // A room's cell holds a session or -1: placing writes the session,
    // lifting and every clear write -1, so no room cell is ever below -1 and
    // the rooms have no mark to clear. Walking every room's week here, once
    // per ring, was most of a large school's search.
}

void MarcarCadena(int sesion) {
    RecorrerCadena(sesion, [](int m) {
        RegSesion& s = ListaSesiones[m];
        if (!LineaValida(s)) return;
        s.estado |= ESTADO_TRABAJO;
        if (Marcadas().size() < Marcadas().capacity())
            Marcadas().push_back(m);
        else
            marcasPerdidas = true;
    });
}

void DesmarcarCadena(int sesion) {
    RecorrerCadena(sesion, [](int m) { ListaSesiones[m].estado &= (ESTADO_FIJA | ESTADO_MARCADA); });
}

int CabeEnDia(int sesion, int franja) {
    const RegSesion& s = ListaSesiones[sesion];
    if (s.bloque == NINGUNO) return franja + s.duracion <= MediasDia() ? 1 : 0;
    return franja + (s.partes + s.desplazamiento) * Unidad() <= MediasDia() ? 1 : 0;
}

int DiaMenosCargado(int sesion) {
    int t = ProfesorSesion(ListaSesiones[sesion]);
    if (t < 0 || t >= MaxProfesores) return 0;
    const int* oc = ListaProfesores[t].ocupacion;
    int D = MediasDia();
    int menor = D, dia = 0;
    for (int d = 0; d < nDias; ++d) {
        int n = 0;
        for (int k = 0; k < D; ++k)
            n += oc[d * D + k] >= 0;
        if (n < menor) {
            menor = n;
            dia = d;
        }
    }
    return dia;
}

namespace {

// Whether every member of the ring of sesion fits in the day from half period franja.
bool CadenaCabeEnDia(int sesion, int franja) {
    bool cabe = true;
    RecorrerCadena(sesion, [&](int m) {
        if (LineaValida(ListaSesiones[m]) && !CabeEnDia(m, franja)) cabe = false;
        return !cabe;
    });
    return cabe;
}

// The half periods of the day from which the ring of sesion fits, one bit
// each: a ring's members do not change while the ring index stands, so it is
// worked out once per ring instead of at every cell of every listing.
std::uint64_t FranjasQueCaben(int sesion) {
    const int D = MediasDia();
    auto calcular = [&] {
        std::uint64_t m = 0;
        for (int h = 0; h < D && h < 64; ++h)
            if (CadenaCabeEnDia(sesion, h)) m |= std::uint64_t{1} << h;
        return m;
    };
    const int id = IdCadena(sesion);
    if (id < 0 || D > 64) return calcular();
    static int version = -1, medias = -1;
    static std::vector<std::uint64_t> mascara;
    static std::vector<char> hecha;
    if (version != VersionIndiceCadenas() || medias != D) {
        version = VersionIndiceCadenas();
        medias = D;
        mascara.clear();
        hecha.clear();
    }
    if (id >= MaxSesiones) return calcular();
    if (id >= static_cast<int>(hecha.size())) { // rings in use, grown when needed
        const size_t n = std::max(id + 1, std::min(UltimaSesion + 1, MaxSesiones));
        mascara.resize(n, 0);
        hecha.resize(n, 0);
    }
    if (!hecha[id]) {
        mascara[id] = calcular();
        hecha[id] = 1;
    }
    return mascara[id];
}

} // namespace

void AnadirPosicion(int sesion, int dia, int franja, char* cuadro, char marca, int* lista, int& n) {
    int f = dia * MediasDia() + franja;
    if (cuadro[f] != marca) return;
    const bool cabe =
        MediasDia() <= 64 ? ((FranjasQueCaben(sesion) >> franja) & 1) != 0 : CadenaCabeEnDia(sesion, franja);
    if (cabe) lista[n++] = f;
    cuadro[f] = 0; // the cell is used up
}

int ListarPosiciones(int sesion, int* lista) {
    const RegSesion& s = ListaSesiones[sesion];
    if (!LineaValida(s)) return 0;
    const char* compuesto = CuadroPosicionesMotor(s.linea);
    if (!compuesto) return 0;
    char cuadro[LargoCuadro];
    std::memcpy(cuadro, compuesto, LargoCuadro);

    int inicio = DiaMenosCargado(sesion);
    const RegAuxAsig* aux = PtrAuxAsig(s.linea);
    int sag = aux ? aux->sesionesAsigGrupo : 0;
    if ((nDias == 3 && sag == 2) || (nDias == 5 && sag == 3) || (nDias == 7 && sag == 4)) inicio = 0;

    int D = MediasDia();
    int celdas = FranjasSemana();
    for (int i = 0; i < celdas; ++i)
        lista[i] = -1;
    int n = 0;
    int paso = 2;
    if (usarMediasHoras) paso = ponerEnterasEnMedias ? 1 : ((ExtensionSesion(s) & 1) ? 1 : 2);

    // AnadirPosicion with the ring's fitting half periods read once for the whole listing.
    const bool porMascara = D <= 64;
    const std::uint64_t caben = porMascara ? FranjasQueCaben(sesion) : 0;
    auto anadir = [&](int dia, int franja, char marca) {
        const int f = dia * D + franja;
        if (cuadro[f] != marca) return;
        if (porMascara ? ((caben >> franja) & 1) != 0 : CadenaCabeEnDia(sesion, franja)) lista[n++] = f;
        cuadro[f] = 0; // the cell is used up
    };
    int visitas = nDias % 2 == 0 ? 2 * nDias : nDias;
    for (int v = 0; v < visitas; ++v) {
        int d = v < nDias ? (inicio + 2 * v) % nDias : (inicio + 1 + 2 * (v - nDias)) % nDias;
        for (int h = 0; h < D; h += paso)
            anadir(d, h, 'o');
        int o = Azar(D);
        if (o & 1) o -= 1;
        for (int x = o; x < D + o; x += paso)
            anadir(d, x % D, '.');
        for (int h = 0; h < D; h += paso)
            anadir(d, h, 'a');
        for (int h = D - paso; h >= 0; h -= paso)
            anadir(d, h, 'd');
        for (int h = 0; h < D; h += paso)
            anadir(d, h, 'p');
        for (int h = 0; h < D; h += paso)
            anadir(d, h, 'x');
    }
    return n;
}

bool BuscarEnArbol(const RegNodoArbol* nodos, int sesion) {
    if (!nodos) return false;
    for (int i = 0; i < NodosPorArray; ++i) {
        if (EnMismaCadena(nodos[i].sesion, sesion)) return true;
        if (nodos[i].hijos && BuscarEnArbol(nodos[i].hijos, sesion)) return true;
    }
    return false;
}

namespace {

// The tree's nodes counted by session while the search of the context's
// root runs, so asking whether a ring is in the tree does not walk it; and
// sessions stamped with the current mark, which belong to a ring of the
// latest displacement list, so one walk of the tree answers for the whole list.
class IndiceArbol {
public:
    IndiceArbol() : sellos(MaxSesiones), enArbol(MaxSesiones), enContadas(MaxSesiones) {}

    // Whether the counts describe the tree of the context's root.
    bool activo = false;
    int llamadasAbiertas = 0; // nesting of ExplorarDesplazamientos

    void Empezar(const RegNodoArbol* nodos, const RegNodoArbol* raiz) {
        if (version != VersionIndiceCadenas()) {
            version = VersionIndiceCadenas();
            enArbolPorCadena.assign(MaxSesiones, 0);
        }
        for (int s : contadas) {
            if (const int id = IdCadena(s); id >= 0 && id < static_cast<int>(enArbolPorCadena.size()))
                enArbolPorCadena[id] = 0;
            enArbol[s] = 0;
            enContadas[s] = 0;
        }
        contadas.clear();
        contadas.reserve(MaxSesiones);
        activo = nodos && nodos == raiz;
        for (int i = 0; activo && i < NodosPorArray; ++i)
            if (nodos[i].hijos) activo = false; // a tree built before the search: walk it
        if (activo) ContarArray(nodos);         // the root's nodes stay for the whole search
    }

    void ContarArray(const RegNodoArbol* nodos) {
        for (int i = 0; i < NodosPorArray; ++i) {
            int s = nodos[i].sesion;
            if (s < 0 || s >= MaxSesiones) continue;
            Contar(s, 1);
            if (!enContadas[s]) {
                enContadas[s] = 1;
                contadas.push_back(s);
            }
        }
    }

    void DescontarRama(const RegNodoArbol* nodos) {
        for (int i = 0; i < NodosPorArray; ++i) {
            int s = nodos[i].sesion;
            if (s >= 0 && s < MaxSesiones) Contar(s, -1);
            if (nodos[i].hijos) DescontarRama(nodos[i].hijos);
        }
    }

    // BuscarEnArbol for each listed ring (the first 20 entries), in one go.
    // The evaluation's list holds its rings from the start without a gap.
    bool ListaEnArbol(const int* desplazar, const RegNodoArbol* raiz) {
        if (!raiz) return false;
        if (activo) {
            for (int k = 0; k < 20 && desplazar[k] >= 0; ++k)
                if (CadenaContada(desplazar[k])) return true;
            return false;
        }
        NuevoSello();
        bool alguna = false;
        for (int k = 0; k < 20 && desplazar[k] >= 0; ++k) {
            SellarCadena(desplazar[k]);
            alguna = true;
        }
        return alguna && SelladaEnArbol(raiz);
    }

private:
    void NuevoSello() {
        if (++selloActual == 0) {
            sellos.Vaciar();
            selloActual = 1;
        }
    }

    // Stamps the ring of sesion as EnMismaCadena sees it: the whole closed ring,
    // or sesion alone when its links do not lead back to it.
    void SellarCadena(int sesion) {
        RecorrerCadena(sesion, [this](int i) { sellos[i] = selloActual; });
    }

    bool SelladaEnArbol(const RegNodoArbol* nodos) const {
        for (int i = 0; i < NodosPorArray; ++i) {
            int s = nodos[i].sesion;
            if (s >= 0 && s < MaxSesiones && sellos[s] == selloActual) return true;
            if (nodos[i].hijos && SelladaEnArbol(nodos[i].hijos)) return true;
        }
        return false;
    }

    // Whether a member of the ring of sesion (as SellarCadena sees it) has a counted node.
    bool CadenaContada(int sesion) const {
        if (const int id = IdCadena(sesion); id >= 0)
            return id < static_cast<int>(enArbolPorCadena.size()) && enArbolPorCadena[id] > 0;
        bool contada = false;
        RecorrerCadena(sesion, [&](int i) {
            contada = enArbol[i] > 0;
            return contada;
        });
        return contada;
    }

    void Contar(int s, int d) {
        enArbol[s] += d;
        if (const int id = IdCadena(s); id >= 0) {
            if (id >= static_cast<int>(enArbolPorCadena.size())) enArbolPorCadena.resize(MaxSesiones, 0);
            enArbolPorCadena[id] += d;
        }
    }

    TablaCeros<unsigned> sellos;
    unsigned selloActual = 0;
    TablaCeros<int> enArbol;
    std::vector<int> enArbolPorCadena; // nodes counted per ring while the ring index stands
    int version = -1;                  // of the ring index enArbolPorCadena follows
    std::vector<int> contadas;         // sessions whose count may be nonzero
    TablaCeros<char> enContadas;
};

} // namespace

namespace {

// Whether the evaluation of a ring at a position may have side effects
// beyond its answer: a member of several rooms keeps the room chosen for it,
// a member without its teacher writes an incidence.
bool EvaluacionConEfectos(int sesion) {
    auto calcular = [&] {
        bool efectos = false;
        RecorrerCadena(sesion, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            efectos = LineaValida(s) && (s.aula == VARIOS || s.profesor == VARIOS);
            return efectos;
        });
        return efectos;
    };
    // Rooms and teachers of the lines do not change while the ring index stands.
    const int id = IdCadena(sesion);
    if (id < 0 || id >= MaxSesiones) return calcular();
    static int version = -1;
    static std::vector<signed char> hecho;
    if (version != VersionIndiceCadenas()) {
        version = VersionIndiceCadenas();
        hecho.clear();
    }
    if (id >= static_cast<int>(hecho.size()))
        hecho.resize(std::max(id + 1, std::min(UltimaSesion + 1, MaxSesiones)), -1);
    if (hecho[id] < 0) hecho[id] = calcular() ? 1 : 0;
    return hecho[id] != 0;
}

// A member's group already holds a session in one of the cells the member
// needs at this ring position, or its teacher a session that starts at one
// of them: the evaluation would list that ring to displace (or refuse the
// position), so the position is no free place.
bool PosicionOcupada(int sesion, int posicion) {
    const int u = Unidad(), celdas = FranjasSemana(), D = MediasDia();
    bool ocupado = false;
    RecorrerCadena(sesion, [&](int m) {
        const RegSesion& q = ListaSesiones[m];
        if (!LineaValida(q)) return false;
        const int p0 = posicion + (q.desplazamiento + q.parte) * u;
        if (p0 < 0 || p0 >= celdas) return false;
        const int* g =
            EsReal(q.grupoReasignado) ? OcupGrupo(q.grupoReasignado) : (EsReal(q.grupo) ? OcupGrupo(q.grupo) : nullptr);
        const int* t = EsReal(q.profesorReasignado) ? OcupProfesor(q.profesorReasignado)
                                                    : (EsReal(q.profesor) ? OcupProfesor(q.profesor) : nullptr);
        // The teacher's sessions that the evaluation sees at the same time.
        auto aLaVez = [&](int r, int p) {
            if (r < 0) return false;
            const RegSesion& o = ListaSesiones[r];
            return o.posicion >= 0 && o.posicion % D == p % D && (!usarBandas || o.marco == q.marco);
        };
        const int fin = std::min(p0 + ExtensionSesion(q), FranjasPorMarco);
        for (int p = p0; p < fin && !ocupado; p += u)
            ocupado = (g && (g[p] >= 0 || g[FranjasPorMarco + p] >= 0)) ||
                      (t && (aLaVez(t[p], p) || aLaVez(t[FranjasPorMarco + p], p)));
        return ocupado;
    });
    return ocupado;
}

} // namespace

namespace {

// Looking ahead, without touching the grids, at the rings that the last
// level would have to place again. Once the displacement list is lifted and
// the node's ring stands at its candidate, a listed ring that has no free
// place left (other than where it stood) makes the child search fail: the
// rings placed before it only take more cells. Lifting a ring of hundreds of
// sessions, placing, searching and putting everything back is then skipped.
// What the search would have left behind is left too (the listed rings lose
// their state bits and keep their saved teacher and room; the random numbers
// of the first child's position list are drawn), except that the sessions
// sharing a room cell keep their layer order, and when a later child is the
// one without a place, the earlier children's random numbers are not drawn:
// seeded runs differ from the full search from there on.
class MiradaHijos {
public:
    // False when the look cannot stand for the search; then the search goes
    // the ordinary way.
    bool Preparar(int sesion, int posicion, const int* desplazar) {
        nL = 0;
        NuevaMarca();
        for (int k = 0; k < NodosPorArray && desplazar[k] >= 0; ++k) {
            const int c = desplazar[k];
            const int id = IdCadena(c);
            if (id < 0 || id >= MaxSesiones || !LineaValida(ListaSesiones[c])) return false;
            const RegSesion& f = ListaSesiones[c];
            // Put back by the search where it stood (the lift reports its first member's place).
            if (f.posicion < 0 || f.desplazamiento + f.parte != 0) return false;
            primeras[nL++] = c;
            listadas[id] = marca;
        }
        if (nL == 0 || LargoCadena(sesion) > 16) return false;
        return Superponer(sesion, posicion);
    }

    // Whether some listed ring has no free place once the list is lifted and
    // the node's ring placed. The node's ring is written into the group and
    // teacher grids while the rings are looked at, and taken out again.
    bool AlgunoSinSitio() {
        for (int k = 0; k < nEscritas; ++k) {
            Escrita& e = escritas[k];
            e.antes = e.rejilla[e.celda];
            e.rejilla[e.celda] = e.miembro;
        }
        bool sinSitio = false;
        for (int k = 0; k < nL && !sinSitio; ++k)
            sinSitio = !EvaluacionConEfectos(primeras[k]) && SinSitio(primeras[k]);
        for (int k = nEscritas - 1; k >= 0; --k)
            escritas[k].rejilla[escritas[k].celda] = escritas[k].antes;
        return sinSitio;
    }

    // What the failed child search would have left behind.
    void Consumar() const {
        for (int k = 0; k < nL; ++k)
            RecorrerCadena(primeras[k], [](int m) {
                RegSesion& q = ListaSesiones[m];
                if (!LineaValida(q)) return;
                q.estado = 0;
                q.profesorElegidoPrevio = q.profesorElegido;
                q.aulaElegidaPrevia = q.aulaElegida;
            });
        if (!CuadroPosicionesMotor(ListaSesiones[primeras[0]].linea)) return;
        const int visitas = nDias % 2 == 0 ? 2 * nDias : nDias;
        for (int v = 0; v < visitas; ++v)
            Azar(MediasDia());
    }

private:
    int primeras[NodosPorArray] = {};
    int nL = 0;
    // The cells the node's ring would write in group and teacher grids.
    struct Escrita {
        int* rejilla;
        int celda;
        int miembro;
        int antes; // the cell's value while the node's ring is written in
    };
    static constexpr int MaxEscritas = 256;
    Escrita escritas[MaxEscritas];
    int nEscritas = 0;
    // Listed rings by ring, the node's members by session (with where each
    // starts), stamped with the current mark.
    unsigned marca = 0;
    TablaCeros<unsigned> listadas{MaxSesiones};
    TablaCeros<unsigned> delNodo{MaxSesiones};
    TablaCeros<int> inicioNodo{MaxSesiones}; // read only where delNodo holds the current mark

    void NuevaMarca() {
        if (++marca == 0) {
            listadas.Vaciar();
            delNodo.Vaciar();
            marca = 1;
        }
    }

    bool Listada(int v) const {
        if (v < 0) return false;
        const int id = IdCadena(v);
        return id >= 0 && id < MaxSesiones && listadas[id] == marca;
    }

    static const int* GrupoDe(const RegSesion& q) {
        return EsReal(q.grupoReasignado) ? OcupGrupo(q.grupoReasignado)
                                         : (EsReal(q.grupo) ? OcupGrupo(q.grupo) : nullptr);
    }
    static const int* ProfesorDe(const RegSesion& q) {
        return EsReal(q.profesorReasignado) ? OcupProfesor(q.profesorReasignado)
                                            : (EsReal(q.profesor) ? OcupProfesor(q.profesor) : nullptr);
    }

    // The node's first member takes every cell it needs once the list is
    // lifted; else PonerCadena would refuse the whole ring.
    bool PrimeraCabe(int sesion, int posicion, int dia, int medias) const {
        const RegSesion& q = ListaSesiones[sesion];
        if (!LineaValida(q)) return false;
        const int inicio = posicion + (q.desplazamiento + q.parte) * Unidad();
        const int marco = q.marco < NumMarcos ? q.marco : 0;
        const int g = GrupoEfectivo(q), t = ProfesorEfectivo(q), r = AulaEfectiva(q);
        int k = 0;
        if (r >= 0) {
            const char* cuadro = ListaAulas[r].CUAD;
            k = cuadro[posicion] == 'z' ? 1 : CapacidadAula(cuadro, posicion, q.duracion);
        }
        const int finDia = (dia + 1) * medias; // x / medias > dia for the cells x >= 0
        for (int j = 0; j < q.duracion; ++j) {
            const int x = inicio + j;
            if (x < 0 || x >= FranjasPorMarco || x >= finDia) continue;
            for (const int* o :
                 {g >= 0 ? ListaGrupos[g].ocupacion : nullptr, t >= 0 ? ListaProfesores[t].ocupacion : nullptr})
                if (o && o[marco * FranjasPorMarco + x] != -1 && !Listada(o[marco * FranjasPorMarco + x])) return false;
            if (r < 0 || k == 0) continue;
            const int* o = ListaAulas[r].ocupacion;
            int quedan = 0;
            for (int capa = 0; capa < CapasAula; ++capa) {
                const int v = o[capa * FranjasPorMarco + x];
                quedan += v != -1 && !Listada(v);
            }
            if (quedan >= std::min(k, CapasAula)) return false;
        }
        return true;
    }

    // The node's ring at posicion, as PonerCadena would write it. False when
    // a cell is held by a ring that stays: the placement would not go as planned.
    bool Superponer(int sesion, int posicion) {
        nEscritas = 0;
        const int medias = MediasDia();
        if (medias == 0) return false;
        const int dia = posicion / medias, finDia = (dia + 1) * medias;
        if (!PrimeraCabe(sesion, posicion, dia, medias)) return false;
        bool valido = true;
        RecorrerCadena(sesion, [&](int m) {
            const RegSesion& q = ListaSesiones[m];
            if (!LineaValida(q)) return false;
            const int inicio = posicion + (q.desplazamiento + q.parte) * Unidad();
            const int marco = q.marco < NumMarcos ? q.marco : 0;
            const int g = GrupoEfectivo(q), t = ProfesorEfectivo(q);
            delNodo[m] = marca;
            inicioNodo[m] = inicio;
            for (int* o :
                 {g >= 0 ? ListaGrupos[g].ocupacion : nullptr, t >= 0 ? ListaProfesores[t].ocupacion : nullptr}) {
                if (!o) continue;
                for (int j = 0; j < q.duracion; ++j) {
                    const int x = inicio + j;
                    if (x < 0 || x >= FranjasPorMarco || x >= finDia) continue;
                    const int celda = marco * FranjasPorMarco + x;
                    const int antes = o[celda];
                    if ((antes != -1 && !Listada(antes)) || nEscritas == MaxEscritas) {
                        valido = false;
                        return true;
                    }
                    escritas[nEscritas++] = {o, celda, m, -1};
                }
            }
            return false;
        });
        return valido;
    }

    // The cell as the children would see it, the node's ring being written
    // in: the listed rings gone.
    int Celda(const int* o, int celda, int& inicio) const {
        const int v = o[celda];
        if (v < 0) return -1;
        if (delNodo[v] == marca) {
            inicio = inicioNodo[v];
            return v;
        }
        if (Listada(v)) return -1;
        inicio = ListaSesiones[v].posicion;
        return v;
    }

    // A member's span [p0, fin) holds a session in the group grid, or one in
    // the teacher grid that starts at the same time.
    bool TramoOcupado(const int* g, const int* t, int p0, int fin, int u, int D, int marco) const {
        auto aLaVez = [&](int celda, int p) {
            int inicio = -1;
            const int r = Celda(t, celda, inicio);
            if (r < 0) return false;
            return inicio >= 0 && inicio % D == p % D && (!usarBandas || ListaSesiones[r].marco == marco);
        };
        int nada = 0;
        for (int p = p0; p < fin; p += u)
            if ((g && (Celda(g, p, nada) >= 0 || Celda(g, FranjasPorMarco + p, nada) >= 0)) ||
                (t && (aLaVez(p, p) || aLaVez(FranjasPorMarco + p, p))))
                return true;
        return false;
    }

    // No position of ring c's list, other than where it stood, passes the
    // last level's test of a taken group or teacher.
    bool SinSitio(int c) const {
        const RegSesion& s = ListaSesiones[c];
        const char* compuesto = CuadroPosicionesMotor(s.linea);
        if (!compuesto) return true;
        const int D = MediasDia(), celdas = FranjasSemana();
        if (D <= 0 || D > 64) return false;
        int n = 0;
        short propios[FranjasPorMarco];
        const short* sitios = Sitios(c, compuesto, n);
        if (!sitios) {
            n = ListarSitios(c, compuesto, propios);
            sitios = propios;
        }
        // The members' grids and spans, read once for every position and
        // only as far as a position needs them: most positions of a long
        // ring are found taken by one of its first members.
        auto& miembros = miembrosLeidos;
        miembros.clear();
        const int u = Unidad();
        const int* enlazados = nullptr;
        int nEnlazados = 0, desde = 0, leidos = 0;
        if (!detalle_cadenas::Indexada(c, enlazados, nEnlazados, desde))
            RecorrerCadena(c, [&](int m) { Anotar(m, u); });
        // The k-th member with a real line in walk order, read when first asked; false past the last.
        auto miembro = [&](size_t k) {
            while (k >= miembros.size() && leidos < nEnlazados) {
                const int p = desde + leidos++;
                Anotar(enlazados[p < nEnlazados ? p : p - nEnlazados], u);
            }
            return k < miembros.size();
        };
        for (int j = 0; j < n; ++j) {
            const int f = sitios[j];
            if (f == s.posicion) continue;
            bool ocupado = false;
            for (size_t k = 0; !ocupado && miembro(k); ++k) {
                const Miembro& m = miembros[k];
                const int p0 = f + m.desde;
                if (p0 < 0 || p0 >= celdas) continue;
                ocupado = TramoOcupado(m.g, m.t, p0, std::min(p0 + m.ext, FranjasPorMarco), u, D, m.marco);
            }
            if (!ocupado) return false;
        }
        return true;
    }

    void Anotar(int m, int u) const {
        const RegSesion& q = ListaSesiones[m];
        if (LineaValida(q))
            miembrosLeidos.push_back(
                {GrupoDe(q), ProfesorDe(q), (q.desplazamiento + q.parte) * u, ExtensionSesion(q), q.marco});
    }

    static bool MarcaMirada(char marca) {
        return marca == 'o' || marca == '.' || marca == 'a' || marca == 'd' || marca == 'p' || marca == 'x';
    }

    // The positions SinSitio reads for session c: its line's marks let it
    // stand there and its ring fits in the day from there.
    static int ListarSitios(int c, const char* compuesto, short* lista) {
        const int D = MediasDia(), celdas = FranjasSemana();
        int paso = 2;
        if (usarMediasHoras) paso = ponerEnterasEnMedias ? 1 : ((ExtensionSesion(ListaSesiones[c]) & 1) ? 1 : 2);
        const std::uint64_t caben = FranjasQueCaben(c);
        int n = 0;
        for (int dia = 0; dia < celdas; dia += D)
            for (int h = 0; h < D && dia + h < celdas; h += paso)
                if (((caben >> h) & 1) && MarcaMirada(compuesto[dia + h])) lista[n++] = static_cast<short>(dia + h);
        return n;
    }

    // ListarSitios, worked out once per session while the working grids and
    // the ring index stand; null when they are not kept.
    const short* Sitios(int c, const char* compuesto, int& n) const {
        const int epoca = EpocaCuadrosMotor(), version = VersionIndiceCadenas(), D = MediasDia(),
                  celdas = FranjasSemana();
        if (epoca < 0 || version == 0 || c < 0 || c >= MaxSesiones) return nullptr;
        auto& k = sitiosGuardados;
        if (k.epoca != epoca || k.version != version || k.medias != D || k.celdas != celdas) {
            k.epoca = epoca;
            k.version = version;
            k.medias = D;
            k.celdas = celdas;
            k.inicio.clear();
            k.largo.clear();
            k.pos.clear();
        }
        if (c >= static_cast<int>(k.inicio.size())) { // sessions in use, grown when needed
            const size_t n = std::max(c + 1, std::min(UltimaSesion + 1, MaxSesiones));
            k.inicio.resize(n, -1);
            k.largo.resize(n, 0);
        }
        if (k.inicio[c] < 0) {
            short lista[FranjasPorMarco];
            const int m = ListarSitios(c, compuesto, lista);
            k.inicio[c] = static_cast<int>(k.pos.size());
            k.pos.insert(k.pos.end(), lista, lista + m);
            k.largo[c] = m;
        }
        n = k.largo[c];
        return k.pos.data() + k.inicio[c];
    }

    // A member of the looked-at ring: its grids and where its span starts from the ring's position.
    struct Miembro {
        const int* g;
        const int* t;
        int desde, ext, marco;
    };
    mutable std::vector<Miembro> miembrosLeidos; // reused, so a look allocates nothing

    struct SitiosGuardados {
        int epoca = -1, version = -1, medias = -1, celdas = -1;
        std::vector<int> inicio, largo;
        std::vector<short> pos;
    };
    mutable SitiosGuardados sitiosGuardados;
};

} // namespace

namespace {

// Child searches that failed in the current tree, by the ring placed, its
// position, the levels left and the set of rings it displaced. The same
// ring reaches the same position with the same rings to move under many
// ancestors (each candidate of a ring above that displaces it again), and
// searching that subtree again and again is what made a ring given up cost
// seconds. A failure is not searched again within one tree. That is not
// exact (with the ancestors elsewhere the subtree may succeed). The deeper
// trees of the same levels (the context's masHondo) keep the failures; a tree on
// other levels searches everything afresh: entries of earlier trees never
// match, the tree's number being part of the key.
//
// Nodes are counted too: a ring lifted from the same slot with as few levels
// left is displaced again under ancestor after ancestor, and when it has
// found no place several times in a row in this tree (nine in ten such
// rings on the tight schools find none the next time either), it is not
// searched again: the branches that lift it fail at once. Not exact either,
// for the same reason; a place found resets the count.
// Trees searched since the program started. A tree's number goes into the
// keys below and a clash drops an entry, so which failures a tree keeps
// depends on its number: the count runs on from run to run (the tables are
// the run's), so that seeded runs one after another repeat their results.
std::uint64_t arbolesBuscados = 0;

class FallosArbol {
public:
    void NuevoArbol() { arbol = ++arbolesBuscados; }

    // Nodes counted: those this many levels or fewer above the leaves.
    static constexpr int NivelesNodo = 2;

    std::uint64_t Clave(int sesion, int posicion, int nivel, const int* desplazar) const {
        int ids[NodosPorArray];
        int n = 0;
        for (int k = 0; k < NodosPorArray && desplazar[k] >= 0; ++k)
            ids[n++] = anillo(desplazar[k]);
        std::sort(ids, ids + n);
        std::uint64_t h = Mezclar(arbol ^ (std::uint64_t{static_cast<std::uint32_t>(anillo(sesion))} << 32));
        h = Mezclar(h ^ (static_cast<std::uint64_t>(posicion) << 8 | static_cast<std::uint64_t>(nivel & 0xff)));
        for (int k = 0; k < n; ++k)
            h = Mezclar(h ^ static_cast<std::uint32_t>(ids[k]));
        return h | 1; // 0 marks an empty slot
    }

    bool Fallida(std::uint64_t clave) const { return tabla[clave & kMascara] == clave; }
    void Anotar(std::uint64_t clave) { tabla[clave & kMascara] = clave; } // a clash drops the older entry

    std::uint64_t ClaveNodo(int sesion, int origen, int nivel) const {
        const std::uint64_t h = Mezclar(~arbol ^ (std::uint64_t{static_cast<std::uint32_t>(anillo(sesion))} << 32));
        return Mezclar(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(origen)) << 8 |
                            static_cast<std::uint64_t>(nivel & 0xff))) |
               1;
    }
    bool NodoSinSalida(std::uint64_t clave) const {
        const Nodo& n = nodosTabla[clave & kMascaraNodos];
        return n.clave == clave && n.fallos >= kFallosNodo;
    }
    void AnotarNodo(std::uint64_t clave, bool exito) {
        Nodo& n = nodosTabla[clave & kMascaraNodos];
        if (n.clave != clave) n = {clave, 0}; // a clash drops the older count
        n.fallos = exito ? 0 : n.fallos + 1;
    }

private:
    static constexpr std::uint64_t kMascara = (std::uint64_t{1} << 18) - 1;
    static constexpr std::uint64_t kMascaraNodos = (std::uint64_t{1} << 16) - 1;
    static constexpr int kFallosNodo = 8; // failures in a row after which a node is not searched
    // A ring outside the index is known by its session, apart from every indexed ring.
    static int anillo(int s) {
        const int id = IdCadena(s);
        return id >= 0 ? id : ~s;
    }
    static std::uint64_t Mezclar(std::uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        return x ^ (x >> 33);
    }
    TablaCeros<std::uint64_t> tabla{kMascara + 1};
    struct Nodo {
        std::uint64_t clave = 0;
        int fallos = 0;
    };
    TablaCeros<Nodo> nodosTabla{kMascaraNodos + 1};
    std::uint64_t arbol = 0;
};

} // namespace

struct MemoriaArbol {
    FallosArbol fallos;
    IndiceArbol indice;
    MiradaHijos mirada;
};

ContextoBusqueda::ContextoBusqueda() = default;
ContextoBusqueda::~ContextoBusqueda() = default;

void QuitarRama(RegNodoArbol* nodos) {
    for (int i = 0; i < NodosPorArray; ++i) {
        if (nodos[i].sesion >= 0 && nodos[i].destino != -1) QuitarCadena(nodos[i].sesion);
        if (nodos[i].hijos) QuitarRama(nodos[i].hijos);
    }
}

void RestaurarRama(RegNodoArbol* nodos) {
    for (int i = 0; i < NodosPorArray; ++i) {
        RegNodoArbol& n = nodos[i];
        if (n.sesion >= 0 && n.origen != -1) {
            RecorrerCadena(n.sesion, [](int m) {
                RegSesion& s = ListaSesiones[m];
                if (LineaValida(s)) {
                    s.aulaElegida = s.aulaElegidaPrevia;
                    s.profesorElegido = s.profesorElegidoPrevio;
                }
            });
            PonerCadena(n.sesion, n.origen);
            DesmarcarCadena(n.sesion);
        }
        if (n.hijos) RestaurarRama(n.hijos);
    }
}

void DeshacerRama(RegNodoArbol* nodos) {
    QuitarRama(nodos);
    RestaurarRama(nodos);
}

void LiberarArbol(RegNodoArbol* nodos) {
    if (!nodos) return;
    for (int i = 0; i < NodosPorArray; ++i)
        if (nodos[i].hijos) {
            LiberarArbol(nodos[i].hijos);
            nodos[i].hijos = nullptr;
        }
    DevolverArrayNodos(nodos);
}

int ExplorarDesplazamientos(ContextoBusqueda& ctx, RegNodoArbol* nodos, int nivel) {
    if (!ctx.memoria) ctx.memoria = std::make_unique<MemoriaArbol>();
    FallosArbol& fallos = ctx.memoria->fallos;
    IndiceArbol& indice = ctx.memoria->indice;
    if (EstadoGeneracion == PARAR && SesionEnCurso != SESION_ABANDONADA) SesionEnCurso = SESION_ABANDONADA;
    if (indice.llamadasAbiertas++ == 0) {
        indice.Empezar(nodos, ctx.raiz);
        if (!ctx.masHondo) fallos.NuevoArbol();
    }
    bool activo[NodosPorArray];
    for (bool& a : activo)
        a = true;
    int candidatos[FranjasPorMarco];
    int desplazar[LargoDesplazar];

    for (int j = 0; j < NodosPorArray; ++j) {
        RegNodoArbol& nodo = nodos[j];
        if (nodo.sesion < 0) continue;
        if (j > 0 && !activo[j - 1]) {
            activo[j] = false;
            continue;
        }
        // Only the listed entries are read: those past them are empty.
        const int listadas = ListarPosiciones(nodo.sesion, candidatos);
        bool quedan = false;
        for (int i = 0; i < listadas; ++i) {
            if (candidatos[i] == nodo.origen) candidatos[i] = -1;
            quedan |= candidatos[i] != -1;
        }
        bool exito = false;
        // The root's own ring is searched once per tree: only displaced rings are counted.
        const bool contarNodo = !ModoCombinaciones && nivel <= FallosArbol::NivelesNodo && nodos != ctx.raiz;
        const std::uint64_t claveNodo = contarNodo ? fallos.ClaveNodo(nodo.sesion, nodo.origen, nivel) : 0;
        if (contarNodo && fallos.NodoSinSalida(claveNodo)) {
            ++nodosSinBuscar;
            activo[j] = false;
            continue;
        }
        // At the last level only free places count: positions taken by a group
        // or a teacher are passed over without an evaluation, when evaluating
        // would leave nothing behind.
        const bool soloLibres = nivel == 0 && !ModoCombinaciones && !EvaluacionConEfectos(nodo.sesion);
        for (int i = 0; quedan && i < listadas && !exito && EstadoGeneracion == EN_CURSO; ++i) {
            int u = candidatos[i];
            if (u == -1) continue;
            if (soloLibres && PosicionOcupada(nodo.sesion, u)) continue;
            // The evaluation would refuse it at once; this spares its setup.
            const int marcas = MarcasAnillo(nodo.sesion, u, ctx.niveles.prefer);
            if (marcas == 1) continue;
            int w = EvaluarCandidato(ctx, nodo.sesion, u, desplazar, marcas);
            if (w >= 1 && w <= 20) {
                if (indice.ListaEnArbol(desplazar, ctx.raiz)) w = CANDIDATO_RECHAZADO;
            }
            if (w > 20) continue;
            if (w > 0 && nivel == 0) continue;
            if (ModoCombinaciones && NumCombinaciones >= LimiteCombinaciones) continue;
            if (w == 0) {
                if (ModoCombinaciones && nivel == ctx.profundidad) {
                    nodo.destino = u;
                    PonerCadena(nodo.sesion, u);
                    GuardarCombinacion(nodos);
                    QuitarCadena(nodo.sesion);
                    continue;
                }
                PonerCadena(nodo.sesion, u);
                MarcarCadena(nodo.sesion);
                nodo.destino = u;
                exito = true;
                break;
            }
            if (nivel == 1 && !ModoCombinaciones) {
                MiradaHijos& mirada = ctx.memoria->mirada;
                if (mirada.Preparar(nodo.sesion, u, desplazar) && mirada.AlgunoSinSitio()) {
                    mirada.Consumar();
                    continue;
                }
            }
            // The combination mode searches on below a success, so no subtree of it stands for a failure.
            const bool recordar = !ModoCombinaciones;
            const std::uint64_t clave = recordar ? fallos.Clave(nodo.sesion, u, nivel, desplazar) : 0;
            if (recordar && fallos.Fallida(clave)) continue;
            RegNodoArbol* hijos = NuevoArrayNodos();
            if (!hijos) {
                AvisarMemoriaMotor("EN RECURRE 2");
                EstadoGeneracion = SALTAR_SESION;
                SesionEnCurso = SESION_ABANDONADA;
                continue;
            }
            for (int k = 0; k < NodosPorArray; ++k)
                hijos[k] = {desplazar[k], -1, -1, nullptr, nodos};
            nodo.hijos = hijos;
            if (indice.activo) indice.ContarArray(hijos);
            for (int k = 0; k < NodosPorArray; ++k) {
                RegNodoArbol& h = hijos[k];
                if (h.sesion < 0) continue;
                h.origen = QuitarCadena(h.sesion);
                RecorrerCadena(h.sesion, [](int m) {
                    RegSesion& s = ListaSesiones[m];
                    if (LineaValida(s)) {
                        s.profesorElegidoPrevio = s.profesorElegido;
                        s.aulaElegidaPrevia = s.aulaElegida;
                    }
                });
            }
            PonerCadena(nodo.sesion, u);
            MarcarCadena(nodo.sesion);
            nodo.destino = u;
            int r = ExplorarDesplazamientos(ctx, hijos, nivel - 1);
            if (ModoCombinaciones && nivel == ctx.profundidad && r == 1) {
                GuardarCombinacion(nodos);
                r = 0;
            }
            if (r == 1) {
                exito = true;
                break;
            }
            if (recordar && EstadoGeneracion == EN_CURSO) fallos.Anotar(clave);
            QuitarCadena(nodo.sesion);
            DesmarcarCadena(nodo.sesion);
            DeshacerRama(hijos);
            if (indice.activo) indice.DescontarRama(hijos);
            LiberarArbol(hijos);
            nodo.hijos = nullptr;
            nodo.destino = -1;
        }
        activo[j] = exito;
        if (contarNodo && EstadoGeneracion == EN_CURSO) fallos.AnotarNodo(claveNodo, exito);
    }
    if (--indice.llamadasAbiertas == 0) indice.activo = false;
    for (bool a : activo)
        if (!a) return 0;
    return 1;
}
