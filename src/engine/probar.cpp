/*
 * Tries one session at one position of the week and reports what stands in the way.
 * ProbarColocacion fills a ColocacionProbada and passes it through numbered steps that add flags,
 * collect in a list the rings to displace and may end the trial early; the result packs flags and
 * list length into one number. A trial has side effects: it can write a chosen teacher or room
 * into the sessions. ComprobarCondicionesSesion and ComprobarCeldaTexto work apart from it and
 * return 1 or a negative code for the first objection found.
 */
#include "engine/probar.h"

#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "engine/evaluar.h"
#include "engine/ganchos.h"
#include "engine/motorcomun.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/textos.h"

#include <cstring>

// Remembers the answer about rooms between calls: -1 not asked yet, 0 ask each time and use the
// room named, 1 take the first candidate without asking.
int AulaCualquiera = -1;

namespace {

// The grid is a flat array of layers, each FranjasPorMarco long, and a negative cell is free. A
// null grid or a half period outside the layer reads as free too, so callers can probe neighbours
// without checking; capa is not checked.
int CeldaOcupada(const int* oc, int capa, int x) {
    if (!oc || x < 0 || x >= FranjasPorMarco) return -1;
    return oc[capa * FranjasPorMarco + x];
}

bool Fija(int k) {
    return FijaOEnBusqueda(ListaSesiones[k]);
}

// The teacher the trial works with: reassigned, else own, else the chosen one of a "*" session.
int ProfesorTrial(const RegSesion& s, int elegido) {
    if (EsReal(s.profesorReasignado)) return s.profesorReasignado;
    if (EsReal(s.profesor)) return s.profesor;
    if (s.profesor == VARIOS && EsReal(elegido)) return elegido;
    return -1;
}

int AulaTrial(const RegSesion& s) {
    if (EsReal(s.aulaReasignada)) return s.aulaReasignada;
    if (EsReal(s.aula)) return s.aula;
    if (s.aula == VARIOS && EsReal(s.aulaElegida)) return s.aulaElegida;
    return -1;
}

// A 'z' at the starting cell gives a capacity of 1 at once; otherwise CapacidadAula works it out
// from the room's grid and the span.
int CapacidadTrial(const RegEntidad& aula, int inicio, int ext) {
    if (inicio >= 0 && inicio < FranjasPorMarco && aula.CUAD[inicio] == 'z') return 1;
    return CapacidadAula(aula.CUAD, inicio, ext);
}

int MiembrosDeCadena(int k) {
    int n = 0;
    RecorrerCadena(k, [&](int) {
        ++n;
        return false;
    });
    return n;
}

std::string AbrevAsigDeLinea(const RegSesion& s) {
    const RegAsignatura* a = PtrAsig(s.linea);
    return a ? a->ASIG : "";
}

// Gives room aula to s and to the members of its ring taught by s's teacher.
void DarAula(RegSesion& s, int aula) {
    int t = EsReal(s.profesor) ? s.profesor : (s.profesor == VARIOS ? s.profesorElegido : -1);
    s.aulaElegida = aula;
    if (!EsReal(t)) return;
    RecorrerCadena(IndiceSesion(s), [&](int m) {
        RegSesion& r = ListaSesiones[m];
        if (!LineaValida(r)) return false;
        int tr = EsReal(r.profesor) ? r.profesor : r.profesorElegido;
        if (tr == t) r.aulaElegida = aula;
        return false;
    });
}

// The room choice at the last step of the span. Returns -1 to go on, PC_CANCELADA
// when the user cancelled; fin is set when the occupation loop must end.
int ElegirAulaTrial(RegSesion& s, int start, int ext, int& flags, bool& fin) {
    // A room chosen earlier is kept when its first layer is free over the whole span, so the user
    // isn't asked again.
    if (EsReal(s.aulaElegida) && s.aulaElegida < MaxAulas) {
        bool libre = true;
        for (int x = start; x < start + ext; ++x)
            libre = libre && CeldaOcupada(ListaAulas[s.aulaElegida].ocupacion, 0, x) < 0;
        if (libre) return -1;
    }
    const std::string asig = AbrevAsigDeLinea(s);
    PeticionAula pet;
    if (EsReal(s.aulaElegida) && s.aulaElegida < MaxAulas)
        pet.razon =
            FormatearTexto(TextoIdioma("SAulaXOcup", "El aula %s est\xe1 ocupada."), {ListaAulas[s.aulaElegida].ABREV});
    else
        pet.razon = FormatearTexto(TextoIdioma("SAsigXSinAula", "La asignatura %s no tiene aula:\n"), {asig});
    pet.disponibles =
        FormatearTexto(TextoIdioma("SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:\n"), {asig});
    static int candidatas[MaxAulasCandidatas];
    ListarAulasCandidatas(IndiceSesion(s), start, ext, candidatas, 2);
    // First valid candidate, or -1: the answer when there is no dialog, and the fallback when the
    // dialog's room name isn't found.
    int primera = -1;
    for (int v : candidatas) {
        if (v < 0 || v >= MaxAulas) continue;
        if (primera < 0) primera = v;
        pet.disponibles += ListaAulas[v].ABREV;
        pet.disponibles += ", ";
        pet.aulas.push_back(ListaAulas[v].ABREV);
    }
    if (AulaCualquiera != 1) {
        if (primera < 0)
            pet.disponibles = FormatearTexto(
                TextoIdioma("SAEsaHora", "A esa hora, no hay aula disponible para la asignatura %s"), {asig});
        pet.cualquiera = AulaCualquiera != 0;
        bool ok;
        if (GanchosDeMotor().DialogoSelecAula)
            ok = GanchosDeMotor().DialogoSelecAula(pet);
        else {
            ok = primera >= 0;
            pet.cualquiera = true;
        }
        // Without candidates only cancelling is offered.
        if (!ok || primera < 0) return PC_CANCELADA;
        AulaCualquiera = pet.cualquiera ? 1 : 0;
    }
    if (AulaCualquiera == 0) {
        char nombre[11] = {};
        CopiaTextoEn(nombre, pet.elegida.c_str(), 0);
        RecortaDerecha(nombre);
        // BuscaAbrev takes its count of entries through the global CuentaBusqueda, so it is
        // pointed at the rooms for this search and put back afterwards.
        int* cuenta = CuentaBusqueda;
        CuentaBusqueda = &NumAulas;
        int aula = BuscaAbrev(ListaAulas, nombre, -1);
        CuentaBusqueda = cuenta;
        // primera is valid here: with AulaCualquiera at 0 the block above has run, and it returns
        // when there is no candidate.
        if (!EsReal(aula) || aula >= MaxAulas) aula = primera;
        DarAula(s, aula);
        // The room named may be taken; it stays assigned, but the trial is marked as not fitting.
        for (int x = start; x < start + ext; ++x)
            if (CeldaOcupada(ListaAulas[aula].ocupacion, 0, x) >= 0) {
                flags |= PC_NO_CABE;
                break;
            }
    } else {
        // Reached without candidates just when an earlier answer was to take any room, as the
        // question and its cancelling are then skipped.
        if (primera < 0) {
            flags |= PC_NO_CABE;
            fin = true;
            return -1;
        }
        DarAula(s, primera);
    }
    return -1;
}

// What the trial of one session at one position knows and has found so far.
struct ColocacionProbada {
    RegSesion& s;
    int* lista;
    int si;
    int u, D;
    int inicioDia; // first half period of the position's day
    int start;     // the session's first half period
    int ext;       // its span
    int diaReal;   // the day it starts on
    int media;     // its place in that day
    int flags = 0;
    // The band of the day holding the session (the whole day unless the cuts are filled from the left).
    int bandaIni = 0, bandaFin = 0;
    int elegido;              // the teacher of a "*" session as the trial goes
    int tiempoDesplazado = 0; // periods of the teacher's day the listed rings free
};

// The result of a step that ends the trial, or -1 to go on.
constexpr int Seguir = -1;

// The flag is added, not or-ed, so it must not be set already. The low byte stays 0, so such a
// result carries no list length even if rings were listed before.
int Fin(const ColocacionProbada& c, int flag) {
    return (c.flags + flag) * 256;
}

// 2. The same subject already that day.
void PasoMismoDia(ColocacionProbada& c) {
    const RegSesion& s = c.s;
    if (s.tipo == 'G') return;
    const int* oc = nullptr;
    if (GrupoSesion(s) >= 0)
        oc = OcupGrupo(GrupoSesion(s));
    else if (ProfesorSesion(s) >= 0)
        oc = OcupProfesor(ProfesorSesion(s));
    else if (AulaSesion(s) >= 0)
        oc = OcupAula(AulaSesion(s));
    for (int x = c.inicioDia; oc && x < c.inicioDia + c.D && !(c.flags & PC_MISMO_DIA); x += c.u)
        for (int capa = 0; capa < NumMarcos && !(c.flags & PC_MISMO_DIA); ++capa) {
            int k = CeldaOcupada(oc, capa, x);
            if (k < 0) continue;
            RecorrerCadena(k, [&](int m) {
                const RegSesion& r = ListaSesiones[m];
                // Same subject name and same group make a repeat; two sessions of type 'B' are
                // exempt.
                if (r.nombreAsig == s.nombreAsig && r.grupo == s.grupo && !(s.tipo == 'B' && r.tipo == 'B')) {
                    c.flags |= PC_MISMO_DIA;
                    return true;
                }
                return false;
            });
        }
}

// 3. The end of the day.
void PasoFinDelDia(ColocacionProbada& c, int dia) {
    // With D = 12, a session at 10 with a span of 4 ends at 14 and is flagged. The second test
    // catches a displacement that carries the start into a later day.
    if (c.media + c.ext > c.D || c.diaReal > dia) c.flags |= PC_NO_CABE;
}

// 4. Breaks, only when filled from the left; sets the session's band.
void PasoCortes(ColocacionProbada& c) {
    const int D = c.D, media = c.media, ext = c.ext;
    int cortes[7];
    CortesMedias(cortes);
    int k = 0;
    // The band then stays the whole day, as ProbarColocacion set it.
    if (!CortesDesdeIzquierda(k)) return;
    int limites[8];
    int n = 0;
    limites[n++] = 0;
    for (int i = 1; i <= k; ++i)
        limites[n++] = cortes[i];
    limites[n++] = D;
    bool cabeEnBanda = false;
    for (int i = 0; i + 1 < n; ++i) {
        if (ext <= limites[i + 1] - limites[i]) cabeEnBanda = true;
        if (media >= limites[i] && media < limites[i + 1]) {
            c.bandaIni = limites[i];
            c.bandaFin = limites[i + 1];
        }
    }
    // A crossing is flagged only when some band could hold the session. With one cut at 6 and D =
    // 12, a span of 4 at 4 covers 4 to 8 and is flagged; a span of 8 fits neither band and is let
    // through.
    if (cabeEnBanda)
        for (int i = 1; i <= k; ++i)
            if (media < cortes[i] && cortes[i] < media + ext) c.flags |= PC_SOBRE_CORTE;
}

// 5. The teacher's building within the band.
void PasoEdificioProfesor(ColocacionProbada& c) {
    const RegSesion& s = c.s;
    const RegAsignatura* linea = PtrAsig(s.linea);
    const char e = linea ? linea->EDIFICIO : 0;
    // The test needs a building on the line and the session's own teacher; a reassigned teacher is
    // left to the next step.
    if (e == 0 || !EsReal(s.profesor) || EsReal(s.profesorReasignado)) return;
    const int* oc = OcupProfesor(s.profesor);
    for (int h = c.bandaIni; h < c.bandaFin && !(c.flags & PC_EDIFICIO_PROFESOR); h += c.u) {
        int q = CeldaOcupada(oc, 0, c.diaReal * c.D + h);
        if (q < 0) continue;
        char ed = 0;
        // Looks for the ring member this teacher gives, since other members may be in other
        // buildings.
        RecorrerCadena(q, [&](int m) {
            const RegSesion& r = ListaSesiones[m];
            if (r.profesor == s.profesor && r.edificio != 0) ed = r.edificio;
            return false;
        });
        if (ed != 0 && ed != e) c.flags |= PC_EDIFICIO_PROFESOR;
    }
}

// 6. Buildings of the neighbouring sessions.
void PasoEdificiosVecinos(ColocacionProbada& c) {
    const RegSesion& s = c.s;
    if ((c.flags & (PC_EDIFICIO_PROFESOR | PC_EDIFICIO_GRUPO)) || s.edificio == 0) return;
    auto vecino = [&](const int* oc) {
        auto distinto = [&](int x) {
            int q = CeldaOcupada(oc, 0, x);
            return q >= 0 && ListaSesiones[q].edificio != 0 && ListaSesiones[q].edificio != s.edificio;
        };
        if (!oc) return false;
        // At the first half period of the day the cell before belongs to the previous day, so it
        // isn't looked at.
        if (c.media > 0 && distinto(c.start - 1)) return true;
        return c.media < nHoras - 1 && distinto(c.start + s.partes * c.u);
    };
    int t = EsReal(s.profesorReasignado)
                ? s.profesorReasignado
                : (EsReal(s.profesorElegido) ? s.profesorElegido : (EsReal(s.profesor) ? s.profesor : -1));
    if (t >= 0 && vecino(OcupProfesor(t))) c.flags |= PC_EDIFICIO_PROFESOR;
    if (GrupoSesion(s) >= 0 && vecino(OcupGrupo(GrupoSesion(s)))) c.flags |= PC_EDIFICIO_GRUPO;
}

// 7.1 The group's rings at half period x.
int OcupacionGrupo(ColocacionProbada& c, int x) {
    const int* og = GrupoSesion(c.s) >= 0 ? OcupGrupo(GrupoSesion(c.s)) : nullptr;
    for (int capa = 0; og && capa < NumMarcos; ++capa) {
        int q = CeldaOcupada(og, capa, x);
        if (q < 0) continue;
        if (Fija(q)) return Fin(c, PC_SESION_FIJA);
        AnadirCadenaLista(c.lista, q);
    }
    return Seguir;
}

// 7.2 The teacher's rings over x; completo is cleared when the list is full.
int OcupacionProfesor(ColocacionProbada& c, int x, bool& completo) {
    const RegSesion& s = c.s;
    if (s.profesor == VARIOS && !EsReal(c.elegido) && x == c.start + c.ext - 1) return Fin(c, PC_SIN_PROFESOR);
    completo = true;
    const int* ot = OcupProfesor(ProfesorTrial(s, c.elegido));
    if (!ot) return Seguir;
    // Goes over the whole day instead of cell x alone, leaving SuperponeSesion to decide which
    // sessions clash with this one at x.
    for (int y = c.inicioDia; y < c.inicioDia + c.D && completo; y += c.u)
        for (int capa = 0; capa < NumMarcos; ++capa) {
            int q = CeldaOcupada(ot, capa, y);
            if (q < 0 || !SuperponeSesion(c.si, q, x)) continue;
            if (Fija(q)) return Fin(c, PC_SESION_FIJA);
            if (!AnadirCadenaLista(c.lista, q)) {
                completo = false;
                break;
            }
            if (ListaSesiones[q].tipo != 'G') c.tiempoDesplazado += ListaSesiones[q].duracion;
        }
    return Seguir;
}

// 7.3 A teacher for the "*" members.
void ProfesoresIndeterminados(ColocacionProbada& c, bool completo) {
    // No teacher is handed out when the list was full. elegido follows each assignment, so the
    // next half period is checked against the new teacher.
    if (completo)
        RecorrerCadena(c.si, [&](int m) {
            RegSesion& r = ListaSesiones[m];
            if (LineaValida(r) && r.profesor == VARIOS && !EsReal(r.profesorElegido) && !EsReal(r.profesorReasignado)) {
                RepartirProfesoresIndeterminados(m, 0);
                c.elegido = r.profesorElegido;
            }
            return false;
        });
    // The session's own chosen teacher wins over one just given to another member of its ring.
    if (c.s.profesor == VARIOS && EsReal(c.s.profesorElegido)) c.elegido = c.s.profesorElegido;
}

// 7.4 / 7.5 The room's rings at x.
int OcupacionAula(ColocacionProbada& c, int x) {
    const int aula = AulaTrial(c.s);
    if (aula < 0 || aula >= MaxAulas) return Seguir;
    const RegEntidad& ra = ListaAulas[aula];
    const int cap = CapacidadTrial(ra, c.start, c.ext);
    // Without bands each layer below the capacity is one place in the room, and one free layer is
    // enough.
    if (!usarBandas) {
        bool todasFijas = true, todasLlenas = true;
        int cuenta[CapasAula];
        for (int capa = 0; capa < cap && capa < CapasAula; ++capa) {
            int q = CeldaOcupada(ra.ocupacion, capa, x);
            cuenta[capa] = q >= 0 ? 20 * MiembrosDeCadena(q) : 0;
            if (q < 0) todasLlenas = false;
            if (q < 0 || !Fija(q)) todasFijas = false;
        }
        if (cap <= 0 || todasFijas) return Fin(c, PC_SESION_FIJA);
        if (todasLlenas) {
            // The ring with fewest members gives way, at 20 points a member: rings of 3 and 2
            // members count 60 and 40, so the second layer is chosen. Layer 0 stays when each ring
            // has five members or more, as 100 isn't below the start value.
            int mejor = 0, menor = 100;
            for (int capa = 0; capa < cap && capa < CapasAula; ++capa)
                if (cuenta[capa] < menor) {
                    menor = cuenta[capa];
                    mejor = capa;
                }
            AnadirCadenaLista(c.lista, CeldaOcupada(ra.ocupacion, mejor, x));
        }
        return Seguir;
    }
    int halladas[100];
    int n = 0;
    for (int y = c.inicioDia; y < c.inicioDia + c.D && n < 100; y += c.u)
        for (int capa = 0; capa < CapasAula && n < 100; ++capa) {
            int q = CeldaOcupada(ra.ocupacion, capa, y);
            if (q >= 0 && SuperponeSesion(c.si, q, x)) halladas[n++] = q;
        }
    // Fewer overlapping sessions than the capacity means a place is left: 2 found with a capacity
    // of 3 add nothing to the list.
    if (n >= cap) {
        for (int i = 0; i < cap - 1 && i < n; ++i)
            if (Fija(halladas[i])) return Fin(c, PC_SESION_FIJA);
        int ofrecidas = 0;
        for (int i = 0; i < n; ++i) {
            AnadirCadenaLista(c.lista, halladas[i]);
            ++ofrecidas;
            if (ofrecidas > 1 && ofrecidas >= cap - 1) break;
        }
    }
    return Seguir;
}

// 7. Occupation over the span: the rings to displace, the teacher and the room.
int PasoOcupacion(ColocacionProbada& c) {
    RegSesion& s = c.s;
    for (int x = c.start; x < c.start + c.ext; x += c.u) {
        // Past the end of the day the cells belong to the next one; step 3 has flagged this case
        // already.
        if (x >= c.inicioDia + c.D) break;
        int r = OcupacionGrupo(c, x);
        if (r != Seguir) return r;
        bool completo = true;
        r = OcupacionProfesor(c, x, completo);
        if (r != Seguir) return r;
        // Comes before the room, because DarAula shares the chosen room among the ring members of
        // the same teacher.
        ProfesoresIndeterminados(c, completo);
        r = OcupacionAula(c, x);
        if (r != Seguir) return r;
        // 7.6 The room choice at the last step.
        if (x == c.start + c.ext - c.u && !EsReal(s.aulaReasignada) && s.aula == VARIOS) {
            bool fin = false;
            // Cancelling is passed up as it is, not multiplied by 256 like the flags.
            if (ElegirAulaTrial(s, c.start, c.ext, c.flags, fin) == PC_CANCELADA) return PC_CANCELADA;
            if (fin) break;
        }
    }
    return Seguir;
}

// 8. The teacher's periods of the day.
void PasoHorasProfesor(ColocacionProbada& c) {
    const RegSesion& s = c.s;
    if (!EsReal(s.profesor) || s.tipo == 'G') return;
    int t = EsReal(s.profesorReasignado) ? s.profesorReasignado : s.profesor;
    if (t >= MaxProfesores) return;
    const RegEntidad& rt = ListaProfesores[t];
    int cuenta = 0;
    for (int capa = 0; capa < NumMarcos; ++capa)
        for (int h = 0; h < c.D; ++h) {
            int q = CeldaOcupada(rt.ocupacion, capa, c.inicioDia + h);
            cuenta += q >= 0 && ListaSesiones[q].tipo != 'G';
        }
    // With a maximum of 5 periods, 9 half periods taken and a span of 2, 11 exceeds 10 and is
    // flagged; if displaced rings free 2, the sum is 9 and passes.
    if (rt.MAXHDIA * 2 < cuenta + c.ext - c.tiempoDesplazado) c.flags |= PC_HORAS_PROFESOR;
}

} // namespace

