/*
 * Keeps rings of sessions, joined through siguiente, in the weekly occupancy grids of groups,
 * teachers and rooms, where a cell holds a session index or -1. Placing and lifting both gather
 * the ring into an Anillo first, which reads the shared index when it is current and follows the
 * links otherwise. A ring that already stands somewhere has to be lifted with QuitarCadena before
 * PonerCadena puts it elsewhere, because placing does not clear the old cells. The index depends
 * on the links, so relinking calls for IndexarCadenas or OlvidarIndiceCadenas. The rest compares
 * rings with one another and matches saved sessions to unplaced ones.
 */
#include "model/cadenas.h"

#include "model/cuadros.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <map>
#include <unordered_map>
#include <vector>

// Carried from one call to the next: BuscarAntigua moves it past the ring it has just tried, so a
// later call goes on from there instead of finding the same ring again.
int InicioBusquedaAntigua = 0;
// Set with relaxed order, so it tells that some grid changed but orders no other data between
// threads.
std::atomic<bool> RejillasCambiadas{false};

namespace {

// The facts of every ring, computed once by IndexarCadenas.
struct IndiceCadenas {
    // Cleared before a rebuild touches the vectors and set again after the last of them is filled.
    bool activo = false;
    // Goes up by one per rebuild, so that tables derived from the index, such as the one in
    // AsignaturasDeCadena, can tell that they are stale.
    int version = 0;
    int ultima = -1;                                     // UltimaSesion when it was built
    std::vector<int> id;                                 // per session: its ring, -1 not covered
    std::vector<int> lugar;                              // per session: its place in its ring's members
    std::vector<int> primera;                            // per session: PrimeraDeCadena of it
    std::vector<int> miembros;                           // the members of every ring in link order, ring after ring
    // inicio is the offset of the ring in miembros. With links 4, 7, 5 and back to 4, miembros
    // gets 4, 7, 5 from that offset and lugar of session 7 is 1. forma is the number of the ring's
    // shape in formas, shared by rings of equal shape.
    std::vector<int> inicio, largo, menor, mayor, forma; // per ring
    std::vector<std::vector<int>> formas;                // per shape: sorted distinct line * 256 + duration
    std::unordered_map<long long, bool> inclusion;       // FormaIncluida per pair of shapes
    // The latest answers of inclusion, one slot per hash of the pair, read
    // before it: the search asks the same pairs over and over.
    struct Respuesta {
        // Real keys are built from shape numbers, which start at 0, so -1 marks an empty slot.
        long long clave = -1;
        bool incluida = false;
    };
    // Empty until the first question that needs it.
    std::vector<Respuesta> recientes;
    // Row is the shape that should be contained, column the one that should contain it; -1 means
    // not worked out yet.
    std::vector<signed char> tablaInclusion; // the same as a table, when the shapes are few
};

IndiceCadenas& IndiceDeCadenas() {
    static IndiceCadenas x;
    return x;
}

// A change of UltimaSesion makes the index stale by itself. Relinking existing sessions leaves
// that number alone and is not noticed here.
bool Vigente(const IndiceCadenas& x) {
    return x.activo && x.ultima == UltimaSesion;
}

// The members of the ring of s, from s, as RecorrerCadena visits them.
struct Anillo {
    int n = 0;
    // Smallest and largest member: most cells a grid scan asks about fall outside.
    int menor = MaxSesiones, mayor = -1;
    int id = -1; // the ring's number in the index, when it covers s
    // Points into the index and is not owned, so an Anillo must not be used across a call to
    // IndexarCadenas. Null means that the members are in m.
    const int* base = nullptr;
    int k = 0;
    // Filled only when the index does not cover the session; the indexed case avoids the copy.
    int m[MaxMiembrosCadena];
    explicit Anillo(int s) {
        if (detalle_cadenas::Indexada(s, base, n, k)) {
            const IndiceCadenas& x = IndiceDeCadenas();
            id = x.id[s];
            menor = x.menor[id];
            mayor = x.mayor[id];
            return;
        }
        base = nullptr;
        n = 0;
        RecorrerCadena(s, [&](int i) { m[n++] = i; });
        for (int j = 0; j < n; j++) {
            menor = std::min(menor, m[j]);
            mayor = std::max(mayor, m[j]);
        }
    }
    // Valid for j from 0 to n - 1, since one subtraction is all the wrapping done. With n = 3 and
    // k = 1, j = 2 gives p = 3 and so base[0].
    int operator[](int j) const {
        if (!base) return m[j];
        const int p = k + j;
        return base[p < n ? p : p - n];
    }
    bool Contiene(int x) const {
        // Besides being quick, this keeps -1 and other foreign values from being used as a
        // subscript of vista.id. In an empty ring menor is above mayor, so every value is refused.
        if (x < menor || x > mayor) return false;
        if (id >= 0) return detalle_cadenas::vista.id[x] == id;
        for (int j = 0; j < n; j++)
            if (m[j] == x) return true;
        return false;
    }
};

// Slots are half periods: 5 days of 8 periods give 5 * 2 * 8 = 80. The clamps keep a bad setting
// from producing a count beyond the maximum week.
int SlotsSemana() {
    return std::clamp(nDias, 0, MaxDias) * 2 * std::clamp(nHoras, 0, MaxHoras);
}

// A marco of NumMarcos or more counts as 0, so that it does not select a layer beyond the grid.
int MarcoDeSesion(const RegSesion& s) {
    return s.marco < NumMarcos ? s.marco : 0;
}

// Writes i into a cell that is free or holds a member of the ring; false on a conflict.
bool Ocupar(int& celda, int i, const Anillo& anillo) {
    // A cell of the same ring may be overwritten, so members that overlap do not block one another
    // and the last one written stays. On a conflict the cell keeps its session.
    if (celda != -1 && !anillo.Contiene(celda)) return false;
    celda = i;
    return true;
}

// The room layer that takes session s at slot x, or -1.
int CapaAula(const int* o, const RegSesion& s, int x, int k, int e, const Anillo& anillo) {
    if (!usarBandas) {
        // k is how many sessions the room takes at once. With room for one, layer 0 alone decides.
        if (k == 1) return (o[x] == -1 || anillo.Contiene(o[x])) ? 0 : -1;
        for (int capa = 0; capa < std::min(k, CapasAula); capa++) {
            int c = o[capa * FranjasPorMarco + x];
            if (c == -1 || anillo.Contiene(c)) return capa;
        }
        return -1;
    }
    int ocupadas;
    if (!TablaSuperposicion[0][1][e][e]) {
        // The two frames do not share this half period: each counts its own sessions.
        int porMarco[NumMarcos] = {};
        for (int capa = 0; capa < CapasAula; capa++)
            if (const RegSesion* o2 = PtrSesion(o[capa * FranjasPorMarco + x])) porMarco[MarcoDeSesion(*o2)]++;
        // Sessions of the other frame do not use up the capacity left for s.
        ocupadas = porMarco[MarcoDeSesion(s)];
    } else {
        ocupadas = 0;
        for (int capa = 0; capa < CapasAula; capa++)
            ocupadas += o[capa * FranjasPorMarco + x] >= 0;
    }
    for (int capa = 0; capa < CapasAula; capa++) {
        int c = o[capa * FranjasPorMarco + x];
        // A layer already held by the ring is accepted even in a full room, as reusing it adds
        // nobody. With k = 2 and layers 12, 15, -1 the count is 2, so the free third layer is
        // refused, unless 12 or 15 belongs to the ring.
        if (anillo.Contiene(c) || (c == -1 && ocupadas < k)) return capa;
    }
    return -1;
}

// c is the slot of the ring as a whole, the same for all its members; each adds its own offset. A
// false result makes PonerCadena stop. For later members it comes from a bad index or slot, not
// from an occupied cell.
bool PonerMiembro(RegSesion& s, int i, int c, bool primera, const Anillo& anillo) {
    if (i < 0 || i > UltimaSesion || i >= MaxSesiones) return false;
    const int medias = 2 * std::clamp(nHoras, 0, MaxHoras);
    if (medias == 0 || c < 0 || c >= SlotsSemana()) {
        // A first member without a valid slot takes the whole ring out of the grids, just as a
        // conflict does.
        if (primera) QuitarCadena(i);
        return false;
    }
    // The offset is counted in units and turned into slots. With Unidad() equal to 2,
    // desplazamiento 1 and parte 0, a ring at slot 10 puts this member at 12.
    const int desplazamiento = (s.desplazamiento + s.parte) * Unidad();
    // Written before any cell is, because a refusal below calls QuitarCadena, which may clear just
    // the span that starts at posicion. A stale value would send it to the wrong cells.
    s.posicion = c + desplazamiento;
    // With 16 half periods a day, c = 35 is day 2, half period 3. Both are taken from the ring's
    // slot, before the member's offset.
    const int dia = c / medias, e = c % medias;
    const int marco = MarcoDeSesion(s);
    const int g = GrupoEfectivo(s), t = ProfesorEfectivo(s), r = AulaEfectiva(s);
    int k = 0;
    if (r >= 0) {
        const char* cuadro = ListaAulas[r].CUAD;
        k = cuadro[c] == 'z' ? 1 : CapacidadAula(cuadro, c, s.duracion);
    }
    // A conflict of the first member refuses the whole ring; later members
    // leave the other session in the cell.
    auto fallo = [&] {
        QuitarCadena(i);
        return false;
    };
    // Cells past the end of the origin's day are not written.
    const int finDia = (dia + 1) * medias;
    // With 16 half periods a day, a session of 4 slots at c = 14 without offset fills 14 and 15
    // and skips 16 and 17, which belong to the next day.
    for (int j = c; j < c + s.duracion; j++) {
        const int x = j + desplazamiento;
        if (x >= finDia || x < 0 || x >= FranjasPorMarco) continue;
        // The test of primera has to stay last: Ocupar does the writing and must run for later
        // members too, whose conflicts are merely ignored.
        if (g >= 0 && !Ocupar(ListaGrupos[g].ocupacion[marco * FranjasPorMarco + x], i, anillo) && primera)
            return fallo();
        if (t >= 0 && !Ocupar(ListaProfesores[t].ocupacion[marco * FranjasPorMarco + x], i, anillo) && primera)
            return fallo();
        // Without bands a capacity of 0 means that the room gets no cell and nothing is refused.
        // With bands the search still runs and a first member that finds no layer is refused.
        if (r < 0 || (k == 0 && !usarBandas)) continue;
        int* o = ListaAulas[r].ocupacion;
        const int capa = CapaAula(o, s, x, k, e, anillo);
        if (capa >= 0)
            o[capa * FranjasPorMarco + x] = i;
        else if (primera)
            return fallo();
    }
    return true;
}

// Clears the cells of the ring in a teacher's or group's grid.
void LimpiarMarcos(int* o, int marco, const Anillo& anillo) {
    // The bounds of an empty ring are reversed and would make the width below meaningless.
    if (anillo.n == 0) return;
    const int slots = SlotsSemana();
    const unsigned menor = static_cast<unsigned>(anillo.menor);
    // Lets one unsigned compare test both ends. For members from 4 to 7 the width is 3: a cell of
    // 7 gives 3 and passes, while 3 or -1 wraps to a huge number and fails.
    const unsigned ancho = static_cast<unsigned>(anillo.mayor - anillo.menor);
    for (int capa : {0, marco}) {
        // Most grids hold no member: a branch-free pass says whether the layer needs the exact one.
        const int* fila = o + capa * FranjasPorMarco;
        unsigned char alguna = 0;
        for (int x = 0; x < slots; x++)
            alguna |= static_cast<unsigned>(fila[x]) - menor <= ancho;
        // The range may include sessions of other rings, so each cell is checked for real
        // membership before it is cleared.
        for (int x = 0; alguna && x < slots; x++)
            if (anillo.Contiene(o[capa * FranjasPorMarco + x])) o[capa * FranjasPorMarco + x] = -1;
        // With marco 0 the list holds layer 0 twice, and one pass is enough.
        if (marco == 0) break;
    }
}

// Takes the ring's sessions out of slot x of a room's layers; those above move down.
void LimpiarCeldaAula(int* o, int x, const Anillo& anillo) {
    // The layers are tracked as bits of a 32-bit mask.
    static_assert(CapasAula <= 32);
    // One pass over the layers, without branches: which may hold a member
    // (one unsigned compare: free cells and sessions outside the ring's
    // range of indices wrap above it) and which are not free.
    const unsigned menor = static_cast<unsigned>(anillo.menor);
    const unsigned ancho = static_cast<unsigned>(anillo.mayor - anillo.menor);
    int* celda = o + x;
    unsigned enRango = 0, tomadas = 0;
    for (int capa = 0; capa < CapasAula; capa++) {
        const int v = celda[capa * FranjasPorMarco];
        enRango |= static_cast<unsigned>(static_cast<unsigned>(v) - menor <= ancho) << capa;
        tomadas |= static_cast<unsigned>(v != -1) << capa;
    }
    unsigned miembros = 0;
    // Goes through the set bits from the lowest up; m &= m - 1 drops the one just handled. Only
    // these layers need the exact test.
    for (unsigned m = enRango; m != 0; m &= m - 1) {
        const int capa = std::countr_zero(m);
        if (anillo.Contiene(celda[capa * FranjasPorMarco])) miembros |= 1u << capa;
    }
    if (miembros == 0) return;
    // The layers that stay move down in their order over the members; the
    // layers above the highest taken one are free already.
    const int primera = std::countr_zero(miembros), ultima = 31 - std::countl_zero(tomadas);
    // With layers 9, 4, 12, 7 and members 4 and 7, primera is 1 and ultima is 3: session 12 moves
    // to layer 1 and layers 2 and 3 become -1, leaving 9, 12, -1, -1. destino stays below the
    // layer being read, so nothing is overwritten before it has been copied.
    int destino = primera;
    for (int capa = primera + 1; capa <= ultima; capa++)
        if (((miembros >> capa) & 1) == 0) celda[destino++ * FranjasPorMarco] = celda[capa * FranjasPorMarco];
    for (; destino <= ultima; destino++)
        celda[destino * FranjasPorMarco] = -1;
}

// Clears the ring's cells in a room's layers, keeping each slot's sessions packed from layer 0.
void LimpiarAula(int* o, const Anillo& anillo) {
    if (anillo.n == 0) return;
    const int slots = SlotsSemana();
    // A pass along each layer finds the slots that may hold a member; only those are repacked.
    const unsigned menor = static_cast<unsigned>(anillo.menor);
    const unsigned ancho = static_cast<unsigned>(anillo.mayor - anillo.menor);
    // One mark per slot, gathered over all the layers, so that a slot is repacked once however
    // many members it may hold.
    unsigned char tocar[FranjasPorMarco] = {};
    unsigned char alguna = 0;
    for (int capa = 0; capa < CapasAula; capa++) {
        const int* fila = o + capa * FranjasPorMarco;
        for (int x = 0; x < slots; x++) {
            // One unsigned compare: negative cells wrap far above the range.
            const unsigned char dentro = static_cast<unsigned>(fila[x]) - menor <= ancho;
            tocar[x] |= dentro;
            alguna |= dentro;
        }
    }
    if (!alguna) return;
    for (int x = 0; x < slots; x++)
        if (tocar[x]) LimpiarCeldaAula(o, x, anillo);
}

// Resets posicion and estado of s alone, but clears the cells of every ring member in the grids
// that s refers to. The other members keep their posicion until the caller deals with them. A
// previa of -1 asks for the position held before the lift; another value is handed back unchanged.
int QuitarMiembro(RegSesion& s, int previa, const Anillo& anillo) {
    if (previa == -1) previa = s.posicion;
    s.posicion = -1;
    s.estado = 0;
    // Every grid the member may have been placed in: the reassigned entity and
    // the line's own, whether or not the slot is still in use.
    auto grid = [](RegEntidad* lista, int capacidad, int x) -> int* {
        // Negative numbers and markers at or above the capacity stand for no entity and give no
        // grid.
        return lista && x >= 0 && x < capacidad ? lista[x].ocupacion : nullptr;
    };
    const int marco = MarcoDeSesion(s);
    // When both fields name the same group the second pass finds nothing left to clear.
    for (int x : {s.grupoReasignado, s.grupo})
        if (int* o = grid(ListaGrupos, MaxGrupos, x)) LimpiarMarcos(o, marco, anillo);
    for (int x : {s.profesorReasignado, s.profesor, s.profesorElegido})
        if (int* o = grid(ListaProfesores, MaxProfesores, x)) LimpiarMarcos(o, marco, anillo);
    for (int x : {s.aulaReasignada, s.aula, s.aulaElegida})
        if (int* o = grid(ListaAulas, MaxAulas, x)) LimpiarAula(o, anillo);
    return previa;
}

} // namespace

