/*
 * Owns the storage of the timetable model: it allocates the arrays, puts them back to an empty
 * state and releases them, and holds the globals that go with them. ReservarDatos comes first and
 * leaves an emptied model; later InicializarDatos empties the data and BorrarSolucion the sessions
 * and occupancy grids. Big lists start as copy-on-write mappings of cleared records where the
 * system allows it, else as zeroed memory. The shared marks in alto record how far each list may
 * be dirty, so a clear touches only that part, and they stay right only if counts are noted before
 * being lowered.
 */
#include "model/modelo.h"

#include "model/cadenas.h"
#include "model/confcelda.h"
#include "model/idioma.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/restablecer.h"
#include "platform/texto.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <type_traits>
#include <vector>

// A null ListaAsignaturas is the test for "model not allocated" used further down, which works
// because ReservarDatos gives either all of its arrays or none.
RegAsignatura* ListaAsignaturas = nullptr;
RegSesion* ListaSesiones = nullptr;
RegAuxAsig* ListaAuxAsig = nullptr;
RegAsigProf* ListaAsigProf = nullptr;
RegAsigDepart* ListaAsigDepart = nullptr;
RegConcierto* ListaConciertos = nullptr;
RegNombreAsig* ListaNombresAsig = nullptr;
RegEntidad* ListaProfesores = nullptr;
RegEntidad* ListaGrupos = nullptr;
RegEntidad* ListaAulas = nullptr;
RegTextoLibre* ListaTextosLibres = nullptr;
RegConexion* ListaConexiones = nullptr;
RegConexion* CopiaConexiones = nullptr;
RegComentario* ListaComentarios = nullptr;
RegCombinacion* TablaCombinaciones = nullptr;
RegDeshacer* HistorialDeshacer = nullptr;
char* ComentarioSolucion = nullptr;
char* ComentarioDatos = nullptr;
char* BufferComentario = nullptr;
RegConfigEmail* ConfigEmail = nullptr;

int NumNombresAsig = 0, NumAsignaturas = 0, NumProfesores = 0, NumGrupos = 0, NumAulas = 0;
int NumAsigProf = 0, NumAsigDepart = 0, NumConciertos = 0, NumTextosLibres = 0;
// Index of the last session, not a count: 0 still makes the inclusive loops visit record 0.
int UltimaSesion = 0;
int* CuentaBusqueda = &NumProfesores;
int NumIntervalos = 0;
int LimitesIntervalos[MaxIntervalos] = {};
int MarcoEnUso[NumMarcos] = {};
// All zero until InicializarDatos copies the initial palette in, so ColorConexion gives 0 before
// that.
int PaletaConexiones[NumColoresPaleta] = {};
unsigned char TablaSuperposicion[NumMarcos][NumMarcos][2 * MaxHoras][2 * MaxHoras] = {};

int nDias = 5, nHoras = 6;
int Corte1 = 0, Corte2 = 0, Corte3 = 0, Corte4 = 0, Corte5 = 0, Corte6 = 0;
int maxPrDia = 5, minPrDia = 2;
int usarMediasHoras = 0, ponerEnterasEnMedias = 0, usarPrGrAs = 0, usarProfIndet = 0, usarAulaIndet = 0,
    usarAulasAlter = 0;
int usarConexFlex = 0, UsarMacrosPref = 0, NoNuevosNomasgProfGrupAula = 0, usarNombresAsig = 0, usarConcierto = 0,
    usarBandas = 0;

unsigned char DatosCargados = 0, DatosModificados = 0, HaySolucion = 0, SolucionModificada = 0;
int HayErrores = 0;
unsigned char ClavesPendientes = 0, ComprobacionActiva = 0;
int SesionesAlDia = 0;
unsigned char PreguntarComprobar = 1, ReorganizarAutomat = 1, SincroActivo = 1;
int Cargando = 0, Salvando = 0;
double MinutosRespaldo = 10.0;
int SesionEditada = -1, SesionActual = -1, TextoLibreEditado = -1, TextoLibreActual = -1;
int NumeracionSesiones = 0;
RegEdicionSesion EdicionSesion = {};
int PasoDeshacer = 0, UltimoPasoDeshacer = 0;
int EntidadDeFila[1000] = {};
int NumFilasCuadro = 0;

char TextoMensaje[LargoMensaje] = {};
char MensajeFormateado[LargoMensaje] = {};
char TituloAtencion[LargoTitulo] = {}, TituloAdvertencia[LargoTitulo] = {}, TituloInformacion[LargoTitulo] = {};

