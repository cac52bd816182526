/*
 * Keeps the rows of one SQLite table in memory as a sorted, filtered set with a cursor and a
 * buffer for the row being edited. todas_ owns the rows, vista_ points to those that pass the
 * filter, both in the order of Menor, and pos_ indexes vista_. Abrir binds fields, order and
 * filter, then loads; Editar or Insertar fills buffer_, Asignar changes it, and Grabar writes the
 * assigned fields, reads the row back and puts it in its place. Moves post a pending edit first,
 * through AsegurarNavegacion. Handlers run through Disparar and observers through Avisar, which
 * turn exceptions into error_ or abortada_.
 */
#include "platform/tabladatos.h"

#include "platform/texto.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

std::string Mayusculas(std::string_view s) {
    return MayusculasLatin1(s);
}

// "TEXT(10)" -> Texto, 10; SQLite's affinity rules decide the kind.
void TipoDeDeclaracion(const std::string& declarado, TipoCampo& tipo, int& tamano) {
    // The first match wins, so "FLOATING POINT" is an integer because it contains "INT". A column
    // without a declared type becomes Texto, not Blob.
    std::string t = Mayusculas(declarado);
    if (t.find("INT") != std::string::npos)
        tipo = TipoCampo::Entero;
    else if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
             t.find("TEXT") != std::string::npos)
        tipo = TipoCampo::Texto;
    else if (t.find("BLOB") != std::string::npos || t.empty())
        tipo = t.empty() ? TipoCampo::Texto : TipoCampo::Blob;
    else if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos ||
             t.find("DOUB") != std::string::npos)
        tipo = TipoCampo::Real;
    else
        tipo = TipoCampo::Real; // NUMERIC affinity: numbers
    // Only the first number in the brackets counts: "VARCHAR(40)" gives 40 and "DECIMAL(10,2)"
    // gives 10. Without a bracket, or with a number outside 1 to 999999, the size stays 0 and
    // PrepararCampos picks a default width.
    tamano = 0;
    auto p = t.find('(');
    if (p != std::string::npos) {
        std::int64_t n = 0;
        auto q = t.find_first_of(",)", p);
        if (q != std::string::npos && EnteroDeTexto(t.substr(p + 1, q - p - 1), n) && n > 0 && n < 1000000)
            tamano = static_cast<int>(n);
    }
}

std::string_view Recortar(std::string_view s) {
    // The cast is needed because isspace is undefined for negative values, which Latin-1 accented
    // letters have where char is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Puts rowid at result column 0, so field c is read from result column c + 1 in CargarFilas and
// LeerFila. Names are held in Latin-1 and SQLite takes its SQL text in UTF-8, hence the conversion
// before quoting.
std::string ListaColumnas(const std::vector<std::unique_ptr<CampoDatos>>& campos) {
    std::string r = "rowid";
    for (const auto& c : campos)
        r += ", " + IdentificadorSQL(Utf8DeLatin1(c->Nombre()));
    return r;
}

} // namespace

// ---- CampoDatos ----

ValorDatos CampoDatos::Valor() const {
    // A field not bound to a column reads as an empty value instead of failing.
    return columna_ >= 0 ? tabla_->ValorActual(columna_) : ValorDatos{};
}

bool CampoDatos::PonerValor(ValorDatos v) {
    if (columna_ < 0) return tabla_->Falla("No existe el campo " + nombre_ + " en la tabla " + tabla_->Nombre());
    // Text given to a numeric field is converted so that it sorts and compares as a number: blank
    // text becomes an empty value, "12" an integer, other numeric text a real. Integers are tried
    // first because a double cannot hold every 64-bit value. Text that is no number is assigned as
    // it is.
    if (v.tipo == TipoValor::Texto && (tipo_ == TipoCampo::Entero || tipo_ == TipoCampo::Real)) {
        std::int64_t e;
        double d;
        if (Recortar(v.bytes).empty())
            v = ValorDatos{};
        else if (EnteroDeTexto(v.bytes, e))
            v = ValorDatos::DeEntero(e);
        else if (RealDeTexto(v.bytes, d))
            v = ValorDatos::DeReal(d);
    }
    return tabla_->Asignar(columna_, std::move(v));
}

bool CampoDatos::PonerTexto(std::string_view latin1) {
    return PonerValor(ValorDatos::DeTexto(latin1));
}
bool CampoDatos::PonerTextoUtf8(std::string_view utf8) {
    return PonerValor(ValorDatos::DeTextoUtf8(utf8));
}

// ---- TablaDatos: set-up ----

TablaDatos::TablaDatos(ConexionSQLite& conexion, std::string nombre, std::string indice)
    : con_(&conexion), nombre_(std::move(nombre)), indice_(std::move(indice)) {
    // One shared field answers for names and numbers that do not exist, so that Campo can return a
    // reference in every case.
    ausente_.reset(new CampoDatos(this, ""));
    con_->Registrar(this);
}

TablaDatos::~TablaDatos() {
    // Handlers may point at objects already gone: a pending row is written without them.
    AlNuevoRegistro = AntesDeGrabar = DespuesDeGrabar = AntesDeBorrar = DespuesDeBorrar = DespuesDeMover = nullptr;
    // Dropped before Cerrar, whose notices would otherwise call observers in the middle of the
    // destruction.
    observadores_.clear();
    Cerrar();
    if (con_) con_->Olvidar(this);
}

void TablaDatos::Desconectar() {
    // Closing comes first, since Cerrar may still have a pending row to write and needs the
    // connection for it. With con_ null, Abrir fails with an error and the destructor skips
    // Olvidar.
    Cerrar();
    con_ = nullptr;
}

void TablaDatos::FijarConexion(ConexionSQLite& conexion) {
    // Closed while the old connection is still in place, so a pending row goes to the database it
    // came from.
    Cerrar();
    if (con_) con_->Olvidar(this);
    con_ = &conexion;
    con_->Registrar(this);
}

void TablaDatos::FijarNombre(std::string nombre) {
    Cerrar();
    nombre_ = std::move(nombre);
}

