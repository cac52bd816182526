/*
 * Loads, examines and saves a whole document between its SQLite tables and the model's global
 * lists. Loading follows a fixed order: the week's size and settings bound the grids, the entities
 * come before the lines that name them, and derived data is completed before sessions and
 * connections are read. The examination applies the readers' refusal rules through shared helpers,
 * but into local variables, so the loaded model stays untouched. Saving runs the table writers
 * inside one transaction and counts the rows of several tables before confirming it.
 */
#include "checks/tablasdocumento.h"

#include "checks/ganchos.h"
#include "checks/paragen.h"
#include "model/condicion.h"
#include "model/imagen.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

constexpr int LargoComentario = 1200;     // ComentarioSolucion, ComentarioDatos
constexpr int LargoTextoComentario = 300; // RegComentario::texto
constexpr int LargoBlobTexto = 5 * 26;    // the five lines of a free text
// The connection reader takes colours from 0 up to one below this value; outside that range it
// puts a default.
constexpr int ColorMaximo = 16777215;

// A missing column, -1 from ColumnaDe, reads as 0. A connection row without ABREV is therefore
// refused, since its number would be below 1.
long long Entero(const SentenciaSQL& s, int c) {
    return c < 0 ? 0 : s.Entero(c);
}

// A text counts when it has a slot and at least one line with a first character. The writer and
// the row count in EscribirTablasDocumento both depend on this test, so they agree on the number
// of rows.
bool EnUso(const RegTextoLibre& t) {
    if (t.franja == -1) return false;
    for (const auto& linea : t.lineas)
        if (linea[0]) return true;
    return false;
}

// References read from a file: a record of the array, or NINGUNO.
int ReferenciaValida(long long v, int capacidad) {
    // The range is tested on the 64-bit value before the cast, so a huge number cannot wrap into a
    // valid index.
    return v >= 0 && v < capacidad ? static_cast<int>(v) : NINGUNO;
}

// 80, 71 and 65 are the character codes of P, G and A, the form in which EscribirComentarios
// stores the kind. Its 0 for a free entry falls to the default.
char CodigoTipo(long long pga) {
    switch (pga) {
    case 80:
        return 'P';
    case 71:
        return 'G';
    case 65:
        return 'A';
    default:
        return 0;
    }
}
// An unknown kind has capacity 0, for which ReferenciaValida accepts no index.
int CapacidadTipo(char tipo) {
    return tipo == 'P' ? MaxProfesores : tipo == 'G' ? MaxGrupos : tipo == 'A' ? MaxAulas : 0;
}

// The rules the readers refuse a row by, shared with the examination of a
// document before it is opened, so that both refuse the same files.
bool TextoLibreEnFormato(std::size_t bytes, long long dh) {
    // The blob must have exactly 130 bytes because the reader copies that many. Slot -1 is a valid
    // value: it marks a text as not in use.
    return bytes == LargoBlobTexto && dh >= -1 && dh < FranjasPorMarco;
}
// A row of a connection that only keeps its colours, as the data-entry window writes them.
bool SoloColoresConexion(long long filas, long long columnas, std::size_t bytes) {
    return filas == 0 && columnas == 0 && bytes == 0;
}
// The image holds one row of cells more than NFIL: 2 rows by 3 columns need (2 + 1) x 3 = 9 cells.
// Longer blobs pass. The limits on rows and columns are tested first, which keeps the product
// small.
bool CeldasConexionEnFormato(long long filas, long long columnas, std::size_t bytes, int semana) {
    return filas >= 1 && filas <= MaxLineasConexion && columnas >= 1 && columnas <= semana &&
           bytes >= static_cast<std::size_t>((filas + 1) * columnas * TamImagenCelda);
}
// The number of slots in the week, the most columns a connection may have: 5 days of 6 hours give
// 30, or 60 with half periods.
int SemanaConexiones(long long dias, long long horas, bool mediasHoras) {
    return static_cast<int>(std::clamp<long long>(dias, 0, MaxDias) * std::clamp<long long>(horas, 0, MaxHoras) *
                            (mediasHoras ? 2 : 1));
}

// Each ring is walked once: its members are marked as soon as it closes,
// and a walk that meets a ring already closed, or runs longer than there
// are sessions, shows links that do not form rings.
template <class Siguiente> bool AnillosCerradosPor(int ultima, Siguiente siguiente) {
    // Links 0 to 2, 2 to 0 and 1 to 1 pass as two rings. With `ultima` 1, links 0 to 1 and 1 to 1
    // fail: the walk from 0 never comes back, and its third step exceeds the two sessions there
    // are.
    std::vector<char> enAnillo(static_cast<std::size_t>(ultima) + 1, 0);
    for (int k = 0; k <= ultima; ++k) {
        if (enAnillo[k]) continue;
        int paso = k, n = 0;
        do {
            paso = siguiente(paso);
            // The range is tested before `paso` is used as an index, so links read from a file can
            // be passed in unchecked.
            if (paso < 0 || paso > ultima || enAnillo[paso] || ++n > ultima + 1) return false;
        } while (paso != k);
        // Marking waits until the ring is known to close; marks made during the first walk would
        // make its own members look like a ring already met.
        do {
            enAnillo[paso] = 1;
            paso = siguiente(paso);
        } while (paso != k);
    }
    return true;
}

