/*
 * Explains, by trial on the loaded model, why rings of sessions were left without a place, and
 * writes the findings as text. DiagnosticarSinColocar drives it: for each unplaced ring it
 * summarises the candidate positions, looks for chains of displacements and tries the places of
 * the hidden timetable, which LeerHorarioOculto must have loaded beforehand for those parts to
 * appear. Every trial goes through Evaluar and works on the global session list and grids
 * themselves. A trial that lifts rings therefore saves their teacher and room in the Previo
 * fields, and undoes its steps before it returns.
 */
#include "diagnostico.h"
#include "generacion/evaluacion.h"
#include "generacion/rejillas.h"

#include "engine/arbol.h"
#include "engine/condiciones.h"
#include "engine/describir.h"
#include "engine/estadogeneracion.h"
#include "engine/evaluar.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/cuadros.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/archivos.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "ASIG\tGRUP" -> (first period, length in periods) of each hidden session.
std::map<std::string, std::vector<std::pair<int, int>>> oculto;

// Chains as long as the deepest step of the ladder lets the tree build.
int ProfundidadCadenas() {
    // A Potencia of 4 gives 3 displacements; 1 or less gives 0, which skips both chain searches in
    // the report.
    return std::max(Potencia - 1, 0);
}
// Must build the same key as LeerHorarioOculto. A line without a record gives the empty string,
// which matches nothing because every stored key holds a tab.
std::string Clave(int linea) {
    const RegAsignatura* a = PtrAsig(linea);
    return a ? std::string(a->ASIG) + "\t" + a->GRUP : std::string();
}

// Drops trailing blanks, then copies a blank only when the character before it is not one, so
// padded columns shrink to single spaces and leading blanks vanish.
std::string Desc(int s) {
    char d[LargoDescripcion];
    std::string t = DescribirSesion(ListaSesiones[s], d);
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    std::string r;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] != ' ' || (i > 0 && t[i - 1] != ' ')) r += t[i];
    return r;
}

// Two slots make a period, and an odd slot gets a "+". With 16 slots a day, slot 37 is day 2,
// remainder 5, period 2, second half: "d2h2+". A negative slot, meaning no place, prints as "-".
std::string Slot(int f) {
    if (f < 0) return "-";
    const int D = MediasDia();
    return "d" + std::to_string(f / D) + "h" + std::to_string(f % D / 2) + (f % 2 ? "+" : "");
}

// Ring positions where the hidden timetable had the ring of s.
std::vector<int> PosicionesOcultas(int s) {
    // The hidden timetable does not say which session of a line is which, so every hidden session
    // of the same length counts, and a line with three equal sessions yields three positions. Each
    // is moved back by the offset of s inside its ring, to give the origin that PonerCadena and
    // Evaluar expect. With 6 periods and 12 slots a day, period 8 is slot 1 * 12 + 2 * 2 = 16; an
    // offset of 1 with a unit of 2 makes it 14.
    std::vector<int> r;
    const RegSesion& q = ListaSesiones[s];
    if (!LineaValida(q)) return r;
    auto it = oculto.find(Clave(q.linea));
    if (it == oculto.end()) return r;
    const int partes = std::max<int>(q.partes, 1);
    for (auto [p, largo] : it->second)
        if (largo == partes)
            r.push_back(p / nHoras * MediasDia() + p % nHoras * 2 - (q.desplazamiento + q.parte) * Unidad());
    return r;
}

// The limits one evaluation is held to. They are filled by position, here and in Evaluar, and all
// are int, so a change of order would mix them up without a compile error.
struct Niveles {
    int ponder, alter, contig, prefer, minSes;
};

// The default also names every code without a case of its own, in particular the results of 20 or
// more that Evaluar passes on.
const char* NombreEP(int r) {
    switch (r) {
    case EP_REPETIDA:
        return "repetida";
    case EP_NO_CABE:
        return "no_cabe";
    case EP_FIJA:
        return "fija";
    case EP_MAX_DIA:
        return "max_dia";
    case EP_SIN_AULA:
        return "sin_aula";
    case EP_SIN_PROFESOR:
        return "sin_profesor";
    default:
        return "lista>=20";
    }
}

