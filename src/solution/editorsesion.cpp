/*
 * Does the work behind the session and free-text editors, apart from their windows. The session
 * functions search with the names in EdicionSesion and return an index, which some also leave in
 * SesionEditada; reassigning and splitting then act on that session's ring or on its whole
 * connection. CalcularDistribucion turns a line or connection into a grid of coloured cells. For
 * free texts, TextoLibreEditor picks the record, LeerTextoLibreEditor fills the dialog from it and
 * GuardarTextoLibreEditor checks the names and writes it back.
 */
#include "solution/editorsesion.h"

#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/interfaz.h"
#include "solution/disgregar.h"
#include "solution/edicion.h"
#include "solution/textocelda.h"

#include <algorithm>
#include <cstring>
#include <vector>

int ConexionMostrada = NINGUNO;
int RellenandoRejillaAsig = 0;

namespace {

bool EsReal(int i) {
    return i >= 0 && i < VARIOS;
}

// A copy of the members, so that callers can go over the ring several times and leave halfway.
std::vector<int> Anillo(int s) {
    std::vector<int> v;
    RecorrerCadena(s, [&](int m) { v.push_back(m); });
    return v;
}

// The teacher, group or room with that abbreviation; a pattern or an unknown
// text gives NINGUNO.
int BuscarAbrev(const RegEntidad* lista, int* cuenta, const std::string& abrev) {
    if (abrev.empty()) return NINGUNO;
    // CuentaBusqueda is shared with other searches, so it points to this list's count only during
    // the call and is then put back.
    int* antes = CuentaBusqueda;
    CuentaBusqueda = cuenta;
    const int r = BuscaAbrev(lista, abrev.c_str(), -1);
    CuentaBusqueda = antes;
    return EsReal(r) ? r : NINGUNO;
}

std::string GrupoDeSesion(const RegSesion& m) {
    if (EsReal(m.grupoReasignado)) return Abrev(ListaGrupos, MaxGrupos, m.grupoReasignado);
    if (EsReal(m.grupo)) return Abrev(ListaGrupos, MaxGrupos, m.grupo);
    return "----";
}

std::string ProfesorDeSesion(const RegSesion& m) {
    if (EsReal(m.profesorReasignado)) return Abrev(ListaProfesores, MaxProfesores, m.profesorReasignado);
    if (m.profesor == VARIOS && EsReal(m.profesorElegido))
        return Abrev(ListaProfesores, MaxProfesores, m.profesorElegido);
    if (!EsReal(m.profesor)) return "----";
    return Abrev(ListaProfesores, MaxProfesores, m.profesor);
}

// The index used to compare teachers. Unlike ObtenerProfesorEfectivo, it accepts the chosen
// teacher even when the session's own one is empty and not "*".
int ProfesorReal(const RegSesion& b) {
    if (EsReal(b.profesorReasignado)) return b.profesorReasignado;
    if (EsReal(b.profesor)) return b.profesor;
    if (EsReal(b.profesorElegido)) return b.profesorElegido;
    return NINGUNO;
}

bool Pregunta(const char* clave, const char* def, ArgumentosMensaje args) {
    return MensajeIdioma(clave, def, TituloAdvertencia, MB_YESNO | MB_ICONQUESTION, args) != IDNO;
}

// Zeroing all 11 bytes and copying at most 10 keeps the text closed; a longer one is cut.
void CopiarAbrev(char (&destino)[11], const std::string& texto) {
    std::memset(destino, 0, sizeof destino);
    std::memcpy(destino, texto.data(), std::min<std::size_t>(texto.size(), 10));
}

} // namespace

