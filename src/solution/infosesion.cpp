/*
 * Supplies the session panel's data from the global timetable arrays, and fills the scratch tables
 * SinColoc and StOcup that hold its lists. DimensionarConexion chooses the connection and leaves
 * it in ConexionMostrada, which the row height and the cell painting then read, so it must run
 * before them. ActualizarCeldasConexion copies slots and session indices into the connection's
 * cells, from where painting takes the placed mark and a click takes its session.
 * AplicarReasignacion changes the session array in place, step by step, and can stop halfway when
 * the user refuses.
 */
#include "solution/infosesion.h"

#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/textos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstring>

int ActualizandoPanel = 0;
int RellenarSinColocar = 1;
int DimensionandoConex = 0;

namespace {

// Half periods in one part of a session: 1 when half hours are in use, otherwise 2. Slots and
// spans in this file are counted in half periods.
int UnidadPanel() {
    return usarMediasHoras ? 1 : 2;
}

// VARIOS and whatever lies above it are rejected along with negative values, so true means one
// concrete entity whose number can be used as an index.
bool IndiceReal(int i) {
    return i >= 0 && i < VARIOS;
}

// Must hold before s.linea is used to index ListaAsignaturas.
bool ConLinea(const RegSesion& s) {
    return s.linea >= 0 && s.linea < MaxAsignaturas;
}

std::string TextoDeEntero(int n) {
    return n == NINGUNO ? std::string() : std::to_string(n);
}

// Copies the ring's indices into a vector so that a caller can go over the same members several
// times: first to ask, then to write.
std::vector<int> Anillo(int s) {
    std::vector<int> r;
    RecorrerCadena(s, [&](int m) { r.push_back(m); });
    return r;
}

// The teacher a session is given to: reassigned, own, chosen.
int ProfesorEfectivoPanel(const RegSesion& s) {
    // The order decides: a reassignment wins over the session's own teacher, and an own teacher of
    // VARIOS fails IndiceReal and so falls through to the chosen one.
    if (IndiceReal(s.profesorReasignado)) return s.profesorReasignado;
    if (IndiceReal(s.profesor)) return s.profesor;
    if (IndiceReal(s.profesorElegido)) return s.profesorElegido;
    return NINGUNO;
}

std::string TextoGrupoDe(const RegSesion& m) {
    if (IndiceReal(m.grupoReasignado)) return AbrevGrup(m.grupoReasignado);
    if (IndiceReal(m.grupo)) return AbrevGrup(m.grupo);
    return "----";
}

std::string TextoProfesorDe(const RegSesion& m) {
    if (IndiceReal(m.profesorReasignado)) return AbrevProf(m.profesorReasignado);
    // The chosen teacher is named here only when the own one is VARIOS, whereas
    // ProfesorEfectivoPanel falls back to it whenever the own one is not a real index.
    if (m.profesor == VARIOS && IndiceReal(m.profesorElegido)) return AbrevProf(m.profesorElegido);
    if (IndiceReal(m.profesor)) return AbrevProf(m.profesor);
    return "----";
}

bool Pregunta(const char* clave, const char* porDefecto, ArgumentosMensaje args) {
    return MensajeIdioma(clave, porDefecto, TituloAdvertencia, MB_YESNO | MB_ICONQUESTION, args) == IDYES;
}

// CuentaBusqueda is a shared global, so it has to be pointed at the count of this same list before
// each search. Empty text is turned away first and names nobody.
int Buscar(RegEntidad* lista, int* cuenta, const std::string& texto) {
    if (texto.empty() || !lista) return NINGUNO;
    CuentaBusqueda = cuenta;
    const int i = BuscaAbrev(lista, texto.c_str(), -1);
    // A pattern that fits several names names no one.
    return IndiceReal(i) ? i : NINGUNO;
}

// Returns false in every case, so a caller can record the error and leave in one statement.
// Without a message of its own it takes the connection's last error; error may be null.
bool Fallo(ConexionSQLite& con, std::string* error, const std::string& mensaje = {}) {
    if (error) *error = mensaje.empty() ? con.UltimoError() : mensaje;
    return false;
}

} // namespace

