#pragma once
// The department exchange file "ZarvisDep.db" shared with the separate
// department tool: the export of one department (its settings, active
// department lines, teachers and an empty assignment per teacher and line),
// and the import of the teachers' group counts and availability grids. A
// file from elsewhere is read whole and checked before anything changes; a
// file that is not a department file is refused with the reason.

#include <string>

class TablaDatos;

// Writes the working exchange file of the program folder for department
// `dep` from `lineas` (the department lines as the tab shows them) and the
// model. False, having told the user, when it cannot be written.
bool ExportarDepartamento(const std::string& dep, TablaDatos& lineas);
// Copies the working exchange file's folder into `carpeta` (the program's
// own exchange folder is refused) and tells the user the process ended.
bool CopiarExportacion(const std::string& carpeta);
// Reads "ZarvisDep.db" of `carpeta` and applies what it holds for `dep`:
// teachers and group counts into the shown department lines `lineas`, and
// availability grids into the department's teachers. Tells the user the
// outcome; returns whether anything was applied.
bool ImportarDepartamento(const std::string& carpeta, const std::string& dep, TablaDatos& lineas);
// The working exchange folder of the program.
std::string CarpetaDepartamentos();
