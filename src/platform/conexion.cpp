/*
 * Wraps SQLite for the rest of the program. A connection opens one database with a fixed set of
 * restrictions and hands out prepared statements that carry their own error text, nests
 * transactions as savepoints, and tells its registered tables when rows may have changed under
 * them. Names and user-facing text travel as Latin-1 and are turned into UTF-8 on the way to
 * SQLite, so schema lookups convert in both directions. Free functions copy a database through a
 * temporary file and a rename, load an outside database into the schema of a template, and compare
 * two schemas. Failures come back as a false, empty or status result, with a Spanish reason kept
 * where there is one.
 */
#include "platform/conexion.h"

#include "platform/archivos.h"
#include "platform/fallosqlite.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library's own text is English: the user reads what failed in Spanish.
std::string MensajeSQLite(sqlite3* db) {
    // The handle keeps only its latest error, so this must run before another call on the handle
    // and before it is closed.
    return db ? DescribirFalloSQLite(sqlite3_extended_errcode(db), sqlite3_errmsg(db)) : "sin conexi\xF3n";
}

// Copies `origen` into a temporary file beside `destino` (the file a link
// names, unless `sinEnlace` refuses the link), then renames it over.
bool Respaldo(sqlite3* origen, const std::string& destinoPedido, std::string& error, bool sinEnlace = false,
              const HuellaArchivo* aceptado = nullptr) {
    // A device, FIFO or folder at the target is never replaced by the copy.
    std::string motivo = MotivoDestino(destinoPedido);
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and never report S_ISLNK.
    if (motivo.empty() && sinEnlace && ::lstat(destinoPedido.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        motivo = "es un enlace simb\xF3lico";
    if (!motivo.empty()) {
        error = "No se puede escribir " + TextoDeRuta(destinoPedido) + ": " + motivo;
        return false;
    }
    // Without the link followed, the rename below refuses one put at the name meanwhile.
    const std::string destino = sinEnlace ? destinoPedido : DestinoEscritura(destinoPedido);
    // Checked before anything is created, so a path SQLite could not open leaves no temporary file
    // behind.
    if (const ExcesoLargo e = ExcesoLargoBase(destino); e != ExcesoLargo::Ninguno) {
        error = "No se puede escribir " + TextoDeRuta(destinoPedido) + ": " + MotivoExcesoLargo(e);
        return false;
    }
    // What an earlier save killed half-way left in this folder goes first.
    BorrarRestosEscrituraUnaVez(CarpetaDeRuta(destino));
    // What the copy replaces: the file the caller accepted, else the file
    // there now; anything else there at its end stays.
    const HuellaArchivo reemplazado = aceptado ? *aceptado : HuellaDe(destino);
    // Made here, under a name no one else takes, so that SQLite never opens what stood there.
    const std::string temporal = NombreTemporalEscritura(destino);
    // The mode SQLite would give a new database.
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "No se puede escribir " + TextoDeRuta(destinoPedido) + ": " + TextoErrorSistema(errno);
        return false;
    }
    struct stat propio {};
    // The identity of the new file is taken while its descriptor is still open. The clean-up at
    // the end compares against it, so a different file that has since taken the temporary name is
    // not deleted.
    const bool identificado = ::fstat(fd, &propio) == 0;
    ::close(fd);
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_CREATE: the empty file just made is a valid empty database, and if it has
    // vanished the open fails instead of making another one.
    int rc = sqlite3_open_v2(temporal.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    bool bien = rc == SQLITE_OK;
    if (bien) {
        sqlite3_backup* b = sqlite3_backup_init(db, "main", origen, "main");
        if (!b) {
            bien = false;
        } else {
            // Another connection may hold a lock for a moment: wait a little.
            for (int intento = 0; intento < 200; ++intento) {
                // -1 asks for all remaining pages in one step, so success is SQLITE_DONE and not
                // SQLITE_OK. Busy or locked results are tried again up to 200 times with 10 ms
                // between them, about 2 seconds of sleeping in all; any other result ends the
                // loop.
                rc = sqlite3_backup_step(b, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            sqlite3_backup_finish(b);
            // Finishing the backup leaves its own error on the target handle, so both must be
            // good: the last step reached the end, and the finish reported nothing.
            bien = rc == SQLITE_DONE && sqlite3_errcode(db) == SQLITE_OK;
        }
    }
    // The message is read from `db`, so it has to be built before the close below.
    if (!bien)
        error = "No se puede copiar la base de datos en " + TextoDeRuta(destinoPedido) + ": " + MensajeSQLite(db);
    sqlite3_close(db);
    // The new copy keeps who may read and write the document it replaces; the
    // owner always may, as a save is what just happened.
    struct stat previo {};
    // When nothing stands at the target, stat fails and the copy keeps the mode it was created
    // with. Otherwise the old permission bits are carried over with owner read and write added:
    // 0440 becomes 0640.
    if (bien && ::stat(destino.c_str(), &previo) == 0)
        ::chmod(temporal.c_str(), (previo.st_mode & 07777) | S_IRUSR | S_IWUSR);
    // The rename comes last, after the copy is complete and closed, so a failure in any earlier
    // step leaves the target as it was.
    if (std::string motivo; bien && !RenombrarSobreArchivo(temporal, destino, reemplazado, &motivo)) {
        error = "No se puede escribir " + TextoDeRuta(destinoPedido) + ": " + motivo;
        bien = false;
    }
    if (!bien) {
        // Only the program's own copy goes, and SQLite's files beside it.
        if (identificado) BorrarSiEsElMismo(temporal, propio);
        for (const char* resto : {"-journal", "-wal", "-shm"})
            std::remove((temporal + resto).c_str());
    }
    return bien;
}

} // namespace

// ---- SentenciaSQL ----

SentenciaSQL::SentenciaSQL(SentenciaSQL&& o) noexcept : stmt_(o.stmt_), db_(o.db_), error_(std::move(o.error_)) {
    // The source must let go of the statement, or both destructors would finalize it. A moved-from
    // object then behaves like one that was never prepared.
    o.stmt_ = nullptr;
}

SentenciaSQL& SentenciaSQL::operator=(SentenciaSQL&& o) noexcept {
    if (this != &o) {
        // The statement held so far is finalized before it is overwritten, or it would leak and
        // keep its connection busy. Finalizing a null pointer does nothing.
        sqlite3_finalize(stmt_);
        stmt_ = o.stmt_;
        db_ = o.db_;
        error_ = std::move(o.error_);
        o.stmt_ = nullptr;
    }
    return *this;
}

SentenciaSQL::~SentenciaSQL() {
    sqlite3_finalize(stmt_);
}

// Despite the name, true means that `rc` is no failure: OK, DONE and ROW all pass. Anything else
// stores the connection's message in error_, and an index out of range gets a text of its own. The
// binding methods return this result directly.
bool SentenciaSQL::Fallo(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    error_ = db_ ? MensajeSQLite(db_) : std::string("sentencia no v\xe1lida");
    if (rc == SQLITE_RANGE) error_ = "par\xe1metro inexistente";
    return false;
}

// The name must include its prefix, as in ":id". An unknown name gives 0, which no parameter has,
// so binding with it fails with SQLITE_RANGE and reads as a missing parameter.
int SentenciaSQL::Indice(std::string_view nombre) const {
    if (!stmt_) return 0;
    return sqlite3_bind_parameter_index(stmt_, std::string(nombre).c_str());
}

bool SentenciaSQL::VincularEntero(int i, std::int64_t v) {
    return stmt_ ? Fallo(sqlite3_bind_int64(stmt_, i, v)) : Fallo(SQLITE_MISUSE);
}
bool SentenciaSQL::VincularReal(int i, double v) {
    return stmt_ ? Fallo(sqlite3_bind_double(stmt_, i, v)) : Fallo(SQLITE_MISUSE);
}
bool SentenciaSQL::VincularTexto(int i, std::string_view latin1) {
    return VincularTextoUtf8(i, Utf8DeLatin1(latin1));
}
bool SentenciaSQL::VincularTextoUtf8(int i, std::string_view utf8) {
    if (!stmt_) return Fallo(SQLITE_MISUSE);
    // SQLITE_TRANSIENT makes SQLite take its own copy before returning. VincularTexto depends on
    // this, as the converted string it passes is destroyed as soon as the call ends.
    return Fallo(sqlite3_bind_text64(stmt_, i, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}
bool SentenciaSQL::VincularBlob(int i, const void* datos, std::size_t n) {
    if (!stmt_) return Fallo(SQLITE_MISUSE);
    // SQLite binds a null pointer as NULL, whatever the length. Pointing at this byte with length
    // 0 keeps an empty blob a blob.
    static const char vacio = 0;
    return Fallo(sqlite3_bind_blob64(stmt_, i, n ? datos : &vacio, n, SQLITE_TRANSIENT));
}
bool SentenciaSQL::VincularNulo(int i) {
    return stmt_ ? Fallo(sqlite3_bind_null(stmt_, i)) : Fallo(SQLITE_MISUSE);
}

bool SentenciaSQL::Vincular(int i, const ValorDatos& v) {
    switch (v.tipo) {
    case TipoValor::Nulo:
        return VincularNulo(i);
    case TipoValor::Entero:
        return VincularEntero(i, v.entero);
    case TipoValor::Real:
        return VincularReal(i, v.real);
    case TipoValor::Texto:
        // The bytes of a text value are already UTF-8, so they skip the Latin-1 conversion that
        // VincularTexto would apply a second time.
        return VincularTextoUtf8(i, v.bytes);
    case TipoValor::Blob:
        return VincularBlob(i, v.bytes.data(), v.bytes.size());
    }
    return false;
}

bool SentenciaSQL::Ejecutar() {
    if (!stmt_) return Fallo(SQLITE_MISUSE);
    error_.clear();
    int rc;
    // Rows are stepped over and dropped, so a statement that returns some still runs to its end.
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    bool bien = Fallo(rc);
    // The reset lets the statement run again and frees its locks. It keeps the bound values, so a
    // caller may change just some of them between runs.
    sqlite3_reset(stmt_);
    return bien;
}

// False means either the end of the rows or a failure. Only a failure sets error_, so a loop over
// the rows has to ask HuboError afterwards to know that it saw them all.
bool SentenciaSQL::Siguiente() {
    if (!stmt_) return Fallo(SQLITE_MISUSE), false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fallo(rc);
    return false;
}

void SentenciaSQL::Reiniciar() {
    if (stmt_) sqlite3_reset(stmt_);
    error_.clear();
}

void SentenciaSQL::LimpiarVinculos() {
    // A reset leaves the bound values in place; this is what sets them back to NULL.
    if (stmt_) sqlite3_clear_bindings(stmt_);
}

int SentenciaSQL::NumColumnas() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}
std::string SentenciaSQL::NombreColumna(int c) const {
    const char* n = stmt_ ? sqlite3_column_name(stmt_, c) : nullptr;
    return n ? n : "";
}
bool SentenciaSQL::EsNulo(int c) const {
    return !stmt_ || sqlite3_column_type(stmt_, c) == SQLITE_NULL;
}
std::int64_t SentenciaSQL::Entero(int c) const {
    // The typed getters go through Valor, so conversions follow the rules of ValorDatos and not
    // SQLite's own column conversions. A missing statement or a column out of range reads as the
    // empty value.
    return Valor(c).Entero();
}
double SentenciaSQL::Real(int c) const {
    return Valor(c).Real();
}
std::string SentenciaSQL::Texto(int c) const {
    return Valor(c).Texto();
}
std::string SentenciaSQL::TextoUtf8(int c) const {
    return Valor(c).TextoUtf8();
}
std::string SentenciaSQL::Blob(int c) const {
    return Valor(c).bytes;
}

ValorDatos SentenciaSQL::Valor(int c) const {
    if (!stmt_ || c < 0 || c >= sqlite3_column_count(stmt_)) return {};
    switch (sqlite3_column_type(stmt_, c)) {
    case SQLITE_INTEGER:
        return ValorDatos::DeEntero(sqlite3_column_int64(stmt_, c));
    case SQLITE_FLOAT:
        return ValorDatos::DeReal(sqlite3_column_double(stmt_, c));
    case SQLITE_TEXT: {
        // The text is fetched before its length: sqlite3_column_text may convert the value to
        // UTF-8, and only after that does sqlite3_column_bytes give the matching size.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
        return ValorDatos::DeTextoUtf8(std::string_view(p ? p : "", sqlite3_column_bytes(stmt_, c)));
    }
    case SQLITE_BLOB: {
        auto p = static_cast<const char*>(sqlite3_column_blob(stmt_, c));
        int n = sqlite3_column_bytes(stmt_, c);
        // SQLite returns a null pointer for a blob of zero length, so that case becomes an empty
        // view and not one built on null.
        return ValorDatos::DeBlob(std::string_view(p ? p : "", p ? n : 0));
    }
    default:
        return {};
    }
}

// The count belongs to the connection, not to this statement: it is that of the latest INSERT,
// UPDATE or DELETE run there. Read it, and UltimoId likewise, before running anything else on the
// connection.
int SentenciaSQL::Cambios() const {
    return db_ ? sqlite3_changes(db_) : 0;
}
std::int64_t SentenciaSQL::UltimoId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

// ---- ConexionSQLite ----

ConexionSQLite::~ConexionSQLite() {
    Cerrar();
    // The loop walks a copy of the list, so a table that calls Olvidar while it is being
    // disconnected does not break the iteration. Cerrar and RefrescarTablas do the same.
    for (TablaDatos* t : std::vector<TablaDatos*>(tablas_))
        t->Desconectar();
}

void ConexionSQLite::FijarRuta(std::string ruta) {
    // An open handle belongs to the old path, so it is closed first; the next Abrir uses the new
    // one.
    Cerrar();
    ruta_ = std::move(ruta);
}

void ConexionSQLite::FijarEspera(int milisegundos) {
    espera_ = milisegundos;
    // With no handle yet the value is just kept, and Abrir applies it.
    if (db_) sqlite3_busy_timeout(db_, espera_);
}

bool ConexionSQLite::Fallo(const std::string& que) {
    error_ = que + ": " + MensajeSQLite(db_);
    return false;
}

// Does nothing when already open, whatever `crear` says. A read-only connection ignores `crear`
// too, so a missing file is then an error.
bool ConexionSQLite::Abrir(bool crear) {
    if (db_) return true;
    error_.clear();
    int flags = (soloLectura_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0)) |
                SQLITE_OPEN_FULLMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(ruta_.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error_ = "No se puede abrir la base de datos " + TextoDeRuta(ruta_) + ": " + MensajeSQLite(db);
        // SQLite usually hands back a handle even when the open fails. It holds the reason for the
        // message above and still has to be closed.
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, espera_);
    // Result codes stay in their basic form, so comparisons with codes such as SQLITE_BUSY match.
    // MensajeSQLite asks for the extended code separately when it needs the detail.
    sqlite3_extended_result_codes(db_, 0);
    // The program's files hold tables only: a trigger or view brought in by a
    // file never runs, and nothing in a schema may call functions of ours.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // These settings live in the handle and not in the file, so they have to be applied on every
    // open, before the first statement runs.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Reading the schema tells a database from any other file at once.
    if (!Ejecutar("SELECT count(*) FROM sqlite_master") || (exclusiva_ && !Ejecutar("PRAGMA locking_mode=EXCLUSIVE")) ||
        (transitoria_ && !Ejecutar("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY"))) {
        // Ejecutar has already left its own text in error_. The message naming the failed open is
        // built while the handle still exists and replaces that text.
        std::string e = "No se puede abrir la base de datos " + TextoDeRuta(ruta_) + ": " + MensajeSQLite(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        error_ = e;
        return false;
    }
    return true;
}

void ConexionSQLite::Cerrar() {
    for (TablaDatos* t : std::vector<TablaDatos*>(tablas_))
        t->Cerrar();
    if (db_) {
        // Unlike sqlite3_close, the v2 form accepts statements that are not finalized yet: the
        // handle is freed once the last of them goes. A SentenciaSQL may therefore be destroyed
        // after the connection is closed.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    // The savepoints counted here belonged to the closed handle; a leftover count would give wrong
    // names to the next ones.
    nivel_ = 0;
}

bool ConexionSQLite::Ejecutar(const std::string& sql) {
    if (!db_) {
        error_ = "La base de datos " + TextoDeRuta(ruta_) + " no est\xe1 abierta";
        return false;
    }
    char* msg = nullptr;
    // `sql` may hold several statements separated by semicolons. They run in order and stop at the
    // first that fails, without undoing those before it; any rows are dropped.
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error_ = "Error de la base de datos " + TextoDeRuta(ruta_) + ": " + MensajeSQLite(db_);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// A statement comes back in every case, so callers check Valida. On failure the reason is in both
// the statement and the connection. Only the first statement in `sql` is compiled.
SentenciaSQL ConexionSQLite::Preparar(const std::string& sql) {
    SentenciaSQL s;
    s.db_ = db_;
    if (!db_) {
        s.error_ = error_ = "La base de datos " + TextoDeRuta(ruta_) + " no est\xe1 abierta";
        return s;
    }
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()) + 1, &s.stmt_, nullptr) != SQLITE_OK) {
        s.error_ = MensajeSQLite(db_);
        error_ = "Error de la base de datos " + TextoDeRuta(ruta_) + ": " + s.error_;
        sqlite3_finalize(s.stmt_);
        s.stmt_ = nullptr;
    }
    return s;
}

bool ConexionSQLite::IniciarTransaccion() {
    // Savepoints are named by depth: at level 1 the next is zv2. The outermost one starts a real
    // transaction when none is open. The level rises only once SQLite has accepted it, so the
    // count matches what is open.
    if (!Ejecutar("SAVEPOINT zv" + std::to_string(nivel_ + 1))) return false;
    ++nivel_;
    return true;
}

bool ConexionSQLite::ConfirmarTransaccion() {
    if (nivel_ == 0) {
        error_ = "No hay ninguna transacci\xf3n abierta";
        return false;
    }
    // Releasing an inner savepoint only merges its changes into the one around it; releasing the
    // outermost commits. If that fails, for instance because the database is busy, the level stays
    // and the caller can try again or undo.
    if (!Ejecutar("RELEASE zv" + std::to_string(nivel_))) return false;
    --nivel_;
    return true;
}

bool ConexionSQLite::DeshacerTransaccion() {
    if (nivel_ == 0) {
        error_ = "No hay ninguna transacci\xf3n abierta";
        return false;
    }
    std::string n = std::to_string(nivel_);
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to
    // remove it. At level 2 this runs on zv2 and leaves zv1 as it was.
    bool bien = Ejecutar("ROLLBACK TO zv" + n + "; RELEASE zv" + n);
    --nivel_;
    // Any table may be showing rows that have just been undone, so all the open ones reload.
    RefrescarTablas();
    return bien;
}

std::string ConexionSQLite::NombreReal(std::string_view nombre) {
    // Finds a table whatever the case of its letters and returns the schema's own spelling. The
    // result is empty both when there is no such table and when the query cannot run, as on a
    // closed connection.
    SentenciaSQL s = Preparar("SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    if (!s.VincularTextoUtf8(1, Utf8DeLatin1(nombre)) || !s.Siguiente()) return {};
    return Latin1DeUtf8(s.TextoUtf8(0));
}

bool ConexionSQLite::ExisteTabla(std::string_view nombre) {
    return !NombreReal(nombre).empty();
}

std::vector<std::string> ConexionSQLite::Tablas() {
    std::vector<std::string> r;
    SentenciaSQL s = Preparar("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    while (s.Siguiente())
        r.push_back(Latin1DeUtf8(s.TextoUtf8(0)));
    return r;
}

std::vector<ColumnaSQL> ConexionSQLite::Columnas(std::string_view tabla) {
    std::vector<ColumnaSQL> r;
    std::string real = NombreReal(tabla);
    if (real.empty()) return r;
    std::string realUtf8 = Utf8DeLatin1(real);
    SentenciaSQL s = Preparar("PRAGMA table_info(" + IdentificadorSQL(realUtf8) + ")");
    while (s.Siguiente()) {
        ColumnaSQL c;
        c.nombre = Latin1DeUtf8(s.TextoUtf8(1));
        c.tipo = s.TextoUtf8(2);
        c.noNulo = s.Entero(3) != 0;
        c.clave = s.Entero(5) != 0;
        const char* secuencia = nullptr;
        std::string columnaUtf8 = Utf8DeLatin1(c.nombre);
        // table_info does not give the collation, so it is asked for separately. If this query
        // fails, the column is still listed and its flag is left untouched.
        if (sqlite3_table_column_metadata(db_, nullptr, realUtf8.c_str(), columnaUtf8.c_str(), nullptr, &secuencia,
                                          nullptr, nullptr, nullptr) == SQLITE_OK &&
            secuencia)
            c.sinMayusculas = sqlite3_stricmp(secuencia, "NOCASE") == 0;
        r.push_back(std::move(c));
    }
    return r;
}

bool ConexionSQLite::VaciarTabla(std::string_view tabla) {
    if (!Abrir()) return false;
    std::string real = NombreReal(tabla);
    if (real.empty()) {
        error_ = "No existe la tabla " + std::string(tabla) + " en " + TextoDeRuta(ruta_);
        return false;
    }
    if (!Ejecutar("DELETE FROM " + IdentificadorSQL(Utf8DeLatin1(real)))) return false;
    RefrescarTablas(real);
    return true;
}

bool ConexionSQLite::DejarSoloTablas() {
    std::vector<std::pair<std::string, std::string>> objetos;
    {
        // Names are gathered first, and the inner block finalizes this query before any DROP:
        // SQLite refuses to drop objects while a statement is still reading. A virtual table ends
        // the method before anything has been dropped.
        SentenciaSQL s = Preparar("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger','view','index') "
                                  "OR (type='table' AND sql LIKE 'CREATE VIRTUAL%')");
        if (!s.Valida()) return false;
        while (s.Siguiente()) {
            const std::string tipo = s.TextoUtf8(0), nombre = s.TextoUtf8(1);
            // The indexes of a table's own keys go with the table.
            if (tipo == "index" && s.EsNulo(2)) continue;
            if (tipo == "table") {
                error_ = "La base de datos " + TextoDeRuta(ruta_) + " contiene una tabla virtual.";
                return false;
            }
            objetos.emplace_back(tipo, nombre);
        }
        if (s.HuboError()) return Fallo("No se puede leer el esquema de " + TextoDeRuta(ruta_));
    }
    for (const auto& [tipo, nombre] : objetos) {
        // IF EXISTS is needed because dropping a view also drops its triggers, which may still be
        // in the list. A failure part-way keeps the earlier drops, unless the caller has a
        // transaction open.
        const char* orden = tipo == "trigger" ? "DROP TRIGGER IF EXISTS "
                            : tipo == "view"  ? "DROP VIEW IF EXISTS "
                                              : "DROP INDEX IF EXISTS ";
        if (!Ejecutar(orden + IdentificadorSQL(nombre))) return false;
    }
    return true;
}

ExcesoLargo ExcesoLargoBase(const std::string& destino) {
    std::error_code e;
    const std::string absoluta = std::filesystem::absolute(destino, e).string();
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // Without an absolute path or a default VFS the length cannot be judged, so the path is
    // refused. Otherwise the smaller limit applies: with an mxPathname of 512 and a PATH_MAX of
    // 4096, it is 512 and not 4095.
    if (e || !vfs) return ExcesoLargo::Ruta;
    // SQLite opens the temporary copy beside it by its whole path.
    return ExcesoLargoEscritura(absoluta,
                                std::min<std::size_t>(static_cast<std::size_t>(vfs->mxPathname), PATH_MAX - 1));
}

bool RutaAdmitidaPorBase(const std::string& destino) {
    return ExcesoLargoBase(destino) == ExcesoLargo::Ninguno;
}

// The copy reads through this connection. If it has an unfinished write transaction, the backup
// steps keep reporting busy or locked until the retries run out, so commit or undo first.
bool ConexionSQLite::CopiarA(const std::string& destino, bool sinEnlace, const HuellaArchivo* aceptado) {
    if (!db_) {
        error_ = "La base de datos " + TextoDeRuta(ruta_) + " no est\xe1 abierta";
        return false;
    }
    return Respaldo(db_, destino, error_, sinEnlace, aceptado);
}

void ConexionSQLite::Registrar(TablaDatos* t) {
    // Each table is listed once, however often it registers. The list does not own its tables;
    // they have to call Olvidar if they go before the connection.
    if (std::find(tablas_.begin(), tablas_.end(), t) == tablas_.end()) tablas_.push_back(t);
}

void ConexionSQLite::Olvidar(TablaDatos* t) {
    tablas_.erase(std::remove(tablas_.begin(), tablas_.end(), t), tablas_.end());
}

void ConexionSQLite::RefrescarTablas(std::string_view tabla) {
    // An empty name reloads every open table; otherwise only those with that name, in any case.
    // Closed ones are skipped.
    for (TablaDatos* t : std::vector<TablaDatos*>(tablas_))
        if (t->Abierta() && (tabla.empty() || IgualesSinMayusculas(t->Nombre(), tabla))) t->Recargar();
}

bool CopiarBaseDatos(const std::string& origen, const std::string& destino, std::string* error) {
    sqlite3* db = nullptr;
    std::string e;
    bool bien = sqlite3_open_v2(origen.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (!bien)
        e = "No se puede abrir la base de datos " + TextoDeRuta(origen) + ": " + MensajeSQLite(db);
    else
        bien = Respaldo(db, destino, e);
    sqlite3_close(db);
    if (!bien && error) *error = e;
    return bien;
}

namespace {

// The files SQLite may keep beside a database.
constexpr const char* kLaterales[] = {"-journal", "-wal", "-shm"};

// The side files must go too: SQLite would take an old journal or WAL for part of a new database
// made under the same name. Files that are not there are ignored.
void BorrarBase(const std::string& ruta) {
    std::remove(ruta.c_str());
    for (const char* resto : kLaterales)
        std::remove((ruta + resto).c_str());
}

// Copies each table of the attached database "origen" that `con`'s own
// schema has into it, column by column; drops the tables "origen" lacks.
bool CopiarTablasComunes(ConexionSQLite& con, std::vector<std::string>& ignoradas) {
    auto nombres = [&](const std::string& sql, std::vector<std::string>& r, const std::string& tabla = {}) {
        SentenciaSQL s = con.Preparar(sql);
        if (!tabla.empty()) s.VincularTextoUtf8(1, tabla);
        while (s.Siguiente())
            r.push_back(s.TextoUtf8(0));
        // Tells an empty list from a failed query, since Siguiente returns false for both.
        return s.Valida() && !s.HuboError();
    };
    auto buscar = [](const std::vector<std::string>& v, const std::string& n) {
        for (const std::string& x : v)
            if (IgualesSinMayusculas(x, n)) return &x;
        return static_cast<const std::string*>(nullptr);
    };
    std::vector<std::string> propias, ajenas;
    if (!nombres("SELECT name FROM main.sqlite_master WHERE type='table' ORDER BY name", propias) ||
        !nombres("SELECT name FROM origen.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                 "ORDER BY name",
                 ajenas))
        return false;
    // A virtual table would run a module's code on the file's say.
    {
        SentenciaSQL v = con.Preparar("SELECT 1 FROM origen.sqlite_master WHERE type='table' AND sql LIKE 'CREATE "
                                      "VIRTUAL%'");
        if (!v.Valida() || v.Siguiente() || v.HuboError()) return false;
    }
    for (const std::string& t : ajenas)
        if (!buscar(propias, t)) ignoradas.push_back(Latin1DeUtf8(t));
    for (const std::string& t : propias) {
        const std::string* suya = buscar(ajenas, t);
        if (!suya) {
            // The result then lacks the table just as the source does, instead of holding it with
            // no rows from there.
            if (!con.Ejecutar("DROP TABLE main." + IdentificadorSQL(t))) return false;
            continue;
        }
        std::vector<std::string> columnas, suyas;
        if (!nombres("SELECT name FROM pragma_table_info(?1, 'main')", columnas, t) ||
            !nombres("SELECT name FROM pragma_table_info(?1, 'origen')", suyas, *suya))
            return false;
        // Both sides of the INSERT use this one list, so values pair by column name and not by
        // position. With own columns Id, Nombre, Color and source columns Id, Nombre, Peso, the
        // list is Id and Nombre; Color takes its default, and Peso is reported in `ignoradas` as
        // table.Peso.
        std::string lista;
        for (const std::string& c : columnas)
            if (buscar(suyas, c)) lista += (lista.empty() ? "" : ",") + IdentificadorSQL(c);
        for (const std::string& c : suyas)
            if (!buscar(columnas, c)) ignoradas.push_back(Latin1DeUtf8(t + "." + c));
        // With no column in common there is nothing to copy, and the table stays as the template
        // has it.
        if (lista.empty()) continue;
        if (!con.Ejecutar("INSERT INTO main." + IdentificadorSQL(t) + " (" + lista + ") SELECT " + lista +
                          " FROM origen." + IdentificadorSQL(*suya)))
            return false;
    }
    return true;
}

} // namespace

LecturaBase LeerBaseConPlantilla(const std::string& origen, const std::string& plantilla, const std::string& destino,
                                 long long limite) {
    LecturaBase r;
    const std::string copia = destino + "-origen";
    BorrarBase(copia);
    BorrarBase(destino);
    auto rechazo = [&](const std::string& archivo, LecturaArchivo motivo) {
        BorrarBase(copia);
        // A read error counts as unreadable; every other reason, such as a file that is not
        // regular, counts as refused.
        r.estado = motivo == LecturaArchivo::Error ? LecturaBase::Ilegible : LecturaBase::Rechazada;
        r.archivo = archivo;
        r.motivo = motivo;
        return r;
    };
    // SQLite would open a journal beside the file, and wait for ever on a
    // FIFO there: what is beside it is looked at before anything is opened.
    for (const char* resto : kLaterales) {
        struct stat st {};
        // O_PATH gets a descriptor without opening the file for reading, so a FIFO does not block
        // here. A failed open passes as acceptable; the copies below deal with a file that is
        // missing.
        const int fd = AbrirExistente(origen + resto, O_PATH | O_CLOEXEC);
        const bool regular = fd < 0 || (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode));
        if (fd >= 0) ::close(fd);
        if (!regular) return rechazo(origen + resto, LecturaArchivo::NoRegular);
    }
    for (const char* resto : {"-journal", "-wal"}) {
        // The journal or WAL may hold changes the main file lacks, so it is copied under the name
        // SQLite will look for beside the copy. Not finding one is normal. The -shm file is not
        // copied, since SQLite rebuilds it from the WAL.
        const LecturaArchivo l = CopiarArchivoRegular(origen + resto, copia + resto, limite);
        if (l != LecturaArchivo::Leido && l != LecturaArchivo::NoExiste) return rechazo(origen + resto, l);
    }
    if (const LecturaArchivo l = CopiarArchivoRegular(origen, copia, limite); l != LecturaArchivo::Leido)
        return rechazo(origen, l);

    bool bien = CopiarArchivo(plantilla, destino);
    {
        // The block makes sure the connection is closed before the files under it are deleted.
        ConexionSQLite con(destino);
        bien = bien && con.Abrir();
        // A copy made anew and deleted on any failure: a crash leaves nothing
        // to keep, so its writes need no disk syncs.
        bien = bien && con.Ejecutar("PRAGMA main.synchronous=OFF; PRAGMA main.journal_mode=MEMORY");
        if (bien) {
            SentenciaSQL unir = con.Preparar("ATTACH DATABASE ?1 AS origen");
            // Binding the path lets it hold quotes or any other character without touching the
            // SQL.
            bien = unir.VincularTextoUtf8(1, copia) && unir.Ejecutar();
        }
        // Damaged pages are found here, before any reader meets them.
        if (bien) {
            SentenciaSQL comprobar = con.Preparar("PRAGMA origen.quick_check(1)");
            // A sound database gives a single row reading "ok"; the 1 stops the check at the first
            // problem. Leaving the block finalizes the statement, so it is not still reading
            // `origen` when the copy begins.
            bien = comprobar.Siguiente() && comprobar.TextoUtf8(0) == "ok";
        }
        bien = bien && con.Ejecutar("BEGIN") && CopiarTablasComunes(con, r.ignoradas) && con.Ejecutar("COMMIT");
        // The ROLLBACK has to come before the DETACH, which SQLite refuses inside a transaction.
        // If the failure came before BEGIN, it fails too, and that result is ignored on purpose.
        if (!bien) con.Ejecutar("ROLLBACK");
        con.Ejecutar("DETACH DATABASE origen");
    }
    BorrarBase(copia);
    if (!bien) {
        BorrarBase(destino);
        r.ignoradas.clear();
        return r;
    }
    r.estado = LecturaBase::Leida;
    return r;
}

std::string DefinicionDistinta(ConexionSQLite& con, ConexionSQLite& referencia, bool estricta) {
    // Each table's columns as one line per column, by table name without regard to case.
    auto definiciones = [](ConexionSQLite& c) {
        std::map<std::string, std::vector<std::string>> r;
        for (const std::string& t : c.Tablas()) {
            SentenciaSQL s =
                c.Preparar("SELECT name, type, \"notnull\", quote(dflt_value), pk FROM pragma_table_info(?1)");
            s.VincularTextoUtf8(1, Utf8DeLatin1(t));
            std::vector<std::string>& columnas = r[MayusculasLatin1(t)];
            while (s.Siguiente())
                columnas.push_back(MayusculasLatin1(Latin1DeUtf8(s.TextoUtf8(0))) + "|" + s.TextoUtf8(1) + "|" +
                                   s.TextoUtf8(2) + "|" + s.TextoUtf8(3) + "|" + s.TextoUtf8(4));
        }
        return r;
    };
    if (!con.Abrir()) return con.Ruta();
    if (!referencia.Abrir()) return referencia.Ruta();
    const auto a = definiciones(con), b = definiciones(referencia);
    if (!estricta) {
        // name|type|notnull|default|pk: the default is the fourth field.
        auto campo = [](const std::string& c, int n) {
            // Skips `n` separators and cuts at the next: field 3 of ID|INTEGER|1|NULL|1 is NULL.
            // For the last field no separator follows, and the cut runs to the end.
            std::size_t p = 0;
            for (int k = 0; k < n; ++k)
                p = c.find('|', p) + 1;
            return c.substr(p, c.find('|', p) - p);
        };
        for (const auto& [tabla, columnas] : a) {
            const auto otra = b.find(tabla);
            for (const std::string& c : columnas) {
                // A column the reference lacks is expected to have no default, so an extra one
                // with a default of 0 is reported, while one without passes. Tables and columns
                // found only in the reference are not looked at here.
                std::string propio = "NULL";
                if (otra != b.end())
                    for (const std::string& r : otra->second)
                        if (campo(r, 0) == campo(c, 0)) propio = campo(r, 3);
                if (campo(c, 3) != propio) return tabla + "." + campo(c, 0);
            }
        }
        return {};
    }
    for (const auto& [tabla, columnas] : a) {
        const auto otra = b.find(tabla);
        if (otra == b.end()) return tabla;
        // Columns are compared by position, so the same columns in another order count as
        // different. The loop runs to the longer list: with 2 columns here and 3 in the reference,
        // the third fails and its name is taken from the reference.
        for (std::size_t k = 0; k < columnas.size() || k < otra->second.size(); ++k) {
            const bool igual = k < columnas.size() && k < otra->second.size() && columnas[k] == otra->second[k];
            if (!igual) {
                const std::string& c = k < columnas.size() ? columnas[k] : otra->second[k];
                return tabla + "." + c.substr(0, c.find('|'));
            }
        }
    }
    // The loop above saw only the tables of `con`; this one finds those that only the reference
    // has.
    for (const auto& [tabla, columnas] : b)
        if (!a.count(tabla)) return tabla;
    return {};
}

std::string IdentificadorSQL(std::string_view nombre) {
    std::string r = "\"";
    for (char c : nombre) {
        // A quote inside the name is doubled so that it cannot end the identifier early: a"b
        // becomes "a""b". The input should already be UTF-8, as the bytes pass through unchanged.
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}