// The evaluation of the search, and by which test it refuses.
int Evaluar(int s, int u, const Niveles& n, int* lista, std::string& motivo) {
    // Returns the answer of EvaluarCandidato unchanged: rejection, 0 for a free place, or the
    // number of rings listed in lista. Only a rejection costs a second pass, which repeats the
    // tests member by member to name the one that fails; motivo stays empty otherwise.
    ContextoBusqueda ctx;
    ctx.niveles = {n.ponder, n.alter, n.contig, n.prefer, n.minSes};
    const int w = EvaluarCandidato(ctx, s, u, lista);
    motivo.clear();
    if (w != CANDIDATO_RECHAZADO) return w;
    // Stays as the reason when none of the tests repeated below accounts for the refusal.
    motivo = "asientos";
    // A scratch list keeps the second pass from touching the caller's lista. It is shared by the
    // whole walk rather than reset for each member, and -1 marks an empty entry.
    int tmp[LargoDesplazar];
    std::fill(tmp, tmp + LargoDesplazar, -1);
    // The callback returns true once a member has named its reason, and false to go on to the next
    // member. When several tests would fail, the order here decides which one is reported.
    RecorrerCadena(s, [&](int q) {
        const RegSesion& x = ListaSesiones[q];
        if (!LineaValida(x)) return false;
        // Alternation is graded: any value below the level asked for refuses, whereas the tests
        // further down refuse on 0.
        if (CompruebaAlternancia(x, u, n.alter) < n.alter) {
            motivo = "alternancia";
            return true;
        }
        const int r = EvaluarPosicion(ctx, q, u, tmp);
        // Any other result below 20 is no refusal, so the remaining tests still run for this
        // member.
        if (r == EP_REPETIDA || r >= 20) {
            motivo = NombreEP(r);
            return true;
        }
        if (ComprobarPonderacion(x, u, n.ponder) == 0)
            motivo = "ponderacion";
        else if (ComprobarContiguidad(x, u, n.contig) == 0)
            motivo = "contiguidad";
        else if (ComprobarPreferencias(x, u, n.prefer) == 0)
            motivo = "preferencias";
        else if (ComprobarMinimoSesiones(-1, &x, u, n.minSes) == 0)
            motivo = "min_sesiones";
        else
            return false;
        return true;
    });
    return w;
}

// Outcome of a ring over its candidate positions: refusals by test, free
// places, and places that displace w rings.
struct Resumen {
    int candidatas = 0, libres = 0, minimo = 99;
    std::map<std::string, int> rechazos;
    // Key: how many rings a position displaces. Value: how many positions do so.
    std::map<int, int> porLargo;
    // Both maps are ordered, so reports can be compared line by line. Twelve candidates of which
    // four are fixed, three displace one ring and five displace two read "candidatas=12 libres=0
    // fija=4 desplaza{1:3 2:5 }".
    std::string Texto() const {
        std::string t = "candidatas=" + std::to_string(candidatas) + " libres=" + std::to_string(libres);
        for (auto& [m, k] : rechazos)
            t += " " + m + "=" + std::to_string(k);
        t += " desplaza{";
        for (auto& [w, k] : porLargo)
            t += std::to_string(w) + ":" + std::to_string(k) + " ";
        return t + "}";
    }
};

// Each candidate falls into exactly one count: a refusal, a free place or a number of displaced
// rings. The ring must not be standing in the grids; origen is where it was lifted from, or -1 for
// one that had no place.
Resumen Resumir(int s, int origen, const Niveles& n) {
    Resumen r;
    int lista[LargoDesplazar];
    for (int u : Candidatas(s, origen)) {
        ++r.candidatas;
        std::string m;
        const int w = Evaluar(s, u, n, lista, m);
        if (w == CANDIDATO_RECHAZADO)
            ++r.rechazos[m];
        else if (w == 0)
            ++r.libres;
        else {
            ++r.porLargo[w];
            r.minimo = std::min(r.minimo, w);
        }
    }
    return r;
}

// Cells are half periods, hence the division; an odd cell left over is dropped, so 7 cells count
// as 3 periods.
int CeldasZ(const RegEntidad& e) {
    int n = 0;
    for (int k = 0; k < FranjasSemana(); ++k)
        n += e.CUAD[k] == 'z';
    return n / 2;
}

