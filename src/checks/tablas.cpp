/*
 * Moves the document's entities between the model's global lists and their database tables, in
 * both directions. A writer empties its table and inserts one row per used slot through
 * EscrituraMasiva; a reader walks the rows inside LecturaTabla, which sets the filter aside, and
 * fills the slot that the row's ID names. Records refer to each other by slot, so names and
 * teachers must be in the model before the rows that cite them are read. ReescribirTablasEntidades
 * runs the whole set in a fitting order, and the overloads without a table argument work on the
 * data module's tables.
 */
#include "checks/tablasdocumento.h"

#include "checks/asignaclav.h"
#include "checks/error.h"
#include "model/condicion.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// The five arrays are indexed by ID. The writers here store ID + 1; the readers of teachers,
// groups and rooms store the row's place in the walk, and those of subject names and AsigProf
// store the row's column N.
int LineaNomAsg[MaxNombresAsig] = {};
int LineaProf[MaxProfesores] = {};
int LineaGrup[MaxGrupos] = {};
int LineaAula[MaxAulas] = {};
int LineaAsigProf[MaxAsigProf] = {};

// ---------------------------------------------------------------------------
// Helpers

void FijarCargaMasiva(int valor) {
    if (DataMod) DataMod->CargaMasiva = valor;
}

bool CargaMasivaORecorrido() {
    return DataMod && (DataMod->CargaMasiva || DataMod->Recorriendo);
}

// Prepares one INSERT that Fila runs once per row. A failure here only sets error_: the binding
// calls and Fila then do nothing, and Terminar, called at the latest by the destructor, still
// lowers the bulk flag.
EscrituraMasiva::EscrituraMasiva(TablaDatos& tabla, std::initializer_list<const char*> columnas) : tabla_(tabla) {
    ConexionSQLite* con = tabla.Conexion();
    FijarCargaMasiva(1);
    // A closed table object is not loaded only to be emptied: it opens once,
    // on the new rows, at the end.
    abrirAlFinal_ = !tabla.Abierta();
    if (!con || !con->Abrir()) {
        error_ = true;
        return;
    }
    if (!abrirAlFinal_) tabla.DesactivarControles();
    // The transaction starts before the table is emptied, so that giving up later brings the old
    // rows back along with undoing the new ones.
    transaccion_ = std::make_unique<TransaccionSQLite>(*con);
    // Only the columns the table really has: an older document may lack some.
    const std::vector<ColumnaSQL> reales = con->Columnas(tabla.Nombre());
    std::string lista, valores;
    int n = 0;
    for (const char* c : columnas) {
        const bool existe = std::any_of(reales.begin(), reales.end(),
                                        [&](const ColumnaSQL& r) { return IgualesSinMayusculas(r.nombre, c); });
        // Position in `columnas` to SQL parameter number, 0 for a column the table lacks. Asked
        // for N, ID, ABREV8 and POND in a table without ABREV8, this gives 1, 2, 0, 3 and the
        // values ?1,?2,?3, and callers keep using the positions of their own list.
        parametros_.push_back(existe ? ++n : 0);
        if (!existe) continue;
        lista += (n > 1 ? "," : "") + IdentificadorSQL(c);
        valores += (n > 1 ? ",?" : "?") + std::to_string(n);
    }
    // With n at 0 none of the columns exists and there is no INSERT to build. The emptying has
    // already run by then, but it is not confirmed once error_ is set.
    if (!(abrirAlFinal_ ? con->VaciarTabla(tabla.Nombre()) : tabla.Vaciar()) || n == 0) {
        error_ = true;
        return;
    }
    sentencia_ = std::make_unique<SentenciaSQL>(
        con->Preparar("INSERT INTO " + IdentificadorSQL(tabla.Nombre()) + " (" + lista + ") VALUES (" + valores + ")"));
    if (!sentencia_->Valida()) error_ = true;
}

EscrituraMasiva::~EscrituraMasiva() {
    Terminar();
}

bool EscrituraMasiva::Valida() const {
    return !error_;
}

// `columna` is the position in the constructor's list and is not checked against its length. A
// column the table lacks is passed over in silence. The error_ test comes first because sentencia_
// is still null when the constructor gave up early.
void EscrituraMasiva::Texto(int columna, std::string_view latin1) {
    if (!error_ && parametros_[columna]) sentencia_->VincularTexto(parametros_[columna], latin1);
}

void EscrituraMasiva::Entero(int columna, std::int64_t valor) {
    if (!error_ && parametros_[columna]) sentencia_->VincularEntero(parametros_[columna], valor);
}

void EscrituraMasiva::Nulo(int columna) {
    if (!error_ && parametros_[columna]) sentencia_->VincularNulo(parametros_[columna]);
}

// Bindings are cleared after every row, so a column the next row does not bind is stored as null
// instead of repeating the previous row's value. After the first failure no further row is tried.
bool EscrituraMasiva::Fila() {
    if (error_) return false;
    if (!sentencia_->Ejecutar()) error_ = true;
    sentencia_->LimpiarVinculos();
    return !error_;
}

// May be called early to learn the result; the destructor's call then does nothing more. The order
// matters: the statement is released before the transaction ends, the other table objects are
// refreshed after the commit so that they read the new rows, and the bulk flag goes down before
// the cursor moves to the first row.
bool EscrituraMasiva::Terminar() {
    if (terminada_) return !error_;
    terminada_ = true;
    sentencia_.reset();
    if (transaccion_) {
        // A failed row leaves the table as it was before the rewrite.
        if (!error_ && !transaccion_->Confirmar()) error_ = true;
        transaccion_.reset();
    }
    // Every open table object on this table sees the new rows.
    if (ConexionSQLite* con = tabla_.Conexion(); con && con->Abierta()) con->RefrescarTablas(tabla_.Nombre());
    if (abrirAlFinal_) tabla_.Abrir();
    FijarCargaMasiva(0);
    if (tabla_.Abierta()) {
        tabla_.Primero();
        if (!abrirAlFinal_) tabla_.ActivarControles();
    }
    return !error_;
}

// The field may be null, which is how a column missing from the table arrives here; the
// destination then becomes empty text, so an older document still loads.
void CopiarCampo(const CampoDatos* campo, char* destino, std::size_t capacidad) {
    CopiarTexto(destino, capacidad, campo ? campo->Texto() : std::string());
}

std::string TextoCampo(const CampoDatos* campo) {
    return campo ? campo->Texto() : std::string();
}

// A missing column reads as 0, which is also a valid ID. A caller that must tell the two apart has
// to test the pointer first, as IdFila does.
std::int64_t EnteroCampo(const CampoDatos* campo) {
    return campo ? campo->Entero() : 0;
}

namespace {

// Two half periods per period: 5 days of 6 periods use 60 cells. The clamps keep the result
// between 0 and MaxDias * MaxHoras * 2 whatever the two globals hold, so it can bound copies into
// a grid.
int CeldasUsadas() {
    return std::clamp(nDias, 0, MaxDias) * std::clamp(nHoras, 0, MaxHoras) * 2;
}

} // namespace

