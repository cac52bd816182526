#include "engine/regenerar.h"

#include "checks/apila.h"
#include "checks/asignaclav.h"
#include "checks/asigprofsesion.h"
#include "checks/numerar.h"
#include "engine/describir.h"
#include "engine/puertageneracion.h"
#include "model/cadenas.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <unordered_map>
#include <vector>

std::vector<std::string> SesionesQuitadasRegeneracion;

namespace {

// Per session before the last regeneration, the session it became (-1 none).
std::vector<int> sucesores;

bool EntidadReal(int v, const RegEntidad* lista, int capacidad) {
    return v >= 0 && v < VARIOS && v < capacidad && lista && lista[v].id < NINGUNO;
}
bool GrupoReal(int g) {
    return EntidadReal(g, ListaGrupos, MaxGrupos);
}
bool ProfReal(int t) {
    return EntidadReal(t, ListaProfesores, MaxProfesores);
}
bool AulaReal(int r) {
    return EntidadReal(r, ListaAulas, MaxAulas);
}
int GrupoDe(const RegSesion& s) {
    if (GrupoReal(s.grupoReasignado)) return s.grupoReasignado;
    return GrupoReal(s.grupo) ? s.grupo : -1;
}
int ProfDe(const RegSesion& s) {
    if (ProfReal(s.profesorReasignado)) return s.profesorReasignado;
    if (ProfReal(s.profesor)) return s.profesor;
    return ProfReal(s.profesorElegido) ? s.profesorElegido : -1;
}
int AulaDe(const RegSesion& s) {
    if (AulaReal(s.aulaReasignada)) return s.aulaReasignada;
    if (AulaReal(s.aula)) return s.aula;
    return AulaReal(s.aulaElegida) ? s.aulaElegida : -1;
}
// The grid write of the put-back takes the chosen teacher or room only for a "*" line.
int ProfEscritura(const RegSesion& s) {
    if (ProfReal(s.profesorReasignado)) return s.profesorReasignado;
    if (ProfReal(s.profesor)) return s.profesor;
    return s.profesor == VARIOS && ProfReal(s.profesorElegido) ? s.profesorElegido : -1;
}
int AulaEscritura(const RegSesion& s) {
    if (AulaReal(s.aulaReasignada)) return s.aulaReasignada;
    if (AulaReal(s.aula)) return s.aula;
    return s.aula == VARIOS && AulaReal(s.aulaElegida) ? s.aulaElegida : -1;
}

void Progreso(int i) {
    if (UltimaSesion <= 0) return;
    const int p = static_cast<int>(static_cast<long long>(i) * 100 / UltimaSesion);
    if (p % 2 == 0) PonerMedidor(p);
}

// Writes the rebuilt session m (index s) into the grids at its position.
// False when its room had no layer for it: the caller lifts the ring.
bool EscribirEnRejillas(int s) {
    RegSesion& m = ListaSesiones[s];
    const int marco = m.marco < NumMarcos ? m.marco : 0;
    const int semana = nDias * nHoras * 2;
    for (int R = 0; R < m.duracion; ++R) {
        const int x = m.posicion + R;
        if (x < 0 || x >= semana || x >= FranjasPorMarco) continue;
        if (int g = GrupoDe(m); g >= 0) ListaGrupos[g].ocupacion[marco * FranjasPorMarco + x] = s;
        if (int t = ProfEscritura(m); t >= 0) ListaProfesores[t].ocupacion[marco * FranjasPorMarco + x] = s;
        const int r = AulaEscritura(m);
        if (r < 0) continue;
        const char* cuadro = ListaAulas[r].CUAD;
        int c = cuadro[m.posicion] == 'z' ? 1 : CapacidadAula(cuadro, m.posicion, m.duracion);
        int* o = ListaAulas[r].ocupacion;
        auto celda = [&](int capa) -> int& { return o[capa * FranjasPorMarco + x]; };
        if (!usarBandas) {
            if (c == 1) {
                celda(0) = s;
                continue;
            }
            if (c <= 0) continue;
            bool hecho = false;
            for (int capa = 0; capa < c && capa < CapasAula && !hecho; ++capa) {
                if (celda(capa) >= 0 && EnMismaCadena(celda(capa), s))
                    hecho = true;
                else if (celda(capa) == -1) {
                    celda(capa) = s;
                    hecho = true;
                }
            }
            if (!hecho) return false;
            continue;
        }
        const int h = m.posicion % (2 * nHoras);
        if (!TablaSuperposicion[0][1][h][h]) {
            int ocupadas[NumMarcos] = {};
            for (int capa = 0; capa < CapasAula; ++capa)
                if (const RegSesion* o2 = PtrSesion(celda(capa)); o2 && celda(capa) <= UltimaSesion)
                    ocupadas[o2->marco < NumMarcos ? o2->marco : 0]++;
            bool hecho = false;
            for (int capa = 0; capa < CapasAula && !hecho; ++capa) {
                const int v = celda(capa);
                if ((v >= 0 && EnMismaCadena(v, s)) || (v == -1 && ocupadas[marco] < c)) {
                    celda(capa) = s;
                    hecho = true;
                }
            }
            if (!hecho) return false;
        } else {
            bool hecho = false;
            for (int capa = 0; capa < c && capa < CapasAula && !hecho; ++capa) {
                const int v = celda(capa);
                if (v == -1) {
                    celda(capa) = s;
                    hecho = true;
                } else if (EnMismaCadena(v, s) || !SuperponeSesion(s, v, m.posicion)) {
                    hecho = true;
                }
            }
            if (!hecho) return false;
        }
    }
    return true;
}

// Pass 1 (modo 1, exact matches) or 2 (any match) of the put-back. A stored
// session becomes the rebuilt one that pass 1 pairs with it, or that pass 2
// gives its place; pass 2 pairs every unplaced ring of a line with the same
// first ring, which says nothing (tomada: the rebuilt sessions taken so).
void DevolverPosiciones(RegSesion* guardadas, int ultimaGuardada, int modo, std::vector<char>& tomada) {
    const bool moderna = VersionDocumento[8] == 0 || VersionDocumento[8] >= 'E';
    const int unidad = Unidad();
    auto anotar = [&](int g, int s) {
        if (sucesores[g] >= 0 || tomada[s]) return;
        sucesores[g] = s;
        tomada[s] = 1;
    };
    std::unique_ptr<int[]> asignadas(new int[MaxMiembrosCadena]), orden(new int[MaxMiembrosCadena]);
    InicioBusquedaAntigua = 0;
    // Pairing only ever marks sessions, so the paired run at the start of
    // the list only grows: the look for each stored ring starts after it.
    int libre = 0;
    int i = 0;
    while (i <= ultimaGuardada) {
        if (guardadas[i].emparejada == 1) {
            ++i;
            continue;
        }
        const int primera = i;
        int n = guardadas[i].siguiente - i + 1;
        if (n < 1 || n > UltimaSesion + 1 || primera + n - 1 > ultimaGuardada) n = 1;
        i += n;
        Progreso(i);
        for (int k = 0; k < MaxMiembrosCadena; ++k)
            asignadas[k] = orden[k] = -1;
        while (libre <= UltimaSesion && ListaSesiones[libre].emparejada)
            ++libre;
        const int r = BuscaCadenaEquivalente(guardadas + primera, asignadas.get(), orden.get(), n, modo, libre);
        if ((modo == 1 && r != 15) || (modo == 2 && r == 0)) continue;
        for (int J = 0; J < n && J < MaxMiembrosCadena; ++J) {
            const int s = asignadas[J];
            if (s < 0 || s > UltimaSesion || orden[J] < 0 || primera + orden[J] > ultimaGuardada) continue;
            if (modo == 1) anotar(primera + orden[J], s);
            RegSesion& g = guardadas[primera + orden[J]];
            RegSesion& m = ListaSesiones[s];
            auto religar = [&] { m.siguiente = J == 0 ? asignadas[0] + n - 1 : asignadas[J] - 1; };
            if (m.linea == NINGUNO) {
                m.disgregada = g.disgregada;
                if (m.disgregada) religar();
            } else if (LineaReal(m.linea)) {
                m.posicion = g.posicion;
                if (modo == 1) m.emparejada = 1;
                m.marco = g.marco;
                m.estado = g.estado;
                m.profesorElegido = g.profesorElegido;
                m.profesorElegidoPrevio = g.profesorElegidoPrevio;
                m.aulaElegida = g.aulaElegida;
                m.aulaElegidaPrevia = g.aulaElegidaPrevia;
                m.grupoReasignado = g.grupoReasignado;
                m.profesorReasignado = g.profesorReasignado;
                m.aulaReasignada = g.aulaReasignada;
                if (moderna) {
                    if (g.disgregada) religar();
                    m.bloque = g.bloque;
                    m.parte = g.parte;
                    m.partes = g.partes;
                    m.disgregada = g.disgregada;
                    m.desplazamiento = g.desplazamiento;
                    if (m.conexion < NINGUNO)
                        if (CeldaConexion* c = PtrCeldaConex(m.conexion, m.fila, m.columna)) {
                            c->parte = m.parte;
                            c->partes = m.partes;
                        }
                } else if (unidad < g.duracion) {
                    m.posicion += m.parte * unidad;
                }
                if (m.posicion < 0 || m.posicion >= nDias * nHoras * 2) {
                    m.posicion = -1;
                    continue; // the stored one stays free for pass 2
                }
            }
            g.emparejada = 1;
            anotar(primera + orden[J], s);
            if (m.linea == NINGUNO) continue;
            if (!EscribirEnRejillas(s)) {
                QuitarCadena(s);
                break; // the rest of the ring stays unplaced
            }
        }
    }
}

// A stored session of a real line that the passes did not pair so (an
// unplaced one of a line whose data changed, one whose place was not given
// back) becomes the first rebuilt session of its line not taken yet,
// placed or not as it was where there is one.
void CompletarSucesores(const RegSesion* guardadas, int ultimaGuardada, std::vector<char>& tomada) {
    std::unordered_map<int, std::vector<int>> libres; // per line, its rebuilt sessions not taken
    for (int g = 0; g <= ultimaGuardada; ++g)
        if (sucesores[g] < 0 && LineaReal(guardadas[g].linea)) libres.emplace(guardadas[g].linea, std::vector<int>{});
    if (libres.empty()) return;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (!tomada[s])
            if (const auto it = libres.find(ListaSesiones[s].linea); it != libres.end()) it->second.push_back(s);
    for (int g = 0; g <= ultimaGuardada; ++g) {
        if (sucesores[g] >= 0 || !LineaReal(guardadas[g].linea)) continue;
        const bool puesta = guardadas[g].posicion >= 0;
        int elegida = -1;
        for (int s : libres[guardadas[g].linea]) {
            if (tomada[s]) continue;
            if (elegida < 0) elegida = s;
            if ((ListaSesiones[s].posicion >= 0) == puesta) {
                elegida = s;
                break;
            }
        }
        if (elegida < 0) continue;
        sucesores[g] = elegida;
        tomada[elegida] = 1;
    }
}

// Ring repair: a member whose links do not lead back becomes a ring of its own.
void RepararCadenas() {
    for (int s = 0; s <= UltimaSesion; ++s) {
        int m = ListaSesiones[s].siguiente;
        bool vuelve = false;
        // The bound of every ring walk: option blocks make rings of hundreds
        // of sessions, which a shorter bound would take apart.
        for (int k = 0; k < MaxMiembrosCadena && m >= 0 && m <= UltimaSesion; ++k) {
            if (m == s) {
                vuelve = true;
                break;
            }
            m = ListaSesiones[m].siguiente;
        }
        if (vuelve) continue;
        RegSesion& q = ListaSesiones[s];
        q.siguiente = s;
        q.parte = 0;
        q.partes = 1;
        q.bloque = static_cast<int16_t>(NINGUNO);
        q.disgregada = 1;
    }
}

bool EnConexion(const RegSesion& s) {
    return s.conexion < NINGUNO;
}

// Two placed sessions coincide only on one day, and without time frames
// only at one position: that key of a placed session.
int ClaveCoincidencia(const RegSesion& q) {
    return usarBandas ? q.posicion / (2 * nHoras) : q.posicion;
}

// The sessions placed when the conflict passes start, by the key of their
// time, in index order: two sessions coincide only if they share a key, and
// the passes only clear positions.
using SesionesPorClave = std::unordered_map<int, std::vector<int>>;

SesionesPorClave ColocadasPorClave() {
    SesionesPorClave porClave;
    if (nHoras > 0)
        for (int s = 0; s <= UltimaSesion; ++s)
            if (ListaSesiones[s].posicion >= 0) porClave[ClaveCoincidencia(ListaSesiones[s])].push_back(s);
    return porClave;
}

// Whether room r holds more than it takes at a's time, counting a and every
// placed session of the rings up to j's (whose last session is fin): every
// member, since the members of an option block stand in rooms of their own (a
// walk that met one session per ring missed them), and a itself (the room
// holds the others and a).
bool AulaDesbordada(int a, int r, int fin, const SesionesPorClave& porClave) {
    int k = 0;
    if (const auto it = porClave.find(ClaveCoincidencia(ListaSesiones[a])); it != porClave.end())
        for (int t : it->second) {
            if (t > fin) break;
            if (t != a && AulaDe(ListaSesiones[t]) == r && ListaSesiones[t].posicion >= 0 && CoincidenSesiones(a, t))
                ++k;
        }
    const RegSesion& q = ListaSesiones[a];
    return k + 1 > CapacidadAula(ListaAulas[r].CUAD, q.posicion, q.duracion);
}

void LevantarUno(int i, int j, bool jEnConexion, bool iEnConexion) {
    if (jEnConexion && !iEnConexion)
        QuitarCadena(i);
    else
        QuitarCadena(j);
}

// The bit of a placed session's key (none for one not placed).
std::uint64_t BitCoincidencia(const RegSesion& q) {
    if (q.posicion < 0 || nHoras <= 0) return 0;
    return std::uint64_t{1} << (ClaveCoincidencia(q) & 63);
}

// The keys of every group of sessions that the links join (any ring walk
// from a session stays within its group). Two groups whose keys do not meet
// have no pair of sessions that coincide; lifting only clears positions, so
// the keys taken when the pass starts stay a superset.
class ClavesPorCadena {
public:
    ClavesPorCadena() : raiz_(UltimaSesion + 1), claves_(UltimaSesion + 1, 0) {
        for (int s = 0; s <= UltimaSesion; ++s)
            raiz_[s] = s;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (const int m = ListaSesiones[s].siguiente; m >= 0 && m <= UltimaSesion) Unir(s, m);
        for (int s = 0; s <= UltimaSesion; ++s)
            claves_[Raiz(s)] |= BitCoincidencia(ListaSesiones[s]);
    }
    // Whether some session linked to a may coincide with some session linked to b.
    bool PuedenCoincidir(int a, int b) { return (claves_[Raiz(a)] & claves_[Raiz(b)]) != 0; }
    // The group of s (once the rings are repaired, its ring).
    int Raiz(int s) {
        while (raiz_[s] != s) {
            raiz_[s] = raiz_[raiz_[s]];
            s = raiz_[s];
        }
        return s;
    }

private:
    std::vector<int> raiz_;
    std::vector<std::uint64_t> claves_;
    void Unir(int a, int b) {
        a = Raiz(a);
        b = Raiz(b);
        if (a != b) raiz_[std::max(a, b)] = std::min(a, b);
    }
};

// Whether placed sessions a (of i's ring) and b (of j's ring, whose last
// session is finJ) that coincide are in conflict: one group, one teacher, or
// one room over its capacity.
bool EnConflicto(int a, int b, int finJ, const SesionesPorClave& porClave) {
    const RegSesion& A = ListaSesiones[a];
    const RegSesion& B = ListaSesiones[b];
    const int ga = GrupoDe(A), ta = ProfDe(A), ra = AulaDe(A);
    return (ga >= 0 && ga == GrupoDe(B)) || (ta >= 0 && ta == ProfDe(B)) ||
           (ra >= 0 && ra == AulaDe(B) && AulaDesbordada(a, ra, finJ, porClave));
}

// The members of i's ring in the order of its walk from i, by the key of
// their time and their group, teacher or room: a member in conflict with a
// session shares its time and one of the three, so only those are tried.
class MiembrosPorClave {
public:
    void Preparar(int i) {
        orden_.clear();
        porClave_.clear();
        RecorrerCadena(i, [&](int a) {
            const RegSesion& A = ListaSesiones[a];
            if (A.posicion >= 0) {
                const int k = static_cast<int>(orden_.size());
                for (int tipo = 0; tipo < 3; ++tipo)
                    if (const std::int64_t c = Clave(A, tipo); c >= 0) porClave_[c].push_back(k);
            }
            orden_.push_back(a);
        });
    }
    // The walk order of the members that share b's time and its group
    // (tipo 0), teacher (1) or room (2), ascending; null when none.
    const std::vector<int>* Con(int b, int tipo) const {
        const std::int64_t c = Clave(ListaSesiones[b], tipo);
        if (c < 0) return nullptr;
        const auto it = porClave_.find(c);
        return it == porClave_.end() ? nullptr : &it->second;
    }
    int Miembro(int k) const { return orden_[k]; }

private:
    std::vector<int> orden_;
    std::unordered_map<std::int64_t, std::vector<int>> porClave_;
    static std::int64_t Clave(const RegSesion& q, int tipo) {
        const int e = tipo == 0 ? GrupoDe(q) : tipo == 1 ? ProfDe(q) : AulaDe(q);
        if (e < 0) return -1;
        return ((static_cast<std::int64_t>(ClaveCoincidencia(q)) * 3 + tipo) << 32) | static_cast<std::uint32_t>(e);
    }
};

// Pass 3: the rings the changes brought into conflict are lifted.
//
// For each ring i and each later ring j, the pair in conflict that the walk
// of i's members, each against the walk of j's members, meets first. Only
// members that can coincide are compared; a ring j already found clear of
// i's is clear again from its other members (lifting only clears).
// EnMismaCadena(i, j) for one i and many j: without the ring index each
// answer walked i's ring again, which made a long ring's conflicts
// quadratic (and its coinciding members cubic) in its length. The members of
// i's ring are stamped once; lifting rings does not change their links.
class MismaCadenaQue {
public:
    void Empezar(int i) {
        i_ = i;
        sellada_ = false;
    }
    bool Con(int j) {
        if (IdCadena(i_) >= 0) return EnMismaCadena(i_, j);
        // EnMismaCadenaSinIndice, with i's ring walked once.
        if (i_ < 0 || j < 0 || !PtrSesion(i_) || !PtrSesion(j)) return false;
        if (i_ == j) return true;
        if (ListaSesiones[i_].siguiente == i_ || ListaSesiones[j].siguiente == j) return false;
        if (!sellada_) {
            if (sello_.size() < static_cast<size_t>(UltimaSesion) + 1) sello_.resize(UltimaSesion + 1, -1);
            RecorrerCadena(i_, [&](int m) {
                if (m >= 0 && m < static_cast<int>(sello_.size())) sello_[m] = i_;
            });
            sellada_ = true;
        }
        return j < static_cast<int>(sello_.size()) && sello_[j] == i_;
    }

private:
    int i_ = -1;
    bool sellada_ = false;
    std::vector<int> sello_; // per session: the last i whose ring holds it
};

void ResolverConflictos() {
    for (int s = 0; s <= UltimaSesion; ++s)
        ListaSesiones[s].emparejada = 0;
    ClavesPorCadena claves;
    SesionesPorClave porClave = ColocadasPorClave();
    MiembrosPorClave miembrosI;
    std::vector<int> libreDe(UltimaSesion + 1, -1); // ring j: the i it was found clear of
    std::vector<int> miembrosJ;
    MismaCadenaQue mismaCadena;
    int i = 0;
    while (i <= UltimaSesion) {
        if (ListaSesiones[i].posicion < 0) {
            ++i;
            continue;
        }
        Progreso(i);
        int c = -1, ultimaVisitada = -1;
        // Where the walk of i's ring ends when it meets no conflict.
        int finSinConflicto = i;
        RecorrerCadena(i, [&](int m) { finSinConflicto = m; });
        const int cadenaI = claves.Raiz(i);
        mismaCadena.Empezar(i);
        bool preparada = false;
        for (int j = i + 1; j <= UltimaSesion && c < 0; ++j) {
            const RegSesion& si = ListaSesiones[i];
            const RegSesion& sj = ListaSesiones[j];
            if (sj.posicion < 0 || sj.conexion == si.conexion) continue;
            if (sj.linea == si.linea) {
                if (CoincidenSesiones(i, j)) QuitarCadena(j);
                continue;
            }
            const int cadenaJ = claves.Raiz(j);
            if (cadenaJ == cadenaI && mismaCadena.Con(j)) continue;
            if (libreDe[cadenaJ] == i || !claves.PuedenCoincidir(i, j)) {
                ultimaVisitada = finSinConflicto;
                continue;
            }
            if (!preparada) {
                miembrosI.Preparar(i);
                preparada = true;
            }
            miembrosJ.clear();
            int finJ = j;
            RecorrerCadena(j, [&](int b) {
                miembrosJ.push_back(b);
                finJ = std::max(finJ, b);
            });
            // The first pair in walk order: the earliest member of i's ring,
            // then the earliest of j's against it.
            int mejorA = -1, mejorB = -1;
            for (int b : miembrosJ) {
                if (ListaSesiones[b].posicion < 0) continue;
                for (int tipo = 0; tipo < 3; ++tipo) {
                    const std::vector<int>* con = miembrosI.Con(b, tipo);
                    if (!con) continue;
                    for (int k : *con) {
                        if (mejorA >= 0 && k >= mejorA) break;
                        const int a = miembrosI.Miembro(k);
                        if (ListaSesiones[a].posicion < 0 || !CoincidenSesiones(a, b) ||
                            !EnConflicto(a, b, finJ, porClave))
                            continue;
                        mejorA = k;
                        mejorB = b;
                        break;
                    }
                }
            }
            if (mejorA < 0) {
                libreDe[cadenaJ] = i;
                ultimaVisitada = finSinConflicto;
                continue;
            }
            const int a = miembrosI.Miembro(mejorA);
            LevantarUno(i, j, EnConexion(ListaSesiones[mejorB]), EnConexion(ListaSesiones[a]));
            c = a;
            ultimaVisitada = a;
        }
        const int desde = c >= 0 ? c : (ultimaVisitada >= 0 ? ultimaVisitada : i);
        const int sig = ListaSesiones[desde].siguiente + 1;
        i = sig > i ? sig : i + 1;
    }
    for (int s = 0; s <= UltimaSesion; ++s) {
        const RegSesion& q = ListaSesiones[s];
        if (q.posicion >= 0 && q.profesor == VARIOS && q.profesorElegido == NINGUNO) QuitarCadena(s);
    }
    // Sessions that coincide share a key; the others are passed over in order.
    for (int a = 0; a <= UltimaSesion; ++a) {
        if (ListaSesiones[a].posicion < 0 || nHoras <= 0) continue;
        const std::vector<int>& mismas = porClave[ClaveCoincidencia(ListaSesiones[a])];
        mismaCadena.Empezar(a);
        for (auto it = std::upper_bound(mismas.begin(), mismas.end(), a); it != mismas.end(); ++it) {
            const int b = *it;
            const RegSesion& A = ListaSesiones[a];
            const RegSesion& B = ListaSesiones[b];
            if (A.posicion < 0) break;
            if (B.posicion < 0 || !CoincidenSesiones(b, a)) continue;
            const int ga = GrupoDe(A), ta = ProfDe(A);
            if (!(ga >= 0 && ga == GrupoDe(B)) && !(ta >= 0 && ta == ProfDe(B))) continue;
            if (claves.Raiz(a) == claves.Raiz(b) && mismaCadena.Con(b)) continue;
            LevantarUno(a, b, EnConexion(B), EnConexion(A));
        }
    }
}

// Whether the conflict passes may lift a ring: two placed sessions that
// coincide share a line, or, from different rings, a group or a teacher; a
// room holds with some session more coinciding sessions than it takes; or a
// session of the indeterminate teacher has no chosen one. When none holds
// (a timetable whose data did not change), the passes lift nothing, and
// their walk over every pair of sessions, most of a regeneration, is spared.
bool PuedenLevantarse() {
    if (nHoras <= 0) return true;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const RegSesion& q = ListaSesiones[s];
        if (q.posicion >= 0 && q.profesor == VARIOS && q.profesorElegido == NINGUNO) return true;
    }
    const SesionesPorClave porClave = ColocadasPorClave();
    ClavesPorCadena cadenas;
    std::unordered_map<int, std::vector<int>> porEntidad;
    for (const auto& [clave, sesiones] : porClave) {
        for (int tipo = 0; tipo < 4; ++tipo) {
            porEntidad.clear();
            for (int s : sesiones) {
                const RegSesion& q = ListaSesiones[s];
                const int e = tipo == 0 ? q.linea : tipo == 1 ? GrupoDe(q) : tipo == 2 ? ProfDe(q) : AulaDe(q);
                if (tipo == 0 || e >= 0) porEntidad[e].push_back(s);
            }
            for (const auto& [e, mismas] : porEntidad) {
                if (mismas.size() < 2) continue;
                for (int x : mismas) {
                    int juntas = 0;
                    bool ajena = false; // some session of another ring coincides in the room
                    for (int y : mismas) {
                        if (y == x) continue;
                        if (tipo == 3) {
                            juntas += CoincidenSesiones(x, y);
                            ajena = ajena || (cadenas.Raiz(x) != cadenas.Raiz(y) && CoincidenSesiones(x, y));
                            continue;
                        }
                        if ((tipo == 0 || cadenas.Raiz(x) != cadenas.Raiz(y)) &&
                            (CoincidenSesiones(x, y) || CoincidenSesiones(y, x)))
                            return true;
                    }
                    const RegSesion& q = ListaSesiones[x];
                    if (ajena && juntas + 1 > CapacidadAula(ListaAulas[e].CUAD, q.posicion, q.duracion)) return true;
                }
            }
        }
    }
    return false;
}

