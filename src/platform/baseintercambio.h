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
// The widest text the exchange tables declare (a grid of periods, TEXT(400)):
// a longer text or blob in any cell is no school's.
constexpr std::size_t LargoMaxTextoIntercambio = 400;
// What one table may take in memory, its cells counted with their values:
// far beyond a school's largest table, far below what would fill the memory.
constexpr std::size_t LimiteBytesIntercambio = 64u << 20;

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
// or one of the `requeridas` columns is missing, or it is too large: more
// rows than LimiteFilasIntercambio, a text longer than
// LargoMaxTextoIntercambio characters (the Latin-1 characters it is read as,
// each malformed UTF-8 byte one) or more than LimiteBytesIntercambio in all.
// A value far past those bounds is refused before it is read.
bool LeerTablaIntercambio(ConexionSQLite& con, std::string_view tabla, std::initializer_list<const char*> requeridas,
                          TablaIntercambio& destino, std::string& error, std::string_view orden = {});