// Every row of SOL by `top`, each session image read into `tomar(k, sesion)`:
// Defectuosa for a top outside the array or repeated, or a blob that is not
// a session image. `leida` marks the tops read, `ultima` is the largest.
template <class Tomar> Lectura RecorrerSol(ConexionSQLite& con, std::vector<char>& leida, int& ultima, Tomar tomar) {
    SentenciaSQL s = con.Preparar("SELECT top, sesion FROM SOL ORDER BY top");
    if (!s.Valida()) return Lectura::Defectuosa;
    leida.assign(MaxSesiones, 0);
    ultima = 0;
    while (s.Siguiente()) {
        const long long top = s.Entero(0);
        // The bounds go first because `leida[top]` is only valid inside them.
        if (top < 0 || top >= MaxSesiones || leida[top]) return Lectura::Defectuosa;
        const std::string blob = s.Blob(1);
        const int k = static_cast<int>(top);
        if (!tomar(k, reinterpret_cast<const unsigned char*>(blob.data()), blob.size())) return Lectura::Defectuosa;
        leida[k] = 1;
        ultima = std::max(ultima, k);
    }
    // Siguiente ends the loop both at the last row and on an error, so the error has to be asked
    // for. An empty table is correct and leaves `ultima` at 0 with nothing marked.
    return s.HuboError() ? Lectura::Defectuosa : Lectura::Correcta;
}

} // namespace

// The queries use SELECT * and look columns up here, so their order in a file does not matter.
// Case is ignored and -1 means the column is missing.
int ColumnaDe(const SentenciaSQL& s, std::string_view nombre) {
    for (int c = 0; c < s.NumColumnas(); ++c)
        if (IgualesSinMayusculas(s.NombreColumna(c), nombre)) return c;
    return -1;
}

std::string TextoColumna(const SentenciaSQL& s, int c) {
    return c < 0 ? std::string() : s.Texto(c);
}

ClaseArchivo ClaseDeArchivo(const std::string& ruta) {
    // Only a regular file: a FIFO or a device named as a document is not one.
    std::string inicio;
    // Only the opening bytes are compared, and the size tests make a shorter file Ninguna. A match
    // says how the file begins, not that its tables can be read.
    if (LeerInicioArchivo(ruta, 20, inicio) != LecturaArchivo::Leido) return ClaseArchivo::Ninguna;
    if (inicio.size() >= 5 && IgualesSinMayusculas(inicio.substr(0, 5), "SQLit")) return ClaseArchivo::SQLite;
    if (inicio.size() >= 6 && IgualesSinMayusculas(inicio.substr(0, 6), "ZARVIS")) return ClaseArchivo::Binario;
    return ClaseArchivo::Ninguna;
}

// Both statements are prepared once and reused for each department, so a caller should keep one
// object for a whole run of Poner.
AltaDepartamentos::AltaDepartamentos(ConexionSQLite& con)
    : existe_(std::make_unique<SentenciaSQL>(con.Preparar("SELECT 1 FROM Depart WHERE DEP=?1"))),
      anadir_(std::make_unique<SentenciaSQL>(con.Preparar("INSERT INTO Depart (DEP) VALUES (?1)"))) {}

AltaDepartamentos::~AltaDepartamentos() = default;

bool AltaDepartamentos::Valida() const {
    return existe_->Valida() && anadir_->Valida();
}

// True only when a row was added. False covers a department already present as well as a failure;
// Valida tells whether the statements could be prepared at all.
bool AltaDepartamentos::Poner(const char* dep) {
    if (!Valida()) return false;
    existe_->VincularTexto(1, dep);
    const bool esta = existe_->Siguiente();
    // The search stops on its first row, and SQLite does not take new bindings on a statement that
    // has been stepped until it is reset.
    existe_->Reiniciar();
    if (esta) return false;
    anadir_->VincularTexto(1, dep);
    const bool anadido = anadir_->Ejecutar();
    anadir_->Reiniciar();
    return anadido;
}

// ---------------------------------------------------------------------------
// The whole document

namespace {

// What the tables alone do not say.
void CompletarModeloLeido() {
    // Room grids hold only the known marks and capacities.
    const int celdas = std::clamp(nDias, 0, MaxDias) * std::clamp(nHoras, 0, MaxHoras) * 2;
    for (int i = 0; i < std::min(NumAulas, MaxAulas); ++i) {
        char* cuadro = ListaAulas[i].CUAD;
        // `strchr` also finds the terminator of the list of marks, hence the separate test for
        // zero. A zero inside the week becomes '.', so the grid has no early end. The count
        // includes half periods whatever the setting: 5 days of 6 hours are 60 cells.
        for (int c = 0; c < celdas; ++c)
            if (!std::strchr(".pxzoad0123456789", cuadro[c]) || cuadro[c] == '\0') cuadro[c] = '.';
    }

    // Departments: one row per distinct department of a teacher, "-" for none.
    if (DataMod) {
        // The table is rebuilt from scratch, so departments left without a teacher disappear.
        TablaDatos& depart = DataMod->TablaDepart;
        DataMod->VaciarTabla(depart);
        ConexionSQLite& con = DataMod->FDConnection;
        AltaDepartamentos alta(con);
        int filas = 0;
        auto poner = [&](const char* dep) {
            if (alta.Poner(dep)) ++filas;
        };
        for (int i = 0; i < std::min(NumProfesores, MaxProfesores) && alta.Valida(); ++i) {
            RegEntidad& p = ListaProfesores[i];
            if (p.id == NINGUNO) continue;
            // The teacher's own DEPART is trimmed before it is added, so names that differ only in
            // outer blanks share one row.
            RecortaDerecha(RecortaIzquierda(p.DEPART));
            if (!p.DEPART[0]) CopiarTexto(p.DEPART, "-");
            poner(p.DEPART);
        }
        // Without any teacher the table still gets its "-" row.
        if (filas == 0 && alta.Valida()) poner("-");
        con.RefrescarTablas("Depart");
    }

    // Lines without a subject are emptied; the room and the option flags follow the lines.
    CuentaBusqueda = &NumAulas;
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        if (a.id == NINGUNO) continue;
        if (!a.ASIG[0]) {
            // Clearing to zero is not enough: 0 is a valid index, so each reference has to be set
            // to NINGUNO for the line not to point at the first record.
            std::memset(&a, 0, sizeof a);
            a.id = i;
            a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
            a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
        }
        int salas = 0;
        for (const char* s : {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4})
            if (s[0]) ++salas;
        // Two or more rooms make the room VARIOS, which turns on both usarAulasAlter and
        // usarAulaIndet. With fewer, the reference is searched from AULA0. These flags are only
        // raised here, so one already set by CONFIG stays set.
        a.indAula = salas < 2 ? BuscaAbrev(ListaAulas, a.AULA0, -1) : VARIOS;
        if (salas >= 2) usarAulasAlter = 1;
        if (a.indAula == VARIOS) usarAulaIndet = 1;
        if (a.indProfesor == VARIOS) usarProfIndet = 1;
        if (a.NCONFLEX >= 0 && a.NCONFLEX < VARIOS) usarConexFlex = 1;
    }