// Pass 4: two teachers of one ring at the same column may not share a chosen room.
void RevisarAulasElegidas() {
    auto prof = [](const RegSesion& q) {
        if (ProfReal(q.profesor)) return q.profesor;
        return ProfReal(q.profesorElegido) ? q.profesorElegido : -1;
    };
    for (int s = 0; s <= UltimaSesion; ++s) {
        const RegSesion& q = ListaSesiones[s];
        if (q.posicion < 0) continue;
        const int t = prof(q);
        if (t < 0) continue;
        RecorrerCadena(s, [&](int m) {
            if (m == s) return false;
            const RegSesion& x = ListaSesiones[m];
            const int u = prof(x);
            if (u < 0 || x.aulaElegida >= VARIOS || x.aulaElegida != q.aulaElegida || u == t || x.columna != q.columna)
                return false;
            QuitarCadena(s);
            RecorrerCadena(s, [](int k2) {
                if (LineaReal(ListaSesiones[k2].linea)) ListaSesiones[k2].aulaElegida = NINGUNO;
            });
            return true;
        });
    }
}

// The occupancy grids again from the positions that survived, so that every
// placed session stands in the cells it holds.
void RescribirRejillas() {
    for (int s = 0; s <= UltimaSesion; ++s) {
        const RegSesion& q = ListaSesiones[s];
        if (q.posicion >= 0 && LineaReal(q.linea)) EscribirEnRejillas(s);
    }
}