std::string CarpetaPrograma;
std::string CarpetaDatos;
std::string RutaDocumento;
std::string UnidadDocumento;
std::string CarpetaDocumento;
std::string NombreDocumento;
std::string ExtensionDocumento;
char VersionDocumento[32] = {};
char FirmaVersion[32] = "ZARVIS-VX.00E";
std::string NombreRespaldo;
std::string ListaHistoria[EntradasHistoria];
char IdiomaActual[41] = {};
char PlantillaActual[41] = {};
int EstiloActual = 14;
int AnchoPanelInfo = 0, AltoPanelSol = 0, PosSplitNomAsgPl = 450, PosSplitCursosPl = 0;
char NombresDias[MaxDias][21] = {};
char TextoHorario[21] = {}, TextoProfesor[21] = {}, TextoGrupo[21] = {}, TextoAula[21] = {};
char NombreCentro[LargoRuta] = {};

namespace {

// BBGGRR, entry by entry.
constexpr int PaletaInicial[NumColoresPaleta] = {0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0x00FF00, 0x00DF00,
                                                 0x00BF00, 0x009F00, 0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF,
                                                 0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0, 0x00FFFF, 0x40FFFF,
                                                 0x80FFFF, 0xC0FFFF, 0xFF00FF, 0xFF40FF, 0xFF80FF, 0xFFC0FF};

// Cells in one teacher's or group's grid: 2 frames x 280 slots = 560.
constexpr int CeldasOcupacionMarcos = NumMarcos * FranjasPorMarco;
// Cells in one room's grid: 10 layers x 280 slots = 2800.
constexpr int CeldasOcupacionAula = CapasAula * FranjasPorMarco;

// How far each list may differ from its cleared state: the clears stop
// there, not at the model's capacity. Everything right after an allocation.
struct AltoModelo {
    int asignaturas, sesiones, profesores, grupos, aulas;
};
// Marks are one past the last record that may be dirty; 0 means the whole list already reads as
// cleared.
AltoModelo alto{};

// Forces the next clears to cover the full capacity, for when the marks can't be relied on: zeroed
// memory after an allocation, or records written without going through the counts.
void TodoPorLimpiar() {
    alto = {MaxAsignaturas, MaxSesiones, MaxProfesores, MaxGrupos, MaxAulas};
}

// The records of a list that a clear must reach: up to its mark or count.
int HastaDonde(int marca, int cuenta, int capacidad) {
    // The larger of the two wins, so a lowered count does not hide old records: mark 120 and count
    // 30 give 120. The clamp keeps a negative or oversized count from driving a loop outside the
    // array.
    return std::clamp(std::max(marca, cuenta), 0, capacidad);
}

// The model's arrays come zeroed from the system: pages nothing has
// written yet cost nothing until they are used.
template <class T> bool Reservar(T*& p, std::size_t n) {
    // The memory is used without running constructors and released without destructors, so only
    // types that need neither are allowed.
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    p = static_cast<T*>(std::calloc(n, sizeof(T)));
    return p != nullptr;
}

// Arrays mapped as private copies of a small shared file that holds their
// cleared records over and over: every record reads as cleared from the
// start, and a page takes memory of its own only once it is written.
struct Mapeo {
    // Liberar looks an array up here by its start address; the byte count is the rounded-up size
    // that munmap needs.
    void* inicio;
    std::size_t bytes;
};
std::vector<Mapeo> mapeos;

// Returns null on any failure, leaving nothing mapped, so the caller can fall back to ordinary
// memory. With 4096-byte pages, the 544-byte subject line gives a period of 69632 bytes (128
// records), and 10005 lines take 79 mappings of it.
void* MapearRegistrosLimpios(const void* limpio, std::size_t tamano, std::size_t n) {
    const long pagina = sysconf(_SC_PAGESIZE);
    if (pagina <= 0) return nullptr;
    // The pattern repeats whole records on whole pages; at least 64 KB of
    // it per mapping, so that a large array takes few of them.
    std::size_t periodo = std::lcm(tamano, static_cast<std::size_t>(pagina));
    // A record size that fits pages badly would need a pattern of over 1 MB, which is refused in
    // favour of the fallback.
    if (periodo > (std::size_t{1} << 20)) return nullptr;
    // Small periods are multiplied up: for a 4-byte cell 4096 becomes 65536, while a period
    // already above 64 KB keeps a factor of 1.
    periodo *= std::max<std::size_t>(1, (64 * 1024) / periodo);
    // Rounded up to whole periods, because each mapping below covers exactly one.
    const std::size_t total = (n * tamano + periodo - 1) / periodo * periodo;
    const int fd = memfd_create("zarvis-modelo", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    std::vector<char> patron(periodo);
    // The period is a multiple of the record size, so the last copy ends exactly at the end of the
    // buffer.
    for (std::size_t k = 0; k < periodo; k += tamano)
        std::memcpy(patron.data() + k, limpio, tamano);
    bool ok = ftruncate(fd, static_cast<off_t>(periodo)) == 0;
    // pwrite may store less than asked, so the loop goes on from where it stopped; an error or a
    // zero-length write gives up.
    for (std::size_t hecho = 0; ok && hecho < periodo;) {
        const ssize_t escrito = pwrite(fd, patron.data() + hecho, periodo - hecho, static_cast<off_t>(hecho));
        ok = escrito > 0;
        if (ok) hecho += static_cast<std::size_t>(escrito);
    }
    // The whole range is reserved first, without access, so that the pieces placed over it with
    // MAP_FIXED form one contiguous array and cannot land on another mapping.
    void* base = ok ? mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) : MAP_FAILED;
    // Every piece maps the same file from offset 0. MAP_PRIVATE keeps a write in one piece from
    // showing in the file or in the others.
    for (std::size_t d = 0; base != MAP_FAILED && d < total; d += periodo)
        if (mmap(static_cast<char*>(base) + d, periodo, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) ==
            MAP_FAILED) {
            // One call drops the pieces already placed and the part still only reserved.
            munmap(base, total);
            base = MAP_FAILED;
        }
    // The mappings keep the file's memory alive after the descriptor is closed.
    close(fd);
    if (base == MAP_FAILED) return nullptr;
    mapeos.push_back({base, total});
    return base;
}

// An array of n cleared records (limpia true), else of n zeroed records
// that the first clear must reach (when the system offers no such mapping).
template <class T> bool ReservarLimpios(T*& p, std::size_t n, const T& limpio, bool& limpia) {
    // The pattern is made by copying the record's bytes, which is valid only for trivially
    // copyable types.
    static_assert(std::is_trivially_copyable_v<T>);
    p = static_cast<T*>(MapearRegistrosLimpios(&limpio, sizeof(T), n));
    limpia = p != nullptr;
    // With limpia false the records are zero, not cleared (an id reads 0 instead of NINGUNO), so
    // the caller must keep the list marked as dirty.
    return limpia || Reservar(p, n);
}

// Takes arrays from either source: a pointer that starts a recorded mapping is unmapped, anything
// else goes to free, which accepts null. Nulling the pointer makes a second call harmless.
template <class T> void Liberar(T*& p) {
    auto m = std::find_if(mapeos.begin(), mapeos.end(), [&](const Mapeo& x) { return x.inicio == p; });
    if (m != mapeos.end()) {
        munmap(m->inicio, m->bytes);
        mapeos.erase(m);
    } else {
        std::free(p);
    }
    p = nullptr;
}

// The grids of a list in one block, each entity's at its own place;
// limpias true when every cell already reads free (-1).
struct BloqueRejillas {
    int* celdas;
    bool limpias; // until the first clear after the allocation
};
BloqueRejillas rejillasProfesores{}, rejillasGrupos{}, rejillasAulas{};

// Makes the records and one block with all their grids; record i owns the cells from i x celdas
// on. On failure it returns with what it already got still allocated, and ReservarDatos releases
// that through LiberarDatos.
bool ReservarEntidades(RegEntidad*& lista, int n, int celdas, BloqueRejillas& bloque) {
    bloque = {};
    if (!Reservar(lista, n) ||
        !ReservarLimpios(bloque.celdas, static_cast<std::size_t>(n) * celdas, -1, bloque.limpias))
        return false;
    for (int i = 0; i < n; i++)
        lista[i].ocupacion = bloque.celdas + static_cast<std::size_t>(i) * celdas;
    return true;
}

// Must run while the records still exist, since it reads their grid pointers. Grids inside the
// block go with it; only a pointer outside it was allocated alone and is deleted.
void LiberarEntidades(RegEntidad*& lista, int n, int celdas, BloqueRejillas& bloque) {
    if (lista) {
        const int* fin = bloque.celdas + static_cast<std::size_t>(n) * celdas;
        // A grid given elsewhere to a record that had lost its own.
        for (int i = 0; bloque.celdas && i < n; i++)
            if (lista[i].ocupacion < bloque.celdas || lista[i].ocupacion >= fin) delete[] lista[i].ocupacion;
    }
    Liberar(bloque.celdas);
    bloque = {};
    Liberar(lista);
}

// celdas must be the size the list was allocated with, 560 or 2800, or the loop runs into the next
// record's grid.
void LimpiarOcupacion(RegEntidad* lista, int n, int celdas) {
    for (int i = 0; i < n; i++)
        for (int k = 0; k < celdas; k++)
            lista[i].ocupacion[k] = -1;
}

// The records up to n with their grids, unless the grids are fresh from a cleared mapping.
void InicializarEntidades(RegEntidad* lista, int n, int celdas, int marco, BloqueRejillas& bloque) {
    for (int i = 0; i < n; i++) {
        RegEntidad& e = lista[i];
        // The grid pointer is saved across the memset; losing it would leave the record without
        // its cells.
        int* ocupacion = e.ocupacion;
        std::memset(&e, 0, sizeof e);
        e.ocupacion = ocupacion;
        e.id = NINGUNO;
        e.marco = marco;
        // Fills 280 of the 281 bytes, so the last one stays as the NUL from the memset.
        std::memset(e.CUAD, '.', FranjasPorMarco);
    }
    if (!bloque.limpias) LimpiarOcupacion(lista, n, celdas);
    // From here on cells may be written, so later clears have to rewrite the grids.
    bloque.limpias = false;
}

void InicializarTextoLibre(RegTextoLibre& t) {
    std::memset(&t, 0, sizeof t);
    t.franja = -1;
    t.profesor = t.grupo = t.aula = NINGUNO;
}

// The working copy only loses its tables; the document's entries are reset whole.
void InicializarConexiones(RegConexion* lista, bool documento) {
    if (!lista) return;
    for (int n = 0; n <= MaxConexion; n++) {
        // The tables are released before the memset below, which would otherwise wipe the only
        // pointers to them.
        LiberarConexion(lista[n]);
        if (!documento) continue;
        std::memset(&lista[n], 0, sizeof lista[n]);
        lista[n].COLORFONDO = ColorConexion(n);
        lista[n].ESTILOFOND = 5;
        lista[n].COLORFUENT = 0;
    }
}

} // namespace

