/*
 * Applies hand edits to placed sessions and free texts. A day and half period become a slot, which
 * is looked up in an entity's occupancy at the layer of EdicionEnCurso, and the edit then reaches
 * the whole ring of the session found. EdicionSesion is the shared buffer: describing a session or
 * text, or searching by typed names, fills it, and PonerSesionEditada places what it holds.
 * Placing analyses the move first, asks if needed, lifts the rings in the way and restores them if
 * the placing fails.
 */
#include "solution/edicion.h"

#include "engine/cambios.h"
#include "engine/combinaciones.h"
#include "engine/evaluar.h"
#include "engine/generacion.h"
#include "engine/motorcomun.h"
#include "engine/probar.h"
#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/textos.h"
#include "platform/interfaz.h"
#include "solution/deshacer.h"
#include "solution/ganchos.h"

#include <cstring>
#include <string>
#include <vector>

ContextoEdicion EdicionEnCurso;

namespace {

int CapacidadLista(const RegEntidad* lista) {
    if (lista == ListaProfesores) return MaxProfesores;
    if (lista == ListaGrupos) return MaxGrupos;
    if (lista == ListaAulas) return MaxAulas;
    return 0;
}

// Slots count half periods from the first day on, nHoras * 2 per day. With nHoras = 6, day 2 and
// franja 3 (both from zero) give 2 * 12 + 3 = 27.
int Slot(int dia, int franja) {
    return dia * nHoras * 2 + franja;
}

const int* Ocupacion(const RegEntidad* lista, int entidad) {
    if (!lista || entidad < 0 || entidad >= CapacidadLista(lista)) return nullptr;
    return lista[entidad].ocupacion;
}

bool SesionColocada(int s) {
    return OrigenCadena(s) >= 0;
}

// Slot 0 and entity 0 are real values, so zeroing is not enough: the slot becomes -1, which
// ReservarTextoLibre takes as free, and the owners NINGUNO.
void LimpiarTexto(RegTextoLibre& t) {
    std::memset(&t, 0, sizeof t);
    t.franja = -1;
    t.profesor = t.grupo = t.aula = NINGUNO;
}

// Clears quitar over the whole ring, then flips alternar in each member on its own, so members
// that differed in that bit still differ. Callers pass in quitar the opposite bit, if the cell's
// session has it: fixing a marked ring drops the mark, and fixing it again leaves it with neither.
void CambiarEstadoCadena(int s, unsigned char quitar, unsigned char alternar) {
    // The fixed and marked bits are saved with the solution: a document left after changing them asks first.
    SolucionModificada = 1;
    RecorrerCadena(s, [&](int m) {
        ListaSesiones[m].estado &= static_cast<unsigned char>(~quitar);
        return false;
    });
    RecorrerCadena(s, [&](int m) {
        ListaSesiones[m].estado ^= alternar;
        return false;
    });
}

// Copies one bit of the cell's session to the sessions in the entity's first two occupancy layers
// and to the rest of their rings, which may reach other entities. A bit that is off is cleared
// everywhere, and otherwise only the ESTADO_TRABAJO bits survive. The value is assigned, not
// toggled, so a ring met in several slots ends the same.
void DarEstadoEntidad(const RegEntidad* lista, int entidad, int dia, int franja, unsigned char bit) {
    const int s = CeldaOcupacion(lista, entidad, dia, franja);
    const int* oc = Ocupacion(lista, entidad);
    if (s < 0 || !oc) return;
    SolucionModificada = 1;
    const unsigned char f = ListaSesiones[s].estado & bit;
    for (int x = 0; x < 2 * FranjasPorMarco; ++x)
        if (oc[x] >= 0)
            RecorrerCadena(oc[x], [&](int m) {
                ListaSesiones[m].estado = static_cast<unsigned char>((ListaSesiones[m].estado & ESTADO_TRABAJO) | f);
                return false;
            });
}

// Changes the teacher's use count only for sessions without a fixed teacher, and not while another
// placed session of the same line has the same chosen teacher. The session itself is skipped in
// that test, so it may be placed or already lifted.
void UsoProfesor(int si, int delta) {
    const RegSesion* s = PtrSesion(si);
    if (!s || (s->profesor != VARIOS && s->profesor != NINGUNO)) return;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& o = ListaSesiones[i];
        if (i != si && o.posicion >= 0 && o.linea == s->linea && o.profesorElegido == s->profesorElegido) return;
    }
    if (s->asigProf < 0 || s->asigProf >= MaxAsigProf || !EsReal(s->profesorElegido)) return;
    RegAsigProf& ap = ListaAsigProf[s->asigProf];
    for (int j = 0; j < 10; ++j)
        if (ap.profesores[j] == s->profesorElegido) {
            // usos holds unsigned bytes, so the result is clamped: one less than 0 stays 0 and one
            // more than 255 stays 255.
            int v = ap.usos[j] + delta;
            ap.usos[j] = static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
            return;
        }
}