// The sessions this regeneration took out of the timetable: per line, the
// sessions it had placed before less those it has placed now, taken from
// its unplaced sessions in index order. A session that was never placed
// (of a new line, or one more of a line) was taken out of nothing, and a
// line that is gone has no session left to name.
void ListarQuitadas(const RegSesion* guardadas, int ultimaGuardada) {
    SesionesQuitadasRegeneracion.clear();
    std::vector<int> perdidas(static_cast<std::size_t>(MaxAsignaturas), 0);
    for (int g = 0; g <= ultimaGuardada; ++g)
        if (LineaReal(guardadas[g].linea) && guardadas[g].posicion >= 0) ++perdidas[guardadas[g].linea];
    for (int s = 0; s <= UltimaSesion; ++s)
        if (LineaReal(ListaSesiones[s].linea) && ListaSesiones[s].posicion >= 0) --perdidas[ListaSesiones[s].linea];
    for (int s = 0; s <= UltimaSesion; ++s) {
        const RegSesion& q = ListaSesiones[s];
        if (!LineaReal(q.linea) || q.posicion >= 0 || perdidas[q.linea] <= 0) continue;
        --perdidas[q.linea];
        char d[LargoDescripcion] = {};
        SesionesQuitadasRegeneracion.emplace_back(DescribirSesion(q, d));
    }
}

