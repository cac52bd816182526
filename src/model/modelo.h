#pragma once
// The in-memory model of one timetable document: fixed-size records in
// fixed-capacity arrays allocated once (ReservarDatos) and never moved, so
// pointers taken from them stay valid for the whole run. Text is Latin-1 in
// NUL-terminated fixed-width fields; a field of width N holds N - 1 characters.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// ---------------------------------------------------------------------------
// Sentinels and capacities

// A reference field holds a real index exactly when it is below VARIOS.
constexpr int NINGUNO = 29999; // no record; a free slot
constexpr int VARIOS = 29998;  // several or indeterminate ("*" teacher or room)

constexpr int MaxNombresAsig = 4000;
constexpr int MaxAsignaturas = 10000;
constexpr int MaxSesiones = 30000;
constexpr int MaxProfesores = 1000;
constexpr int LimiteProfesores = 1000; // teachers that may be in use
constexpr int MaxGrupos = 1000;
constexpr int MaxAulas = 1000;
constexpr int MaxAsigProf = 1000;
constexpr int MaxAsigDepart = 2555;
constexpr int MaxConciertos = 100;
constexpr int MaxTextosLibres = 3000;
constexpr int MaxConexion = 999;         // connections are numbered 1 to 999
constexpr int EntradasConexiones = 1002; // entries of ListaConexiones / CopiaConexiones
constexpr int MaxLineasConexion = 200;
constexpr int MaxComentarios = LimiteProfesores + MaxGrupos + MaxAulas;
constexpr int FranjasPorMarco = 280; // 7 days x 20 periods x 2 half periods
constexpr int NumMarcos = 2;         // time frames 0 and 1
constexpr int CapasAula = 10;        // sessions a room can hold at one slot
constexpr int MaxDias = 7;
constexpr int MaxHoras = 20;
constexpr int MaxIntervalos = 10;
constexpr int NumColoresPaleta = 24;
constexpr int MaxDeshacer = 1000; // undo entries in use (1002 allocated)
constexpr int FilasCombinaciones = 505;
constexpr int MaxMovimientos = 500;
constexpr int COMB_APLICAR = 500; // the moves being assembled
constexpr int COMB_ESTADO = 501;  // the valuation of the current timetable

// Grid and condition-code widths, with their terminating NUL.
constexpr int LargoCuadro = FranjasPorMarco + 1;
constexpr int LargoCondicion = 40 + 1;
using CuadroHorario = char[LargoCuadro];      // one mark per slot, "." free
using CodigoCondicion = char[LargoCondicion]; // 10 terms of 4 characters

// Marks of state bits of a session.
constexpr unsigned char ESTADO_FIJA = 1;
constexpr unsigned char ESTADO_MARCADA = 2;
constexpr unsigned char ESTADO_TRABAJO = 4; // the engine's mark of a ring placed by the current step

// ---------------------------------------------------------------------------
// Records

// One subject line (a row of table Asig).
struct RegAsignatura {
    int id;
    char ASIG[11];
    char GRUP[11];
    char PROF[11]; // "*": the indeterminate teacher
    char AULA0[11];
    char AULA1[11];
    char AULA2[11];
    char AULA3[11];
    char AULA4[11];
    char ACTIV[11];
    int indNombreAsig;
    int indGrupo;
    int indProfesor; // VARIOS for "*"
    int indAula;     // VARIOS for two or more rooms or a room "*"
    int indActividad;
    char EDIFICIO;
    char NHORAS[4]; // periods per week, may end in the half-period sign
    char SESI[29];
    int16_t NALUM;
    char TIPO;
    int16_t NCON;
    int16_t NCONFLEX;
    int16_t NIVELCON;
    char SESICON[29];
    CodigoCondicion condicion;
    CuadroHorario CUAD;
    unsigned char MARCA;
    char CCONCIERTO[21];
    unsigned char BANDAH; // 255: none
    unsigned char marcoCambiado;
};
static_assert(sizeof(RegAsignatura) == 544);

