/*
 * Works out what a planned change to the timetable would do and puts it before the user. The
 * analysis tries each member of the edited ring, or the edited free text, at one slot; it writes
 * messages into the dialog data and appends moves to the COMB_APLICAR row of TablaCombinaciones.
 * The dialog step then gathers the rings left without a place and makes a row current through
 * CombinacionActual. The lookups at the end read that current row, so they answer for whichever
 * combination was selected last.
 */
#include "engine/cambios.h"

#include "checks/numerar.h"
#include "engine/combinaciones.h"
#include "engine/describir.h"
#include "engine/evaluar.h"
#include "engine/ganchos.h"
#include "engine/generacion.h"
#include "engine/motorcomun.h"
#include "engine/probar.h"
#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/textos.h"
#include "platform/interfaz.h"

#include <cstring>
#include <string>

// Row of TablaCombinaciones that the cell and entity lookups read. MostrarDialogoCambios sets it
// to 0 first, RecogerSesionesMovidas points it at COMB_APLICAR, and its value after the dialog
// decides what an accepted dialog returns.
int CombinacionActual = 0;

// A full list drops further messages silently, and a null text is stored as an empty line.
void AnadirMensajeCambio(DatosVerCambios& d, const char* texto) {
    if (d.NumMensajes < 0 || d.NumMensajes >= MaxMensajesCambio) return;
    char* destino = d.Mensajes[d.NumMensajes++];
    std::strncpy(destino, texto ? texto : "", LargoMensajeCambio - 1);
    // strncpy writes no terminator when the text fills the whole count, so the last byte is closed
    // by hand; longer messages are cut.
    destino[LargoMensajeCambio - 1] = 0;
}