// Each rebuilt session is the saved one of the same number, in the same
// place: what the undo history names is still there.
bool MismasSesiones(const RegSesion* g, int ultima) {
    if (ultima != UltimaSesion) return false;
    for (int i = 0; i <= ultima; ++i) {
        const RegSesion& a = g[i];
        const RegSesion& b = ListaSesiones[i];
        if (a.linea != b.linea || a.nombreAsig != b.nombreAsig || a.grupo != b.grupo || a.profesor != b.profesor ||
            a.aula != b.aula || a.duracion != b.duracion || a.parte != b.parte || a.partes != b.partes ||
            a.desplazamiento != b.desplazamiento || a.siguiente != b.siguiente || a.posicion != b.posicion)
            return false;
    }
    return true;
}

// Whether the history holds a step in effect (deshecho false) or one taken back (true).
bool HayPaso(bool deshecho) {
    if (!HistorialDeshacer) return false;
    for (int i = 0; i < MaxDeshacer && HistorialDeshacer[i].paso != -1; ++i)
        if ((HistorialDeshacer[i].paso >= UltimoPasoDeshacer) == deshecho) return true;
    return false;
}

} // namespace

void DevolverSesiones(const RegSesion* guardadas, int ultima) {
    BorrarSolucion(false);
    for (int i = 0; i <= ultima; ++i)
        ListaSesiones[i] = guardadas[i];
    UltimaSesion = ultima;
    RescribirRejillas();
    for (int s = 0; s <= UltimaSesion; ++s)
        AsignarAsigProfSesion(s);
}