    // This can turn half periods on although CONFIG had them off, and it widens the week that
    // LeerTablaConexiones accepts afterwards.
    if (UsaMediasHoras()) usarMediasHoras = 1;
    auto condicion = [](const CodigoCondicion& c) { return c[0] != '\0'; };
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas) && !UsarMacrosPref; ++i)
        if (ListaAsignaturas[i].id != NINGUNO && condicion(ListaAsignaturas[i].condicion)) UsarMacrosPref = 1;
    for (auto [lista, cuenta, capacidad] :
         {std::tuple{ListaProfesores, NumProfesores, MaxProfesores}, std::tuple{ListaGrupos, NumGrupos, MaxGrupos},
          std::tuple{ListaAulas, NumAulas, MaxAulas}})
        for (int i = 0; i < std::min(cuenta, capacidad) && !UsarMacrosPref; ++i)
            if (lista[i].id != NINGUNO && condicion(lista[i].condicion)) UsarMacrosPref = 1;

    // Teacher subjects out of their slot, and department lines without a subject, are freed.
    NumAsigProf = 0;
    // A record must sit in the slot its id names. The whole capacity is walked because the count
    // is being rebuilt: it ends one past the last used slot, so slots 0 and 4 in use give 5, gaps
    // included.
    for (int i = 0; i < MaxAsigProf; ++i) {
        RegAsigProf& r = ListaAsigProf[i];
        if (r.id != i && r.id != NINGUNO) {
            r.id = r.indNombreAsig = NINGUNO;
            std::fill(std::begin(r.profesores), std::end(r.profesores), NINGUNO);
        }
        if (r.id != NINGUNO) NumAsigProf = i + 1;
    }
    NumAsigDepart = 0;
    for (int i = 0; i < MaxAsigDepart; ++i) {
        RegAsigDepart& r = ListaAsigDepart[i];
        // Here an empty ASIG frees the record, and the id is not compared with the slot as it is
        // for the teachers' subjects.
        if (!r.ASIG[0]) {
            r.id = r.indNombreAsig = NINGUNO;
            std::fill(std::begin(r.profesores), std::end(r.profesores), NINGUNO);
        }
        if (r.id != NINGUNO) NumAsigDepart = i + 1;
    }
}

// The table objects the entity readers fill the model through.
bool AbrirTablasEntidades() {
    TDataMod& dm = *DataMod;
    for (TablaDatos* t : {&dm.TablaNomAsgList, &dm.TablaNomAsg, &dm.TablaErrores, &dm.TablaConcierto, &dm.TablaProfList,
                          &dm.TablaProf, &dm.TablaGrupList, &dm.TablaGrup, &dm.TablaAulaList, &dm.TablaAula,
                          &dm.TablaAsig, &dm.TablaAsigEstruct, &dm.TablaAsigProf, &dm.TablaAsigDepart})
        if (!t->Abierta() && !t->Abrir()) return false;
    return true;
}

} // namespace

// The model is filled step by step and nothing is undone on a refusal, so after any result other
// than Correcta it may hold part of the new document.
Lectura LeerTablasDocumento(ConexionSQLite& con) {
    if (!DataMod) return Lectura::Defectuosa;
    usarMediasHoras = 0;
    // The week's size bounds every grid index that follows: out of range, the file is refused.
    long long dias = 0, horas = 0;
    // The raw size is tested before LeerConfig, which clamps its values and would hide a week that
    // is out of range.
    if (!LeerDiasHorasConfig(con, dias, horas) || dias < 1 || dias > MaxDias || horas < 1 || horas > MaxHoras ||
        !LeerConfig(con))
        return Lectura::Defectuosa;
    // The version can only be compared now, since LeerConfig is what fills VersionDocumento; no
    // table other than CONFIG has been read yet.
    if (!VersionCompatible(VersionDocumento)) return Lectura::Incompatible;
    if (!LeerTablasMarcos(con, true) || LeerComentarios(con) != Lectura::Correcta ||
        LeerTextosLibres(con) != Lectura::Correcta)
        return Lectura::Defectuosa;
    AnotarLineasTextosLibres(DataMod->FDConnectionTemp);

    if (!AbrirTablasEntidades()) return Lectura::Defectuosa;
    // Names, teachers, groups and rooms go first because LeerTablaAsig resolves the lines' names
    // against them.
    LeerTablaNomAsg();
    LeerTablaConcierto();
    LeerTablaProf();
    AjustarProfesores();
    LeerTablaGrup();
    LeerTablaAula();
    LeerTablaAsig();
    for (int i = 0; i < LineasTocadas(); ++i)
        ListaAsignaturas[i].marcoCambiado = 0;
    LeerTablaAsigProf();
    LeerTablaAsigDepart();
    CompletarModeloLeido();

    if (LeerTablaSol(con) != Lectura::Correcta) return Lectura::Defectuosa;
    // Must follow CompletarModeloLeido, which may switch usarMediasHoras on: a connection 40
    // columns wide fits a week of 5 days by 6 hours only with half periods, 60 slots instead of
    // 30.
    const Lectura conexiones = LeerTablaConexiones(con);
    ClavesPendientes = 1;
    return conexiones;
}