// Acts only on an unplaced session, in the order teacher, group, room. A No leaves aplicar: what
// was already set stays, the rest is skipped, and the duration and type are still updated. Each
// step clears the session's own reassignment first and goes on only if the typed text differs from
// its lab text.
void AplicarReasignacion(int sesion, const PeticionReasignacion& p) {
    RegSesion* r = PtrSesion(sesion);
    if (!r || sesion > UltimaSesion || r->posicion >= 0) return;
    const std::vector<int> anillo = Anillo(sesion);
    // A block is the sessions of one period count of a line; a session outside any block is its own.
    auto mismoBloque = [&](int b) { return r->bloque == NINGUNO ? b == sesion : ListaSesiones[b].bloque == r->bloque; };
    auto aplicar = [&]() {
        // Teacher.
        r->profesorReasignado = NINGUNO;
        if (p.prof != p.labProf) {
            const int t = BuscarAbrev(ListaProfesores, &NumProfesores, p.prof);
            // The whole ring is asked about before anything is written, so a No cannot leave half
            // a block reassigned. The question arises when another member already has this teacher
            // as its own or chosen one. A blank or unknown name gives NINGUNO, which asks nothing
            // and clears the block.
            for (int m : anillo) {
                const RegSesion& q = ListaSesiones[m];
                if (m == sesion || !EsReal(t) || q.linea < 0 || q.linea >= MaxAsignaturas) continue;
                if (q.profesorReasignado != t && (q.profesor == t || q.profesorElegido == t) &&
                    !Pregunta("SProfReasig",
                              "El profesor reasignado tiene %s del grupo %s en esa misma sesi\xF3n.\n \xBF"
                              "Efectuar el cambio?.",
                              {AbrevAsig(q.nombreAsig), GrupoDeSesion(q)}))
                    return;
            }
            for (int m : anillo)
                if (ListaSesiones[m].linea != NINGUNO && mismoBloque(m)) ListaSesiones[m].profesorReasignado = t;
            SolucionModificada = 1;
        }
        // Group.
        r->grupoReasignado = NINGUNO;
        if (p.grup != p.labGrup) {
            const int g = BuscarAbrev(ListaGrupos, &NumGrupos, p.grup);
            for (int m : anillo) {
                const RegSesion& q = ListaSesiones[m];
                if (m == sesion || !EsReal(g)) continue;
                if (q.grupoReasignado != g && q.grupo == g &&
                    !Pregunta("SGrupReasig",
                              "El grupo reasignado tiene %s del profesor %s en esa misma sesi\xF3n.\n \xBF"
                              "Efectuar el cambio?.",
                              {AbrevAsig(q.nombreAsig), ProfesorDeSesion(q)}))
                    return;
            }
            for (int m : anillo)
                if (ListaSesiones[m].linea != NINGUNO && mismoBloque(m)) ListaSesiones[m].grupoReasignado = g;
            SolucionModificada = 1;
        }
        // Room: the block, and the sessions of the same teacher in the same column of a flexible connection.
        r->aulaReasignada = NINGUNO;
        if (p.aula != p.labAula) {
            const int a = BuscarAbrev(ListaAulas, &NumAulas, p.aula);
            for (int m : anillo) {
                const RegSesion& q = ListaSesiones[m];
                if (m == sesion || !EsReal(a)) continue;
                if (q.aulaReasignada != a && (q.aula == a || q.aulaElegida == a) &&
                    !Pregunta("SAulaReasig",
                              "El aula reasignada tiene %s del profesor %s grupo %s en esa misma sesi\xF3n.\n \xBF"
                              "Efectuar el cambio?.",
                              {AbrevAsig(q.nombreAsig), ProfesorDeSesion(q), GrupoDeSesion(q)}))
                    return;
            }
            // Read after the teacher step, so a teacher reassigned just above decides which
            // sessions share the room.
            const int p0 = ProfesorReal(*r);
            for (int m : anillo) {
                RegSesion& b = ListaSesiones[m];
                if (b.linea == NINGUNO) continue;
                // The column matters only in a flexible connection: there, reassigning a session
                // in column 2 leaves the same teacher's session in column 3 with its room.
                const bool columna = b.conexionFlex == NINGUNO || b.columna == r->columna;
                const int pb = ProfesorReal(b);
                if (columna && ((pb == p0 && p0 != NINGUNO) || mismoBloque(m))) b.aulaReasignada = a;
            }
            SolucionModificada = 1;
        }
    };
    aplicar();
    // BuscarSesionEdicion takes an empty duration as no condition, so one starting with a dot no
    // longer limits the search.
    if (EdicionSesion.Duracion[0] == '.') EdicionSesion.Duracion[0] = 0;
    CopiarAbrev(EdicionSesion.Tipo, Recortado(p.labTipo.substr(0, 4)));
}