int SucesorRegeneracion(int s) {
    return s >= 0 && s < static_cast<int>(sucesores.size()) ? sucesores[s] : -1;
}

void OlvidarSucesoresRegeneracion() {
    sucesores.clear();
}

int Regenerar() {
    const int ultimaGuardada = UltimaSesion;
    // Until the sessions are rebuilt, each is still itself.
    sucesores.resize(static_cast<std::size_t>(ultimaGuardada) + 1);
    std::iota(sucesores.begin(), sucesores.end(), 0);
    std::unique_ptr<RegSesion[]> guardadas(new (std::nothrow)
                                               RegSesion[UltimaSesion + 100 > 0 ? UltimaSesion + 100 : 100]);
    if (!guardadas) {
        Mensaje(TextoIdioma("SMemInsufRegen", "Memoria insuficiente para regenerar."), TituloAtencion,
                MB_OK | MB_ICONSTOP);
        return 0;
    }
    Interfaz().EstadoDeshacer(false, false);
    for (int i = 0; i <= ultimaGuardada; ++i)
        guardadas[i] = ListaSesiones[i];

    PreguntarComprobar = 0;
    BorrarSolucion(false);
    if (!Numerar() || !Apila()) {
        PreguntarComprobar = 1;
        // Data the checks refuse must not cost the timetable: the old sessions
        // come back as they were, and a later regeneration starts from them.
        DevolverSesiones(guardadas.get(), ultimaGuardada);
        return 0;
    }
    PreguntarComprobar = 1;
    AvisoTrabajando trabajando(" 1/4");
    PonerMedidor(0);
    for (int i = 0; i <= UltimaSesion; ++i)
        ListaSesiones[i].emparejada = 0;
    for (int i = 0; i <= ultimaGuardada; ++i)
        guardadas[i].emparejada = 0;

    std::fill(sucesores.begin(), sucesores.end(), -1);
    std::vector<char> tomada(static_cast<std::size_t>(UltimaSesion) + 1, 0);
    DevolverPosiciones(guardadas.get(), ultimaGuardada, 1, tomada);
    EscribirEstadoTrabajando(" 2/4");
    DevolverPosiciones(guardadas.get(), ultimaGuardada, 2, tomada);
    CompletarSucesores(guardadas.get(), ultimaGuardada, tomada);
    for (int l = 0; l < LineasTocadas(); ++l)
        ListaAsignaturas[l].marcoCambiado = 0;
    RepararCadenas();

    EscribirEstadoTrabajando(" 3/4");
    if (PuedenLevantarse()) ResolverConflictos();
    PonerMedidor(0);
    EscribirEstadoTrabajando(" 4/4");
    RevisarAulasElegidas();
    PonerMedidor(0);
    for (int i = 0; i <= UltimaSesion; ++i) {
        ListaSesiones[i].emparejada = 0;
        if (ListaSesiones[i].posicion < 0) ListaSesiones[i].posicion = -1;
    }
    // A survivor of a conflict may have lost its cells with the lifted ring.
    RescribirRejillas();

    for (int r = 0; r < MaxAsigProf; ++r)
        std::memset(ListaAsigProf[r].usos, 0, sizeof ListaAsigProf[r].usos);
    for (int s = 0; s <= UltimaSesion; ++s)
        AsignarAsigProfSesion(s);

    ListarQuitadas(guardadas.get(), ultimaGuardada);
    if (ultimaGuardada > 0 && UltimaSesion > 0 && !SesionesQuitadasRegeneracion.empty()) {
        std::string texto = TextoIdioma(
            "SQuitadoSes", "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n");
        if (ReorganizarAutomat)
            texto += TextoIdioma("STengaEnCuenta",
                                 "Tenga en cuenta que est\xe1 activada la reorganizaci\xf3n autom\xe1tica.");
        Mensaje(texto, TituloAtencion, MB_OK | MB_ICONWARNING);
        PedirPuertaGeneracion(&PuertaGeneracion::SesionesQuitadas, SesionesQuitadasRegeneracion);
    } else {
        SesionesQuitadasRegeneracion.clear();
    }
    SesionesAlDia = 1;
    // Rebuilding sessions that did not change leaves the hand moves undoable.
    if (MismasSesiones(guardadas.get(), ultimaGuardada)) Interfaz().EstadoDeshacer(HayPaso(false), HayPaso(true));
    if (VersionDocumento[8] && VersionDocumento[8] < 'K') VersionDocumento[8] = 'K';
    EdicionSesion.Sesion = -1;
    return 1;
}
