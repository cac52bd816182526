#pragma once
// The importers of the import command, one per kind of exchange file. Each
// reads and checks its whole file before anything changes: a file that is
// absent (silently), that is not what it should be or that holds no subject
// lines leaves the open document as it was, and the reason is told with
// `nota` (a line of the command's, such as the exchange-database tool's)
// last. Otherwise the model holds a new anonymous, modified document.

#include <string>

// The converter exchange database: names, subject lines, conciertos, days
// and time frames (AsigNomt, GRUPOST, PROFT, AULAT, ASIGT, ORIGENES_C,
// DIASHORAST).
bool ImportardatosGestion(const std::string& ruta, const std::string& nota = {});

// The group organiser's description (TIPGRUP, GRUPOST, ASIGCURT, CONEX)
// turned into the subject lines of a new document, one per group, subject
// and division, without teacher or room; CONEX gets its connection numbers
// written back.
bool ImportarDatosGrupos(const std::string& ruta, const std::string& nota = {});

// "Import/zarvisexpimp.db" of the program folder: the 2001 exchange file.
std::string RutaImportacion2001();
// The subject lines, subject names, groups, teachers and rooms of a 2001
// exchange file into a new document.
bool ImportarDatosGestionM10(const std::string& ruta, const std::string& nota = {});

// What every importer shares once its file was read and checked: the empty
// anonymous document (the general parameters asked first with
// `parametrosAntes`), half periods off, the state of a document just loaded,
// "Importando" in the status bar. False when the working databases could
// not be made afresh (the user was told).
bool EmpezarImportacion(bool parametrosAntes);
// And the end: with `escritas` the imported tables go into the model and the
// new, modified document is shown; otherwise the failure is told. Returns
// `escritas`.
bool TerminarImportacion(const std::string& ruta, bool escritas);
// "No se pueden importar los datos de %s: %s.", `nota` on a line after it.
void AvisarImportacionFallida(const std::string& ruta, const std::string& motivo, const std::string& nota = {});
