#pragma once
// The two binary images of the model kept in a document: the 104-byte
// session of table SOL and the 24-byte cells of column MATSES of table CONEX.
// Both are little-endian and read and written field by field at fixed offsets,
// so the layout never depends on the compiler's padding.

#include "model/modelo.h"

#include <cstddef>
#include <vector>

constexpr int TamImagenSesion = 104;
constexpr int TamImagenCelda = 24;

// Writes s as its 104-byte image; the padding bytes are zero.
void EscribirImagenSesion(const RegSesion& s, unsigned char* imagen);
std::vector<unsigned char> ImagenSesion(const RegSesion& s);
// Reads the image of session `indice`. False, leaving s untouched, when the
// blob is not 104 bytes long or indice is outside the session array. Values
// that would index outside the model are neutralised: a ring link outside the
// array points back to the session itself, a position that does not fit in
// the week (with its duration) leaves the session unplaced, a time frame
// other than 0 or 1 becomes 0, and a reference to a line, subject name,
// group, teacher, room, teacher subject or connection outside its array
// becomes NINGUNO.
bool LeerImagenSesion(const unsigned char* datos, std::size_t n, int indice, RegSesion& s);

void EscribirImagenCelda(const CeldaConexion& c, unsigned char* imagen);
void LeerImagenCelda(const unsigned char* imagen, CeldaConexion& c);

// The MATSES blob of a connection: (filas + 1) x columnas cells and one more
// byte. Empty when the connection has no cell table or no rows or columns.
std::vector<unsigned char> ImagenCeldasConexion(const RegConexion& c);
// Replaces the cell table of c by the one stored in a MATSES blob. False,
// leaving c without cell table and with filas = columnas = 0, when the sizes are
// out of range (filas 1 to 200, columnas 1 to 280), the blob is shorter than
// the table or memory runs out.
bool LeerCeldasConexion(RegConexion& c, int filas, int columnas, const unsigned char* datos, std::size_t n);
