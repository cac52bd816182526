#pragma once
// The import from the converter exchange database: the name tables, the
// subject lines, the conciertos, the days and the time frames of a new
// anonymous document. The file is read whole and checked first, so a file
// that is not an exchange database leaves the open document as it was.

#include "platform/baseintercambio.h"

#include <cstddef>
#include <initializer_list>
#include <string>

class ConexionSQLite;
class EscrituraMasiva;

struct DatosConversor {
    TablaIntercambio asignaturas, grupos, profesores, aulas; // AsigNomt, GRUPOST, PROFT, AULAT
    TablaIntercambio lineas, conciertos, diasHoras;          // ASIGT, ORIGENES_C, DIASHORAST
};

// "ZTEMP/Zarviseximt.db" of the program folder.
std::string RutaBaseConversores();

// Reads the tables the import needs; with `conLineas` also ASIGT,
// ORIGENES_C and DIASHORAST. False with the reason when one is missing.
bool LeerDatosConversor(const std::string& ruta, bool conLineas, DatosConversor& datos, std::string& error);

// The columns named of row `fila`, copied as text in the order given into
// the columns of `e` from `desde` on.
void CopiarColumnas(EscrituraMasiva& e, const TablaIntercambio& t, std::size_t fila, int desde,
                    std::initializer_list<const char*> columnas);

// The hours of row `fila` in `columna`, truncated towards zero; a value
// beyond any week, or no number, counts as none.
long HorasEnteras(const TablaIntercambio& t, std::size_t fila, const char* columna);

// Replaces NOMASG, GRUP, PROF and AULA of the working copy by the file's rows.
bool ImportarTablasNombres(const DatosConversor& datos);

// An exchange file opened on `con`; false, with `error`, when it is no
// SQLite database or cannot be opened.
bool AbrirIntercambio(ConexionSQLite& con, const std::string& ruta, std::string& error);
// LeerDatosConversor on a file already open.
bool LeerDatosConversor(ConexionSQLite& con, bool conLineas, DatosConversor& datos, std::string& error);

// The general import from `ruta`: false (told to the user unless the file
// is simply absent) when nothing was imported, the open document then
// untouched. Otherwise the model holds a new anonymous, modified document.
bool ImportardatosGestion(const std::string& ruta);

// The group organiser's description (TIPGRUP, GRUPOST, ASIGCURT, CONEX)
// at `ruta` turned into the subject lines of a new document, one per group,
// subject and division, without teacher or room; CONEX gets its connection
// numbers written back. False as ImportardatosGestion.
bool ImportarDatosGrupos(const std::string& ruta);

// "Import/zarvisexpimp.db" of the program folder: the 2001 exchange file.
std::string RutaImportacion2001();
// The subject lines, subject names, groups, teachers and rooms of a 2001
// exchange file into a new document. False as ImportardatosGestion.
bool ImportarDatosGestionM10(const std::string& ruta);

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
// "No se pueden importar los datos de %s: %s."
void AvisarImportacionFallida(const std::string& ruta, const std::string& motivo);

// The entries of the import wizard, in its order: the text and the converter
// each starts (null: none, the exchange file is read as it is).
struct EntradaImportacion {
    const char* texto; // UTF-8
    const char* programa;
};
constexpr int NumEntradasImportacion = 26;
extern const EntradaImportacion EntradasImportacion[NumEntradasImportacion];
// An entry of the list.
bool EntradaDisponible(int entrada);
constexpr int EntradaArchivos2001 = 1;
constexpr int EntradaOrganizador = 2;
// The entry whose converter need not write the value.
constexpr int EntradaIES2000 = 6;

// The subject catalogue of the data-entry window ("ZTEMP/MATIB.*"), which
// an import from any source but the program's own exchange files replaces:
// removed as soon as such an entry is chosen.
void BorrarCatalogoAsignaturas();

// What follows the wizard that closed with `entrada` (-1: cancelled): the
// exchange-database tool in mode 2, then the import when the entry has data.
// True when a document was imported.
bool ImportarEntrada(int entrada, const void* ventana);
