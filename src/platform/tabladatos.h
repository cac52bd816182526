#pragma once
// The dataset layer: tables of an SQLite file read through a cursor, with
// fields, filters, an index order, bookmarks and the events that row rules
// and windows hook into.
//
// How to use it
//   ConexionSQLite con(ruta);               // one per file; FijarRuta re-points it
//   TablaDatos t(con, "Prof", "ABREV");      // table by name, index fields
//   if (!t.Abrir()) Mensaje(t.UltimoError(), "Error", MB_OK | MB_ICONSTOP);
//   for (t.Primero(); !t.Fin(); t.Siguiente()) use(t.Campo("ABREV").Texto());
//   t.Anadir(); t.Campo("N").PonerEntero(5); t.Grabar();   // written at once
//   t.Editar(); t.Campo("NOMBRE").PonerTexto("Jos\xe9"); t.Grabar();
//
// Text is Latin-1 (the model's text) at every accessor named Texto; the
// ...Utf8 variants give SQLite's own text for the user interface. Every
// operation that can fail returns false and leaves UltimoError() (Latin-1,
// ready for a message box) or Abortada() (a handler refused with the silent
// abort); nothing throws out of the layer and a failed operation leaves the
// table in the state it had before it (a refused post stays in edit state).
//
// The usual dataset vocabulary and its names here:
//   Open/Close/Active          Abrir / Cerrar / Abierta
//   Refresh                    Refrescar
//   IndexFieldNames            FijarIndice("F1;F2:D") / Indice()   (":D" descending, ":N" ignoring case)
//   Filter + Filtered          FijarFiltro(FiltroDatos) / FijarFiltrado(bool)   (structured, see filtrodatos.h)
//   First/Last/Next/Prior      Primero / Ultimo / Siguiente / Anterior
//   MoveBy, RecNo, RecordCount Desplazar / NumFila, IrAFila / NumRegistros
//   Bof, Eof, IsEmpty          Inicio / Fin / Vacia
//   GetBookmark/GotoBookmark   MarcadorActual / IrAMarcador, MarcadorValido, OrdenarMarcadores
//   Locate, FindKey            Localizar (one field) or LocalizarCampos / BuscarClave
//   Edit/Insert/Append         Editar / Insertar (before the current row) / Anadir
//   Post/Cancel/Delete         Grabar / Cancelar / Borrar
//   State, Modified            Estado / Modificada
//   FieldByName, Fields[i]     Campo("NOMBRE") (case-insensitive) / Campo(i); FindField: BuscarCampo
//   AsString/AsInteger/AsFloat Texto / Entero / Real / Blob, and PonerTexto / PonerEntero / ...
//   DisplayLabel/Visible/DisplayWidth  Etiqueta / Visible / Ancho (and Fijar...)
//   OnNewRecord, BeforePost, AfterPost, BeforeDelete, AfterDelete, AfterScroll
//                              AlNuevoRegistro, AntesDeGrabar, DespuesDeGrabar, AntesDeBorrar,
//                              DespuesDeBorrar, DespuesDeMover (members; one handler each)
//   DataSource.OnDataChange    ObservarCambios(f): f(campo) on a field change, f(nullptr) otherwise
//   Abort (in a handler)       throw AbortoSilencioso{} (or AbortarEnSilencio())
//   DisableControls/Enable...  DesactivarControles / ActivarControles (nested counter)
//   "DELETE FROM " + table     Vaciar() (ConexionSQLite::VaciarTabla for a table not open)
//   Tag                        Tag / FijarTag
//
// Behaviour worth knowing:
//   - Each TablaDatos keeps its own copy of the rows; other cursors on the same
//     table see its posts after their Refrescar(). Posts, deletes and
//     emptying are written at once (inside a transaction when one is open).
//   - Moving the cursor (and Refrescar, index or filter changes, Cerrar)
//     posts a modified row being edited, or cancels an unmodified one; when
//     the post fails the move does not happen.
//   - Insertar/Anadir run AlNuevoRegistro; the row counts as unmodified
//     afterwards, so moving away from it untouched drops it (the way a rule
//     drops a new row is to call Primero()). Editar on an empty table inserts.
//   - A posted row takes its place in the index order and stays current; a
//     row that no longer passes the filter leaves the view.
//   - A field name the table lacks gives an inert field: it reads empty and
//     refuses writes with an error (BuscarCampo returns null instead).
//   - Handlers and observers may move the cursor or post; they run after the
//     layer's own state is consistent. DesactivarControles holds observers
//     (not the events); the last ActivarControles sends one Conjunto notice.
// A TablaDatos is used by one thread at a time.