// p is a half period of the week counted from 0, and s must be an element of ListaSesiones, as its
// index is taken from its address. Nothing here empties lista before rings are added. The order of
// the steps matters: step 5 uses the band found in step 4, and step 8 the time freed in step 7.
int ProbarColocacion(RegSesion& s, int p, int* lista) {
    const int u = Unidad();
    const int D = MediasDia();
    if (D <= 0 || p < 0) return PC_NO_CABE * 256;
    const int dia = p / D;
    // With D = 12, u = 2, p = 26 and a displacement of 1 the start is 28: day 2, place 4 in the
    // day.
    const int start = p + s.desplazamiento * u;
    ColocacionProbada c{.s = s,
                        .lista = lista,
                        .si = IndiceSesion(s),
                        .u = u,
                        .D = D,
                        .inicioDia = dia * D,
                        .start = start,
                        .ext = ExtensionSesion(s),
                        .diaReal = start / D,
                        .media = start % D,
                        .bandaFin = D,
                        .elegido = s.profesorElegido};
    PasoMismoDia(c);
    PasoFinDelDia(c, dia);
    PasoCortes(c);
    PasoEdificioProfesor(c);
    PasoEdificiosVecinos(c);
    const int r = PasoOcupacion(c);
    if (r != Seguir) return r;
    PasoHorasProfesor(c);
    // Flags 4 and a list length of 3 give 4 * 256 + 3 = 1027, so the length must stay below 256 to
    // be separable.
    return c.flags * 256 + LargoLista(lista);
}