// The inverse of Slot for display, with day and period counted from one. With nHoras = 6, slot 27
// gives day 27 / 12 + 1 = 3 and hour (3 + 2) / 2.0 = 2.5.
std::string DiaHoraDeSlot(int slot) {
    const int D = 2 * nHoras;
    if (slot < 0 || D <= 0) return TextoIdioma("SSinColocar", "Sin colocar");
    return TextoIdioma("SDia", "D\xed"
                               "a") +
           FormatearTexto(": %d, ", {slot / D + 1}) + TextoIdioma("SHora", "Hora") +
           FormatearTexto(": %1.1f", {(slot % D + 2) / 2.0});
}

void Mostrar(const std::string& estado, const std::string& panel) {
    if (GanchosDeSolucion().MostrarSesionEditada) GanchosDeSolucion().MostrarSesionEditada(estado, panel);
    if (GanchosDeSolucion().MostrarSesionEditadaPanel) GanchosDeSolucion().MostrarSesionEditadaPanel(panel);
}

} // namespace

// Any placed member gives the start of the ring, so the walk ends at the first one by returning
// true. With Unidad() = 2, a member at 14 with desplazamiento 1 and parte 1 gives 14 - 2 * 2 = 10.
int OrigenCadena(int s) {
    int origen = -1;
    RecorrerCadena(s, [&](int m) {
        const RegSesion& r = ListaSesiones[m];
        if (r.linea == NINGUNO || r.posicion < 0) return false;
        origen = r.posicion - (r.desplazamiento + r.parte) * Unidad();
        return true;
    });
    return origen;
}

// Layers are stored one after another: with 100 slots per frame, layer 2 and slot 27 are read at
// 227. An invalid entity, slot or layer gives -1, just like an empty cell.
int CeldaOcupacion(const RegEntidad* lista, int entidad, int dia, int franja) {
    const int* oc = Ocupacion(lista, entidad);
    const int x = Slot(dia, franja);
    const int capa = EdicionEnCurso.marco;
    if (!oc || x < 0 || x >= FranjasPorMarco || capa < 0 || capa >= CapasAula) return -1;
    return oc[capa * FranjasPorMarco + x];
}

// For teachers and groups the layer is the time frame. A room's layers are places that sessions of
// different frames can take, so they are searched in order and the session's own marco decides.
int SesionDeCelda(const RegEntidad* lista, int entidad, int dia, int franja) {
    if (lista != ListaAulas) return CeldaOcupacion(lista, entidad, dia, franja);
    const int* oc = Ocupacion(lista, entidad);
    const int x = Slot(dia, franja);
    if (!oc || x < 0 || x >= FranjasPorMarco) return -1;
    for (int capa = 0; capa < CapasAula; ++capa) {
        int s = oc[capa * FranjasPorMarco + x];
        if (s >= 0 && ListaSesiones[s].marco == EdicionEnCurso.marco) return s;
    }
    return -1;
}

void CambiarFijadaCadena(RegEntidad* lista, int entidad, int dia, int franja) {
    int s = CeldaOcupacion(lista, entidad, dia, franja);
    if (s >= 0) CambiarEstadoCadena(s, ListaSesiones[s].estado & ESTADO_MARCADA, ESTADO_FIJA);
}

void CambiarMarcadaCadena(RegEntidad* lista, int entidad, int dia, int franja) {
    int s = CeldaOcupacion(lista, entidad, dia, franja);
    if (s >= 0) CambiarEstadoCadena(s, ListaSesiones[s].estado & ESTADO_FIJA, ESTADO_MARCADA);
}

void FijarHorarioEntidad(RegEntidad* lista, int entidad, int dia, int franja) {
    DarEstadoEntidad(lista, entidad, dia, franja, ESTADO_FIJA);
}

void MarcarHorarioEntidad(RegEntidad* lista, int entidad, int dia, int franja) {
    DarEstadoEntidad(lista, entidad, dia, franja, ESTADO_MARCADA);
}