// A day spans nHoras * 2 half periods. With nHoras = 6, slot 15 gives day 15 / 12 + 1 = 2 and hour
// (3 + 2) / 2.0 = 2.5. The check on nHoras also prevents a division by zero.
std::string TextoDiaHoraPanel(int p) {
    if (p < 0 || nHoras <= 0) return TextoIdioma("SSinColocar", "Sin colocar");
    const int d = nHoras * 2;
    // The literal is split because a hex escape takes in every hex digit that follows; joined up,
    // the "a" would become part of \xED.
    return FormatearTexto(TextoIdioma("SDia", "D\xED"
                                              "a") +
                              ": %d, " + TextoIdioma("SHora", "Hora") + ": %1.1f",
                          {p / d + 1, (p % d + 2) / 2.0});
}

// Shows the whole block, not what is left from this part on. Three parts make z = 3 with half
// hours in use, written as 1 plus MedioPeriodo, and z = 6 without them, written as 3.
std::string TextoDuracionPanel(const RegSesion& s) {
    const int z = s.partes * UnidadPanel();
    std::string n = std::to_string(z / 2);
    if (z % 2) n += MedioPeriodo;
    return (s.disgregada ? TextoIdioma("SSesActDisg", "Sesi\xF3n actual disgregada - Duraci\xF3n :")
                         : TextoIdioma("SSesAct", "Sesi\xF3n actual - Duraci\xF3n :")) +
           " " + n;
}

TextosSesionPanel TextosSesion(int si) {
    TextosSesionPanel t;
    const RegSesion* s = PtrSesion(si);
    // A session that does not exist or lies past UltimaSesion yields empty texts, with the frame
    // box left active.
    if (!s || si > UltimaSesion) return t;
    t.asig = AbrevAsig(s->nombreAsig);
    if (IndiceReal(s->profesor))
        t.prof = AbrevProf(s->profesor);
    else if (s->profesor == VARIOS)
        t.prof = AbrevProf(s->profesorElegido);
    t.grup = AbrevGrup(s->grupo);
    if (IndiceReal(s->aula))
        t.aula = AbrevAula(s->aula);
    else if (s->aula == VARIOS)
        t.aula = AbrevAula(s->aulaElegida);
    t.conex = TextoDeEntero(s->conexion);
    t.conexFlex = TextoDeEntero(s->conexionFlex);
    t.marco = s->marco == 1 ? 1 : 0;
    // The frame can be chosen only while the session has neither a group of its own nor a
    // reassigned one.
    t.marcoActivo = !IndiceReal(s->grupo) && !IndiceReal(s->grupoReasignado);
    t.reasigProf = AbrevProf(s->profesorReasignado);
    t.reasigGrup = AbrevGrup(s->grupoReasignado);
    t.reasigAula = AbrevAula(s->aulaReasignada);
    t.diaHora = TextoDiaHoraPanel(s->posicion);
    t.duracion = TextoDuracionPanel(*s);
    if (s->profesor == VARIOS) t.profVar = "*";
    // For a session with VARIOS as room, lists the five room fields of its line, each followed by
    // a space; t.aula holds the one chosen among them.
    if (s->aula == VARIOS && ConLinea(*s)) {
        const RegAsignatura& l = ListaAsignaturas[s->linea];
        for (const char* a : {l.AULA0, l.AULA1, l.AULA2, l.AULA3, l.AULA4})
            t.aulaVar += std::string(a) + " ";
    }
    return t;
}

