#pragma once
// The one reader and writer of a timetable document's tables. Opening reads
// every table into the model through LeerTablasDocumento; saving writes them
// back through the entity writers and EscribirTablasDocumento; the data-entry
// window, the general-parameters dialog, the benchmarks' writers and the
// importers copy single tables with the routines below.
//
// Split by theme behind this header: tablasdocumento.cpp (the whole
// document, SOL, CONEX with its cell tables, comments, free texts, the
// grids of the entity rows), tablasconfig.cpp (CONFIG and the time frames),
// tablas.cpp (NomAsg, Concierto, Prof, Grup, Aula, AsigProf, the colours of
// Conex, the scratch NivCur) and tablasasig.cpp (the subject lines, Asig).
//
// The entity readers end with the checks of what they read, so the unit sits
// with the checks. None of them brings the derived tables up to date: a
// reader marks them stale (ClavesPendientes), and whoever uses them calls
// ActualizarTablasDerivadas at its entry. Every value read from a file is
// checked before it indexes the model: a table that breaks the format makes
// its reader answer Defectuosa and writes nothing outside the arrays.

#include "model/modelo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CampoDatos;
class ConexionSQLite;
class SentenciaSQL;
class TablaDatos;
class TransaccionSQLite;

// The signature this program writes into CONFIG.version.
constexpr const char* FirmaDocumento = "ZARVIS-VX.00E";

enum class ClaseArchivo { Ninguna, SQLite, Binario };
// By the first bytes: "SQLit" (any case) is a document, "ZARVIS" (any case) a
// legacy binary document; anything else, or a file that cannot be read, neither.
ClaseArchivo ClaseDeArchivo(const std::string& ruta);

enum class Lectura { Correcta, Defectuosa, SinMemoria, Incompatible };

// ---------------------------------------------------------------------------
// The whole document

// Reads every table of the working copy into a model just reset, in one
// line: CONFIG (whose day and period counts bound every grid index that
// follows), the time frames, the comments and free texts, the entity tables,
// the subject lines, the teacher subjects, the department lines, what the
// tables alone do not say (room grids, departments, the option flags), SOL
// and CONEX. Needs the data module; the free texts' lines go to its scratch
// database. Incompatible: CONFIG names another program's version.
// The derived tables are left stale (ClavesPendientes set).
Lectura LeerTablasDocumento(ConexionSQLite& con);
// The tables LeerTablasDocumento reads that `con` lacks (the reader refuses
// a document without any of them), by the names it reads; empty when none
// is missing. Depart and ConfGen, which a document may lack, are not among
// them.
std::vector<std::string> TablasQueFaltan(ConexionSQLite& con);
// What LeerTablasDocumento would refuse of the tables at `con`, found
// without touching the model or the data module, for the examination of a
// file before the open document closes: the week's size, CONFIG's columns
// and version, the time frames, the comments, the free texts, the sessions
// with their rings and the connections' cells, each by the reader's own rule.
// Correcta when the reader can read them (a lack of memory is for the
// reader itself to find).
Lectura ExaminarTablasDocumento(ConexionSQLite& con);
// CONFIG, SOL, CONEX, the four time-frame tables, the comments and the free
// texts, in that order, then the lines' numbers (NumerarLineasGuardadas with
// the lines the data-entry window shows), in one transaction: all or
// nothing. The entity tables are written by their own writers
// (ReescribirTablasEntidades).
bool EscribirTablasDocumento(ConexionSQLite& con);

// ---------------------------------------------------------------------------
// Tables the model alone owns (tablasdocumento.cpp)

// Writers: each empties its table(s) and writes them from the model. False
// when the database refuses (the connection's UltimoError says why).
bool EscribirTablaSol(ConexionSQLite& con);
bool EscribirTablaConexiones(ConexionSQLite& con);
bool EscribirComentarios(ConexionSQLite& con);
bool EscribirTextosLibres(ConexionSQLite& con);
// CUAD and PREF of every row of Asig, Prof, Grup and Aula whose ID is a record in use.
bool EscribirCuadPref(ConexionSQLite& con);

