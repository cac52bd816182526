#pragma once
// Small timetables for the engine's tests, filled into the model by code.

#include "fixtures/modelo_prueba.h"

#include <string>
#include <utility>
#include <vector>

// The model emptied, the engine's parameters and run state at their test
// values (conventional search, place operation, no conditions), the
// preparation's work arrays allocated and the random generator seeded.
// Incidences are captured instead of written.
void MotorVacio();
// Releases what MotorVacio allocated.
void LiberarMotor();

// A teacher who may teach every period of the day.
int Profesor(const char* abrev);
// A subject name and a line of it; "" none, "*" several.
int Linea(const char* asig, const char* grup, const char* prof, const char* aula = "");
// A session of `partes` parts of `duracion` half periods each, ringed as the
// preparation rings them (lowest -> highest -> ... -> lowest). Returns the lowest.
int Cadena(int linea, int partes = 1, int duracion = 2);
// Places a ring through the model, checking it took the position.
void Colocar(int sesion, int posicion);
// Fills `n` cells of the week from slot `desde` of a grid with a mark.
void Marcar(char* cuadro, int desde, int n, char marca);

// Whether every occupancy grid agrees with the sessions: each cell a session
// holds in its teacher's, group's and room's grid holds a member of its ring,
// and every occupied cell belongs to a placed session covering it. The first
// disagreement goes into `error`.
bool RejillasCoherentes(std::string& error);

// The incidences written since MotorVacio (line, text).
const std::vector<std::pair<int, std::string>>& Incidencias();

// A copy of every occupancy grid and of every session, to compare a state
// before and after an operation that must leave it as it was.
struct Instantanea {
    std::vector<int> ocupacion;
    std::vector<RegSesion> sesiones;
    bool operator==(const Instantanea& o) const;
};
Instantanea Tomar();