// An occupation cell holds the index of a session, and a negative value means free, so session 0
// counts as taken.
int Tomadas(const RegEntidad& e) {
    int n = 0;
    for (int k = 0; k < FranjasSemana(); ++k)
        n += e.ocupacion[k] >= 0;
    return n / 2;
}

// Periods where the ring's first member's teacher and group are both free
// and the teacher is not prohibited.
int Comunes(const RegSesion& q) {
    // A session without a teacher or without a group has a negative index there, and that side
    // counts as free.
    const int t = ProfesorSesion(q), g = GrupoSesion(q);
    int n = 0;
    // Steps by whole periods, so the first half of each period decides for both.
    for (int k = 0; k < FranjasSemana(); k += 2) {
        // Marks from 'x' upwards, 'z' included, rule the period out for the teacher; lower marks
        // do not.
        const bool lt = t < 0 || (ListaProfesores[t].ocupacion[k] < 0 && ListaProfesores[t].CUAD[k] < 'x');
        const bool lg = g < 0 || ListaGrupos[g].ocupacion[k] < 0;
        n += lt && lg;
    }
    return n;
}

// Reads the grids as they stand at the moment of the call. Desplazamiento calls it with rings
// lifted and s in place, so the figures for taken and common periods describe that trial and not
// the finished timetable. Teacher and group figures are left out when the session has none.
void Describir(std::FILE* f, const char* sangria, int s) {
    const RegSesion& q = ListaSesiones[s];
    const RegAsignatura* a = PtrAsig(q.linea);
    const int t = ProfesorSesion(q), g = GrupoSesion(q);
    std::string ocultas;
    for (int p : PosicionesOcultas(s))
        ocultas += Slot(p) + " ";
    std::fprintf(f, "%s[%d] %s | largo=%d partes=%d SESI=%s NCON=%d aula0=%s aula1=%s | ahora=%s oculta=%s", sangria, s,
                 Desc(s).c_str(), LargoCadena(s), q.partes, a ? a->SESI : "?", a ? a->NCON : -1, a ? a->AULA0 : "",
                 a ? a->AULA1 : "", Slot(q.posicion).c_str(), ocultas.c_str());
    if (t >= 0) std::fprintf(f, "| prof z=%d tomadas=%d", CeldasZ(ListaProfesores[t]), Tomadas(ListaProfesores[t]));
    if (g >= 0) std::fprintf(f, " grupo tomadas=%d", Tomadas(ListaGrupos[g]));
    std::fprintf(f, " comunes=%d\n", Comunes(q));
}

// The rings of lista lifted, the ring of s placed at u: can each lifted ring
// go anywhere, and where would it go.
void Desplazamiento(std::FILE* f, int s, int u, const int* lista, const Niveles& n) {
    // Runs in three stages that must stay balanced: lift the listed rings, place s and question
    // each lifted ring, then take s out and put the rings back. lista must come from an evaluation
    // of s at u that was not refused.
    int origen[LargoDesplazar];
    std::vector<std::pair<int, int>> guardado;
    int k = 0;
    // The list ends at its first negative entry or when full; k then holds how many rings were
    // lifted, and the later loops rely on it.
    for (; k < NodosPorArray && lista[k] >= 0; ++k) {
        const int c = lista[k];
        // Saved before lifting, so that the ring can return with the same teacher and room
        // whatever the trial does to them.
        RecorrerCadena(c, [&](int m) {
            ListaSesiones[m].profesorElegidoPrevio = ListaSesiones[m].profesorElegido;
            ListaSesiones[m].aulaElegidaPrevia = ListaSesiones[m].aulaElegida;
        });
        origen[k] = QuitarCadena(c);
    }
    // Only now are the cells that s needs empty. The mark stays on while the lifted rings are
    // evaluated and is cleared with the removal below.
    PonerCadena(s, u);
    MarcarCadena(s);
    for (int j = 0; j < k; ++j) {
        Describir(f, "      desplazada ", lista[j]);
        const Resumen r = Resumir(lista[j], origen[j], n);
        std::fprintf(f, "        %s\n", r.Texto().c_str());
        // Where the hidden timetable had it.
        for (int p : PosicionesOcultas(lista[j])) {
            int l2[LargoDesplazar];
            std::string m;
            const int w = Evaluar(lista[j], p, n, l2, m);
            std::fprintf(f, "        en su sitio oculto %s: %s", Slot(p).c_str(),
                         w == CANDIDATO_RECHAZADO ? ("rechazada " + m).c_str() : ("w=" + std::to_string(w)).c_str());
            for (int x = 0; x < LargoDesplazar && l2[x] >= 0 && w != CANDIDATO_RECHAZADO; ++x)
                std::fprintf(f, " {%s @%s}", Desc(l2[x]).c_str(), Slot(ListaSesiones[l2[x]].posicion).c_str());
            std::fprintf(f, "\n");
        }
    }
    // s leaves first, because it stands on cells that the lifted rings are about to take back.
    QuitarCadena(s);
    DesmarcarCadena(s);
    for (int j = 0; j < k; ++j) {
        // Teacher and room are restored before PonerCadena, so that the ring is put back with the
        // ones it had.
        RecorrerCadena(lista[j], [&](int m) {
            ListaSesiones[m].profesorElegido = ListaSesiones[m].profesorElegidoPrevio;
            ListaSesiones[m].aulaElegida = ListaSesiones[m].aulaElegidaPrevia;
        });
        PonerCadena(lista[j], origen[j]);
    }
}