namespace {

// The session EdicionSesion describes, searching from sesion. The session the
// dialog already shows is not searched for again: a session of several rooms
// is described by its chosen room, which the search's room rule (the line's
// room text) need not fit.
int Descrita(int sesion) {
    if (sesion >= 0 && sesion <= UltimaSesion && EdicionSesion.Sesion == sesion) return sesion;
    return BuscarSesionEdicion(sesion);
}

} // namespace

// Returns the session described, or the one passed if the search finds none. On the way, ring
// members with a "*" teacher and neither a chosen nor a reassigned one go to
// RepartirProfesoresIndeterminados.
int CerrarEdicionSesion(int sesion) {
    // Nothing described (a free text, or a cleared dialog): there is nothing to look for.
    if (EdicionSesion.Asig[0]) {
        const int k = Descrita(sesion);
        if (k >= 0) sesion = k;
    }
    if (sesion < 0 || sesion > UltimaSesion) return sesion;
    for (int m : Anillo(sesion)) {
        RegSesion& q = ListaSesiones[m];
        if (q.linea < 0 || q.linea >= MaxAsignaturas) continue;
        if (q.profesorElegido < 0) q.profesorElegido = NINGUNO;
        if (q.profesor == VARIOS && !EsReal(q.profesorElegido) && !EsReal(q.profesorReasignado))
            RepartirProfesoresIndeterminados(m, 0);
    }
    return sesion;
}

// Steps to the next session like the one described. If the description finds nothing, the step
// starts from the session passed, and if that fails too the session stays. SesionEditada follows
// the result, except when all four names are blank.
int OtraSesionEdicion(int sesion) {
    if (!EdicionSesion.Asig[0] && !EdicionSesion.Grup[0] && !EdicionSesion.Prof[0] && !EdicionSesion.Aula[0])
        return sesion;
    if (sesion < 0) sesion = 0;
    int n;
    const int k = Descrita(sesion);
    if (k >= 0) {
        sesion = k;
        n = MostrarPosicionEdicion(k);
    } else {
        n = MostrarPosicionEdicion(sesion);
    }
    if (n >= 0) sesion = n;
    SesionEditada = sesion;
    return sesion;
}

// Answers with the next ring member after the session found, or with the session itself if that
// link is out of range. SesionEditada is not touched.
int BuscarSesionCriterios(int sesion) {
    if (!EdicionSesion.Asig[0] && !EdicionSesion.Grup[0] && !EdicionSesion.Prof[0] && !EdicionSesion.Aula[0])
        return sesion;
    const int k = BuscarSesionEdicion(sesion < 0 ? 0 : sesion);
    if (k < 0) return sesion;
    return ListaSesiones[k].siguiente >= 0 && ListaSesiones[k].siguiente <= UltimaSesion ? ListaSesiones[k].siguiente
                                                                                         : k;
}

// Replaces the criteria in EdicionSesion with those of the row and searches from 0, so unplaced
// sessions are preferred. Only the first character of sesi serves as duration. SesionEditada
// changes only on success.
int SesionDeFilaAsig(const std::string& asig, const std::string& prof, const std::string& grup, const std::string& aula,
                     const std::string& sesi, const std::string& tipo) {
    CopiarAbrev(EdicionSesion.Asig, asig);
    CopiarAbrev(EdicionSesion.Prof, prof);
    CopiarAbrev(EdicionSesion.Grup, grup);
    CopiarAbrev(EdicionSesion.Aula, aula);
    CopiarAbrev(EdicionSesion.Duracion, sesi.substr(0, 1));
    CopiarAbrev(EdicionSesion.Tipo, tipo);
    const int k = BuscarSesionEdicion(0);
    if (k >= 0) SesionEditada = k;
    return k;
}

bool PuedeDisgregarEditor(int sesion) {
    const RegSesion* s = PtrSesion(sesion);
    return s && sesion <= UltimaSesion && s->partes > 1 && s->conexionFlex == NINGUNO;
}

