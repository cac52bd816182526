/*
 * Makes compound changes to the timetable: a cyclic move of marked rings, a swap of two cells,
 * days or hours, and a swap of the teachers of two classes. Each one lifts the rings involved
 * through Cambio, which remembers where they stood, analyses the new places, lets Revisar decide,
 * and then keeps the result or undoes it. They return 0 when applied, 6 when the engine also
 * places what was displaced and 2 when refused; the first two give -1 when there is nothing to do.
 * The work goes through globals such as EdicionSesion, so changes cannot overlap.
 */
#include "solution/permutar.h"

#include "engine/cambios.h"
#include "engine/combinaciones.h"
#include "engine/condiciones.h"
#include "engine/evaluar.h"
#include "engine/generacion.h"
#include "engine/probar.h"
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/textos.h"
#include "platform/interfaz.h"
#include "solution/edicion.h"

#include <cstring>
#include <vector>

// Entries 1 to 9 hold the cycle in order, and a negative sesion marks a free entry.
EntradaPermutar ListaPermutar[10];
RegIntercambio Intercambio;

namespace {

struct Anterior {
    int sesion, origen;
};

// One change built of several moves: the rings lifted (with where they stood), then reviewed.
class Cambio {
public:
    // A ring is recorded once, with its origin read before it is lifted, so the place kept is the
    // one it had before the change.
    void Levantar(int s) {
        if (s < 0) return;
        for (const Anterior& a : levantadas_)
            if (EnMismaCadena(a.sesion, s)) return;
        levantadas_.push_back({s, OrigenCadena(s)});
        QuitarCadena(s);
    }
    // Puts every lifted ring back where it stood, after lifting what the change placed.
    void Deshacer(const std::vector<int>& colocadas) {
        for (int s : colocadas)
            QuitarCadena(s);
        // Everything comes off before anything goes back, since a ring still in its new place
        // could occupy another's old one. Rings with a negative origin were unplaced and stay so.
        for (const Anterior& a : levantadas_)
            QuitarCadena(a.sesion);
        for (const Anterior& a : levantadas_)
            if (a.origen >= 0) PonerCadena(a.sesion, a.origen);
    }
    // The review: 0 apply, 2 refuse, 6 apply and place the displaced with the engine.
    int Revisar(DatosVerCambios& d, int imposible, int aviso) {
        if (imposible)
            AnadirMensajeCambio(d,
                                TextoIdioma("SImposibleCambios", "\xa1\xa1\xa1Imposible efectuar cambios!!!.").c_str());
        // Without warnings the change is applied with no dialog. Dialog results other than 2, 6
        // and COMB_APLICAR count as a refusal, and an impossible change is refused whatever the
        // answer.
        int respuesta = 0;
        if (aviso || imposible) {
            int r = MostrarDialogoCambios(d, 1);
            respuesta = (r == 2 || r == 6) ? r : (r == COMB_APLICAR ? 0 : 2);
        }
        return imposible ? 2 : respuesta;
    }

private:
    std::vector<Anterior> levantadas_;
};

// Keeps only the fixed and marked bits of estado, so an analysis does not start with working bits
// left by an earlier one.
void LimpiarTrabajo() {
    for (int i = 0; i <= UltimaSesion; ++i)
        ListaSesiones[i].estado &= ESTADO_FIJA | ESTADO_MARCADA;
}

// Analyses placing s with its ring at destino, adding to the change. False when impossible (or cancelled).
bool Analizar(DatosVerCambios& d, int s, int destino, int& imposible, int& aviso, int* lista) {
    // The session reaches the analysis through the global EdicionSesion, so whatever an edit had
    // stored in these fields is overwritten.
    EdicionSesion.Posicion = destino;
    EdicionSesion.Sesion = s;
    EdicionSesion.Texto.franja = -1;
    // lista must have room for 80 entries; -1 marks the unused ones, which callers skip.
    for (int k = 0; k < 80; ++k)
        lista[k] = -1;
    AnalizarMovimiento(d, destino, imposible, aviso, lista);
    return imposible == 0;
}

// Places s at destino, lifting what the trial of each member names.
bool PonerConPrueba(int s, int destino, Cambio& cambio) {
    AulaCualquiera = -1;
    int lista[80];
    // The trial is made again at placing time, because rings placed since the analysis can bring
    // new conflicts. Sessions outside the ring are lifted through cambio, so Deshacer can restore
    // them.
    RecorrerCadena(s, [&](int m) {
        for (int& v : lista)
            v = -1;
        if (ListaSesiones[m].linea != NINGUNO && ProbarColocacion(ListaSesiones[m], destino, lista) != PC_CANCELADA)
            for (int k = 0; k < LargoDesplazar; ++k)
                if (lista[k] >= 0 && !EnMismaCadena(lista[k], s)) cambio.Levantar(lista[k]);
        return false;
    });
    PonerCadena(s, destino);
    // Success is judged by the effect: a ring that still has no origin was not placed.
    return OrigenCadena(s) >= 0;
}

// Call it once the new placements stand, because the engine has to fit the displaced sessions
// around them.
int TerminarPermuta(int respuesta) {
    if (respuesta == 6) GenerarOperacion(Operacion::PonerDesplazadas);
    return respuesta;
}

} // namespace