// One session (or one part of a session). Its layout is the 104-byte image
// stored in table SOL; the imagen unit reads and writes it field by field.
struct RegSesion {
    int linea; // NINGUNO for a placeholder of an empty connection cell
    int nombreAsig;
    int grupo;
    int profesor;
    int profesorElegido;
    int profesorElegidoPrevio;
    int aula;
    int aulaElegida;
    int aulaElegidaPrevia;
    int grupoReasignado;
    int profesorReasignado;
    int aulaReasignada;
    int asigProf;
    int siguiente; // next member of its ring; itself when alone
    unsigned char estado;
    unsigned char relleno57[3];
    int posicion;           // slot, -1 unplaced
    unsigned char duracion; // half periods
    unsigned char relleno65[3];
    int alumnos;
    char tipo;
    unsigned char relleno73;
    int16_t desplazamiento;
    int16_t parte;
    int16_t partes;
    int16_t bloque;
    char edificio;
    unsigned char relleno83;
    int16_t conexion;
    int16_t conexionFlex;
    int16_t nivelConexion;
    unsigned char disgregada;
    unsigned char fila;
    unsigned char columna;
    unsigned char relleno93[3];
    int emparejada;
    unsigned char marco;
    unsigned char relleno101[3];
};
static_assert(sizeof(RegSesion) == 104);
static_assert(offsetof(RegSesion, estado) == 56);
static_assert(offsetof(RegSesion, posicion) == 60);
static_assert(offsetof(RegSesion, desplazamiento) == 74);
static_assert(offsetof(RegSesion, edificio) == 82);
static_assert(offsetof(RegSesion, conexion) == 84);
static_assert(offsetof(RegSesion, disgregada) == 90);
static_assert(offsetof(RegSesion, emparejada) == 96);
static_assert(offsetof(RegSesion, marco) == 100);

// A teacher, a group or a room. Its size is not fixed: `ocupacion` is a
// pointer that exists only in memory, so the record follows the platform's
// pointer size and alignment.
struct RegEntidad {
    int id;
    int N;
    union {
        char NOMBRE[81]; // teachers and rooms
        struct {         // groups use the first 41 bytes
            char TURNO[2];
            char NIVEL[6];
            char CURSO[4];
            char GRUPO[2];
            char TUTOR[27];
        };
    };
    char ABREV[11];
    union {
        int MAXHDIA; // teachers: maximum periods per day
        int MAXALUM; // groups and rooms: capacity in pupils
    };
    int MINHDIA;
    union {
        char DEPART[81];   // teachers
        char DESCRIP[81];  // groups
        char EDIFICIO[81]; // rooms; the first character is the building letter
    };
    CodigoCondicion condicion;
    CuadroHorario CUAD;
    int* ocupacion; // owned; kept when the record is cleared
    int marco;      // time frame 0 or 1; -1 none
    char EMAIL[104];
};
// A group's five texts share the first 41 bytes of the name area.
static_assert(offsetof(RegEntidad, TUTOR) + sizeof(RegEntidad::TUTOR) == offsetof(RegEntidad, NOMBRE) + 41);

// A subject name (a row of NomAsg).
struct RegNombreAsig {
    int id;
    char NOMBRE[81];
    char ABREV[11];
    char ABREV8[11];
    unsigned char POND;
    char DENIVEL[6];
    char DECURSO[4];
    int COLORFONDO;
    int ESTILOFOND;
    int COLORFUENT;
    int ACTIV;
};
static_assert(sizeof(RegNombreAsig) == 136);

// Per line, built by the name resolution and cleared with BorrarAuxAsig.
struct RegAuxAsig {
    int N;
    int asigProf;
    int numSesiones;
    int numSesionesConex;
    int sesionesAsigGrupo;
    int diasConex;
    unsigned char sesiones[15];      // lengths in half periods, 0-ended
    unsigned char sesionesConex[15]; // the items of SESICON
    unsigned char colocadaConex;
    unsigned char marco;
};
static_assert(sizeof(RegAuxAsig) == 56);

// A free text written into a timetable cell.
struct RegTextoLibre {
    int16_t franja; // -1: the record is free
    int profesor;
    int grupo;
    int aula;
    char lineas[5][26];
};
static_assert(sizeof(RegTextoLibre) == 148);

// The comment of a teacher ("P"), group ("G") or room ("A").
struct RegComentario {
    char tipo;
    int entidad; // NINGUNO: the record is free
    char texto[300];
};
static_assert(sizeof(RegComentario) == 308);

// A subject of the indeterminate teacher at one level and course, split among up to ten teachers.
struct RegAsigProf {
    int id;
    int indNombreAsig;
    char ASIG[11];
    char NIVEL[6];
    char CURSO[4];
    int profesores[10];
    char PR[10][11];
    unsigned char NGR[10];
    unsigned char usos[10];
};
static_assert(sizeof(RegAsigProf) == 204);

