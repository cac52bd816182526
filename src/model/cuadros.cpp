/*
 * Works on timetable grids, where cell d * medias + h stands for half period h of day d: text
 * grids with one mark per cell, and occupancy grids with a session per cell. It merges grids and
 * condition codes, counts hours, gaps, free cells and preferences, and measures how far a
 * condition falls short. Because the index depends on the periods in use, a grid has meaning only
 * for the nHoras it was filled with. Both position checks go through ComprobarCodigo and differ in
 * what they take for a free slot and in when a pair of intervals applies. The lists of lines,
 * entities and connections are global, and lines that share a connection are largely treated as
 * one block.
 */
#include "model/cuadros.h"

#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/textos.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int DiasEnUso() {
    // Bounding the global count keeps loops and indexes inside the fixed-size grids.
    return std::clamp(nDias, 0, MaxDias);
}
int HorasEnUso() {
    return std::clamp(nHoras, 0, MaxHoras);
}
int MediasEnUso() {
    return 2 * HorasEnUso();
}
int CeldasEnUso() {
    return DiasEnUso() * MediasEnUso();
}

// The marks that MezclarCuadro ranks by character code, from '.' through 'p' and 'x' up to 'z'.
bool Prohibicion(char c) {
    return c == '.' || c == 'p' || c == 'x' || c == 'z';
}

// Value of a term character ("0" + n).
int V(char c) {
    // Goes on past nine with the characters after '9': ':' gives 10 and '<' gives 12. The result
    // is not bounded here.
    return c - '0';
}

// Day of a term: -1 for any day, else 0-based. Day letters count from "A", digits from "0".
int DiaTermino(char c) {
    // 'C' and '2' both give 2, the third day.
    if (c == DiaCualquiera) return -1;
    if (c >= 'A' && c <= 'G') return c - 'A';
    return c - '0';
}

// Whether the half periods desde..hasta-1 of day d are free (by libre) and do not hold posicion.
template <class Libre> bool RangoLibre(Libre&& libre, int d, int desde, int hasta, int posicion) {
    const int medias = MediasEnUso();
    // Limits outside the day are cut back, and a range left empty counts as free. With 12 half
    // periods, 10 to 16 is checked as 10 and 11, while 14 to 16 gives true.
    desde = std::max(desde, 0);
    hasta = std::min(hasta, medias);
    for (int h = desde; h < hasta; h++) {
        int slot = d * medias + h;
        if (slot == posicion || !libre(slot)) return false;
    }
    return true;
}

template <class Libre> bool RangoSinOcupar(Libre&& libre, int d, int desde, int hasta) {
    // Slots are not negative, so -1 excludes none and only the grid decides.
    return RangoLibre(libre, d, desde, hasta, -1);
}

bool IntervaloValido(int k) {
    // Interval k runs from limit k up to, but not including, limit k + 1. Both must lie inside the
    // array, and the second may not be below the first.
    return k >= 0 && k + 1 < MaxIntervalos && k < NumIntervalos && LimitesIntervalos[k] >= 0 &&
           LimitesIntervalos[k + 1] >= LimitesIntervalos[k];
}

