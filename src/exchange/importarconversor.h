#pragma once
// The import from the converter exchange database: the name tables, the
// subject lines, the conciertos, the days and the time frames of a new
// anonymous document. The file is read whole and checked first, so a file
// that is not an exchange database leaves the open document as it was.

#include "platform/baseintercambio.h"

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

// The entries of the import wizard, in its order: the text and the converter
// each starts (null: none, the exchange file is read as it is).
struct EntradaImportacion {
    const char* texto; // UTF-8
    const char* programa;
};
constexpr int NumEntradasImportacion = 26;
extern const EntradaImportacion EntradasImportacion[NumEntradasImportacion];
// The entries this program cannot import yet (the 2001 exchange files, the group organiser).
bool EntradaDisponible(int entrada);
// The entry whose converter runs in its own folder and need not write the value.
constexpr int EntradaIES2000 = 6;

// What follows the wizard that closed with `entrada` (-1: cancelled): the
// exchange-database tool in mode 2, then the import when the entry has data.
// True when a document was imported.
bool ImportarEntrada(int entrada, const void* ventana);