// Clears the whole record, padding included, before setting the fields whose empty value is not
// zero. ReservarDatos also uses the result as the pattern for the mapped array, so a change here
// changes what untouched lines read as.
void IniciarLinea(RegAsignatura& a) {
    std::memset(&a, 0, sizeof a);
    a.id = a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
    a.NCON = a.NCONFLEX = a.NIVELCON = NINGUNO;
    a.BANDAH = 255;
    std::memset(a.CUAD, '.', FranjasPorMarco);
}

// Like IniciarLinea, this defines both what a clear writes and what an untouched mapped session
// reads as. Part 0 of 1 stands for a session that is not split.
void LimpiarSesion(RegSesion& s) {
    std::memset(&s, 0, sizeof s);
    s.linea = s.nombreAsig = s.grupo = s.profesor = s.profesorElegido = s.profesorElegidoPrevio = NINGUNO;
    s.aula = s.aulaElegida = s.aulaElegidaPrevia = s.grupoReasignado = s.profesorReasignado = NINGUNO;
    s.aulaReasignada = NINGUNO;
    s.conexion = s.conexionFlex = s.nivelConexion = NINGUNO;
    s.fila = s.columna = 255;
    s.parte = 0;
    s.partes = 1;
    s.bloque = NINGUNO;
}