// Text beyond the cells in use is dropped, and shorter text is closed with a zero. A text that
// fills the week gets no terminator, so a grid must be read with a length limit, as TextoCuadro
// does, and not as a plain C string.
void LeerCuadro(const CampoDatos* campo, char* cuadro) {
    const std::string texto = TextoCampo(campo);
    const std::size_t n = static_cast<std::size_t>(CeldasUsadas());
    const std::size_t copiar = std::min(texto.size(), n);
    std::memcpy(cuadro, texto.data(), copiar);
    if (copiar < n) cuadro[copiar] = 0;
}

std::string TextoCuadro(const char* cuadro) {
    return std::string(cuadro, strnlen(cuadro, static_cast<std::size_t>(CeldasUsadas())));
}

// Works in two passes: it first notes the bookmark of every row, then visits them in that order.
// The callback may therefore edit rows, and even change their place in the current index, without
// a row being visited twice or missed. Rows added during the walk are not visited.
void RecorrerTabla(TablaDatos& tabla, const std::function<void()>& fila) {
    std::vector<Marcador> marcadores;
    marcadores.reserve(tabla.NumRegistros());
    for (tabla.Primero(); !tabla.Fin(); tabla.Siguiente())
        marcadores.push_back(tabla.MarcadorActual());
    bool primero = true;
    for (Marcador m : marcadores) {
        // The next row is almost always the one wanted; a search only when a row moved.
        if (primero ? !tabla.Primero() : !tabla.Siguiente()) tabla.Ultimo();
        primero = false;
        // The cursor is usually on the wanted row already. Otherwise it is sought by bookmark, and
        // a row that can no longer be found, such as one deleted by the callback, is skipped.
        if (tabla.MarcadorActual() != m && !tabla.IrAMarcador(m)) continue;
        fila();
    }
}

namespace {

// Decimal text of a colour or style, as the tables store them.
std::string Decimal(std::int64_t v) {
    return std::to_string(v);
}

// White is 0xFFFFFF, the highest 24-bit colour, so the >= tests in the writers catch white itself
// and anything above the colour range.
constexpr int ColorBlanco = 16777215;

// A table read keeps the user's row and filter and holds the controls.
class LecturaTabla {
public:
    // The bookmark is taken while the user's filter is still on, so it names a row that the filter
    // shows. Controls are held before the filter goes off, so that the hidden rows do not flash up
    // on screen. A table that was closed stays open afterwards.
    explicit LecturaTabla(TablaDatos& t) : t_(t) {
        if (!t_.Abierta()) t_.Abrir();
        t_.Refrescar();
        marcador_ = t_.MarcadorActual();
        filtrado_ = t_.Filtrado();
        t_.DesactivarControles();
        if (filtrado_) t_.FijarFiltrado(false);
    }
    // Undoes the constructor in the order the bookmark needs: the filter returns first, then the
    // row is sought among those it shows, with the first row as the fallback when it is gone.
    // Controls come back last, once the cursor is settled.
    ~LecturaTabla() {
        if (filtrado_) t_.FijarFiltrado(true);
        if (!t_.MarcadorValido(marcador_) || !t_.IrAMarcador(marcador_)) t_.Primero();
        t_.ActivarControles();
    }
    LecturaTabla(const LecturaTabla&) = delete;
    LecturaTabla& operator=(const LecturaTabla&) = delete;

private:
    TablaDatos& t_;
    Marcador marcador_ = MarcadorNulo;
    bool filtrado_ = false;
};

// The row's ID when it selects a slot below `capacidad`, else -1.
int IdFila(TablaDatos& t, int capacidad) {
    // A null or missing ID must not read as slot 0, hence the two tests before the value is used.
    // The range is checked on the 64-bit value, before narrowing, so that a huge ID cannot wrap
    // round onto a valid slot. The \"*\" row, with ID VARIOS, gives -1 as well.
    const CampoDatos* c = t.BuscarCampo("ID");
    if (!c || c->EsNulo()) return -1;
    const std::int64_t id = c->Entero();
    return (id >= 0 && id < capacidad) ? static_cast<int>(id) : -1;
}

// Walks the rows whose ID is inside the capacity; `leer` gets the id and the row's place from 1.
template <typename F> void RecorrerFilas(TablaDatos& t, int capacidad, F leer) {
    // Only accepted rows advance the place: rows with IDs 4, null and 7 give slot 4 place 1 and
    // slot 7 place 2.
    int lugar = 0;
    RecorrerTabla(t, [&] {
        const int id = IdFila(t, capacidad);
        if (id >= 0) leer(id, ++lugar);
    });
}

// ---------------------------------------------------------------------------
// Teachers, groups and rooms share their grid and occupancy.

void AsegurarOcupacion(RegEntidad& e, int capas) {
    // The layers are allocated once per record and kept by later readings, so reading a table
    // again does not wipe the occupancy. A later call with a larger `capas` does not enlarge them.
    // New cells start at -1, the value Redimensiona also gives to the cells it adds.
    if (e.ocupacion) return;
    e.ocupacion = new int[static_cast<std::size_t>(capas) * FranjasPorMarco];
    std::fill(e.ocupacion, e.ocupacion + capas * FranjasPorMarco, -1);
}

// Dots go in first, so cells past a short text do not keep those of the previous reading. With 60
// cells in use and a text of 40, cells 0 to 39 hold the text, cell 40 the closing zero and cells
// 41 to 59 dots.
void LeerCuadroEntidad(TablaDatos& t, RegEntidad& e) {
    std::fill(e.CUAD, e.CUAD + CeldasUsadas(), '.');
    LeerCuadro(t.BuscarCampo("CUAD"), e.CUAD);
}

void LeerCondicion(TablaDatos& t, CodigoCondicion& codigo) {
    char pref[LargoTextoCondicion + 1];
    CopiarCampo(t.BuscarCampo("PREF"), pref);
    TextoACondicion(codigo, pref);
}

std::string TextoCondicion(const CodigoCondicion& codigo) {
    char texto[LargoTextoCondicion + 1] = {};
    CondicionATexto(codigo, texto, sizeof texto);
    return texto;
}

// The counts are the highest slot used plus one, not the number of rows: IDs 0 and 5 give 6. That
// is why loops up to a count also test the id of each record, since slots in between may be
// unused.
void SubirCuenta(int& cuenta, int id) {
    if (cuenta < id + 1) cuenta = id + 1;
}

// The positions are parameters because the tables order their columns differently: NOMBRE comes
// before ABREV for teachers and after it for rooms. Columns not bound here are stored as null. The
// N of 0 sorts this row before rows numbered from 1.
void AnadirFilaIndeterminada(EscrituraMasiva& e, int cN, int cId, int cAbrev, int cNombre, const char* nombre) {
    e.Entero(cN, 0);
    e.Entero(cId, VARIOS);
    e.Texto(cAbrev, "*");
    e.Texto(cNombre, nombre);
    e.Fila();
}

} // namespace

// ---------------------------------------------------------------------------
// NomAsg