// The three checks of a code against a grid seen through libre(slot).
// conDisparo: the interval pair is checked only when posicion falls in one of
// its intervals (a position check); otherwise on the candidate's day or the pair's days.
template <class Libre>
int ComprobarCodigo(Libre&& libre, const char* codigo, int posicion, char tipoMinimo, bool conDisparo) {
    // Treats posicion as already taken, although the grid does not show it, and returns 0 if the
    // code still holds. Otherwise the result is what the first failing term lacks; later terms are
    // not looked at.
    const int medias = MediasEnUso();
    if (!codigo || medias == 0 || posicion < 0) return 0;
    const int dias = DiasEnUso();
    const int diaPos = posicion / medias;
    const int v = posicion % medias;
    auto contiene = [&](int d, int desde, int hasta) { return d == diaPos && v >= desde && v < hasta; };
    for (int k = 0; k < TerminosCondicion; k++) {
        // A term has four characters: a day or a number of days, the kind, and a range of half
        // periods with its end excluded. Kind 'B' has a count in the third one instead.
        const char* t = codigo + 4 * k;
        if (!t[0]) continue;
        const char tipo = t[1];
        if (t[0] >= '1' && t[0] <= '9' && tipo != 'B' && tipo != 'I' && tipo != 'i') {
            // Kinds compare by character code. The minimum applies only to this branch; pairs and
            // 'B' terms are checked whatever tipoMinimo is.
            if (tipo < tipoMinimo) continue;
            const int n = V(t[0]);
            int libres = 0;
            for (int d = 0; d < dias; d++)
                libres += RangoLibre(libre, d, std::max(V(t[2]), 0), V(t[3]), posicion);
            // At least n days must keep the range free. With n = 2 and five days, three of them
            // taken, a posicion inside the range on a fourth leaves one day, and the result is 1.
            if (libres < n) return n - libres;
        } else if (tipo == 'I') {
            // A pair is an 'I' term and the 'i' term right after it. Moving k on keeps the second
            // from being read as a term of its own.
            if (k + 1 >= TerminosCondicion || codigo[4 * (k + 1) + 1] != 'i') continue;
            const char* u = codigo + 4 * (k + 1);
            k++;
            int d1 = DiaTermino(t[0]), d2 = DiaTermino(u[0]);
            // When either day is open, both intervals are taken on the day of posicion.
            if (d1 < 0 || d2 < 0) d1 = d2 = diaPos;
            const int f1 = V(t[2]), t1 = V(t[3]), f2 = V(u[2]), t2 = V(u[3]);
            if (conDisparo) {
                if (!(contiene(d1, f1, t1) || contiene(d2, f2, t2))) continue;
            } else if (diaPos != d1 && diaPos != d2)
                continue;
            if (d1 >= dias || d2 >= dias) continue;
            // Number of intervals still free once posicion is taken. One of the two may be used,
            // so the term fails only when r reaches 0, and the result is then 2.
            int r = 2;
            const bool libre1 = RangoSinOcupar(libre, d1, f1, t1);
            if (!libre1 || contiene(d1, f1, t1)) r--;
            const bool libre2 = RangoSinOcupar(libre, d2, f2, t2);
            if (!libre2 || contiene(d2, f2, t2)) r--;
            if (r < 1) return 2 - r;
        } else if (tipo == 'B') {
            const int d = DiaTermino(t[0]);
            // Placing something at posicion cannot change the free intervals of another day.
            if (d >= 0 && d != diaPos) continue;
            int m = V(t[2]);
            if (m > NumIntervalos) m = NumIntervalos - 1;
            int libres = 0;
            for (int i = 0; i < NumIntervalos; i++)
                if (IntervaloValido(i))
                    libres += RangoLibre(libre, diaPos, LimitesIntervalos[i], LimitesIntervalos[i + 1], posicion);
            // With three valid intervals, one occupied and posicion inside another, one stays
            // free; if m is 2 the result is 1.
            if (libres < m) return m - libres;
        }
    }
    return 0;
}

// Whether a slot of an occupancy grid is free in layers 0 and 1.
struct LibreEnMarcos {
    const int* o;
    // A negative entry is an empty slot. Layer 1 starts FranjasPorMarco entries after layer 0, so
    // a slot is free only if both are empty.
    bool operator()(int slot) const { return o[slot] < 0 && o[FranjasPorMarco + slot] < 0; }
};

// Sum of the half periods of a sessions text, leaving out ".", "(" and ")".
int SumaSesiones(const char* texto) {
    int suma = 0;
    const int largo = static_cast<int>(strnlen(texto, 29));
    for (int n = 0; n < largo; n++) {
        unsigned char x = SesionDeLista(texto, n);
        if (!x) break;
        if (x != '.' && x != '(' && x != ')') suma += x;
    }
    return suma;
}

int IndiceDeTipo(const RegAsignatura& a, int tipo) {
    // 1 is the group, 2 the teacher and any other value the room, in the numbering of
    // HorasEntidad.
    return tipo == 1 ? a.indGrupo : tipo == 2 ? a.indProfesor : a.indAula;
}

// Adds the half periods of the lines of one entity. A line without a connection adds its NHORAS; a
// connected one adds its sessions outside the connection, and the connection adds its block once.
int HorasDeLineas(int tipo, int indice) {
    if (!ListaAsignaturas || indice < 0 || indice >= VARIOS) return 0;
    bool contadas[MaxConexion + 1] = {};
    int total = 0;
    const int cuenta = std::min(NumAsignaturas, MaxAsignaturas);
    for (int i = 0; i < cuenta; i++) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id >= NINGUNO || IndiceDeTipo(a, tipo) != indice) continue;
        // NCONFLEX, when set, takes the place of NCON.
        const int c = a.NCONFLEX != NINGUNO ? a.NCONFLEX : a.NCON;
        if (c == NINGUNO) {
            total += LeeMediasHoras(a.NHORAS);
            continue;
        }
        // SESICON is taken off because that part comes from the block below and would otherwise
        // count twice. The floor keeps a line from lowering the total.
        total += std::max(0, SumaSesiones(a.SESI) - SumaSesiones(a.SESICON));
        // The range tests stand before contadas[c] because they guard that index.
        if (c < 1 || c > MaxConexion || contadas[c] || !ListaConexiones) continue;
        // The connection's own block is counted once per entity: per column,
        // the longest cell of the entity's lines.
        const RegConexion& x = ListaConexiones[c];
        // Cells of 2 and 4 half periods for this entity in one column add 4, not 6; a second
        // column with 2 brings the block to 6.
        int bloque = 0;
        for (int col = 0; x.celdas && col < x.columnas; col++) {
            int mayor = 0;
            for (int f = 0; f < x.filas; f++) {
                const CeldaConexion& celda = x.celdas[f * x.columnas + col];
                const RegAsignatura* l = PtrAsig(celda.linea);
                if (l && IndiceDeTipo(*l, tipo) == indice) mayor = std::max(mayor, static_cast<int>(celda.duracion));
            }
            bloque += mayor;
        }
        total += bloque;
        // A connection whose block came to 0 is not marked, so a later line with the same number
        // works it out again.
        if (bloque) contadas[c] = true;
    }
    return total;
}

} // namespace