void LimpiarPermutacion() {
    for (EntradaPermutar& e : ListaPermutar)
        e = EntradaPermutar{};
}

// Works as a toggle on whole rings: with A, B and C marked, marking any session of B's ring again
// leaves A and C. When all nine entries are taken, a new ring is ignored.
void MarcarPermutacion(int s, int posicion) {
    if (s < 0) return;
    for (int n = 1; n <= 9; ++n)
        if (ListaPermutar[n].sesion >= 0 && EnMismaCadena(ListaPermutar[n].sesion, s)) {
            // Closes the gap, because AplicarPermutacion reads every entry up to the last one in
            // use and takes their order as the order of the cycle.
            for (int k = n; k < 9; ++k)
                ListaPermutar[k] = ListaPermutar[k + 1];
            ListaPermutar[9] = EntradaPermutar{};
            return;
        }
    for (int n = 1; n <= 9; ++n)
        if (ListaPermutar[n].sesion < 0) {
            // The ring's start, so that the ring moved here lands where this one stands.
            ListaPermutar[n] = {s, posicion - DesplazamientoEnCadena(s)};
            return;
        }
}

int AplicarPermutacion() {
    int ultima = 0;
    for (int n = 1; n <= 9; ++n)
        if (ListaPermutar[n].sesion >= 0) ultima = n;
    if (ultima < 2) return -1;
    SolucionModificada = 1;
    ValorarEstadoActual();
    ReiniciarTablaCombinaciones(1);
    DatosVerCambios d;
    LimpiarTrabajo();
    Cambio cambio;
    // All marked rings come off first, so that none of them blocks the place another is about to
    // take.
    for (int n = 1; n <= ultima; ++n)
        cambio.Levantar(ListaPermutar[n].sesion);
    int imposible = 0, aviso = 0;
    int lista[80];
    std::vector<int> colocadas;
    for (int k = 1; k <= ultima && !imposible; ++k) {
        // Each ring takes the place of the next entry and the last takes that of the first: A at
        // 4, B at 10 and C at 16 end at 10, 16 and 4.
        const int destino = ListaPermutar[k == ultima ? 1 : k + 1].posicion;
        const int s = ListaPermutar[k].sesion;
        if (!Analizar(d, s, destino, imposible, aviso, lista)) break;
        for (int i = 0; i < LargoDesplazar; ++i)
            if (lista[i] >= 0) cambio.Levantar(lista[i]);
        // Placed at once, so the analysis of the next ring already sees it. IntercambiarCeldas
        // works the other way and analyses everything before placing.
        PonerCadena(s, destino);
        colocadas.push_back(s);
        if (OrigenCadena(s) < 0) imposible = 1;
    }
    const int respuesta = cambio.Revisar(d, imposible, aviso);
    if (respuesta == 2) {
        cambio.Deshacer(colocadas);
        return 2;
    }
    // The marks are dropped only once the change is accepted; after a refusal they remain for
    // another try.
    LimpiarPermutacion();
    for (int s : colocadas)
        AnotarPuestaAMano(s);
    return TerminarPermuta(respuesta);
}