// Which field is compared depends on the address of lista, so one of the three global arrays must
// be passed itself; for any other array v stays NINGUNO, which can't equal the id, and the result
// is empty.
std::vector<int> SesionesSinColocarEntidad(const RegEntidad* lista, int indice) {
    std::vector<int> r;
    if (!lista || !ListaSesiones || indice < 0 || indice >= 1000 || lista[indice].id >= NINGUNO) return r;
    // Sessions are matched against the entity's id, not against its index in the list.
    const int id = lista[indice].id;
    for (int m = 0; m <= UltimaSesion && m < MaxSesiones; ++m) {
        const RegSesion& s = ListaSesiones[m];
        int v = NINGUNO;
        if (lista == ListaProfesores)
            v = IndiceReal(s.profesorReasignado) ? s.profesorReasignado : s.profesor;
        else if (lista == ListaGrupos)
            v = IndiceReal(s.grupoReasignado) ? s.grupoReasignado : s.grupo;
        else if (lista == ListaAulas)
            v = IndiceReal(s.aulaReasignada) ? s.aulaReasignada : s.aula;
        // parte > 0 is skipped so that a block of several parts appears once, through its first
        // part. Since v prefers the reassigned entity, a session given to another teacher no
        // longer shows under its own.
        if (!IndiceReal(v) || v != id || s.parte > 0 || s.posicion != -1) continue;
        r.push_back(m);
    }
    return r;
}

std::string TextoSesionPanel(const RegSesion& s) {
    const int u = UnidadPanel();
    int d = s.duracion;
    // A duration longer than one part is taken as it stands; otherwise the span is counted from
    // this part to the end of the block. With u = 2, duracion = 2, partes = 3 and parte = 1, d
    // becomes 4, that is two periods.
    if (d <= u) d = (s.partes - s.parte) * u;
    return d > 0 ? FormatearTexto("%1.1f", {d / 2.0}) : std::string();
}