namespace {

// Whether a subject line may ask for half periods, which widen the week a
// connection's cells may span: any byte of "½" (Latin-1 or UTF-8) in a
// line's periods or sessions. It may say yes where the reader says no, never
// the other way round, so the examination refuses no file the reader takes.
bool LineasConMediasHoras(ConexionSQLite& con) {
    // In UTF-8 "½" is C2 BD and in Latin-1 it is BD, so one byte covers both. Other UTF-8
    // characters may contain it too, which gives the harmless extra yes. A failed query or read
    // also answers yes, keeping the wider limit.
    SentenciaSQL s = con.Preparar("SELECT NHORAS, SESI, SESICON FROM Asig");
    if (!s.Valida()) return true;
    while (s.Siguiente())
        for (int c = 0; c < 3; ++c)
            if (s.Blob(c).find('\xBD') != std::string::npos) return true;
    return s.HuboError();
}

} // namespace

// An empty result means that every table is present. SQLite ignores case in table names, so
// "Conex" here is the CONEX of the queries.
std::vector<std::string> TablasQueFaltan(ConexionSQLite& con) {
    std::vector<std::string> faltan;
    for (const char* tabla :
         {"CONFIG", "Horat1", "Horat2", "DiasHoras1", "DiasHoras2", "comentar", "comentaf", "comentPGA", "Textocel",
          "NomAsg", "Concierto", "Prof", "Grup", "Aula", "Asig", "AsigProf", "AsigDepart", "SOL", "Conex"})
        if (!con.ExisteTabla(tabla)) faltan.emplace_back(tabla);
    return faltan;
}

// Follows LeerTablasDocumento for the settings, frames, comments, free texts, sessions and
// connections. A refusal rule added to one of those readers has to be added here too, or a file
// could pass the examination and then be refused halfway through loading.
Lectura ExaminarTablasDocumento(ConexionSQLite& con) {
    long long dias = 0, horas = 0;
    std::string version;
    bool mediasHoras = false;
    if (!LeerDiasHorasConfig(con, dias, horas) || dias < 1 || dias > MaxDias || horas < 1 || horas > MaxHoras ||
        !ExaminarConfig(con, version, mediasHoras))
        return Lectura::Defectuosa;
    if (!VersionCompatible(version)) return Lectura::Incompatible;
    // Only CONFIG's half-period flag counts here, as in the reader, which takes the frames before
    // the lines can switch half periods on.
    if (!ExaminarTablasMarcos(con, static_cast<int>(horas), mediasHoras)) return Lectura::Defectuosa;

    // The comments: the first row of each document comment, and no more
    // entries than the list holds.
    for (const char* tabla : {"comentar", "comentaf"}) {
        SentenciaSQL s = con.Preparar(std::string("SELECT * FROM ") + tabla + " ORDER BY rowid");
        if (!s.Valida()) return Lectura::Defectuosa;
        // The result is not needed: a table without rows is accepted, and LeerComentarios then
        // leaves that text empty.
        s.Siguiente();
        if (s.HuboError()) return Lectura::Defectuosa;
    }
    {
        SentenciaSQL s = con.Preparar("SELECT * FROM comentPGA ORDER BY rowid");
        if (!s.Valida()) return Lectura::Defectuosa;
        for (int i = 0; s.Siguiente(); ++i)
            if (i >= MaxComentarios + 2) return Lectura::Defectuosa;
        if (s.HuboError()) return Lectura::Defectuosa;
    }
    {
        SentenciaSQL s = con.Preparar("SELECT dh, texto FROM Textocel ORDER BY rowid");
        if (!s.Valida()) return Lectura::Defectuosa;
        for (int n = 0; s.Siguiente(); ++n)
            if (n >= MaxTextosLibres || !TextoLibreEnFormato(s.Blob(1).size(), s.Entero(0))) return Lectura::Defectuosa;
        if (s.HuboError()) return Lectura::Defectuosa;
    }

    // The sessions, each image read as the reader reads it, and their rings.
    std::vector<char> leida;
    std::vector<int> siguiente(MaxSesiones);
    int ultima = 0;
    const Lectura sol =
        RecorrerSol(con, leida, ultima, [&siguiente](int k, const unsigned char* imagen, std::size_t n) {
            // Each image is decoded into a local session and only its link is kept, which is all
            // the ring test needs.
            RegSesion sesion;
            if (!LeerImagenSesion(imagen, n, k, sesion)) return false;
            siguiente[k] = sesion.siguiente;
            return true;
        });
    if (sol != Lectura::Correcta) return sol;
    // As in LeerTablaSol, a session without a row is a ring of its own. With tops 0 and 2 read,
    // session 1 points to itself.
    for (int k = 0; k <= ultima; ++k)
        if (!leida[k]) siguiente[k] = k;
    if (!AnillosCerradosPor(ultima, [&siguiente](int k) { return siguiente[k]; })) return Lectura::Defectuosa;

    // The connections' cell tables.
    SentenciaSQL s = con.Preparar("SELECT * FROM CONEX");
    if (!s.Valida()) return Lectura::Defectuosa;
    const int cAbrev = ColumnaDe(s, "ABREV"), cFil = ColumnaDe(s, "NFIL"), cCol = ColumnaDe(s, "NCOL");
    const int cMatses = ColumnaDe(s, "MATSES");
    // -1 means not worked out yet. Finding it may scan every subject line, so that waits for the
    // first connection with cells, and the scan is skipped when CONFIG already has half periods.
    int semana = -1;
    while (s.Siguiente()) {
        const long long n = Entero(s, cAbrev);
        if (n < 1 || n > MaxConexion) return Lectura::Defectuosa;
        const long long filas = Entero(s, cFil), columnas = Entero(s, cCol);
        const std::size_t bytes = cMatses < 0 ? 0 : s.Blob(cMatses).size();
        if (SoloColoresConexion(filas, columnas, bytes)) continue;
        if (semana < 0) semana = SemanaConexiones(dias, horas, mediasHoras || LineasConMediasHoras(con));
        if (!CeldasConexionEnFormato(filas, columnas, bytes, semana)) return Lectura::Defectuosa;
    }
    return s.HuboError() ? Lectura::Defectuosa : Lectura::Correcta;
}