int IntercambiarCeldas(RegEntidad* lista, int entidad) {
    (void)lista;
    (void)entidad;
    // A local copy, because the hours are doubled below and Intercambio must keep the values
    // entered.
    RegIntercambio r = Intercambio;
    if (r.Dia1 == r.Dia2 && r.Hora1 == r.Hora2) return -1;
    if (r.Dia1 >= nDias || r.Dia2 >= nDias || r.Hora1 >= nHoras || r.Hora2 >= nHoras) return -1;
    // -1 stands for all days or all hours and must appear in both cells or in neither, so a whole
    // day can only be swapped with a whole day.
    if ((r.Dia1 == -1) != (r.Dia2 == -1) || (r.Hora1 == -1) != (r.Hora2 == -1)) return -1;
    if (r.Dia1 < -1 || r.Dia2 < -1 || r.Hora1 < -1 || r.Hora2 < -1) return -1;
    if (r.Hora1 >= 0) r.Hora1 *= 2;
    if (r.Hora2 >= 0) r.Hora2 *= 2;
    const int D = 2 * nHoras;
    // A session with no name to compare passes whatever the filter says.
    auto pasa = [](const char* patron, const std::string& texto) {
        return texto.empty() || CoincideComodin(patron, texto.c_str(), false);
    };
    // Matches one period of one day, the same period on all days, or a whole day. Hours are
    // already doubled, so hour 4 covers both halves of its period, slots 4 and 5.
    auto celda = [](int dia, int hora, int d, int h) {
        return (dia >= 0 && d == dia && hora >= 0 && (h == hora || h == hora + 1)) ||
               (dia == -1 && (h == hora || h == hora + 1)) || (dia == d && hora == -1);
    };
    std::vector<EntradaPermutar> a, b;
    // Keeps a ring from entering the lists twice through different members, which would move it
    // twice.
    auto listada = [&](int s) {
        for (auto* v : {&a, &b})
            for (const EntradaPermutar& e : *v)
                if (EnMismaCadena(e.sesion, s)) return true;
        return false;
    };
    for (int i = UltimaSesion; i >= 0;) {
        const RegSesion& s = ListaSesiones[i];
        bool elegida = false;
        if (s.posicion >= 0 && s.linea != NINGUNO && !listada(i)) {
            const int t = ObtenerProfesorEfectivo(s), g = ObtenerGrupoEfectivo(s), au = ObtenerAulaEfectiva(s);
            if (pasa(r.ProfFiltro, Abrev(ListaProfesores, MaxProfesores, t)) &&
                pasa(r.GrupFiltro, Abrev(ListaGrupos, MaxGrupos, g)) &&
                pasa(r.AulaFiltro, Abrev(ListaAulas, MaxAulas, au))) {
                const int d = s.posicion / D, h = s.posicion % D;
                if (celda(r.Dia1, r.Hora1, d, h)) {
                    a.push_back({i, s.posicion});
                    elegida = true;
                } else if (celda(r.Dia2, r.Hora2, d, h)) {
                    b.push_back({i, s.posicion});
                    elegida = true;
                }
            }
        }
        i = elegida ? BuscarInicioBloque(i) : i - 1;
    }
    if (a.empty() && b.empty()) return -1;
    DatosVerCambios dlg;
    LimpiarTrabajo();
    Cambio cambio;
    for (auto* v : {&a, &b})
        for (const EntradaPermutar& e : *v)
            cambio.Levantar(e.sesion);
    // An axis given as -1 keeps the session's own value. With nHoras = 6, day 3 and slot 4 give 3
    // * 12 + 4 = 40; a session 2 slots into its ring gives 38, so that this member and not the
    // ring's start lands on the target. The offset is left out when it would fall before the start
    // of the day.
    auto destino = [&](const EntradaPermutar& e, bool deA) {
        const int d = e.posicion / D, h = e.posicion % D;
        const int dia = deA ? r.Dia2 : r.Dia1, hora = deA ? r.Hora2 : r.Hora1;
        int td = dia, th = hora;
        if (dia == -1) td = d;
        if (hora == -1) th = h;
        const int o = DesplazamientoEnCadena(e.sesion);
        if (o > 0 && th - o >= 0) th -= o;
        return td * D + th;
    };
    int imposible = 0, aviso = 0;
    int listaD[80];
    // The break leaves only the inner loop; imposible ends the outer one.
    for (int k = 0; k < 2 && !imposible; ++k)
        for (const EntradaPermutar& e : k == 0 ? a : b)
            if (!Analizar(dlg, e.sesion, destino(e, k == 0), imposible, aviso, listaD)) break;
    const int respuesta = cambio.Revisar(dlg, imposible, aviso);
    if (respuesta == 2) {
        // Nothing has been placed at this point, so only the lifted rings need restoring.
        cambio.Deshacer({});
        return 2;
    }
    std::vector<int> colocadas;
    bool fallo = false;
    for (int k = 0; k < 2 && !fallo; ++k)
        for (const EntradaPermutar& e : k == 0 ? a : b) {
            // Noted before the attempt, so that a ring whose placement fails is lifted again by
            // Deshacer.
            colocadas.push_back(e.sesion);
            if (!PonerConPrueba(e.sesion, destino(e, k == 0), cambio)) {
                fallo = true;
                break;
            }
        }
    if (fallo) {
        // A conflict the analysis did not see: nothing may be lost.
        cambio.Deshacer(colocadas);
        MensajeIdioma("SImposibleCambios", "\xa1\xa1\xa1Imposible efectuar cambios!!!.", TituloAtencion,
                      MB_OK | MB_ICONERROR);
        return 2;
    }
    SolucionModificada = 1;
    for (int s : colocadas)
        AnotarPuestaAMano(s);
    return TerminarPermuta(respuesta);
}

