#pragma once
// A connection to one SQLite file, statements with bound parameters,
// transactions and the online backup. See tabladatos.h for how to use the
// dataset layer as a whole.

#include "platform/archivos.h"
#include "platform/valordatos.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class ConexionSQLite;
class TablaDatos;

// A prepared statement. Parameters are numbered from 1 or named (":pabrev");
// data only ever reaches SQL through them. Columns are numbered from 0.
class SentenciaSQL {
public:
    SentenciaSQL() = default;
    SentenciaSQL(SentenciaSQL&& o) noexcept;
    SentenciaSQL& operator=(SentenciaSQL&& o) noexcept;
    SentenciaSQL(const SentenciaSQL&) = delete;
    SentenciaSQL& operator=(const SentenciaSQL&) = delete;
    ~SentenciaSQL();

    // False when the text did not compile (Error() says why).
    bool Valida() const { return stmt_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Binding: false with Error() set for an unknown parameter.
    bool VincularEntero(int i, std::int64_t v);
    bool VincularReal(int i, double v);
    bool VincularTexto(int i, std::string_view latin1);
    bool VincularTextoUtf8(int i, std::string_view utf8);
    bool VincularBlob(int i, const void* datos, std::size_t n);
    bool VincularNulo(int i);
    bool Vincular(int i, const ValorDatos& v);
    bool VincularEntero(std::string_view nombre, std::int64_t v) { return VincularEntero(Indice(nombre), v); }
    bool VincularReal(std::string_view nombre, double v) { return VincularReal(Indice(nombre), v); }
    bool VincularTexto(std::string_view nombre, std::string_view latin1) {
        return VincularTexto(Indice(nombre), latin1);
    }
    bool VincularTextoUtf8(std::string_view nombre, std::string_view u) { return VincularTextoUtf8(Indice(nombre), u); }
    bool VincularBlob(std::string_view nombre, const void* d, std::size_t n) {
        return VincularBlob(Indice(nombre), d, n);
    }
    bool VincularNulo(std::string_view nombre) { return VincularNulo(Indice(nombre)); }
    bool Vincular(std::string_view nombre, const ValorDatos& v) { return Vincular(Indice(nombre), v); }
    // 0 when the statement has no parameter of that name.
    int Indice(std::string_view nombre) const;

    // Runs a statement that returns no rows to its end and resets it (the
    // bindings stay for the next run). False with Error() on failure.
    bool Ejecutar();
    // Steps to the next result row: true while there is one. At the end or on
    // an error it returns false; HuboError() tells the two apart. A statement
    // left before its end keeps the file's read lock until Reiniciar.
    bool Siguiente();
    bool HuboError() const { return !error_.empty(); }
    // Back to the start, keeping the bindings; LimpiarVinculos sets them all to NULL.
    void Reiniciar();
    void LimpiarVinculos();

    int NumColumnas() const;
    std::string NombreColumna(int c) const;
    bool EsNulo(int c) const;
    std::int64_t Entero(int c) const;
    double Real(int c) const;
    std::string Texto(int c) const; // Latin-1
    std::string TextoUtf8(int c) const;
    std::string Blob(int c) const; // raw bytes
    ValorDatos Valor(int c) const;

    // Rows changed by the last run, and the rowid of the last insertion.
    int Cambios() const;
    std::int64_t UltimoId() const;

private:
    friend class ConexionSQLite;
    bool Fallo(int rc);
    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
    std::string error_;
};

struct ColumnaSQL {
    std::string nombre; // as the table declares it
    std::string tipo;   // the declared type, e.g. "TEXT(10)"
    bool noNulo = false;
    bool clave = false;
    bool sinMayusculas = false; // declared COLLATE NOCASE
};

class ConexionSQLite {
public:
    ConexionSQLite() = default;
    explicit ConexionSQLite(std::string ruta) : ruta_(std::move(ruta)) {}
    ConexionSQLite(const ConexionSQLite&) = delete;
    ConexionSQLite& operator=(const ConexionSQLite&) = delete;
    ~ConexionSQLite();

    // Re-points the connection at another file. An open connection is closed
    // first (with every table open on it); nothing is opened here.
    void FijarRuta(std::string ruta);
    const std::string& Ruta() const { return ruta_; }
    // Exclusive locking keeps other processes out while the file is open.
    void FijarExclusiva(bool exclusiva) { exclusiva_ = exclusiva; }
    // A file made afresh from its reference copy before every use: its
    // writes need not reach the disk before the program goes on.
    void FijarTransitoria(bool transitoria) { transitoria_ = transitoria; }
    // A file the program did not write is opened read-only: nothing it holds
    // (a pending journal or write-ahead log) is written back into it.
    void FijarSoloLectura(bool soloLectura) { soloLectura_ = soloLectura; }
    // How long a statement waits for another connection's lock before failing.
    void FijarEspera(int milisegundos);

    // Opens the file (it must exist unless `crear`). True when already open.
    bool Abrir(bool crear = false);
    // Closes every table open on the connection (posting a row being edited
    // when it can), then the file.
    void Cerrar();
    bool Abierta() const { return db_ != nullptr; }
    sqlite3* Manejador() const { return db_; }

    // The text of the last failure, Latin-1, ready for a message box.
    const std::string& UltimoError() const { return error_; }
    // A failure found by the caller, reported as the connection's own.
    void FijarError(std::string error) { error_ = std::move(error); }