// Emptying the table and inserting the rows share one transaction, and Confirmar is reached only
// once all rows have been written.
bool EscribirSinColocarPanel(ConexionSQLite& con, const RegEntidad* lista, int indice, std::string* error) {
    if (!con.Abierta() && !con.Abrir()) return Fallo(con, error);
    TransaccionSQLite t(con);
    if (!con.VaciarTabla("SinColoc")) return Fallo(con, error);
    SentenciaSQL st = con.Preparar("INSERT INTO SinColoc (NUM, POSICION, ASIG, PROF, GRUP, AULA, SESION, TIPO, CON, "
                                   "CONFLEX, NIVELCON) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    if (!st.Valida()) return Fallo(con, error, st.Error());
    int n = 0;
    for (int m : SesionesSinColocarEntidad(lista, indice)) {
        const RegSesion& s = ListaSesiones[m];
        st.VincularEntero(1, ++n);
        // POSICION stores the session's index in ListaSesiones, not a time slot; these sessions
        // have no slot, and the index is what leads from a row back to its session.
        st.VincularEntero(2, m);
        // Parameter 3 is bound in both branches, so a row can't depend on the value bound for the
        // row before it.
        if (s.nombreAsig >= 0 && s.nombreAsig < NumNombresAsig)
            st.VincularTexto(3, ListaNombresAsig[s.nombreAsig].ABREV);
        else
            st.VincularNulo(3);
        st.VincularTexto(4, IndiceReal(s.profesor) ? AbrevProf(s.profesor) : AbrevProf(s.profesorElegido));
        st.VincularTexto(5, AbrevGrup(s.grupo));
        st.VincularTexto(6, IndiceReal(s.aula) ? AbrevAula(s.aula) : AbrevAula(s.aulaElegida));
        st.VincularTexto(7, TextoSesionPanel(s));
        st.VincularTexto(8, s.tipo ? std::string(1, s.tipo) : std::string());
        // The three connection columns come from the session's line, not from the session itself;
        // without a line they are written as empty text.
        const RegAsignatura* l = ConLinea(s) ? &ListaAsignaturas[s.linea] : nullptr;
        st.VincularTexto(9, l ? TextoDeEntero(l->NCON) : std::string());
        st.VincularTexto(10, l ? TextoDeEntero(l->NCONFLEX) : std::string());
        st.VincularTexto(11, l ? TextoDeEntero(l->NIVELCON) : std::string());
        if (!st.Ejecutar()) return Fallo(con, error, st.Error());
    }
    if (!t.Confirmar()) return Fallo(con, error);
    return true;
}

// The result is a list of room indices with -1 in the rejected and unused places, so the whole
// array has to be read rather than stopping at the first -1.
void BuscarAulasLibres(int sesion, int t, int k, int lista[400]) {
    std::fill(lista, lista + 400, -1);
    const RegSesion* s = PtrSesion(sesion);
    int n = 0;
    CuentaBusqueda = &NumAulas;
    // Each abbreviation is resolved back to an index through the search; the next loop drops those
    // that do not come out as one usable room.
    for (int a = 0; a < NumAulas && a < MaxAulas && n < 400; ++a)
        if (ListaAulas[a].id != NINGUNO) lista[n++] = BuscaAbrev(ListaAulas, ListaAulas[a].ABREV, -1);
    for (int i = 0; i < n; ++i) {
        int& e = lista[i];
        if (!IndiceReal(e) || e >= MaxAulas) {
            e = -1;
            continue;
        }
        // Without a session or a slot there is no occupancy to test, and each room that was
        // resolved stays in the list.
        if (!s || t < 0) continue;
        const RegEntidad& aula = ListaAulas[e];
        // The number of layers is worked out once, at the first slot, and capped at CapasAula, the
        // layers looked at in ocupacion.
        const int capas = std::min(CapacidadAula(aula.CUAD, t, s->duracion), CapasAula);
        // Every half period of the span needs some layer holding -1, though not the same layer
        // throughout. With t = 10 and k = 4, slots 10 to 13 are tested. A slot past
        // FranjasPorMarco, or a room without an occupancy array, counts as not free.
        for (int o = 0; o < k; ++o) {
            const int x = t + o;
            bool libre = false;
            for (int c = 0; c < capas && aula.ocupacion && x < FranjasPorMarco && !libre; ++c)
                libre = aula.ocupacion[c * FranjasPorMarco + x] == -1;
            if (!libre) {
                e = -1;
                break;
            }
        }
    }
}

bool EscribirAulasLibres(ConexionSQLite& con, int sesion, int seleccion, std::string* error) {
    int lista[400];
    const RegSesion* s = PtrSesion(sesion);
    if (s) {
        // Half periods from this part to the end of its block: partes = 3 and parte = 1 without
        // half hours give 4.
        const int k = (s->partes - s->parte) * UnidadPanel();
        BuscarAulasLibres(sesion, s->posicion >= 0 ? s->posicion : seleccion, k, lista);
    } else {
        // Without a session every room is listed as it is.
        BuscarAulasLibres(-1, -1, 0, lista);
    }
    // Turns the list of indices into one flag per room, so the rows can be written in room order
    // with the rejected rooms included.
    std::vector<bool> libre(MaxAulas, false);
    for (int e : lista)
        if (e >= 0 && e < MaxAulas) libre[e] = true;
    if (!con.Abierta() && !con.Abrir()) return Fallo(con, error);
    TransaccionSQLite t(con);
    if (!con.VaciarTabla("StOcup")) return Fallo(con, error);
    SentenciaSQL st = con.Preparar("INSERT INTO StOcup (N, ID, OCUP, ABREV, NOMBRE) VALUES (?,?,?,?,?)");
    if (!st.Valida()) return Fallo(con, error, st.Error());
    int n = 0;
    for (int a = 0; a < NumAulas && a < MaxAulas; ++a) {
        const RegEntidad& r = ListaAulas[a];
        // Entries whose id is out of range get no row; n advances after this test, so the
        // numbering in N has no gaps.
        if (r.id >= MaxAulas) continue;
        st.VincularEntero(1, ++n);
        st.VincularEntero(2, r.id);
        if (libre[a])
            st.VincularNulo(3);
        else
            st.VincularTexto(3, "X");
        st.VincularTexto(4, r.ABREV);
        st.VincularTexto(5, r.NOMBRE);
        if (!st.Ejecutar()) return Fallo(con, error, st.Error());
    }
    if (!t.Confirmar()) return Fallo(con, error);
    return true;
}

// Goes through the flexible connection first and the plain one second, and refreshes the cells of
// all sessions in each, not just those of si. If two sessions share a cell, the one with the
// higher index remains. Run it after sessions move, since painting and clicks read these copies.
void ActualizarCeldasConexion(int si) {
    const RegSesion* s = PtrSesion(si);
    if (!s) return;
    for (int k = 0; k < 2; ++k) {
        const int c = k == 0 ? s->conexionFlex : s->conexion;
        if (c == NINGUNO) continue;
        for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
            const RegSesion& m = ListaSesiones[i];
            if ((k == 0 ? m.conexionFlex : m.conexion) != c) continue;
            if (CeldaConexion* celda = PtrCeldaConex(c, m.fila, m.columna)) {
                celda->posicion = m.posicion;
                celda->sesion = i;
            }
        }
    }
}