// The cell's fixed bit is given to every placed session of the solution, so pointing at an unfixed
// one unfixes them all. Other bits outside ESTADO_TRABAJO are dropped; unplaced sessions keep
// their state.
void FijarSolucion(RegEntidad* lista, int entidad, int dia, int franja) {
    const int s = CeldaOcupacion(lista, entidad, dia, franja);
    if (s < 0) return;
    SolucionModificada = 1;
    const unsigned char f = ListaSesiones[s].estado & ESTADO_FIJA;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].posicion != -1)
            ListaSesiones[i].estado = static_cast<unsigned char>((ListaSesiones[i].estado & ESTADO_TRABAJO) | f);
}

// A sesion of 0 or more takes precedence over the cell. With -1, a cell holding both loses its
// session on the first call and its free text on the next.
void QuitarDeCelda(RegEntidad* lista, int entidad, int dia, int franja, int sesion) {
    const int s = sesion >= 0 ? sesion : CeldaOcupacion(lista, entidad, dia, franja);
    if (s >= 0 && s < MaxSesiones) {
        SolucionModificada = 1;
        const unsigned char estado = ListaSesiones[s].estado;
        // The lifting comes before the use counts, because UsoProfesor changes nothing while
        // another placed session of the line has that teacher, and members still in place would
        // count as such. The state read beforehand is then given to the whole ring.
        QuitarCadena(s);
        RecorrerCadena(s, [&](int m) {
            ListaSesiones[m].aulaElegida = NINGUNO;
            ListaSesiones[m].estado = estado;
            DescontarUsoProfesor(m);
            return false;
        });
        return;
    }
    int t = BuscarTextoEnCelda(dia, franja, lista, entidad);
    if (t >= 0) {
        LimpiarTexto(ListaTextosLibres[t]);
        // The free texts are saved with the solution.
        SolucionModificada = 1;
    }
}

void DescontarUsoProfesor(int sesion) {
    UsoProfesor(sesion, -1);
}

void ContarUsoProfesor(int sesion) {
    UsoProfesor(sesion, +1);
}

int DesplazamientoEnCadena(int sesion) {
    const RegSesion* s = PtrSesion(sesion);
    return s ? (s->desplazamiento + s->parte) * Unidad() : 0;
}