// ---------------------------------------------------------------------------
// Writers

bool EscribirTablaSol(ConexionSQLite& con) {
    // Opens no transaction of its own: the table is emptied before it is filled, so it relies on
    // the one EscribirTablasDocumento holds to keep the old rows if an insert fails.
    if (!con.Ejecutar("DELETE FROM SOL")) return false;
    SentenciaSQL s = con.Preparar("INSERT INTO SOL (top,sesion) VALUES (:i,:psesion)");
    if (!s.Valida()) return false;
    unsigned char imagen[TamImagenSesion];
    // Session 0 always has its row, so a saved SOL is never empty.
    const int ultima = std::clamp(UltimaSesion, 0, MaxSesiones - 1);
    for (int i = 0; i <= ultima; ++i) {
        EscribirImagenSesion(ListaSesiones[i], imagen);
        if (!s.VincularEntero(":i", i) || !s.VincularBlob(":psesion", imagen, sizeof imagen) || !s.Ejecutar())
            return false;
    }
    return true;
}

bool EscribirTablaConexiones(ConexionSQLite& con) {
    if (!con.Ejecutar("DELETE FROM CONEX")) return false;
    SentenciaSQL s =
        con.Preparar("INSERT INTO CONEX (ABREV,NFIL,NCOL,FLEX,COLORFUENT,COLORFONDO,ESTILOFOND,MATSES) "
                     "VALUES (:pabrev,:pnfil,:pncol,:pflex,:pcolorfuent,:pcolorfondo,:pestilofond,:pmatses)");
    if (!s.Valida()) return false;
    char abrev[8];
    // Starts at 1 because the readers refuse connection number 0.
    for (int n = 1; n <= MaxConexion; ++n) {
        const RegConexion& c = ListaConexiones[n];
        // A connection whose cell image is empty gets no row.
        const std::vector<unsigned char> matses = ImagenCeldasConexion(c);
        if (matses.empty()) continue;
        // Three digits, as the data-entry window writes the number, so the rows sort by it.
        std::snprintf(abrev, sizeof abrev, "%03d", n);
        s.VincularTexto(":pabrev", abrev);
        s.VincularEntero(":pnfil", c.filas);
        s.VincularEntero(":pncol", c.columnas);
        s.VincularEntero(":pflex", c.flex);
        s.VincularEntero(":pcolorfuent", c.COLORFUENT);
        s.VincularEntero(":pcolorfondo", c.COLORFONDO);
        s.VincularEntero(":pestilofond", c.ESTILOFOND);
        s.VincularBlob(":pmatses", matses.data(), matses.size());
        if (!s.Ejecutar()) return false;
    }
    return true;
}

// Each document comment gets its row even when the text is empty; the count in
// EscribirTablasDocumento expects exactly one.
bool EscribirComentarios(ConexionSQLite& con) {
    for (auto [tabla, texto] : {std::pair{"comentar", ComentarioSolucion}, std::pair{"comentaf", ComentarioDatos}}) {
        if (!con.VaciarTabla(tabla)) return false;
        SentenciaSQL s = con.Preparar(std::string("INSERT INTO ") + tabla + " (texto) VALUES (?1)");
        if (!s.Valida() || !s.VincularTexto(1, std::string(texto, strnlen(texto, LargoComentario - 1))) ||
            !s.Ejecutar())
            return false;
    }
    if (!con.VaciarTabla("comentPGA")) return false;
    SentenciaSQL s = con.Preparar("INSERT INTO comentPGA (id,PGA,Texto) VALUES (?1,?2,?3)");
    if (!s.Valida()) return false;
    // One row per teacher, group and room: 10, 5 and 4 give 19. Free entries are written as well,
    // because the reader puts row i into entry i and a skipped one would shift the rest.
    const int entradas = std::clamp(NumProfesores + NumGrupos + NumAulas, 0, MaxComentarios + 2);
    for (int i = 0; i < entradas; ++i) {
        const RegComentario& c = ListaComentarios[i];
        const bool libre = c.entidad == NINGUNO;
        s.VincularEntero(1, c.entidad);
        // Through `unsigned char` the stored code can never be negative, whatever the sign of
        // `char`.
        s.VincularEntero(2, libre ? 0 : static_cast<unsigned char>(c.tipo));
        s.VincularTexto(3, std::string(c.texto, strnlen(c.texto, LargoTextoComentario - 1)));
        if (!s.Ejecutar()) return false;
    }
    return true;
}

