#pragma once
// The one-line, fixed-column description of a session that every message
// about a session shows.

#include "model/modelo.h"

constexpr int LargoDescripcion = 60; // buffer size; 56 visible columns

// Writes the description of s into texto (LargoDescripcion characters) and
// returns texto. A placeholder of an empty connection cell gives "".
char* DescribirSesion(const RegSesion& s, char* texto);