void DisgregarSesionEditor(int sesion) {
    RegSesion* r = PtrSesion(sesion);
    if (!r || sesion > UltimaSesion) return;
    if (r->conexion == NINGUNO && r->conexionFlex == NINGUNO) {
        // The block number stays, so that the block can be joined again.
        DisgregarSesion(sesion);
        return;
    }
    if (r->conexion != NINGUNO) {
        // Every column of the connection becomes a ring of its own: its first
        // row leads to its last, each later row to the one above.
        const int c = r->conexion;
        const int filas = c >= 1 && c <= MaxConexion && ListaConexiones ? ListaConexiones[c].filas : 0;
        // The whole table is visited, so every column of the connection is split, not just the one
        // sesion is in.
        for (int i = 0; i <= UltimaSesion; ++i) {
            RegSesion& q = ListaSesiones[i];
            if (q.conexion != c) continue;
            q.parte = 0;
            q.partes = 1;
            q.bloque = NINGUNO;
            q.disgregada = 1;
            q.desplazamiento = 0;
            // Relies on the rows of a column having consecutive indexes. With 3 rows at 10, 11 and
            // 12, the links are 10 to 12, 12 to 11 and 11 to 10, which closes the ring. A link
            // that would leave the table or the connection goes to the session itself.
            int siguiente = q.fila == 0 ? i + filas - 1 : i - 1;
            if (siguiente < 0 || siguiente > UltimaSesion || ListaSesiones[siguiente].conexion != c) siguiente = i;
            q.siguiente = siguiente;
            // The connection's cell must follow its session, or CalcularDistribucion would still
            // draw the old parts as joined.
            if (CeldaConexion* celda = PtrCeldaConex(c, q.fila, q.columna);
                celda && q.fila < ListaConexiones[c].filas) {
                celda->parte = 0;
                celda->partes = 1;
            }
        }
    }
    SolucionModificada = 1;
}

// The duration is taken from EdicionSesion, not from the session, so the same session must have
// been described there first.
std::string TextoDuracionSesion(int sesion) {
    const RegSesion* s = PtrSesion(sesion);
    if (!s) return {};
    const std::string t = s->disgregada ? TextoIdioma("SSesActDisg", "Sesi\xF3n actual disgregada - Duraci\xF3n :")
                                        : TextoIdioma("SSesAct", "Sesi\xF3n actual - Duraci\xF3n :");
    return t + " " + EdicionSesion.Duracion;
}

void ActualizarCeldasConexFlex(int sesion) {
    const RegSesion* s = PtrSesion(sesion);
    if (!s) return;
    ConexionMostrada = s->conexionFlex;
    const int c = ConexionMostrada;
    if (c == NINGUNO || c < 1 || c > MaxConexion || !ListaConexiones) return;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& q = ListaSesiones[i];
        // The cell row numbered filas holds the column blocks that CalcularDistribucion reads, so
        // sessions may write only to the rows before it.
        if (q.conexionFlex != c || q.fila >= ListaConexiones[c].filas) continue;
        if (CeldaConexion* celda = PtrCeldaConex(c, q.fila, q.columna)) {
            celda->linea = q.linea;
            celda->duracion = q.duracion;
            celda->parte = q.parte;
            celda->partes = q.partes;
            celda->desplazamiento = q.desplazamiento;
            celda->bloque = q.bloque;
            celda->posicion = q.posicion;
            celda->sesion = i;
        }
    }
}

namespace {

ColorRGB ColorLinea(int linea) {
    const RegAsignatura* a = PtrAsig(linea);
    if (!a || a->indNombreAsig < 0 || a->indNombreAsig >= MaxNombresAsig || !ListaNombresAsig) return 0xFFFFFF;
    return ColorDocumento(ListaNombresAsig[a->indNombreAsig].COLORFONDO);
}

} // namespace