void EscribirTablaNomAsg(TablaDatos& tabla) {
    {
        // These enumerators are positions in the column list given to EscrituraMasiva just below,
        // so both must keep the same names in the same order. The inner block ends the writer's
        // life, and with it commits the rows, before the function returns.
        enum { N, ID, NOMBRE, ABREV, ABREV8, POND, ACTIV, COLORFONDO, ESTILOFOND, COLORFUENT, DENIVEL, DECURSO };
        EscrituraMasiva e(tabla, {"N", "ID", "NOMBRE", "ABREV", "ABREV8", "POND", "ACTIV", "COLORFONDO", "ESTILOFOND",
                                  "COLORFUENT", "DENIVEL", "DECURSO"});
        int n = 0;
        for (int i = 0; i < std::min(NumNombresAsig, MaxNombresAsig) && e.Valida(); ++i) {
            RegNombreAsig& r = ListaNombresAsig[i];
            // Unused slots are left out. N counts the rows written while ID keeps the slot: with
            // only slots 0 and 2 in use, the rows get N 1 and 2 and ID 0 and 2, so references by
            // ID stay valid.
            if (r.id >= MaxNombresAsig) continue;
            LineaNomAsg[i] = i + 1;
            // The replacements go through the reference into the model, so that model and table
            // agree after the write. A background at or above white takes ColorConexion(i), a text
            // colour at or above white becomes 0, and a style above 7 becomes 0.
            if (r.COLORFONDO >= ColorBlanco) r.COLORFONDO = ColorConexion(i);
            if (r.ESTILOFOND > 7) r.ESTILOFOND = 0;
            if (r.COLORFUENT >= ColorBlanco) r.COLORFUENT = 0;
            e.Entero(N, ++n);
            e.Entero(ID, i);
            e.Texto(NOMBRE, r.NOMBRE);
            e.Texto(ABREV, r.ABREV);
            e.Texto(ABREV8, r.ABREV8);
            e.Entero(POND, r.POND);
            e.Entero(ACTIV, r.ACTIV);
            e.Texto(COLORFONDO, Decimal(r.COLORFONDO));
            e.Entero(ESTILOFOND, r.ESTILOFOND);
            e.Texto(COLORFUENT, Decimal(r.COLORFUENT));
            e.Texto(DENIVEL, r.DENIVEL);
            e.Texto(DECURSO, r.DECURSO);
            e.Fila();
        }
    }
}

// Fills one slot from the table's current row; the caller must already have placed the cursor. The
// id stays NINGUNO until every field is read and only then marks the slot as used.
void LeerFilaNomAsg(TablaDatos& tabla, int id) {
    if (id < 0 || id >= MaxNombresAsig || !ListaNombresAsig) return;
    RegNombreAsig& r = ListaNombresAsig[id];
    r = RegNombreAsig{};
    r.id = NINGUNO;
    LineaNomAsg[id] = static_cast<int>(EnteroCampo(tabla.BuscarCampo("N")));
    CopiarCampo(tabla.BuscarCampo("NOMBRE"), r.NOMBRE);
    CopiarCampo(tabla.BuscarCampo("ABREV"), r.ABREV);
    CopiarCampo(tabla.BuscarCampo("ABREV8"), r.ABREV8);
    r.POND = static_cast<unsigned char>(EnteroCampo(tabla.BuscarCampo("POND")));
    r.ACTIV = static_cast<int>(EnteroCampo(tabla.BuscarCampo("ACTIV")));
    // A name that some subject line uses as its activity counts as an activity even when its own
    // column says otherwise. The result thus depends on the lines in memory, which is why a full
    // reading has to load the names again after the lines.
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas) && ListaAsignaturas; ++i)
        if (ListaAsignaturas[i].indActividad == id) {
            r.ACTIV = 1;
            break;
        }
    r.COLORFONDO = static_cast<int>(EnteroCampo(tabla.BuscarCampo("COLORFONDO")));
    r.ESTILOFOND = static_cast<int>(EnteroCampo(tabla.BuscarCampo("ESTILOFOND")));
    r.COLORFUENT = static_cast<int>(EnteroCampo(tabla.BuscarCampo("COLORFUENT")));
    CopiarCampo(tabla.BuscarCampo("DENIVEL"), r.DENIVEL);
    CopiarCampo(tabla.BuscarCampo("DECURSO"), r.DECURSO);
    r.id = id;
    SubirCuenta(NumNombresAsig, id);
}

void LeerTablaNomAsg(TablaDatos& tabla) {
    if (!ListaNombresAsig) return;
    {
        // The block ends the reading before ComprobarNombresAsig runs, so the check finds the
        // user's filter, row and controls restored.
        LecturaTabla lectura(tabla);
        for (int i = 0; i < MaxNombresAsig; ++i) {
            ListaNombresAsig[i] = RegNombreAsig{};
            ListaNombresAsig[i].id = NINGUNO;
        }
        // SubirCuenta only raises a count. Without this reset, a table that lost its last rows
        // would leave the count reaching past them.
        NumNombresAsig = 0;
        RecorrerFilas(tabla, MaxNombresAsig, [&](int id, int) { LeerFilaNomAsg(tabla, id); });
    }
    ComprobarNombresAsig();
}

// ---------------------------------------------------------------------------
// Concierto

void EscribirTablaConcierto(TablaDatos& tabla) {
    {
        enum { N, ID, CODCONC, DESCONC };
        EscrituraMasiva e(tabla, {"N", "ID", "CODCONC", "DESCONC"});
        // As with the subject names, N is numbered afresh over the concerts written, while ID
        // keeps the slot.
        int n = 0;
        for (int i = 0; i < std::min(NumConciertos, MaxConciertos) && e.Valida(); ++i) {
            const RegConcierto& r = ListaConciertos[i];
            if (r.id >= MaxConciertos) continue;
            e.Entero(N, ++n);
            e.Entero(ID, i);
            e.Texto(CODCONC, r.CODCONC);
            e.Texto(DESCONC, r.DESCONC);
            e.Fila();
        }
    }
}

void LeerTablaConcierto(TablaDatos& tabla) {
    if (!ListaConciertos) return;
    {
        LecturaTabla lectura(tabla);
        for (int i = 0; i < MaxConciertos; ++i) {
            ListaConciertos[i] = RegConcierto{};
            ListaConciertos[i].id = NINGUNO;
        }
        // Every slot was emptied above, so a concert whose row has gone disappears from the model,
        // and the count grows again from the rows found.
        NumConciertos = 0;
        RecorrerFilas(tabla, MaxConciertos, [&](int id, int) {
            RegConcierto& r = ListaConciertos[id];
            CopiarCampo(tabla.BuscarCampo("CODCONC"), r.CODCONC);
            CopiarCampo(tabla.BuscarCampo("DESCONC"), r.DESCONC);
            r.id = id;
            SubirCuenta(NumConciertos, id);
        });
    }
    ComprobarConciertos();
}

// ---------------------------------------------------------------------------
// Prof

void AjustarProfesores() {
    // Makes the teachers' records fit to be written: quotes in the department become spaces, and a
    // frame other than 0 or 1 becomes 0. The latter covers the -1 that LeerFilaProf stores for a
    // BANDAH it does not recognise.
    if (!ListaProfesores) return;
    for (int i = 0; i < std::min(NumProfesores, MaxProfesores); ++i) {
        RegEntidad& r = ListaProfesores[i];
        if (r.id >= MaxProfesores) continue;
        LineaProf[i] = i + 1;
        for (char& c : r.DEPART)
            if (c == '"' || c == '\'') c = ' ';
        if (r.marco != 0 && r.marco != 1) r.marco = 0;
    }
}