// Chains of one displacement each: the ring of s (lifted, from origen)
// goes to a candidate that displaces at most one ring, which goes on in the
// same way, until a ring finds a free place within quedan displacements.
// The rings of the chain are marked as the tree marks them. Returns the
// displacements of the shortest chain found, -1 when none.
long long nodosCadena = 0;
// Needs s lifted and already listed in enCadena. The first pass looks for a free place over all
// candidates, since 0 displacements cannot be beaten; only then does the second pass try to push a
// ring out. If s pushes out A and A finds a free place, the inner call returns 0 and this one 1.
// The model and enCadena are as before on return.
int Cadena(int s, int origen, int quedan, std::vector<int>& enCadena, const Niveles& n) {
    int lista[LargoDesplazar];
    std::string m;
    const std::vector<int> candidatas = Candidatas(s, origen);
    for (int u : candidatas) {
        ++nodosCadena;
        if (Evaluar(s, u, n, lista, m) == 0) return 0;
    }
    // No displacements left: only a free place would have done.
    if (quedan == 0) return -1;
    int mejor = -1;
    for (int u : candidatas) {
        ++nodosCadena;
        if (Evaluar(s, u, n, lista, m) != 1) continue;
        const int c = lista[0];
        // A ring already in the chain must not be lifted again. The chain could go round in
        // circles, and the second save would overwrite the teacher and room kept for the first
        // undo, as each session has a single set of Previo fields. Rings are compared, not
        // indices, since lista may name another member.
        bool dentro = false;
        for (int e : enCadena)
            dentro = dentro || EnMismaCadena(e, c);
        if (dentro) continue;
        RecorrerCadena(c, [&](int x) {
            ListaSesiones[x].profesorElegidoPrevio = ListaSesiones[x].profesorElegido;
            ListaSesiones[x].aulaElegidaPrevia = ListaSesiones[x].aulaElegida;
        });
        const int o = QuitarCadena(c);
        PonerCadena(s, u);
        MarcarCadena(s);
        enCadena.push_back(c);
        const int r = Cadena(c, o, quedan - 1, enCadena, n);
        enCadena.pop_back();
        // The undo mirrors the steps above: s out and unmarked, teacher and room of c restored, c
        // back at its origin.
        QuitarCadena(s);
        DesmarcarCadena(s);
        RecorrerCadena(c, [&](int x) {
            ListaSesiones[x].profesorElegido = ListaSesiones[x].profesorElegidoPrevio;
            ListaSesiones[x].aulaElegida = ListaSesiones[x].aulaElegidaPrevia;
        });
        PonerCadena(c, o);
        // One more than the rest of the chain: with mejor at 3, an r of 1 lowers it to 2.
        if (r >= 0 && (mejor < 0 || r + 1 < mejor)) mejor = r + 1;
        // A free place was ruled out by the first pass, so 1 is the least possible here.
        if (mejor == 1) break;
    }
    return mejor;
}