// A department line (a row of AsigDepart).
struct RegAsigDepart {
    int id;
    unsigned char MARCA;
    char DEPART[43];
    int indNombreAsig;
    char ASIG[11];
    char NIVEL[6];
    char CURSO[4];
    char NHORAS[4];
    char SESI[29];
    char TIPO;
    int NGRUPOS;
    int THORAS;
    char GRUPOS[41];
    unsigned char PROFINDET;
    int profesores[10];
    char PR[10][11];
    int NGR[10];
    char GR[10][21];
};
static_assert(sizeof(RegAsigDepart) == 564);

// A concierto type (a row of Concierto).
struct RegConcierto {
    int id;
    char CODCONC[11];
    char DESCONC[53];
};
static_assert(sizeof(RegConcierto) == 68);

// One cell of a connection's cell table. Also the 24-byte cell of column
// MATSES; the imagen unit reads and writes it field by field.
struct CeldaConexion {
    int linea;              // NINGUNO: empty
    unsigned char duracion; // half periods; in the spare row the column's block number (255 none)
    unsigned char relleno5;
    int16_t parte;
    int16_t partes;
    int16_t desplazamiento;
    int16_t conexion;
    int16_t bloque;
    int posicion;
    int sesion;
};
static_assert(sizeof(CeldaConexion) == 24);

// A connection; its index in ListaConexiones is its number.
struct RegConexion {
    int* lineas; // up to 200 lines, -1 filled
    int COLORFONDO;
    int ESTILOFOND;
    int COLORFUENT;
    int flex;              // 0 normal, 1 flexible, 2 flexible with a distribution kept by the user
    CeldaConexion* celdas; // (filas + 1) x columnas cells, row by row; row `filas` is the spare row
    int filas;
    int columnas;
};

// One entry of the undo history.
struct RegDeshacer {
    int paso; // -1: free
    int vista;
    int sesion;
    int texto;
    int posNueva;
    int posAnterior;
};
static_assert(sizeof(RegDeshacer) == 24);

struct Movimiento {
    int sesion;
    int destino;
    int origen;
};

// One row of TablaCombinaciones: a chain of ring moves and its valuation.
struct RegCombinacion {
    Movimiento movimientos[MaxMovimientos];
    int numMovimientos;
    float huecos;
    float noPreferidas;
    float prohibidas;
    float incumplidas;
    float bajoMinimo;
    float fallosPonder;
    float fallosAlter;
    float valor; // lower is better
};

// The session or free text picked for editing in the solution window, and
// its description (Latin-1 texts) as the status bar and the session panel show it.
struct RegEdicionSesion {
    int Sesion;          // -1: none
    RegTextoLibre Texto; // franja -1: none
    char Asig[11];
    char Prof[11];
    char Grup[11];
    char Aula[11];
    char Duracion[11];
    char Tipo[11];
    char DiaHora[40];
    char ProfVarios[11];
    char AulasVarias[11];
    int Posicion; // slot of the described session or free text, -1 none
};

// ---------------------------------------------------------------------------
// Arrays (allocated by ReservarDatos; null before and after)

extern RegAsignatura* ListaAsignaturas;
extern RegSesion* ListaSesiones;
// Built by the name resolution with new RegAuxAsig[MaxAsignaturas + 5] and
// released with delete[]; null until then.
extern RegAuxAsig* ListaAuxAsig;
extern RegAsigProf* ListaAsigProf;
extern RegAsigDepart* ListaAsigDepart;
extern RegConcierto* ListaConciertos;
extern RegNombreAsig* ListaNombresAsig;
extern RegEntidad* ListaProfesores;
extern RegEntidad* ListaGrupos;
extern RegEntidad* ListaAulas;
extern RegTextoLibre* ListaTextosLibres;
extern RegConexion* ListaConexiones;
extern RegConexion* CopiaConexiones; // working copy of the connection layout
extern RegComentario* ListaComentarios;
extern RegCombinacion* TablaCombinaciones;
extern RegDeshacer* HistorialDeshacer;
extern char* ComentarioSolucion; // 1200 bytes
extern char* ComentarioDatos;    // 1200 bytes
extern char* BufferComentario;   // 300 bytes

// E-mail settings kept in the program settings file: two texts of 1600 bytes
// and seven blocks of 100 (the last one the account block).
constexpr int LargoTextoEmail = 1600;
constexpr int LargoBloqueEmail = 100;
constexpr int BloquesEmail = 7;
struct RegConfigEmail {
    char textoProfes[LargoTextoEmail];
    char textoAdmin[LargoTextoEmail];
    char bloques[BloquesEmail][LargoBloqueEmail];
};
extern RegConfigEmail* ConfigEmail;