namespace {

void AnadirLinea(DatosVerCambios& d, const std::string& texto) {
    AnadirMensajeCambio(d, texto.c_str());
}

std::string TextoCambio(const char* clave, const char* porDefecto) {
    return TextoIdioma(clave, porDefecto);
}

std::string DescripcionSesion(const RegSesion& s) {
    char d[LargoDescripcion];
    DescribirSesion(s, d);
    return d;
}

// "Lunes(1.5)": the day and the hour of a slot, the first half period of a day reading 1.0.
std::string DiaHoraDe(int p) {
    // With 12 half periods a day, slot 15 is day 1 (counting from 0) with remainder 3, and (3 + 2)
    // / 2.0 prints as 2.5. The early return also keeps the division from meeting a zero D.
    const int D = MediasDia();
    if (D <= 0 || p < 0) return "";
    int dia = p / D;
    std::string nombre = dia < MaxDias ? NombresDias[dia] : "";
    return nombre + "(" + FormatearTexto("%1.1f", {(p % D + 2) / 2.0}) + ")";
}

// Appends to the row that will be applied. A destino of -1 means the session ends up without a
// place, and an origen of -1 that it was not standing anywhere. Once MaxMovimientos is reached the
// move is dropped without notice.
void AnadirMovimiento(int sesion, int destino, int origen) {
    RegCombinacion& c = TablaCombinaciones[COMB_APLICAR];
    if (c.numMovimientos < 0 || c.numMovimientos >= MaxMovimientos) return;
    c.movimientos[c.numMovimientos++] = {sesion, destino, origen};
}

// Step 9: every listed ring becomes a move from its origin, and is described.
void ListarDesplazadas(DatosVerCambios& d, const int* lista, int& aviso, bool conMarcadores) {
    // The heading is written only when the list holds at least one ring, so an empty list adds
    // neither text nor moves and leaves aviso as it was.
    bool alguna = false;
    for (int i = 0; i < LargoDesplazar; ++i)
        alguna = alguna || lista[i] >= 0;
    if (!alguna) return;
    AnadirLinea(d, TextoCambio("SNecDespl", "Es necesario desplazar:") + " ");
    for (int i = 0; i < LargoDesplazar; ++i) {
        const int e = lista[i];
        if (e < 0 || e >= MaxSesiones) continue;
        // One walk over the ring finds two things: the lowest successor index among the members
        // with a valid line, from which the session recorded in the move is derived, and the
        // earliest slot at which a member stands. Unplaced members have a negative posicion and do
        // not count for the latter.
        int clave = e, origen = 1000;
        RecorrerCadena(e, [&](int m) {
            const RegSesion& r = ListaSesiones[m];
            if (LineaValida(r) && r.siguiente < clave) clave = r.siguiente;
            if (r.posicion >= 0 && r.posicion < origen) origen = r.posicion;
            return false;
        });
        AnadirMovimiento(UltimaDeCadena(clave), -1, origen);
        RecorrerCadena(e, [&](int m) {
            const RegSesion& r = ListaSesiones[m];
            // Only the first part of a session (parte 0 or less) is described, so one split into
            // several parts gets a single line. Members whose line is NINGUNO are shown only when
            // conMarcadores is set, which the free text analysis does.
            if ((conMarcadores || r.linea != NINGUNO) && r.parte <= 0) AnadirLinea(d, " - " + DescripcionSesion(r));
            return false;
        });
        aviso = 1;
    }
}

// Analysis for a free text instead of a ring. It reports the verdict on the cell, then records the
// removal of every free text in slot p that shares a real teacher, group or room with the edited
// one, and last the displaced rings. Nothing here sets imposible; the caller's value is just
// copied to the dialog data.
void AnalizarTexto(DatosVerCambios& d, int p, int& imposible, int& aviso, const int* lista) {
    const RegTextoLibre& t = EdicionSesion.Texto;
    int c = ComprobarCeldaTexto(p);
    struct {
        const char *clave, *def;
        std::string abrev;
    } const textos[] = {
        {"SCeldaProhibGrupo", "Celda prohibida para el grupo", AbrevGrup(t.grupo)},
        {"SCeldaProhibProfe", "Celda prohibida para el profesor ", AbrevProf(t.profesor)},
        {"SCeldaProhibAula", "Celda prohibida para el aula ", AbrevAula(t.aula)},
        {"SCeldaNoDeseGrupo", "Celda no deseada por el grupo", AbrevGrup(t.grupo)},
        {"SCeldaNoDeseProfe", "Celda no deseada por el profesor", AbrevProf(t.profesor)},
        {"SCeldaNoDeseAula", "Celda no deseada para el aula", AbrevAula(t.aula)},
    };
    // Verdicts -1 to -6 map to entries 0 to 5 of the table, so its order must follow the codes: -4
    // gives index 3, the undesired cell of the group.
    if (c <= -1 && c >= -6) {
        const auto& x = textos[-c - 1];
        AnadirLinea(d, TextoCambio(x.clave, x.def) + " " + x.abrev);
        aviso = 1;
    }
    const int D = MediasDia();
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const RegTextoLibre& r = ListaTextosLibres[i];
        if (r.franja != p) continue;
        // Both sides must be real before they are compared; otherwise two texts that both lack a
        // teacher, say, would count as sharing one.
        bool mismo = (EsReal(r.profesor) && EsReal(t.profesor) && r.profesor == t.profesor) ||
                     (EsReal(r.grupo) && EsReal(t.grupo) && r.grupo == t.grupo) ||
                     (EsReal(r.aula) && EsReal(t.aula) && r.aula == t.aula);
        if (!mismo) continue;
        AnadirLinea(
            d, FormatearTexto(TextoCambio("SElimTexto", "Se eliminar\xe1 un texto del prof: %s grupo: %s y aula: %s. "
                                                        "dia: %d hora: %1.1f"),
                              {AbrevProf(r.profesor), AbrevGrup(r.grupo), AbrevAula(r.aula),
                               D > 0 ? r.franja / D + 1 : 0, D > 0 ? (r.franja % D + 2) / 2.0 : 0.0}));
        // The text leaves its slot and goes nowhere, hence the destino of -1. SesionTextoLibre
        // stands in the session field, and the code that walks the moves skips it because no ring
        // belongs to it.
        AnadirMovimiento(SesionTextoLibre, -1, r.franja);
        aviso = 1;
    }
    ListarDesplazadas(d, lista, aviso, true);
    d.Imposible = imposible;
}

// What the analysis of one move knows and answers as it goes over the ring.
struct MovimientoAnalizado {
    DatosVerCambios& d;
    int p;
    // The references are to the caller's own variables, so each change is seen at once. imposible
    // is set to 1 for a move that cannot be done and to 2 when the trial was cancelled.
    int& imposible;
    int& aviso;
    int* lista;
};