// The destination needs FranjasPorMarco + 1 characters. A short text is filled up with '.' and a
// long one is cut.
void CopiarCuadro(char* cuadro, std::string_view texto) {
    const std::size_t n = std::min<std::size_t>(texto.size(), FranjasPorMarco);
    std::memcpy(cuadro, texto.data(), n);
    std::memset(cuadro + n, '.', FranjasPorMarco - n);
    cuadro[FranjasPorMarco] = 0;
}

// Merges origen into destino over the cells in use. modo 0 takes only the prohibition marks, modo
// 1 only 'a', 'd' and 'o', and any other value takes both.
void MezclarCuadro(char* destino, const char* origen, int modo) {
    const int celdas = CeldasEnUso();
    for (int j = 0; j < celdas; j++) {
        const char o = origen[j];
        char& d = destino[j];
        if (modo != 1 && Prohibicion(o)) {
            // The higher character wins: 'x' replaces 'p', but a later 'p' or '.' does not bring
            // an 'x' down. The order in which grids are merged therefore does not matter for these
            // marks.
            if (o > d) d = o;
        } else if (modo != 0) {
            // None of these three letters replaces an 'x' or 'z'. In modo 1, 'a' and 'd' replace
            // each other, so the last one merged stays; in the other modes an 'a' is not replaced
            // by 'd'.
            if (o == 'a' && (d == '.' || d == 'd'))
                d = 'a';
            else if (o == 'd' && (modo == 1 ? d == 'a' : d == '.'))
                d = 'd';
            else if (o == 'o' && (d == '.' || d == 'p' || d == 'a' || d == 'd'))
                d = 'o';
        }
    }
}

void AplicarCondicion(char* cuadro, const char* codigo, int modo) {
    char nuevo[LargoCuadro];
    // The code is drawn on a blank grid and then merged, so that its marks follow the precedence
    // of MezclarCuadro instead of overwriting the cells of cuadro.
    std::memset(nuevo, '.', FranjasPorMarco);
    nuevo[FranjasPorMarco] = 0;
    CondicionACuadro(nuevo, codigo, modo != 0);
    MezclarCuadro(cuadro, nuevo, modo);
}

void ComponerCuadroAsig(const RegAsignatura& linea, char* cuadro, int modo) {
    // Adds one line with its teacher, group and room to what cuadro already holds. The grid is not
    // cleared here, so the caller must have filled it.
    auto componer = [&](const RegAsignatura& a) {
        MezclarCuadro(cuadro, a.CUAD, modo);
        AplicarCondicion(cuadro, a.condicion, modo);
        const RegEntidad* entidades[] = {
            EntidadEnUso(ListaProfesores, MaxProfesores, a.indProfesor),
            EntidadEnUso(ListaGrupos, MaxGrupos, a.indGrupo),
            EntidadEnUso(ListaAulas, MaxAulas, a.indAula),
        };
        for (const RegEntidad* e : entidades)
            if (e) {
                MezclarCuadro(cuadro, e->CUAD, modo);
                AplicarCondicion(cuadro, e->condicion, modo);
            }
        // Applied a second time because in modo 1 an entity may have turned the line's 'a' into
        // 'd' or the reverse; coming last, the line's own condition decides.
        AplicarCondicion(cuadro, a.condicion, modo);
    };
    if (linea.NCON == NINGUNO || !ListaAsignaturas) {
        componer(linea);
        return;
    }
    const int cuenta = std::min(NumAsignaturas, MaxAsignaturas);
    // Connected lines are placed together, so the limits of each line of the connection go into
    // the same grid.
    for (int i = 0; i < cuenta; i++)
        if (ListaAsignaturas[i].id < NINGUNO && ListaAsignaturas[i].NCON == linea.NCON) componer(ListaAsignaturas[i]);
}

