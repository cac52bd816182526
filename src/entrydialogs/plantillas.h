#pragma once
// Template databases: small SQLite files "ZarvisPl<name>.db" in the program
// folder's "Plantillas" folder, each a catalogue of subject names (NomAsgPl),
// the levels and courses (NivCurPl) and the subjects of each course
// (AsigCurPl). One is open at a time, on the data module's template
// connection; a new one is a copy of the reference "dbrefer/ZarvisPl.db".

#include <initializer_list>
#include <string>
#include <vector>

class TablaDatos;

// The longest template name (it is kept in the settings with 40 characters).
constexpr int LargoNombrePlantilla = 40;

// The templates of the folder: files whose name starts with "zarvispl" in
// any case, named by the text between that prefix and the first ".db"
// (Latin-1 text, as every template name; the file spells it in UTF-8, or in
// Latin-1 when an older version wrote it).
// Each name once, in alphabetical order.
std::vector<std::string> ListarPlantillas();
// The template a window opens with: the current one (PlantillaActual) when
// `lista` holds it, else the first listed, else none.
std::string PlantillaInicial(const std::vector<std::string>& lista);
// Opens the template a window starts on with `tablas`: the current one
// when `lista` holds it and it opens, else the first listed that opens (each
// refusal is said). Its name; empty, nothing open, when none opens.
std::string AbrirPlantillaInicial(const std::vector<std::string>& lista, std::initializer_list<TablaDatos*> tablas);
// The file of the template called `nombre`: its UTF-8 spelling, else an
// existing Latin-1 one.
std::string RutaPlantilla(const std::string& nombre);

// Closes the template connection, points it at the template's file and
// opens `tablas` in order. False (nothing left open) when the file is
// missing or lacks a table.
bool AbrirPlantilla(const std::string& nombre, std::initializer_list<TablaDatos*> tablas);
void CerrarPlantilla();

// Copies the reference template to a new template. A name that is empty,
// too long, holds a "/" or names a template that exists is refused with a
// message; so is a copy that fails. Texts are Latin-1.
bool CrearPlantilla(const std::string& nombre);

// The row rules of the template tables: defaults of new rows (stored at
// once) and the refusal of a subject or course that exists.
void InstalarReglasPlantilla();
void QuitarReglasPlantilla();