// Works in stages: choose the session, analyse the move, ask the user, then lift, place and
// record. No ring is lifted until the analysis is accepted, so the returns before that leave the
// placements alone. Without a session, a text franja of 0 or more leads to the free-text branch at
// the end.
int PonerSesionEditada(int dia, int franja) {
    const int slot = Slot(dia, franja);
    int s = EdicionSesion.Sesion;
    if (s < 0 && EdicionSesion.Texto.franja < 0) return 1;
    if (s >= MaxSesiones) return 1;
    // A placed session stands for its kind: the first unplaced one of its connection, or of its
    // line if it has no connection, is used instead. If 3, 4 and 5 share a line and only 5 is
    // unplaced, editing 3 places 5.
    if (s >= 0 && ListaSesiones[s].posicion >= 0) {
        const RegSesion& e = ListaSesiones[s];
        const bool conConexion = EsReal(e.conexion);
        int otra = -1;
        for (int i = 0; i <= UltimaSesion && otra < 0; ++i) {
            const RegSesion& r = ListaSesiones[i];
            if (r.posicion >= 0 || r.linea == NINGUNO) continue;
            if (conConexion ? r.conexion == e.conexion : r.linea == e.linea) otra = i;
        }
        if (otra < 0) {
            MensajeIdioma("STodasColoc",
                          "Todas las sesiones id\xe9nticas a la editada\n o de la misma conexi\xf3n est\xe1n colocadas",
                          TituloAtencion, MB_OK | MB_ICONWARNING);
            return 0;
        }
        s = otra;
    }
    // AnalizarMovimiento receives the slot but no session, so EdicionSesion must hold the final
    // choice, with its chosen rooms dropped, before the call.
    if (s >= 0) {
        RecorrerCadena(s, [](int m) {
            ListaSesiones[m].aulaElegida = NINGUNO;
            return false;
        });
        EdicionSesion.Sesion = s;
    }

    Interfaz().TextoEstado(TextoIdioma("STrabajando", " - Trabajando . . ."));
    Interfaz().RelojArena(true);
    auto terminar = [] {
        Interfaz().TextoEstado("");
        Interfaz().RelojArena(false);
    };
    int lista[80];
    for (int& v : lista)
        v = -1;
    DatosVerCambios dialogo;
    for (int i = 0; i <= UltimaSesion; ++i)
        ListaSesiones[i].estado &= ESTADO_FIJA | ESTADO_MARCADA;
    int imposible = 0, aviso = 0;
    AnalizarMovimiento(dialogo, slot, imposible, aviso, lista);
    // A 2 ends here without a dialog. Any other non-zero value still opens it to show the
    // messages, but the placing is refused whatever the answer.
    if (imposible == 2) {
        terminar();
        return 2;
    }
    if (imposible)
        AnadirMensajeCambio(dialogo,
                            TextoIdioma("SImposibleColocar", "\xa1\xa1\xa1Imposible colocar la sesi\xf3n!!!").c_str());
    int respuesta = 0;
    if (aviso || imposible) {
        int r = MostrarDialogoCambios(dialogo, 1);
        respuesta = (r == 2 || r == 6) ? r : (r == COMB_APLICAR ? 0 : 2);
    }
    terminar();
    if (imposible || respuesta == 2) return 2;

    if (s >= 0) {
        // Where every ring stands now, to record the step and to put them back if the placing fails.
        struct Levantada {
            int sesion, origen;
        };
        // All origins are read before the first lifting. A lifted ring gives -1, so if two entries
        // belonged to one ring, the second would otherwise lose its place.
        std::vector<Levantada> levantadas;
        for (int i = 0; i < LargoDesplazar; ++i)
            if (lista[i] >= 0) levantadas.push_back({lista[i], OrigenCadena(lista[i])});
        for (const Levantada& l : levantadas)
            QuitarCadena(l.sesion);
        PonerCadena(s, slot);
        if (!SesionColocada(s)) {
            // A conflict the analysis did not see: nothing may be lost.
            QuitarCadena(s);
            for (const Levantada& l : levantadas)
                if (l.origen >= 0) PonerCadena(l.sesion, l.origen);
            MensajeIdioma("SImposibleColocar", "\xa1\xa1\xa1Imposible colocar la sesi\xf3n!!!", TituloAtencion,
                          MB_OK | MB_ICONERROR);
            return 2;
        }
        const RegCombinacion& c = TablaCombinaciones[COMB_APLICAR];
        // Each movement is registered for undo. The origin read before the lifting replaces the
        // movement's own when both sessions are in one ring, so a ring lifted from 14 is recorded
        // with 14 even if the movement says 1000; without such a ring, 1000 or more becomes -1.
        for (int j = 0; j < c.numMovimientos && j < MaxMovimientos; ++j) {
            const Movimiento& mv = c.movimientos[j];
            if (mv.sesion < 0 || mv.sesion == SesionTextoLibre) continue;
            int anterior = mv.origen;
            for (const Levantada& l : levantadas)
                if (EnMismaCadena(l.sesion, mv.sesion)) anterior = l.origen;
            RegistrarPasoDeshacer(mv.sesion, -1, mv.destino, anterior >= 1000 ? -1 : anterior);
        }
        CerrarPasoDeshacer();
        AnotarPuestaAMano(s);
        RecorrerCadena(s, [](int m) {
            ContarUsoProfesor(m);
            return false;
        });
        SolucionModificada = 1;
        return respuesta;
    }

    CerrarPasoDeshacer();
    for (int i = 0; i < LargoDesplazar; ++i)
        if (lista[i] >= 0) QuitarCadena(lista[i]);
    int t = ReservarTextoLibre();
    if (t < 0) {
        MensajeIdioma("SSinTextosLibres", "No queda sitio para m\xe1s textos libres.", TituloAtencion,
                      MB_OK | MB_ICONERROR);
        return 2;
    }
    RegTextoLibre& r = ListaTextosLibres[t];
    // The copy brings the old slot and owners with it, so both are replaced: a text copied from a
    // group and pasted in a room view belongs to the room alone. Owners are stored by id, which is
    // what BuscarTextoEnCelda compares.
    r = EdicionSesion.Texto;
    r.franja = static_cast<int16_t>(slot);
    r.profesor = r.grupo = r.aula = NINGUNO;
    const int id = EdicionEnCurso.entidad;
    if (EdicionEnCurso.lista == ListaProfesores && id >= 0 && id < MaxProfesores) r.profesor = ListaProfesores[id].id;
    if (EdicionEnCurso.lista == ListaGrupos && id >= 0 && id < MaxGrupos) r.grupo = ListaGrupos[id].id;
    if (EdicionEnCurso.lista == ListaAulas && id >= 0 && id < MaxAulas) r.aula = ListaAulas[id].id;
    bool vacio = true;
    for (auto& l : r.lineas)
        vacio = vacio && l[0] == 0;
    // Without an owner or any written line the record is cleared, which makes it free again.
    if ((r.profesor == NINGUNO && r.grupo == NINGUNO && r.aula == NINGUNO) || vacio) LimpiarTexto(r);
    if (t >= NumTextosLibres && r.franja >= 0) NumTextosLibres = t + 1;
    SolucionModificada = 1;
    return respuesta;
}