    // Runs fixed program text (schema changes, pragmas); never build it from data.
    bool Ejecutar(const std::string& sql);
    // Compiles a statement; check Valida() or use the bindings' results.
    SentenciaSQL Preparar(const std::string& sql);

    // Nested transactions (savepoints). Deshacer refreshes the open tables,
    // whose rows may have been rolled back.
    bool IniciarTransaccion();
    bool ConfirmarTransaccion();
    bool DeshacerTransaccion();
    int NivelTransaccion() const { return nivel_; }

    bool ExisteTabla(std::string_view nombre);
    // The table's real name, matched without regard to case; empty when absent.
    std::string NombreReal(std::string_view nombre);
    std::vector<std::string> Tablas();
    std::vector<ColumnaSQL> Columnas(std::string_view tabla);
    // "DELETE FROM " and the table: empties it whatever filter the tables on
    // it have. Open tables on it are refreshed.
    bool VaciarTabla(std::string_view tabla);

    // Drops every trigger, view and index the file holds; false (with
    // UltimoError) when one cannot be dropped or a virtual table is present.
    bool DejarSoloTablas();

    // Online backup of the open database into `destino`, written through a
    // temporary file beside it and renamed over it, so a failure leaves the
    // previous file as it was. A link at `destino` is followed, unless
    // `sinEnlace`: then it is refused, even one put there during the copy.
    // `aceptado`: the file the caller agreed to replace (see HuellaDe); any
    // other found there is left as it is and the copy refused.
    bool CopiarA(const std::string& destino, bool sinEnlace = false, const HuellaArchivo* aceptado = nullptr);

    // Tables register themselves to be closed with the connection.
    void Registrar(TablaDatos* t);
    void Olvidar(TablaDatos* t);
    void RefrescarTablas(std::string_view tabla = {});

private:
    bool Fallo(const std::string& que);
    std::string ruta_;
    sqlite3* db_ = nullptr;
    bool exclusiva_ = false;
    bool transitoria_ = false;
    bool soloLectura_ = false;
    int espera_ = 3000;
    int nivel_ = 0;
    std::string error_;
    std::vector<TablaDatos*> tablas_;
};

// Begins a transaction; rolls it back on destruction unless confirmed.
class TransaccionSQLite {
public:
    explicit TransaccionSQLite(ConexionSQLite& c) : c_(c), activa_(c.IniciarTransaccion()) {}
    TransaccionSQLite(const TransaccionSQLite&) = delete;
    TransaccionSQLite& operator=(const TransaccionSQLite&) = delete;
    ~TransaccionSQLite() {
        if (activa_) c_.DeshacerTransaccion();
    }
    bool Activa() const { return activa_; }
    bool Confirmar() {
        if (!activa_) return false;
        activa_ = false;
        return c_.ConfirmarTransaccion();
    }

private:
    ConexionSQLite& c_;
    bool activa_;
};

// Online backup between two files; `origen` may be open and in use elsewhere
// in this process. Same safe replacement of `destino` as CopiarA. On failure
// returns false and, when given, fills `error`.
bool CopiarBaseDatos(const std::string& origen, const std::string& destino, std::string* error = nullptr);

// Whether CopiarA and CopiarBaseDatos can write `destino`: its name fits
// its folder, and the temporary copy beside it, whose whole path SQLite
// opens, fits SQLite's limit of a path. They refuse what does not, before
// anything is written.
ExcesoLargo ExcesoLargoBase(const std::string& destino);
bool RutaAdmitidaPorBase(const std::string& destino);

// What LeerBaseConPlantilla made of a database file.
struct LecturaBase {
    enum Estado { Leida, Rechazada, Ilegible } estado = Ilegible;
    // Rechazada: the file refused and why (not a regular file, too large).
    std::string archivo;
    LecturaArchivo motivo = LecturaArchivo::Leido;
    // Leida: the tables ("Tabla") and columns ("Tabla.columna") of the file
    // that the template lacks, which were left out (Latin-1).
    std::vector<std::string> ignoradas;
};

// Reads the database file `origen` into `destino`, made anew from the empty
// database `plantilla`: each table of the template takes the rows of the
// file's table of that name through the columns both have, and a template
// table the file lacks is left out. The file's own table definitions,
// triggers, views and indexes never reach `destino`. Nothing is written
// beside `origen`: the file and its journal are copied into `destino`'s
// folder, where SQLite plays the journal. Rechazada when `origen`, or a
// journal or shared-memory file beside it, is not a regular file or is over
// `limite` bytes (nothing of it is opened then); Ilegible when SQLite cannot
// read it whole. Without Leida, `destino` does not exist afterwards.
LecturaBase LeerBaseConPlantilla(const std::string& origen, const std::string& plantilla, const std::string& destino,
                                 long long limite);

// The first table ("Tabla") or column ("Tabla.columna") whose definition in
// `con` differs from the one in `referencia` (the program's own database of
// that kind): name, type, not-null, default and key of every column, and no
// table that only one of them has. Empty when every definition matches, so
// that no default or column a file brings reaches a row the program adds.
// Not `estricta`: only the defaults count (a column's must be the
// reference's, or none when the reference lacks the column).
std::string DefinicionDistinta(ConexionSQLite& con, ConexionSQLite& referencia, bool estricta = true);

// Quotes an identifier for SQL text ("Asig" -> "\"Asig\"").
std::string IdentificadorSQL(std::string_view nombre);
