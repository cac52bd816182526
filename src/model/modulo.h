#pragma once
// The data module: the four SQLite connections of the program and the table
// objects every subsystem reaches the working databases through, with the
// switches by which bulk work silences the row rules and the data windows.
//
// Creating the module only points the connections at their files under the
// program folder; nothing is opened. The row rules are the tables' event
// members (AlNuevoRegistro, AntesDeBorrar ...), set by the code that owns them.

#include "platform/conexion.h"
#include "platform/tabladatos.h"

#include <string>

class TDataMod {
public:
    // Points the connections at the files of `carpeta` (the program folder
    // when empty) and registers itself as DataMod when there is none.
    explicit TDataMod(const std::string& carpeta = {});
    ~TDataMod();
    TDataMod(const TDataMod&) = delete;
    TDataMod& operator=(const TDataMod&) = delete;

    // Closes the connections and points them at the files of `carpeta`.
    void DataModCreate(const std::string& carpeta);
    // Closes the four connections (their tables with them).
    void DataModDestroy();
    // The folder the connections were pointed into.
    const std::string& Carpeta() const { return carpeta_; }

    // "DELETE FROM " and the table's name: every row goes, whatever filter the
    // object has; the object is left open or closed as it was. False (with the
    // table's UltimoError) when the database refuses.
    bool VaciarTabla(TablaDatos& tabla);

    // Switches: plain flags set to 1 and back to 0 by the routine that needs
    // them, not counters.
    int CargaMasiva = 0;   // bulk writes: new-row rules and data-change handlers stand still
    int FilaEnAlta = -1;   // the slot of the row a new-row rule is creating; -1 when idle
    int Recorriendo = 0;   // a routine walks tables row by row
    int Sincronizando = 0; // positioning or re-sorting entity tables (the sorting code says Reordenando)
    int NNuevo = 0;        // N for the next new row where the rule does not compute it (NFilaNueva)

    ConexionSQLite FDConnection;       // "zarvis.db": the working copy of the open document
    ConexionSQLite FDConnectionPlanti; // "plantillas/zarvispl.db": the template in use
    ConexionSQLite FDConnectionTemp;   // "zarvistemp.db": the scratch database
    ConexionSQLite FDConnectionDep;    // "Departamentos/ZarvisDep.db": the department exchange file

    // Working copy.
    TablaDatos TablaNomAsg{FDConnection, "NomAsg", "N"};
    TablaDatos TablaProf{FDConnection, "Prof", "ABREV"};
    TablaDatos TablaGrup{FDConnection, "Grup", "ABREV"};
    TablaDatos TablaAula{FDConnection, "Aula", "ABREV"};
    TablaDatos TablaAsig{FDConnection, "Asig", "N"};
    TablaDatos TablaConcierto{FDConnection, "Concierto", "CODCONC"};
    TablaDatos TablaAsigDepart{FDConnection, "AsigDepart", "N"};
    TablaDatos TablaNomAsgList{FDConnection, "NomAsg", "ABREV"};
    TablaDatos TablaProfList{FDConnection, "Prof", "ABREV"};
    TablaDatos TablaGrupList{FDConnection, "Grup", "ABREV"};
    TablaDatos TablaAulaList{FDConnection, "Aula", "ABREV"};
    TablaDatos TablaAsigEstruct{FDConnection, "Asig", "PROF"};
    TablaDatos TablaDepart{FDConnection, "Depart", "DEP"};
    TablaDatos TablaAsigEditSes{FDConnection, "Asig", "N"};
    TablaDatos TablaConex{FDConnection, "Conex", "ABREV"};
    TablaDatos TablaAsigProf{FDConnection, "AsigProf", "N"};
    TablaDatos TablaTextosCelda{FDConnection, "Textocel", "TEXTO"};
    TablaDatos TablaConfGen{FDConnection, "ConfGen", "N"};

    // Scratch database.
    TablaDatos TablaProfTemp{FDConnectionTemp, "ProfTemp", "N"};
    TablaDatos TablaGrupTemp{FDConnectionTemp, "GrupTemp", "N"};
    TablaDatos TablaAulaTemp{FDConnectionTemp, "AulaTemp", "N"};
    TablaDatos TablaErrores{FDConnectionTemp, "Errores"};
    TablaDatos TablaAsigTemp{FDConnectionTemp, "AsigTemp", "N"};
    TablaDatos TablaIncidencias{FDConnectionTemp, "Inciden", "NASIG"};
    TablaDatos TablaDeposito{FDConnectionTemp, "ClipBoard"};
    TablaDatos TablaNivCur{FDConnectionTemp, "NivCur", "N"};
    TablaDatos TablaSinColocar{FDConnectionTemp, "SinColoc", "NUM"};
    TablaDatos TablaFijas{FDConnectionTemp, "Fijas", "NUM"};
    TablaDatos TablaMarcadas{FDConnectionTemp, "Marcadas", "NUM"};
    TablaDatos TablaReasig{FDConnectionTemp, "Reasig", "NUM"};
    TablaDatos TablaColocadas{FDConnectionTemp, "Coloc", "NUM"};
    TablaDatos TablaNoPref{FDConnectionTemp, "NoPrefer", "NUM"};
    TablaDatos TablaNoProhib{FDConnectionTemp, "NoProhib", "NUM"};
    TablaDatos TablaNoAlter{FDConnectionTemp, "NoAlter", "NUM"};
    TablaDatos TablaInfoProf{FDConnectionTemp, "InfoProf", "NUM"};
    TablaDatos TablaProfDisp{FDConnectionTemp, "ProfDisp", "NUM"};
    TablaDatos TablaAulasDisp{FDConnectionTemp, "AulasDisp", "NUM"};
    TablaDatos TablaSTOcup{FDConnectionTemp, "StOcup", "ABREV"};
    TablaDatos TablaTextoCelda{FDConnectionTemp, "TextoCelda", "TEXTO"};

    // Template in use.
    TablaDatos TablaAsigCurPl{FDConnectionPlanti, "AsigCurPl", "N"};
    TablaDatos TablaNivCurPl{FDConnectionPlanti, "NivCurPl", "NIVCUR"};
    TablaDatos TablaNivCurPlList{FDConnectionPlanti, "NivCurPl"};
    TablaDatos TablaNomAsgPl{FDConnectionPlanti, "NomAsgPl", "ABREV"};
    TablaDatos TablaNomAsgPlList{FDConnectionPlanti, "NomAsgPl", "ABREV"};

    // Every table object of the module, for walks over all of them.
    static constexpr int NumTablas = 44;
    TablaDatos* Tablas(int i);

private:
    void FijarCamposListas();
    std::string carpeta_;
};

// The one data module; null while none exists.
extern TDataMod* DataMod;

// The files of the four connections, relative to the program folder.
extern const char* const ArchivoBaseTrabajo;   // "zarvis.db"
extern const char* const ArchivoBaseTemporal;  // "zarvistemp.db"
extern const char* const ArchivoBasePlantilla; // "plantillas/zarvispl.db"
extern const char* const ArchivoBaseDepart;    // "Departamentos/ZarvisDep.db"
// The folder of the empty reference databases, in the program folder.
extern const char* const CarpetaReferencias; // "dbrefer"