// A warning only raises aviso; unlike imposible it does not end the walk over the ring.
void Avisar(MovimientoAnalizado& a, const std::string& texto) {
    AnadirLinea(a.d, texto);
    a.aviso = 1;
}

// The pupils each teacher of ring E brings, for the room capacity warning.
void ContarAlumnosPorProfesor(int E) {
    // Without a table long enough for every teacher nothing is counted. AvisoCapacidadAula repeats
    // this test, so it does not read counts that were not filled in here.
    if (!AlumnosPorProfesor || NumAlumnosPorProfesor < NumProfesores) return;
    for (int i = 0; i < NumProfesores; ++i)
        AlumnosPorProfesor[i] = 0;
    RecorrerCadena(E, [](int m) {
        const RegSesion& r = ListaSesiones[m];
        if (!LineaValida(r)) return false;
        // The pupils go to the session's real teacher, or else to the reassigned one; a session
        // with neither adds nothing. Sums run over the whole ring, so a teacher with members of 20
        // and 15 pupils gets 35.
        int t = EsReal(r.profesor) ? r.profesor : (EsReal(r.profesorReasignado) ? r.profesorReasignado : -1);
        if (t >= 0 && t < NumProfesores) AlumnosPorProfesor[t] += r.alumnos;
        return false;
    });
}

// What makes the trial of m impossible (r is ProbarColocacion's result); true when it is.
bool Imposibilidades(MovimientoAnalizado& a, const RegSesion& m, int r) {
    DatosVerCambios& d = a.d;
    // The result packs two values: the low 256 holds a count of displaced sessions and the rest
    // the PC_ flags. For example 515 is 2 * 256 + 3, so n is 3 and f is 2.
    const int n = r % 256, f = r / 256;
    if (n > 19) {
        a.imposible = 1;
        AnadirLinea(d, TextoCambio("SExcesoSesDespl", "Exceso de sesiones para desplazar."));
    }
    if (f & PC_NO_CABE) {
        a.imposible = 1;
        AnadirLinea(d, TextoCambio("SParteNoCabe", "Parte de la sesi\xf3n no cabe."));
    }
    if (f & PC_SESION_FIJA) {
        a.imposible = 1;
        // The flag alone already makes the move impossible. This scan only looks for fixed
        // sessions at slot p that share a real group, teacher or room with m, to name them in the
        // messages, and it may add several lines or none.
        for (int i = 0; i <= UltimaSesion; ++i) {
            const RegSesion& o = ListaSesiones[i];
            bool comparte = (o.grupo == m.grupo && EsReal(m.grupo)) ||
                            (o.profesor == m.profesor && EsReal(m.profesor)) || (o.aula == m.aula && EsReal(m.aula));
            if (comparte && o.posicion == a.p && (o.estado & ESTADO_FIJA))
                AnadirLinea(d, FormatearTexto(
                                   TextoCambio("SDesplazarSesFija", "Es necesario desplazar una sesi\xf3n fija: (%s)"),
                                   {DescripcionSesion(o)}));
        }
    }
    if (f & PC_SIN_PROFESOR) {
        a.imposible = 1;
        AnadirLinea(d, TextoCambio("SNoSufProfes", "No hay suficientes profesores para la conexi\xf3n") + " " +
                           std::to_string(m.conexion) + ".");
    }
    d.Imposible = a.imposible;
    // Because imposible is shared by the whole analysis, a nonzero value set earlier also returns
    // true here, even if r itself reports nothing. Callers should therefore enter the analysis
    // with it at 0.
    return a.imposible != 0;
}