// Places one session and leaves SolucionModificada and RejillasCambiadas as they are, unlike
// PonerCadena. The ring is still needed, since cells of its members do not count as conflicts.
// With primera set, a conflict lifts the whole ring.
bool PonerSesion(RegSesion& s, int sesion, int posicion, bool primera) {
    Anillo anillo(sesion);
    return PonerMiembro(s, sesion, posicion, primera, anillo);
}

// Like PonerSesion it does not raise the change flags.
int QuitarSesion(RegSesion& s, int sesion, int previa) {
    Anillo anillo(sesion);
    return QuitarMiembro(s, previa, anillo);
}

void PonerCadena(int sesion, int posicion) {
    const int primera = PrimeraDeCadena(sesion);
    if (primera >= 0) {
        // Starting the walk at the first member puts it in the grids before the others, so a
        // refusal comes before any of them has been written.
        Anillo anillo(primera);
        for (int k = 0; k < anillo.n; k++) {
            const int i = anillo[k];
            RegSesion& s = ListaSesiones[i];
            // Members without a real line take no cells.
            if (!LineaReal(s)) continue;
            // After a refused first member the ring has been lifted; going on would leave the
            // later members standing without it.
            if (!PonerMiembro(s, i, posicion, i == primera, anillo)) break;
        }
    }
    // The flags are raised even when the ring was refused, because the attempt may have written
    // and cleared cells.
    SolucionModificada = 1;
    RejillasCambiadas.store(true, std::memory_order_relaxed);
}

