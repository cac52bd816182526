#pragma once
// Condition codes: the small language of column PREF compiled into 10 terms
// of 4 characters (day, kind, from, to), rendered back into text and written
// into a grid. Also the readers of period counts and session lists, which
// may carry the half-period sign (byte 0xBD).

#include "model/modelo.h"

#include <cstddef>

constexpr char DiaCualquiera = '@'; // any day, and "no value" inside a term
constexpr char MedioPeriodo = '\xBD';
constexpr int TerminosCondicion = 10;
constexpr int LargoTextoCondicion = 80;

// Half periods of a period count such as "3", "2½" or "½": "3½" gives 7, "" 0.
int LeeMediasHoras(const char* texto);
// Item n (from 0) of a sessions text: "2" is 4 half periods, "1½" 3; "(", ")"
// and "." stand for themselves. 0 when the text ends before item n.
unsigned char SesionDeLista(const char* texto, int n);

// Compiles at most 80 characters of texto. A kind outside the language stops
// the compilation; the terms compiled before it stay.
void TextoACondicion(char* codigo, const char* texto);
// Renders a code as text into a buffer of `capacidad` bytes (80 in the
// stored form), always NUL-terminated.
void CondicionATexto(const char* codigo, char* texto, std::size_t capacidad = LargoTextoCondicion);
// Writes the day and every-day terms of a code into a grid; without marcas
// the placement marks "a", "d" and "o" are left out.
void CondicionACuadro(char* cuadro, const char* codigo, bool marcas);