void TablaDatos::FijarCamposFijos(const std::vector<std::string>& nombres) {
    Cerrar();
    fijos_ = nombres;
    std::vector<std::unique_ptr<CampoDatos>> nuevos;
    // Field objects that match by name are reused, so pointers to them stay good; the -1 holds
    // until PrepararCampos binds them at the next open. A name given twice gets a second object,
    // because the first match has been moved out and left null.
    for (const std::string& n : nombres) {
        auto it = std::find_if(campos_.begin(), campos_.end(),
                               [&](const auto& c) { return c && IgualesSinMayusculas(c->nombre_, n); });
        if (it != campos_.end())
            nuevos.push_back(std::move(*it));
        else
            nuevos.emplace_back(new CampoDatos(this, n));
        nuevos.back()->columna_ = -1;
    }
    // Fields no longer listed are kept in retirados_ instead of deleted, so a pointer a caller
    // still holds does not dangle.
    for (auto& c : campos_)
        if (c) retirados_.push_back(std::move(c));
    campos_ = std::move(nuevos);
}

bool TablaDatos::Falla(std::string error) {
    error_ = std::move(error);
    return false;
}

bool TablaDatos::Activa() {
    // Clears the outcome of the previous operation, so that error_ and abortada_ speak of the
    // current one.
    abortada_ = false;
    error_.clear();
    if (estado_ == EstadoTabla::Cerrada) return Falla("La tabla " + nombre_ + " no est\xe1 abierta");
    return true;
}

bool TablaDatos::PrepararCampos(std::string& error) {
    std::vector<ColumnaSQL> columnas = con_->Columnas(nombre_);
    std::vector<ColumnaSQL> usadas;
    if (fijos_.empty()) {
        usadas = columnas;
    } else {
        // The fixed list sets both the choice and the order of the fields. A missing column fails
        // here, before campos_ is touched, so the earlier field objects stay.
        for (const std::string& f : fijos_) {
            auto it = std::find_if(columnas.begin(), columnas.end(),
                                   [&](const ColumnaSQL& c) { return IgualesSinMayusculas(c.nombre, f); });
            if (it == columnas.end()) {
                error = "No existe el campo " + f + " en la tabla " + nombre_;
                return false;
            }
            usadas.push_back(*it);
        }
    }
    // Keep the field objects of an earlier open (with their labels) by name.
    std::vector<std::unique_ptr<CampoDatos>> nuevos;
    for (const ColumnaSQL& c : usadas) {
        auto it = std::find_if(campos_.begin(), campos_.end(),
                               [&](const auto& p) { return p && IgualesSinMayusculas(p->nombre_, c.nombre); });
        std::unique_ptr<CampoDatos> campo;
        bool nuevo = it == campos_.end();
        if (nuevo)
            campo.reset(new CampoDatos(this, c.nombre));
        else
            campo = std::move(*it);
        // The same number indexes campos_, Fila::v, buffer_.v and asignados_, so these must stay
        // in step.
        campo->columna_ = static_cast<int>(nuevos.size());
        campo->tipoDeclarado_ = c.tipo;
        campo->sinMayusculas_ = c.sinMayusculas;
        TipoDeDeclaracion(c.tipo, campo->tipo_, campo->tamano_);
        // Only a new field gets a width, so one changed earlier survives reopening. A size of 30
        // gives 30, 200 is capped at 60, and no size gives 10.
        if (nuevo) campo->ancho_ = campo->tamano_ > 0 ? std::min(campo->tamano_, 60) : 10;
        nuevos.push_back(std::move(campo));
    }
    for (auto& c : campos_)
        if (c) {
            // Without a column, a retired field reads as empty and refuses values, rather than
            // reaching a column that now belongs to another field.
            c->columna_ = -1;
            retirados_.push_back(std::move(c));
        }
    campos_ = std::move(nuevos);
    // In SQLite a column stands for the rowid when it is the only primary key column and its type
    // is exactly INTEGER; INT or a key of two columns does not count. Escribir needs to know,
    // because changing that column changes the row's id.
    aliasRowid_ = -1;
    int claves = 0;
    for (std::size_t i = 0; i < usadas.size(); ++i)
        if (usadas[i].clave) ++claves;
    for (std::size_t i = 0; i < usadas.size() && claves == 1; ++i)
        if (usadas[i].clave && Mayusculas(usadas[i].tipo) == "INTEGER") aliasRowid_ = static_cast<int>(i);
    return true;
}

bool TablaDatos::ResolverIndice(std::string_view texto, std::vector<Clave>& claves, std::string& error) const {
    claves.clear();
    // An order such as "Nombre:DN;Fecha" means Nombre descending with the sinMayusculas flag, then
    // Fecha ascending. The letters may be in either case, A and spaces change nothing, and other
    // characters are an error. Empty parts are skipped, so an empty text gives no keys and Menor
    // falls back to the rowid.
    std::string_view resto = texto;
    while (!resto.empty()) {
        auto p = resto.find(';');
        std::string_view parte = Recortar(resto.substr(0, p));
        resto = p == std::string_view::npos ? std::string_view() : resto.substr(p + 1);
        if (parte.empty()) continue;
        Clave c{-1, false, false};
        auto dos = parte.find(':');
        std::string nombre(Recortar(parte.substr(0, dos)));
        if (dos != std::string_view::npos) {
            for (char o : parte.substr(dos + 1)) {
                char m = MayusculaLatin1(o);
                if (m == 'D')
                    c.descendente = true;
                else if (m == 'N')
                    c.sinMayusculas = true;
                else if (m != 'A' && m != ' ') {
                    error = "Orden no v\xe1lido: " + std::string(texto);
                    return false;
                }
            }
        }
        for (const auto& campo : campos_)
            if (IgualesSinMayusculas(campo->nombre_, nombre)) {
                // The order text can add the sinMayusculas flag but cannot take away the one the
                // column has.
                c.columna = campo->columna_;
                c.sinMayusculas = c.sinMayusculas || campo->sinMayusculas_;
            }
        if (c.columna < 0) {
            error = "No existe el campo " + nombre + " en la tabla " + nombre_;
            return false;
        }
        claves.push_back(c);
    }
    return true;
}

int TablaDatos::ColumnaDe(std::string_view nombre) const {
    for (const auto& c : campos_)
        if (IgualesSinMayusculas(c->nombre_, nombre)) return c->columna_;
    return -1;
}

// ---- rows ----