namespace {

// Clears the ring's cells over one member's span: its cells lie there.
void LimpiarTramo(const RegSesion& s, const Anillo& anillo) {
    const int desde = s.posicion, hasta = std::min(s.posicion + static_cast<int>(s.duracion), FranjasPorMarco);
    const int marco = MarcoDeSesion(s);
    auto rejilla = [](RegEntidad* lista, int capacidad, int x) -> int* {
        return lista && x >= 0 && x < capacidad ? lista[x].ocupacion : nullptr;
    };
    auto marcos = [&](int* o) {
        for (int capa : {0, marco}) {
            for (int x = desde; x < hasta; x++)
                if (anillo.Contiene(o[capa * FranjasPorMarco + x])) o[capa * FranjasPorMarco + x] = -1;
            if (marco == 0) break;
        }
    };
    for (int x : {s.grupoReasignado, s.grupo})
        if (int* o = rejilla(ListaGrupos, MaxGrupos, x)) marcos(o);
    for (int x : {s.profesorReasignado, s.profesor, s.profesorElegido})
        if (int* o = rejilla(ListaProfesores, MaxProfesores, x)) marcos(o);
    for (int r : {s.aulaReasignada, s.aula, s.aulaElegida}) {
        int* o = rejilla(ListaAulas, MaxAulas, r);
        if (!o) continue;
        // Room slots are repacked rather than just blanked, which keeps the remaining sessions
        // together from layer 0.
        for (int x = desde; x < hasta; x++)
            LimpiarCeldaAula(o, x, anillo);
    }
}

} // namespace