#include "platform/conexion.h"
#include "platform/filtrodatos.h"
#include "platform/valordatos.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Thrown by an event handler to refuse the operation without any message.
struct AbortoSilencioso {};
[[noreturn]] inline void AbortarEnSilencio() {
    throw AbortoSilencioso{};
}

enum class EstadoTabla { Cerrada, Navegacion, Edicion, Insercion };
enum class TipoCampo { Entero, Real, Texto, Blob };

// What observers are told. Campo: a field of the current row changed (campo
// set). Movimiento: the cursor moved. Estado: the current row went into edit.
// Conjunto: rows, order or filter changed (open, close, post, cancel, delete,
// refresh...), so anything shown may differ.
struct AvisoDatos {
    enum class Tipo { Campo, Movimiento, Estado, Conjunto };
    Tipo tipo;
    const class CampoDatos* campo = nullptr;
};

using Marcador = std::int64_t;
constexpr Marcador MarcadorNulo = INT64_MIN;

class TablaDatos;

// Options of TablaDatos::Localizar.
struct OpcionesBusqueda {
    bool sinMayusculas = false;
    bool parcial = false;     // the field begins with the text
    bool desdeActual = false; // search after the current row
};

class CampoDatos {
public:
    const std::string& Nombre() const { return nombre_; }
    // Position among the table's fields, from 0; -1 for a field the table lacks.
    int Posicion() const { return columna_; }
    bool Existe() const { return columna_ >= 0; }
    TipoCampo Tipo() const { return tipo_; }
    // Declared width ("TEXT(10)" gives 10); 0 when the declaration has none.
    int Tamano() const { return tamano_; }
    const std::string& TipoDeclarado() const { return tipoDeclarado_; }

    // Display: label (Latin-1, "~" may start a second title line), visibility, width in characters.
    const std::string& Etiqueta() const { return etiqueta_; }
    void FijarEtiqueta(std::string etiqueta) { etiqueta_ = std::move(etiqueta); }
    bool Visible() const { return visible_; }
    void FijarVisible(bool v) { visible_ = v; }
    int Ancho() const { return ancho_; }
    void FijarAncho(int a) { ancho_ = a; }

    // The value in the current row (the edit buffer while editing or inserting).
    ValorDatos Valor() const;
    bool EsNulo() const { return Valor().EsNulo(); }
    std::string Texto() const { return Valor().Texto(); }
    std::string TextoUtf8() const { return Valor().TextoUtf8(); }
    std::int64_t Entero() const { return Valor().Entero(); }
    double Real() const { return Valor().Real(); }
    std::string Blob() const { return Valor().bytes; }

    // Writing needs edit or insert state; false (with the table's error) otherwise.
    // On numeric fields a numeric text is stored as a number and "" as NULL.
    bool PonerValor(ValorDatos v);
    bool PonerTexto(std::string_view latin1);
    bool PonerTextoUtf8(std::string_view utf8);
    bool PonerEntero(std::int64_t v) { return PonerValor(ValorDatos::DeEntero(v)); }
    bool PonerReal(double v) { return PonerValor(ValorDatos::DeReal(v)); }
    bool PonerBlob(std::string_view datos) { return PonerValor(ValorDatos::DeBlob(datos)); }
    bool PonerBlob(const void* datos, std::size_t n) {
        return PonerBlob(std::string_view(static_cast<const char*>(datos), n));
    }
    bool PonerNulo() { return PonerValor(ValorDatos{}); }

private:
    friend class TablaDatos;
    CampoDatos(TablaDatos* t, std::string nombre) : tabla_(t), nombre_(nombre), etiqueta_(std::move(nombre)) {}
    TablaDatos* tabla_;
    std::string nombre_;
    int columna_ = -1;
    TipoCampo tipo_ = TipoCampo::Texto;
    int tamano_ = 0;
    std::string tipoDeclarado_;
    std::string etiqueta_;
    bool visible_ = true;
    int ancho_ = 10;
    bool sinMayusculas_ = false;
};