bool TablaDatos::Menor(const Fila& a, const Fila& b) const {
    // Equal keys are settled by rowid, ascending even under a descending key. Rowids are unique,
    // so two different rows never tie and the binary searches have one exact place for each row.
    for (const Clave& c : claves_) {
        int r = CompararValores(a.v[c.columna], b.v[c.columna], c.sinMayusculas);
        if (r != 0) return c.descendente ? r > 0 : r < 0;
    }
    return a.id < b.id;
}

bool TablaDatos::Pasa(const Fila& f) const {
    return !filtrado_ || filtro_.Cumple(f.v);
}

void TablaDatos::Ordenar() {
    std::sort(todas_.begin(), todas_.end(), [this](const auto& a, const auto& b) { return Menor(*a, *b); });
}

void TablaDatos::RehacerVista(const Fila* actual) {
    // Pointers are copied in the order of todas_, which must already be sorted, so the view needs
    // no sort of its own. The cursor follows `actual` if that row passes the filter; otherwise it
    // goes to the first row, or to -1 in an empty view.
    vista_.clear();
    vista_.reserve(todas_.size());
    for (const auto& f : todas_)
        if (Pasa(*f)) vista_.push_back(f.get());
    int p = actual ? PosicionEnVista(actual) : -1;
    if (p >= 0)
        pos_ = p;
    else
        pos_ = vista_.empty() ? -1 : 0;
}

std::size_t TablaDatos::PosicionEnTodas(const Fila* f) const {
    // The binary search finds the row only while it sits where its keys say. The plain scan below
    // still finds one that is out of place, and todas_.size() means not found.
    auto it = std::lower_bound(todas_.begin(), todas_.end(), f,
                               [this](const auto& a, const Fila* b) { return Menor(*a, *b); });
    for (auto j = it; j != todas_.end() && !Menor(*f, **j); ++j)
        if (j->get() == f) return static_cast<std::size_t>(j - todas_.begin());
    for (std::size_t i = 0; i < todas_.size(); ++i)
        if (todas_[i].get() == f) return i;
    return todas_.size();
}

int TablaDatos::PosicionEnVista(const Fila* f) const {
    auto it = std::lower_bound(vista_.begin(), vista_.end(), f,
                               [this](const Fila* a, const Fila* b) { return Menor(*a, *b); });
    if (it != vista_.end() && *it == f) return static_cast<int>(it - vista_.begin());
    for (std::size_t i = 0; i < vista_.size(); ++i)
        if (vista_[i] == f) return static_cast<int>(i);
    return -1;
}

void TablaDatos::ColocarEnTodas(Fila* f) {
    // The row's values decide its place, so they must be final before this call. todas_ takes
    // ownership of the row.
    auto it = std::upper_bound(todas_.begin(), todas_.end(), f,
                               [this](const Fila* a, const auto& b) { return Menor(*a, *b); });
    todas_.insert(it, std::unique_ptr<Fila>(f));
}

int TablaDatos::ColocarEnVista(Fila* f) {
    auto it = std::upper_bound(vista_.begin(), vista_.end(), f,
                               [this](const Fila* a, const Fila* b) { return Menor(*a, *b); });
    auto puesto = vista_.insert(it, f);
    return static_cast<int>(puesto - vista_.begin());
}

SentenciaSQL* TablaDatos::Sentencia(const std::string& sql) {
    // Statements are cached by their SQL text, so repeated updates of the same set of fields are
    // prepared once. The cache keeps ownership: a returned pointer must not be used after Limpiar.
    auto it = sentencias_.find(sql);
    if (it == sentencias_.end()) {
        SentenciaSQL s = con_->Preparar(sql);
        if (!s.Valida()) {
            error_ = "Error en la tabla " + nombre_ + ": " + s.Error();
            return nullptr;
        }
        it = sentencias_.emplace(sql, std::move(s)).first;
    }
    it->second.Reiniciar();
    return &it->second;
}

bool TablaDatos::CargarFilas(std::string& error) {
    SentenciaSQL* s = Sentencia("SELECT " + ListaColumnas(campos_) + " FROM " + nombreSql_);
    if (!s) {
        error = error_;
        return false;
    }
    // Rows are gathered aside and replace todas_ only when the whole read has succeeded, so a
    // failed reload leaves the old rows in use. Success destroys the old rows, and the pointers in
    // vista_ and editada_ are then stale until the caller rebuilds them.
    std::vector<std::unique_ptr<Fila>> filas;
    int n = NumCampos();
    while (s->Siguiente()) {
        auto f = std::make_unique<Fila>();
        f->id = s->Entero(0);
        f->v.reserve(n);
        for (int c = 0; c < n; ++c)
            f->v.push_back(s->Valor(c + 1));
        filas.push_back(std::move(f));
    }
    if (s->HuboError()) {
        error = "No se puede leer la tabla " + nombre_ + ": " + s->Error();
        s->Reiniciar();
        return false;
    }
    s->Reiniciar();
    todas_ = std::move(filas);
    Ordenar();
    return true;
}

std::unique_ptr<TablaDatos::Fila> TablaDatos::LeerFila(std::int64_t id) {
    // Grabar reads a row back after writing it, to pick up what SQLite made of it: column
    // defaults, type conversions, changes by triggers. Null covers both a missing row and a failed
    // read.
    SentenciaSQL* s = Sentencia("SELECT " + ListaColumnas(campos_) + " FROM " + nombreSql_ + " WHERE rowid=?1");
    if (!s) return nullptr;
    if (!s->VincularEntero(1, id) || !s->Siguiente()) {
        s->Reiniciar();
        return nullptr;
    }
    auto f = std::make_unique<Fila>();
    f->id = s->Entero(0);
    for (int c = 0; c < NumCampos(); ++c)
        f->v.push_back(s->Valor(c + 1));
    // Only one row was fetched, so the statement has not run to its end; without the reset it
    // would keep SQLite's read transaction open.
    s->Reiniciar();
    return f;
}

// ---- open, close, refresh ----

void TablaDatos::Limpiar() {
    // The fields, order and filter are left alone so that the table can open again with them.
    // estado_ is not touched either: Cerrar sets it itself, and in Abrir it is still Cerrada.
    todas_.clear();
    vista_.clear();
    sentencias_.clear();
    pos_ = -1;
    bof_ = eof_ = true;
    modificada_ = false;
    editada_ = nullptr;
    buffer_ = Fila{};
    asignados_.clear();
}