// The cells are stored row by row, with (f, j) at f * columnas + j. The size is worked out before
// the session is checked, so an invalid session still gets a full grid of default cells.
Distribucion CalcularDistribucion(int sesion, int conexion, const std::string& nhoras) {
    Distribucion d;
    const RegSesion* s = PtrSesion(sesion);
    const bool conConexion = conexion != NINGUNO && conexion >= 1 && conexion <= MaxConexion && ListaConexiones &&
                             ListaConexiones[conexion].celdas;
    if (conConexion) {
        const RegConexion& cx = ListaConexiones[conexion];
        // Columns after the last one with a real line are left out, but at least one remains: with
        // lines only in columns 0 and 2 of 6, the grid has 3.
        int ultima = 0;
        for (int f = 0; f < cx.filas; ++f)
            for (int j = 0; j < cx.columnas; ++j)
                if (const CeldaConexion* c = PtrCeldaConex(conexion, f, j); c && LineaReal(c->linea))
                    ultima = std::max(ultima, j + 1);
        d.columnas = std::max(ultima, 1);
        d.filas = cx.filas + 1;
        d.alto0 = 3;
    } else {
        // Half periods are turned into columns: 8 of them make 8 columns when usarMediasHoras is
        // set and 4 when it is not.
        d.columnas = std::max(LeeMediasHoras(nhoras.c_str()) / (2 - (usarMediasHoras ? 1 : 0)), 1);
        d.filas = 1;
        d.alto0 = 9;
    }
    d.celdas.assign(static_cast<std::size_t>(d.columnas * d.filas), CeldaDistribucion{});
    if (!s || sesion > UltimaSesion || !LineaReal(s->linea)) return d;
    if (!conConexion) {
        // The line's sessions in index order, one per column.
        const ColorRGB color = ColorLinea(s->linea);
        int c = 0;
        for (int i = 0; i <= UltimaSesion && c < d.columnas; ++i) {
            const RegSesion& q = ListaSesiones[i];
            if (q.linea != s->linea) continue;
            // ensanchar is set on every part but the last: in a block of 3, parts 0 and 1 have it
            // and part 2 does not.
            d.celdas[c] = {color, q.parte < q.partes - 1};
            ++c;
        }
        for (; c < d.columnas; ++c)
            d.celdas[c].color = color;
        return d;
    }
    const RegConexion& cx = ListaConexiones[conexion];
    // Row 0: the blocks of columns, alternately white and black; grey without a block.
    auto bloque = [&](int j) {
        // The extra row after the connection's last one keeps each column's block number in
        // duracion, with 255 for no block.
        const CeldaConexion* c = PtrCeldaConex(conexion, cx.filas, j);
        return c && c->duracion != 255 ? static_cast<int>(c->duracion) : -1;
    };
    for (int j = 0; j < d.columnas; ++j) {
        const int b = bloque(j);
        CeldaDistribucion& c = d.celdas[j];
        c.color = b < 0 ? 8421504 : (b % 2 ? 0xFFFFFF : 0);
        // The bound is the connection's column count, not the grid's, so the last column shown can
        // still be marked as continuing into one left out.
        c.ensanchar = b >= 0 && j + 1 < cx.columnas && bloque(j + 1) == b;
    }
    for (int f = 1; f < d.filas; ++f)
        for (int j = 0; j < d.columnas; ++j) {
            // Grid row f shows connection row f - 1, because row 0 is taken by the blocks.
            const CeldaConexion* c = PtrCeldaConex(conexion, f - 1, j);
            if (!c || !LineaReal(c->linea)) continue;
            CeldaDistribucion& e = d.celdas[f * d.columnas + j];
            e.color = ColorLinea(c->linea);
            e.ensanchar = c->parte < c->partes - 1;
        }
    return d;
}

// The record is reserved once and kept in TextoLibreEditado, which later calls return without a
// search. When none is free it stays at -1, and the next call tries again.
int TextoLibreEditor() {
    if (TextoLibreEditado == -1) TextoLibreEditado = ReservarTextoLibre();
    if (TextoLibreEditado == -1)
        MensajeIdioma("SLimTextLib", "Se ha alcanzado el l\xEDmite de textos libres disponible (%d)", TituloAtencion,
                      MB_OK | MB_ICONSTOP, {MaxTextosLibres});
    return TextoLibreEditado;
}