bool EscribirTextosLibres(ConexionSQLite& con) {
    if (!con.Ejecutar("DELETE FROM Textocel")) return false;
    SentenciaSQL s = con.Preparar(
        "INSERT INTO Textocel (dh,profid,grupid,aulaid,texto) VALUES (:dh,:profid,:grupid,:aulaid,:ptexto)");
    if (!s.Valida()) return false;
    for (int i = 0; i < NumTextosLibres && i < MaxTextosLibres; ++i) {
        const RegTextoLibre& t = ListaTextosLibres[i];
        // Unused texts are left out, so positions close up on the next load: texts 0 and 2 in use
        // come back as 0 and 1.
        if (!EnUso(t)) continue;
        s.VincularEntero(":dh", t.franja);
        s.VincularEntero(":profid", t.profesor);
        s.VincularEntero(":grupid", t.grupo);
        s.VincularEntero(":aulaid", t.aula);
        s.VincularBlob(":ptexto", t.lineas, LargoBlobTexto);
        if (!s.Ejecutar()) return false;
    }
    return true;
}

// Updates only the grid and the condition text of rows that already exist in Asig, Prof, Grup and
// Aula; it adds and deletes none. For each ID, `registro` supplies the two sources or returns
// false, and the row then keeps its values.
bool EscribirCuadPref(ConexionSQLite& con) {
    // Rows are found by rowid: ID has no index, and a search per record would
    // scan the table once for every line.
    auto escribir = [&](const char* tabla, auto&& registro) {
        SentenciaSQL filas = con.Preparar(std::string("SELECT rowid, ID FROM ") + tabla);
        SentenciaSQL s = con.Preparar(std::string("UPDATE ") + tabla + " SET CUAD=?1, PREF=?2 WHERE rowid=?3");
        if (!filas.Valida() || !s.Valida()) return false;
        std::vector<std::pair<long long, long long>> ids;
        while (filas.Siguiente())
            if (!filas.EsNulo(1)) ids.emplace_back(filas.Entero(0), filas.Entero(1));
        if (filas.HuboError()) return false;
        // The list of rows is complete and the SELECT is released before the first UPDATE, so the
        // table is not changed under an open read.
        filas = SentenciaSQL();
        char pref[LargoTextoCondicion + 1];
        for (auto [fila, id] : ids) {
            const char* cuadro = nullptr;
            const char* codigo = nullptr;
            if (!registro(id, cuadro, codigo)) continue;
            // The buffer is shared by all rows; clearing it keeps a previous row's text out of
            // this one.
            std::memset(pref, 0, sizeof pref);
            CondicionATexto(codigo, pref, sizeof pref);
            // The grid is cut at FranjasPorMarco, so one that fills its place without a terminator
            // is not read past that point.
            if (!s.VincularTexto(1, std::string(cuadro, strnlen(cuadro, FranjasPorMarco))) ||
                !s.VincularTexto(2, pref) || !s.VincularEntero(3, fila) || !s.Ejecutar())
                return false;
        }
        return true;
    };
    TransaccionSQLite transaccion(con);
    const bool lineas = escribir("Asig", [](long long id, const char*& cuadro, const char*& codigo) {
        if (id < 0 || id >= std::min(NumAsignaturas, MaxAsignaturas)) return false;
        const RegAsignatura& a = ListaAsignaturas[id];
        // A freed line, or one whose id does not match its slot, does not overwrite the stored
        // row.
        if (a.id != id) return false;
        cuadro = a.CUAD;
        codigo = a.condicion;
        return true;
    });
    if (!lineas) return false;
    for (auto [tabla, lista, cuenta, capacidad] :
         {std::tuple{"Prof", ListaProfesores, NumProfesores, MaxProfesores},
          std::tuple{"Grup", ListaGrupos, NumGrupos, MaxGrupos}, std::tuple{"Aula", ListaAulas, NumAulas, MaxAulas}}) {
        const bool bien = escribir(tabla, [&](long long id, const char*& cuadro, const char*& codigo) {
            if (id < 0 || id >= std::min(cuenta, capacidad) || lista[id].id != id) return false;
            cuadro = lista[id].CUAD;
            codigo = lista[id].condicion;
            return true;
        });
        if (!bien) return false;
    }
    if (!transaccion.Confirmar()) return false;
    for (const char* t : {"Asig", "Prof", "Grup", "Aula"})
        con.RefrescarTablas(t);
    return true;
}