bool TablaDatos::Abrir() {
    abortada_ = false;
    error_.clear();
    if (Abierta()) return true;
    if (!con_) return Falla("La tabla " + nombre_ + " no tiene conexi\xf3n");
    if (!con_->Abrir()) return Falla(con_->UltimoError());
    std::string real = con_->NombreReal(nombre_);
    if (real.empty()) return Falla("No existe la tabla " + nombre_ + " en " + TextoDeRuta(con_->Ruta()));
    nombre_ = real;
    nombreSql_ = IdentificadorSQL(Utf8DeLatin1(real));
    std::string error;
    std::vector<Clave> claves;
    FiltroDatos filtro = filtro_;
    auto columna = [this](const std::string& n) { return ColumnaDe(n); };
    // The fields must be bound first, as the order and the filter look up their columns through
    // them. An order or filter given while closed is first checked here, on copies, so a failure
    // leaves the stored ones unchanged.
    if (!PrepararCampos(error) || !ResolverIndice(indice_, claves, error) || !filtro.Preparar(columna, error)) {
        Limpiar();
        return Falla(error);
    }
    claves_ = std::move(claves);
    filtro_ = std::move(filtro);
    if (!CargarFilas(error)) {
        Limpiar();
        return Falla(error);
    }
    // Set only after everything has loaded, so a failure at an earlier step leaves the table
    // closed.
    estado_ = EstadoTabla::Navegacion;
    RehacerVista(nullptr);
    bof_ = true;
    eof_ = vista_.empty();
    Avisar(AvisoDatos::Tipo::Conjunto);
    Disparar(DespuesDeMover);
    return true;
}

void TablaDatos::Cerrar() {
    if (!Abierta()) return;
    // A row being edited is written rather than lost; if it cannot be, it is dropped.
    if (!AsegurarNavegacion()) Cancelar();
    // Saved because observers may change error_ during the notice; the caller can then still read
    // why a pending row was not written.
    std::string error = error_;
    Limpiar();
    estado_ = EstadoTabla::Cerrada;
    Avisar(AvisoDatos::Tipo::Conjunto);
    error_ = error;
}

void TablaDatos::Recargar() {
    if (!Abierta()) return;
    // Rows are remembered by rowid, since CargarFilas replaces the row objects and pointers do not
    // survive it.
    std::int64_t actual = pos_ >= 0 && pos_ < NumRegistros() ? vista_[pos_]->id : MarcadorNulo;
    std::int64_t enEdicion = editada_ ? editada_->id : MarcadorNulo;
    std::string error;
    if (!CargarFilas(error)) {
        error_ = error;
        return;
    }
    // buffer_ is kept, so an edit in progress goes on over the new rows, with editada_ moved to
    // the new object of the same rowid.
    editada_ = nullptr;
    const Fila* f = nullptr;
    for (const auto& p : todas_) {
        if (p->id == actual) f = p.get();
        if (p->id == enEdicion) editada_ = p.get();
    }
    int antes = pos_;
    RehacerVista(f);
    // When the current row is gone the cursor keeps its place as far as it can: at index 4 with 3
    // rows left, it becomes 2.
    if (!f && antes >= 0 && !vista_.empty()) pos_ = std::min(antes, NumRegistros() - 1);
    if (estado_ == EstadoTabla::Edicion && !editada_) {
        estado_ = EstadoTabla::Navegacion; // the row being edited is gone
        modificada_ = false;
    }
    if (estado_ == EstadoTabla::Insercion) pos_ = std::clamp(pos_, 0, NumRegistros());
    if (vista_.empty()) bof_ = eof_ = true;
    Avisar(AvisoDatos::Tipo::Conjunto);
}

bool TablaDatos::Refrescar() {
    if (!Activa() || !AsegurarNavegacion()) return false;
    Recargar();
    return error_.empty();
}

bool TablaDatos::FijarIndice(std::string_view campos) {
    abortada_ = false;
    error_.clear();
    if (!Abierta()) {
        indice_ = std::string(campos);
        return true;
    }
    std::vector<Clave> claves;
    std::string error;
    // The new order is checked before the pending row is posted, so a bad one changes nothing. The
    // current row is taken after the post, which may have moved it.
    if (!ResolverIndice(campos, claves, error)) return Falla(error);
    if (!AsegurarNavegacion()) return false;
    const Fila* actual = pos_ >= 0 && pos_ < NumRegistros() ? vista_[pos_] : nullptr;
    indice_ = std::string(campos);
    claves_ = std::move(claves);
    Ordenar();
    RehacerVista(actual);
    Avisar(AvisoDatos::Tipo::Conjunto);
    return true;
}

bool TablaDatos::FijarFiltro(FiltroDatos filtro) {
    abortada_ = false;
    error_.clear();
    if (!Abierta()) {
        filtro_ = std::move(filtro);
        return true;
    }
    std::string error;
    auto columna = [this](const std::string& n) { return ColumnaDe(n); };
    if (!filtro.Preparar(columna, error)) return Falla(error);
    if (!AsegurarNavegacion()) return false;
    filtro_ = std::move(filtro);
    // With filtering off the new filter is only stored; Pasa ignores it until FijarFiltrado turns
    // filtering on.
    if (filtrado_) {
        const Fila* actual = pos_ >= 0 && pos_ < NumRegistros() ? vista_[pos_] : nullptr;
        RehacerVista(actual);
        bof_ = eof_ = vista_.empty();
        Avisar(AvisoDatos::Tipo::Conjunto);
    }
    return true;
}

bool TablaDatos::FijarFiltrado(bool filtrado) {
    abortada_ = false;
    error_.clear();
    if (!Abierta()) {
        filtrado_ = filtrado;
        return true;
    }
    if (filtrado == filtrado_) return true;
    if (!AsegurarNavegacion()) return false;
    filtrado_ = filtrado;
    const Fila* actual = pos_ >= 0 && pos_ < NumRegistros() ? vista_[pos_] : nullptr;
    RehacerVista(actual);
    bof_ = eof_ = vista_.empty();
    Avisar(AvisoDatos::Tipo::Conjunto);
    return true;
}