Huecos CuentaHuecos(const RegEntidad* lista, int indice) {
    Huecos r;
    if (!lista || indice < 0 || indice >= MaxProfesores || !lista[indice].ocupacion) return r;
    const RegEntidad& e = lista[indice];
    char cuadro[LargoCuadro];
    std::memcpy(cuadro, e.CUAD, FranjasPorMarco);
    cuadro[FranjasPorMarco] = 0;
    // The condition is drawn straight onto the copy of the entity's grid, so the entity itself
    // stays unchanged.
    CondicionACuadro(cuadro, e.condicion, true);
    const int medias = MediasEnUso();
    // Bands of the day: from half period 0 and from twice each cut.
    int inicios[8] = {0};
    // The eight places hold the start at 0, up to six cuts and the closing limit. A cut is in
    // whole periods: a cut of 3 starts a band at half period 6.
    int n = 1;
    for (int corte : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (corte > 0 && 2 * corte < medias) inicios[n++] = 2 * corte;
    // The cuts may come in any order or be repeated. Sorting and removing duplicates gives rising
    // limits, with no empty band between equal cuts.
    std::sort(inicios, inicios + n);
    n = static_cast<int>(std::unique(inicios, inicios + n) - inicios);
    inicios[n] = medias;
    for (int d = 0; d < DiasEnUso(); d++)
        for (int b = 0; b < n; b++) {
            int primero = -1, ultimo = -1, ocupadas = 0;
            for (int h = inicios[b]; h < inicios[b + 1]; h++) {
                const int slot = d * medias + h;
                if (e.ocupacion[slot] < 0) continue;
                if (primero < 0) primero = h;
                ultimo = h;
                ocupadas++;
                const char m = cuadro[slot];
                // An 'x' or 'z' cell adds to both counters, so noPreferidas includes the
                // prohibited ones.
                if (m == 'x' || m == 'z') r.prohibidas++;
                if (m == 'p' || m == 'x' || m == 'z') r.noPreferidas++;
            }
            // Only holes between the first and last occupied half period of a band count. With 2,
            // 3 and 6 occupied it is 6 - 2 + 1 - 3 = 2; free time across a cut adds nothing.
            if (ocupadas) r.huecos += ultimo - primero + 1 - ocupadas;
        }
    return r;
}

int CuentaDisponibles(const char* cuadro, const char* codigo) {
    char c[LargoCuadro];
    std::memcpy(c, cuadro, FranjasPorMarco);
    c[FranjasPorMarco] = 0;
    // Merged with modo 0, so the code can only add prohibition marks to the copy.
    if (codigo) AplicarCondicion(c, codigo, 0);
    const int celdas = CeldasEnUso();
    int total = 0;
    for (int j = 0; j < celdas; j++) {
        const char m = c[j];
        if (m == '.' || m == 'p' || m == 'o' || m == 'a' || m == 'd')
            total++;
        else if (m >= '1' && m <= '9')
            total += m - '0';
    }
    if (!codigo) return total;
    const int medias = MediasEnUso();
    for (int k = 0; k < TerminosCondicion; k++) {
        const char* t = codigo + 4 * k;
        // What is left are terms that ask for a number of days with a range free; those cells must
        // be taken off the total.
        if (!(t[0] >= '1' && t[0] <= '9') || t[1] == 'B') continue;
        const int n = std::min(V(t[0]), DiasEnUso());
        const int desde = std::clamp(V(t[2]), 0, medias), hasta = std::clamp(V(t[3]), 0, medias);
        // Two days with the range 0 to 4 take off 8 cells.
        const int r = std::max(hasta - desde, 0) * n;
        total -= r;
        // The prohibited cells of the range were never counted: give them back.
        int devueltas = 0;
        // Looks through the range on all days, but stops at r so that a term never gives back more
        // than it took. If 3 of the 8 cells taken off are matched by prohibited ones, the net loss
        // is 5.
        for (int d = 0; d < DiasEnUso(); d++)
            for (int h = desde; h < hasta && devueltas < r; h++) {
                const char m = c[d * medias + h];
                if (m == 'x' || m == 'z') devueltas++;
            }
        total += devueltas;
    }
    return total;
}

int HorasGrupo(int g) {
    return HorasDeLineas(1, g);
}
int HorasAula(int r) {
    return HorasDeLineas(3, r);
}

int HorasProfesor(int t) {
    int total = HorasDeLineas(2, t);
    const RegEntidad* p = EntidadEnUso(ListaProfesores, MaxProfesores, t);
    // The abbreviation must not be empty, because it would match the unused, empty entries of PR
    // below. Without a teacher in use or that list, only the lines count.
    if (!p || !p->ABREV[0] || !ListaAsigProf) return total;
    const int cuenta = std::min(NumAsigProf, MaxAsigProf);
    for (int i = 0; i < cuenta; i++) {
        const RegAsigProf& a = ListaAsigProf[i];
        if (a.id >= NINGUNO) continue;
        for (int k = 0; k < 10; k++)
            if (!std::strncmp(a.PR[k], p->ABREV, sizeof a.PR[k]))
                total += HorasAsigProfIndet(a.ASIG, a.NIVEL, a.CURSO) * a.NGR[k];
    }
    return total;
}

int HorasEntidad(int tipo, int indice) {
    switch (tipo) {
    case 1:
        return HorasGrupo(indice);
    case 2:
        return HorasProfesor(indice);
    case 3:
        return HorasAula(indice);
    default:
        return 0;
    }
}

int HorasAsigProfIndet(const char* asig, const char* nivel, const char* curso) {
    if (!ListaGrupos || !ListaAsignaturas || !asig || !nivel || !curso) return 0;
    const int grupos = std::min(NumGrupos, MaxGrupos), lineas = std::min(NumAsignaturas, MaxAsignaturas);
    // Tries the groups of that level and course in order and returns the hours of the first line
    // with teacher "*" for the subject. A group without such a line is passed over, and 0 means
    // that none has one.
    for (int g = 0; g < grupos; g++) {
        const RegEntidad& e = ListaGrupos[g];
        if (e.id >= NINGUNO || std::strncmp(e.NIVEL, nivel, 5) || std::strncmp(e.CURSO, curso, 4)) continue;
        for (int i = 0; i < lineas; i++) {
            const RegAsignatura& a = ListaAsignaturas[i];
            if (a.id < NINGUNO && !std::strcmp(a.PROF, "*") && !std::strcmp(a.ASIG, asig) &&
                !std::strcmp(a.GRUP, e.ABREV))
                return LeeMediasHoras(a.NHORAS);
        }
    }
    return 0;
}

int CargaPonderadaGrupo(int grupo, int divisor) {
    // Avoids dividing by zero and gives the same 1 as an empty sum.
    if (divisor <= 0) return 1;
    bool contadas[MaxConexion + 1] = {};
    int suma = 0;
    const int cuenta = ListaAsignaturas ? std::min(NumAsignaturas, MaxAsignaturas) : 0;
    for (int i = 0; i < cuenta; i++) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id >= NINGUNO || a.indGrupo != grupo) continue;
        if (a.indNombreAsig < 0 || a.indNombreAsig > NumNombresAsig || a.indNombreAsig >= MaxNombresAsig) continue;
        if (a.NCON >= 0 && a.NCON <= MaxConexion) {
            // A connection counts once, through its first line with a usable subject. A line
            // rejected by the test above does not mark its connection, so another line can still
            // stand for it.
            if (contadas[a.NCON]) continue;
            contadas[a.NCON] = true;
        }
        suma += ListaNombresAsig[a.indNombreAsig].POND * LeeMediasHoras(a.NHORAS);
    }
    // The added 1 keeps a group without hours from weighing 0: a sum of 50 with divisor 20 gives
    // 3.
    return suma / divisor + 1;
}

