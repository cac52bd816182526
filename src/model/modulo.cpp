/*
 * Ties four SQLite connections to their files under one program folder and gives two of the table
 * objects their field lists. Construction sets the paths, then the field lists, and last claims
 * the global pointer if it is free. No connection is opened here: ReiniciarBasesTrabajo closes
 * them, replaces the working files, sets the paths again and only then opens the two it needs.
 */
#include "model/modulo.h"

#include "model/modelo.h"
#include "platform/archivos.h"

// The first module built claims this pointer; a later one leaves it alone and does not inherit it
// when the first is destroyed.
TDataMod* DataMod = nullptr;

// ReponerBase looks up the working and scratch names under CarpetaReferencias too, so each
// reference must bear the same file name as its copy, as in "dbrefer/zarvis.db".
const char* const ArchivoBaseTrabajo = "zarvis.db";
const char* const ArchivoBaseTemporal = "zarvistemp.db";
const char* const ArchivoBasePlantilla = "plantillas/zarvispl.db";
const char* const ArchivoBaseDepart = "Departamentos/ZarvisDep.db";
const char* const CarpetaReferencias = "dbrefer";

namespace {

struct CampoFijo {
    const char* nombre;
    const char* etiqueta; // Latin-1; null keeps the field's name
    int ancho;            // 0 keeps the default
    bool visible;
};

// The subject-name list offers exactly these fields to the lookup combos.
const CampoFijo CamposNomAsgList[] = {
    {"ABREV", "Abrev", 10, true},      {"NOMBRE", "Nombre", 60, true},    {"ABREV8", "Abrev. larga", 10, false},
    {"N", nullptr, 0, false},          {"N2", nullptr, 0, false},         {"ID", nullptr, 0, false},
    {"POND", nullptr, 0, false},       {"ACTIV", nullptr, 0, false},      {"DENIVEL", nullptr, 0, false},
    {"DECURSO", nullptr, 0, false},    {"COLORFUENT", nullptr, 0, false}, {"COLORFONDO", nullptr, 0, false},
    {"ESTILOFOND", nullptr, 0, false},
};

// The lines grids of the teacher, group, room and connection tabs; "~" starts
// a second title line.
const CampoFijo CamposAsigEstruct[] = {
    {"N", "N\xBA", 3, true},
    {"MARCA", "Marca", 5, true},
    {"ASIG", "Asig", 12, true},
    {"NOMASIG", "Nombre de asignatura", 40, true},
    {"GRUP", "Grupo", 12, true},
    {"PROF", "Prof.", 12, true},
    {"AULA0", "Aula1", 12, true},
    {"AULA1", "Aula2", 12, true},
    {"AULA2", "Aula3", 12, true},
    {"AULA3", "Aula4", 12, true},
    {"AULA4", "Aula5", 12, true},
    {"ACTIV", "Activ.", 12, true},
    {"EDIFICIO", "Edif", 3, true},
    {"NALUM",
     "N\xBA~"
     "Alum",
     4, true},
    {"NHORAS", "N\xBA~Hor", 4, true},
    {"SESI", "Sesiones", 8, true},
    {"TIPO", "Tip", 4, true},
    {"NCON",
     "N\xBA~"
     "Conex",
     5, true},
    {"SESICON", "Sesiones~Conexi\xF3n", 8, true},
    {"NCONFLEX",
     "N\xBA~"
     "CFlex",
     4, true},
    {"NIVELCON", "Nivel~CFlex", 4, true},
    {"CCONCIERTO", "Cod.~Concierto", 10, true},
    {"BANDAH", "Marco", 1, true},
    {"N2", nullptr, 0, false},
    {"ID", nullptr, 0, false},
    {"PREF", nullptr, 0, false},
    {"PROFN", nullptr, 0, false},
    {"GRUPN", nullptr, 0, false},
    {"AULAN", nullptr, 0, false},
    {"CUAD", nullptr, 0, false},
};

// N is deduced from the array, so a row added to a list needs no count elsewhere. The complete
// list of names is handed over first, in array order, and only then is each field looked up by
// name for its label, width and visibility. A row such as {"N2", nullptr, 0, false} just hides its
// field.
template <std::size_t N> void FijarCampos(TablaDatos& t, const CampoFijo (&campos)[N]) {
    std::vector<std::string> nombres;
    for (const CampoFijo& c : campos)
        nombres.emplace_back(c.nombre);
    t.FijarCamposFijos(nombres);
    for (const CampoFijo& c : campos) {
        CampoDatos& f = t.Campo(c.nombre);
        if (c.etiqueta) f.FijarEtiqueta(c.etiqueta);
        if (c.ancho > 0) f.FijarAncho(c.ancho);
        f.FijarVisible(c.visible);
    }
}

using MiembroTabla = TablaDatos TDataMod::*;
// Pointers to members, not addresses, let one constant list serve whichever module instance asks.
// The order is the list's own and differs from the declarations in the class. A table added to the
// class needs an entry here and a higher NumTablas: a surplus entry does not compile, but a
// missing one leaves a null member pointer that Tablas would dereference.
constexpr MiembroTabla TodasLasTablas[TDataMod::NumTablas] = {
    &TDataMod::TablaNomAsg,       &TDataMod::TablaProf,         &TDataMod::TablaGrup,
    &TDataMod::TablaAula,         &TDataMod::TablaAsig,         &TDataMod::TablaConcierto,
    &TDataMod::TablaAsigDepart,   &TDataMod::TablaNomAsgList,   &TDataMod::TablaProfList,
    &TDataMod::TablaGrupList,     &TDataMod::TablaAulaList,     &TDataMod::TablaAsigEstruct,
    &TDataMod::TablaDepart,       &TDataMod::TablaProfTemp,     &TDataMod::TablaGrupTemp,
    &TDataMod::TablaAulaTemp,     &TDataMod::TablaAsigEditSes,  &TDataMod::TablaConex,
    &TDataMod::TablaErrores,      &TDataMod::TablaAsigTemp,     &TDataMod::TablaAsigProf,
    &TDataMod::TablaIncidencias,  &TDataMod::TablaDeposito,     &TDataMod::TablaNivCur,
    &TDataMod::TablaSinColocar,   &TDataMod::TablaFijas,        &TDataMod::TablaMarcadas,
    &TDataMod::TablaReasig,       &TDataMod::TablaColocadas,    &TDataMod::TablaNoPref,
    &TDataMod::TablaNoProhib,     &TDataMod::TablaNoAlter,      &TDataMod::TablaInfoProf,
    &TDataMod::TablaProfDisp,     &TDataMod::TablaAulasDisp,    &TDataMod::TablaSTOcup,
    &TDataMod::TablaTextosCelda,  &TDataMod::TablaConfGen,      &TDataMod::TablaAsigCurPl,
    &TDataMod::TablaNivCurPl,     &TDataMod::TablaNivCurPlList, &TDataMod::TablaNomAsgPl,
    &TDataMod::TablaNomAsgPlList, &TDataMod::TablaTextoCelda,
};

} // namespace

