/*
 * Turns an SQLite result code and the library's own text into one Spanish sentence in Latin-1,
 * ending with the code in parentheses. The full code is tried first for a broken table rule, then
 * its low byte for the general cause. Nothing is kept between calls.
 */
#include "platform/fallosqlite.h"

#include "platform/texto.h"

#include <sqlite3.h>

#include <string_view>

namespace {

// Expects a primary code; an extended one would fall to the default text.
const char* QueFallo(int primario) {
    switch (primario) {
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "no hay permiso para esta operaci\xF3n";
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return "la operaci\xF3n se ha interrumpido";
    case SQLITE_BUSY:
        return "otro programa est\xE1 usando la base de datos";
    case SQLITE_LOCKED:
        return "una tabla de la base de datos est\xE1 bloqueada";
    case SQLITE_NOMEM:
        return "no hay memoria suficiente";
    case SQLITE_READONLY:
        return "la base de datos es de s\xF3lo lectura";
    case SQLITE_IOERR:
        return "ha fallado la lectura o la escritura en el disco";
    case SQLITE_CORRUPT:
        // Split because a hex escape swallows every hex digit after it, and "ad" would be read as
        // two more.
        return "el archivo de la base de datos est\xE1 da\xF1"
               "ado";
    case SQLITE_FULL:
        return "el disco est\xE1 lleno";
    case SQLITE_CANTOPEN:
        return "no se puede abrir el archivo de la base de datos";
    case SQLITE_PROTOCOL:
        return "ha fallado el bloqueo de la base de datos";
    case SQLITE_SCHEMA:
        return "las tablas de la base de datos han cambiado";
    case SQLITE_TOOBIG:
        return "un dato es demasiado grande";
    case SQLITE_CONSTRAINT:
        return "un dato no cumple las reglas de su tabla";
    case SQLITE_MISMATCH:
        return "un dato no es del tipo de su columna";
    case SQLITE_NOLFS:
        return "el sistema no admite un archivo tan grande";
    case SQLITE_RANGE:
        return "par\xE1metro inexistente";
    case SQLITE_NOTADB:
        return "el archivo no es una base de datos";
    case SQLITE_FORMAT:
    case SQLITE_EMPTY:
    case SQLITE_NOTFOUND:
    case SQLITE_MISUSE:
    case SQLITE_INTERNAL:
        return "fallo interno de la base de datos";
    // SQLITE_ERROR also ends here; DescribirFalloSQLite adds the library's text to it.
    default:
        return "la base de datos ha rechazado la operaci\xF3n";
    }
}

// A broken rule of a table, by its kind.
const char* QueRegla(int codigo) {
    // These are extended codes. Null for others, such as a failed CHECK, leaves the wording to
    // QueFallo.
    switch (codigo) {
    case SQLITE_CONSTRAINT_NOTNULL:
        return "falta un dato obligatorio";
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return "un dato est\xE1 repetido";
    default:
        return nullptr;
    }
}

// What the library's text names after its last colon: the table and column
// of a broken rule ("NOT NULL constraint failed: Asig.N").
std::string TablaYColumnaDeRegla(const char* detalle) {
    // A string_view must not be built from a null pointer.
    if (!detalle) return {};
    const std::string_view d(detalle);
    // The example gives "Asig.N"; without a colon and space the result is empty and no place is
    // named.
    const auto dos = d.rfind(": ");
    return dos == std::string_view::npos ? std::string() : Latin1DeUtf8(d.substr(dos + 2));
}

} // namespace

std::string DescribirFalloSQLite(int codigo, const char* detalle) {
    // The low byte of an extended code is its primary code: 2067 (UNIQUE) gives 19,
    // SQLITE_CONSTRAINT.
    const int primario = codigo & 0xFF;
    std::string t = QueRegla(codigo) ? QueRegla(codigo) : QueFallo(primario);
    if (primario == SQLITE_CONSTRAINT)
        if (const std::string n = TablaYColumnaDeRegla(detalle); !n.empty()) t += " en " + n;
    // Split before "digo" for the same hex escape reason; a std::string operand is needed for + to
    // join the pieces.
    t += " (SQLite, c\xF3" + std::string("digo ") + std::to_string(codigo);
    if (primario == SQLITE_ERROR && detalle && detalle[0]) t += ": " + Latin1DeUtf8(detalle);
    return t + ")";
}