namespace {

// The availability grid of an entity with the letters of its condition code written in.
void CuadroEntidad(const RegEntidad& r, char* cuadro) {
    std::memcpy(cuadro, r.CUAD, LargoCuadro);
    cuadro[LargoCuadro - 1] = 0;
    CondicionACuadro(cuadro, r.condicion, true);
}

// Covers both 'x' and 'z' by comparing letter order. A missing grid prohibits nothing.
bool Prohibida(const char* c, int h) {
    return c && h >= 0 && h < FranjasPorMarco && c[h] > 'w';
}
bool NoDeseada(const char* c, int h) {
    return c && h >= 0 && h < FranjasPorMarco && c[h] == 'p';
}

} // namespace

// Codes -1, -2, -3 and -7 are prohibitions of group, teacher, room and line; -10 to -13 their
// conditions; -4, -5, -6 and -8 undesired cells. Each kind is tested over the whole span before
// the next, so a prohibition in the last half period wins over an undesired first one. 1 means no
// objection, and is also the answer for a missing line or a negative position.
int ComprobarCondicionesSesion(const RegSesion& s, int p) {
    const RegAsignatura* linea = PtrAsig(s.linea);
    if (!linea || p < 0) return 1;
    // Static, so each call overwrites the grids of the last one and two threads must not run this
    // at once.
    static char cl[LargoCuadro], cg[LargoCuadro], ct[LargoCuadro], ca[LargoCuadro];
    std::memcpy(cl, linea->CUAD, LargoCuadro);
    cl[LargoCuadro - 1] = 0;
    AplicarCondicion(cl, linea->condicion, 0);
    const int g = GrupoSesion(s), t = ProfesorSesion(s), a = AulaSesion(s);
    const RegEntidad* eg = g >= 0 && g < MaxGrupos ? &ListaGrupos[g] : nullptr;
    const RegEntidad* et = t >= 0 && t < MaxProfesores ? &ListaProfesores[t] : nullptr;
    const RegEntidad* ea = a >= 0 && a < MaxAulas ? &ListaAulas[a] : nullptr;
    if (eg) CuadroEntidad(*eg, cg);
    if (et) CuadroEntidad(*et, ct);
    if (ea) CuadroEntidad(*ea, ca);
    const char* pg = eg ? cg : nullptr;
    const char* pt = et ? ct : nullptr;
    const char* pa = ea ? ca : nullptr;
    const int start = p + s.desplazamiento * Unidad();
    const int fin = start + ExtensionSesion(s);
    for (int h = start; h < fin; ++h) {
        if (Prohibida(pg, h)) return -1;
        if (Prohibida(pt, h)) return -2;
        if (Prohibida(pa, h)) return -3;
        if (Prohibida(cl, h)) return -7;
    }
    for (int h = start; h < fin; ++h) {
        if (eg && CompruebaCondicionPos(eg->ocupacion, eg->condicion, h, 'p') > 0) return -10;
        if (et && CompruebaCondicionPos(et->ocupacion, et->condicion, h, 'p') > 0) return -11;
        if (ea && CompruebaCondicionPos(ea->ocupacion, ea->condicion, h, 'p') > 0) return -12;
    }
    if (CompruebaCondicionSesion(s, linea->condicion, start, 'p') > 0) return -13;
    for (int h = start; h < fin; ++h) {
        if (NoDeseada(pg, h)) return -4;
        if (NoDeseada(pt, h)) return -5;
        if (NoDeseada(pa, h)) return -6;
        if (NoDeseada(cl, h)) return -8;
    }
    return 1;
}