void EscribirTablaProf(TablaDatos& tabla) {
    // Runs before the loop, which reads the records as const and writes them just as they stand.
    AjustarProfesores();
    {
        enum { N, ID, NOMBRE, ABREV, MAXHDIA, MINHDIA, DEPART, EMAIL, BANDAH, PREF, CUAD };
        EscrituraMasiva e(
            tabla, {"N", "ID", "NOMBRE", "ABREV", "MAXHDIA", "MINHDIA", "DEPART", "EMAIL", "BANDAH", "PREF", "CUAD"});
        for (int i = 0; i < std::min(NumProfesores, MaxProfesores) && e.Valida(); ++i) {
            const RegEntidad& r = ListaProfesores[i];
            if (r.id >= MaxProfesores) continue;
            // Teachers, groups and rooms write the N kept in the record instead of counting the
            // rows, so the numbering last read or given survives the rewrite.
            e.Entero(N, r.N);
            e.Entero(ID, i);
            e.Texto(NOMBRE, r.NOMBRE);
            e.Texto(ABREV, r.ABREV);
            e.Entero(MAXHDIA, r.MAXHDIA);
            e.Entero(MINHDIA, r.MINHDIA);
            e.Texto(DEPART, r.DEPART);
            e.Texto(EMAIL, r.EMAIL);
            // For teachers the frame is stored as text, \"1\" or a blank; groups store the number
            // itself.
            e.Texto(BANDAH, r.marco == 1 ? "1" : " ");
            e.Texto(PREF, TextoCondicion(r.condicion));
            e.Texto(CUAD, TextoCuadro(r.CUAD));
            e.Fila();
        }
        // Added after the numbered teachers, only while undetermined teachers are in use. Its ID
        // is VARIOS, so RecorrerFilas passes over it and no teacher record comes of it.
        if (usarProfIndet) AnadirFilaIndeterminada(e, N, ID, ABREV, NOMBRE, "***Asig. con Prof. indeterminado***");
    }
}

void LeerFilaProf(TablaDatos& tabla, int id) {
    if (id < 0 || id >= MaxProfesores || !ListaProfesores) return;
    RegEntidad& r = ListaProfesores[id];
    // The record is filled field by field instead of being replaced by a fresh one, because it
    // owns the pointer to its occupancy layers; assigning an empty record would lose them.
    AsegurarOcupacion(r, NumMarcos);
    r.N = static_cast<int>(EnteroCampo(tabla.BuscarCampo("N")));
    CopiarCampo(tabla.BuscarCampo("NOMBRE"), r.NOMBRE);
    CopiarCampo(tabla.BuscarCampo("ABREV"), r.ABREV);
    r.MAXHDIA = static_cast<int>(EnteroCampo(tabla.BuscarCampo("MAXHDIA")));
    r.MINHDIA = static_cast<int>(EnteroCampo(tabla.BuscarCampo("MINHDIA")));
    CopiarCampo(tabla.BuscarCampo("DEPART"), r.DEPART);
    CopiarCampo(tabla.BuscarCampo("EMAIL"), r.EMAIL);
    const std::string bandah = TextoCampo(tabla.BuscarCampo("BANDAH"));
    // Text other than \"0\" or \"1\" gives -1, and so does the blank that the writer stores for
    // frame 0. A teacher with frame 0 therefore comes back as -1 and is set to 0 again by
    // AjustarProfesores at the next write.
    r.marco = bandah == "0" ? 0 : bandah == "1" ? 1 : -1;
    LeerCondicion(tabla, r.condicion);
    LeerCuadroEntidad(tabla, r);
    r.id = id;
    SubirCuenta(NumProfesores, id);
}

void LeerTablaProf(TablaDatos& tabla) {
    if (!ListaProfesores) return;
    {
        LecturaTabla lectura(tabla);
        // Called while NumProfesores still holds the old count; after the next line that figure is
        // gone. Groups and rooms keep the same order.
        AnotarCuentasModelo();
        NumProfesores = 0;
        RecorrerFilas(tabla, MaxProfesores, [&](int id, int lugar) {
            LeerFilaProf(tabla, id);
            // LeerFilaProf leaves the line number alone, so a single row read by itself keeps the
            // place that the last full reading gave it.
            LineaProf[id] = lugar;
        });
    }
    ComprobarRecursos("Prof", -1);
}

// ---------------------------------------------------------------------------
// Grup

void EscribirTablaGrup(TablaDatos& tabla) {
    {
        enum { N, ID, ABREV, TURNO, NIVEL, CURSO, GRUPO, TUTOR, MAXALUM, DESCRIP, BANDAH, PREF, CUAD };
        EscrituraMasiva e(tabla, {"N", "ID", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "TUTOR", "MAXALUM", "DESCRIP",
                                  "BANDAH", "PREF", "CUAD"});
        // A group's frame, its condition and its grid all come from the same record, the grid only
        // up to the cells in use, so nDias and nHoras must match the layout of the grids when this
        // runs.
        for (int i = 0; i < std::min(NumGrupos, MaxGrupos) && e.Valida(); ++i) {
            const RegEntidad& r = ListaGrupos[i];
            if (r.id >= MaxGrupos) continue;
            LineaGrup[i] = i + 1;
            e.Entero(N, r.N);
            e.Entero(ID, i);
            e.Texto(ABREV, r.ABREV);
            e.Texto(TURNO, r.TURNO);
            e.Texto(NIVEL, r.NIVEL);
            e.Texto(CURSO, r.CURSO);
            e.Texto(GRUPO, r.GRUPO);
            e.Texto(TUTOR, r.TUTOR);
            e.Entero(MAXALUM, r.MAXALUM);
            e.Texto(DESCRIP, r.DESCRIP);
            e.Entero(BANDAH, r.marco);
            e.Texto(PREF, TextoCondicion(r.condicion));
            e.Texto(CUAD, TextoCuadro(r.CUAD));
            e.Fila();
        }
    }
}

void LeerFilaGrup(TablaDatos& tabla, int id) {
    if (id < 0 || id >= MaxGrupos || !ListaGrupos) return;
    RegEntidad& r = ListaGrupos[id];
    AsegurarOcupacion(r, NumMarcos);
    r.N = static_cast<int>(EnteroCampo(tabla.BuscarCampo("N")));
    // Groups have no NOMBRE among their columns, so this field of the shared entity record is
    // blanked instead of keeping older content.
    std::memset(r.NOMBRE, 0, 41);
    CopiarCampo(tabla.BuscarCampo("ABREV"), r.ABREV);
    CopiarCampo(tabla.BuscarCampo("TURNO"), r.TURNO);
    CopiarCampo(tabla.BuscarCampo("NIVEL"), r.NIVEL);
    CopiarCampo(tabla.BuscarCampo("CURSO"), r.CURSO);
    CopiarCampo(tabla.BuscarCampo("GRUPO"), r.GRUPO);
    CopiarCampo(tabla.BuscarCampo("TUTOR"), r.TUTOR);
    r.MAXALUM = static_cast<int>(EnteroCampo(tabla.BuscarCampo("MAXALUM")));
    CopiarCampo(tabla.BuscarCampo("DESCRIP"), r.DESCRIP);
    // The frame indexes the group's occupancy layers: only 0 and 1 exist.
    r.marco = EnteroCampo(tabla.BuscarCampo("BANDAH")) == 1 ? 1 : 0;
    LeerCondicion(tabla, r.condicion);
    LeerCuadroEntidad(tabla, r);
    r.id = id;
    SubirCuenta(NumGrupos, id);
}