// The warnings of the trial's flags f.
void AvisosDeLaPrueba(MovimientoAnalizado& a, const RegSesion& m, int f, const std::string& desc10) {
    // The flags are independent bits, so one trial can give several warnings. desc10 is the start
    // of the session's description, cut short by AnalizarMiembro.
    if (f & PC_MISMO_DIA)
        Avisar(a, desc10 + TextoCambio("SYaExiste", ", ya existe en ese d\xed"
                                                    "a."));
    if (f & PC_HORAS_PROFESOR)
        Avisar(a, TextoCambio("SMasHosrasProf", "M\xe1s horas de las permitidas por profesor y d\xed"
                                                "a para ") +
                      " " + AbrevProf(m.profesor));
    if (f & PC_SOBRE_CORTE) Avisar(a, desc10 + TextoCambio("SSobreCorte", ", se colocar\xe1 sobre un corte."));
    if (f & PC_EDIFICIO_PROFESOR)
        Avisar(a, desc10 + TextoCambio("SCambioEdifProf", ", cambiar\xe1 de edificio el profesor."));
    if (f & PC_EDIFICIO_GRUPO)
        Avisar(a, desc10 + TextoCambio("SCambioEdifGrup", ", cambiar\xe1 de edificio el grupo."));
}

// The alternation of m's line, when another of its sessions is placed.
void AvisoAlternancia(MovimientoAnalizado& a, const RegSesion& m, const std::string& desc) {
    // The walk stops at the first placed session of the line, so colocada keeps the answer for
    // that one. With none placed there is nothing to alternate with, and the check is skipped.
    bool colocada = false;
    RecorrerLinea(m.linea, [&](int i) {
        colocada = ListaSesiones[i].posicion >= 0;
        return colocada;
    });
    if (colocada && CompruebaAlternancia(m, a.p, 2) < 2)
        Avisar(a, TextoCambio("SAterNoCumple", "La alternancia no se cumple para") + " " + desc.substr(0, 9));
}

// The pupils of m's teacher in m's room.
void AvisoCapacidadAula(MovimientoAnalizado& a, const RegSesion& m) {
    const int au = AulaSesion(m), t = ProfesorSesion(m);
    if (!AlumnosPorProfesor || NumAlumnosPorProfesor < NumProfesores || au < 0 || au >= MaxAulas || t < 0 ||
        t >= NumProfesores)
        return;
    // A capacity of 0 or less gives no warning. The count compared is the teacher's total over the
    // ring, not the pupils of m alone: a room for 30 triggers the warning when the teacher brings
    // 35 in two members.
    int cap = ListaAulas[au].MAXALUM;
    if (cap > 0 && cap < AlumnosPorProfesor[t])
        Avisar(a, FormatearTexto(TextoCambio("SNoCabenAlum", "Los alumnos del profesor %s no caben en el aula %s."),
                                 {AbrevProf(t), AbrevAula(au)}) +
                      " ");
}

