#pragma once
// An exchange database read whole, table by table, before anything of the
// open document changes: a file that lacks a table or a column it must have
// is refused with the reason, and no name from the file reaches SQL (tables
// and columns are looked up by the program's own names).

#include "platform/valordatos.h"

#include <string>
#include <string_view>
#include <vector>

class ConexionSQLite;

// More rows than this in one table is no exchange file of a school.
constexpr std::size_t LimiteFilasIntercambio = 200000;

struct TablaIntercambio {
    std::string nombre;
    std::vector<std::string> columnas; // as the file spells them
    std::vector<std::vector<ValorDatos>> filas;

    // The column's place, matched without regard to case; -1 when absent.
    int Columna(std::string_view nombre) const;
    bool Tiene(std::string_view columna) const { return Columna(columna) >= 0; }
    // The value of row f in column c (-1 gives the empty value).
    const ValorDatos& Valor(std::size_t f, int c) const;
    std::string Texto(std::size_t f, int c) const { return Valor(f, c).Texto(); }
};

// Reads table `tabla` of `con` whole, in stored order (or ordered by the
// column `orden` when given). False, with `error` saying why, when the table
// or one of the `requeridas` columns is missing, or it is too large.
bool LeerTablaIntercambio(ConexionSQLite& con, std::string_view tabla, std::initializer_list<const char*> requeridas,
                          TablaIntercambio& destino, std::string& error, std::string_view orden = {});
