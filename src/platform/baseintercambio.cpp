#include "platform/baseintercambio.h"

#include "platform/conexion.h"

#include <strings.h>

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
    while (s.Siguiente()) {
        if (destino.filas.size() >= LimiteFilasIntercambio) {
            error = "la tabla " + std::string(tabla) + " tiene demasiadas filas";
            return false;
        }
        std::vector<ValorDatos> fila;
        fila.reserve(destino.columnas.size());
        for (int c = 0; c < static_cast<int>(destino.columnas.size()); ++c)
            fila.push_back(s.Valor(c));
        destino.filas.push_back(std::move(fila));
    }
    if (s.HuboError()) {
        error = s.Error();
        return false;
    }
    return true;
}