// Returns the position of the first member with a real line that has one, in link order from
// sesion, or -1 when none was placed. That is the member's own position, with its offset included,
// not the slot given to PonerCadena.
int QuitarCadena(int sesion) {
    int resultado = -1;
    Anillo anillo(sesion);
    // A ring standing whole in the week: each member's cells are within its
    // span, so only the spans are cleared instead of every grid's week.
    bool enTramos = anillo.n > 0;
    for (int k = 0; k < anillo.n && enTramos; k++) {
        const RegSesion& s = ListaSesiones[anillo[k]];
        enTramos = !LineaReal(s) || (s.posicion >= 0 && s.posicion < SlotsSemana());
    }
    if (enTramos) {
        // A member's span is read only for its own cells, so it is lifted right after.
        for (int k = 0; k < anillo.n; k++) {
            RegSesion& s = ListaSesiones[anillo[k]];
            if (!LineaReal(s)) continue;
            if (resultado == -1) resultado = s.posicion;
            // Must come before posicion is reset, as the span is worked out from it.
            LimpiarTramo(s, anillo);
            s.posicion = -1;
            s.estado = 0;
        }
        SolucionModificada = 1;
        RejillasCambiadas.store(true, std::memory_order_relaxed);
        return resultado;
    }
    // Each grid any member may stand in is cleaned once for the whole ring:
    // the same cells a member-by-member lift would clear.
    constexpr int MaxRejillas = 3 * 64;
    int* marcos[MaxRejillas];
    int capaMarco[MaxRejillas];
    int* aulas[MaxRejillas];
    int nMarcos = 0, nAulas = 0;
    bool desbordado = false;
    // Notes a grid once, however many members share it. Three members with the same teacher and
    // frame cost one clearing pass instead of three. Teacher and group grids are told apart by
    // layer as well; rooms pass no capas because all their layers are cleaned together.
    auto anotar = [&](int** lista, int* capas, int& n, int* o, int capa) {
        for (int k = 0; k < n; k++)
            if (lista[k] == o && (!capas || capas[k] == capa)) return;
        if (n == MaxRejillas) {
            desbordado = true;
            return;
        }
        if (capas) capas[n] = capa;
        lista[n++] = o;
    };
    auto rejilla = [](RegEntidad* lista, int capacidad, int x) -> int* {
        return lista && x >= 0 && x < capacidad ? lista[x].ocupacion : nullptr;
    };
    for (int k = 0; k < anillo.n; k++) {
        RegSesion& s = ListaSesiones[anillo[k]];
        if (!LineaReal(s)) continue;
        // Has to be read before the reset on the next step, which also covers the case where the
        // table overflows.
        if (resultado == -1) resultado = s.posicion;
        s.posicion = -1;
        s.estado = 0;
        const int marco = MarcoDeSesion(s);
        for (int x : {s.grupoReasignado, s.grupo})
            if (int* o = rejilla(ListaGrupos, MaxGrupos, x)) anotar(marcos, capaMarco, nMarcos, o, marco);
        for (int x : {s.profesorReasignado, s.profesor, s.profesorElegido})
            if (int* o = rejilla(ListaProfesores, MaxProfesores, x)) anotar(marcos, capaMarco, nMarcos, o, marco);
        for (int x : {s.aulaReasignada, s.aula, s.aulaElegida})
            if (int* o = rejilla(ListaAulas, MaxAulas, x)) anotar(aulas, nullptr, nAulas, o, 0);
    }
    if (desbordado) {
        // A ring touching more grids than the table holds: lift member by member.
        for (int k = 0; k < anillo.n; k++) {
            RegSesion& s = ListaSesiones[anillo[k]];
            // The positions are already -1 by now, so the returned value is of no use; the call is
            // made for the clearing.
            if (LineaReal(s)) QuitarMiembro(s, -1, anillo);
        }
    } else {
        for (int k = 0; k < nMarcos; k++)
            LimpiarMarcos(marcos[k], capaMarco[k], anillo);
        for (int k = 0; k < nAulas; k++)
            LimpiarAula(aulas[k], anillo);
    }
    SolucionModificada = 1;
    RejillasCambiadas.store(true, std::memory_order_relaxed);
    return resultado;
}

// A row outside the table is ignored. A move with a negative origin is not lifted first, and one
// with a negative destination is lifted and left out.
void AplicarCombinacion(int fila) {
    if (!TablaCombinaciones || fila < 0 || fila >= FilasCombinaciones) return;
    const RegCombinacion& c = TablaCombinaciones[fila];
    const int m = std::clamp(c.numMovimientos, 0, MaxMovimientos);
    // All the lifting is done before any placing. If one ring goes from 4 to 10 and another from
    // 10 to 4, placing the first right away would meet the second still in its cells.
    for (int k = m - 1; k >= 0; k--)
        if (c.movimientos[k].sesion >= 0 && c.movimientos[k].origen >= 0) QuitarCadena(c.movimientos[k].sesion);
    for (int k = m - 1; k >= 0; k--)
        if (c.movimientos[k].sesion >= 0 && c.movimientos[k].destino >= 0)
            PonerCadena(c.movimientos[k].sesion, c.movimientos[k].destino);
}

bool detalle_cadenas::EnMismaCadenaSinIndice(int a, int b) {
    // The existence test comes before the comparison, so a missing session is not in the same ring
    // even as itself.
    if (a < 0 || b < 0 || !PtrSesion(a) || !PtrSesion(b)) return false;
    if (a == b) return true;
    // A session linked to itself is alone, and there is no need to gather the other ring.
    if (ListaSesiones[a].siguiente == a || ListaSesiones[b].siguiente == b) return false;
    return Anillo(a).Contiene(b);
}

// Returns 1 when a member with a real line has this subject and group, 0 when none has, and -1
// when the index cannot tell and the caller has to find out by other means.
int AsignaturaEnCadena(int s, int nombreAsig, int grupo) {
    const int* miembros = nullptr;
    int n = 0, k = 0;
    if (!detalle_cadenas::Indexada(s, miembros, n, k)) return -1;
    // A ring of one whose links lead elsewhere: the index and the links differ.
    if (n == 1 && ListaSesiones[s].siguiente != s) return -1;
    auto vale = [&](int m) {
        const RegSesion& x = ListaSesiones[m];
        return LineaReal(x) && x.nombreAsig == nombreAsig && x.grupo == grupo;
    };
    // A short ring is scanned directly; a longer one is worth the sorted table, which is then
    // searched by halves.
    if (n <= 8) {
        for (int j = 0; j < n; j++)
            if (vale(miembros[j])) return 1;
        return 0;
    }
    const auto t = AsignaturasDeCadena(s);
    // INT_MIN in the last two fields sorts before any place and session, so the search lands on
    // the first entry of the subject and group, if there is one.
    const auto it = std::lower_bound(t.begin(), t.end(), std::array<int, 4>{nombreAsig, grupo, INT_MIN, INT_MIN});
    return it != t.end() && (*it)[0] == nombreAsig && (*it)[1] == grupo ? 1 : 0;
}