TDataMod::TDataMod(const std::string& carpeta) {
    DataModCreate(carpeta);
    FijarCamposListas();
    if (!DataMod) DataMod = this;
}

TDataMod::~TDataMod() {
    // The table members are declared after the connections they refer to, so they are destroyed
    // before them, once this body has run.
    DataModDestroy();
    if (DataMod == this) DataMod = nullptr;
}

void TDataMod::DataModCreate(const std::string& carpeta) {
    carpeta_ = carpeta;
    // An empty argument falls back to CarpetaPrograma, and if that is empty too, to the default
    // program folder.
    if (carpeta_.empty()) carpeta_ = CarpetaPrograma[0] ? std::string(CarpetaPrograma) : CarpetaProgramaPorDefecto();
    struct {
        ConexionSQLite* conexion;
        const char* archivo;
    } conexiones[] = {
        {&FDConnection, ArchivoBaseTrabajo},
        {&FDConnectionPlanti, ArchivoBasePlantilla},
        {&FDConnectionTemp, ArchivoBaseTemporal},
        {&FDConnectionDep, ArchivoBaseDepart},
    };
    for (auto& c : conexiones) {
        // A repeated call may find the connection open on the previous file, so it is closed
        // before its settings and path change.
        c.conexion->Cerrar();
        // The working databases are kept to this process alone while open.
        c.conexion->FijarExclusiva(true);
        // The working copy and the scratch database are copied afresh from
        // their references whenever a document is opened or made.
        c.conexion->FijarTransitoria(c.conexion == &FDConnection || c.conexion == &FDConnectionTemp);
        // The name is resolved against the files present now, which is why ReiniciarBasesTrabajo
        // calls DataModCreate again after copying.
        c.conexion->FijarRuta(BuscarArchivo(UnirRuta(carpeta_, c.archivo)));
    }
}

// Paths and carpeta_ are kept, so the connections can be opened again. It must run before the
// files are replaced on disk.
void TDataMod::DataModDestroy() {
    FDConnection.Cerrar();
    FDConnectionPlanti.Cerrar();
    FDConnectionTemp.Cerrar();
    FDConnectionDep.Cerrar();
}

bool TDataMod::VaciarTabla(TablaDatos& tabla) {
    return tabla.Vaciar();
}

TablaDatos* TDataMod::Tablas(int i) {
    // Valid indexes run from 0 to 43; -1 or 44 gives null.
    return i >= 0 && i < NumTablas ? &(this->*TodasLasTablas[i]) : nullptr;
}

// Layouts belong to the table object, not the database table: TablaNomAsg also reads "NomAsg" but
// gets no list here.
void TDataMod::FijarCamposListas() {
    FijarCampos(TablaNomAsgList, CamposNomAsgList);
    FijarCampos(TablaAsigEstruct, CamposAsigEstruct);
}