// Cells of the grids that no placed session explains, and placed sessions
// missing from their grids.
void ComprobarRejillas(std::FILE* f) {
    // Checks both directions: cells that name a session which does not explain them, and placed
    // sessions whose cells do not name them. The second direction looks at the group and teacher
    // grids.
    const std::vector<CeldaSobrante> sobrantes = CeldasSobrantes();
    const int fantasmas = static_cast<int>(sobrantes.size());
    int ausentes = 0;
    // Details are printed for the first ten only; the total at the end counts them all.
    for (std::size_t k = 0; k < sobrantes.size() && k < 10; ++k) {
        const CeldaSobrante& c = sobrantes[k];
        const char* que = c.tipo == 'G' ? "grupo" : c.tipo == 'P' ? "profesor" : "aula";
        const int posicion = c.sesion <= UltimaSesion ? ListaSesiones[c.sesion].posicion : -1;
        std::fprintf(f, "  celda fantasma: %s %d capa %d %s -> [%d] %s @%s\n", que, c.entidad, c.capa,
                     Slot(c.franja).c_str(), c.sesion, Desc(c.sesion).c_str(), Slot(posicion).c_str());
    }
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& q = ListaSesiones[i];
        if (!LineaValida(q) || q.posicion < 0) continue;
        // Counts cells, not sessions: a session of 4 slots missing from both grids adds 8.
        for (int x = q.posicion; x < q.posicion + q.duracion; ++x) {
            const int g = GrupoSesion(q), t = ProfesorSesion(q);
            if (g >= 0 && ListaGrupos[g].ocupacion[q.marco * FranjasPorMarco + x] != i) ++ausentes;
            if (t >= 0 && ListaProfesores[t].ocupacion[q.marco * FranjasPorMarco + x] != i) ++ausentes;
        }
    }
    std::fprintf(f, "rejillas: %d celdas fantasma, %d celdas ausentes\n", fantasmas, ausentes);
}

// A search of the same depth as the tree's but complete: every ring it lifts
// is placed again before the search goes back, and a ring that fails sends
// the search back into the choices of the rings placed before it (the tree
// keeps a placed sibling and gives up). Whatever it finds is undone: the
// answer is only whether a place exists within the depth, or that the
// budget (2 million evaluations or 30 seconds a depth) ran out first.
std::chrono::steady_clock::time_point limiteCompleta;

// A lifted ring waiting for a place: where it came from, -1 if it had none, and how many further
// levels of displacement it may cause.
struct Pendiente {
    int sesion, origen, nivel;
};

