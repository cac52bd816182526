#pragma once
// The benchmark's independent check of a generated timetable: it reads the
// document with SQLite alone and shares no code with the program. No teacher
// or group in two rings at one time, no room holding more rings than its
// capacity, no session outside the week or on a prohibited cell ("z", and
// "x" when asked), every "*" line's placed session with a chosen teacher,
// the sessions of each connection column placed together, and, when given,
// the number of unplaced sessions.

#include <string>
#include <vector>

struct OpcionesVerificacion {
    long sinColocar = -1;        // the unplaced sessions announced; -1: not checked
    bool prohibicionesX = false; // "x" cells count as prohibited too
};

struct ResultadoVerificacion {
    std::vector<std::string> fallos; // one line each, UTF-8
    int colocadas = 0, sinColocar = 0;
};

// False when the file cannot be read as a document with a solution.
bool VerificarHorario(const std::string& ruta, const OpcionesVerificacion& o, ResultadoVerificacion& r);
