#pragma once
// Copying the entity tables of the working copy (NomAsg, Concierto, Prof,
// Grup, Aula, AsigProf, the colours of Conex, the scratch NivCur) to and from
// the model. The subject lines (Asig) are in tablasasig.h. The readers end
// with the checks of what they read and the name resolution, so these units
// sit with the checks, above the model.

#include "model/modelo.h"

// The line number by which the checks cite each slot's record: the writers
// set it to the slot index + 1, the readers to the row's place.
extern int LineaNomAsg[MaxNombresAsig];
extern int LineaProf[MaxProfesores];
extern int LineaGrup[MaxGrupos];
extern int LineaAula[MaxAulas];
extern int LineaAsigProf[MaxAsigProf];

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CampoDatos;
class SentenciaSQL;
class TablaDatos;
class TransaccionSQLite;

// ---------------------------------------------------------------------------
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
void EscribirTablaConex();
void ConstruirTablaNivCur(int modo);

// ---------------------------------------------------------------------------
// Rewriting every entity table, as the data-entry window does when it opens.

// Modo 0: the model is authoritative and every table is written from it
// (NomAsg, Prof, Grup, Aula, Conex, Asig, AsigProf, AsigDepart, Concierto). Modo 1: the
// tables were just imported and are read into the model (subject names,
// concierto types, teachers with their departments, groups, rooms, lines),
// after which table Asig is rewritten. Modo 2: nothing. False when the
// data module or a table is missing.
bool ReescribirTablasEntidades(int modo);

// ---------------------------------------------------------------------------
// Helpers shared by the transfer units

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
// Visits every row once, in the table's order at the start, with the cursor
// on it: a row that `fila` writes back and that moves in the index order is
// neither skipped nor visited twice.
void RecorrerTabla(TablaDatos& tabla, const std::function<void()>& fila);
