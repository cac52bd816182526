#pragma once
// Why rings stay unplaced. After a run, for every ring left unplaced: what
// kind of ring it is (its line, sessions, teacher's "z" periods, how full
// its teacher and group are, the periods where both are free), how the
// search's evaluation answers at its candidate positions (refusals by test,
// free places, how many rings each would displace), the shortest chain of
// single displacements within the search's depth, and, where the school's
// hidden timetable had it, what the evaluation lists there and whether each
// listed ring, lifted, has anywhere to go. Also the grids checked against
// the sessions, and how many placed rings could move to a free place.

#include <cstdio>
#include <string>

// Reads the hidden timetable written by zarvis-escuela --horario.
bool LeerHorarioOculto(const std::string& archivo, std::string& error);

// Writes the report for the model as it stands (after a run).
void DiagnosticarSinColocar(std::FILE* salida);