bool DimensionarConexion(int si, int& columnas, int& filas) {
    const RegSesion* s = PtrSesion(si);
    columnas = filas = 1;
    // Reset before the checks, so that a missing session does not leave the previous connection in
    // force for the painting functions.
    ConexionMostrada = NINGUNO;
    if (!s) return false;
    // A flexible connection takes precedence over a plain one when the session has both.
    ConexionMostrada = s->conexionFlex != NINGUNO ? s->conexionFlex : s->conexion;
    if (ConexionMostrada == NINGUNO) {
        if (!ConLinea(*s)) return false;
        // The grid of a lone line has one column per part: a reading of 6 from NHORAS gives 6
        // columns with half hours in use and 3 without. A line with no hours hides the grid.
        columnas = LeeMediasHoras(ListaAsignaturas[s->linea].NHORAS) / (usarMediasHoras ? 1 : 2);
        filas = 1;
        return columnas > 0;
    }
    if (ConexionMostrada < 1 || ConexionMostrada > MaxConexion || !ListaConexiones) return false;
    const RegConexion& c = ListaConexiones[ConexionMostrada];
    // Finds the last column holding a line in some row, so that empty columns on the right are cut
    // off: if column 2 is the last one used, columnas is 3. A connection with no line in any cell
    // hides the grid.
    int ultima = -1;
    for (int f = 0; c.celdas && f < c.filas; ++f)
        for (int k = 0; k < c.columnas; ++k)
            if (const CeldaConexion* x = PtrCeldaConex(ConexionMostrada, f, k);
                x && x->linea >= 0 && x->linea < MaxAsignaturas)
                ultima = std::max(ultima, k);
    if (ultima < 0) return false;
    columnas = ultima + 1;
    // One row more than the connection has, because grid row 0 is the strip of blocks.
    filas = c.filas + 1;
    return true;
}

// For a lone line row 0 holds the sessions themselves and needs full height; for a connection it
// is only the thin strip of blocks.
int AltoFilaCeroConexion() {
    return ConexionMostrada == NINGUNO ? 14 : 3;
}

namespace {

// The c-th session of the line, in index order.
int SesionDeLinea(int linea, int c) {
    // The && lets c go down only on sessions of this line: with c = 2 two matches are passed over
    // and the third is returned. -1 when the line has fewer.
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i)
        if (ListaSesiones[i].linea == linea && c-- == 0) return i;
    return -1;
}

// An index out of range leaves the cell's default colours and text untouched.
void ColoresDeAsig(int nombre, CeldaGrid& g) {
    if (nombre >= 0 && nombre < NumNombresAsig && nombre < MaxNombresAsig) {
        const RegNombreAsig& n = ListaNombresAsig[nombre];
        g.fondo = static_cast<ColorRGB>(n.COLORFONDO);
        g.fuente = static_cast<ColorRGB>(n.COLORFUENT);
        g.texto = std::string(n.ABREV).substr(0, 2);
    }
}

} // namespace