TextoLibreDialogo LeerTextoLibreEditor(int t, const RegEntidad* entidades, int indice) {
    TextoLibreDialogo d;
    const RegTextoLibre* r = PtrTextoLibre(t);
    if (!r) return d;
    EstablecerTextoEditado(t);
    // The text of a line takes at most 25 bytes, so the reading stops there even without a closing
    // zero.
    for (int k = 0; k < 5; ++k)
        d.lineas[k] = std::string(r->lineas[k], strnlen(r->lineas[k], 25));
    d.prof = Abrev(ListaProfesores, MaxProfesores, r->profesor);
    d.grup = Abrev(ListaGrupos, MaxGrupos, r->grupo);
    d.aula = Abrev(ListaAulas, MaxAulas, r->aula);
    // The entity of the calling view is the text's own.
    if (entidades && entidades == ListaProfesores) d.prof = Abrev(ListaProfesores, MaxProfesores, indice);
    if (entidades && entidades == ListaGrupos) d.grup = Abrev(ListaGrupos, MaxGrupos, indice);
    if (entidades && entidades == ListaAulas) d.aula = Abrev(ListaAulas, MaxAulas, indice);
    return d;
}

// All names are resolved before the record is touched, so an unknown one returns false and leaves
// the text as it was. A blank name is stored as NINGUNO. With all three blank the text is deleted,
// and day and franja are not checked.
bool GuardarTextoLibreEditor(const TextoLibreDialogo& d, int dia, int franja) {
    const int t = TextoLibreEditado >= 0 ? TextoLibreEditado : TextoLibreEditor();
    RegTextoLibre* r = PtrTextoLibre(t);
    if (!r) return false;
    const int prof = BuscarAbrev(ListaProfesores, &NumProfesores, d.prof);
    if (!d.prof.empty() && prof == NINGUNO)
        return MensajeIdioma("SProfDesc", "Profesor desconocido", TituloAtencion, MB_OK | MB_ICONSTOP), false;
    const int grup = BuscarAbrev(ListaGrupos, &NumGrupos, d.grup);
    if (!d.grup.empty() && grup == NINGUNO)
        return MensajeIdioma("SGrupDesc", "Grupo desconocido", TituloAtencion, MB_OK | MB_ICONSTOP), false;
    const int aula = BuscarAbrev(ListaAulas, &NumAulas, d.aula);
    if (!d.aula.empty() && aula == NINGUNO)
        return MensajeIdioma("SAulaDesc", "Aula desconocido", TituloAtencion, MB_OK | MB_ICONSTOP), false;
    const int slot = dia * nHoras * 2 + franja;
    if (d.prof.empty() && d.grup.empty() && d.aula.empty()) {
        // A free text for nobody is deleted.
        std::memset(r, 0, sizeof *r);
        r->profesor = r->grupo = r->aula = NINGUNO;
        r->franja = -1;
    } else {
        if (dia < 0 || dia >= nDias || franja < 0 || franja >= 2 * nHoras) return false;
        r->franja = static_cast<int16_t>(slot);
        for (int k = 0; k < 5; ++k) {
            // The fifth line's last byte keeps the time frame.
            std::memset(r->lineas[k], 0, 25);
            if (k < 4) r->lineas[k][25] = 0;
            std::memcpy(r->lineas[k], d.lineas[k].data(), std::min<std::size_t>(d.lineas[k].size(), 25));
        }
        r->profesor = prof;
        r->grupo = grup;
        r->aula = aula;
    }
    SolucionModificada = 1;
    TextoLibreEditado = t;
    return true;
}

// Opens the table on demand and adds the line only if it is not found there. The record is saved
// only when both adding it and setting its text succeed.
void AnadirLineaReutilizable(const std::string& linea) {
    if (linea.empty() || !DataMod) return;
    TablaDatos& t = DataMod->TablaTextoCelda;
    if (!t.Abierta() && !t.Abrir()) return;
    if (t.Localizar("TEXTO", linea)) return;
    if (t.Anadir() && t.Campo("TEXTO").PonerTexto(linea.substr(0, 25))) t.Grabar();
}