// ---------------------------------------------------------------------------
// Counts and shared scalars

extern int NumNombresAsig, NumAsignaturas, NumProfesores, NumGrupos, NumAulas;
extern int NumAsigProf, NumAsigDepart, NumConciertos, NumTextosLibres;
extern int UltimaSesion;    // loops run from 0 to UltimaSesion inclusive
extern int* CuentaBusqueda; // the in-use count BuscaAbrev scans; set by each caller
extern int NumIntervalos;
extern int LimitesIntervalos[MaxIntervalos];
extern int MarcoEnUso[NumMarcos];
extern int PaletaConexiones[NumColoresPaleta];
// [frame A][frame B][half period A][half period B]: 1 when B overlaps A. Filled by the name resolution.
extern unsigned char TablaSuperposicion[NumMarcos][NumMarcos][2 * MaxHoras][2 * MaxHoras];

// General parameters, one per CONFIG key.
extern int nDias, nHoras;
extern int Corte1, Corte2, Corte3, Corte4, Corte5, Corte6;
extern int maxPrDia, minPrDia;
extern int usarMediasHoras, ponerEnterasEnMedias, usarPrGrAs, usarProfIndet, usarAulaIndet, usarAulasAlter;
extern int usarConexFlex, UsarMacrosPref, NoNuevosNomasgProfGrupAula, usarNombresAsig, usarConcierto, usarBandas;

// Document state and the flags by which the subsystems tell each other what changed.
extern unsigned char DatosCargados, DatosModificados, HaySolucion, SolucionModificada;
extern int HayErrores;
extern unsigned char ClavesPendientes, ComprobacionActiva;
extern int SesionesAlDia;
extern unsigned char PreguntarComprobar, ReorganizarAutomat, SincroActivo;
extern int Cargando, Salvando;
extern double MinutosRespaldo;
extern int SesionEditada, SesionActual, TextoLibreEditado, TextoLibreActual;
// Raised whenever the sessions are emptied to be built again (BorrarSolucion):
// a session index taken under another value may name another session. It is
// never put back, so that no earlier value comes again.
extern int NumeracionSesiones;
extern RegEdicionSesion EdicionSesion;
extern int PasoDeshacer, UltimoPasoDeshacer;
extern int EntidadDeFila[1000];
extern int NumFilasCuadro;

constexpr int LargoMensaje = 500;
constexpr int LargoTitulo = 50;
extern char TextoMensaje[LargoMensaje];
extern char MensajeFormateado[LargoMensaje];
extern char TituloAtencion[LargoTitulo], TituloAdvertencia[LargoTitulo], TituloInformacion[LargoTitulo];

// The width of the stored backup name and school name.
constexpr int LargoRuta = 256;
constexpr int EntradasHistoria = 6; // five shown in the menus
// Paths, and the parts and names taken from them, are held whole: a path cut
// to a width would name another file or folder. Only the stored formats keep
// their widths.
extern std::string CarpetaPrograma;
// Set only by FijarCarpetaDatos and read through CarpetaDeDatos (shell/documento.h).
extern std::string CarpetaDatos;
extern std::string RutaDocumento;
extern std::string UnidadDocumento;
extern std::string CarpetaDocumento;
extern std::string NombreDocumento;
extern std::string ExtensionDocumento;
extern char VersionDocumento[32]; // signature of the last document read; character 8 the version letter
extern char FirmaVersion[32];     // the signature this program writes
extern std::string NombreRespaldo;
extern std::string ListaHistoria[EntradasHistoria];
extern char IdiomaActual[41];
extern char PlantillaActual[41];
extern int EstiloActual;
extern int AnchoPanelInfo, AltoPanelSol, PosSplitNomAsgPl, PosSplitCursosPl;
extern char NombresDias[MaxDias][21];
extern char TextoHorario[21], TextoProfesor[21], TextoGrupo[21], TextoAula[21];
extern char NombreCentro[LargoRuta];

// ---------------------------------------------------------------------------
// Lifecycle