// Rates how well posicion spreads the sessions of a subject over the days. -1 rejects it, 3 is no
// objection, and 0 to 2 lie between.
int CompruebaAlternancia(const RegSesion& s, int posicion, int modo) {
    const RegAsignatura* linea = PtrAsig(s.linea);
    bool alternar = false;
    if (linea)
        for (int k = 0; k < TerminosCondicion; k++)
            if (linea->condicion[4 * k] == 'T') alternar = true;
    // A term starting with 'T' in the line's condition overrides the mode of the caller, even modo
    // 0.
    if (alternar) modo = 3;

    const int* grid = nullptr;
    // The group's grid comes first, then the teacher's and last the room's; the first one
    // available is used.
    if (int g = GrupoEfectivo(s); g >= 0)
        grid = ListaGrupos[g].ocupacion;
    else if (int t = ProfesorEfectivo(s); t >= 0)
        grid = ListaProfesores[t].ocupacion;
    else if (int r = AulaEfectiva(s); r >= 0)
        grid = ListaAulas[r].ocupacion;
    if (!grid) return 3;

    const int dias = DiasEnUso(), medias = MediasEnUso();
    if (medias == 0 || posicion < 0) return 3;
    const int dia = posicion / medias;
    if (dia >= dias) return 3;
    const RegAuxAsig* aux = PtrAuxAsig(s.linea);
    const int sesiones = aux ? aux->sesionesAsigGrupo : 0;
    // Nothing to alternate: a single session, too few days, or no request for it. Three days are
    // enough only for two sessions, on the first and last day.
    if (s.tipo == 'G' || (modo == 0 && !alternar) || sesiones <= 1 || dias <= 2 || (dias == 3 && sesiones != 2))
        return 3;

    bool ocupado[MaxDias] = {};
    for (int d = 0; d < dias; d++)
        for (int h = 0; h < medias && !ocupado[d]; h += 2) {
            int o = grid[d * medias + h];
            // An empty slot gives 0 and a known answer is used directly. A negative answer means
            // that the chain of sessions has to be walked below.
            if (const int hay = o >= 0 ? AsignaturaEnCadena(o, s.nombreAsig, s.grupo) : 0; hay >= 0) {
                ocupado[d] = hay == 1;
                continue;
            }
            // The chain may be circular, so the walk ends on returning to its start, and the step
            // limit stops it if the links never lead back there.
            for (int i = o, paso = 0; PtrSesion(i) && paso < MaxSesiones; paso++) {
                const RegSesion& m = ListaSesiones[i];
                if (PtrAsig(m.linea) && m.nombreAsig == s.nombreAsig && m.grupo == s.grupo) {
                    ocupado[d] = true;
                    break;
                }
                i = m.siguiente;
                if (i == o) break;
            }
        }
    const bool vecino = (dia > 0 && ocupado[dia - 1]) || (dia < dias - 1 && ocupado[dia + 1]);

    if (!alternar && modo == 1) {
        // The day before is taken and the one before that is not, so this would make two days in a
        // row. With dia 2, day 1 taken and day 0 free give 0.
        if (dia > 1 && ocupado[dia - 1] && !ocupado[dia - 2]) return 0;
        if (dia >= dias - 2) {
            // dia + 1 would be past the end on the last day, so that day is answered here, with 1.
            if (dia < 1 || dia >= dias - 1) return 1;
            if (ocupado[dia - 1] && ocupado[dia + 1]) return 0;
        } else if (ocupado[dia + 1] && !ocupado[dia + 2])
            return 0;
        return 3;
    }
    // With alternation asked by the line, and in the stricter modes without it;
    // the latter give 3 where the former gives 2.
    const int cumple = alternar ? 2 : 3;
    // With 5 days and 3 sessions the only spread without neighbours is days 0, 2 and 4, so an odd
    // day is rejected whatever is occupied now.
    if (dias - sesiones == 2 && dias % 2 == 1) return dia % 2 == 1 ? -1 : 3;
    if (dias - sesiones == 1) {
        if (dia > 0 && dia < dias - 1) {
            // Only one day stays free, and it should be an inner one. The loop looks for an inner
            // day other than dia that is still free; if there is none, dia would use up the last
            // and is rejected.
            int i = 1;
            while (i < dias - 1 && (i == dia || ocupado[i]))
                i++;
            return i == dias - 1 ? -1 : 3;
        }
        return cumple;
    }
    // In the remaining cases a day next to an occupied one is rejected.
    return vecino ? -1 : cumple;
}

