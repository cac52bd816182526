#pragma once
// The import from the converter exchange database: the name tables, the
// subject lines, the conciertos, the days and the time frames of a new
// anonymous document. The file is read whole and checked first, so a file
// that is not an exchange database leaves the open document as it was.

#include "exchange/baseintercambio.h"

#include <string>

struct DatosConversor {
    TablaIntercambio asignaturas, grupos, profesores, aulas; // AsigNomt, GRUPOST, PROFT, AULAT
    TablaIntercambio lineas, conciertos, diasHoras;          // ASIGT, ORIGENES_C, DIASHORAST
};

// "ZTEMP/Zarviseximt.db" of the program folder.
std::string RutaBaseConversores();

// Reads the tables the import needs; with `conLineas` also ASIGT,
// ORIGENES_C and DIASHORAST. False with the reason when one is missing.
bool LeerDatosConversor(const std::string& ruta, bool conLineas, DatosConversor& datos, std::string& error);

// Replaces NOMASG, GRUP, PROF and AULA of the working copy by the file's rows.
bool ImportarTablasNombres(const DatosConversor& datos);

// The general import from `ruta`: false (told to the user unless the file
// is simply absent) when nothing was imported, the open document then
// untouched. Otherwise the model holds a new anonymous, modified document.
bool ImportardatosGestion(const std::string& ruta);