// May be called repeatedly, as the pointers are nulled. filas and columnas keep their values, so
// code must test celdas before using them.
void LiberarConexion(RegConexion& c) {
    delete[] c.lineas;
    c.lineas = nullptr;
    delete[] c.celdas;
    c.celdas = nullptr;
}

// An existing list is reused, but its contents are lost: all 200 entries go back to -1.
bool ReservarLineasConex(RegConexion& c) {
    if (!c.lineas) c.lineas = new (std::nothrow) int[MaxLineasConexion];
    if (!c.lineas) return false;
    for (int k = 0; k < MaxLineasConexion; k++)
        c.lineas[k] = -1;
    return true;
}

// The old table is dropped first, so on failure or a count of zero or less the connection has
// none. celdas is the total with the spare row, (filas + 1) x columnas; the caller sets filas and
// columnas itself.
bool ReservarCeldasConex(RegConexion& c, int celdas) {
    delete[] c.celdas;
    c.celdas = nullptr;
    if (celdas <= 0) return false;
    c.celdas = new (std::nothrow) CeldaConexion[celdas];
    if (!c.celdas) return false;
    for (int k = 0; k < celdas; k++) {
        CeldaConexion& x = c.celdas[k];
        std::memset(&x, 0, sizeof x);
        x.linea = NINGUNO;
        x.duracion = 255;
        x.parte = x.partes = -1;
        x.conexion = x.bloque = NINGUNO;
        x.posicion = x.sesion = -1;
    }
    return true;
}