// Checks a single half period for the free text being edited, with the codes -1 to -6 of
// ComprobarCondicionesSesion. No subject line is looked at, so -7 and -8 don't occur, and the
// separate condition tests are not made.
int ComprobarCeldaTexto(int p) {
    const RegTextoLibre& t = EdicionSesion.Texto;
    static char cg[LargoCuadro], ct[LargoCuadro], ca[LargoCuadro];
    const char* pg = nullptr;
    const char* pt = nullptr;
    const char* pa = nullptr;
    if (EsReal(t.grupo) && t.grupo < MaxGrupos) CuadroEntidad(ListaGrupos[t.grupo], cg), pg = cg;
    if (EsReal(t.profesor) && t.profesor < MaxProfesores) CuadroEntidad(ListaProfesores[t.profesor], ct), pt = ct;
    if (EsReal(t.aula) && t.aula < MaxAulas) CuadroEntidad(ListaAulas[t.aula], ca), pa = ca;
    if (Prohibida(pg, p)) return -1;
    if (Prohibida(pt, p)) return -2;
    if (Prohibida(pa, p)) return -3;
    if (NoDeseada(pg, p)) return -4;
    if (NoDeseada(pt, p)) return -5;
    if (NoDeseada(pa, p)) return -6;
    return 1;
}