// Returns 1 when every pending ring found a place, 0 when there is none, -1 when the budget ran
// out. pendientes is a stack. If s displaces A and B, B is placed first and A is handled inside
// that call, so a failure of A brings the search back to the next candidate of B. Both vectors and
// the model must be left as they were found, because the callers go on using them.
int Completa(std::vector<Pendiente>& pendientes, std::vector<int>& enArbol, const Niveles& n, long long& presupuesto) {
    if (pendientes.empty()) return 1;
    const Pendiente p = pendientes.back();
    pendientes.pop_back();
    int resultado = 0;
    int lista[LargoDesplazar];
    std::string m;
    for (int u : Candidatas(p.sesion, p.origen)) {
        // The counter is shared by the whole recursion and the deadline is global, so when either
        // runs out, -1 passes up through every level.
        if (--presupuesto < 0 || std::chrono::steady_clock::now() > limiteCompleta) {
            resultado = -1;
            break;
        }
        const int w = Evaluar(p.sesion, u, n, lista, m);
        // At level 0 a ring may only take a free place.
        if (w == CANDIDATO_RECHAZADO || (w > 0 && p.nivel == 0)) continue;
        bool dentro = false;
        // Rings already lifted in this branch stay out of reach: lifting one twice would overwrite
        // its saved teacher and room and leave it pending twice.
        for (int k = 0; k < w && !dentro; ++k)
            for (int e : enArbol)
                dentro = dentro || EnMismaCadena(e, lista[k]);
        if (dentro) continue;
        std::vector<Pendiente> hijos;
        for (int k = 0; k < w; ++k) {
            RecorrerCadena(lista[k], [&](int x) {
                ListaSesiones[x].profesorElegidoPrevio = ListaSesiones[x].profesorElegido;
                ListaSesiones[x].aulaElegidaPrevia = ListaSesiones[x].aulaElegida;
            });
            // Each displaced ring gets one level less than the ring that pushed it out, so depth
            // is counted along a branch and siblings do not use up each other's levels.
            hijos.push_back({lista[k], QuitarCadena(lista[k]), p.nivel - 1});
        }
        PonerCadena(p.sesion, u);
        MarcarCadena(p.sesion);
        for (const Pendiente& h : hijos) {
            pendientes.push_back(h);
            enArbol.push_back(h.sesion);
        }
        resultado = Completa(pendientes, enArbol, n, presupuesto);
        // The inner call has put back what it popped, so removing as many entries as there are
        // children leaves the older pending rings.
        for (std::size_t k = 0; k < hijos.size(); ++k) {
            pendientes.pop_back();
            enArbol.pop_back();
        }
        // The ring leaves before its children return to the cells it took.
        QuitarCadena(p.sesion);
        DesmarcarCadena(p.sesion);
        for (const Pendiente& h : hijos) {
            RecorrerCadena(h.sesion, [&](int x) {
                ListaSesiones[x].profesorElegido = ListaSesiones[x].profesorElegidoPrevio;
                ListaSesiones[x].aulaElegida = ListaSesiones[x].aulaElegidaPrevia;
            });
            PonerCadena(h.sesion, h.origen);
        }
        // Checked only after the undo, so success and an exhausted budget also leave the timetable
        // untouched.
        if (resultado != 0) break;
    }
    // Puts back the entry popped at the start, on every way out of the loop; the caller counts on
    // it when it removes its children.
    pendientes.push_back(p);
    return resultado;
}

// Placed rings that could move to a free place of their own (an exit for a
// chain of displacements), and how many placed rings were looked at.
void ContarSalidas(std::FILE* f, const Niveles& n) {
    int anillos = 0, salidas = 0;
    int lista[LargoDesplazar];
    std::string m;
    for (int i = UltimaSesion; i >= 0; i = SesionAnterior(i)) {
        const int s = PrimeraDeCadena(i);
        if (s < 0 || !LineaValida(ListaSesiones[s]) || ListaSesiones[s].posicion < 0 || LargoCadena(s) > 4) continue;
        ++anillos;
        RecorrerCadena(s, [&](int x) {
            ListaSesiones[x].profesorElegidoPrevio = ListaSesiones[x].profesorElegido;
            ListaSesiones[x].aulaElegidaPrevia = ListaSesiones[x].aulaElegida;
        });
        // Lifted first, so that its own cells do not stand in its way while other places are
        // evaluated.
        const int o = QuitarCadena(s);
        for (int u : Candidatas(s, o))
            if (Evaluar(s, u, n, lista, m) == 0) {
                // One free place is enough; the ring counts once however many it has.
                ++salidas;
                break;
            }
        RecorrerCadena(s, [&](int x) {
            ListaSesiones[x].profesorElegido = ListaSesiones[x].profesorElegidoPrevio;
            ListaSesiones[x].aulaElegida = ListaSesiones[x].aulaElegidaPrevia;
        });
        PonerCadena(s, o);
    }
    std::fprintf(f, "anillos colocados con otro sitio libre: %d de %d\n", salidas, anillos);
}

} // namespace

bool LeerHorarioOculto(const std::string& archivo, std::string& error) {
    // A regular file of a few megabytes at most: a FIFO or a device is never read.
    std::string texto;
    if (const LecturaArchivo l = LeerArchivoRegular(archivo, texto, 64u << 20); l != LecturaArchivo::Leido) {
        error = "no se pudo leer " + archivo + ": " + MotivoLectura(l);
        return false;
    }
    std::istringstream f(texto);
    std::string asig, grup;
    int p, largo;
    // Four fields separated by white space for each session. Reading ends at the first record that
    // does not parse, and what was read until then is kept. Sessions are added to those of an
    // earlier call.
    while (f >> asig >> grup >> p >> largo)
        oculto[asig + "\t" + grup].push_back({p, largo});
    return true;
}