int IntercambiarProfesores() {
    struct Clase {
        const char *asig, *grup, *prof;
        int a = NINGUNO, g = NINGUNO, p = NINGUNO;
    } clases[2] = {{Intercambio.Asig1, Intercambio.Grup1, Intercambio.Prof1},
                   {Intercambio.Asig2, Intercambio.Grup2, Intercambio.Prof2}};
    for (Clase& c : clases) {
        // Names are resolved through the shared edit buffers, cleared first so that no text of an
        // earlier edit or of the other class remains. A failed validation ends the call before any
        // session is touched.
        std::memset(EdicionSesion.Asig, 0, sizeof EdicionSesion.Asig);
        std::memset(EdicionSesion.Grup, 0, sizeof EdicionSesion.Grup);
        std::memset(EdicionSesion.Prof, 0, sizeof EdicionSesion.Prof);
        std::memset(EdicionSesion.Aula, 0, sizeof EdicionSesion.Aula);
        CopiaTextoEn(EdicionSesion.Asig, c.asig, 0);
        CopiaTextoEn(EdicionSesion.Grup, c.grup, 0);
        CopiaTextoEn(EdicionSesion.Prof, c.prof, 0);
        int aula = NINGUNO;
        if (ValidarNombresEdicion(c.a, c.g, c.p, aula)) return 2;
    }
    std::vector<EntradaPermutar> listas[2];
    for (int i = UltimaSesion; i >= 0;) {
        const RegSesion& s = ListaSesiones[i];
        int k = -1;
        // Compares the session's own profesor, not the effective one, so a class whose teacher is
        // not fixed finds no match and ends in one of the messages below.
        for (int c = 0; c < 2 && k < 0; ++c)
            if (s.linea != NINGUNO && s.nombreAsig == clases[c].a && s.grupo == clases[c].g &&
                s.profesor == clases[c].p)
                k = c;
        if (k >= 0) listas[k].push_back({i, s.posicion});
        i = k >= 0 ? BuscarInicioBloque(i) : i - 1;
    }
    if (listas[0].empty() || listas[1].empty()) {
        if (listas[0].empty())
            MensajeIdioma("SPrimAsig1", "La primera asignatura, no existe o no tiene profesor fijo", TituloAtencion,
                          MB_OK | MB_ICONERROR);
        else
            MensajeIdioma("SPrimAsig2", "La segunda asignatura, no existe o no tiene profesor fijo", TituloAtencion,
                          MB_OK | MB_ICONERROR);
        return 2;
    }
    ValorarEstadoActual();
    ReiniciarTablaCombinaciones(1);
    DatosVerCambios d;
    LimpiarTrabajo();
    Cambio cambio;
    std::vector<int> origen[2];
    for (int k = 0; k < 2; ++k)
        for (const EntradaPermutar& e : listas[k]) {
            // Stored even when negative, so that origen[k][i] stays paired with listas[k][i].
            origen[k].push_back(OrigenCadena(e.sesion));
            cambio.Levantar(e.sesion);
        }
    // Only the members taught by the class's teacher change hands.
    auto darProfesor = [&](int s, int de, int a) {
        RecorrerCadena(s, [&](int m) {
            if (ListaSesiones[m].profesor == de) ListaSesiones[m].profesor = a;
            return false;
        });
    };
    // Teachers change hands while the rings are off the grid and before the analysis, so each old
    // place is tested against the new teacher. Unplaced rings change teacher too but have no place
    // to test.
    for (int k = 0; k < 2; ++k)
        for (const EntradaPermutar& e : listas[k])
            darProfesor(e.sesion, clases[k].p, clases[1 - k].p);
    int imposible = 0, aviso = 0;
    int lista[80];
    for (int k = 0; k < 2 && !imposible; ++k)
        for (std::size_t i = 0; i < listas[k].size(); ++i)
            if (origen[k][i] >= 0 && !Analizar(d, listas[k][i].sesion, origen[k][i], imposible, aviso, lista)) break;
    const int respuesta = cambio.Revisar(d, imposible, aviso);
    auto devolver = [&] {
        for (int k = 0; k < 2; ++k)
            for (const EntradaPermutar& e : listas[k])
                darProfesor(e.sesion, clases[1 - k].p, clases[k].p);
    };
    if (respuesta == 2) {
        // Teachers go back before the rings do, so that the old placements are restored with the
        // teachers they had.
        devolver();
        cambio.Deshacer({});
        return 2;
    }
    std::vector<int> colocadas;
    for (int k = 0; k < 2; ++k)
        for (std::size_t i = 0; i < listas[k].size(); ++i) {
            if (origen[k][i] < 0) continue;
            colocadas.push_back(listas[k][i].sesion);
            if (!PonerConPrueba(listas[k][i].sesion, origen[k][i], cambio)) {
                devolver();
                cambio.Deshacer(colocadas);
                MensajeIdioma("SImposibleCambios", "\xa1\xa1\xa1Imposible efectuar cambios!!!.", TituloAtencion,
                              MB_OK | MB_ICONERROR);
                return 2;
            }
        }
    for (int k = 0; k < 2; ++k)
        for (const EntradaPermutar& e : listas[k]) {
            // The lines are updated only after every placement has succeeded, so a refusal leaves
            // them as they were. Name and index change together, and clearing PROF first leaves no
            // tail of a longer name.
            RegAsignatura* l = PtrAsig(ListaSesiones[UltimaDeCadena(e.sesion)].linea);
            if (!l) continue;
            std::memset(l->PROF, 0, sizeof l->PROF);
            CopiaTextoEn(l->PROF, clases[1 - k].prof, 0);
            l->indProfesor = clases[1 - k].p;
        }
    // Unlike the other two operations this one also edits the lines, so the data counts as
    // modified along with the solution.
    DatosModificados = SolucionModificada = 1;
    return TerminarPermuta(respuesta);
}