// Call it only with nothing allocated, because it overwrites the array pointers without releasing
// them.
bool ReservarDatos() {
    RegAsignatura lineaLimpia;
    IniciarLinea(lineaLimpia);
    RegSesion sesionLimpia;
    LimpiarSesion(sesionLimpia);
    bool lineasLimpias = false, sesionesLimpias = false;
    // The chain stops at the first failure; the arrays not reached are still null, which
    // LiberarDatos accepts.
    bool ok = ReservarLimpios(ListaAsignaturas, MaxAsignaturas + 5, lineaLimpia, lineasLimpias) &&
              ReservarLimpios(ListaSesiones, MaxSesiones + 5, sesionLimpia, sesionesLimpias) &&
              Reservar(ListaAsigProf, MaxAsigProf + 5) && Reservar(ListaAsigDepart, MaxAsigDepart + 5) &&
              Reservar(ListaConciertos, MaxConciertos + 5) && Reservar(ListaNombresAsig, MaxNombresAsig + 5) &&
              ReservarEntidades(ListaProfesores, MaxProfesores, CeldasOcupacionMarcos, rejillasProfesores) &&
              ReservarEntidades(ListaGrupos, MaxGrupos, CeldasOcupacionMarcos, rejillasGrupos) &&
              ReservarEntidades(ListaAulas, MaxAulas, CeldasOcupacionAula, rejillasAulas) &&
              Reservar(ListaTextosLibres, MaxTextosLibres) && Reservar(ComentarioSolucion, 1200) &&
              Reservar(ComentarioDatos, 1200) && Reservar(BufferComentario, 300) && Reservar(ConfigEmail, 1) &&
              Reservar(TablaCombinaciones, FilasCombinaciones) && Reservar(ListaConexiones, EntradasConexiones) &&
              Reservar(CopiaConexiones, EntradasConexiones) && Reservar(ListaComentarios, MaxComentarios + 2) &&
              Reservar(HistorialDeshacer, MaxDeshacer + 2);
    if (!ok) {
        LiberarDatos();
        return false;
    }
    // InicializarDatos does not touch these parameters, so a fresh model gets its 5 days of 6
    // periods here.
    nDias = 5;
    nHoras = 6;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    maxPrDia = 5;
    minPrDia = 2;
    // Set before InicializarDatos, which clears up to these marks. Teacher, group and room records
    // always come zeroed, so theirs stay at capacity for that first clear.
    TodoPorLimpiar();
    // What came cleared from the mapping needs no first clear.
    if (lineasLimpias) alto.asignaturas = 0;
    if (sesionesLimpias) alto.sesiones = 0;
    InicializarDatos();
    return true;
}

// Works on a partly allocated model too. The tables each connection owns go first, as they can be
// reached only through the connection lists. Counts are left as they are.
void LiberarDatos() {
    for (RegConexion* lista : {ListaConexiones, CopiaConexiones})
        if (lista)
            for (int n = 0; n < EntradasConexiones; n++)
                LiberarConexion(lista[n]);
    Liberar(ListaAsignaturas);
    Liberar(ListaSesiones);
    Liberar(ListaAsigProf);
    Liberar(ListaAsigDepart);
    Liberar(ListaConciertos);
    Liberar(ListaNombresAsig);
    LiberarEntidades(ListaProfesores, MaxProfesores, CeldasOcupacionMarcos, rejillasProfesores);
    LiberarEntidades(ListaGrupos, MaxGrupos, CeldasOcupacionMarcos, rejillasGrupos);
    LiberarEntidades(ListaAulas, MaxAulas, CeldasOcupacionAula, rejillasAulas);
    Liberar(ListaTextosLibres);
    Liberar(ComentarioSolucion);
    Liberar(ComentarioDatos);
    Liberar(BufferComentario);
    Liberar(ConfigEmail);
    Liberar(TablaCombinaciones);
    Liberar(ListaConexiones);
    Liberar(CopiaConexiones);
    Liberar(ListaComentarios);
    Liberar(HistorialDeshacer);
    // This array comes from new[], so it cannot go through Liberar, which would hand it to free.
    delete[] ListaAuxAsig;
    ListaAuxAsig = nullptr;
}

