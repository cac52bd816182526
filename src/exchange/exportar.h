#pragma once
// The export of the open document into the two exchange databases: the
// program's own ("Export/zarvisexim.db", which the CSV files are written
// from) and the converters' ("ZTEMP/Zarviseximt.db"). Each is made afresh
// from its template in "dbrefer" and handed to the exchange-database tool.
// Every value reaches SQL through a bound parameter; the tables and columns
// written are the program's own names, looked up in the file.

#include <span>
#include <string>
#include <string_view>
#include <vector>

class ConexionSQLite;

// "Export/zarvisexim.db" of the program folder.
std::string RutaBaseExportacion();

// What an export wrote, for the command's closing message.
struct InformeExportacion {
    std::string linea;       // "Se ha escrito <file>: <counts>."; empty when nothing was written
    std::string herramienta; // the line telling that the exchange-database tool did not run; empty when it ran
};

// The own exchange database: the document tables NomAsg, Asig, Grup, Prof
// and Aula (without the "*" teacher and room), then the time frames, days,
// sessions and free texts of the model; then the tool in mode 3 (optional:
// a missing one is only noted in `informe`). 0, without a message, when
// there is no template to copy; 0, after telling the user, when the file
// could not be written (no half-written file is left behind).
int Exportar(const void* ventana = nullptr, InformeExportacion* informe = nullptr);

// The converters' exchange database: subject names, groups, teachers and
// rooms (once per abbreviation, without "*"), the sessions, the time frames
// and the days and slots; then the tool in mode 1. False as Exportar.
bool Exportar2(const void* ventana = nullptr, InformeExportacion* informe = nullptr);

// The closing message of an export: "Proceso terminado", then what was
// written, then the tool's line when it did not run (at most one line).
std::string TextoProcesoTerminado(const std::vector<std::string>& lineas, const std::string& herramienta = {});

// The tables of the own exchange database that have a CSV file, with the
// file's name.
struct ArchivoCsv {
    const char* tabla;
    const char* archivo;
};
constexpr int NumArchivosCsv = 7;
extern const ArchivoCsv ArchivosCsv[NumArchivosCsv];

// Table `tabla` of `con` as ";"-separated Latin-1 lines ending in CR LF: the
// column names, then one line per row, a value holding "**" left out with
// its ";"; a value holding ";", a quote or a line break is quoted as CSV
// quotes it. Replaces `ruta` whole; false with `error` saying why.
bool EscribirCsv(ConexionSQLite& con, std::string_view tabla, const std::string& ruta, std::string& error);
// One CSV field: as it is, or in quotes with its quotes doubled.
std::string CampoCsv(const std::string& valor);

// The seven CSV files into the "Export" folder, from the own exchange
// database. Nothing is written (and true is returned) when that file does
// not exist; a failure is told to the user and answers false. `escritos`
// counts the files written.
bool ExportarCsv(int* escritos = nullptr);

// The destinations of the export wizard, one row each, in the wizard's order,
// as the import sources are (fuentesimportacion.h): a stable key (the object
// name of its button; the language file's key for the first two and XML),
// its text and the converter it starts with "importar"; null for the rows
// that only confirm (the exchange files are written before the wizard opens)
// and for the CSV row, which writes the CSV files.
struct DestinoExportacion {
    const char* clave;
    const char* texto; // UTF-8
    const char* programa;
};
std::span<const DestinoExportacion> DestinosExportacion();
// The row of `clave`; null when there is none.
const DestinoExportacion* BuscarDestinoExportacion(std::string_view clave);
// The rows the wizard treats apart: the CSV row follows the XML row's text.
inline constexpr const char ClaveExportacionXml[] = "RBArchiXML";
inline constexpr const char ClaveExportacionCsv[] = "RBArchiCSV";