// Gives the real-line members of the ring as subject, group, place in the ring and session, sorted
// in that order. The span points into a table shared by all rings, which may move when another
// ring is gathered, so it should be used before the next call.
std::span<const std::array<int, 4>> AsignaturasDeCadena(int s) {
    const int* miembros = nullptr;
    int n = 0, k = 0;
    if (!detalle_cadenas::Indexada(s, miembros, n, k)) return {};
    static int version = -1;
    static std::vector<int> inicio, largo; // per ring, -1 not gathered
    static std::vector<std::array<int, 4>> tabla;
    const int id = IdCadena(s);
    // A rebuilt index renumbers the rings, so everything gathered under the old numbers is
    // dropped. Subjects and groups edited without a rebuild are not picked up for rings already
    // gathered.
    if (version != VersionIndiceCadenas()) {
        version = VersionIndiceCadenas();
        inicio.assign(MaxSesiones, -1);
        largo.assign(MaxSesiones, 0);
        tabla.clear();
    }
    // A ring without real lines gets a start and a length of 0, so it yields an empty span and is
    // not gathered again.
    if (inicio[id] < 0) {
        inicio[id] = static_cast<int>(tabla.size());
        for (int j = 0; j < n; j++) {
            const RegSesion& x = ListaSesiones[miembros[j]];
            if (LineaReal(x)) tabla.push_back({x.nombreAsig, x.grupo, j, miembros[j]});
        }
        // Sorts just the part added for this ring; the parts of other rings stay where their
        // inicio says.
        std::sort(tabla.begin() + inicio[id], tabla.end());
        largo[id] = static_cast<int>(tabla.size()) - inicio[id];
    }
    return {tabla.data() + inicio[id], static_cast<size_t>(largo[id])};
}

// Compares the lines that the two rings hold at the given positions, in any order: 5, 7 agrees
// with 7, 5 but not with 5, 8. Two rings with no real line at those positions agree as well.
bool CadenasMismasAsig(int a, int b, int posA, int posB) {
    if (a < 0 || b < 0 || posA < 0 || posB < 0) return false;
    auto lineas = [](int s, int pos, int* l) {
        Anillo anillo(s);
        int n = 0;
        for (int k = 0; k < anillo.n && n < MaxLineasConexion; k++) {
            const RegSesion& m = ListaSesiones[anillo[k]];
            if (LineaReal(m) && m.posicion == pos) l[n++] = m.linea;
        }
        return n;
    };
    int la[MaxLineasConexion], lb[MaxLineasConexion];
    const int na = lineas(a, posA, la), nb = lineas(b, posB, lb);
    if (na != nb) return false;
    // One loop can check both directions because the two counts are equal here.
    for (int k = 0; k < na; k++)
        if (std::find(lb, lb + nb, la[k]) == lb + nb || std::find(la, la + na, lb[k]) == la + na) return false;
    return true;
}