// ---- cursor ----

bool TablaDatos::AsegurarNavegacion() {
    // A changed row is posted and an untouched one is dropped without writing. False means that
    // the post failed, and the caller must then stop before it moves the cursor or reorders rows.
    if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion) return true;
    if (modificada_) return Grabar();
    Cancelar();
    return true;
}

void TablaDatos::Movido() {
    Avisar(AvisoDatos::Tipo::Movimiento);
    Disparar(DespuesDeMover);
}

bool TablaDatos::Mover(Destino destino, int filas) {
    if (!Activa() || !AsegurarNavegacion()) return false;
    int n = NumRegistros();
    int antes = pos_;
    if (n == 0) {
        bof_ = eof_ = true;
        pos_ = -1;
        Disparar(DespuesDeMover);
        return false;
    }
    switch (destino) {
    case Destino::Primero:
        pos_ = 0;
        bof_ = true;
        eof_ = false;
        break;
    case Destino::Ultimo:
        pos_ = n - 1;
        bof_ = false;
        eof_ = true;
        break;
    case Destino::Relativo: {
        // The flags tell where the move aimed, not where it ended: on the last of 5 rows a step of
        // 1 aims at index 5, so eof_ is set while the cursor stays at 4. Landing exactly on the
        // last row does not set eof_, so a loop that runs until eof_ still visits that row.
        int hasta = antes + filas;
        bof_ = hasta < 0;
        eof_ = hasta > n - 1;
        pos_ = std::clamp(hasta, 0, n - 1);
        break;
    }
    }
    bool movido = pos_ != antes;
    // Observers hear only of a real change of row, while DespuesDeMover fires even when the cursor
    // stays.
    if (movido) Avisar(AvisoDatos::Tipo::Movimiento);
    Disparar(DespuesDeMover);
    return destino != Destino::Relativo || movido;
}

bool TablaDatos::Primero() {
    return Mover(Destino::Primero, 0);
}
bool TablaDatos::Ultimo() {
    return Mover(Destino::Ultimo, 0);
}
bool TablaDatos::Siguiente() {
    return Mover(Destino::Relativo, 1);
}
bool TablaDatos::Anterior() {
    return Mover(Destino::Relativo, -1);
}

int TablaDatos::Desplazar(int filas) {
    if (!Activa() || !AsegurarNavegacion()) return 0;
    // Taken after the post, which may itself move the cursor, so the result counts only the rows
    // of this move, negative when going up.
    int antes = pos_;
    if (filas == 0) return 0;
    Mover(Destino::Relativo, filas);
    return pos_ - antes;
}

int TablaDatos::NumFila() const {
    if (estado_ == EstadoTabla::Insercion) return pos_ + 1;
    return pos_ >= 0 ? pos_ + 1 : 0;
}

bool TablaDatos::IrAFila(int numFila) {
    if (!Activa()) return false;
    if (numFila < 1 || numFila > NumRegistros()) return Falla("No existe la fila " + std::to_string(numFila));
    // The row is passed, not its number: the post inside IrA may reorder the view, and a pointer
    // still finds the row afterwards.
    return IrA(vista_[numFila - 1]);
}

// Goes to a row of the view, posting first (which may move rows about).
bool TablaDatos::IrA(const Fila* f) {
    if (!AsegurarNavegacion()) return false;
    int p = PosicionEnVista(f);
    if (p < 0) return Falla("La fila ya no est\xe1 en la tabla " + nombre_);
    bool movido = p != pos_;
    pos_ = p;
    bof_ = eof_ = false;
    if (movido) Avisar(AvisoDatos::Tipo::Movimiento);
    Disparar(DespuesDeMover);
    return true;
}

Marcador TablaDatos::MarcadorActual() const {
    // A bookmark is the rowid, so it outlives sorting and reloading. A row being inserted has none
    // yet.
    if (estado_ == EstadoTabla::Insercion || pos_ < 0 || pos_ >= NumRegistros()) return MarcadorNulo;
    return vista_[pos_]->id;
}

bool TablaDatos::MarcadorValido(Marcador m) const {
    if (m == MarcadorNulo) return false;
    return std::any_of(vista_.begin(), vista_.end(), [m](const Fila* f) { return f->id == m; });
}

bool TablaDatos::IrAMarcador(Marcador m) {
    if (!Activa()) return false;
    if (!AsegurarNavegacion()) return false;
    for (const Fila* f : vista_)
        if (f->id == m) return IrA(f);
    return Falla("El marcador ya no es v\xe1lido");
}

void TablaDatos::OrdenarMarcadores(std::vector<Marcador>& marcadores) const {
    std::map<std::int64_t, int> posicion;
    for (std::size_t i = 0; i < vista_.size(); ++i)
        posicion[vista_[i]->id] = static_cast<int>(i);
    // Bookmarks that are not in the view go last, and the stable sort keeps those in the order
    // they came.
    auto lugar = [&](Marcador m) {
        auto it = posicion.find(m);
        return it == posicion.end() ? INT32_MAX : it->second;
    };
    std::stable_sort(marcadores.begin(), marcadores.end(), [&](Marcador a, Marcador b) { return lugar(a) < lugar(b); });
}

bool TablaDatos::LocalizarCampos(const std::vector<std::string>& campos, const std::vector<std::string>& valores,
                                 OpcionesBusqueda opciones) {
    if (!Activa()) return false;
    if (campos.size() != valores.size() || campos.empty()) return Falla("B\xfasqueda sin campos");
    std::vector<FiltroDatos> condiciones;
    for (std::size_t i = 0; i < campos.size(); ++i)
        condiciones.push_back(opciones.parcial ? FiltroDatos::EmpiezaPor(campos[i], valores[i], opciones.sinMayusculas)
                                               : FiltroDatos::Igual(campos[i], valores[i], opciones.sinMayusculas));
    FiltroDatos buscado = FiltroDatos::Todos(std::move(condiciones));
    std::string error;
    auto columna = [this](const std::string& n) { return ColumnaDe(n); };
    if (!buscado.Preparar(columna, error)) return Falla(error);
    if (!AsegurarNavegacion()) return false;
    // Read after the post, since that may move the cursor. The search runs downwards without
    // wrapping round; when nothing matches, the cursor stays.
    int desde = opciones.desdeActual ? pos_ + 1 : 0;
    for (int i = std::max(desde, 0); i < NumRegistros(); ++i)
        if (buscado.Cumple(vista_[i]->v)) return IrA(vista_[i]);
    return false;
}

