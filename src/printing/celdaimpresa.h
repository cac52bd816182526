#pragma once
// The text one session writes into one line of a printed timetable cell,
// item by item after the layout's cell items, or the marks of an empty cell.

#include "printing/confcelda.h"
#include "platform/medidas.h"

#include <string>

// Which report asks: the single timetable or the compact sheet (whose
// "Dura", "HorD" and colour rules differ).
enum class InformeCelda { Horario, Cuadro };

struct ContextoCelda {
    const RegConfCelda* conf = nullptr;
    int tipo = 1; // 1 teachers, 2 groups, 3 rooms
    InformeCelda informe = InformeCelda::Horario;
    bool enColor = false;                   // colours on paper were asked for
    const int (*sesionesDia)[40] = nullptr; // the day's sessions per layer and row (single timetable)
};

struct LineaCelda {
    bool conFondo = false; // the line takes the subject's background
    ColorRGB fondo = 0xFFFFFF;
    int trama = 0;           // the subject's background style
    ColorRGB colorTexto = 0; // black unless the subject's font colour applies
    bool usado[10] = {};     // items handled (their labels shown, even when empty)
    std::string texto[10];
};

// 1: the line was written; -1: the session is not the entity's (the line
// stays free); -2: the cell stops (an empty cell was marked, or a teacher
// timetable that accumulates groups asks for a line after the first).
// A negative sesion marks an empty cell.
int ComponerLineaCelda(const ContextoCelda& c, int marco, int sesion, int entidad, int linea, int fila, int dia,
                       LineaCelda& salida);
