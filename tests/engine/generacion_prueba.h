#pragma once
// Schools for the generation tests, filled into the model by code, and an
// independent check of a timetable from the sessions' positions alone.

#include <string>
#include <vector>

// The model emptied with the week given, the engine's parameters at the
// conventional search without conditions, the run state back to load
// values; incidences captured. The whole-document check is replaced by one
// that finds no error.
void GeneracionVacia(int dias, int horas);
void LiberarGeneracion();

// A subject line with its session texts ("211": a session of two periods
// and two of one); teacher, group and room are created when missing.
int LineaGen(const char* asig, const char* grup, const char* prof, const char* sesi, const char* aula = "");

// A school that is known to fit: every group and teacher is busy in about
// ocupacion percent of the week, built from a hidden complete timetable.
void EscuelaFactible(int grupos, int ocupacion);

// What is wrong with the timetable in memory: a teacher or group twice at one
// time, a room over its capacity, a placed session not in its grids.
std::vector<std::string> Conflictos();
int SesionesSinColocar();