// Readers, into a model just reset. nDias, nHoras and usarMediasHoras must
// already hold the document's values.
Lectura LeerComentarios(ConexionSQLite& con);
Lectura LeerTextosLibres(ConexionSQLite& con);
// Sessions by `top`; UltimaSesion becomes the largest top. A ring link that
// does not close its ring, a blob that is not a session image or a top
// outside the array makes the table defective.
Lectura LeerTablaSol(ConexionSQLite& con);
// Every ring of sessions 0 to `ultima` closes on itself, each session in
// one ring.
bool AnillosCerrados(int ultima);
// Connections by ABREV with their cell tables; a stored colour of 16777215
// or more becomes the connection's default colour.
Lectura LeerTablaConexiones(ConexionSQLite& con);

// Adds every non-empty line of the free texts in use to table TextoCelda of
// the scratch database, once each.
bool AnotarLineasTextosLibres(ConexionSQLite& temporal);

// The CONFIG row's day and period counts without clamping; false when the
// row or a column is missing.
bool LeerDiasHorasConfig(ConexionSQLite& con, long long& dias, long long& horas);

// ---------------------------------------------------------------------------
// CONFIG and the time frames (tablasconfig.cpp)

// Empties CONFIG and writes one row: FirmaVersion and every key.
bool EscribirConfig(ConexionSQLite& conexion);
// Reads the first row into the globals and VersionDocumento. A value outside
// its key's range is clamped into it. False when the row or a column is missing.
bool LeerConfig(ConexionSQLite& conexion);
// The same row read for an examination, into nothing of the model: the
// version text and whether it asks for half periods. False as LeerConfig.
bool ExaminarConfig(ConexionSQLite& conexion, std::string& version, bool& mediasHoras);
// Rewrite the four tables Horat1, Horat2, DiasHoras1, DiasHoras2 from the
// frames (one row per shown slot, N from the frame's own labels). False when
// a table cannot be written.
bool EscribirTablasMarcos(ConexionSQLite& conexion);
// Read the four tables back, row k to the k-th shown slot.
// Dialog (documento false): TEXTO and the labels always, HORA and DURA only
// when not empty, N not read. Document (documento true): every column, N
// taken from Horat1 only. At most 40 rows per table are read.
bool LeerTablasMarcos(ConexionSQLite& conexion, bool documento);
// Whether LeerTablasMarcos can read the four tables of a document of `horas`
// periods a day, into nothing of the model.
bool ExaminarTablasMarcos(ConexionSQLite& conexion, int horas, bool mediasHoras);

// ---------------------------------------------------------------------------
// Entity tables (tablas.cpp)

// The line number by which the checks cite each slot's record: the writers
// set it to the slot index + 1, the readers to the row's place.
extern int LineaNomAsg[MaxNombresAsig];
extern int LineaProf[MaxProfesores];
extern int LineaGrup[MaxGrupos];
extern int LineaAula[MaxAulas];
extern int LineaAsigProf[MaxAsigProf];

// Readers and writers. Each takes its table object; the overloads without
// one use the data module's table (and its list component, closed while the
// table is rebuilt). Writers run inside one transaction with
// TDataMod::CargaMasiva set, so that no row rule or data-change handler
// reacts to their rows; readers skip rows whose ID is outside the capacity.

void EscribirTablaNomAsg(TablaDatos& tabla);
void LeerTablaNomAsg(TablaDatos& tabla);
void LeerFilaNomAsg(TablaDatos& tabla, int id);

void EscribirTablaConcierto(TablaDatos& tabla);
void LeerTablaConcierto(TablaDatos& tabla);

// With usarProfIndet the teacher writer adds the row "*" (ID VARIOS, N 0);
// with usarAulaIndet or usarAulasAlter the room writer does the same.
void EscribirTablaProf(TablaDatos& tabla);
void LeerTablaProf(TablaDatos& tabla);
void LeerFilaProf(TablaDatos& tabla, int id);
// What the teacher writer makes of the model's teachers before writing them:
// the checks' line numbers by slot, no quotes in a department, frame 0 for a
// teacher of neither frame.
void AjustarProfesores();
void EscribirTablaGrup(TablaDatos& tabla);
// An empty table leaves the model's groups as they were.
void LeerTablaGrup(TablaDatos& tabla);
void LeerFilaGrup(TablaDatos& tabla, int id);
void EscribirTablaAula(TablaDatos& tabla);
void LeerTablaAula(TablaDatos& tabla);
void LeerFilaAula(TablaDatos& tabla, int id);