void AnotarCuentasModelo() {
    alto.asignaturas = HastaDonde(alto.asignaturas, NumAsignaturas, MaxAsignaturas);
    // A count a refused file left (a legacy header's) may be any int: added to without overflow.
    alto.sesiones =
        HastaDonde(alto.sesiones, static_cast<int>(std::min<long long>(UltimaSesion + 1LL, MaxSesiones)), MaxSesiones);
    alto.profesores = HastaDonde(alto.profesores, NumProfesores, MaxProfesores);
    alto.grupos = HastaDonde(alto.grupos, NumGrupos, MaxGrupos);
    alto.aulas = HastaDonde(alto.aulas, NumAulas, MaxAulas);
}

// Writing session 41 raises the mark to 42; a lower index changes nothing.
void AnotarSesionEscrita(int sesion) {
    alto.sesiones = HastaDonde(alto.sesiones, sesion + 1, MaxSesiones);
}

int LineasTocadas() {
    return HastaDonde(alto.asignaturas, NumAsignaturas, MaxAsignaturas);
}

// Empties the document's data but not the sessions: their mark is left standing for
// BorrarSolucion, which has to follow when they must go too.
void InicializarDatos() {
    if (!ListaAsignaturas) return;
    // Must come before the counts are zeroed below, since they tell how many records the previous
    // document used.
    AnotarCuentasModelo();
    for (int i = 0; i < MaxNombresAsig + 5; i++) {
        std::memset(&ListaNombresAsig[i], 0, sizeof(RegNombreAsig));
        ListaNombresAsig[i].id = NINGUNO;
    }
    for (int i = 0; i < MaxAsigProf + 5; i++) {
        RegAsigProf& a = ListaAsigProf[i];
        std::memset(&a, 0, sizeof a);
        a.id = a.indNombreAsig = NINGUNO;
        for (int& p : a.profesores)
            p = NINGUNO;
    }
    for (int i = 0; i < MaxAsigDepart + 5; i++) {
        RegAsigDepart& a = ListaAsigDepart[i];
        std::memset(&a, 0, sizeof a);
        a.id = a.indNombreAsig = NINGUNO;
        for (int& p : a.profesores)
            p = NINGUNO;
    }
    for (int i = 0; i < MaxConciertos + 5; i++) {
        std::memset(&ListaConciertos[i], 0, sizeof(RegConcierto));
        ListaConciertos[i].id = NINGUNO;
    }
    InicializarEntidades(ListaProfesores, alto.profesores, CeldasOcupacionMarcos, -1, rejillasProfesores);
    InicializarEntidades(ListaGrupos, alto.grupos, CeldasOcupacionMarcos, 0, rejillasGrupos);
    InicializarEntidades(ListaAulas, alto.aulas, CeldasOcupacionAula, -1, rejillasAulas);
    for (int i = 0; i < alto.asignaturas; i++)
        IniciarLinea(ListaAsignaturas[i]);
    for (int i = 0; i < MaxTextosLibres; i++)
        InicializarTextoLibre(ListaTextosLibres[i]);
    std::memset(ComentarioSolucion, 0, 1200);
    std::memset(ComentarioDatos, 0, 1200);
    for (int i = 0; i < MaxComentarios; i++) {
        std::memset(&ListaComentarios[i], 0, sizeof(RegComentario));
        ListaComentarios[i].entidad = NINGUNO;
    }
    for (int i = 0; i < MaxDeshacer; i++) {
        std::memset(&HistorialDeshacer[i], 0, sizeof(RegDeshacer));
        HistorialDeshacer[i].paso = -1;
    }
    PasoDeshacer = UltimoPasoDeshacer = 0;
    Interfaz().EstadoDeshacer(false, false);
    // The palette has to be in place before the connections are reset, because each one takes its
    // colour from it through ColorConexion.
    std::memcpy(PaletaConexiones, PaletaInicial, sizeof PaletaConexiones);
    InicializarConexiones(CopiaConexiones, false);
    InicializarConexiones(ListaConexiones, true);
    NumConciertos = NumTextosLibres = NumAulas = NumProfesores = NumGrupos = NumAsigProf = NumAsignaturas =
        NumNombresAsig = 0;
    // Only valid once the records are cleared and their counts are zero; a leftover count would
    // raise the mark again at the next call of AnotarCuentasModelo.
    alto.asignaturas = alto.profesores = alto.grupos = alto.aulas = 0;
    MarcoEnUso[0] = MarcoEnUso[1] = 0;
}

void BorrarAuxAsig() {
    // The size must match the MaxAsignaturas + 5 elements the array is allocated with.
    if (ListaAuxAsig) std::memset(ListaAuxAsig, 0, sizeof(RegAuxAsig) * (MaxAsignaturas + 5));
}