void LeerTablaGrup(TablaDatos& tabla) {
    if (!ListaGrupos) return;
    {
        LecturaTabla lectura(tabla);
        // Unlike the other readers, an empty table changes nothing: the groups in memory and their
        // count stay, and the check at the end is not run. The return still lets `lectura` put
        // back the filter and the controls.
        if (tabla.NumRegistros() == 0) return;
        AnotarCuentasModelo();
        NumGrupos = 0;
        RecorrerFilas(tabla, MaxGrupos, [&](int id, int lugar) {
            LeerFilaGrup(tabla, id);
            LineaGrup[id] = lugar;
        });
    }
    ComprobarRecursos("Grup", -1);
}

// ---------------------------------------------------------------------------
// Aula

void EscribirTablaAula(TablaDatos& tabla) {
    {
        enum { N, ID, ABREV, NOMBRE, EDIFICIO, MAXALUM, PREF, CUAD };
        EscrituraMasiva e(tabla, {"N", "ID", "ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD"});
        for (int i = 0; i < std::min(NumAulas, MaxAulas) && e.Valida(); ++i) {
            const RegEntidad& r = ListaAulas[i];
            if (r.id >= MaxAulas) continue;
            LineaAula[i] = i + 1;
            e.Entero(N, r.N);
            e.Entero(ID, i);
            e.Texto(ABREV, r.ABREV);
            e.Texto(NOMBRE, r.NOMBRE);
            e.Texto(EDIFICIO, r.EDIFICIO);
            e.Entero(MAXALUM, r.MAXALUM);
            e.Texto(PREF, TextoCondicion(r.condicion));
            e.Texto(CUAD, TextoCuadro(r.CUAD));
            e.Fila();
        }
        // The \"*\" room is needed in two cases, undetermined rooms and alternative rooms; either
        // one adds it.
        if (usarAulaIndet || usarAulasAlter)
            AnadirFilaIndeterminada(e, N, ID, ABREV, NOMBRE, "***Asig. con Aula indeterminada***");
    }
}

void LeerFilaAula(TablaDatos& tabla, int id) {
    if (id < 0 || id >= MaxAulas || !ListaAulas) return;
    RegEntidad& r = ListaAulas[id];
    // Rooms get CapasAula layers, where teachers and groups get NumMarcos. The number counts only
    // at the first allocation.
    AsegurarOcupacion(r, CapasAula);
    r.N = static_cast<int>(EnteroCampo(tabla.BuscarCampo("N")));
    CopiarCampo(tabla.BuscarCampo("ABREV"), r.ABREV);
    CopiarCampo(tabla.BuscarCampo("NOMBRE"), r.NOMBRE);
    CopiarCampo(tabla.BuscarCampo("EDIFICIO"), r.EDIFICIO);
    r.MAXALUM = static_cast<int>(EnteroCampo(tabla.BuscarCampo("MAXALUM")));
    LeerCondicion(tabla, r.condicion);
    LeerCuadroEntidad(tabla, r);
    r.id = id;
    SubirCuenta(NumAulas, id);
}

void LeerTablaAula(TablaDatos& tabla) {
    if (!ListaAulas) return;
    {
        LecturaTabla lectura(tabla);
        AnotarCuentasModelo();
        NumAulas = 0;
        RecorrerFilas(tabla, MaxAulas, [&](int id, int lugar) {
            LeerFilaAula(tabla, id);
            LineaAula[id] = lugar;
        });
    }
    ComprobarRecursos("Aula", -1);
}

// ---------------------------------------------------------------------------
// AsigProf

void EscribirTablaAsigProf(TablaDatos& tabla) {
    {
        // Columns are bound by position. Five fixed ones come first, then a teacher and a group
        // count for each k: k = 0 uses 5 and 6, and k = 9 uses 23 and 24. A column inserted in the
        // list moves every position after it.
        EscrituraMasiva e(tabla, {"N",    "ID",   "ASIG", "NIVEL", "CURSO", "PR1",  "NGR1", "PR2",  "NGR2",
                                  "PR3",  "NGR3", "PR4",  "NGR4",  "PR5",   "NGR5", "PR6",  "NGR6", "PR7",
                                  "NGR7", "PR8",  "NGR8", "PR9",   "NGR9",  "PR10", "NGR10"});
        int n = 0;
        for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf) && e.Valida(); ++i) {
            const RegAsigProf& r = ListaAsigProf[i];
            if (r.id >= MaxAsigProf) continue;
            LineaAsigProf[i] = i + 1;
            e.Entero(0, ++n);
            e.Entero(1, i);
            e.Texto(2, r.ASIG);
            e.Texto(3, r.NIVEL);
            e.Texto(4, r.CURSO);
            for (int k = 0; k < 10; ++k) {
                e.Texto(5 + 2 * k, r.PR[k]);
                // A count of 0 is written as empty text; EnteroCampo is what turns the column back
                // into a number when it is read.
                e.Texto(6 + 2 * k, r.NGR[k] ? std::to_string(r.NGR[k]) : std::string());
            }
            e.Fila();
        }
    }
}

// ---------------------------------------------------------------------------
// AsigDepart

void EscribirTablaAsigDepart(TablaDatos& tabla) {
    {
        // Fourteen fixed columns, positions 0 to 13, are followed by triples of teacher, group
        // count and group text: k = 0 uses 14 to 16 and k = 9 uses 41 to 43. List and positions
        // must be changed together.
        EscrituraMasiva e(tabla,
                          {"N",    "ID",      "DEPART", "MARCA",  "ASIG",      "NIVEL", "CURSO", "NHORAS", "SESI",
                           "TIPO", "NGRUPOS", "THORAS", "GRUPOS", "PROFINDET", "PR1",   "NGR1",  "GR1",    "PR2",
                           "NGR2", "GR2",     "PR3",    "NGR3",   "GR3",       "PR4",   "NGR4",  "GR4",    "PR5",
                           "NGR5", "GR5",     "PR6",    "NGR6",   "GR6",       "PR7",   "NGR7",  "GR7",    "PR8",
                           "NGR8", "GR8",     "PR9",    "NGR9",   "GR9",       "PR10",  "NGR10", "GR10"});
        int n = 0;
        for (int i = 0; i < std::min(NumAsigDepart, MaxAsigDepart) && e.Valida(); ++i) {
            const RegAsigDepart& r = ListaAsigDepart[i];
            if (r.id < 0 || r.id >= MaxAsigDepart) continue;
            e.Entero(0, ++n);
            e.Entero(1, r.id);
            e.Texto(2, r.DEPART);
            e.Entero(3, r.MARCA ? 1 : 0);
            e.Texto(4, r.ASIG);
            e.Texto(5, r.NIVEL);
            e.Texto(6, r.CURSO);
            e.Texto(7, r.NHORAS);
            e.Texto(8, r.SESI);
            // A TIPO of zero means that there is none; it becomes empty text, so that no text
            // holding a zero character is stored. Reading the empty text gives zero again.
            e.Texto(9, r.TIPO ? std::string(1, r.TIPO) : std::string());
            e.Entero(10, r.NGRUPOS);
            e.Entero(11, r.THORAS);
            e.Texto(12, r.GRUPOS);
            e.Entero(13, r.PROFINDET ? 1 : 0);
            for (int k = 0; k < 10; ++k) {
                e.Texto(14 + 3 * k, r.PR[k]);
                e.Entero(15 + 3 * k, r.NGR[k]);
                e.Texto(16 + 3 * k, r.GR[k]);
            }
            e.Fila();
        }
    }
}