// The availability and condition verdict of m at p, as a message ("" when met).
std::string MensajeCondiciones(const RegSesion& m, int p) {
    const int a = AulaSesion(m), t = ProfesorSesion(m), g = GrupoSesion(m);
    const int c = ComprobarCondicionesSesion(m, p);
    std::string msg;
    // Builds the messages for unmet preferences. The stored condition codes are turned into text
    // first, and control characters in that text become dashes so that the message stays on one
    // line.
    auto pref = [&](const char* clave, const char* def, const char* codigo, const std::string& quien) {
        char texto[LargoTextoCondicion + 1] = {};
        CondicionATexto(codigo, texto, sizeof texto);
        for (char* q = texto; *q; ++q)
            if (static_cast<unsigned char>(*q) < 32) *q = '-';
        return FormatearTexto(TextoCambio(clave, def), {texto, quien});
    };
    const RegAsignatura* linea = PtrAsig(m.linea);
    // Codes -1 to -8 concern the cell itself, forbidden or undesired; -10 to -13 concern the
    // preferences of the group, teacher, room and subject. Other values, -9 among them, leave the
    // message empty.
    switch (c) {
    case -1:
        msg = TextoCambio("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + AbrevGrup(g);
        break;
    case -2:
        msg = TextoCambio("SCeldaProhibProfe", "Celda prohibida para el profesor") + " " + AbrevProf(t);
        break;
    case -3:
        msg = TextoCambio("SCeldaProhibAula", "Celda prohibida para el aula") + " " + AbrevAula(a);
        break;
    case -4:
        msg = TextoCambio("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + AbrevGrup(g);
        break;
    case -5:
        msg = TextoCambio("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + AbrevProf(t);
        break;
    case -6:
        msg = TextoCambio("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + AbrevAula(a);
        break;
    case -7:
        msg = TextoCambio("SCeldaProhibAsig", "Celda prohibida para la asignatura") + " " + AbrevAsig(m.nombreAsig);
        break;
    case -8:
        msg = TextoCambio("SCeldaNoDeseAsig", "Celda no deseada para la asignatura") + " " + AbrevAsig(m.nombreAsig);
        break;
    case -10:
        // The preference cases index the entity lists to fetch the condition, so an entity that is
        // missing (negative index or null line) must be ruled out first; the message then stays
        // empty.
        if (g >= 0)
            msg = pref("SNoPrefGrup", "No se cumplen pref (%s) del grupo %s", ListaGrupos[g].condicion, AbrevGrup(g));
        break;
    case -11:
        if (t >= 0)
            msg = pref("SNoPrefProf", "No se cumplen pref (%s) del profesor %s", ListaProfesores[t].condicion,
                       AbrevProf(t));
        break;
    case -12:
        if (a >= 0)
            msg = pref("SNoPrefAula", "No se cumplen pref (%s) del aula %s", ListaAulas[a].condicion, AbrevAula(a));
        break;
    case -13:
        if (linea)
            msg = pref("SNoPrefAsig", "No se cumplen pref (%s) de la asignatura %s", linea->condicion,
                       AbrevAsig(m.nombreAsig));
        break;
    default:
        break;
    }
    return msg;
}

// One member of the moved ring; true when the analysis must stop.
bool AnalizarMiembro(MovimientoAnalizado& a, RegSesion& m) {
    // Further parts of a split session are passed over, so each session is tried and described
    // once.
    if (m.parte > 0) return false;
    const std::string desc = DescripcionSesion(m);
    const bool valida = LineaValida(m);
    if (valida) {
        std::string t = TextoCambio("SParaPoner", "Para poner") + " " + desc;
        if (a.p != -1) t += " -> " + DiaHoraDe(a.p);
        AnadirLinea(a.d, t);
    }
    // A member without a valid line is not tried; its result of 0 carries no count and no flags,
    // so it adds neither an impossibility nor a warning.
    const int r = valida ? ProbarColocacion(m, a.p, a.lista) : 0;
    // Must be tested before the result is split into count and flags, since this value is a signal
    // that the trial was cancelled, not a packed answer.
    if (r == PC_CANCELADA) {
        a.imposible = 2;
        return true;
    }
    if (Imposibilidades(a, m, r)) return true;
    AvisosDeLaPrueba(a, m, r / 256, desc.substr(0, 10));
    if (!valida) return false;
    AvisoAlternancia(a, m, desc);
    AvisoCapacidadAula(a, m);
    const int c = ComprobarCondicionesSesion(m, a.p);
    if (c < 0) Avisar(a, MensajeCondiciones(m, c));
    return false;
}

} // namespace

// Entry point of the analysis for slot p. It takes the free text path when no session is being
// edited and the text has a slot; otherwise the edited ring must exist and be unplaced. Messages
// and moves are appended to what is already there, and imposible and aviso are only ever raised,
// so the caller has to start them clean.
void AnalizarMovimiento(DatosVerCambios& d, int p, int& imposible, int& aviso, int* lista) {
    d.Imposible = 0;
    const int E = EdicionSesion.Sesion;
    if (E < 0 && EdicionSesion.Texto.franja != -1) {
        AnalizarTexto(d, p, imposible, aviso, lista);
        return;
    }
    if (E < 0 || E >= MaxSesiones) {
        imposible = 1;
        AnadirLinea(d, TextoCambio("SSesDesc", "Sesi\xf3n desconocida."));
        d.Imposible = imposible;
        return;
    }
    // The ring must have been lifted from the timetable before it is analysed, since the move
    // recorded below gives it no origin.
    if (ListaSesiones[E].posicion != -1) {
        imposible = 1;
        AnadirLinea(d, TextoCambio("SSesColoc", "Sesi\xf3n ya colocada."));
        d.Imposible = imposible;
        return;
    }
    ContarAlumnosPorProfesor(E);
    // The ring's own move goes in before the trials and so comes ahead of those of the rings it
    // displaces. It stays in the row even when a member stops the analysis.
    AnadirMovimiento(UltimaDeCadena(E), p, -1);
    AulaCualquiera = -1;

    MovimientoAnalizado a{d, p, imposible, aviso, lista};
    bool parar = false;
    RecorrerCadena(E, [&](int mi) {
        parar = AnalizarMiembro(a, ListaSesiones[mi]);
        return parar;
    });
    // After a stop the displaced rings are neither described nor recorded.
    if (parar) return;
    ListarDesplazadas(d, lista, aviso, false);
}

// Fills SesionesDesplazadas with the sessions whose last move leaves them without a place, and
// makes COMB_APLICAR the current row. Unused entries are -1, and sessions beyond
// MaxSesionesDesplazadas are left out.
void RecogerSesionesMovidas(DatosVerCambios& d) {
    (void)d;
    for (int& s : SesionesDesplazadas)
        s = -1;
    const RegCombinacion& c = TablaCombinaciones[COMB_APLICAR];
    int n = 0;
    for (int j = 0; j < c.numMovimientos && j < MaxMovimientos; ++j) {
        const Movimiento& m = c.movimientos[j];
        if (m.sesion < 0 || m.sesion == SesionTextoLibre) continue;
        bool despues = false;
        // Only the last move of a session counts. If session 5 is first taken out (destino -1) and
        // a later move puts it at slot 20, the first move is passed over and the second has a
        // destination, so 5 is not listed.
        for (int k = j + 1; k < c.numMovimientos && k < MaxMovimientos && !despues; ++k)
            despues = c.movimientos[k].sesion == m.sesion;
        if (despues) continue;
        // The rings put in a new place are recorded when the change is applied.
        if (m.destino == -1 && n < MaxSesionesDesplazadas) SesionesDesplazadas[n++] = m.sesion;
    }
    CombinacionActual = COMB_APLICAR;
}

// Shows the changes and returns the answer. An answer of 1 returns the current combination,
// negated in mode 2; other answers come back unchanged. Mode 1 gathers the displaced sessions
// beforehand, which also sets the combination to COMB_APLICAR.
int MostrarDialogoCambios(DatosVerCambios& d, int modo) {
    CombinacionActual = 0;
    Interfaz().TextoEstado(TextoIdioma("STrabajando", " - Trabajando . . ."));
    Interfaz().RelojArena(true);
    d.Tag = modo;
    if (modo == 1) RecogerSesionesMovidas(d);
    int r;
    // With no dialog installed the answer is decided here: 2 for an impossible change in mode 1,
    // otherwise 1, as if accepted.
    if (GanchosDeMotor().DialogoVerCambios)
        r = GanchosDeMotor().DialogoVerCambios(d);
    else
        r = (modo == 1 && d.Imposible) ? 2 : 1;
    Interfaz().RelojArena(false);
    Interfaz().TextoEstado("");
    // CombinacionActual is read after the dialog has closed, so a row selected while it was open
    // is the one returned.
    if (r == 1) return modo == 2 ? -CombinacionActual : CombinacionActual;
    return r;
}

namespace {

// The list is recognised by its address, so callers must pass one of the three global arrays
// itself; any other pointer matches nothing. Teachers and rooms also match through the chosen one,
// not just the one set in the session.
bool PerteneceA(const RegSesion& m, const RegEntidad* lista, int indice) {
    if (!LineaValida(m)) return false;
    if (lista == ListaProfesores) return m.profesor == indice || m.profesorElegido == indice;
    if (lista == ListaGrupos) return m.grupo == indice;
    if (lista == ListaAulas) return m.aula == indice || m.aulaElegida == indice;
    return false;
}

// Whether the member m of a ring placed (or to be placed) at pos covers franja.
bool Cubre(const RegSesion& m, int pos, int franja) {
    if (pos < 0) return false;
    // With a unit of 2, a member at offset 1 and part 0 of a ring at slot 10 starts at 12. If its
    // duration is 0 it lasts one unit and covers slots 12 and 13, but not 14.
    const int ini = pos + (m.desplazamiento + m.parte) * Unidad();
    const int largo = m.duracion > 0 ? m.duracion : Unidad();
    return franja >= ini && franja < ini + largo;
}

// Calls f for each ring move of the current combination until f returns true. An invalid row
// number or a missing table means no calls at all.
template <typename F> void ParaCadaMovimiento(F f) {
    if (CombinacionActual < 0 || CombinacionActual >= FilasCombinaciones || !TablaCombinaciones) return;
    const RegCombinacion& c = TablaCombinaciones[CombinacionActual];
    for (int j = 0; j < MaxMovimientos && j < c.numMovimientos; ++j) {
        const Movimiento& mv = c.movimientos[j];
        // A session of -1 ends the list even if numMovimientos says there are more; free text
        // moves and sessions out of range are merely skipped.
        if (mv.sesion == -1) break;
        if (mv.sesion == SesionTextoLibre || mv.sesion < 0 || mv.sesion >= MaxSesiones) continue;
        if (f(mv)) return;
    }
}

} // namespace

// Tells what the current combination does to one cell of an entity's timetable: the session of the
// move that arrives there, -2 when a ring only leaves it, or -1 when no move touches it.
int BuscarMovimientoEnCelda(const RegEntidad* lista, int indice, int franja) {
    int resultado = -1;
    bool hallado = false;
    ParaCadaMovimiento([&](const Movimiento& mv) {
        RecorrerCadena(mv.sesion, [&](int mi) {
            const RegSesion& m = ListaSesiones[mi];
            if (!PerteneceA(m, lista, indice)) return false;
            // Leaving does not end the search, because a later member or move may still arrive in
            // the same cell, and an arrival takes precedence over -2.
            if (Cubre(m, mv.origen, franja)) resultado = -2;
            if (Cubre(m, mv.destino, franja)) {
                resultado = mv.sesion;
                hallado = true;
                return true;
            }
            return false;
        });
        // Ends the outer walk as well, so a move further on cannot overwrite the arrival just
        // found.
        return hallado;
    });
    return resultado;
}

// Unlike BuscarMovimientoEnCelda, this reports leaving and arriving separately and goes through
// all the moves, so both flags can be true for a cell that one ring vacates and another takes.
void CubreMovimiento(const RegEntidad* lista, int indice, int franja, bool& origen, bool& destino) {
    origen = destino = false;
    ParaCadaMovimiento([&](const Movimiento& mv) {
        RecorrerCadena(mv.sesion, [&](int mi) {
            const RegSesion& m = ListaSesiones[mi];
            if (!PerteneceA(m, lista, indice)) return false;
            origen = origen || Cubre(m, mv.origen, franja);
            destino = destino || Cubre(m, mv.destino, franja);
            return false;
        });
        return false;
    });
}

// Lists the teachers (row 0), groups (row 1) and rooms (row 2) touched by the current combination.
// Marking first and collecting afterwards gives each entity once, in ascending index, however many
// members share it.
void EntidadesDeCambio(int entidades[3][100], int numero[3]) {
    // The marks are static and so outlive the call; they must be cleared each time, and two calls
    // must not run at once.
    static unsigned char marcas[3][MaxProfesores > MaxGrupos ? MaxProfesores : MaxGrupos];
    std::memset(marcas, 0, sizeof marcas);
    ParaCadaMovimiento([&](const Movimiento& mv) {
        RecorrerCadena(mv.sesion, [&](int mi) {
            const RegSesion& m = ListaSesiones[mi];
            int t = ProfesorSesion(m), g = GrupoSesion(m), a = AulaSesion(m);
            if (t >= 0 && t < MaxProfesores) marcas[0][t] = 1;
            if (g >= 0 && g < MaxGrupos) marcas[1][g] = 1;
            if (a >= 0 && a < MaxAulas) marcas[2][a] = 1;
            return false;
        });
        return false;
    });
    const int capacidad[3] = {MaxProfesores, MaxGrupos, MaxAulas};
    for (int k = 0; k < 3; ++k) {
        numero[k] = 0;
        for (int i = 0; i < 100; ++i)
            entidades[k][i] = -1;
        // At most 100 entities of each kind are returned, and those with higher indices are left
        // out. Entries past numero[k] keep the -1 written above.
        for (int i = 0; i < capacidad[k] && numero[k] < 100; ++i)
            if (marcas[k][i]) entidades[k][numero[k]++] = i;
    }
}
