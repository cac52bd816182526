#pragma once
// The error list (table Errores of the scratch database) and the checks of
// the input tables. Every fault of the data becomes one row; no check stops
// at a fault and none shows a message box. Bad characters of availability
// grids are repaired to "." while they are reported.

#include <string>
#include <vector>

#include "model/idioma.h"
#include "model/modelo.h"

// One row of table Errores.
struct RegError {
    std::string TABLA; // table code ("ASIG", "PROFES"...); empty for headers that concern no table
    int LINEA = -1;    // 0-based row in the table's current sort order; -1 for headers
    int ITEM = -1;     // index of the faulty field in the table's field list; -1 for none
    std::string TEXTO; // the translated, formatted message (Latin-1)
};

// Table codes written to column TABLA.
inline constexpr const char* TABLA_NOMASG = "NOMASG";
inline constexpr const char* TABLA_CONCIERTO = "CONCIERTO";
inline constexpr const char* TABLA_ASIGPROF = "ASIGPROF";
inline constexpr const char* TABLA_PROFES = "PROFES";
inline constexpr const char* TABLA_GRUPOS = "GRUPOS";
inline constexpr const char* TABLA_AULAS = "AULAS";
inline constexpr const char* TABLA_ASIG = "ASIG";
inline constexpr const char* TABLA_MARCOS = "MARCOSHORARIOS";
inline constexpr const char* TABLA_DEPART = "DEPART";

// 1 when table Asig has error rows besides its header; while it is set the
// data-entry window refuses to filter the subject lines.
extern int HayErroresAsig;

// Appends one row to Errores. A row with linea >= 0 sets HayErrores; a row of
// "ASIG" other than its header sets HayErroresAsig. Overwrites TextoMensaje.
void AnadirError(const char* texto, const char* tabla, int linea, int item);
// The row of a translated message: TextoMensaje := the text of clave,
// MensajeFormateado := it formatted with the values, then AnadirError.
void AnadirErrorClave(const char* tabla, int linea, int item, const char* clave, const char* porDefecto,
                      ArgumentosMensaje valores = {});
// The heading of one check: written before the check's first row, never
// alone, so that a check that finds nothing leaves no empty heading.
class CabeceraErrores {
public:
    CabeceraErrores(const char* tabla, const char* clave, const char* defecto, const char* anadido = "");
    ~CabeceraErrores();
    CabeceraErrores(const CabeceraErrores&) = delete;
    CabeceraErrores& operator=(const CabeceraErrores&) = delete;
};
// Every row of Errores in storage order (the order the checks wrote them).
std::vector<RegError> LeerErrores();

// Checks of the subject names, concierto types and the subjects of the
// indeterminate teacher; nothing while ComprobacionActiva is clear.
void ComprobarNombresAsig();
void ComprobarConciertos();
void ComprobarAsigProfes();
// Teachers, groups or rooms: tipo "Prof", "Grup" or "Aula" (any case); linea
// the record to check or -1 for all. False when checks are off or the table
// is empty; true for any other tipo; else whether HayErrores is set after it.
bool ComprobarRecursos(const char* tipo, int linea);
// The 0-based row of teacher, group or room i in its table as last numbered:
// the tables of teachers and rooms hold a "*" row while the indeterminate
// teacher or room (or alternative rooms) are in use, in its place among the
// abbreviations.
int FilaDeRecurso(const RegEntidad* lista, int i);
// Forgets the last numbering of the teachers' and rooms' tables.
void OlvidarNumeracionRecursos();
// Overlapping hours of the two time frames.
void ComprobarMarcos();
// Every subject line, and one of them.
void ComprobarAsignaturas();
void ComprobarLineaAsignatura(int linea);