// Describes the session in EdicionSesion and in the status and panel texts. Reassigned names go,
// in parentheses, to those two texts only, so the fields BuscarSesionEdicion reads keep the names
// of the data. An invalid session leaves EdicionSesion.Sesion as it was.
void EstablecerSesionEditada(int si) {
    RegEdicionSesion& e = EdicionSesion;
    const RegSesion* s = PtrSesion(si);
    std::string rg, rp, ra;
    if (!s || s->linea < 0 || s->linea >= MaxAsignaturas) {
        e.Asig[0] = e.Grup[0] = e.Prof[0] = e.Aula[0] = e.Duracion[0] = e.Tipo[0] = e.DiaHora[0] = 0;
        e.Posicion = -1;
    } else {
        e.Sesion = si;
        e.Asig[0] = 0;
        if (s->nombreAsig >= 0 && s->nombreAsig < MaxNombresAsig)
            CopiaTextoEn(e.Asig, ListaNombresAsig[s->nombreAsig].ABREV, 0);
        if (EsReal(s->grupoReasignado)) rg = "(" + Abrev(ListaGrupos, MaxGrupos, s->grupoReasignado) + ")";
        if (EsReal(s->profesorReasignado))
            rp = "(" + Abrev(ListaProfesores, MaxProfesores, s->profesorReasignado) + ")";
        if (EsReal(s->aulaReasignada)) ra = "(" + Abrev(ListaAulas, MaxAulas, s->aulaReasignada) + ")";
        std::memset(e.Prof, 0, sizeof e.Prof);
        std::memset(e.Grup, 0, sizeof e.Grup);
        std::memset(e.Aula, 0, sizeof e.Aula);
        int t = EsReal(s->profesor) ? s->profesor : s->profesorElegido;
        CopiaTextoEn(e.Prof, Abrev(ListaProfesores, MaxProfesores, t).c_str(), 0);
        CopiaTextoEn(e.Grup, Abrev(ListaGrupos, MaxGrupos, s->grupo).c_str(), 0);
        int a = EsReal(s->aula) ? s->aula : s->aulaElegida;
        CopiaTextoEn(e.Aula, Abrev(ListaAulas, MaxAulas, a).c_str(), 0);
        // The length in half periods: 3 give 3 / 2 = 1 followed by MedioPeriodo, and 4 give a
        // plain 2.
        const int z = s->partes * Unidad();
        std::string dur = std::to_string(z / 2);
        if (z % 2) dur += MedioPeriodo;
        std::memset(e.Duracion, 0, sizeof e.Duracion);
        CopiaTextoEn(e.Duracion, dur.c_str(), 0);
        e.Tipo[0] = s->tipo;
        e.Tipo[1] = 0;
        e.Posicion = s->posicion;
        std::memset(e.DiaHora, 0, sizeof e.DiaHora);
        CopiaTextoEn(e.DiaHora, DiaHoraDeSlot(s->posicion).c_str(), 0);
        std::memset(e.ProfVarios, 0, sizeof e.ProfVarios);
        if (s->profesor == VARIOS) e.ProfVarios[0] = '*';
        std::memset(e.AulasVarias, 0, sizeof e.AulasVarias);
        if (s->aula == VARIOS) CopiaTextoEn(e.AulasVarias, ListaAsignaturas[s->linea].AULA0, 0);
    }
    // Sets the text's franja back to -1, so that PonerSesionEditada does not find an earlier free
    // text to place.
    LimpiarTexto(e.Texto);
    std::string estado, panel;
    if (e.Asig[0]) {
        estado = TextoIdioma("SAsig", "Asig") + ": " + e.Asig + "  " + TextoIdioma("SGrup", "Grup") + ": " + e.Grup +
                 rg + "  " + TextoIdioma("SProf", "Prof") + ": " + e.Prof + rp + "  " + TextoIdioma("SAula", "Aula") +
                 ": " + e.Aula + ra + "  " + TextoIdioma("SSes", "Ses") + ": " + e.Duracion + "  " +
                 TextoIdioma("STipo", "Tipo") + ": " + e.Tipo + " (" + e.DiaHora + ")";
        panel = std::string(e.Asig) + " " + e.Grup + rg + " " + e.Prof + rp + " " + e.Aula + ra + "  " + e.Duracion +
                "  " + e.Tipo + "  \n" + e.DiaHora;
    }
    Mostrar(estado, panel);
}