class TablaDatos {
public:
    TablaDatos(ConexionSQLite& conexion, std::string nombre, std::string indice = {});
    ~TablaDatos();
    TablaDatos(const TablaDatos&) = delete;
    TablaDatos& operator=(const TablaDatos&) = delete;

    // Changing the connection or the table closes the table.
    void FijarConexion(ConexionSQLite& conexion);
    ConexionSQLite* Conexion() const { return con_; }
    void FijarNombre(std::string nombre);
    // The name as given until the table is opened, then the table's own spelling.
    const std::string& Nombre() const { return nombre_; }
    // Fixed fields: the table then exposes exactly these columns, in this
    // order; their fields exist (for labels and widths) before opening.
    void FijarCamposFijos(const std::vector<std::string>& nombres);
    int Tag() const { return tag_; }
    void FijarTag(int t) { tag_ = t; }

    // Opens the connection when needed, then the table. Fails for a table or
    // an index or filter field that does not exist.
    bool Abrir();
    void Cerrar();
    bool Abierta() const { return estado_ != EstadoTabla::Cerrada; }
    // Reads the rows again, keeping the current row when it still exists.
    bool Refrescar();
    const std::string& UltimoError() const { return error_; }
    bool Abortada() const { return abortada_; }

    // Index order: field names separated by ";", each optionally followed by
    // ":D" (descending) and/or ":N" (ignoring case); "" is the stored order.
    bool FijarIndice(std::string_view campos);
    const std::string& Indice() const { return indice_; }

    // The filter applies while filtering is on (both may be set in any order).
    bool FijarFiltro(FiltroDatos filtro);
    const FiltroDatos& Filtro() const { return filtro_; }
    bool FijarFiltrado(bool filtrado);
    bool Filtrado() const { return filtrado_; }

    // Cursor. Siguiente/Anterior return whether the cursor moved; at the end
    // Fin() (at the start Inicio()) becomes true.
    bool Primero();
    bool Ultimo();
    bool Siguiente();
    bool Anterior();
    int Desplazar(int filas);
    bool Inicio() const { return bof_; }
    bool Fin() const { return eof_; }
    bool Vacia() const { return vista_.empty(); }
    // Rows that pass the filter (a row being inserted is not counted yet).
    int NumRegistros() const { return static_cast<int>(vista_.size()); }
    // Position of the current row from 1; 0 on an empty table.
    int NumFila() const;
    bool IrAFila(int numFila);

    // Bookmarks: valid while their row exists, whatever happens to the others.
    Marcador MarcadorActual() const;
    bool MarcadorValido(Marcador m) const;
    bool IrAMarcador(Marcador m);
    // Sorts into the current row order; bookmarks of rows not shown go last.
    void OrdenarMarcadores(std::vector<Marcador>& marcadores) const;

    // Keyed lookup: goes to the first row (in index order; after the current
    // one with desdeActual) whose fields equal the Latin-1 texts. When
    // nothing matches the cursor stays where it was and the result is false.
    bool LocalizarCampos(const std::vector<std::string>& campos, const std::vector<std::string>& valores,
                         OpcionesBusqueda opciones = {});
    bool Localizar(const std::string& campo, const std::string& valor, OpcionesBusqueda opciones = {}) {
        return LocalizarCampos({campo}, {valor}, opciones);
    }
    // The same on the first index fields, with the index's case rule.
    bool BuscarClave(const std::vector<std::string>& valores);

    EstadoTabla Estado() const { return estado_; }
    bool Modificada() const { return modificada_; }
    bool Editar();
    bool Insertar();
    bool Anadir();
    bool Grabar();
    void Cancelar();
    bool Borrar();
    // Deletes every row of the table ("DELETE FROM " and its name), filtered or
    // not; opens the table for it and leaves it open or closed as it was.
    bool Vaciar();

    int NumCampos() const { return static_cast<int>(campos_.size()); }
    CampoDatos& Campo(int i);
    CampoDatos& Campo(std::string_view nombre);
    CampoDatos* BuscarCampo(std::string_view nombre);

    // Rows as a grid shows them: the visible rows with the row being inserted
    // at its place. Filas from 0.
    int NumFilasVista() const;
    int FilaVistaActual() const;
    ValorDatos ValorEn(int fila, int columna) const;
    // The bookmark of a grid row (null for the row being inserted).
    Marcador MarcadorEnFilaVista(int fila) const;
    bool IrAFilaVista(int fila);
    // The texts (UTF-8) of a field in the rows that pass the filter, in index order,
    // read without moving the cursor (a list offered by a dialog leaves the
    // grids on this table where they were). Empty for an unknown field.
    std::vector<std::string> TextosDeCampo(std::string_view campo) const;