int CompruebaCondicionPos(const int* ocupacion, const char* codigo, int posicion, char tipoMinimo) {
    if (!ocupacion) return 0;
    // Takes anything placed in layers 0 and 1 as occupied, whichever line it belongs to, and
    // checks a pair of intervals only when posicion falls inside one.
    return ComprobarCodigo(LibreEnMarcos{ocupacion}, codigo, posicion, tipoMinimo, true);
}

int CompruebaCondicionSesion(const RegSesion& s, const char* codigo, int posicion, char tipoMinimo) {
    const int* grid = nullptr;
    int capas = NumMarcos;
    int g = -1;
    // Takes the first group in use, the reassigned one before the original. The teacher below is
    // chosen in the same way, and the room serves only when there is neither.
    for (int x : {s.grupoReasignado, s.grupo})
        if (g < 0 && EntidadEnUso(ListaGrupos, MaxGrupos, x)) g = x;
    if (g >= 0)
        grid = ListaGrupos[g].ocupacion;
    else {
        int t = -1;
        for (int x : {s.profesorReasignado, s.profesor})
            if (t < 0 && EntidadEnUso(ListaProfesores, MaxProfesores, x)) t = x;
        // With several possible teachers, the one chosen for the session supplies the grid.
        if (t < 0 && s.profesor == VARIOS && EntidadEnUso(ListaProfesores, MaxProfesores, s.profesorElegido))
            t = s.profesorElegido;
        if (t >= 0)
            grid = ListaProfesores[t].ocupacion;
        else if (int r = AulaEfectiva(s); r >= 0) {
            grid = ListaAulas[r].ocupacion;
            // Rooms have their own number of layers, so the loop in libre must use this count with
            // a room's grid.
            capas = CapasAula;
        }
    }
    if (!grid) return 0;
    // Only the sessions of the same line hold a slot here.
    auto libre = [&](int slot) {
        for (int c = 0; c < capas; c++) {
            const RegSesion* o = PtrSesion(grid[c * FranjasPorMarco + slot]);
            if (o && o->linea == s.linea) return false;
        }
        return true;
    };
    return ComprobarCodigo(libre, codigo, posicion, tipoMinimo, false);
}