// Setting Sesion to -1 is what sends PonerSesionEditada to its free-text branch. With no record
// the position is cleared and the display receives two empty texts.
void EstablecerTextoEditado(int t) {
    RegEdicionSesion& e = EdicionSesion;
    const RegTextoLibre* r = PtrTextoLibre(t);
    if (!r) {
        e.Posicion = -1;
        e.DiaHora[0] = 0;
    } else {
        e.Sesion = -1;
        e.Texto = *r;
        e.Posicion = r->franja;
        std::memset(e.DiaHora, 0, sizeof e.DiaHora);
        CopiaTextoEn(e.DiaHora, DiaHoraDeSlot(r->franja).c_str(), 0);
    }
    std::string estado, panel;
    if (e.Posicion >= 0) {
        const RegTextoLibre& x = e.Texto;
        std::string g = Abrev(ListaGrupos, MaxGrupos, x.grupo), p = Abrev(ListaProfesores, MaxProfesores, x.profesor),
                    a = Abrev(ListaAulas, MaxAulas, x.aula);
        std::string linea(x.lineas[0], strnlen(x.lineas[0], sizeof x.lineas[0]));
        estado = TextoIdioma("SGrup", "Grup") + ": " + g + "  " + TextoIdioma("SProf", "Prof") + ": " + p + "  " +
                 TextoIdioma("SAula", "Aula") + ": " + a + "  " + TextoIdioma("STexto", "Texto") + ": " + linea +
                 "  (" + e.DiaHora + ")";
        panel = g + " " + p + " " + a + " " + linea + " \n" + e.DiaHora;
    }
    Mostrar(estado, panel);
}

// Goes through the whole table, not just the first NumTextosLibres records. Only the owner of the
// list's own kind is compared, so a text owned by a teacher and a room is found from either.
int BuscarTextoEnCelda(int dia, int franja, const RegEntidad* lista, int entidad) {
    if (lista != ListaProfesores && lista != ListaGrupos && lista != ListaAulas) return -1;
    if (entidad < 0 || entidad >= CapacidadLista(lista) || !ListaTextosLibres) return -1;
    const int slot = Slot(dia, franja);
    const int id = lista[entidad].id;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const RegTextoLibre& t = ListaTextosLibres[i];
        if (t.franja != slot) continue;
        int propio = lista == ListaProfesores ? t.profesor : (lista == ListaGrupos ? t.grupo : t.aula);
        if (propio == id) return i;
    }
    return -1;
}

// A record with a slot but no written line also counts as free. The one returned stays free until
// the caller gives it both a slot and a line, so two calls in a row return the same index.
int ReservarTextoLibre() {
    if (!ListaTextosLibres) return -1;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        RegTextoLibre& t = ListaTextosLibres[i];
        bool vacio = true;
        for (auto& l : t.lineas)
            vacio = vacio && l[0] == 0;
        if (t.franja == -1 || vacio) {
            LimpiarTexto(t);
            return i;
        }
    }
    return -1;
}