// Relies on ConexionMostrada and on the grid size, both set by DimensionarConexion for this same
// session.
CeldaGrid CeldaGridConexion(int si, int c, int r, int columnas, int filas) {
    CeldaGrid g;
    const RegSesion* s = PtrSesion(si);
    if (!s || !ConLinea(*s)) return g;
    g.dibujar = true;
    if (ConexionMostrada == NINGUNO) {
        const int linea = s->linea;
        const int nombre = ListaAsignaturas[linea].indNombreAsig;
        ColoresDeAsig(nombre, g);
        if (!(nombre >= 0 && nombre < NumNombresAsig)) g.texto.clear();
        if (const RegSesion* m = PtrSesion(SesionDeLinea(linea, c))) {
            // True for all parts but the last: in a block of two, part 0 runs on into the next
            // column and part 1 does not.
            g.ensanchar = m->parte < m->partes - 1;
            g.marca = m->posicion >= 0;
        }
        return g;
    }
    if (r == 0) {
        // The spare row's byte holds the column's block number (255 none).
        g.fondo = 8421504;
        // The strip's data sits one row past the connection's own rows: with filas = 4, rows 0 to
        // 3 hold sessions and row 4 the block numbers.
        const int fila = ListaConexiones ? ListaConexiones[ConexionMostrada].filas : 0;
        auto bloque = [&](int k) {
            const CeldaConexion* x = PtrCeldaConex(ConexionMostrada, fila, k);
            return x && x->duracion != 255 ? static_cast<int>(x->duracion) : -1;
        };
        const int b = bloque(c);
        // Odd blocks are white and even ones black, so neighbouring blocks with consecutive
        // numbers can be told apart; the cell widens while the next column belongs to the same
        // block.
        if (c < columnas && b != -1) {
            g.fondo = (b % 2) ? 0xFFFFFF : 0;
            g.ensanchar = bloque(c + 1) == b;
        }
        return g;
    }
    // Grid row r shows connection row r - 1, since row 0 is taken by the strip.
    const CeldaConexion* x = PtrCeldaConex(ConexionMostrada, r - 1, c);
    if (x && r < filas && c < columnas && x->linea >= 0 && x->linea < MaxAsignaturas) {
        const int nombre = ListaAsignaturas[x->linea].indNombreAsig;
        if (nombre >= 0 && nombre < NumNombresAsig) ColoresDeAsig(nombre, g);
    }
    if (x) {
        g.ensanchar = x->parte < x->partes - 1;
        g.marca = x->posicion >= 0;
    }
    return g;
}

// Works the connection out from the session again instead of reading ConexionMostrada. For a lone
// line only the column counts; for a connection, row 0 and cells without a named line select
// nothing.
int SesionDeCeldaGrid(int si, int c, int r, int columnas, int filas) {
    const RegSesion* s = PtrSesion(si);
    if (!s || !ConLinea(*s)) return -1;
    if (s->conexionFlex == NINGUNO && s->conexion == NINGUNO) return SesionDeLinea(s->linea, c);
    const int k = s->conexionFlex != NINGUNO ? s->conexionFlex : s->conexion;
    if (r == 0 || r >= filas || c >= columnas) return -1;
    const CeldaConexion* x = PtrCeldaConex(k, r - 1, c);
    if (!x || x->linea < 0 || x->linea >= MaxAsignaturas) return -1;
    const int nombre = ListaAsignaturas[x->linea].indNombreAsig;
    if (nombre < 0 || nombre >= NumNombresAsig) return -1;
    // The index is the one last stored by ActualizarCeldasConexion, so it is checked against the
    // current sessions before being returned.
    return PtrSesion(x->sesion) && x->sesion <= UltimaSesion ? x->sesion : -1;
}

int ProfesorDeTexto(const std::string& t) {
    return Buscar(ListaProfesores, &NumProfesores, t);
}
int GrupoDeTexto(const std::string& t) {
    return Buscar(ListaGrupos, &NumGrupos, t);
}
int AulaDeTexto(const std::string& t) {
    return Buscar(ListaAulas, &NumAulas, t);
}