void EscribirTablaAsigDepart() {
    if (DataMod) EscribirTablaAsigDepart(DataMod->TablaAsigDepart);
}

namespace {

// The references need NINGUNO explicitly, because a plain reset would leave them at 0, which is
// the slot of the first subject name or teacher.
void VaciarAsigProf(RegAsigProf& r) {
    r = RegAsigProf{};
    r.id = NINGUNO;
    r.indNombreAsig = NINGUNO;
    std::fill(std::begin(r.profesores), std::end(r.profesores), NINGUNO);
}

int ProfesorDeAbrev(const char* abrev) {
    // An empty abbreviation is refused at once, or it would match a teacher whose own abbreviation
    // is empty. The comparison is exact, including case, and with duplicates the lowest slot wins.
    // The teachers must already be in the model.
    if (!abrev[0]) return NINGUNO;
    for (int i = 0; i < std::min(NumProfesores, MaxProfesores); ++i)
        if (ListaProfesores[i].id < MaxProfesores && std::strcmp(ListaProfesores[i].ABREV, abrev) == 0) return i;
    return NINGUNO;
}

} // namespace

void LeerFilaAsigProf(TablaDatos& tabla, int id) {
    if (id < 0 || id >= MaxAsigProf || !ListaAsigProf) return;
    RegAsigProf& r = ListaAsigProf[id];
    VaciarAsigProf(r);
    const std::string asig = TextoCampo(tabla.BuscarCampo("ASIG"));
    // The slot was emptied just above, so a row without a real subject leaves it unused and does
    // not raise the count.
    if (asig.empty() || asig == "-" || asig == ".") return;
    LineaAsigProf[id] = static_cast<int>(EnteroCampo(tabla.BuscarCampo("N")));
    CopiarTexto(r.ASIG, asig);
    r.indNombreAsig = BuscaAbrevAsig(r.ASIG, NINGUNO);
    CopiarCampo(tabla.BuscarCampo("NIVEL"), r.NIVEL);
    CopiarCampo(tabla.BuscarCampo("CURSO"), r.CURSO);
    for (int k = 0; k < 10; ++k) {
        const std::string sufijo = std::to_string(k + 1);
        std::string pr = TextoCampo(tabla.BuscarCampo("PR" + sufijo));
        // \"*\" is the abbreviation of the undetermined row of table Prof, not a teacher with a
        // record, so the cell is kept as empty.
        if (pr == "*") pr.clear();
        CopiarTexto(r.PR[k], pr);
        r.profesores[k] = ProfesorDeAbrev(r.PR[k]);
        const std::int64_t ngr = EnteroCampo(tabla.BuscarCampo("NGR" + sufijo));
        // Groups are kept only for a teacher who was found, and are limited to what an unsigned
        // char holds: 300 becomes 255 and -4 becomes 0.
        r.NGR[k] = r.profesores[k] != NINGUNO ? static_cast<unsigned char>(std::clamp<std::int64_t>(ngr, 0, 255)) : 0;
    }
    r.id = id;
    SubirCuenta(NumAsigProf, id);
}

void LeerTablaAsigProf(TablaDatos& tabla) {
    if (!ListaAsigProf) return;
    {
        LecturaTabla lectura(tabla);
        for (int i = 0; i < MaxAsigProf; ++i)
            VaciarAsigProf(ListaAsigProf[i]);
        NumAsigProf = 0;
        RecorrerFilas(tabla, MaxAsigProf, [&](int id, int) { LeerFilaAsigProf(tabla, id); });
    }
    ComprobarAsigProfes();
}

// ---------------------------------------------------------------------------
// AsigDepart, read

int NumFilaAsigDepart[MaxAsigDepart];

void VaciarAsigDepart(RegAsigDepart& r) {
    // Clearing by bytes requires the record to stay plain data; a member with a constructor, such
    // as std::string, would be broken by it. The references are then set to NINGUNO, as 0 is a
    // valid slot.
    std::memset(&r, 0, sizeof r);
    r.id = r.indNombreAsig = NINGUNO;
    std::fill(std::begin(r.profesores), std::end(r.profesores), NINGUNO);
}

void LeerFilaAsigDepart(TablaDatos& tabla, int id) {
    if (id < 0 || id >= MaxAsigDepart || !ListaAsigDepart) return;
    // The subject is tested before the slot is touched, so a placeholder row leaves the record as
    // it stood, whereas LeerFilaAsigProf empties the slot first.
    const std::string asig = TextoCampo(tabla.BuscarCampo("ASIG"));
    // The placeholder of a new row does not reach the model until a subject is typed.
    if (asig.empty() || asig == "-" || asig == ".") return;
    RegAsigDepart& r = ListaAsigDepart[id];
    VaciarAsigDepart(r);
    r.id = id;
    // Limited to 0 through 1073741824 while still 64 bits wide, so the conversion to int cannot
    // change the value.
    NumFilaAsigDepart[id] = static_cast<int>(std::clamp<std::int64_t>(EnteroCampo(tabla.BuscarCampo("N")), 0, 1 << 30));
    r.MARCA = EnteroCampo(tabla.BuscarCampo("MARCA")) == 1;
    CopiarCampo(tabla.BuscarCampo("DEPART"), r.DEPART);
    CopiarTexto(r.ASIG, asig);
    r.indNombreAsig = BuscaAbrevAsig(r.ASIG, NINGUNO);
    CopiarCampo(tabla.BuscarCampo("NIVEL"), r.NIVEL);
    CopiarCampo(tabla.BuscarCampo("CURSO"), r.CURSO);
    CopiarCampo(tabla.BuscarCampo("NHORAS"), r.NHORAS);
    CopiarCampo(tabla.BuscarCampo("SESI"), r.SESI);
    // Only the first character counts. Empty text gives its terminating zero, the value that the
    // writer stores as empty again.
    r.TIPO = TextoCampo(tabla.BuscarCampo("TIPO")).c_str()[0];
    r.NGRUPOS = static_cast<int>(std::clamp<std::int64_t>(EnteroCampo(tabla.BuscarCampo("NGRUPOS")), -32768, 32767));
    // THORAS may hold halves (the tab's totals write them); the model keeps whole hours.
    const CampoDatos* thoras = tabla.BuscarCampo("THORAS");
    const double horas = thoras ? thoras->Real() : 0.0;
    // Truncates towards zero: 7.5 becomes 7 and -7.5 becomes -7. Infinity and not-a-number become
    // 0, and the rest is limited to a million either way, because converting a value outside the
    // range of int is undefined.
    r.THORAS = std::isfinite(horas) ? static_cast<int>(std::clamp(std::trunc(horas), -1e6, 1e6)) : 0;
    CopiarCampo(tabla.BuscarCampo("GRUPOS"), r.GRUPOS);
    r.PROFINDET = EnteroCampo(tabla.BuscarCampo("PROFINDET")) == 1;
    for (int k = 0; k < 10; ++k) {
        const std::string sufijo = std::to_string(k + 1);
        CopiarCampo(tabla.BuscarCampo("PR" + sufijo), r.PR[k]);
        r.profesores[k] = ProfesorDeAbrev(r.PR[k]);
        // A text that names no teacher keeps its text, but no groups.
        if (r.profesores[k] == NINGUNO) continue;
        r.NGR[k] =
            static_cast<int>(std::clamp<std::int64_t>(EnteroCampo(tabla.BuscarCampo("NGR" + sufijo)), -32768, 32767));
        CopiarCampo(tabla.BuscarCampo("GR" + sufijo), r.GR[k]);
    }
    SubirCuenta(NumAsigDepart, id);
}

