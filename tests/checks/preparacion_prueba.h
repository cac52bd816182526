#pragma once
// Fills subject lines with their session texts and connections into the
// model for the preparation's tests; names are resolved by AsignaClav.

#include "model/modelo.h"

struct LineaPrueba {
    const char* asig;
    const char* grup;
    const char* prof;
    const char* aula = "";
    const char* sesi = "";    // sessions, e.g. "21"
    const char* sesicon = ""; // sessions given to the connection
    int ncon = NINGUNO;
    int nconflex = NINGUNO;
    int nivel = NINGUNO;
    const char* nhoras = "";
};

// Empty model with nDias x nHoras and half periods on or off; ClavesPendientes set.
void PrepararModelo(int dias, int horas, bool medias = false);
// Teacher, group or room with that abbreviation, created when missing.
int Profesor(const char* abrev);
int Grupo(const char* abrev);
int Aula(const char* abrev);
// A subject line; its subject name, group, teacher and room are created
// when missing ("*" teacher stays indeterminate).
int PonerLinea(const LineaPrueba& l);
// The cell of connection c at row f and column k.
const CeldaConexion& CeldaDe(int c, int f, int k);