// Works in the order frame, teacher, group, room. Within each of the last three, all questions
// come before the ring is written, so a No leaves the other sessions' values for that step as they
// were. A session that does not exist counts as done.
bool AplicarReasignacion(int r, const CajasReasignacion& c) {
    RegSesion* pr = PtrSesion(r);
    if (!pr) return true;
    const std::vector<int> anillo = Anillo(r);
    const int bloque = pr->bloque;
    // Sessions of r's block number; when r has no block, only r itself, so that other sessions
    // without a block are not taken for its companions.
    auto mismoBloque = [&](int m) { return ListaSesiones[m].bloque == bloque && (bloque != NINGUNO || m == r); };
    // Time frame: the ring's sessions of r's block number.
    if (c.marco != pr->marco)
        for (int m : anillo) {
            RegSesion& x = ListaSesiones[m];
            if (ConLinea(x) && x.bloque == bloque) x.marco = static_cast<unsigned char>(c.marco);
        }
    // Teacher.
    pr->profesorReasignado = NINGUNO;
    // A box that still shows the session's own teacher asks for no reassignment, and clearing r
    // above is enough. Empty or unknown text gives T = NINGUNO instead: no question is asked and
    // the reassignment is removed from the whole block.
    if (c.prof != c.labProf) {
        const int T = ProfesorDeTexto(c.prof);
        if (T != NINGUNO)
            for (int m : anillo) {
                const RegSesion& x = ListaSesiones[m];
                // Sessions already reassigned to T raise no question.
                if (m == r || !ConLinea(x) || x.profesorReasignado == T) continue;
                if ((x.profesor == T || x.profesorElegido == T) &&
                    !Pregunta("SProfReasig",
                              "El profesor reasignado tiene %s del grupo %s en esa misma sesi\xF3n.\n"
                              " \xBF"
                              "Efectuar el cambio?.",
                              {AbrevAsig(x.nombreAsig), TextoGrupoDe(x)}))
                    return false;
            }
        for (int m : anillo)
            if (ConLinea(ListaSesiones[m]) && mismoBloque(m)) ListaSesiones[m].profesorReasignado = T;
        SolucionModificada = 1;
    }
    // Group.
    pr->grupoReasignado = NINGUNO;
    if (c.grup != c.labGrup) {
        const int G = GrupoDeTexto(c.grup);
        if (G != NINGUNO)
            for (int m : anillo) {
                const RegSesion& x = ListaSesiones[m];
                // Only a session whose own group is G and that is not already reassigned to it
                // leads to a question.
                if (m == r || x.grupoReasignado == G || x.grupo != G) continue;
                if (!Pregunta("SGrupReasig",
                              "El grupo reasignado tiene %s del profesor %s en esa misma sesi\xF3n.\n"
                              " \xBF"
                              "Efectuar el cambio?.",
                              {AbrevAsig(x.nombreAsig), TextoProfesorDe(x)}))
                    return false;
            }
        for (int m : anillo)
            if (ConLinea(ListaSesiones[m]) && mismoBloque(m)) ListaSesiones[m].grupoReasignado = G;
        SolucionModificada = 1;
    }
    // Room: also the ring's sessions of the same teacher, never another column of a flexible connection.
    pr->aulaReasignada = NINGUNO;
    // Unlike the other two boxes, an empty room box does not enter here: it clears r's room and
    // leaves the rest of the ring alone.
    if (!c.aula.empty() && c.aula != c.labAula) {
        const int R = AulaDeTexto(c.aula);
        if (R != NINGUNO)
            for (int m : anillo) {
                const RegSesion& x = ListaSesiones[m];
                if (m == r || x.aulaReasignada == R || x.columna != pr->columna) continue;
                if ((x.aula == R || x.aulaElegida == R) &&
                    !Pregunta("SAulaReasig",
                              "El aula reasignada tiene %s del profesor %s grupo %s en esa misma sesi\xF3n.\n"
                              " \xBF"
                              "Efectuar el cambio?.",
                              {AbrevAsig(x.nombreAsig), TextoProfesorDe(x), TextoGrupoDe(x)}))
                    return false;
            }
        // Read after the teacher step, so a teacher reassigned in this same call already counts:
        // if r now belongs to teacher 12, the ring's sessions given to 12 receive the room too.
        const int p0 = ProfesorEfectivoPanel(*pr);
        for (int m : anillo) {
            RegSesion& b = ListaSesiones[m];
            if (!ConLinea(b)) continue;
            // The column matters only to sessions in a flexible connection; those outside one pass
            // whatever their column.
            const bool columna = b.conexionFlex == NINGUNO || b.columna == pr->columna;
            const bool mismo = (p0 != NINGUNO && ProfesorEfectivoPanel(b) == p0) || mismoBloque(m);
            if (columna && mismo) b.aulaReasignada = R;
        }
        SolucionModificada = 1;
    }
    return true;
}