// A blank group, teacher or room gives NINGUNO, which the search takes as no condition; the
// subject is compulsory. The first bad name ends the check and leaves the later arguments as they
// came, so set them beforehand.
int ValidarNombresEdicion(int& asig, int& grupo, int& profesor, int& aula) {
    auto fallo = [](const char* clave, const char* def) {
        if (clave)
            MensajeIdioma(clave, def, TituloAtencion, MB_OK | MB_ICONERROR);
        else
            Mensaje(def, TituloAtencion, MB_OK | MB_ICONERROR);
        return 1;
    };
    if (!EdicionSesion.Asig[0]) return fallo("SEscriAsig", "Se debe escribir un nombre de asignatura.");
    asig = BuscaAbrevAsig(EdicionSesion.Asig, -1);
    if (!EsReal(asig) && asig != VARIOS) return fallo("SAsigDesc", "Asignatura desconocida.");
    int* cuenta = CuentaBusqueda;
    auto buscar = [&](const RegEntidad* lista, int* n, const char* abrev) {
        if (!abrev[0]) return NINGUNO;
        CuentaBusqueda = n;
        int r = BuscaAbrev(lista, abrev, -1);
        CuentaBusqueda = cuenta;
        return r;
    };
    grupo = buscar(ListaGrupos, &NumGrupos, EdicionSesion.Grup);
    if (EdicionSesion.Grup[0] && grupo == NINGUNO) return fallo(nullptr, "Grupo desconocido.");
    profesor = buscar(ListaProfesores, &NumProfesores, EdicionSesion.Prof);
    if (EdicionSesion.Prof[0] && profesor == NINGUNO) return fallo("SProfDesc", "Profesor desconocido.");
    aula = buscar(ListaAulas, &NumAulas, EdicionSesion.Aula);
    if (EdicionSesion.Aula[0] && aula == NINGUNO) return fallo("SAulaDesc", "Aula desconocida.");
    return 0;
}

namespace {

// A typed teacher fits a "*" session when it is its chosen teacher or one of the teachers its subject is split among.
bool ProfesorCoincide(const RegSesion& s, int profesor) {
    if (s.profesor == profesor) return true;
    if (s.profesor != VARIOS) return false;
    if (s.profesorElegido == profesor) return true;
    if (s.asigProf >= 0 && s.asigProf < MaxAsigProf && ListaAsigProf)
        for (int j = 0; j < 10; ++j)
            if (ListaAsigProf[s.asigProf].profesores[j] == profesor) return true;
    return false;
}

} // namespace

// Walks the sessions in a circle from desde. From 0 there are two passes, the first over unplaced
// sessions only, so these are preferred; from any other start, placed and unplaced ones are taken
// as they come. A failure leaves EdicionSesion.Sesion at -1.
int BuscarSesionEdicion(int desde) {
    if (desde < 0) desde = 0;
    int asig = NINGUNO, grupo = NINGUNO, profesor = NINGUNO, aula = NINGUNO;
    if (ValidarNombresEdicion(asig, grupo, profesor, aula)) {
        EdicionSesion.Sesion = -1;
        return -1;
    }
    const int d = SesionDeLista(EdicionSesion.Duracion, 0);
    const int n = UltimaSesion + 1;
    auto coincide = [&](const RegSesion& s) {
        if (s.nombreAsig != asig) return false;
        if (grupo != NINGUNO && s.grupo != grupo) return false;
        if (profesor != NINGUNO && !ProfesorCoincide(s, profesor)) return false;
        if (aula != NINGUNO) {
            if (s.aula == VARIOS) {
                const RegAsignatura* l = PtrAsig(s.linea);
                if (l && !CoincideComodin(l->AULA0, EdicionSesion.Aula, false)) return false;
            } else if (s.aula != aula)
                return false;
        }
        // Only the first part of a block is measured; later parts and disaggregated sessions pass
        // with any duration. With Unidad() = 2, two parts match a duration worth 4 half periods.
        if (EdicionSesion.Duracion[0] && !s.disgregada && s.parte == 0 && s.partes * Unidad() != d) return false;
        if (EdicionSesion.Tipo[0] && s.tipo != EdicionSesion.Tipo[0]) return false;
        return true;
    };
    int hallada = -1;
    for (int pasada = (desde == 0 ? 0 : 1); pasada < 2 && hallada < 0 && n > 0; ++pasada)
        for (int k = desde; k < desde + n; ++k) {
            // The remainder closes the circle: 5 sessions from 3 are visited as 3, 4, 0, 1, 2.
            const int i = k % n;
            const RegSesion& s = ListaSesiones[i];
            if (pasada == 0 && s.posicion >= 0) continue;
            if (coincide(s)) {
                hallada = i;
                break;
            }
        }
    if (hallada < 0) {
        std::memset(EdicionSesion.DiaHora, 0, sizeof EdicionSesion.DiaHora);
        CopiaTextoEn(EdicionSesion.DiaHora, TextoIdioma("SSesDesc", "Sesi\xf3n desconocida").c_str(), 0);
        MensajeIdioma("SSesNoExiste", "Esta sesi\xf3n no existe en los datos", TituloAtencion, MB_OK | MB_ICONWARNING);
        EdicionSesion.Sesion = -1;
        return -1;
    }
    EdicionSesion.Sesion = hallada;
    RegSesion& h = ListaSesiones[hallada];
    // An unplaced session with a choice of rooms takes the typed room at once, along with the ring
    // members whose profesor equals the typed one. A blank room empties the choice.
    if (h.aula == VARIOS && h.posicion < 0)
        RecorrerCadena(hallada, [&](int m) {
            RegSesion& r = ListaSesiones[m];
            if (r.profesor == profesor && r.aula == VARIOS) r.aulaElegida = (aula == -1 ? NINGUNO : aula);
            return false;
        });
    return hallada;
}