bool TablaDatos::BuscarClave(const std::vector<std::string>& valores) {
    if (!Activa()) return false;
    // The values go with the leading keys of the current order, and may be fewer: under
    // "Nombre;Fecha" one value searches by Nombre alone. A table without an order has no keys and
    // fails here.
    if (valores.empty() || valores.size() > claves_.size())
        return Falla("La b\xfasqueda no corresponde al orden de la tabla " + nombre_);
    // Each key field keeps its own case rule.
    std::vector<FiltroDatos> condiciones;
    for (std::size_t i = 0; i < valores.size(); ++i)
        condiciones.push_back(
            FiltroDatos::Igual(campos_[claves_[i].columna]->nombre_, valores[i], claves_[i].sinMayusculas));
    FiltroDatos buscado = FiltroDatos::Todos(std::move(condiciones));
    std::string error;
    buscado.Preparar([this](const std::string& n) { return ColumnaDe(n); }, error);
    if (!AsegurarNavegacion()) return false;
    for (const Fila* f : vista_)
        if (buscado.Cumple(f->v)) return IrA(f);
    return false;
}

// ---- editing ----

bool TablaDatos::Editar() {
    if (!Activa()) return false;
    if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) return true;
    if (vista_.empty()) return Insertar();
    editada_ = vista_[pos_];
    // The edit works on a copy and the stored row keeps its old values until Grabar. That lets
    // Cancelar simply drop the edit, and lets the binary searches still find the row.
    buffer_ = *editada_;
    asignados_.assign(NumCampos(), 0);
    modificada_ = false;
    estado_ = EstadoTabla::Edicion;
    Avisar(AvisoDatos::Tipo::Estado);
    return true;
}

bool TablaDatos::Empezar(bool anadir) {
    if (!Activa() || !AsegurarNavegacion()) return false;
    posAntes_ = pos_;
    buffer_ = Fila{};
    buffer_.v.assign(NumCampos(), ValorDatos{});
    asignados_.assign(NumCampos(), 0);
    modificada_ = false;
    editada_ = nullptr;
    // During an insertion pos_ is the place where the new row shows: after the last row for
    // Anadir, before the current one for Insertar. In an empty view -1 becomes 0.
    pos_ = anadir ? NumRegistros() : std::max(pos_, 0);
    bof_ = eof_ = false;
    estado_ = EstadoTabla::Insercion;
    Avisar(AvisoDatos::Tipo::Conjunto);
    bool bien = Disparar(AlNuevoRegistro);
    if (!bien) {
        // Cancelar runs notices and handlers that may overwrite the error, so the first failure is
        // saved and put back.
        bool abortada = abortada_;
        std::string error = error_;
        if (estado_ == EstadoTabla::Insercion) Cancelar();
        abortada_ = abortada;
        error_ = error;
        return false;
    }
    // The handler may have ended the insertion itself. The marks in asignados_ stay, so its values
    // are written if the row is posted, while AsegurarNavegacion drops a row nobody changed after
    // it.
    if (estado_ == EstadoTabla::Insercion) {
        // What the rule filled in is the row's starting point, not a change.
        modificada_ = false;
        Avisar(AvisoDatos::Tipo::Conjunto);
        Disparar(DespuesDeMover);
    }
    return true;
}

bool TablaDatos::Insertar() {
    return Empezar(false);
}
bool TablaDatos::Anadir() {
    return Empezar(true);
}

// Writes the edit buffer; `id` receives the row's rowid.
bool TablaDatos::Escribir(std::int64_t& id) {
    std::string columnas, marcas, sql;
    int n = 0;
    // Only assigned fields are written: on insertion the others take their column defaults, on
    // update they stay as the database has them. With fields 0 and 2 assigned, both statements use
    // ?1 and ?2 for the values, and the update finds its row with rowid=?3.
    for (int c = 0; c < NumCampos(); ++c) {
        if (!asignados_[c]) continue;
        std::string col = IdentificadorSQL(Utf8DeLatin1(campos_[c]->nombre_));
        ++n;
        if (estado_ == EstadoTabla::Insercion) {
            columnas += (columnas.empty() ? "" : ", ") + col;
            marcas += (marcas.empty() ? "?" : ", ?") + std::to_string(n);
        } else {
            columnas += (columnas.empty() ? "" : ", ") + col + "=?" + std::to_string(n);
        }
    }
    if (estado_ == EstadoTabla::Insercion)
        sql = n ? "INSERT INTO " + nombreSql_ + " (" + columnas + ") VALUES (" + marcas + ")"
                : "INSERT INTO " + nombreSql_ + " DEFAULT VALUES";
    else if (n == 0)
        return true;
    else
        sql = "UPDATE " + nombreSql_ + " SET " + columnas + " WHERE rowid=?" + std::to_string(n + 1);
    SentenciaSQL* s = Sentencia(sql);
    if (!s) return false;
    // Binds in the order in which the loop above numbered the marks, so both loops must skip the
    // same fields.
    int k = 0;
    for (int c = 0; c < NumCampos(); ++c)
        if (asignados_[c]) s->Vincular(++k, buffer_.v[c]);
    if (estado_ == EstadoTabla::Edicion) s->VincularEntero(n + 1, id);
    if (!s->Ejecutar()) return Falla("No se puede grabar en la tabla " + nombre_ + ": " + s->Error());
    if (estado_ == EstadoTabla::Insercion) {
        id = s->UltimoId();
    } else {
        // An update that matches no row is no error for SQLite; only the count of changes shows
        // that the row is gone.
        if (s->Cambios() == 0) return Falla("La fila ya no existe en la tabla " + nombre_);
        // The row now has a new rowid, and Grabar must read it back under that one.
        if (aliasRowid_ >= 0 && asignados_[aliasRowid_]) id = buffer_.v[aliasRowid_].Entero();
    }
    return true;
}