// Compares whole texts exactly, without the pattern search used for the reassignment boxes, and
// looks at the line's own data, so reassignments play no part. For the room only the line's first
// one, AULA0, is compared.
int BuscarSesionPorTextos(const std::string& asig, const std::string& prof, const std::string& grup,
                          const std::string& aula) {
    if (asig.empty() && prof.empty() && grup.empty() && aula.empty()) return -1;
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
        const RegSesion& s = ListaSesiones[i];
        if (!ConLinea(s)) continue;
        const RegAsignatura& l = ListaAsignaturas[s.linea];
        if ((asig.empty() || asig == l.ASIG) && (grup.empty() || grup == l.GRUP) && (prof.empty() || prof == l.PROF) &&
            (aula.empty() || aula == l.AULA0))
            return i;
    }
    return -1;
}

// An empty line or one already stored counts as success; false means a database failure.
bool GuardarLineaTextoCelda(ConexionSQLite& con, const std::string& linea) {
    if (linea.empty()) return true;
    if (!con.Abierta() && !con.Abrir()) return false;
    SentenciaSQL existe = con.Preparar("SELECT 1 FROM TextoCelda WHERE TEXTO=?1");
    if (!existe.Valida() || !existe.VincularTexto(1, linea)) return false;
    if (existe.Siguiente()) return true;
    SentenciaSQL anadir = con.Preparar("INSERT INTO TextoCelda (TEXTO) VALUES (?1)");
    if (!anadir.Valida() || !anadir.VincularTexto(1, linea) || !anadir.Ejecutar()) return false;
    con.RefrescarTablas("TextoCelda");
    return true;
}

// A database that can't be opened or a query that can't be prepared gives an empty list, just as
// an empty table does.
std::vector<std::string> LineasTextoCelda(ConexionSQLite& con) {
    std::vector<std::string> r;
    if (!con.Abierta() && !con.Abrir()) return r;
    SentenciaSQL st = con.Preparar("SELECT TEXTO FROM TextoCelda WHERE TEXTO IS NOT NULL ORDER BY TEXTO");
    while (st.Valida() && st.Siguiente())
        r.push_back(st.Texto(0));
    return r;
}

void CopiarLineaTexto(RegTextoLibre& t, int k, const std::string& linea) {
    // A record has five lines, 0 to 4; any other k is ignored.
    if (k < 0 || k > 4) return;
    // The fifth line leaves its last byte to the time frame.
    const std::size_t largo = k == 4 ? 24 : 25;
    // The frame byte is set aside and put back at the end, so copying a line can't change the
    // frame whichever line is written.
    const unsigned char marco = static_cast<unsigned char>(t.lineas[4][25]);
    std::memset(t.lineas[k], 0, k == 4 ? 25 : 26);
    std::memcpy(t.lineas[k], linea.data(), std::min(linea.size(), largo));
    t.lineas[4][25] = static_cast<char>(marco);
}

// Any value other than 1 is stored as 0.
void FijarMarcoTexto(RegTextoLibre& t, int marco) {
    t.lineas[4][25] = static_cast<char>(marco == 1 ? 1 : 0);
}