void EscribirTablaAsigProf(TablaDatos& tabla);
void LeerTablaAsigProf(TablaDatos& tabla);
void LeerFilaAsigProf(TablaDatos& tabla, int id);

// The department lines in use, numbered 1..n in slot order.
void EscribirTablaAsigDepart(TablaDatos& tabla);
// Every slot emptied, then every row whose ID is a slot read into it. A row
// whose ASIG is "", "-" or the new row's "." is left out; a PRn that names no
// teacher keeps its text but no groups; THORAS keeps its whole part.
void LeerTablaAsigDepart(TablaDatos& tabla);
void LeerFilaAsigDepart(TablaDatos& tabla, int id);
// A free department-line slot: zeros, with the id and indices NINGUNO.
void VaciarAsigDepart(RegAsigDepart& r);
// Per department-line slot, the N of its row (the department checks cite it).
extern int NumFilaAsigDepart[MaxAsigDepart];

// The colour columns of every connection that has a list of lines.
void EscribirTablaConex(TablaDatos& tabla);

// The level and course pairs of the groups (read from `grupos` in its
// order) for the lookups: modo 1 also lists each level alone.
void ConstruirTablaNivCur(TablaDatos& tabla, TablaDatos& grupos, int modo);

void EscribirTablaNomAsg();
void LeerTablaNomAsg();
void LeerFilaNomAsg(int id);
void EscribirTablaConcierto();
void LeerTablaConcierto();
void EscribirTablaProf();
void LeerTablaProf();
void LeerFilaProf(int id);
void EscribirTablaGrup();
void LeerTablaGrup();
void LeerFilaGrup(int id);
void EscribirTablaAula();
void LeerTablaAula();
void LeerFilaAula(int id);
void EscribirTablaAsigProf();
void LeerTablaAsigProf();
void LeerFilaAsigProf(int id);
void EscribirTablaAsigDepart();
void LeerTablaAsigDepart();
void EscribirTablaConex();
void ConstruirTablaNivCur(int modo);

// Rewriting every entity table, as the data-entry window does when it opens.
// Modo 0: the model is authoritative and every table is written from it
// (NomAsg, Prof, Grup, Aula, Conex, Asig, AsigProf, AsigDepart, Concierto). Modo 1: the
// tables were just imported and are read into the model (subject names,
// concierto types, teachers with their departments, groups, rooms, lines),
// after which table Asig is rewritten. Modo 2: nothing. False when the
// data module or a table is missing.
bool ReescribirTablasEntidades(int modo);

// ---------------------------------------------------------------------------
// Subject lines (tablasasig.cpp)
//
// The routines take the table they work on: the lines tab's table (index
// "N") for the bulk ones, the data-entry window's current lines table for
// the row reader. The overloads without a table use the data module's
// TablaAsig and keep its structure view TablaAsigEstruct in step.

// Rebuilds the table from every live line, in slot order: N runs 1, 2, ...
// without gaps while ID keeps the slot. One transaction; CargaMasiva is set
// meanwhile so that no row rule or data-change handler reacts.
void EscribirTablaAsig(TablaDatos& tabla);
void EscribirTablaAsig();
// Rebuilds every line of the model from the table (an empty table leaves the
// model's lines as they were) and derives the indeterminate teacher's
// subjects. The table's filter and current row are kept.
void LeerTablaAsig(TablaDatos& tabla);
void LeerTablaAsig();
// Column N of Asig made 1 to n, once each, as a document stores it: in the
// order of N, then ID; but where numbers repeat (a view of some lines numbers
// them from 1 over the numbers of the others) the lines `primeras` (by ID)
// take 1, 2, ... in that order and the others follow. Only rows whose number
// changes are written; `cambiadas` receives whether any did. False when the
// database refuses.
bool NumerarLineasGuardadas(ConexionSQLite& con, const std::vector<std::int64_t>& primeras, bool* cambiadas = nullptr);
// Copies the current row of `tabla` into line `id` and writes the derived
// columns back into that row. Nothing when the table is no lines table
// (has no column SESICON) or id is outside the capacity.
void LeerFilaAsig(TablaDatos& tabla, int id);
// Writes the compacted rooms, GRUPN, PROFN, AULAN and the normalised NCON and
// NCONFLEX of line `id` into the current row; nothing while CargaMasiva or
// Recorriendo is set.
void ActualizarFilaAsig(TablaDatos& tabla, int id);
// Adds to ListaAsigProf an entry for every subject, level and course taught
// by the indeterminate teacher "*"; entries are never removed here.
void SincronizarAsigProfIndet();