bool TablaDatos::Grabar() {
    if (!Activa()) return false;
    if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion) return true;
    // A handler can refuse the row by throwing; nothing has been written at this point.
    if (!Disparar(AntesDeGrabar)) return false;
    if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion) return true; // the handler posted
    bool insercion = estado_ == EstadoTabla::Insercion;
    std::int64_t id = insercion ? 0 : editada_->id;
    if (!Escribir(id)) return false;
    auto leida = LeerFila(id);
    if (!leida) { // written, but unreadable (another connection's trigger?): keep what we wrote
        leida = std::make_unique<Fila>(buffer_);
        leida->id = id;
    }
    int antes = pos_;
    if (insercion) {
        Fila* f = leida.release();
        ColocarEnTodas(f);
        pos_ = Pasa(*f) ? ColocarEnVista(f) : -1;
    } else {
        Fila* f = editada_;
        // Both positions are looked up while the row still holds its old values, by which the
        // lists are sorted.
        std::size_t i = PosicionEnTodas(f);
        int v = PosicionEnVista(f);
        if (i >= todas_.size()) { // cannot happen while the cache is consistent; read it all again
            estado_ = EstadoTabla::Navegacion;
            modificada_ = false;
            editada_ = nullptr;
            Recargar();
            Disparar(DespuesDeGrabar);
            return true;
        }
        // The row leaves both lists before its values change and goes back by its new keys. The
        // same object is refilled, not replaced, so pointers to it stay good; `propia` owns it in
        // between and gives it up just before ColocarEnTodas takes it.
        std::unique_ptr<Fila> propia = std::move(todas_[i]);
        todas_.erase(todas_.begin() + static_cast<std::ptrdiff_t>(i));
        if (v >= 0) vista_.erase(vista_.begin() + v);
        *f = std::move(*leida);
        propia.release();
        ColocarEnTodas(f);
        pos_ = Pasa(*f) ? ColocarEnVista(f) : -1;
    }
    // The saved row does not pass the filter, so the cursor stays near its old place: at index 4
    // of 5 rows, with 4 left, it goes to 3.
    if (pos_ < 0) pos_ = vista_.empty() ? -1 : std::clamp(antes, 0, NumRegistros() - 1);
    // The state is settled before observers and handlers run, so they see the stored row and may
    // start a new edit.
    estado_ = EstadoTabla::Navegacion;
    modificada_ = false;
    editada_ = nullptr;
    asignados_.clear();
    bof_ = eof_ = vista_.empty();
    Avisar(AvisoDatos::Tipo::Conjunto);
    Disparar(DespuesDeGrabar);
    return true;
}

void TablaDatos::Cancelar() {
    if (estado_ == EstadoTabla::Edicion) {
        // The stored row was never changed, so there is nothing to restore, and the cursor has not
        // moved, so DespuesDeMover does not fire.
        estado_ = EstadoTabla::Navegacion;
        modificada_ = false;
        editada_ = nullptr;
        Avisar(AvisoDatos::Tipo::Conjunto);
    } else if (estado_ == EstadoTabla::Insercion) {
        estado_ = EstadoTabla::Navegacion;
        modificada_ = false;
        // Back to the row that was current before the insertion, held within the rows there are
        // now.
        pos_ = vista_.empty() ? -1 : std::clamp(posAntes_, 0, NumRegistros() - 1);
        bof_ = eof_ = vista_.empty();
        Avisar(AvisoDatos::Tipo::Conjunto);
        Disparar(DespuesDeMover);
    }
}

bool TablaDatos::Borrar() {
    if (!Activa()) return false;
    // A row being inserted is not in the database yet, so deleting it only means giving it up.
    if (estado_ == EstadoTabla::Insercion) {
        Cancelar();
        return true;
    }
    if (vista_.empty()) return Falla("La tabla " + nombre_ + " no tiene filas que borrar");
    if (!Disparar(AntesDeBorrar)) return false;
    if (estado_ == EstadoTabla::Edicion) {
        estado_ = EstadoTabla::Navegacion;
        modificada_ = false;
        editada_ = nullptr;
    }
    // Checked again because the AntesDeBorrar handler may have emptied the view.
    if (vista_.empty() || pos_ < 0) return Falla("La tabla " + nombre_ + " no tiene filas que borrar");
    Fila* f = vista_[pos_];
    SentenciaSQL* s = Sentencia("DELETE FROM " + nombreSql_ + " WHERE rowid=?1");
    if (!s) return false;
    s->VincularEntero(1, f->id);
    if (!s->Ejecutar()) return Falla("No se puede borrar en la tabla " + nombre_ + ": " + s->Error());
    // The view lets go of the pointer first, because erasing the row from todas_ destroys it.
    // PosicionEnTodas reads the row's values, so it has to run before that erase, as it does here.
    vista_.erase(vista_.begin() + pos_);
    todas_.erase(todas_.begin() + static_cast<std::ptrdiff_t>(PosicionEnTodas(f)));
    pos_ = vista_.empty() ? -1 : std::min(pos_, NumRegistros() - 1);
    bof_ = eof_ = vista_.empty();
    Avisar(AvisoDatos::Tipo::Conjunto);
    Disparar(DespuesDeBorrar);
    Disparar(DespuesDeMover);
    return true;
}

bool TablaDatos::Vaciar() {
    abortada_ = false;
    error_.clear();
    bool abierta = Abierta();
    if (!abierta && !Abrir()) return false;
    // The edit is cancelled, not posted, since its row is about to go with the rest.
    if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) Cancelar();
    if (!con_->VaciarTabla(nombre_)) return Falla(con_->UltimoError());
    if (!abierta) Cerrar();
    return true;
}

// ---- fields ----

CampoDatos& TablaDatos::Campo(int i) {
    if (i < 0 || i >= NumCampos()) {
        // The name is set so that PonerValor can report it. The next failed lookup renames the
        // same object, so the reference is not worth keeping.
        ausente_->nombre_ = "#" + std::to_string(i);
        return *ausente_;
    }
    return *campos_[i];
}

CampoDatos* TablaDatos::BuscarCampo(std::string_view nombre) {
    // Fixed fields are found before the table opens too.
    for (const auto& c : campos_)
        if (IgualesSinMayusculas(c->nombre_, nombre)) return c.get();
    return nullptr;
}

