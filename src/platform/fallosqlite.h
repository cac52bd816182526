#pragma once
// What a failure of the SQLite library means, said in Spanish for the user:
// the library's own texts are English.

#include <string>

// The failure of result code `codigo` (primary or extended), in Latin-1, with
// the library's code in brackets: "no se puede abrir el archivo de la base de
// datos (SQLite, código 14)". From the library's own text (`detalle`, UTF-8)
// a broken rule of a table takes the table and column it names; a statement
// the library refused, which its code does not explain, the whole text.
std::string DescribirFalloSQLite(int codigo, const char* detalle = nullptr);