// No check follows this reading, so `lectura` needs no inner block and lasts to the end. All slots
// are emptied first, since LeerFilaAsigDepart would leave old records in the slots of placeholder
// rows.
void LeerTablaAsigDepart(TablaDatos& tabla) {
    if (!ListaAsigDepart) return;
    LecturaTabla lectura(tabla);
    for (int i = 0; i < MaxAsigDepart; ++i)
        VaciarAsigDepart(ListaAsigDepart[i]);
    NumAsigDepart = 0;
    RecorrerFilas(tabla, MaxAsigDepart, [&](int id, int) { LeerFilaAsigDepart(tabla, id); });
}

void LeerTablaAsigDepart() {
    if (DataMod) LeerTablaAsigDepart(DataMod->TablaAsigDepart);
}

// ---------------------------------------------------------------------------
// Conex (colours) and NivCur

void EscribirTablaConex(TablaDatos& tabla) {
    if (!ListaConexiones) return;
    {
        enum { ABREV, COLORFONDO, ESTILOFOND, COLORFUENT };
        EscrituraMasiva e(tabla, {"ABREV", "COLORFONDO", "ESTILOFOND", "COLORFUENT"});
        char abrev[12];
        // The upper limit is included, so ListaConexiones must have MaxConexion + 1 records. Only
        // connections that have lines get a row.
        for (int n = 0; n <= MaxConexion && e.Valida(); ++n) {
            RegConexion& c = ListaConexiones[n];
            if (!c.lineas) continue;
            if (c.COLORFONDO >= ColorBlanco) c.COLORFONDO = ColorConexion(n);
            if (c.ESTILOFOND > 7) c.ESTILOFOND = 0;
            if (c.COLORFUENT >= ColorBlanco) c.COLORFUENT = 0;
            // Connection 7 becomes \"007\", so that text order follows numeric order up to 999.
            // Twelve bytes hold the longest 32-bit int, eleven characters with its sign, plus the
            // terminator.
            std::snprintf(abrev, sizeof abrev, "%03d", n);
            e.Texto(ABREV, abrev);
            e.Texto(COLORFONDO, Decimal(c.COLORFONDO));
            e.Texto(ESTILOFOND, Decimal(c.ESTILOFOND));
            e.Texto(COLORFUENT, Decimal(c.COLORFUENT));
            e.Fila();
        }
    }
}

// Rebuilds the list of levels and courses from the groups, in the order of `grupos`. The writer
// lives until the function returns, so the rows are committed only after the walk and the final
// move to the first group.
void ConstruirTablaNivCur(TablaDatos& tabla, TablaDatos& grupos, int modo) {
    enum { N, NIVEL, CURSO };
    EscrituraMasiva e(tabla, {"N", "NIVEL", "CURSO"});
    int n = 0;
    auto anadir = [&](const std::string& nivel, const std::string& curso) {
        e.Entero(N, ++n);
        e.Texto(NIVEL, nivel);
        e.Texto(CURSO, curso);
        e.Fila();
    };
    // An entry with neither level nor course comes first and takes N 1. It does not go through
    // `nuevo`, so a group without level and course can still add another blank row.
    anadir("", "");
    // Level-only texts and level-with-course texts share one list, so a level
    // whose course is empty is listed once.
    std::vector<std::string> listados;
    auto nuevo = [&](const std::string& texto) {
        for (const std::string& l : listados)
            if (IgualesSinMayusculas(l, texto)) return false;
        listados.push_back(texto);
        return true;
    };
    if (!grupos.Abierta()) grupos.Abrir();
    RecorrerTabla(grupos, [&] {
        const std::string nivel = TextoCampo(grupos.BuscarCampo("NIVEL"));
        const std::string curso = TextoCampo(grupos.BuscarCampo("CURSO"));
        // In mode 1 each level is also listed alone, ahead of its courses. Groups ESO 1 and ESO 2
        // give ESO, ESO 1 and ESO 2 in mode 1, and just the last two in other modes. Case is
        // ignored when looking for repeats.
        if (modo == 1 && nuevo(nivel)) anadir(nivel, "");
        if (nuevo(nivel + curso)) anadir(nivel, curso);
    });
    grupos.Primero();
}

// ---------------------------------------------------------------------------
// The data module's tables

namespace {

// Rebuilding a table closes its list component so that it does not follow
// every appended row; it is opened again afterwards.
template <typename F> void ConListaCerrada(TablaDatos* lista, F trabajo) {
    // The state is noted before closing, so a list that was closed already stays closed. Reopening
    // comes after `trabajo`, when its writer has committed, so the list loads the finished rows.
    const bool abierta = lista && lista->Abierta();
    if (abierta) lista->Cerrar();
    trabajo();
    if (abierta) lista->Abrir();
}

template <typename F> void ConListaRefrescada(TablaDatos* lista, F trabajo) {
    if (lista && lista->Abierta()) lista->Refrescar();
    trabajo();
}

} // namespace

// The overloads without a table do nothing while the data module does not exist.
void EscribirTablaNomAsg() {
    if (DataMod) ConListaCerrada(&DataMod->TablaNomAsgList, [] { EscribirTablaNomAsg(DataMod->TablaNomAsg); });
}
void LeerTablaNomAsg() {
    if (DataMod) ConListaRefrescada(&DataMod->TablaNomAsgList, [] { LeerTablaNomAsg(DataMod->TablaNomAsg); });
}
void LeerFilaNomAsg(int id) {
    if (DataMod) LeerFilaNomAsg(DataMod->TablaNomAsg, id);
}
void EscribirTablaConcierto() {
    if (DataMod) EscribirTablaConcierto(DataMod->TablaConcierto);
}
void LeerTablaConcierto() {
    if (DataMod) LeerTablaConcierto(DataMod->TablaConcierto);
}
void EscribirTablaProf() {
    if (DataMod) ConListaCerrada(&DataMod->TablaProfList, [] { EscribirTablaProf(DataMod->TablaProf); });
}
void LeerTablaProf() {
    if (DataMod) ConListaRefrescada(&DataMod->TablaProfList, [] { LeerTablaProf(DataMod->TablaProf); });
}
void LeerFilaProf(int id) {
    if (DataMod) LeerFilaProf(DataMod->TablaProf, id);
}
void EscribirTablaGrup() {
    if (DataMod) ConListaCerrada(&DataMod->TablaGrupList, [] { EscribirTablaGrup(DataMod->TablaGrup); });
}
void LeerTablaGrup() {
    if (DataMod) ConListaRefrescada(&DataMod->TablaGrupList, [] { LeerTablaGrup(DataMod->TablaGrup); });
}
void LeerFilaGrup(int id) {
    if (DataMod) LeerFilaGrup(DataMod->TablaGrup, id);
}
void EscribirTablaAula() {
    if (DataMod) ConListaCerrada(&DataMod->TablaAulaList, [] { EscribirTablaAula(DataMod->TablaAula); });
}
void LeerTablaAula() {
    if (DataMod) ConListaRefrescada(&DataMod->TablaAulaList, [] { LeerTablaAula(DataMod->TablaAula); });
}
void LeerFilaAula(int id) {
    if (DataMod) LeerFilaAula(DataMod->TablaAula, id);
}
void EscribirTablaAsigProf() {
    if (DataMod) EscribirTablaAsigProf(DataMod->TablaAsigProf);
}
void LeerTablaAsigProf() {
    if (DataMod) LeerTablaAsigProf(DataMod->TablaAsigProf);
}
void LeerFilaAsigProf(int id) {
    if (DataMod) LeerFilaAsigProf(DataMod->TablaAsigProf, id);
}
void EscribirTablaConex() {
    if (DataMod) EscribirTablaConex(DataMod->TablaConex);
}
void ConstruirTablaNivCur(int modo) {
    if (!DataMod) return;
    if (!DataMod->TablaGrupList.Abierta()) DataMod->TablaGrupList.Abrir();
    ConstruirTablaNivCur(DataMod->TablaNivCur, DataMod->TablaGrupList, modo);
}

