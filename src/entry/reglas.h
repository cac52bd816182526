#pragma once
// The row rules of the working tables: identity and defaults of a new row,
// refusals, the question before deleting a teacher, group or room in use and
// the cascade into lines, teacher subjects and sessions. They are bound to
// the data module's tables while a data-entry window exists, and read that
// window's context (its active tab, filter combos, current entity).

#include <string>
#include <vector>

class NucleoMarcoDatos;
class TablaDatos;

void InstalarReglasFilas(NucleoMarcoDatos* marco);
void QuitarReglasFilas();

// Frees teacher, group or room record `id` ('P', 'G', 'A'), keeping its
// occupancy grid, and lowers the count.
void LiberarEntidad(char tipo, int id);
// Whether any session, line or (teachers) teacher-subject entry uses the record.
bool EntidadEnUsoPorLineas(char tipo, int id);
// The cascade after a confirmed deletion: the record freed, its name removed
// from the lines (and teacher subjects), both tables rewritten, and the
// sessions that named it lifted from the timetable.
void QuitarEntidadDeLineas(char tipo, int id);
// Whether teacher `id` may keep `email`: none, a valid address, or the one
// its record holds already (an address stored before is not checked again).
bool EmailAdmisible(int id, const std::string& email);
// Whether a session, a line (as subject or activity) or a teacher subject uses subject name `id`.
bool NombreAsigEnUso(int id);
// The question before taking a name in use away from its lines; true for Yes.
bool PreguntarBorrarEnUso();
// Whether `abrev`, typed for subject name `id`, empties the abbreviation of a
// name in use (its post asks first, as deleting the name does).
bool AbrevVaciadaEnUso(int id, const std::string& abrev);
// Deleting subject name `id`: its lines and teacher subjects read "-".
void QuitarNombreAsig(int id);
// The same cascade for a name that keeps its record: the lines, teacher
// subjects and sessions that used it lose it.
void QuitarNombreDeLineas(int id);
// The IDs the rows of working table `tabla` hold, whether or not the model
// has them (a department row whose subject is still the placeholder is not
// read into the model, but its ID is taken all the same): one flag per ID
// below `capacidad`.
std::vector<char> IdsDeTabla(TablaDatos& t, const char* tabla, int capacidad);
