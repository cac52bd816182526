#pragma once
// The solution window's report tables, built from the in-memory model: the
// eight session lists (one row per block of sessions), the teachers'
// figures and the free periods of teachers and rooms. Each fill empties its
// scratch table and writes every row inside one transaction.

#include "model/modelo.h"
#include "platform/conexion.h"

#include <string>
#include <vector>

enum class InformeSesiones { SinColoc, Coloc, Fijas, Reasig, Marcadas, NoProhib, NoPrefer, NoAlter };
constexpr int NumInformesSesiones = 8;

// The report key a window keeps in NombreInforme ("sincolocar" ...) and its table.
const char* ClaveInforme(InformeSesiones i);
const char* TablaInforme(InformeSesiones i);
// The session report a key names; false for any other key.
bool InformeDeClave(const std::string& clave, InformeSesiones& i);

// Shared by every window: 1 while a report table is being filled; the table
// (data-module name) and field of the last title-click sort.
extern int RellenandoInforme;
extern std::string ClaveOrdenInforme;

// One row of a session report; a text left null by the fill is nulo[column].
struct FilaInformeSesion {
    int num = 0;
    int posicion = 0;
    bool conAsig = false; // ASIG and ASIGL written
    std::string asig, asigl, prof, profr, grup, grupr, aula, aular, sesion, tipo, con, conflex, nivelcon, diahora;
};

// Whether session s is listed by the report (the first-unit filter aside).
bool CumpleInforme(InformeSesiones i, int s);
// The sessions the report lists, in index order: live sessions that pass its
// condition, only the first of a block when its line has one.
std::vector<int> SesionesInforme(InformeSesiones i);
FilaInformeSesion FilaDeSesion(int s, int num);
// "%1.1f" of the hours from the session to the end of its block, empty when none.
std::string TextoSesionBloque(const RegSesion& s);
// "......." unplaced, else day name and hour ("Lunes (3.5)").
std::string TextoDiaHora(int posicion);

// Empties `tabla` and writes the report's rows; false with the database's error.
bool EscribirInformeSesiones(ConexionSQLite& con, InformeSesiones i, std::string* error = nullptr);

// Footer totals of the last teachers' report fill.
extern int TotalHuecosProf;
extern float TotalPuestasProf;
extern float TotalSinPonerProf;

// "Si / No" of teacher t: whether its busiest day stays within its daily
// maximum and its lightest within its minimum (sessions of type "G" aside).
std::string MaxMinProfesor(int t);
// Writes table InfoProf (one row per live teacher) and the footer totals.
bool EscribirInfoProf(ConexionSQLite& con, std::string* error = nullptr);

// Whether period k (from 0) of day d is free for teacher t (both time frames)
// or room r (its first six places).
bool PeriodoLibreProfesor(int t, int d, int k);
bool PeriodoLibreAula(int r, int d, int k);
// Writes ProfDisp (profesores) or AulasDisp: "D" on every free period.
bool EscribirDisponibilidad(ConexionSQLite& con, bool profesores, std::string* error = nullptr);
