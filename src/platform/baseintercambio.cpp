#include "platform/baseintercambio.h"

#include "platform/conexion.h"
#include "platform/texto.h"

#include <sqlite3.h>
#include <strings.h>

namespace {

// The characters the import makes of a value (ValorDatos::Texto): a text's
// UTF-8 characters, each malformed byte one Latin-1 character, a blob's bytes.
std::size_t Largo(const ValorDatos& v) {
    return v.tipo == TipoValor::Texto ? LargoLatin1DeUtf8(v.bytes) : v.bytes.size();
}

// SQLite refuses to read a value longer than the connection's limit; the
// connection's own limit comes back when the read ends.
class LimiteLargo {
public:
    LimiteLargo(sqlite3* db, int limite) : db_(db), previo_(db ? sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limite) : 0) {}
    ~LimiteLargo() {
        if (db_) sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, previo_);
    }
    LimiteLargo(const LimiteLargo&) = delete;
    LimiteLargo& operator=(const LimiteLargo&) = delete;

private:
    sqlite3* db_;
    int previo_;
};

std::string TextoLargo(std::string_view tabla, const std::string& columna) {
    return (columna.empty() ? std::string("la tabla ") : "la columna " + columna + " de la tabla ") +
           std::string(tabla) + " tiene un texto de m\xE1s de " + std::to_string(LargoMaxTextoIntercambio) +
           " caracteres, el largo que Zarviwin admite como mucho";
}

} // namespace

int TablaIntercambio::Columna(std::string_view buscada) const {
    for (std::size_t c = 0; c < columnas.size(); ++c)
        if (columnas[c].size() == buscada.size() &&
            strncasecmp(columnas[c].data(), buscada.data(), buscada.size()) == 0)
            return static_cast<int>(c);
    return -1;
}

const ValorDatos& TablaIntercambio::Valor(std::size_t f, int c) const {
    static const ValorDatos vacio;
    if (c < 0 || f >= filas.size() || static_cast<std::size_t>(c) >= filas[f].size()) return vacio;
    return filas[f][c];
}

bool LeerTablaIntercambio(ConexionSQLite& con, std::string_view tabla, std::initializer_list<const char*> requeridas,
                          TablaIntercambio& destino, std::string& error, std::string_view orden) {
    destino = TablaIntercambio{};
    // The file's own spelling of a name the program chose: it differs from
    // that name only in case, so it is safe inside the statement.
    const std::string real = con.NombreReal(tabla);
    if (real.empty()) {
        error = "falta la tabla " + std::string(tabla);
        return false;
    }
    destino.nombre = real;
    for (const ColumnaSQL& c : con.Columnas(real))
        destino.columnas.push_back(c.nombre);
    for (const char* r : requeridas)
        if (!destino.Tiene(r)) {
            error = "falta la columna " + std::string(r) + " de la tabla " + std::string(tabla);
            return false;
        }
    // Columns by position, in the order just listed.
    std::string lista;
    for (std::size_t c = 0; c < destino.columnas.size(); ++c)
        lista += (c ? ", " : "") + std::string("\"") + destino.columnas[c] + "\"";
    if (destino.columnas.empty()) {
        error = "la tabla " + std::string(tabla) + " no tiene columnas";
        return false;
    }
    // A column name with a quote cannot be named safely: refuse the file.
    for (const std::string& c : destino.columnas)
        if (c.find('"') != std::string::npos) {
            error = "la tabla " + std::string(tabla) + " tiene un nombre de columna no v\xE1lido";
            return false;
        }
    std::string sql = "SELECT " + lista + " FROM \"" + real + "\"";
    if (!orden.empty()) {
        const int c = destino.Columna(orden);
        if (c < 0) {
            error = "falta la columna " + std::string(orden) + " de la tabla " + std::string(tabla);
            return false;
        }
        sql += " ORDER BY \"" + destino.columnas[c] + "\"";
    } else {
        sql += " ORDER BY rowid";
    }
    SentenciaSQL s = con.Preparar(sql);
    if (!s.Valida()) {
        // A table without rowid is still read, in its stored order.
        s = con.Preparar("SELECT " + lista + " FROM \"" + real + "\"");
        if (!s.Valida()) {
            error = s.Error();
            return false;
        }
    }
    // Each value is bounded as SQLite reads it, so that one of gigabytes never reaches memory.
    LimiteLargo limite(con.Manejador(), static_cast<int>(LimiteBytesIntercambio));
    std::size_t bytes = 0;
    while (s.Siguiente()) {
        if (destino.filas.size() >= LimiteFilasIntercambio) {
            error = "la tabla " + std::string(tabla) + " tiene demasiadas filas";
            return false;
        }
        std::vector<ValorDatos> fila;
        fila.reserve(destino.columnas.size());
        for (int c = 0; c < static_cast<int>(destino.columnas.size()); ++c) {
            fila.push_back(s.Valor(c));
            if (Largo(fila.back()) > LargoMaxTextoIntercambio) {
                error = TextoLargo(tabla, destino.columnas[c]);
                return false;
            }
            bytes += sizeof(ValorDatos) + fila.back().bytes.size();
        }
        bytes += sizeof fila;
        if (bytes > LimiteBytesIntercambio) {
            error = "la tabla " + std::string(tabla) + " pasa de " + std::to_string(LimiteBytesIntercambio >> 20) +
                    " MB, lo que Zarviwin admite como mucho";
            return false;
        }
        destino.filas.push_back(std::move(fila));
    }
    if (s.HuboError()) {
        const bool largo = con.Manejador() && sqlite3_errcode(con.Manejador()) == SQLITE_TOOBIG;
        error = largo ? TextoLargo(tabla, {}) : s.Error();
        return false;
    }
    return true;
}