// ---------------------------------------------------------------------------
// Helpers shared by the readers and writers

// TDataMod::CargaMasiva and TDataMod::Recorriendo, when the data module exists.
void FijarCargaMasiva(int valor);
bool CargaMasivaORecorrido();

// Empties a table and appends rows through one prepared statement inside a
// transaction, with TDataMod::CargaMasiva set. At the end CargaMasiva is
// cleared, the table object reloaded, its cursor put on the first row and its
// controls resumed. Columns the table lacks are left out.
class EscrituraMasiva {
public:
    EscrituraMasiva(TablaDatos& tabla, std::initializer_list<const char*> columnas);
    ~EscrituraMasiva();
    EscrituraMasiva(const EscrituraMasiva&) = delete;
    EscrituraMasiva& operator=(const EscrituraMasiva&) = delete;

    bool Valida() const;
    // Values by the column's position in the list given to the constructor.
    void Texto(int columna, std::string_view latin1);
    void Entero(int columna, std::int64_t valor);
    void Nulo(int columna);
    // Writes the row; the next row starts with every column NULL.
    bool Fila();
    // Commits and reloads; the destructor does it when not called.
    bool Terminar();

private:
    TablaDatos& tabla_;
    std::vector<int> parametros_; // per column: its statement parameter, 0 when absent
    std::unique_ptr<SentenciaSQL> sentencia_;
    std::unique_ptr<TransaccionSQLite> transaccion_;
    bool terminada_ = false;
    bool error_ = false;
    bool abrirAlFinal_ = false;
};

// Bounded reads of a row's fields; a missing field reads empty / 0.
void CopiarCampo(const CampoDatos* campo, char* destino, std::size_t capacidad);
template <std::size_t N> void CopiarCampo(const CampoDatos* campo, char (&destino)[N]) {
    CopiarCampo(campo, destino, N);
}
std::string TextoCampo(const CampoDatos* campo);
std::int64_t EnteroCampo(const CampoDatos* campo);
// A grid column: the first n = nDias x nHoras x 2 cells take the text's
// characters; a shorter text leaves a NUL after its last one. Nothing
// outside the grid's cells is written.
void LeerCuadro(const CampoDatos* campo, char* cuadro);
// The used part of a grid: its first n cells, or fewer up to a NUL.
std::string TextoCuadro(const char* cuadro);
// A result's column by name, without regard to case; -1 when absent. The
// text of column c, empty for -1.
int ColumnaDe(const SentenciaSQL& s, std::string_view nombre);
std::string TextoColumna(const SentenciaSQL& s, int c);
// Visits every row once, in the table's order at the start, with the cursor
// on it: a row that `fila` writes back and that moves in the index order is
// neither skipped nor visited twice.
void RecorrerTabla(TablaDatos& tabla, const std::function<void()>& fila);

// Department names into table Depart through `con`, each one once.
class AltaDepartamentos {
public:
    explicit AltaDepartamentos(ConexionSQLite& con);
    ~AltaDepartamentos();
    AltaDepartamentos(const AltaDepartamentos&) = delete;
    AltaDepartamentos& operator=(const AltaDepartamentos&) = delete;

    bool Valida() const;
    // True when `dep` was not there and is now.
    bool Poner(const char* dep);

private:
    std::unique_ptr<SentenciaSQL> existe_, anadir_;
};
