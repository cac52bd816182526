#pragma once
// The three presentation values of a subject name, template subject or
// connection (COLORFONDO, ESTILOFOND, COLORFUENT) read from and written to
// the current row of its table, as every caller of the colour picker does.

#include <string>

class TablaDatos;

struct ColoresFila {
    int fondo = 0;  // 0x00BBGGRR
    int estilo = 0; // brush style 0 to 7
    int letra = 0;
};

// The eight brush styles in the picker's order: language key and default text.
constexpr int NumEstilosFondo = 8;
extern const char* const ClavesEstiloFondo[NumEstilosFondo][2];
// The colours both lists of the picker offer, as the form stores them (0x00BBGGRR).
constexpr int NumColoresLista = 26;
extern const int ColoresLista[NumColoresLista];

// From the current row; an empty colour column reads as 0.
ColoresFila LeerColoresFila(TablaDatos& tabla);
// Into the current row, each as its decimal text, and posted; false when the
// table refused the edit. New colours mark the document modified.
bool EscribirColoresFila(TablaDatos& tabla, const ColoresFila& colores);
