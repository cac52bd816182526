#pragma once
// The converter exchange database, as the importers read it: its tables read
// whole and checked, and the name tables written into the working copy. The
// importers themselves are in importadores.h.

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

// One table of an exchange file against what the model holds of it.
struct CapacidadTabla {
    const char* tabla;
    std::size_t filas;
    int limite;
};
// Why the file does not fit the model: "la tabla GRUPOST tiene 1001 filas y
// Zarviwin admite 1000 como mucho" for the first table over its limit; empty
// when every count fits. Checked before anything changes.
std::string ExcesoCapacidad(std::initializer_list<CapacidadTabla> tablas);
// ExcesoCapacidad of the converter tables read (the lines only `conLineas`).
std::string ExcesoCapacidad(const DatosConversor& datos, bool conLineas);

// The session records a subject line's session text ("1121", "2½1") gives
// once built with whole periods, as an import leaves the document: each of
// its first 14 items counts its periods, as the build of the sessions counts them.
long long SesionesDeTexto(const std::string& sesi);
// Why `sesiones` session records, from the lines of `tabla`, do not fit the
// model ("las líneas de la tabla ASIGT darían 30002 sesiones y Zarviwin
// admite 30000 como mucho"); empty when they fit.
std::string ExcesoSesiones(const char* tabla, long long sesiones);

// An exchange file opened on `con`; false, with `error`, when it is no
// SQLite database or cannot be opened.
// It is opened read-only unless `escribir`, and refused, without waiting, when
// a journal beside it is not a regular file.
bool AbrirIntercambio(ConexionSQLite& con, const std::string& ruta, std::string& error, bool escribir = false);
// False when an importer has nothing to do with `ruta`: silently when it is
// absent, with the reason told when it is there but no regular file (a
// folder, a FIFO, a dangling link).
bool ArchivoImportable(const std::string& ruta, const std::string& nota = {});
// LeerDatosConversor on a file already open.
bool LeerDatosConversor(ConexionSQLite& con, bool conLineas, DatosConversor& datos, std::string& error);