namespace {

// The first of the fields that is a real reference, or NINGUNO.
int PrimeroValido(std::initializer_list<int> campos) {
    for (int x : campos)
        if (x >= 0 && x < VARIOS) return x;
    return NINGUNO;
}

// The list is recognised by its address, which decides the fields to look at. Any of them may
// match, even one that a reassignment overrides; another list gives false.
bool DeEntidad(const RegSesion& s, const RegEntidad* lista, int entidad) {
    auto es = [&](int x) { return x >= 0 && x < VARIOS && x == entidad; };
    if (lista == ListaProfesores) return es(s.profesorReasignado) || es(s.profesor) || es(s.profesorElegido);
    if (lista == ListaGrupos) return es(s.grupoReasignado) || es(s.grupo);
    if (lista == ListaAulas) return es(s.aulaReasignada) || es(s.aula) || es(s.aulaElegida);
    return false;
}

// Compares just the members that stand at the given positions and involve the entity. conAula
// decides whether the rooms must agree too.
bool Equivalentes(int a, int b, int posA, int posB, const RegEntidad* lista, int entidad, bool conAula) {
    if (a < 0 || b < 0 || posA < 0 || posB < 0) return false;
    auto recoger = [&](int s, int pos, const RegSesion** r) {
        Anillo anillo(s);
        int n = 0;
        for (int k = 0; k < anillo.n && n < MaxLineasConexion; k++) {
            const RegSesion& m = ListaSesiones[anillo[k]];
            if (LineaReal(m) && m.posicion == pos && DeEntidad(m, lista, entidad)) r[n++] = &m;
        }
        return n;
    };
    const RegSesion* ra[MaxLineasConexion];
    const RegSesion* rb[MaxLineasConexion];
    const int na = recoger(a, posA, ra), nb = recoger(b, posB, rb);
    if (na != nb) return false;
    // Compares the references in force, so a session whose teacher was reassigned equals one that
    // has that teacher directly.
    auto iguales = [conAula](const RegSesion& x, const RegSesion& y) {
        return x.linea == y.linea &&
               PrimeroValido({x.grupoReasignado, x.grupo}) == PrimeroValido({y.grupoReasignado, y.grupo}) &&
               PrimeroValido({x.profesorReasignado, x.profesor, x.profesorElegido}) ==
                   PrimeroValido({y.profesorReasignado, y.profesor, y.profesorElegido}) &&
               (!conAula || PrimeroValido({x.aulaReasignada, x.aula, x.aulaElegida}) ==
                                PrimeroValido({y.aulaReasignada, y.aula, y.aulaElegida}));
    };
    auto cubiertos = [&](const RegSesion** x, const RegSesion** y, int n) {
        for (int i = 0; i < n; i++) {
            bool par = false;
            for (int j = 0; j < n && !par; j++)
                par = iguales(*x[i], *y[j]);
            if (!par) return false;
        }
        return true;
    };
    // Both directions are needed, since several sessions may match the same partner: P, P is
    // covered by P, Q, but Q finds nothing in P, P.
    return cubiertos(ra, rb, na) && cubiertos(rb, ra, na);
}

// One bit per field: subject 1, group 2, teacher 4, room 8. Equal subject and teacher give 5, and
// full agreement gives 15.
int Mascara(const RegSesion& nueva, const RegSesion& guardada) {
    return (nueva.nombreAsig == guardada.nombreAsig) + 2 * (nueva.grupo == guardada.grupo) +
           4 * (nueva.profesor == guardada.profesor) + 8 * (nueva.aula == guardada.aula);
}

// A stored session of a line that still exists is given back only to that
// line's sessions: the mask alone would let a new line of the same subject,
// group, teacher or room take its place (when the line's teacher changed
// since it was placed, its own sessions match it no better than those).
bool DeOtraLinea(const RegSesion& nueva, const RegSesion& guardada) {
    const RegAsignatura* l = LineaReal(guardada.linea) ? PtrAsig(guardada.linea) : nullptr;
    return l && l->id < NINGUNO && nueva.linea != guardada.linea;
}

// Mode 1 asks for all four fields; any other mode settles for one.
bool Acepta(int mascara, int modo) {
    return modo == 1 ? mascara == 15 : mascara > 0;
}

using Comparador = int (*)(const RegSesion&, const RegSesion&, int);

// Smallest member index and size of the ring of c.
void MedirCadena(int c, int& menor, int& j) {
    Anillo anillo(c);
    j = anillo.n;
    menor = c;
    for (int k = 0; k < anillo.n; k++)
        menor = std::min(menor, anillo[k]);
}

// Slots computed past the last session give null instead of an unused record.
const RegSesion* Sesion(int i) {
    return i <= UltimaSesion ? PtrSesion(i) : nullptr;
}

// Pairs every stored session with a member slot from base; the weakest mask, or 0.
int Emparejar(const RegSesion* guardadas, int n, int base, int j, int* asignadas, int* orden, int modo,
              Comparador comparar) {
    for (int k = 0; k < MaxMiembrosCadena; k++) {
        asignadas[k] = -1;
        orden[k] = k;
    }
    // Above any mask, so the first match replaces it. Masks of 15 and 7 give a result of 7.
    int mejor = 255;
    for (int k = 0; k < n; k++) {
        bool hallado = false;
        for (int l = 0; l < j && !hallado; l++) {
            const RegSesion* s = Sesion(base + l);
            if (asignadas[l] != -1 || !s) continue;
            const int m = comparar(*s, guardadas[k], modo);
            if (Acepta(m, modo)) {
                asignadas[l] = base + l;
                mejor = std::min(mejor, m);
                hallado = true;
            }
        }
        // One saved session without a slot rejects the whole ring.
        if (!hallado) return 0;
    }
    return mejor;
}

// Returns on the first ring that can take all the saved sessions, not on the best one. The first
// saved session serves as a cheap filter before the ring is measured.
int BuscarModerna(const RegSesion* guardadas, int* asignadas, int* orden, int n, int modo, bool disgregada, int desde) {
    const Comparador comparar = disgregada ? CompararSesionGuardadaDisgregada : CompararSesionGuardada;
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    for (int c = std::max(desde, 0); c <= ultima; c++) {
        const RegSesion& s = ListaSesiones[c];
        if (s.emparejada || !Acepta(comparar(s, guardadas[0], modo), modo)) continue;
        int menor, j;
        MedirCadena(c, menor, j);
        if (disgregada)
            menor = c; // split-off sessions: the slots run from the candidate itself
        else if (j != n)
            continue;
        if (int m = Emparejar(guardadas, n, menor, j, asignadas, orden, modo, comparar)) return m;
    }
    return 0;
}

// Returns 1 on success and then sets n to the size of the ring found, so n may differ from the
// number of saved sessions passed in.
int BuscarAntigua(const RegSesion* guardadas, int* asignadas, int* orden, int& n, int modo) {
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    for (int c = std::max(InicioBusquedaAntigua, 0); c <= ultima; c++) {
        const RegSesion& s = ListaSesiones[c];
        if (s.emparejada || !Acepta(CompararSesionGuardadaAntigua(s, guardadas[0], modo), modo)) continue;
        int a, j;
        MedirCadena(c, a, j);
        // Moved on even if this ring turns out not to fit.
        InicioBusquedaAntigua = a + j;
        for (int k = 0; k < 110; k++) {
            asignadas[k] = -1;
            orden[k] = k;
        }
        if (guardadas[0].conexion == NINGUNO) {
            int i = 0;
            bool todas = true;
            for (int l = 0; l < n && todas; l++) {
                int m = 0;
                while (m < j && (asignadas[m] != -1 || !Sesion(a + m) ||
                                 CompararSesionGuardadaAntigua(ListaSesiones[a + m], guardadas[l], modo) == 15))
                    m++;
                if (m == j) {
                    todas = false;
                    break;
                }
                // A saved session is spread over as many slots as the matched one has partes, and
                // orden records which saved session each slot comes from. With 2 partes and then
                // 1, orden begins 0, 0, 1.
                for (int p = 0; p < ListaSesiones[a + m].partes && i < MaxMiembrosCadena && Sesion(a + i); p++) {
                    asignadas[i] = a + i;
                    orden[i] = l;
                    i++;
                }
            }
            if (!todas) continue;
            n = j;
            return 1;
        }
        for (int l = 0; l < n; l++)
            if (guardadas[l].duracion > Unidad()) return 0;
        if (ListaSesiones[a].posicion >= 0) continue;
        int real = 0;
        bool falla = false;
        for (int k = 0; k < j && Sesion(a + k); k++) {
            const RegSesion& m = ListaSesiones[a + k];
            asignadas[k] = a + k;
            // Counts members with a real line and gives the rest -1: real, filler, real becomes 0,
            // -1, 1.
            orden[k] = LineaReal(m) ? real++ : -1;
            if (!LineaReal(m)) continue;
            bool todas15 = true;
            for (int l = 0; l < n && todas15; l++)
                todas15 = CompararSesionGuardadaAntigua(m, guardadas[l], modo) == 15;
            if (todas15) falla = true;
        }
        if (falla) continue;
        n = j;
        return 1;
    }
    return 0;
}

} // namespace

bool CadenasEquivalentes(int a, int b, int posA, int posB, const RegEntidad* lista, int entidad) {
    return Equivalentes(a, b, posA, posB, lista, entidad, true);
}

bool CadenasEquivalentesSinAula(int a, int b, int posA, int posB, const RegEntidad* lista, int entidad) {
    return Equivalentes(a, b, posA, posB, lista, entidad, false);
}