// ---------------------------------------------------------------------------
// The whole rewrite

namespace {

// Every teacher's department, trimmed and "-" when empty, gets a row of Depart.
void CompletarDepartamentos(TablaDatos& depart) {
    if (!depart.Abierta() && !depart.Abrir()) return;
    for (int i = 0; i < std::min(NumProfesores, MaxProfesores); ++i) {
        RegEntidad& p = ListaProfesores[i];
        if (p.id == NINGUNO) continue;
        std::string dep = Recortado(p.DEPART);
        if (dep.empty()) dep = "-";
        // The tidied name goes back into the record, and that same text is then searched for and
        // inserted. A department of \" Lengua \" becomes \"Lengua\" in both places, and teachers
        // who share it add a single row.
        CopiarTexto(p.DEPART, dep);
        if (!depart.Localizar("DEP", p.DEPART) && depart.Anadir()) {
            depart.Campo("DEP").PonerTexto(p.DEPART);
            depart.Grabar();
        }
    }
    // Reached with no rows when there are no teachers either; the \"-\" row keeps the table from
    // being empty.
    if (depart.NumRegistros() == 0 && depart.Anadir()) {
        depart.Campo("DEP").PonerTexto("-");
        depart.Grabar();
    }
    depart.Cerrar();
}

// The departments of the teachers and of the department lines that Depart
// lacks (fresh working databases start without any), without touching the
// teachers' records; "-" when it would stay empty.
void AnotarDepartamentosModelo(TablaDatos& depart) {
    if (!depart.Abierta() && !depart.Abrir()) return;
    // Empty and already listed names are passed over, so the same name may be noted many times.
    // When adding, setting or posting fails, Cancelar drops the half-made row so that the next
    // name starts clean.
    auto anotar = [&](const std::string& dep) {
        if (dep.empty() || depart.Localizar("DEP", dep)) return;
        if (!(depart.Anadir() && depart.Campo("DEP").PonerTexto(dep) && depart.Grabar())) depart.Cancelar();
    };
    for (int i = 0; ListaProfesores && i < std::min(NumProfesores, MaxProfesores); ++i)
        if (ListaProfesores[i].id == i) anotar(Recortado(ListaProfesores[i].DEPART));
    for (int i = 0; ListaAsigDepart && i < std::min(NumAsigDepart, MaxAsigDepart); ++i)
        if (ListaAsigDepart[i].id == i) anotar(Recortado(ListaAsigDepart[i].DEPART));
    if (depart.NumRegistros() == 0) anotar("-");
}

} // namespace

// Mode 0 writes the model to the tables, mode 2 does nothing and succeeds, and any other mode
// reads the tables into the model. False means that there is no data module or that a table is
// missing or did not open; what was done before that point, such as closing table Asig, stays
// done.
bool ReescribirTablasEntidades(int modo) {
    if (modo == 2) return true;
    if (!DataMod) return false;
    TDataMod& dm = *DataMod;
    // Bulk load, walking and synchronising all start switched off, whatever an earlier operation
    // left set.
    dm.CargaMasiva = dm.Recorriendo = dm.Sincronizando = 0;
    for (TablaDatos* t : {&dm.TablaAsigProf, &dm.TablaConex, &dm.TablaDepart, &dm.TablaConcierto})
        if (!t->Abierta() && !t->Abrir()) return false;
    // The lines' filter goes off; a closed table is not loaded for that.
    if (!dm.TablaAsig.Abierta() && !dm.FDConnection.ExisteTabla(dm.TablaAsig.Nombre())) return false;
    dm.TablaAsig.FijarFiltrado(false);
    dm.TablaAsig.Cerrar();

    if (modo == 0) {
        // One commit for the whole rewrite instead of one per table.
        TransaccionSQLite todo(dm.FDConnection);
        // Each writer works from the model alone, except that it may first tidy the records it
        // writes, so a later step sees the tidied values.
        EscribirTablaNomAsg();
        EscribirTablaProf();
        EscribirTablaGrup();
        EscribirTablaAula();
        EscribirTablaConex();
        EscribirTablaAsig();
        EscribirTablaAsigProf();
        EscribirTablaAsigDepart();
        // Comes after EscribirTablaProf, which has already replaced the quotes in the teachers'
        // departments, and so notes the names as table Prof now holds them.
        AnotarDepartamentosModelo(dm.TablaDepart);
        EscribirTablaConcierto();
        todo.Confirmar();
    } else {
        // All ten tables must open before the first one is read, so a table that does not open is
        // found while the model's lists are still untouched.
        for (TablaDatos* t : {&dm.TablaNomAsg, &dm.TablaNomAsgList, &dm.TablaProf, &dm.TablaProfList, &dm.TablaGrup,
                              &dm.TablaGrupList, &dm.TablaAula, &dm.TablaAulaList, &dm.TablaAsig, &dm.TablaAsigEstruct})
            if (!t->Abierta() && !t->Abrir()) return false;
        // The checks the readers run wait until everything is read.
        ComprobacionActiva = 0;
        // Names, concerts, teachers, groups and rooms are all loaded ahead of the subject lines,
        // so the lines are read with those lists already filled.
        LeerTablaNomAsg();
        LeerTablaConcierto();
        LeerTablaProf();
        // Needs the teachers just read, whose departments it both tidies and lists.
        CompletarDepartamentos(dm.TablaDepart);
        LeerTablaGrup();
        LeerTablaAula();
        LeerTablaAsig();
        // Subject names again, now that the lines say which are activities.
        LeerTablaNomAsg();
        // The names list was emptied and refilled by the call above, so the lines are read once
        // more against the new list.
        LeerTablaAsig();
        // The window that imported the tables shows them resolved.
        ActualizarTablasDerivadas();
        // Comes last, so that table Asig receives the lines as the readings and the derived tables
        // have left them.
        EscribirTablaAsig();
    }
    LimpiarErrores();
    ComprobacionActiva = 1;
    return true;
}