int CuentaIncumplimientos(const int* ocupacion, const char* codigo) {
    // Measures the grid as it stands, without a candidate position, and adds up the terms instead
    // of stopping at the first failure.
    if (!ocupacion || !codigo) return 0;
    const LibreEnMarcos libre{ocupacion};
    const int dias = DiasEnUso();
    int total = 0;
    for (int k = 0; k < TerminosCondicion; k++) {
        const char* t = codigo + 4 * k;
        if (!t[0]) continue;
        const char tipo = t[1];
        if (t[0] >= '1' && t[0] <= '9' && tipo != 'B' && tipo != 'I' && tipo != 'i') {
            int libres = 0;
            for (int d = 0; d < dias; d++)
                libres += RangoSinOcupar(libre, d, std::max(V(t[2]), 0), V(t[3]));
            // Asking for 3 free days with only 1 left adds 2.
            total += V(t[0]) - libres;
        } else if (tipo == 'I') {
            if (k + 1 >= TerminosCondicion || codigo[4 * (k + 1) + 1] != 'i') continue;
            const char* u = codigo + 4 * ++k;
            const int d1 = DiaTermino(t[0]), d2 = DiaTermino(u[0]);
            auto usados = [&](int a, int b) {
                int n = 0;
                if (a >= 0 && a < dias && !RangoSinOcupar(libre, a, V(t[2]), V(t[3]))) n++;
                if (b >= 0 && b < dias && !RangoSinOcupar(libre, b, V(u[2]), V(u[3]))) n++;
                return n;
            };
            // A pair with an open day is counted on each day in use, otherwise on its two named
            // days. usados adds one for each interval that is not free and ignores days out of
            // use.
            if (d1 < 0 || d2 < 0)
                for (int d = 0; d < dias; d++)
                    total += usados(d, d);
            else
                total += usados(d1, d2);
        } else if (tipo == 'B') {
            const int propio = DiaTermino(t[0]);
            const int m = V(t[2]);
            for (int d = 0; d < MaxDias; d++) {
                const bool mirar = propio < 0 ? d < dias : d == propio && d < dias;
                int libres = NumIntervalos;
                if (mirar) {
                    libres = 0;
                    for (int i = 0; i < NumIntervalos; i++)
                        if (IntervaloValido(i))
                            libres += RangoSinOcupar(libre, d, LimitesIntervalos[i], LimitesIntervalos[i + 1]);
                }
                total += m - libres;
            }
        }
    }
    // A term met with room to spare adds a negative amount, so the sum can fall below zero.
    return std::max(total, 0);
}

// Adds to the counters without clearing them, so several grids can be summed by calling it once
// for each.
void SumarResumen(const char* cuadro, int* contadores) {
    const int horas = HorasEnUso(), medias = MediasEnUso();
    for (int d = 0; d < DiasEnUso(); d++)
        for (int h = 0; h < horas; h++)
            for (int mitad = 0; mitad < 2; mitad++) {
                const char m = cuadro[d * medias + 2 * h + mitad];
                // Four counters per period: open and prohibited for the first half, then the same
                // for the second. With 6 periods, day 1, period 2 and the second half start at (6
                // + 2) * 4 + 2 = 34. Other marks are not counted.
                int* c = contadores + (d * horas + h) * 4 + 2 * mitad;
                if (m == '.' || m == 'a' || m == 'd' || m == 'o' || m == 'p')
                    c[0]++;
                else if (m == 'x' || m == 'z')
                    c[1]++;
            }
}