// Empties the timetable and keeps the data it was built from: entities, lines and connections
// stay, and so do their marks.
void BorrarSolucion(bool tambienTextos) {
    OlvidarIndiceCadenas(); // the sessions are emptied
    // Raised even when nothing is allocated, so indices kept from before count as stale.
    ++NumeracionSesiones;
    if (!ListaSesiones) return;
    AnotarCuentasModelo();
    // Only the grids are wiped here, up to the entity marks; every record in that range must have
    // a grid.
    LimpiarOcupacion(ListaProfesores, alto.profesores, CeldasOcupacionMarcos);
    LimpiarOcupacion(ListaGrupos, alto.grupos, CeldasOcupacionMarcos);
    LimpiarOcupacion(ListaAulas, alto.aulas, CeldasOcupacionAula);
    for (int i = 0; i < alto.sesiones; i++)
        LimpiarSesion(ListaSesiones[i]);
    UltimaSesion = 0;
    alto.sesiones = 0;
    // The teacher subjects themselves are data and stay; only their use counters belong to the
    // solution.
    for (int i = 0; i < MaxAsigProf + 5; i++)
        std::memset(ListaAsigProf[i].usos, 0, sizeof ListaAsigProf[i].usos);
    if (tambienTextos)
        for (int i = 0; i < MaxTextosLibres; i++)
            InicializarTextoLibre(ListaTextosLibres[i]);
    BorrarAuxAsig();
    SesionEditada = SesionActual = TextoLibreEditado = TextoLibreActual = -1;
}

// The line texts are checked first and decide alone; placed sessions and then free texts count
// only when there is a solution. The first hit sets the result.
int UsaMediasHoras() {
    if (!ListaAsignaturas) return 0;
    // The one-half sign in Latin-1.
    const char medio = static_cast<char>(0xBD);
    for (int i = 0; i < NumAsignaturas && i < MaxAsignaturas; i++) {
        const RegAsignatura& a = ListaAsignaturas[i];
        // strnlen limits the search to the text before the NUL, so leftover bytes behind it don't
        // count and a field without a NUL is not overrun.
        if (std::memchr(a.NHORAS, medio, strnlen(a.NHORAS, sizeof a.NHORAS)) ||
            std::memchr(a.SESI, medio, strnlen(a.SESI, sizeof a.SESI)) ||
            std::memchr(a.SESICON, medio, strnlen(a.SESICON, sizeof a.SESICON)))
            return 1;
    }
    // Also keeps the remainders below from dividing by zero.
    if (!HaySolucion || nHoras <= 0) return 0;
    const int dia = 2 * nHoras;
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones; i++) {
        int p = ListaSesiones[i].posicion;
        // With 6 periods a day has 12 slots: position 15 is slot 3 of the second day, which is odd
        // and so starts at a half period. Unplaced sessions (-1) are skipped.
        if (p >= 0 && p % dia % 2 == 1) return 2;
    }
    for (int i = 0; i < MaxTextosLibres; i++) {
        int f = ListaTextosLibres[i].franja;
        if (f >= 0 && f % dia % 2 == 1) return 3;
    }
    return 0;
}

int ColorConexion(int n) {
    // 23, not 24: the last colour of the palette is never given out.
    int k = n % 23;
    // The remainder of a negative number is negative in C++: -5 becomes 18. Connections 1 and 24
    // share a colour.
    if (k < 0) k += 23;
    return PaletaConexiones[k];
}

// Looks only in ListaConexiones, not in the working copy, and rejects connection 0.
CeldaConexion* PtrCeldaConex(int conexion, int fila, int columna) {
    if (conexion < 1 || conexion > MaxConexion || !ListaConexiones) return nullptr;
    RegConexion& c = ListaConexiones[conexion];
    if (!c.celdas || fila < 0 || fila > c.filas || columna < 0 || columna >= c.columnas) return nullptr;
    // With 4 rows and 6 columns the table has 30 cells; the last cell of the spare row is 4 x 6 +
    // 5 = 29.
    return c.celdas + fila * c.columnas + columna;
}

