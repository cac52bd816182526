#pragma once
// The tables of a timetable document that the model alone owns (SOL, CONEX
// with its cell tables, the comments and the free texts), the availability
// grids and condition codes of the entity rows, and the first-bytes test that
// tells a document from a legacy binary one. Every value read from a file is
// checked before it indexes the model: a table that breaks the format makes
// its reader answer Defectuoso and writes nothing outside the arrays.

#include <string>

class ConexionSQLite;

// The signature this program writes into CONFIG.version.
constexpr const char* FirmaDocumento = "ZARVIS-VX.00E";

enum class ClaseArchivo { Ninguna, SQLite, Binario };
// By the first bytes: "SQLit" (any case) is a document, "ZARVIS" (any case) a
// legacy binary document; anything else, or a file that cannot be read, neither.
ClaseArchivo ClaseDeArchivo(const std::string& ruta);

enum class Lectura { Correcta, Defectuosa, SinMemoria };

// Writers: each empties its table(s) and writes them from the model. False
// when the database refuses (the connection's UltimoError says why).
bool EscribirTablaSol(ConexionSQLite& con);
bool EscribirTablaConexiones(ConexionSQLite& con);
bool EscribirComentarios(ConexionSQLite& con);
bool EscribirTextosLibres(ConexionSQLite& con);
// CUAD and PREF of every row of Asig, Prof, Grup and Aula whose ID is a record in use.
bool EscribirCuadPref(ConexionSQLite& con);
// CONFIG, SOL, CONEX, the four time-frame tables, the comments and the free
// texts, in that order and in one transaction: all or nothing.
bool EscribirTablasDocumento(ConexionSQLite& con);

// Readers, into a model just reset. nDias, nHoras and usarMediasHoras must
// already hold the document's values.
Lectura LeerComentarios(ConexionSQLite& con);
Lectura LeerTextosLibres(ConexionSQLite& con);
// Sessions by `top`; UltimaSesion becomes the largest top. A ring link that
// does not close its ring, a blob that is not a session image or a top
// outside the array makes the table defective.
Lectura LeerTablaSol(ConexionSQLite& con);
// Connections by ABREV with their cell tables; a stored colour of 16777215
// or more becomes the connection's default colour.
Lectura LeerTablaConexiones(ConexionSQLite& con);
// Department lines (AsigDepart) into ListaAsigDepart.
Lectura LeerLineasDepartamento(ConexionSQLite& con);

// Adds every non-empty line of the free texts in use to table TextoCelda of
// the scratch database, once each.
bool AnotarLineasTextosLibres(ConexionSQLite& temporal);

// The CONFIG row's day and period counts without clamping; false when the
// row or a column is missing.
bool LeerDiasHorasConfig(ConexionSQLite& con, long long& dias, long long& horas);