// Allocates every array once and empties the model; false (with nothing left allocated) on failure.
bool ReservarDatos();
void LiberarDatos();
// Empties every array, count and grid for a new document.
void InicializarDatos();
// Clears every occupancy grid and session; with tambienTextos the free texts too.
void BorrarSolucion(bool tambienTextos);
// The two above clear the lines, sessions, teachers, groups and rooms only
// up to the highest count each list has had since its last clear: a place
// that lowers a count (or writes records above it) without clearing what
// it leaves calls this first.
void AnotarCuentasModelo();
// The same for one session record written above UltimaSesion.
void AnotarSesionEscrita(int sesion);
// Every line from this index up is a cleared record: a pass over the lines
// that leaves a cleared one as it is stops here.
int LineasTocadas();
// An empty subject line: no names, rooms, connection or conditions, a free
// availability grid, no time band; its id NINGUNO.
void IniciarLinea(RegAsignatura& a);
// An empty session record, as BorrarSolucion leaves it.
void LimpiarSesion(RegSesion& s);
// Zeroes every per-line auxiliary record when the array exists.
void BorrarAuxAsig();
// 1 when a line uses half periods in its texts, 2 / 3 when a placed session / free text
// starts at a half period (only with a solution), else 0.
int UsaMediasHoras();
// Default colour of connection (or subject name) n.
int ColorConexion(int n);

// Puts the document's globals of the model back to their initial values and
// leaves the model allocated and empty. Every test fixture starts with it.
void RestablecerModelo();
// Every global of the model back to the value it has when the program starts:
// the arrays released, the program folder, language, cell layouts and
// signature forgotten. Every test starts with it (see mainwindow/gui/restablecer.h).
void RestablecerGlobalesModelo();

// ---------------------------------------------------------------------------
// Bounded accessors: null outside the array. Constant time; the engine's hot path.

inline RegAsignatura* PtrAsig(int i) {
    return (i < 0 || i >= MaxAsignaturas || !ListaAsignaturas) ? nullptr : ListaAsignaturas + i;
}
inline RegSesion* PtrSesion(int i) {
    return (i < 0 || i >= MaxSesiones || !ListaSesiones) ? nullptr : ListaSesiones + i;
}
inline RegAuxAsig* PtrAuxAsig(int i) {
    return (i < 0 || i >= MaxAsignaturas || !ListaAuxAsig) ? nullptr : ListaAuxAsig + i;
}
inline RegTextoLibre* PtrTextoLibre(int i) {
    return (i < 0 || i >= MaxTextosLibres || !ListaTextosLibres) ? nullptr : ListaTextosLibres + i;
}
// One allocation protocol for every connection's line list and cell table:
// the lines are 200 ints filled with -1, the cells cleared (line NINGUNO).
bool ReservarLineasConex(RegConexion& c);
bool ReservarCeldasConex(RegConexion& c, int celdas);
void LiberarConexion(RegConexion& c);

// Row fila may be `filas`, the spare row.
CeldaConexion* PtrCeldaConex(int conexion, int fila, int columna);

// The ring member with the smallest desplazamiento + parte among its real lines; -1 for an invalid index.
int PrimeraDeCadena(int sesion);
// The last real member met walking the ring from sesion; -1 for an invalid index.
int UltimaDeCadena(int sesion);

// The entity i of lista (capacidad records) when i indexes a slot in use, else null.
inline RegEntidad* EntidadEnUso(RegEntidad* lista, int capacidad, int i) {
    if (!lista || i < 0 || i >= capacidad || i >= VARIOS || lista[i].id >= NINGUNO) return nullptr;
    return lista + i;
}
// Effective entities of a session (reassigned first), or -1 when it has none.
// Inline: every placement and lift of a session asks them.
inline int GrupoEfectivo(const RegSesion& s) {
    if (EntidadEnUso(ListaGrupos, MaxGrupos, s.grupoReasignado)) return s.grupoReasignado;
    if (EntidadEnUso(ListaGrupos, MaxGrupos, s.grupo)) return s.grupo;
    return -1;
}
inline int ProfesorEfectivo(const RegSesion& s) {
    for (int t : {s.profesorReasignado, s.profesor, s.profesorElegido})
        if (EntidadEnUso(ListaProfesores, MaxProfesores, t)) return t;
    return -1;
}
inline int AulaEfectiva(const RegSesion& s) {
    for (int r : {s.aulaReasignada, s.aula, s.aulaElegida})
        if (EntidadEnUso(ListaAulas, MaxAulas, r)) return r;
    return -1;
}
// Half periods per step of a ring: 1 with half periods in use, else 2.
inline int Unidad() {
    return usarMediasHoras ? 1 : 2;
}