CampoDatos& TablaDatos::Campo(std::string_view nombre) {
    if (CampoDatos* c = BuscarCampo(nombre)) return *c;
    ausente_->nombre_ = std::string(nombre);
    return *ausente_;
}

ValorDatos TablaDatos::ValorActual(int columna) const {
    if (columna < 0 || columna >= NumCampos()) return {};
    // During an edit fields read from the buffer, so handlers and observers see the values not yet
    // saved.
    if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) return buffer_.v[columna];
    if (pos_ < 0 || pos_ >= NumRegistros()) return {};
    return vista_[pos_]->v[columna];
}

bool TablaDatos::Asignar(int columna, ValorDatos v) {
    abortada_ = false;
    error_.clear();
    if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion)
        return Falla("La tabla " + nombre_ + " no est\xe1 en edici\xf3n");
    // The value is in the buffer before observers hear of it; if one of them throws, the result is
    // false but the value stays.
    buffer_.v[columna] = std::move(v);
    asignados_[columna] = 1;
    modificada_ = true;
    return Avisar(AvisoDatos::Tipo::Campo, campos_[columna].get());
}

int TablaDatos::NumFilasVista() const {
    return NumRegistros() + (estado_ == EstadoTabla::Insercion ? 1 : 0);
}

int TablaDatos::FilaVistaActual() const {
    return Abierta() ? pos_ : -1;
}

std::vector<std::string> TablaDatos::TextosDeCampo(std::string_view campo) const {
    std::vector<std::string> textos;
    const int c = ColumnaDe(campo);
    if (c < 0) return textos;
    // Reads the stored rows, so the unsaved values of an edit are not among them.
    for (const Fila* f : vista_)
        textos.push_back(f->v[c].TextoUtf8());
    return textos;
}

ValorDatos TablaDatos::ValorEn(int fila, int columna) const {
    if (columna < 0 || columna >= NumCampos() || fila < 0) return {};
    // During an insertion there is one more displayed row than stored ones. With 3 rows and the
    // new one at 1, displayed row 0 is stored row 0, row 1 is the buffer, and rows 2 and 3 are
    // stored rows 1 and 2.
    if (estado_ == EstadoTabla::Insercion) {
        if (fila == pos_) return buffer_.v[columna];
        if (fila > pos_) --fila;
    }
    if (fila >= NumRegistros()) return {};
    if (estado_ == EstadoTabla::Edicion && vista_[fila] == editada_) return buffer_.v[columna];
    return vista_[fila]->v[columna];
}

Marcador TablaDatos::MarcadorEnFilaVista(int fila) const {
    if (fila < 0) return MarcadorNulo;
    if (estado_ == EstadoTabla::Insercion) {
        if (fila == pos_) return MarcadorNulo;
        if (fila > pos_) --fila;
    }
    return fila < NumRegistros() ? vista_[fila]->id : MarcadorNulo;
}

bool TablaDatos::IrAFilaVista(int fila) {
    if (!Activa()) return false;
    if (estado_ == EstadoTabla::Insercion) {
        // Going to the new row itself is no move, so the insertion stays open and is not posted.
        if (fila == pos_) return true;
        if (fila > pos_) --fila;
    }
    if (fila < 0 || fila >= NumRegistros()) return Falla("No existe la fila " + std::to_string(fila + 1));
    return IrA(vista_[fila]);
}

// ---- events and observers ----

bool TablaDatos::Disparar(const std::function<void(TablaDatos&)>& evento) {
    // An unset handler counts as success. AbortoSilencioso marks the operation as aborted without
    // a message, while a standard exception leaves its text in error_, turned from UTF-8 into
    // Latin-1.
    if (!evento) return true;
    try {
        evento(*this);
        return true;
    } catch (const AbortoSilencioso&) {
        abortada_ = true;
    } catch (const std::exception& e) {
        error_ = Latin1DeUtf8(e.what());
    }
    return false;
}

bool TablaDatos::Avisar(AvisoDatos::Tipo tipo, const CampoDatos* campo) {
    // While notices are off, however many arrive leave a single mark, which ActivarControles turns
    // into one Conjunto notice.
    if (desactivado_ > 0) {
        pendiente_ = true;
        return true;
    }
    AvisoDatos aviso{tipo, campo};
    bool bien = true;
    // Ids are copied first because an observer may add or remove observers while it runs, which
    // would invalidate iterators. One removed meanwhile is skipped, one added waits for the next
    // notice, and one that throws does not stop the rest.
    std::vector<int> ids;
    for (const auto& o : observadores_)
        ids.push_back(o.id);
    for (int id : ids) {
        auto it = std::find_if(observadores_.begin(), observadores_.end(), [id](const auto& o) { return o.id == id; });
        if (it == observadores_.end()) continue;
        auto f = it->f; // the observer may unsubscribe itself while it runs
        try {
            f(aviso);
        } catch (const AbortoSilencioso&) {
            abortada_ = true;
            bien = false;
        } catch (const std::exception& e) {
            error_ = Latin1DeUtf8(e.what());
            bien = false;
        }
    }
    return bien;
}

int TablaDatos::Observar(std::function<void(const AvisoDatos&)> f) {
    observadores_.push_back({siguienteId_, std::move(f)});
    return siguienteId_++;
}

int TablaDatos::ObservarCambios(std::function<void(const CampoDatos*)> f) {
    // The callback gets the field when a single one changed, and null for the other kinds of
    // notice.
    return Observar(
        [f = std::move(f)](const AvisoDatos& a) { f(a.tipo == AvisoDatos::Tipo::Campo ? a.campo : nullptr); });
}

void TablaDatos::DejarDeObservar(int id) {
    observadores_.erase(
        std::remove_if(observadores_.begin(), observadores_.end(), [id](const auto& o) { return o.id == id; }),
        observadores_.end());
}

void TablaDatos::ActivarControles() {
    // Calls nest: with desactivado_ at 2, only the second call sends the pending notice. A call
    // too many does nothing.
    if (desactivado_ == 0) return;
    if (--desactivado_ == 0 && pendiente_) {
        pendiente_ = false;
        Avisar(AvisoDatos::Tipo::Conjunto);
    }
}