namespace {

// An entity's abbreviation matches the pattern; an index beyond the array ("*", none) always does.
bool CoincideEntidad(const RegEntidad* lista, int capacidad, int i, const char* patron) {
    if (i < 0 || i >= capacidad || !lista) return true;
    return CoincideComodin(patron, lista[i].ABREV, false);
}

void SumarLinea(const RegAsignatura& a, char* cuadro) {
    const RegEntidad* entidades[] = {
        a.indProfesor >= 0 && a.indProfesor < MaxProfesores ? &ListaProfesores[a.indProfesor] : nullptr,
        a.indGrupo >= 0 && a.indGrupo < MaxGrupos ? &ListaGrupos[a.indGrupo] : nullptr,
        a.indAula >= 0 && a.indAula < MaxAulas ? &ListaAulas[a.indAula] : nullptr,
    };
    // Only prohibition marks are taken, from the entities and from the condition of the line; its
    // own CUAD is not read here.
    for (const RegEntidad* e : entidades)
        if (e) MezclarCuadro(cuadro, e->CUAD, 0);
    AplicarCondicion(cuadro, a.condicion, 0);
}

} // namespace

void ComponerCuadroResumen(const RegAsignatura& linea, const char* grupo, const char* prof, const char* aula,
                           char* cuadro, unsigned char* marcas) {
    std::memset(cuadro, '.', FranjasPorMarco);
    cuadro[FranjasPorMarco] = 0;
    if (linea.NCON == NINGUNO || !ListaAsignaturas) {
        SumarLinea(linea, cuadro);
        // A line on its own is marked by its id, which stands for its position in the list;
        // connected lines are marked by the loop index.
        if (marcas && linea.id >= 0 && linea.id < MaxAsignaturas) marcas[linea.id] = 1;
        return;
    }
    const int cuenta = std::min(NumAsignaturas, MaxAsignaturas);
    for (int i = 0; i < cuenta; i++) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id >= NINGUNO || a.NCON != linea.NCON) continue;
        // Every line of the connection limits the grid, even one that does not fit the patterns.
        SumarLinea(a, cuadro);
        // Marks the lines that fit, so that ResumenPreferencias does not add the same connection
        // again when it reaches them.
        if (marcas && CoincideEntidad(ListaProfesores, MaxProfesores, a.indProfesor, prof) &&
            CoincideEntidad(ListaGrupos, MaxGrupos, a.indGrupo, grupo) &&
            CoincideEntidad(ListaAulas, MaxAulas, a.indAula, aula))
            marcas[i] = 1;
    }
}

void ResumenPreferencias(const char* asig, const char* grupo, const char* prof, const char* aula, int tipo,
                         int* contadores) {
    Traduce("STrabajando", " - Trabajando . . .", TextoMensaje);
    Interfaz().TextoEstado(TextoMensaje);
    Interfaz().RelojArena(true);
    // The caller must supply four counters for each period of each day in use.
    std::fill(contadores, contadores + 4 * DiasEnUso() * HorasEnUso(), 0);
    if (tipo == 0 && ListaAsignaturas) {
        const int cuenta = std::min(NumAsignaturas, MaxAsignaturas);
        // One mark per line, set once its grid has been added to the counters.
        std::vector<unsigned char> marcas(MaxAsignaturas, 0);
        char cuadro[LargoCuadro];
        for (int i = 0; i < cuenta; i++) {
            const RegAsignatura& a = ListaAsignaturas[i];
            // The patterns are compared with the texts of the line itself, while the marks go by
            // the abbreviations of its entities.
            if (marcas[i] || a.id >= NINGUNO || !CoincideComodin(asig, a.ASIG, false) ||
                !CoincideComodin(prof, a.PROF, false) || !CoincideComodin(grupo, a.GRUP, false))
                continue;
            // The line qualifies if any of its five room fields fits the pattern.
            bool conAula = false;
            for (const char* x : {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4})
                conAula |= CoincideComodin(aula, x, false);
            if (!conAula) continue;
            ComponerCuadroResumen(a, grupo, prof, aula, cuadro, marcas.data());
            SumarResumen(cuadro, contadores);
        }
    } else if (tipo >= 1 && tipo <= 3) {
        // For 1 to 3 the grids of the entities are summed directly, without conditions, and only
        // the pattern of that kind of entity is used.
        const RegEntidad* lista = tipo == 1 ? ListaGrupos : tipo == 2 ? ListaProfesores : ListaAulas;
        const char* patron = tipo == 1 ? grupo : tipo == 2 ? prof : aula;
        const int cuenta = std::min(tipo == 1 ? NumGrupos : tipo == 2 ? NumProfesores : NumAulas, MaxGrupos);
        for (int i = 0; lista && i < cuenta; i++)
            if (lista[i].id < NINGUNO && CoincideComodin(patron, lista[i].ABREV, false))
                SumarResumen(lista[i].CUAD, contadores);
    }
    // Clears the working message and restores the pointer; a return added above would have to do
    // the same.
    Interfaz().TextoEstado(" ");
    Interfaz().RelojArena(false);
}