// The walk reaches s itself last, so a first part with no other like it finds itself again. Later
// parts are skipped, which makes a block come up once. An invalid s is returned unchanged.
int MostrarPosicionEdicion(int s) {
    const RegSesion* e = PtrSesion(s);
    if (!e) return s;
    const int asig = e->nombreAsig, grupo = e->grupo;
    const int profesor = e->profesor == VARIOS ? e->profesorElegido : e->profesor;
    const int n = UltimaSesion + 1;
    for (int k = s + 1; k <= s + n; ++k) {
        const int i = k % n;
        const RegSesion& r = ListaSesiones[i];
        if (r.nombreAsig != asig || r.parte != 0) continue;
        if (grupo != NINGUNO && r.grupo != grupo) continue;
        if (profesor != NINGUNO && r.profesor != profesor && r.profesorElegido != profesor) continue;
        EdicionSesion.Sesion = i;
        std::memset(EdicionSesion.DiaHora, 0, sizeof EdicionSesion.DiaHora);
        const int D = 2 * nHoras;
        std::string texto = r.posicion >= 0 && D > 0 ? FormatearTexto("Dia: %d, Hora: %1.1f",
                                                                      {r.posicion / D + 1, (r.posicion % D + 2) / 2.0})
                                                     : TextoIdioma("SSinColocar", "Sin colocar");
        CopiaTextoEn(EdicionSesion.DiaHora, texto.c_str(), 0);
        return i;
    }
    std::memset(EdicionSesion.DiaHora, 0, sizeof EdicionSesion.DiaHora);
    CopiaTextoEn(EdicionSesion.DiaHora, TextoIdioma("SSesDesc", "Sesi\xf3n desconocida").c_str(), 0);
    EdicionSesion.Sesion = -1;
    return -1;
}

// Goes down while the sessions belong to lines of the same connection and share the position. If
// 4, 5 and 6 do and n is 6, the result is 3 and the block starts at 4. Without a connection the
// result is n - 1.
int BuscarInicioBloque(int n) {
    const RegSesion* s = PtrSesion(n);
    if (!s) return n;
    const RegAsignatura* l = PtrAsig(s->linea);
    const int c = l ? l->NCON : NINGUNO;
    const int p = s->posicion;
    int i = n - 1;
    if (i < 0 || c == NINGUNO) return i;
    while (i >= 0) {
        const RegSesion& r = ListaSesiones[i];
        const RegAsignatura* lr = (r.linea >= 0 && r.linea < VARIOS) ? PtrAsig(r.linea) : nullptr;
        if (!lr || lr->NCON != c || r.posicion != p) break;
        --i;
    }
    return i;
}

// A reassignment wins over the session's own teacher, and the chosen one counts only when the own
// one is "*". VARIOS is never returned, so a result of 0 or more can be used as a list index.
int ObtenerProfesorEfectivo(const RegSesion& s) {
    if (EsReal(s.profesorReasignado)) return s.profesorReasignado;
    if (EsReal(s.profesor)) return s.profesor;
    if (s.profesor == VARIOS && EsReal(s.profesorElegido)) return s.profesorElegido;
    return -1;
}

int ObtenerGrupoEfectivo(const RegSesion& s) {
    if (EsReal(s.grupoReasignado)) return s.grupoReasignado;
    return EsReal(s.grupo) ? s.grupo : -1;
}

int ObtenerAulaEfectiva(const RegSesion& s) {
    if (EsReal(s.aulaReasignada)) return s.aulaReasignada;
    if (EsReal(s.aula)) return s.aula;
    if (s.aula == VARIOS && EsReal(s.aulaElegida)) return s.aulaElegida;
    return -1;
}