// Returns the mask of matching fields, or 0 when a condition that must hold fails. A saved session
// that is already paired, or a new one that is already placed, cannot be used.
int CompararSesionGuardada(const RegSesion& nueva, const RegSesion& guardada, int modo) {
    if (guardada.emparejada == 1) return 0;
    // Two sessions without a line have nothing to compare and count as a full match, which passes
    // in mode 1 too. This comes before the tests on parts, duration and position.
    if (nueva.linea == NINGUNO && guardada.linea == NINGUNO) return 15;
    if (DeOtraLinea(nueva, guardada)) return 0;
    const int mascara = Mascara(nueva, guardada);
    if (nueva.conexion != guardada.conexion || nueva.conexionFlex != guardada.conexionFlex ||
        nueva.parte != guardada.parte || nueva.duracion != guardada.duracion || nueva.posicion >= 0)
        return 0;
    // With bands the frame has to agree in mode 1, and in every mode when the line's marcoCambiado
    // is 1. Without bands, mode 1 refuses only if both marco and tipo differ.
    if (usarBandas) {
        const RegAsignatura* l = PtrAsig(guardada.linea);
        if (l && l->marcoCambiado == 1 && nueva.marco != guardada.marco) return 0;
        if (modo == 1 && nueva.marco != guardada.marco) return 0;
    } else if (modo == 1 && nueva.marco != guardada.marco && nueva.tipo != guardada.tipo)
        return 0;
    return mascara;
}

// Compares fila and columna where the ordinary comparison uses parte and duracion. modo has no
// effect here and is present to fit Comparador.
int CompararSesionGuardadaDisgregada(const RegSesion& nueva, const RegSesion& guardada, int modo) {
    if (guardada.emparejada == 1) return 0;
    if (DeOtraLinea(nueva, guardada)) return 0;
    if (nueva.conexion != guardada.conexion || nueva.conexionFlex != guardada.conexionFlex ||
        nueva.fila != guardada.fila || nueva.columna != guardada.columna || nueva.posicion >= 0)
        return 0;
    return Mascara(nueva, guardada);
}

int CompararSesionGuardadaAntigua(const RegSesion& nueva, const RegSesion& guardada, int modo) {
    if (guardada.emparejada == 1) return 0;
    // The value 1 is accepted in the loose modes but not in mode 1, which asks for 15.
    if (nueva.linea == NINGUNO && guardada.linea == NINGUNO) return 1;
    if (nueva.conexion == guardada.conexion && nueva.conexionFlex == guardada.conexionFlex && nueva.posicion < 0 &&
        nueva.partes * nueva.duracion != guardada.duracion)
        return Mascara(nueva, guardada);
    return 0;
}

// Returns 0 when nothing fits or an argument is unusable. Otherwise the result is positive: the
// weakest mask, or plain 1 from BuscarAntigua, which also ignores desde and starts at
// InicioBusquedaAntigua.
int BuscaCadenaEquivalente(const RegSesion* guardadas, int* asignadas, int* orden, int& n, int modo, int desde) {
    if (!guardadas || !asignadas || !orden || n < 1 || n > MaxMiembrosCadena || !ListaSesiones) return 0;
    if (guardadas[0].disgregada) return BuscarModerna(guardadas, asignadas, orden, n, modo, true, desde);
    // The ninth character selects the search: 'D' goes to the old one, 'E' or a zero character to
    // the modern one. Split-off sessions were sent to the modern search before this test.
    if (VersionDocumento[8] && VersionDocumento[8] < 'E') return BuscarAntigua(guardadas, asignadas, orden, n, modo);
    return BuscarModerna(guardadas, asignadas, orden, n, modo, false, desde);
}

namespace detalle_cadenas {

// Holds plain pointers into the vectors of IndiceCadenas, so it is valid until the next rebuild
// changes them.
Vista vista{};

// Counts the members by following siguiente until it is back at s. For 4, 7, 5 and back to 4 it
// returns 3; a missing session gives 0.
int ContarPorEnlaces(int s) {
    if (!PtrSesion(s)) return 0;
    int n = 1, i = ListaSesiones[s].siguiente;
    while (n < MaxMiembrosCadena && i != s && PtrSesion(i)) {
        i = ListaSesiones[i].siguiente;
        ++n;
    }
    // Links that break off, or do not come back within MaxMiembrosCadena steps, make s count as a
    // ring of one.
    return i == s ? n : 1;
}

} // namespace detalle_cadenas

int LargoCadena(int sesion) {
    const int* miembros;
    int n, k;
    if (detalle_cadenas::Indexada(sesion, miembros, n, k)) return n;
    return detalle_cadenas::ContarPorEnlaces(sesion);
}

namespace {

// PrimeraDeCadena by the links: among the members with a real line and a sum
// below 1000, the smallest desplazamiento + parte, the first met on a tie.
int PrimeraPorEnlaces(int sesion) {
    // Stays the result when no member qualifies. The strict comparison below keeps the first
    // member met on a tie.
    int mejor = sesion, menor = 1000;
    RecorrerCadena(sesion, [&](int i) {
        const RegSesion& s = ListaSesiones[i];
        const int suma = s.desplazamiento + s.parte;
        if (LineaReal(s) && suma < menor) {
            menor = suma;
            mejor = i;
        }
    });
    return mejor;
}

} // namespace