// Every return before Confirmar leaves the save unconfirmed. The table objects are refreshed only
// after it, so they show what was really saved.
bool EscribirTablasDocumento(ConexionSQLite& con) {
    // A document without its signature could never be opened again.
    if (!FirmaVersion[0]) CopiarTexto(FirmaVersion, FirmaDocumento);
    TransaccionSQLite transaccion(con);
    if (!transaccion.Activa()) return false;
    if (!EscribirConfig(con) || !EscribirTablaSol(con) || !EscribirTablaConexiones(con) || !EscribirTablasMarcos(con) ||
        !EscribirComentarios(con) || !EscribirTextosLibres(con))
        return false;
    std::vector<std::int64_t> mostradas;
    // The hook is optional; without it the list of shown lines goes on empty.
    if (const auto& lineas = GanchosDeComprobaciones().LineasMostradasVentana) mostradas = lineas();
    bool renumeradas = false;
    if (!NumerarLineasGuardadas(con, mostradas, &renumeradas)) return false;
    // What was written is what the tables hold: nothing may have swallowed a row.
    int textos = 0;
    for (int i = 0; i < NumTextosLibres && i < MaxTextosLibres; ++i)
        textos += EnUso(ListaTextosLibres[i]);
    // These counts repeat the limits used by the writers: UltimaSesion = 11 means 12 rows in SOL.
    // A change to a writer's limit must be made here as well, or every save would fail this check.
    // The connections are not counted.
    const std::pair<const char*, long long> esperadas[] = {
        {"CONFIG", 1},
        {"SOL", std::clamp(UltimaSesion, 0, MaxSesiones - 1) + 1},
        {"comentar", 1},
        {"comentaf", 1},
        {"comentPGA", std::clamp(NumProfesores + NumGrupos + NumAulas, 0, MaxComentarios + 2)},
        {"Textocel", textos}};
    for (auto [tabla, filas] : esperadas) {
        SentenciaSQL s = con.Preparar(std::string("SELECT COUNT(*) FROM ") + tabla);
        if (!s.Siguiente() || s.Entero(0) != filas) {
            con.FijarError(std::string("La tabla ") + tabla + " no contiene lo que se ha escrito en ella.");
            return false;
        }
    }
    if (!transaccion.Confirmar()) return false;
    for (const char* t : {"CONFIG", "SOL", "Conex", "comentar", "comentaf", "comentPGA", "Textocel"})
        con.RefrescarTablas(t);
    if (renumeradas) con.RefrescarTablas("Asig");
    return true;
}

// ---------------------------------------------------------------------------
// Readers

bool LeerDiasHorasConfig(ConexionSQLite& con, long long& dias, long long& horas) {
    SentenciaSQL s = con.Preparar("SELECT * FROM CONFIG ORDER BY rowid");
    if (!s.Valida() || !s.Siguiente()) return false;
    const int cDias = ColumnaDe(s, "nDias"), cHoras = ColumnaDe(s, "nHoras");
    if (cDias < 0 || cHoras < 0) return false;
    dias = s.Entero(cDias);
    horas = s.Entero(cHoras);
    return true;
}

Lectura LeerComentarios(ConexionSQLite& con) {
    for (auto [tabla, texto] : {std::pair{"comentar", ComentarioSolucion}, std::pair{"comentaf", ComentarioDatos}}) {
        SentenciaSQL s = con.Preparar(std::string("SELECT * FROM ") + tabla + " ORDER BY rowid");
        if (!s.Valida()) return Lectura::Defectuosa;
        std::memset(texto, 0, LargoComentario);
        if (s.Siguiente()) CopiarTexto(texto, LargoComentario, TextoColumna(s, ColumnaDe(s, "texto")));
        if (s.HuboError()) return Lectura::Defectuosa;
    }
    SentenciaSQL s = con.Preparar("SELECT * FROM comentPGA ORDER BY rowid");
    if (!s.Valida()) return Lectura::Defectuosa;
    const int cId = ColumnaDe(s, "id"), cPga = ColumnaDe(s, "PGA"), cTexto = ColumnaDe(s, "Texto");
    int i = 0;
    while (s.Siguiente()) {
        // Tested before the entry is touched, so a surplus row cannot write past the list.
        if (i >= MaxComentarios + 2) return Lectura::Defectuosa;
        RegComentario& c = ListaComentarios[i++];
        std::memset(&c, 0, sizeof c);
        c.tipo = CodigoTipo(Entero(s, cPga));
        // PGA 80 with id 3 becomes 'P' and teacher 3. An id beyond the capacity of its kind gives
        // NINGUNO, and the entry is freed, not the file refused.
        c.entidad = c.tipo ? ReferenciaValida(Entero(s, cId), CapacidadTipo(c.tipo)) : NINGUNO;
        // An entry whose kind or entity is unknown stays free.
        if (c.entidad == NINGUNO) {
            c.tipo = 0;
            continue;
        }
        CopiarTexto(c.texto, TextoColumna(s, cTexto));
    }
    return s.HuboError() ? Lectura::Defectuosa : Lectura::Correcta;
}

Lectura LeerTextosLibres(ConexionSQLite& con) {
    SentenciaSQL s = con.Preparar("SELECT * FROM Textocel ORDER BY rowid");
    if (!s.Valida()) return Lectura::Defectuosa;
    const int cDh = ColumnaDe(s, "dh"), cProf = ColumnaDe(s, "profid"), cGrup = ColumnaDe(s, "grupid");
    const int cAula = ColumnaDe(s, "aulaid"), cTexto = ColumnaDe(s, "texto");
    int n = 0;
    while (s.Siguiente()) {
        // A missing text column only matters once there is a row; an empty table passes without
        // it.
        if (n >= MaxTextosLibres || cTexto < 0) return Lectura::Defectuosa;
        const std::string blob = s.Blob(cTexto);
        const long long dh = Entero(s, cDh);
        if (!TextoLibreEnFormato(blob.size(), dh)) return Lectura::Defectuosa;
        RegTextoLibre& t = ListaTextosLibres[n++];
        t.franja = static_cast<int16_t>(dh);
        t.profesor = ReferenciaValida(Entero(s, cProf), MaxProfesores);
        t.grupo = ReferenciaValida(Entero(s, cGrup), MaxGrupos);
        t.aula = ReferenciaValida(Entero(s, cAula), MaxAulas);
        std::memcpy(t.lineas, blob.data(), LargoBlobTexto);
        // Every line ends inside its place; the fifth gives its last byte to the time frame.
        for (int l = 0; l < 4; ++l)
            t.lineas[l][25] = '\0';
        // The fifth line has bytes 0 to 24 for its text. If none of them is zero, the last one
        // gives way to the terminator.
        if (!std::memchr(t.lineas[4], 0, 25)) t.lineas[4][24] = '\0';
        // Compared as unsigned, because a byte such as 0xFF could be -1 as a plain `char` and slip
        // under the limit. Anything but 0 or 1 becomes frame 0.
        if (static_cast<unsigned char>(t.lineas[4][25]) > 1) t.lineas[4][25] = 0;
    }
    if (s.HuboError()) return Lectura::Defectuosa;
    // Set only once all rows are accepted; a refused table leaves the old count.
    NumTextosLibres = n;
    return Lectura::Correcta;
}