namespace {

// The model's globals that are no arrays of its own, at their start values.
void ValoresInicialesModelo() {
    NumIntervalos = 0;
    for (int& l : LimitesIntervalos)
        l = 0;
    std::memset(TablaSuperposicion, 0, sizeof TablaSuperposicion);
    nDias = 5;
    nHoras = 6;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    maxPrDia = 5;
    minPrDia = 2;
    usarMediasHoras = ponerEnterasEnMedias = usarPrGrAs = usarProfIndet = usarAulaIndet = usarAulasAlter = 0;
    usarConexFlex = UsarMacrosPref = NoNuevosNomasgProfGrupAula = usarNombresAsig = usarConcierto = usarBandas = 0;
    DatosCargados = DatosModificados = HaySolucion = SolucionModificada = 0;
    HayErrores = 0;
    ClavesPendientes = ComprobacionActiva = 0;
    SesionesAlDia = 0;
    PreguntarComprobar = ReorganizarAutomat = SincroActivo = 1;
    Cargando = Salvando = 0;
    MinutosRespaldo = 10.0;
    CuentaBusqueda = &NumProfesores;
    std::memset(&EdicionSesion, 0, sizeof EdicionSesion);
    // Zero is a valid session index and a valid slot, so "none" must be set after the memset.
    EdicionSesion.Sesion = -1;
    EdicionSesion.Posicion = -1;
    InicializarTextoLibre(EdicionSesion.Texto);
    for (int& e : EntidadDeFila)
        e = -1;
    NumFilasCuadro = 0;
    TextoMensaje[0] = MensajeFormateado[0] = 0;
    TituloAtencion[0] = TituloAdvertencia[0] = TituloInformacion[0] = 0;
    for (std::string* ruta : {&CarpetaDatos, &RutaDocumento, &UnidadDocumento, &CarpetaDocumento, &NombreDocumento,
                              &ExtensionDocumento, &NombreRespaldo})
        ruta->clear();
    VersionDocumento[0] = 0;
    for (std::string& h : ListaHistoria)
        h.clear();
    PlantillaActual[0] = 0;
    EstiloActual = 14;
    AnchoPanelInfo = AltoPanelSol = PosSplitCursosPl = 0;
    PosSplitNomAsgPl = 450;
    std::memset(NombresDias, 0, sizeof NombresDias);
    TextoHorario[0] = TextoProfesor[0] = TextoGrupo[0] = TextoAula[0] = 0;
    NombreCentro[0] = 0;
}

} // namespace

// Allocates on first use and otherwise reuses the arrays. If the allocation fails it returns with
// the other globals unchanged.
void RestablecerModelo() {
    OlvidarIndiceCadenas();
    const bool nueva = !ListaAsignaturas;
    if (nueva && !ReservarDatos()) return;
    delete[] ListaAuxAsig;
    ListaAuxAsig = nullptr;
    // A test may have set counts and records by hand: every record is
    // cleared, unless the arrays were just allocated (and cleared).
    if (!nueva) TodoPorLimpiar();
    ValoresInicialesModelo();
    // InicializarDatos leaves this table alone, so it is emptied here.
    std::memset(TablaCombinaciones, 0, sizeof(RegCombinacion) * FilasCombinaciones);
    InicializarDatos();
    // Runs second on purpose: the entity marks are 0 by now, so the grids just cleared are not
    // rewritten and only the sessions remain to be done.
    BorrarSolucion(true);
}

// Unlike RestablecerModelo this leaves the model unallocated; the next RestablecerModelo sees the
// null list and allocates again.
void RestablecerGlobalesModelo() {
    OlvidarIndiceCadenas();
    LiberarDatos();
    ValoresInicialesModelo();
    // Stale counts would raise the marks at the next allocation and make its first clear write
    // pages that already read as cleared.
    NumNombresAsig = NumAsignaturas = NumProfesores = NumGrupos = NumAulas = 0;
    NumAsigProf = NumAsigDepart = NumConciertos = NumTextosLibres = 0;
    UltimaSesion = 0;
    MarcoEnUso[0] = MarcoEnUso[1] = 0;
    std::memset(PaletaConexiones, 0, sizeof PaletaConexiones);
    SesionEditada = SesionActual = TextoLibreEditado = TextoLibreActual = -1;
    PasoDeshacer = UltimoPasoDeshacer = 0;
    CarpetaPrograma.clear();
    IdiomaActual[0] = 0;
    CopiarTexto(FirmaVersion, "ZARVIS-VX.00E");
    InicioBusquedaAntigua = 0;
    RejillasCambiadas = false;
    LiberarFuentesConfCeldas();
    for (auto& vista : ConfCeldas)
        for (auto& reg : vista)
            reg = RegConfCelda{};
    for (auto& m : ModeloCelda)
        m = 0;
    CerrarArchivoIdioma();
    OlvidarEstadoFijo();
    RestablecerGlobalesPlataforma();
}