void IndexarCadenas() {
    IndiceCadenas& x = IndiceDeCadenas();
    // Both flags go down first, so that an early return leaves the callers following the links.
    x.activo = false;
    detalle_cadenas::vista.activo = false;
    if (!ListaSesiones) return;
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    x.id.assign(MaxSesiones, -1);
    x.lugar.assign(MaxSesiones, 0);
    x.primera.assign(MaxSesiones, -1);
    x.miembros.clear();
    x.inicio.clear();
    x.largo.clear();
    x.menor.clear();
    x.mayor.clear();
    x.forma.clear();
    x.formas.clear();
    x.inclusion.clear();
    x.recientes.clear();
    x.tablaInclusion.clear();
    // Gives equal shapes one number, so that inclusion is worked out per pair of shapes and not
    // per pair of rings.
    std::map<std::vector<int>, int> numeros;
    std::vector<int> forma;
    for (int s = 0; s <= ultima; s++) {
        // Already numbered as a member of an earlier ring.
        if (x.id[s] >= 0) continue;
        const int r = static_cast<int>(x.inicio.size());
        const int base = static_cast<int>(x.miembros.size());
        const int n = detalle_cadenas::ContarPorEnlaces(s);
        int menor = MaxSesiones, mayor = -1, minima = 1000;
        forma.clear();
        for (int j = 0, i = s; j < n; j++, i = ListaSesiones[i].siguiente) {
            x.id[i] = r;
            x.lugar[i] = j;
            x.miembros.push_back(i);
            menor = std::min(menor, i);
            mayor = std::max(mayor, i);
            const RegSesion& m = ListaSesiones[i];
            if (LineaReal(m)) {
                minima = std::min(minima, m.desplazamiento + m.parte);
                forma.push_back(m.linea * 256 + m.duracion);
            }
        }
        x.inicio.push_back(base);
        x.largo.push_back(n);
        x.menor.push_back(menor);
        x.mayor.push_back(mayor);
        std::sort(forma.begin(), forma.end());
        // Members with the same line and duration count once, as inclusion does not look at how
        // many there are.
        forma.erase(std::unique(forma.begin(), forma.end()), forma.end());
        auto [pos, nueva] = numeros.emplace(forma, static_cast<int>(x.formas.size()));
        if (nueva) x.formas.push_back(forma);
        x.forma.push_back(pos->second);
        // From each member, the first one met with the smallest sum.
        auto elegible = [&](int j) {
            const RegSesion& m = ListaSesiones[x.miembros[base + j]];
            return LineaReal(m) && m.desplazamiento + m.parte == minima && minima < 1000;
        };
        int proxima = -1;
        // Goes backwards over two laps, so that the first lap finds the member that the last ones
        // wrap round to. With sums 1, 2, 2 the second and third members both get the first; with
        // 2, 1, 1 the first gets the second. Without a qualifying member each one gets itself, as
        // in PrimeraPorEnlaces.
        for (int j = 2 * n - 1; j >= 0; j--) {
            if (elegible(j % n)) proxima = j % n;
            if (j < n) x.primera[x.miembros[base + j]] = x.miembros[base + (proxima >= 0 ? proxima : j)];
        }
    }
    // Stored without the cap used above, because Vigente compares it with UltimaSesion itself.
    x.ultima = UltimaSesion;
    x.activo = true;
    ++x.version;
    // Filled last, since growing the vectors could move their storage. The null pointer stands for
    // the inclusion table, which is made on the first question about it.
    detalle_cadenas::vista = {true,
                              x.ultima,
                              static_cast<int>(x.id.size()),
                              x.id.data(),
                              x.lugar.data(),
                              x.inicio.data(),
                              x.largo.data(),
                              x.miembros.data(),
                              x.version,
                              x.forma.data(),
                              x.primera.data(),
                              nullptr,
                              static_cast<int>(x.formas.size())};
}

// Lowers the flags and keeps the storage, so forgetting is cheap. Until the next IndexarCadenas,
// PrimeraDeCadena and the others work from the links.
void OlvidarIndiceCadenas() {
    IndiceDeCadenas().activo = false;
    detalle_cadenas::vista.activo = false;
}

// Tells whether each line and duration among the real members of a also occurs in b. It is not
// symmetric: the ring of a may be contained in b's without the reverse.
bool detalle_cadenas::FormaIncluidaSinTabla(int a, int b) {
    IndiceCadenas& x = IndiceDeCadenas();
    const int ra = IdCadena(a), rb = IdCadena(b);
    if (ra >= 0 && rb >= 0) {
        const int fa = x.forma[ra], fb = x.forma[rb];
        if (fa == fb) return true;
        const long long F = static_cast<long long>(x.formas.size());
        // At 2048 shapes the table takes 2048 * 2048 bytes, about 4 MB; beyond that the answers go
        // to a map with a small cache in front.
        if (F <= 2048) {
            if (x.tablaInclusion.empty()) {
                x.tablaInclusion.assign(F * F, -1);
                detalle_cadenas::vista.inclusion = x.tablaInclusion.data();
            }
            // With F = 10, shape 3 within shape 7 is entry 37, while the reverse question is entry
            // 73.
            signed char& t = x.tablaInclusion[fa * F + fb];
            if (t < 0)
                t = std::includes(x.formas[fb].begin(), x.formas[fb].end(), x.formas[fa].begin(), x.formas[fa].end())
                        ? 1
                        : 0;
            return t != 0;
        }
        // A shape of more lines and durations than the other is not within it: no look-up.
        if (x.formas[fa].size() > x.formas[fb].size()) return false;
        // Puts fa above the low 32 bits and fb in them, so distinct pairs have distinct keys: 1
        // and 5 give 4294967301.
        const long long clave = static_cast<long long>(fa) * (1LL << 32) + fb;
        constexpr std::size_t kRecientes = std::size_t{1} << 16;
        if (x.recientes.empty()) x.recientes.resize(kRecientes);
        // The shift by 48 leaves 16 bits, a slot from 0 to 65535. It has to change together with
        // kRecientes.
        auto& r = x.recientes[(static_cast<unsigned long long>(clave) * 0x9e3779b97f4a7c15ULL) >> 48];
        if (r.clave == clave) return r.incluida;
        bool incluida;
        if (auto it = x.inclusion.find(clave); it != x.inclusion.end()) {
            incluida = it->second;
        } else {
            incluida =
                std::includes(x.formas[fb].begin(), x.formas[fb].end(), x.formas[fa].begin(), x.formas[fa].end());
            x.inclusion.emplace(clave, incluida);
        }
        // Replaces whatever pair was in the slot. As the full key is compared on reading, a
        // collision costs a map look-up and not a wrong answer.
        r = {clave, incluida};
        return incluida;
    }
    // Without the index the members are compared directly. A ring a without real lines counts as
    // included.
    bool todas = true;
    RecorrerCadena(a, [&](int i) {
        const RegSesion& sa = ListaSesiones[i];
        if (!LineaReal(sa)) return false;
        bool hallada = false;
        RecorrerCadena(b, [&](int j) {
            const RegSesion& sb = ListaSesiones[j];
            hallada = sb.linea == sa.linea && sb.duracion == sa.duracion;
            return hallada;
        });
        todas = hallada;
        // Returning true ends the walk, so the first member of a that is not found in b settles
        // the answer.
        return !todas;
    });
    return todas;
}

int PrimeraDeCadena(int sesion) {
    if (!PtrSesion(sesion)) return -1;
    const IndiceCadenas& x = IndiceDeCadenas();
    // Both ways give the same member while the index matches the links; this one saves the walk.
    if (Vigente(x) && sesion < static_cast<int>(x.primera.size()) && x.primera[sesion] >= 0) return x.primera[sesion];
    return PrimeraPorEnlaces(sesion);
}

// The last member with a real line in link order from sesion, so the answer depends on where the
// walk starts. sesion itself is returned when no other member has a real line, whether or not it
// has one, and -1 when it does not exist.
int UltimaDeCadena(int sesion) {
    if (!PtrSesion(sesion)) return -1;
    int ultima = sesion;
    bool primera = true;
    RecorrerCadena(sesion, [&](int i) {
        if (!primera && LineaReal(ListaSesiones[i])) ultima = i;
        primera = false;
    });
    return ultima;
}