    std::function<void(TablaDatos&)> AlNuevoRegistro;
    std::function<void(TablaDatos&)> AntesDeGrabar;
    std::function<void(TablaDatos&)> DespuesDeGrabar;
    std::function<void(TablaDatos&)> AntesDeBorrar;
    std::function<void(TablaDatos&)> DespuesDeBorrar;
    std::function<void(TablaDatos&)> DespuesDeMover;

    // Observers (data sources and grids). They return an id for DejarDeObservar.
    int Observar(std::function<void(const AvisoDatos&)> f);
    int ObservarCambios(std::function<void(const CampoDatos*)> f);
    void DejarDeObservar(int id);
    void DesactivarControles() { ++desactivado_; }
    void ActivarControles();
    bool ControlesDesactivados() const { return desactivado_ > 0; }

    // Reads the rows again without posting (after a rollback or an emptying).
    void Recargar();

private:
    friend class CampoDatos;
    friend class ConexionSQLite;
    struct Fila {
        std::int64_t id = 0;
        std::vector<ValorDatos> v;
    };
    struct Clave {
        int columna;
        bool descendente;
        bool sinMayusculas;
    };

    void Desconectar();
    int ColumnaDe(std::string_view nombre) const;
    bool Activa();
    bool Falla(std::string error);
    void Limpiar();
    bool PrepararCampos(std::string& error);
    bool ResolverIndice(std::string_view texto, std::vector<Clave>& claves, std::string& error) const;
    bool CargarFilas(std::string& error);
    std::unique_ptr<Fila> LeerFila(std::int64_t id);
    bool Menor(const Fila& a, const Fila& b) const;
    bool Pasa(const Fila& f) const;
    void Ordenar();
    void RehacerVista(const Fila* actual);
    std::size_t PosicionEnTodas(const Fila* f) const;
    int PosicionEnVista(const Fila* f) const;
    void ColocarEnTodas(Fila* f);
    int ColocarEnVista(Fila* f);
    bool AsegurarNavegacion();
    bool IrA(const Fila* f);
    enum class Destino { Primero, Ultimo, Relativo };
    bool Mover(Destino destino, int filas);
    bool Empezar(bool anadir);
    bool Escribir(std::int64_t& id);
    SentenciaSQL* Sentencia(const std::string& sql);
    ValorDatos ValorActual(int columna) const;
    bool Asignar(int columna, ValorDatos v);
    bool Disparar(const std::function<void(TablaDatos&)>& evento);
    bool Avisar(AvisoDatos::Tipo tipo, const CampoDatos* campo = nullptr);
    void Movido();

    ConexionSQLite* con_;
    std::string nombre_;
    std::string nombreSql_; // the real name, quoted for SQL
    std::vector<std::string> fijos_;
    std::vector<std::unique_ptr<CampoDatos>> campos_;
    std::vector<std::unique_ptr<CampoDatos>> retirados_; // fields of an earlier open, kept alive for references
    std::unique_ptr<CampoDatos> ausente_;
    int aliasRowid_ = -1;
    std::string indice_;
    std::vector<Clave> claves_;
    FiltroDatos filtro_;
    bool filtrado_ = false;
    int tag_ = 0;

    std::vector<std::unique_ptr<Fila>> todas_; // every row, in index order
    std::vector<Fila*> vista_;                 // those that pass the filter
    int pos_ = -1;                             // cursor in vista_; the insertion place while inserting
    int posAntes_ = -1;                        // where an insertion started from
    bool bof_ = true;
    bool eof_ = true;
    EstadoTabla estado_ = EstadoTabla::Cerrada;
    Fila buffer_;
    std::vector<char> asignados_;
    bool modificada_ = false;
    Fila* editada_ = nullptr;

    std::string error_;
    bool abortada_ = false;
    struct Observador {
        int id;
        std::function<void(const AvisoDatos&)> f;
    };
    std::vector<Observador> observadores_;
    int siguienteId_ = 1;
    int desactivado_ = 0;
    bool pendiente_ = false;
    std::map<std::string, SentenciaSQL> sentencias_;
};