// Adds each distinct non-empty line to TextoCelda once; lines already there stay, and repeats
// within the document are found by the same search.
bool AnotarLineasTextosLibres(ConexionSQLite& temporal) {
    SentenciaSQL existe = temporal.Preparar("SELECT 1 FROM TextoCelda WHERE TEXTO=?1");
    SentenciaSQL anadir = temporal.Preparar("INSERT INTO TextoCelda (TEXTO) VALUES (?1)");
    if (!existe.Valida() || !anadir.Valida()) return false;
    TransaccionSQLite transaccion(temporal);
    for (int i = 0; i < NumTextosLibres && i < MaxTextosLibres; ++i) {
        const RegTextoLibre& t = ListaTextosLibres[i];
        if (!EnUso(t)) continue;
        for (int l = 0; l < 5; ++l) {
            // The fifth line stops at 25 bytes so that the time frame in its last byte is never
            // taken for text.
            const std::string linea(t.lineas[l], strnlen(t.lineas[l], l == 4 ? 25 : 26));
            if (linea.empty()) continue;
            existe.VincularTexto(1, linea);
            const bool esta = existe.Siguiente();
            existe.Reiniciar();
            if (!esta) {
                anadir.VincularTexto(1, linea);
                if (!anadir.Ejecutar()) return false;
            }
        }
    }
    temporal.RefrescarTablas("TextoCelda");
    return transaccion.Confirmar();
}

Lectura LeerTablaSol(ConexionSQLite& con) {
    std::vector<char> leida;
    int ultima = 0;
    const Lectura l = RecorrerSol(con, leida, ultima, [](int k, const unsigned char* imagen, std::size_t n) {
        AnotarSesionEscrita(k);
        return LeerImagenSesion(imagen, n, k, ListaSesiones[k]);
    });
    if (l != Lectura::Correcta) return l;
    // Needed before the ring test only in the sense that the rows were all accepted; a link beyond
    // this last session makes AnillosCerrados refuse the document.
    UltimaSesion = ultima;
    // A session without a row stands alone; every ring must close within the sessions read.
    for (int k = 0; k <= ultima; ++k)
        if (!leida[k]) ListaSesiones[k].siguiente = k;
    return AnillosCerrados(ultima) ? Lectura::Correcta : Lectura::Defectuosa;
}

bool AnillosCerrados(int ultima) {
    return AnillosCerradosPor(ultima, [](int k) { return ListaSesiones[k].siguiente; });
}

Lectura LeerTablaConexiones(ConexionSQLite& con) {
    SentenciaSQL s = con.Preparar("SELECT * FROM CONEX");
    if (!s.Valida()) return Lectura::Defectuosa;
    const int cAbrev = ColumnaDe(s, "ABREV"), cFil = ColumnaDe(s, "NFIL"), cCol = ColumnaDe(s, "NCOL");
    const int cFlex = ColumnaDe(s, "FLEX"), cFondo = ColumnaDe(s, "COLORFONDO"), cFuente = ColumnaDe(s, "COLORFUENT");
    const int cEstilo = ColumnaDe(s, "ESTILOFOND"), cMatses = ColumnaDe(s, "MATSES");
    const int semana = SemanaConexiones(nDias, nHoras, usarMediasHoras != 0);
    while (s.Siguiente()) {
        const long long n = Entero(s, cAbrev);
        if (n < 1 || n > MaxConexion) return Lectura::Defectuosa;
        RegConexion& c = ListaConexiones[n];
        const long long filas = Entero(s, cFil), columnas = Entero(s, cCol);
        const std::string matses = cMatses < 0 ? std::string() : s.Blob(cMatses);
        long long fondo = Entero(s, cFondo), fuente = Entero(s, cFuente), estilo = Entero(s, cEstilo);
        const long long flex = Entero(s, cFlex);
        // Bad colours, style and flex are replaced, not refused: a background out of range takes
        // the connection's own default and the others become 0. Only the number and the cell table
        // can make the row defective.
        c.COLORFONDO = fondo < 0 || fondo >= ColorMaximo ? ColorConexion(static_cast<int>(n)) : static_cast<int>(fondo);
        c.COLORFUENT = fuente < 0 || fuente >= ColorMaximo ? 0 : static_cast<int>(fuente);
        c.ESTILOFOND = estilo < 0 || estilo > 7 ? 0 : static_cast<int>(estilo);
        c.flex = flex < 0 || flex > 2 ? 0 : static_cast<int>(flex);
        // The colours are already stored at this point, which is all such a row carries.
        if (SoloColoresConexion(filas, columnas, matses.size())) continue;
        if (!CeldasConexionEnFormato(filas, columnas, matses.size(), semana)) return Lectura::Defectuosa;
        // Row and column counts fit an `int` because the format test has just bounded them. A
        // failure here is reported as lack of memory, apart from a defective file.
        if (!LeerCeldasConexion(c, static_cast<int>(filas), static_cast<int>(columnas),
                                reinterpret_cast<const unsigned char*>(matses.data()), matses.size()))
            return Lectura::SinMemoria;
    }
    return s.HuboError() ? Lectura::Defectuosa : Lectura::Correcta;
}