void DiagnosticarSinColocar(std::FILE* f) {
    // The report evaluates as much as a search does.
    EvaluacionFueraDeEjecucion evaluacion;
    ComprobarRejillas(f);
    // Both sets follow the field order of Niveles: the initial levels, and the final ones with the
    // minimum of sessions set to 0.
    const Niveles estricto{PonderIni, AlterIni, ContigIni, PreferIni, MinSesProf};
    const Niveles laxo{PonderFin, AlterFin, ContigFin, PreferFin, 0};
    // Pushes out what is written so far before the long searches start.
    std::fflush(f);
    std::fprintf(f, "niveles: ponder %d-%d alter %d-%d contig %d-%d prefer %d-%d minses %d potencia %d\n", PonderIni,
                 PonderFin, AlterIni, AlterFin, ContigIni, ContigFin, PreferIni, PreferFin, MinSesProf, Potencia);
    ContarSalidas(f, laxo);
    for (int i = UltimaSesion; i >= 0; i = SesionAnterior(i)) {
        const int s = PrimeraDeCadena(i);
        if (s < 0 || !LineaValida(ListaSesiones[s]) || ListaSesiones[s].posicion >= 0) continue;
        std::fprintf(f, "\nSIN COLOCAR (orden %d de %d):\n", UltimaSesion - i, UltimaSesion + 1);
        Describir(f, "  ", s);
        std::fprintf(f, "  estricto: %s\n", Resumir(s, -1, estricto).Texto().c_str());
        std::fprintf(f, "  laxo:     %s\n", Resumir(s, -1, laxo).Texto().c_str());
        // The searches of chains only for short rings: an option block's
        // evaluation costs hundreds of times more.
        const int profundidad = LargoCadena(s) <= 4 ? ProfundidadCadenas() : 0;
        // The limit grows one displacement at a time and stops at the first success, so small
        // depths are tried before dear ones. A result of 0 means that the ring has a free place
        // without displacing anything.
        for (int maximo = 1; maximo <= profundidad; ++maximo) {
            nodosCadena = 0;
            std::vector<int> enCadena{s};
            const int r = Cadena(s, -1, maximo, enCadena, laxo);
            std::fprintf(f, "  cadena de desplazamientos sencillos hasta %d: %s (%lld evaluaciones)\n", maximo,
                         r < 0 ? "ninguna" : std::to_string(r).c_str(), nodosCadena);
            if (r >= 0) break;
        }
        for (int nivel = 1; nivel <= profundidad; ++nivel) {
            // Each depth starts with a fresh allowance of evaluations and time.
            long long presupuesto = 2000000;
            limiteCompleta = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            std::vector<Pendiente> pendientes{{s, -1, nivel}};
            std::vector<int> enArbol{s};
            const int r = Completa(pendientes, enArbol, laxo, presupuesto);
            std::fprintf(f, "  busqueda completa hasta %d: %s (%lld evaluaciones)\n", nivel,
                         r == 1 ? "HAY SITIO" : (r < 0 ? "presupuesto agotado (2 millones o 30 s)" : "ninguno"),
                         2000000 - presupuesto);
            // Stops when a place is found and also when the budget ran out, since the next depth
            // would search even more.
            if (r != 0) break;
        }
        const std::vector<int> candidatas = Candidatas(s, -1);
        for (int p : PosicionesOcultas(s)) {
            // Tells a place that the evaluation refuses from one that Candidatas does not offer
            // for this ring at all.
            const bool listada = std::find(candidatas.begin(), candidatas.end(), p) != candidatas.end();
            int lista[LargoDesplazar];
            std::string m;
            const int w = Evaluar(s, p, laxo, lista, m);
            std::fprintf(f, "  sitio oculto %s (%s): ", Slot(p).c_str(), listada ? "en la lista" : "NO LISTADO");
            if (w == CANDIDATO_RECHAZADO) {
                std::fprintf(f, "rechazado: %s\n", m.c_str());
                continue;
            }
            std::fprintf(f, "desplaza %d\n", w);
            if (w > 0) Desplazamiento(f, s, p, lista, laxo);
        }
        std::fflush(f);
    }
}
