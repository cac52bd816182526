/*
 * Merges two timetables into one. AbrirHorarioFusion brings each chosen file into a working copy
 * of its own and checks it; UnirHorarios then runs a Fusion over both copies, in a transaction on
 * the first, which becomes the result. Config must run first, because it sets the size of the
 * combined week that every grid and position is laid into. The entity, connection and line steps
 * then add the second's rows under new ids and note them in `mapas`, and the last steps use those
 * maps to rewrite the session images and connection cells.
 */
#include "exchange/fusion.h"

#include "checks/tablasdocumento.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/imagen.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

// Any number but 1 means the second copy. The first copy is also where UnirHorarios leaves the
// merged timetable.
std::string RutaCopiaFusion(int n) {
    return UnirRuta(CarpetaPrograma, n == 1 ? "zarvis1.dat" : "zarvis2.dat");
}

namespace {

void Aviso(const std::string& texto) {
    Mensaje(texto, TituloAtencion, MB_OK | MB_ICONERROR);
}

// An empty CONFIG and a statement that fails both give nullopt, so the caller needs a single test
// for "no usable value".
std::optional<long long> LeerNHoras(ConexionSQLite& con) {
    SentenciaSQL s = con.Preparar("SELECT nHoras FROM CONFIG LIMIT 1");
    if (!s.Valida() || !s.Siguiente()) return std::nullopt;
    return s.Entero(0);
}

// The tables a merge reads and writes, in each copy.
constexpr const char* kTablasFusion[] = {"CONFIG",   "NOMASG",     "GRUP", "PROF", "AULA",
                                         "ASIGPROF", "ASIGDEPART", "ASIG", "SOL",  "CONEX"};

// The damage opening a document finds without reading it into the model:
// damaged pages, a session image of the wrong size, sessions without the
// names or entities they need. Empty when none; else what is wrong.
std::string DanoCopia(ConexionSQLite& con) {
    SentenciaSQL comprobar = con.Preparar("PRAGMA quick_check(1)");
    // quick_check answers with the single row "ok" when it finds nothing. The literal is in two
    // pieces because a hex escape takes every hex digit that follows: written together, the "ada"
    // after \xF1 would become part of the escape.
    if (!comprobar.Siguiente() || comprobar.Texto(0) != "ok")
        return "p\xE1ginas da\xF1"
               "adas";
    comprobar = SentenciaSQL();
    for (const char* t : kTablasFusion)
        if (!con.ExisteTabla(t)) return std::string("falta la tabla ") + t;
    // IS NOT also counts a NULL image as wrong. With <> the comparison would give NULL, and sum
    // would pass over that row.
    SentenciaSQL s = con.Preparar("SELECT count(*), sum(length(sesion) IS NOT ?1) FROM SOL");
    s.VincularEntero(1, TamImagenSesion);
    if (!s.Siguiente()) return "tabla SOL";
    const long long sesiones = s.Entero(0);
    if (s.Entero(1) != 0) return "sesiones de tama\xF1o err\xF3neo (tabla SOL)";
    s = SentenciaSQL();
    auto contar = [&](const char* tabla) {
        SentenciaSQL c = con.Preparar(std::string("SELECT count(*) FROM ") + tabla);
        return c.Siguiente() ? c.Entero(0) : 0;
    };
    if (sesiones > MaxSesiones) return "demasiadas sesiones (tabla SOL)";
    // A timetable without sessions may lack names and entities. From one session on it needs at
    // least one subject name and at least one teacher, group or room.
    if (sesiones >= 1 && (contar("NOMASG") == 0 || contar("PROF") + contar("GRUP") + contar("AULA") == 0))
        return "sesiones sin asignaturas, profesores, grupos ni aulas";
    return {};
}

} // namespace

// Returns 1 and sets nHorasLeidas only when the copy is ready for the merge; otherwise the user
// has been told, the answer is 0 and nHorasLeidas keeps its value. `imposible` is for a file that
// cannot be read, `defectuoso` for contents that are not usable, and the latter also deletes the
// copy.
int AbrirHorarioFusion(const std::string& ruta, int n, int& nHorasLeidas) {
    auto imposible = [&](const std::string& motivo = {}) {
        Aviso(Traduce("SImposibleAbrir", "Imposible abrir archivo.", TextoMensaje) + " (" + TextoDeRuta(ruta) + ")" +
              (motivo.empty() ? "" : "\n" + motivo));
        return 0;
    };
    std::string inicio;
    if (ruta.empty()) return imposible();
    // The first bytes are read only to learn whether the file can be read at all, so that a
    // missing or locked file gets its own reason instead of "Archivo incompatible".
    if (const LecturaArchivo l = LeerInicioArchivo(ruta, 20, inicio); l != LecturaArchivo::Leido)
        return imposible(MotivoLectura(l));
    if (ClaseDeArchivo(ruta) != ClaseArchivo::SQLite) {
        Aviso(Traduce("SArchivNoComp", "Archivo incompatible.", TextoMensaje));
        return 0;
    }
    const std::string copia = RutaCopiaFusion(n);
    // A copy left by an earlier opening goes before the new one is made, so its data cannot pass
    // for this file's.
    std::remove(copia.c_str());
    // As opening does: the file's rows go into the program's own tables, so
    // no definition the file brings (a default that fills every row) reaches
    // the merge, and nothing beside the file (a FIFO journal) is waited on.
    const std::string plantilla =
        BuscarArchivo(UnirRuta(UnirRuta(CarpetaPrograma, CarpetaReferencias), ArchivoBaseTrabajo));
    const LecturaBase l = LeerBaseConPlantilla(ruta, plantilla, copia, LimiteTamanoDocumento());
    if (l.estado == LecturaBase::Rechazada)
        return imposible(TextoDeRuta(NombreDeRuta(l.archivo)) + ": " + MotivoLectura(l.motivo));
    auto defectuoso = [&](const std::string& motivo) {
        Aviso(Traduce("SArchivoDefect", "Archivo defectuoso", TextoMensaje) + " (" + TextoDeRuta(ruta) + ")" +
              (motivo.empty() ? "" : "\n" + motivo));
        std::remove(copia.c_str());
        return 0;
    };
    if (l.estado != LecturaBase::Leida) return defectuoso({});
    ConexionSQLite con(copia);
    if (!con.Abrir()) return defectuoso(con.UltimoError());
    if (const std::string dano = DanoCopia(con); !dano.empty()) {
        // The connection is closed before `defectuoso` removes the copy, because Windows does not
        // delete a database file that is still open.
        con.Cerrar();
        return defectuoso(dano);
    }
    const auto horas = LeerNHoras(con);
    // The value is tested while it is still 64 bits wide, before the narrowing to int. Later steps
    // divide by twice this number and size their slots by MaxHoras, so 0 or a larger value must
    // not get through.
    if (!horas || *horas < 1 || *horas > MaxHoras) {
        con.Cerrar();
        return defectuoso("CONFIG");
    }
    nHorasLeidas = static_cast<int>(*horas);
    return 1;
}

// A second start of 0 or less counts as not given. Starts 3 and 1 give 1; starts 3 and 0 give 3.
int ComienzoCombinado(const ParametrosFusion& p) {
    return p.comienzo2 > 0 && p.comienzo2 < p.comienzo1 ? p.comienzo2 : p.comienzo1;
}

// The last period of the combined day, counted from 1 and included in it. With a first timetable
// of 6 periods from period 1 and a second of 5 from period 4, `final` goes from 7 to 9, and the
// answer is 8.
int FinalCombinado(const ParametrosFusion& p) {
    // Any start a field holds is added without overflow; the day ends within what an int holds.
    long long final = static_cast<long long>(p.comienzo1) + p.nHoras1;
    if (p.comienzo2 > 0 && static_cast<long long>(p.comienzo2) + p.nHoras2 > final)
        final = static_cast<long long>(p.comienzo2) + p.nHoras2;
    return static_cast<int>(std::clamp<long long>(final - 1, -1, 1 << 30));
}

// Moves a slot number of the week from one timetable's day length to the combined one. Slots are
// half periods counted day after day, so both the offset in the day and the length of each earlier
// day change. With p 27, 6 periods, start 3 and a combined day of 10: day 27 / 12 = 2, half period
// 3 + 4 = 7, new slot 2 * 20 + 7 = 47. A negative p, meaning no place, stays -1.
int RecolocarPosicion(int p, int horasT, int comienzoT, int horas) {
    if (p < 0 || horasT < 1) return -1;
    const int d = p / (2 * horasT);
    const int h = p % (2 * horasT) + 2 * (comienzoT - 1);
    // A half period past the end of the combined day gives -1; without this test it would run on
    // into the next day's slots.
    if (h < 0 || h >= 2 * horas) return -1;
    const int nueva = d * 2 * horas + h;
    return nueva < FranjasPorMarco ? nueva : -1;
}

// The same move as RecolocarPosicion, for a whole grid with one character per half period. The
// cells are copied one at a time because the step from day to day changes: with days of 6 periods
// laid into days of 10, the second day starts at index 12 in the old grid and at 20 in the new
// one.
std::string RecolocarCuadro(const std::string& cuadro, int diasT, int horasT, int comienzoT, int dias, int horas) {
    std::string nuevo(FranjasPorMarco, '.');
    for (int d = 0; d < diasT && d < dias; ++d)
        for (int h = 0; h < 2 * horasT; ++h) {
            const int g = h + 2 * (comienzoT - 1);
            const std::size_t origen = static_cast<std::size_t>(d * 2 * horasT + h);
            // A grid shorter than its week is accepted: the cells it lacks stay '.', as do those
            // that nothing lands on. Marks that fall outside the combined day are dropped.
            if (g < 0 || g >= 2 * horas || origen >= cuadro.size()) continue;
            const char c = cuadro[origen];
            if (c) nuevo[static_cast<std::size_t>(d * 2 * horas + g)] = c;
        }
    return nuevo;
}

// Moves the periods named in a condition by compiling the text, shifting the codes and writing the
// text again. A start of 1 moves nothing, and a text that compiles to nothing comes back
// untouched, so neither is lost or reworded.
std::string RecolocarCondicion(const std::string& texto, int comienzoT, int dias, int horas) {
    const int desplazamiento = 2 * (comienzoT - 1);
    if (desplazamiento == 0 || texto.empty()) return texto;
    // Day counts compile against the days of the combined week.
    const int diasAntes = nDias;
    nDias = dias;
    CodigoCondicion codigo;
    TextoACondicion(codigo, texto.c_str());
    // nDias is a global that other code reads too, so it gets its value back straight after the
    // compilation, before any return.
    nDias = diasAntes;
    if (!codigo[0]) return texto;
    const int tope = 2 * horas;
    for (int k = 0; k < TerminosCondicion; ++k) {
        // Each term takes four characters of the code; the third and fourth hold half periods as
        // '0' plus the number.
        char* t = codigo + 4 * k;
        // Free-interval counts and alternation name no period.
        if (!t[0] || t[0] == 'T' || t[1] == 'B') continue;
        // With start 3 the shift is 4, so a stored '2' becomes '6'. The result is held between 0
        // and the combined day's count of half periods, and the DiaCualquiera mark is no number
        // and must not be shifted.
        for (int i : {2, 3})
            if (t[i] != DiaCualquiera) t[i] = static_cast<char>('0' + std::clamp(t[i] - '0' + desplazamiento, 0, tope));
    }
    char nuevo[LargoTextoCondicion];
    CondicionATexto(codigo, nuevo, sizeof nuevo);
    return nuevo;
}

namespace {

// Config works with these columns by position: 0 and 1 are the size of the week, 2 to 7 the cuts,
// 8 and 9 the daily limits, 10 the half periods, and from 11 on the remaining settings share one
// rule. A column moved or inserted here changes the rule it gets.
constexpr const char* kColumnasConfig[] = {"nDias",          "nHoras",          "Corte1",
                                           "Corte2",         "Corte3",          "Corte4",
                                           "Corte5",         "Corte6",          "maxPrDia",
                                           "minPrDia",       "usarMediasHoras", "ponerEnterasEnMedias",
                                           "usarPrGrAs",     "usarProfIndet",   "usarAulaIndet",
                                           "usarConexFlex",  "UsarMacrosPref",  "NoNuevosNomasgProfGrupAula",
                                           "usarAulasAlter", "usarBandas",      "usarNombresAsig",
                                           "usarConcierto"};
// Must equal the number of names above, because it sizes the value arrays and ends every loop over
// them.
constexpr int kNumConfig = 22;

// The grid of a row both timetables have, each grid laid into the combined
// day: the first's marks, and the second's where the first has none, so that
// a room's places or a teacher's absences in the second's periods hold there.
std::string CombinarCuadros(std::string primero, const std::string& segundo) {
    // A short or empty first grid is filled up with '.' so that the second's marks have a place.
    // For example "1.." with "2.2" gives "1.2": the first's mark wins and the gap is filled.
    primero.resize(FranjasPorMarco, '.');
    for (std::size_t k = 0; k < primero.size() && k < segundo.size(); ++k)
        if (primero[k] == '.') primero[k] = segundo[k];
    return primero;
}

// A failure of the merge: why, for the message.
struct Error {
    std::string motivo;
    // True when the result would exceed one of the model's limits. UnirHorarios then shows the "no
    // cabe" message and leaves `motivo` out of it.
    bool noCabe = false;
};

// The rows of one table of the second copy, and the statement that adds one
// of them to the first copy, over the columns both copies have.
struct CopiaFilas {
    std::vector<std::string> columnas;
    SentenciaSQL leer, insertar;
    // The position is good for both statements: column k is read from `leer` at k and bound in
    // `insertar` at k + 1. -1 means that one of the copies lacks the column.
    int Columna(const char* nombre) const {
        for (std::size_t k = 0; k < columnas.size(); ++k)
            if (IgualesSinMayusculas(columnas[k], nombre)) return static_cast<int>(k);
        return -1;
    }
    // Binds the current row of `leer` to `insertar`, column by column.
    void CopiarFila() {
        // Callers rely on this coming first: they copy the whole row and then bind the id, the
        // grid or the condition again over the copied value.
        for (std::size_t k = 0; k < columnas.size(); ++k)
            insertar.Vincular(static_cast<int>(k + 1), leer.Valor(static_cast<int>(k)));
    }
};

class Fusion {
public:
    // Only references are kept, so the parameters and both connections must outlive the object.
    Fusion(const ParametrosFusion& p, ConexionSQLite& a, ConexionSQLite& b) : p_(p), a_(a), b_(b) {}

    std::optional<Error> Ejecutar();
    MapasFusion mapas;

private:
    std::optional<Error> Config();
    std::optional<Error> Marcos();
    std::optional<Error> Entidades(const char* tabla, std::vector<int>& mapa, int capacidad, bool todasCuentan,
                                   bool conCuadro);
    std::optional<Error> Anadir(const char* tabla, int capacidad);
    std::optional<Error> Conexiones();
    std::optional<Error> Lineas();
    std::optional<Error> Plegar(long long fila, const CopiaFilas& c, bool& plegada);
    std::optional<Error> Solucion();
    std::optional<Error> CeldasConexiones();

    Error Fallo(ConexionSQLite& c) const { return {c.UltimoError()}; }
    // Takes the statement's own error text when it has one and falls back on the first copy's
    // connection.
    std::optional<Error> FalloSentencia(const SentenciaSQL& s) const {
        return Error{s.Error().empty() ? a_.UltimoError() : s.Error()};
    }
    // The columns of `tabla` that both copies have, in the second's order.
    std::vector<std::string> ColumnasComunes(const char* tabla);
    // False (the failing statement's error in `error`) when a statement does not compile.
    bool PrepararCopia(const char* tabla, const char* orden, CopiaFilas& c, std::optional<Error>& error);
    int Maximo(const char* tabla, bool todasCuentan, bool& bien);
    std::optional<Error> RecolocarCuadros(const char* tabla);
    // `t` says which timetable the grid comes from, 1 or 2, and so which day length and start
    // apply. It is usable only once Config has set the days and periods.
    std::string Cuadro(const std::string& c, int t) const {
        return t == 1 ? RecolocarCuadro(c, dias1_, p_.nHoras1, p_.comienzo1, dias_, horas_)
                      : RecolocarCuadro(c, dias2_, p_.nHoras2, p_.comienzo2, dias_, horas_);
    }
    std::string Condicion(const std::string& c, int t) const {
        return RecolocarCondicion(c, t == 1 ? p_.comienzo1 : p_.comienzo2, dias_, horas_);
    }

    const ParametrosFusion& p_;
    ConexionSQLite& a_;
    ConexionSQLite& b_;
    // Filled by Config and read by every later step; still at 0 they would make each grid empty
    // and each position -1.
    int dias1_ = 0, dias2_ = 0, dias_ = 0, horas_ = 0;
    bool medias1_ = false, medias2_ = false, medias_ = false; // half periods in use
    int sesiones1_ = 0;                                       // m: sessions of the first timetable
    // conexPrimero_ is indexed by connection number and tells which numbers are taken in the
    // result, -1 being free. conexAnadidas_ lists the numbers given to the second's connections,
    // for CeldasConexiones.
    std::vector<int> conexPrimero_, conexAnadidas_;
};

// Working with the shared columns only lets the two copies differ in their definition: a column
// that just one of them has is neither read nor written. Names are compared without case, as
// SQLite does.
std::vector<std::string> Fusion::ColumnasComunes(const char* tabla) {
    std::vector<std::string> comunes;
    const auto enA = a_.Columnas(tabla);
    for (const ColumnaSQL& c : b_.Columnas(tabla))
        if (std::any_of(enA.begin(), enA.end(),
                        [&](const ColumnaSQL& x) { return IgualesSinMayusculas(x.nombre, c.nombre); }))
            comunes.push_back(c.nombre);
    return comunes;
}

// Builds the two statements over one column list. For ID and ABREV the second becomes INSERT INTO
// t ("ID", "ABREV") VALUES (?1, ?2). When the copies share no column the list is empty, the SELECT
// does not compile, and that comes back as the error.
bool Fusion::PrepararCopia(const char* tabla, const char* orden, CopiaFilas& c, std::optional<Error>& error) {
    c.columnas = ColumnasComunes(tabla);
    std::string lista, valores;
    for (std::size_t k = 0; k < c.columnas.size(); ++k) {
        lista += (k ? ", \"" : "\"") + c.columnas[k] + "\"";
        valores += (k ? ", ?" : "?") + std::to_string(k + 1);
    }
    c.leer = b_.Preparar("SELECT " + lista + " FROM " + tabla + " ORDER BY " + orden);
    c.insertar = a_.Preparar(std::string("INSERT INTO ") + tabla + " (" + lista + ") VALUES (" + valores + ")");
    if (!c.leer.Valida() || !c.insertar.Valida()) error = FalloSentencia(c.leer.Valida() ? c.insertar : c.leer);
    return !error;
}

int Fusion::Maximo(const char* tabla, bool todasCuentan, bool& bien) {
    // New ids continue from this value. Without todasCuentan, ids from 29998 up are passed over:
    // ids 1, 2 and 29999 give 2, and the next row takes 3 instead of going beyond the capacity.
    SentenciaSQL s =
        a_.Preparar(std::string("SELECT MAX(ID) FROM ") + tabla + (todasCuentan ? "" : " WHERE ID < 29998"));
    bien = s.Valida() && s.Siguiente();
    // MAX over no rows is NULL, so an empty table gives 0 and its first new row takes id 1. The
    // upper clamp keeps the callers' ++ from overflowing; a value that large still fails their
    // capacity test.
    const long long m = bien && !s.EsNulo(0) ? s.Entero(0) : 0;
    return static_cast<int>(std::clamp(m, 0LL, 1000000LL));
}

// Reads the settings of both copies, joins them column by column, writes the result into the first
// and keeps the sizes for the later steps.
std::optional<Error> Fusion::Config() {
    long long a[kNumConfig] = {}, b[kNumConfig] = {};
    // The arrays decay to pointers inside the pairs, so `v` writes straight into `a` or `b`.
    for (auto [con, v] : {std::pair{&a_, a}, std::pair{&b_, b}}) {
        std::string sql = "SELECT ";
        for (int k = 0; k < kNumConfig; ++k)
            sql += std::string(k ? ", " : "") + kColumnasConfig[k];
        SentenciaSQL s = con->Preparar(sql + " FROM CONFIG LIMIT 1");
        if (!s.Valida() || !s.Siguiente()) return Error{s.Error().empty() ? "CONFIG" : s.Error()};
        for (int k = 0; k < kNumConfig; ++k)
            v[k] = s.Entero(k);
    }
    // Both weeks must be weeks of the model before any grid or slot is laid.
    for (const long long* v : {a, b})
        if (v[0] < 1 || v[0] > MaxDias || v[1] < 1 || v[1] > MaxHoras) return Error{"CONFIG"};
    dias1_ = static_cast<int>(a[0]);
    dias2_ = static_cast<int>(b[0]);
    long long m[kNumConfig];
    // The length of the combined day comes from the parameters, not from either CONFIG row, and is
    // held between 1 and MaxHoras.
    m[1] = std::clamp(p_.finalComb, 1, MaxHoras);
    m[0] = std::min<long long>(std::max(a[0], b[0]), MaxDias);
    {
        int cortes1[6], cortes2[6];
        for (int k = 0; k < 6; ++k) {
            cortes1[k] = static_cast<int>(std::clamp<long long>(a[k + 2], 0, MaxHoras));
            cortes2[k] = static_cast<int>(std::clamp<long long>(b[k + 2], 0, MaxHoras));
        }
        const std::array<int, 6> c =
            CortesCombinados(cortes1, cortes2, p_.comienzo1, p_.comienzo2, static_cast<int>(m[1]));
        for (int k = 0; k < 6; ++k)
            m[k + 2] = c[static_cast<std::size_t>(k)];
    }
    // Of the two daily limits the looser one stays: maxima 6 and 8 give 8, minima 2 and 1 give 1.
    // Sessions that kept to their own timetable's limits are thus not bound more tightly.
    m[8] = std::max(a[8], b[8]);
    m[9] = std::min(a[9], b[9]);
    // Half periods stay in use only when both timetables use them; a 0 on either side gives 0.
    m[10] = a[10] > 0 ? b[10] : a[10];
    // The second's value wins when it is above 0, otherwise the first's stays. For a yes/no
    // setting this means on when either timetable has it on.
    for (int k = 11; k < kNumConfig; ++k)
        m[k] = b[k] > 0 ? b[k] : a[k];
    dias_ = static_cast<int>(m[0]);
    horas_ = static_cast<int>(m[1]);
    medias1_ = a[10] != 0;
    medias2_ = b[10] != 0;
    medias_ = m[10] != 0;
    std::string sql = "UPDATE CONFIG SET ";
    for (int k = 0; k < kNumConfig; ++k)
        sql += std::string(k ? ", " : "") + kColumnasConfig[k] + "=?" + std::to_string(k + 1);
    SentenciaSQL u = a_.Preparar(sql + " WHERE rowid = (SELECT MIN(rowid) FROM CONFIG)");
    for (int k = 0; k < kNumConfig; ++k)
        u.VincularEntero(k + 1, m[k]);
    if (!u.Valida() || !u.Ejecutar()) return FalloSentencia(u);
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Time frames: each timetable's rows at its own periods of the combined day.

constexpr const char* kTablasHoratFusion[2] = {"Horat1", "Horat2"};
// Indexed by the frame number, as the Horat names are: both lists need an entry for each of the
// NumMarcos frames.
constexpr const char* kTablasDiasFusion[2] = {"DiasHoras1", "DiasHoras2"};
// N comes first and then the seven days, so day d, counted from 0, is result column d + 1 and
// parameter d + 2.
constexpr const char* kColumnasDiasFusion = "N, LUNES, MARTES, MIERCOLES, JUEVES, VIERNES, SABADO, DOMINGO";

struct FilaMarco {
    // A slot without a row keeps these false. Marcos takes a false `hora` as "this timetable has
    // nothing here" and a false `dias` as a request for default labels.
    bool hora = false, dias = false; // rows present in Horat, DiasHoras
    std::string n, texto, inicio, dura;
    std::array<std::string, MaxDias> etiquetas;
};

// Minutes of a start as the time-frame check reads it ("hh:mm", blanks as 0).
int MinutosInicio(const std::string& hora) {
    // Digits are taken by position, so the hour needs its two digits: "08:30" gives 60 * 8 + 30 =
    // 510. A shorter text is completed from this pattern, and "08" gives 480.
    char h[5] = {'0', '0', ':', '0', '0'};
    for (std::size_t k = 0; k < 5 && k < hora.size(); ++k)
        h[k] = hora[k];
    auto digito = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    return 60 * (digito(h[0]) * 10 + digito(h[1])) + digito(h[3]) * 10 + digito(h[4]);
}

// Minutes of a length as the check reads it: its leading digits, 55 when none.
int MinutosDura(const std::string& dura) {
    // "50 min" gives 50; a text that starts with no digit, and also "0", gives 55. The cap keeps a
    // long run of digits from overflowing.
    int m = 0;
    for (std::size_t k = 0; k < dura.size() && dura[k] >= '0' && dura[k] <= '9'; ++k)
        m = std::min(m * 10 + (dura[k] - '0'), 100000);
    return m == 0 ? 55 : m;
}

std::string TextoHora(int minutos) {
    // Hours do not wrap at midnight: 1470 minutes gives "24:30", so starts keep growing down the
    // day. The cap of 99 keeps the text at five characters.
    const int m = std::max(minutos, 0);
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d", std::min(m / 60, 99), m % 60);
    return t;
}

// A label numbered after its period ("7", "7½", "1-7") follows the period to
// its place in the combined day; any other text stays as it was.
std::string Renumerar(const std::string& texto, const std::string& prefijo, int antes, int despues) {
    // With period 7 moved to 9, "7½" becomes "9½", and "1-7" with prefix "1-" becomes "1-9". "70"
    // also begins with the old number, but the digit left over shows that it is another number, so
    // it stays.
    const std::string viejo = prefijo + std::to_string(antes);
    if (texto.compare(0, viejo.size(), viejo) != 0) return texto;
    const std::string resto = texto.substr(viejo.size());
    if (std::any_of(resto.begin(), resto.end(), [](char c) { return c >= '0' && c <= '9'; })) return texto;
    return prefijo + std::to_string(despues) + resto;
}

// Slots count from 0 and two make a period: slot 5 with prefix "2-" gives 5 / 2 + 1 = 3 and the
// half sign, "2-3½".
std::string EtiquetaDefecto(const std::string& prefijo, int franja) {
    // UTF-8 half sign, as the tables hold it.
    return prefijo + std::to_string(franja / 2 + 1) + (franja % 2 ? "\xC2\xBD" : "");
}

// The rows of frame m of one copy, by its slot: a table holds one row per
// shown slot, every slot with half periods, else the periods' first halves.
std::optional<std::vector<FilaMarco>> LeerMarcoFusion(ConexionSQLite& c, int m, bool medias, int horas) {
    // Always sized for the longest day, so a slot can be used as an index whatever this
    // timetable's length. Nullopt is kept for a failed read; a table with few rows or none is
    // accepted.
    std::vector<FilaMarco> filas(static_cast<std::size_t>(2 * MaxHoras));
    std::vector<int> franjas;
    for (int f = 0; f < 2 * horas && f < 2 * MaxHoras; ++f)
        if (medias || f % 2 == 0) franjas.push_back(f);
    SentenciaSQL h =
        c.Preparar(std::string("SELECT N, TEXTO, HORA, DURA FROM ") + kTablasHoratFusion[m] + " ORDER BY rowid");
    if (!h.Valida()) return std::nullopt;
    // Rows are matched to slots purely by their order: without half periods the third row goes to
    // slot 4, with them to slot 2. Rows beyond the shown slots are not read.
    for (int f : franjas) {
        if (!h.Siguiente()) break;
        FilaMarco& r = filas[static_cast<std::size_t>(f)];
        r.hora = true;
        r.n = h.TextoUtf8(0);
        r.texto = h.TextoUtf8(1);
        r.inicio = h.TextoUtf8(2);
        r.dura = h.TextoUtf8(3);
    }
    // The loop also ends early on an error, so this separates a short table from a read that broke
    // off.
    if (h.HuboError()) return std::nullopt;
    SentenciaSQL d =
        c.Preparar(std::string("SELECT ") + kColumnasDiasFusion + " FROM " + kTablasDiasFusion[m] + " ORDER BY rowid");
    if (!d.Valida()) return std::nullopt;
    for (int f : franjas) {
        if (!d.Siguiente()) break;
        FilaMarco& r = filas[static_cast<std::size_t>(f)];
        r.dias = true;
        for (int k = 0; k < MaxDias; ++k)
            r.etiquetas[static_cast<std::size_t>(k)] = d.TextoUtf8(k + 1);
    }
    if (d.HuboError()) return std::nullopt;
    return filas;
}

// Each period of the combined day takes the row of the timetable that lands
// there (the first where both do). A timetable keeps its own starts while
// they follow what comes before; otherwise all its periods move later by the
// same amount, keeping their lengths and breaks. A period of neither lasts
// an hour (half an hour per half period) after the one before.
std::optional<Error> Fusion::Marcos() {
    // Slots are always half periods; without half periods in the result only the even ones get a
    // row.
    const int paso = medias_ ? 1 : 2;
    const int duraHueco = medias_ ? 30 : 60;
    for (int m = 0; m < NumMarcos; ++m) {
        const auto filas1 = LeerMarcoFusion(a_, m, medias1_, p_.nHoras1);
        if (!filas1) return Error{a_.UltimoError()};
        const auto filas2 = LeerMarcoFusion(b_, m, medias2_, p_.nHoras2);
        if (!filas2) return Error{b_.UltimoError()};
        // The timetable and its slot that each slot of the combined day comes from.
        auto origen = [&](int g, int& h) -> int {
            // The first timetable is tried first and so wins a slot that both reach. `h` receives
            // the slot in the chosen timetable's own day: with the second starting at period 4,
            // slot 8 is 8 - 6 = 2, its second period.
            for (int t = 1; t <= 2; ++t) {
                h = g - 2 * ((t == 1 ? p_.comienzo1 : p_.comienzo2) - 1);
                const int horasT = t == 1 ? p_.nHoras1 : p_.nHoras2;
                const auto& filas = t == 1 ? *filas1 : *filas2;
                if (h >= 0 && h < 2 * horasT && h < 2 * MaxHoras && filas[static_cast<std::size_t>(h)].hora) return t;
            }
            return 0;
        };
        // Periods of neither before the first that has a row end where it begins.
        int fin = -1, huecos = 0;
        // Counts the empty periods at the head of the day and starts them early enough to end at
        // the first real start. Two gaps of 60 minutes before 08:30 give 510 - 120 = 390, so the
        // day opens at 06:30. With no row at all `fin` stays -1 and the gaps start at 00:00.
        for (int g = 0; g < 2 * horas_; g += paso) {
            int h = 0;
            if (const int t = origen(g, h)) {
                const auto& filas = t == 1 ? *filas1 : *filas2;
                if (huecos)
                    fin = std::max(0, MinutosInicio(filas[static_cast<std::size_t>(h)].inicio) - huecos * duraHueco);
                break;
            }
            ++huecos;
        }
        // Minutes added to each timetable's starts, indexed by 1 and 2. They only grow, so a delay
        // holds for the rest of that timetable's day.
        int desplazamiento[3] = {0, 0, 0};
        std::vector<FilaMarco> nuevas;
        for (int g = 0; g < 2 * horas_; g += paso) {
            int h = 0;
            const int t = origen(g, h);
            FilaMarco r;
            if (t) {
                r = (t == 1 ? *filas1 : *filas2)[static_cast<std::size_t>(h)];
                const int propio = MinutosInicio(r.inicio);
                int inicio = propio + desplazamiento[t];
                // If the row before ends at 10:00 and this one starts at 09:30, 30 minutes are
                // added to its timetable's shift, and its later rows move by the same 30. A
                // negative `fin` means that nothing comes before, so the first row is not moved.
                if (fin >= 0 && inicio < fin) {
                    desplazamiento[t] += fin - inicio;
                    inicio = fin;
                }
                // The start is rewritten only when it moved; otherwise its text stays exactly as
                // the timetable had it.
                if (desplazamiento[t]) r.inicio = TextoHora(inicio);
                fin = inicio + MinutosDura(r.dura);
                r.n = Renumerar(r.n, "", h / 2 + 1, g / 2 + 1);
                for (int d = 0; d < MaxDias; ++d) {
                    std::string& e = r.etiquetas[static_cast<std::size_t>(d)];
                    e = r.dias ? Renumerar(e, std::to_string(d + 1) + "-", h / 2 + 1, g / 2 + 1)
                               : EtiquetaDefecto(std::to_string(d + 1) + "-", g);
                }
            } else {
                // A slot that neither timetable fills: it starts where the previous row ended and
                // gets default labels.
                const int inicio = std::max(fin, 0);
                r.n = EtiquetaDefecto("", g);
                r.inicio = TextoHora(inicio);
                r.dura = std::to_string(duraHueco);
                for (int d = 0; d < MaxDias; ++d)
                    r.etiquetas[static_cast<std::size_t>(d)] = EtiquetaDefecto(std::to_string(d + 1) + "-", g);
                fin = inicio + duraHueco;
            }
            nuevas.push_back(std::move(r));
        }
        // Both timetables' rows are already in memory, so the tables can be emptied. Refilling
        // them in slot order matters, because the reading by rowid has nothing else to tell the
        // slots by.
        if (!a_.Ejecutar(std::string("DELETE FROM ") + kTablasHoratFusion[m]) ||
            !a_.Ejecutar(std::string("DELETE FROM ") + kTablasDiasFusion[m]))
            return Fallo(a_);
        SentenciaSQL horat = a_.Preparar(std::string("INSERT INTO ") + kTablasHoratFusion[m] +
                                         " (N, TEXTO, HORA, DURA) VALUES (?1, ?2, ?3, ?4)");
        SentenciaSQL dias = a_.Preparar(std::string("INSERT INTO ") + kTablasDiasFusion[m] + " (" +
                                        kColumnasDiasFusion + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        if (!horat.Valida() || !dias.Valida()) return FalloSentencia(horat.Valida() ? dias : horat);
        for (const FilaMarco& r : nuevas) {
            horat.VincularTextoUtf8(1, r.n);
            horat.VincularTextoUtf8(2, r.texto);
            horat.VincularTextoUtf8(3, r.inicio);
            horat.VincularTextoUtf8(4, r.dura);
            if (!horat.Ejecutar()) return FalloSentencia(horat);
            dias.VincularTextoUtf8(1, r.n);
            for (int d = 0; d < MaxDias; ++d)
                dias.VincularTextoUtf8(d + 2, r.etiquetas[static_cast<std::size_t>(d)]);
            if (!dias.Ejecutar()) return FalloSentencia(dias);
        }
    }
    return std::nullopt;
}

// Lays the first copy's own grids and conditions into the combined week. It must run before rows
// of the second are added to the table, since those arrive already moved and would be moved twice.
std::optional<Error> Fusion::RecolocarCuadros(const char* tabla) {
    const auto columnas = a_.Columnas(tabla);
    const bool conPref = std::any_of(columnas.begin(), columnas.end(),
                                     [](const ColumnaSQL& c) { return IgualesSinMayusculas(c.nombre, "PREF"); });
    // A table without PREF is read with NULL in its place, so the column positions stay the same,
    // and the UPDATE then leaves out parameter 3.
    const std::string pref = conPref ? "PREF" : "NULL";
    SentenciaSQL s = a_.Preparar("SELECT rowid, CUAD, " + pref + " FROM " + tabla);
    SentenciaSQL u =
        a_.Preparar(std::string("UPDATE ") + tabla + " SET CUAD=?1" + (conPref ? ", PREF=?3" : "") + " WHERE rowid=?2");
    if (!s.Valida() || !u.Valida()) return FalloSentencia(s.Valida() ? u : s);
    struct Fila {
        long long id;
        std::string cuadro, condicion;
    };
    // The rows are gathered first, so the updates do not change a table that a SELECT is still
    // walking through.
    std::vector<Fila> filas;
    while (s.Siguiente())
        filas.push_back({s.Entero(0), s.Texto(1), s.Texto(2)});
    if (s.HuboError()) return FalloSentencia(s);
    for (const Fila& f : filas) {
        u.VincularTexto(1, Cuadro(f.cuadro, 1));
        u.VincularEntero(2, f.id);
        if (conPref) u.VincularTexto(3, Condicion(f.condicion, 1));
        if (!u.Ejecutar()) return FalloSentencia(u);
    }
    return std::nullopt;
}

// Groups, teachers, rooms and subject names: matched by abbreviation, else added.
std::optional<Error> Fusion::Entidades(const char* tabla, std::vector<int>& mapa, int capacidad, bool todasCuentan,
                                       bool conCuadro) {
    // Indexed by the second timetable's id and giving the id in the result; -1 marks an id that no
    // row was taken for, which Traducir later turns into NINGUNO.
    mapa.assign(static_cast<std::size_t>(capacidad), -1);
    bool bien = false;
    int maximo = Maximo(tabla, todasCuentan, bien);
    if (!bien) return Error{a_.UltimoError()};
    if (conCuadro)
        if (auto e = RecolocarCuadros(tabla)) return e;
    CopiaFilas c;
    std::optional<Error> error;
    if (!PrepararCopia(tabla, "rowid", c, error)) return error;
    // The search runs on the first copy as it stands, rows added by this loop included, so an
    // abbreviation repeated in the second gets a single row and both ids lead to it. The
    // comparison is by exact bytes: "Mat" and "MAT" are two entries.
    SentenciaSQL buscar = a_.Preparar(std::string("SELECT ID, rowid, ") + (conCuadro ? "CUAD" : "NULL") + " FROM " +
                                      tabla + " WHERE ABREV = ?1 COLLATE BINARY ORDER BY rowid LIMIT 1");
    if (!buscar.Valida()) return FalloSentencia(buscar);
    SentenciaSQL &leer = c.leer, &insertar = c.insertar;
    auto columna = [&c](const char* nombre) { return c.Columna(nombre); };
    const int cId = columna("ID"), cAbrev = columna("ABREV"), cCuad = columna("CUAD"), cPref = columna("PREF");
    if (cId < 0 || cAbrev < 0) return Error{std::string(tabla) + ": ID, ABREV"};
    SentenciaSQL combinar;
    if (conCuadro && cCuad >= 0) {
        combinar = a_.Preparar(std::string("UPDATE ") + tabla + " SET CUAD = ?1 WHERE rowid = ?2");
        if (!combinar.Valida()) return FalloSentencia(combinar);
    }
    while (leer.Siguiente()) {
        const long long id = leer.Entero(cId);
        // Such an id has no place in the map. The row is not taken, and references to it end up
        // naming nothing.
        if (id < 0 || id >= capacidad) continue;
        buscar.VincularTexto(1, leer.Texto(cAbrev));
        if (buscar.Siguiente()) {
            mapa[static_cast<std::size_t>(id)] = static_cast<int>(buscar.Entero(0));
            const long long fila = buscar.Entero(1);
            const std::string cuadro = buscar.Texto(2);
            // The values were taken out above because the reset ends the current row; SQLite also
            // refuses new parameters for a statement that is still in the middle of its rows.
            buscar.Reiniciar();
            // Valid only for tables with a grid. The first's grid was laid into the combined week
            // by RecolocarCuadros and the second's is laid there now, so the two match cell by
            // cell.
            if (combinar.Valida()) {
                combinar.VincularTexto(1, CombinarCuadros(cuadro, Cuadro(leer.Texto(cCuad), 2)));
                combinar.VincularEntero(2, fila);
                if (!combinar.Ejecutar()) return FalloSentencia(combinar);
            }
            continue;
        }
        buscar.Reiniciar();
        if (buscar.HuboError()) return FalloSentencia(buscar);
        c.CopiarFila();
        if (conCuadro && cCuad >= 0) insertar.VincularTexto(cCuad + 1, Cuadro(leer.Texto(cCuad), 2));
        if (conCuadro && cPref >= 0) insertar.VincularTexto(cPref + 1, Condicion(leer.Texto(cPref), 2));
        // The row's own id is replaced by the next free one, and the map records the change for
        // the sessions that name it.
        insertar.VincularEntero(cId + 1, ++maximo);
        if (!insertar.Ejecutar()) return FalloSentencia(insertar);
        mapa[static_cast<std::size_t>(id)] = maximo;
    }
    if (leer.HuboError()) return FalloSentencia(leer);
    // Ids beyond the model's capacity would be skipped when the result is read.
    if (maximo >= capacidad) return Error{tabla, true};
    return std::nullopt;
}

// Teacher subjects and department lines: every row of the second is added.
std::optional<Error> Fusion::Anadir(const char* tabla, int capacidad) {
    // No search for equal rows and no map: the rows keep their order by ID and only get new ids
    // after the first's highest ordinary one.
    bool bien = false;
    int maximo = Maximo(tabla, false, bien);
    if (!bien) return Error{a_.UltimoError()};
    CopiaFilas c;
    std::optional<Error> error;
    if (!PrepararCopia(tabla, "ID", c, error)) return error;
    const int cId = c.Columna("ID");
    if (cId < 0) return Error{std::string(tabla) + ": ID"};
    SentenciaSQL &leer = c.leer, &insertar = c.insertar;
    while (leer.Siguiente()) {
        c.CopiarFila();
        insertar.VincularEntero(cId + 1, ++maximo);
        if (!insertar.Ejecutar()) return FalloSentencia(insertar);
    }
    if (leer.HuboError()) return FalloSentencia(leer);
    if (maximo >= capacidad) return Error{tabla, true};
    return std::nullopt;
}

// Adds the second's connections, changing only the numbers that the first already uses. With 1 and
// 2 in the first and 2 and 5 in the second, 2 becomes 3 and 5 stays 5. It must run before Lineas,
// which translates the numbers in its rows through mapas.conex.
std::optional<Error> Fusion::Conexiones() {
    conexPrimero_.assign(1000, -1);
    mapas.conex.assign(1000, -1);
    SentenciaSQL s = a_.Preparar("SELECT CAST(ABREV AS INTEGER) FROM CONEX");
    if (!s.Valida()) return FalloSentencia(s);
    while (s.Siguiente()) {
        const long long n = s.Entero(0);
        if (n < 1 || n > MaxConexion) return Error{"CONEX"};
        conexPrimero_[static_cast<std::size_t>(n)] = static_cast<int>(n);
    }
    SentenciaSQL leer =
        b_.Preparar("SELECT CAST(ABREV AS INTEGER), NFIL, NCOL, FLEX, COLORFUENT, COLORFONDO, ESTILOFOND, MATSES "
                    "FROM CONEX ORDER BY rowid");
    SentenciaSQL insertar = a_.Preparar("INSERT INTO CONEX (ABREV, NFIL, NCOL, FLEX, COLORFUENT, COLORFONDO, "
                                        "ESTILOFOND, MATSES) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!leer.Valida() || !insertar.Valida()) return FalloSentencia(leer.Valida() ? insertar : leer);
    while (leer.Siguiente()) {
        const long long n = leer.Entero(0);
        if (n < 1 || n > MaxConexion) return Error{"CONEX"};
        int dado = static_cast<int>(n);
        // A taken number gets the lowest free one. Numbers given earlier in this loop count as
        // taken, so 2 and 3 of the second become 3 and 4 when the first holds 1 and 2. With none
        // free the merge fails as not fitting.
        if (conexPrimero_[static_cast<std::size_t>(n)] >= 0) {
            dado = -1;
            for (int k = 1; k <= MaxConexion && dado < 0; ++k)
                if (conexPrimero_[static_cast<std::size_t>(k)] < 0) dado = k;
            if (dado < 0) return Error{"CONEX", true};
        }
        mapas.conex[static_cast<std::size_t>(n)] = dado;
        conexPrimero_[static_cast<std::size_t>(dado)] = dado;
        conexAnadidas_.push_back(dado);
        char abrev[8];
        std::snprintf(abrev, sizeof abrev, "%03d", dado);
        insertar.VincularTexto(1, abrev);
        // The remaining columns pass unchanged. MATSES therefore still names the second's lines,
        // sessions and positions until CeldasConexiones rewrites it.
        for (int k = 1; k < 8; ++k)
            insertar.Vincular(k + 1, leer.Valor(k));
        if (!insertar.Ejecutar()) return FalloSentencia(insertar);
    }
    if (leer.HuboError()) return FalloSentencia(leer);
    return std::nullopt;
}

// Translates the number a line holds in NCON or NCONFLEX. An empty text stays empty; with 12
// mapped to 13, "012" gives "13", without leading zeros. Text that is no number, and 0, which the
// map leaves at -1, give an empty text.
std::string ConexionTraducida(const std::string& texto, const std::vector<int>& mapa) {
    if (texto.empty()) return texto;
    char* fin = nullptr;
    const long n = std::strtol(texto.c_str(), &fin, 10);
    // A number the second timetable does not hold names no connection.
    if (fin == texto.c_str() || n < 0 || n >= static_cast<long>(mapa.size()) || mapa[static_cast<std::size_t>(n)] < 0)
        return {};
    return std::to_string(mapa[static_cast<std::size_t>(n)]);
}

// What a session takes from its line besides its subject, group and teacher.
constexpr const char* kColumnasDeSesiones[] = {"AULA0",    "AULA1", "AULA2", "AULA3",      "AULA4", "ACTIV",
                                               "EDIFICIO", "NALUM", "TIPO",  "CCONCIERTO", "BANDAH"};

// The half periods and the number of sessions of a line's sessions text
// ("11", or "21" with a half sign after the 2); nullopt for a text with marks
// or anything else that two texts put together would not keep.
std::optional<std::pair<int, int>> MediasYSesiones(const std::string& texto) {
    // "21" gives 4 + 2 = 6 half periods and 2 sessions; with a half sign after the 2 it gives 4 +
    // 1 + 2 = 7, still 2 sessions. An empty text gives 0 and 0, and a 0 digit is refused.
    int medias = 0, sesiones = 0;
    for (std::size_t k = 0; k < texto.size(); ++k) {
        if (texto[k] < '1' || texto[k] > '9') return std::nullopt;
        medias += 2 * (texto[k] - '0');
        if (k + 1 < texto.size() && texto[k + 1] == MedioPeriodo) {
            ++medias;
            ++k;
        }
        ++sesiones;
    }
    return std::pair{medias, sesiones};
}

// Whether a connection number names a connection.
bool NombraConexion(const std::string& texto) {
    // Empty text or text without a number reads as 0 and so names none.
    const long n = std::strtol(texto.c_str(), nullptr, 10);
    return n >= 1 && n <= MaxConexion;
}

// A line of the second that the first also has becomes part of the first's
// line (fila, its rowid): the line's hours and sessions text take the
// second's too, so that a rebuild of the sessions gives every session of
// both back, and its grid takes the second's marks where the first has none.
// A line of a connection (one line holds one connection's sessions), one
// whose sessions would change (another room, type, conditions...) or whose
// sessions would not fit one line is left as it is: plegada false, and the
// caller adds it as a line of its own.
std::optional<Error> Fusion::Plegar(long long fila, const CopiaFilas& c, bool& plegada) {
    // Set first, so that every early return of nullopt below means "not folded" and sends the
    // caller on to add the line. An Error is returned only when a statement fails.
    plegada = false;
    const SentenciaSQL& leer = c.leer;
    const int cHoras = c.Columna("NHORAS"), cSesi = c.Columna("SESI"), cCuad = c.Columna("CUAD"),
              cPref = c.Columna("PREF");
    if (cHoras < 0 || cSesi < 0 || cCuad < 0) return std::nullopt;
    for (const char* n : {"NCON", "NCONFLEX"})
        if (const int k = c.Columna(n); k >= 0 && NombraConexion(leer.Texto(k))) return std::nullopt;
    std::vector<int> comparadas;
    // The first four result columns are fixed; the compared ones follow in the order of
    // `comparadas`, which is why number j is read at j + 4 below.
    std::string lista = "NHORAS, SESI, CUAD, " + std::string(cPref >= 0 ? "PREF" : "NULL");
    for (const char* n : kColumnasDeSesiones)
        if (const int k = c.Columna(n); k >= 0) {
            comparadas.push_back(k);
            lista += std::string(", \"") + n + "\"";
        }
    SentenciaSQL primera = a_.Preparar("SELECT " + lista + " FROM ASIG WHERE rowid = ?1");
    if (!primera.Valida()) return FalloSentencia(primera);
    primera.VincularEntero(1, fila);
    if (!primera.Siguiente()) return primera.HuboError() ? FalloSentencia(primera) : std::nullopt;
    for (std::size_t j = 0; j < comparadas.size(); ++j)
        if (primera.Texto(static_cast<int>(j) + 4) != leer.Texto(comparadas[j])) return std::nullopt;
    // The first's condition was moved by RecolocarCuadros, so the second's is moved too before the
    // texts are compared. Otherwise equal wishes at different starts would seem to differ.
    if (cPref >= 0 && primera.Texto(3) != Condicion(leer.Texto(cPref), 2)) return std::nullopt;
    const std::string sesi1 = primera.Texto(1), sesi2 = leer.Texto(cSesi);
    const auto s1 = MediasYSesiones(sesi1), s2 = MediasYSesiones(sesi2);
    // Each line's sessions must add up to its own hours. If they did not, the joined hours and the
    // joined sessions text would disagree as well.
    if (!s1 || !s2 || s1->first != LeeMediasHoras(primera.Texto(0).c_str()) ||
        s2->first != LeeMediasHoras(leer.Texto(cHoras).c_str()))
        return std::nullopt;
    // Hours 3 as "21" (6 half periods) with hours 2 as "2" (4) give 10 half periods: NHORAS "5",
    // SESI "212", 3 sessions. An odd total takes the half sign after the whole hours.
    const int medias = s1->first + s2->first;
    const std::string horas = std::to_string(medias / 2) + (medias % 2 ? std::string(1, MedioPeriodo) : "");
    // The texts must be strictly shorter than the model's fields, and the hours must fit in the
    // combined week. Whatever exceeds a limit stays a separate line instead of being cut.
    if (s1->second + s2->second > 14 || sesi1.size() + sesi2.size() >= sizeof(RegAsignatura::SESI) ||
        horas.size() >= sizeof(RegAsignatura::NHORAS) || medias > 2 * dias_ * horas_)
        return std::nullopt;
    const std::string cuadro = CombinarCuadros(primera.Texto(2), Cuadro(leer.Texto(cCuad), 2));
    // Everything needed from the first's line has been copied out, so its read is dropped before
    // the same row is updated.
    primera = SentenciaSQL();
    SentenciaSQL u = a_.Preparar("UPDATE ASIG SET NHORAS = ?1, SESI = ?2, CUAD = ?3 WHERE rowid = ?4");
    if (!u.Valida()) return FalloSentencia(u);
    u.VincularTexto(1, horas);
    u.VincularTexto(2, sesi1 + sesi2);
    u.VincularTexto(3, cuadro);
    u.VincularEntero(4, fila);
    if (!u.Ejecutar()) return FalloSentencia(u);
    plegada = true;
    return std::nullopt;
}

// Takes over the second's lines, folded into an equal line where Plegar allows it and otherwise as
// new rows. The entities and connections must be done before, and mapas.asig is filled here for
// the session images.
std::optional<Error> Fusion::Lineas() {
    mapas.asig.assign(MaxAsignaturas, -1);
    bool bien = false;
    int maximo = Maximo("ASIG", false, bien);
    if (!bien) return Error{a_.UltimoError()};
    if (auto e = RecolocarCuadros("ASIG")) return e;
    CopiaFilas c;
    std::optional<Error> error;
    if (!PrepararCopia("ASIG", "rowid", c, error)) return error;
    SentenciaSQL &leer = c.leer, &insertar = c.insertar;
    auto columna = [&c](const char* nombre) { return c.Columna(nombre); };
    const int cId = columna("ID"), cAsig = columna("ASIG"), cGrup = columna("GRUP"), cProf = columna("PROF");
    const int cCuad = columna("CUAD"), cNcon = columna("NCON"), cFlex = columna("NCONFLEX"), cPref = columna("PREF");
    if (cId < 0 || cAsig < 0 || cGrup < 0 || cProf < 0) return Error{"ASIG: ID, ASIG, GRUP, PROF"};
    // Subject, group and teacher must match exactly, and only the line of lowest rowid is tried.
    // Lines added earlier in this loop are found too, so two equal lines of the second can fold
    // into one.
    SentenciaSQL buscar =
        a_.Preparar("SELECT ID, rowid FROM ASIG WHERE ASIG = ?1 COLLATE BINARY AND GRUP = ?2 COLLATE BINARY "
                    "AND PROF = ?3 COLLATE BINARY ORDER BY rowid LIMIT 1");
    if (!buscar.Valida()) return FalloSentencia(buscar);
    while (leer.Siguiente()) {
        const long long id = leer.Entero(cId);
        if (id < 0 || id >= MaxAsignaturas) continue;
        buscar.VincularTexto(1, leer.Texto(cAsig));
        buscar.VincularTexto(2, leer.Texto(cGrup));
        buscar.VincularTexto(3, leer.Texto(cProf));
        const bool hallada = buscar.Siguiente();
        const long long idPrimera = hallada ? buscar.Entero(0) : -1, fila = hallada ? buscar.Entero(1) : -1;
        buscar.Reiniciar();
        if (buscar.HuboError()) return FalloSentencia(buscar);
        if (hallada) {
            bool plegada = false;
            if (auto e = Plegar(fila, c, plegada)) return e;
            if (plegada) {
                // The folded line's id leads to the first's line, so the second's sessions hang
                // from it together with the first's own.
                mapas.asig[static_cast<std::size_t>(id)] = static_cast<int>(idPrimera);
                continue;
            }
        }
        c.CopiarFila();
        if (cCuad >= 0) insertar.VincularTexto(cCuad + 1, Cuadro(leer.Texto(cCuad), 2));
        if (cPref >= 0) insertar.VincularTexto(cPref + 1, Condicion(leer.Texto(cPref), 2));
        // The connections may have been renumbered; with its old number the line could join an
        // unrelated connection of the first.
        if (cNcon >= 0) insertar.VincularTexto(cNcon + 1, ConexionTraducida(leer.Texto(cNcon), mapas.conex));
        if (cFlex >= 0) insertar.VincularTexto(cFlex + 1, ConexionTraducida(leer.Texto(cFlex), mapas.conex));
        insertar.VincularEntero(cId + 1, ++maximo);
        if (!insertar.Ejecutar()) return FalloSentencia(insertar);
        mapas.asig[static_cast<std::size_t>(id)] = maximo;
    }
    if (leer.HuboError()) return FalloSentencia(leer);
    if (maximo >= MaxAsignaturas) return Error{"ASIG", true};
    return std::nullopt;
}

int32_t Leer32(const unsigned char* b, int o) {
    // The images hold little-endian numbers. Putting them together byte by byte works at any
    // offset and on any machine, and the unsigned casts keep the shift by 24 out of the sign bit.
    return static_cast<int32_t>(static_cast<uint32_t>(b[o]) | static_cast<uint32_t>(b[o + 1]) << 8 |
                                static_cast<uint32_t>(b[o + 2]) << 16 | static_cast<uint32_t>(b[o + 3]) << 24);
}
void Escribir32(unsigned char* b, int o, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        b[o + k] = static_cast<unsigned char>(u >> (8 * k));
}
int16_t Leer16(const unsigned char* b, int o) {
    // The last cast restores the sign: bytes FF FF read as -1, not 65535.
    return static_cast<int16_t>(static_cast<uint16_t>(b[o] | b[o + 1] << 8));
}
void Escribir16(unsigned char* b, int o, int16_t v) {
    b[o] = static_cast<unsigned char>(static_cast<uint16_t>(v) & 255);
    b[o + 1] = static_cast<unsigned char>(static_cast<uint16_t>(v) >> 8);
}

// A reference of the second timetable below `limite` through its map; one
// outside the map, or whose row was not taken, names nothing in the result.
int32_t Traducir(int32_t v, int32_t limite, const std::vector<int>& mapa) {
    // Values from `limite` up are marks, not ids, and pass as they are. Below it, a map of {-1, 4}
    // turns 1 into 4, while 0, 2 and -1 give NINGUNO.
    if (v >= limite) return v;
    if (v < 0 || v >= static_cast<int32_t>(mapa.size()) || mapa[static_cast<std::size_t>(v)] < 0) return NINGUNO;
    return mapa[static_cast<std::size_t>(v)];
}

// Gathers the session images of both copies in memory, the first's ahead, and writes them back
// numbered from 0. Only the second's references change, but positions are moved for both, since
// either timetable may start later in the combined day.
std::optional<Error> Fusion::Solucion() {
    std::vector<std::array<unsigned char, TamImagenSesion>> sesiones;
    for (int t = 1; t <= 2; ++t) {
        ConexionSQLite& c = t == 1 ? a_ : b_;
        SentenciaSQL s = c.Preparar("SELECT sesion FROM SOL ORDER BY top");
        if (!s.Valida()) return FalloSentencia(s);
        // The number of sessions already gathered: 0 for the first timetable, all of the first's
        // for the second.
        const int m = static_cast<int>(sesiones.size());
        while (s.Siguiente()) {
            if (sesiones.size() >= static_cast<std::size_t>(MaxSesiones)) return Error{"SOL", true};
            std::array<unsigned char, TamImagenSesion> r{};
            const std::string blob = s.Blob(0);
            std::memcpy(r.data(), blob.data(), std::min<std::size_t>(blob.size(), r.size()));
            unsigned char* b = r.data();
            if (t == 2) {
                // References are rewritten in place by their byte offset in the image, each with
                // the map of its table. Teachers and rooms use VARIOS as the limit, so that this
                // mark too survives the translation.
                Escribir32(b, 0, Traducir(Leer32(b, 0), NINGUNO, mapas.asig));
                Escribir32(b, 4, Traducir(Leer32(b, 4), NINGUNO, mapas.nomAsg));
                for (int o : {8, 36})
                    Escribir32(b, o, Traducir(Leer32(b, o), NINGUNO, mapas.grup));
                for (int o : {12, 40})
                    Escribir32(b, o, Traducir(Leer32(b, o), VARIOS, mapas.prof));
                for (int o : {24, 44})
                    Escribir32(b, o, Traducir(Leer32(b, o), VARIOS, mapas.aula));
                // This value counts sessions, so it moves with them: after 120 sessions of the
                // first, 5 becomes 125.
                Escribir32(b, 52, Leer32(b, 52) + m);
                for (int o : {84, 86})
                    Escribir16(b, o, static_cast<int16_t>(Traducir(Leer16(b, o), NINGUNO, mapas.conex)));
            }
            // A session whose slot does not fit the combined day gets -1; it is kept, without a
            // place.
            Escribir32(b, 60,
                       t == 1 ? RecolocarPosicion(Leer32(b, 60), p_.nHoras1, p_.comienzo1, horas_)
                              : RecolocarPosicion(Leer32(b, 60), p_.nHoras2, p_.comienzo2, horas_));
            sesiones.push_back(r);
        }
        if (s.HuboError()) return FalloSentencia(s);
        // CeldasConexiones adds this count to the session numbers in the cells, so Solucion must
        // run before it.
        if (t == 1) sesiones1_ = static_cast<int>(sesiones.size());
    }
    // SOL is emptied only now that both lists are complete in memory.
    if (!a_.Ejecutar("DELETE FROM SOL")) return Fallo(a_);
    SentenciaSQL insertar = a_.Preparar("INSERT INTO SOL (top, sesion) VALUES (?1, ?2)");
    if (!insertar.Valida()) return FalloSentencia(insertar);
    for (std::size_t i = 0; i < sesiones.size(); ++i) {
        insertar.VincularEntero(1, static_cast<long long>(i));
        insertar.VincularBlob(2, sesiones[i].data(), sesiones[i].size());
        if (!insertar.Ejecutar()) return FalloSentencia(insertar);
    }
    return std::nullopt;
}

// The cell tables taken from the second timetable name its lines and
// sessions: they follow them into the result.
std::optional<Error> Fusion::CeldasConexiones() {
    SentenciaSQL leer = a_.Preparar("SELECT rowid, MATSES FROM CONEX WHERE CAST(ABREV AS INTEGER) = ?1");
    SentenciaSQL escribir = a_.Preparar("UPDATE CONEX SET MATSES=?1 WHERE rowid=?2");
    if (!leer.Valida() || !escribir.Valida()) return FalloSentencia(leer.Valida() ? escribir : leer);
    std::vector<bool> hechas(1000, false);
    for (int n : conexAnadidas_) {
        if (hechas[static_cast<std::size_t>(n)]) continue;
        hechas[static_cast<std::size_t>(n)] = true;
        leer.VincularEntero(1, n);
        std::vector<std::pair<long long, std::string>> filas;
        while (leer.Siguiente())
            filas.emplace_back(leer.Entero(0), leer.Blob(1));
        leer.Reiniciar();
        // Only the rows the second timetable brought: the last ones of that number.
        if (filas.empty()) continue;
        auto& [rowid, blob] = filas.back();
        auto* b = reinterpret_cast<unsigned char*>(blob.data());
        // Only whole cells are rewritten; an empty table of cells, or a rest shorter than one
        // cell, is left alone.
        for (std::size_t c = 0; c + TamImagenCelda <= blob.size(); c += TamImagenCelda) {
            unsigned char* x = b + c;
            Escribir32(x, 0, Traducir(Leer32(x, 0), NINGUNO, mapas.asig));
            const int32_t sesion = Leer32(x, 20);
            // The same shift the sessions themselves received: with 120 in the first, session 5
            // becomes 125. A negative number names no session and must stay negative.
            if (sesion >= 0) Escribir32(x, 20, sesion + sesiones1_);
            Escribir32(x, 16, RecolocarPosicion(Leer32(x, 16), p_.nHoras2, p_.comienzo2, horas_));
        }
        escribir.VincularBlob(1, blob.data(), blob.size());
        escribir.VincularEntero(2, rowid);
        if (!escribir.Ejecutar()) return FalloSentencia(escribir);
    }
    return std::nullopt;
}

// The order is fixed by what each step needs: Config gives the sizes, the entities fill the maps
// for the sessions, Conexiones comes before the lines that name connections, and Lineas before the
// images that name lines. The first error ends the run.
std::optional<Error> Fusion::Ejecutar() {
    if (auto e = Config()) return e;
    if (auto e = Marcos()) return e;
    if (auto e = Entidades("NOMASG", mapas.nomAsg, MaxNombresAsig, true, false)) return e;
    if (auto e = Entidades("GRUP", mapas.grup, MaxGrupos, true, true)) return e;
    // For teachers and rooms the ids from 29998 up are left out when new ids are given; for
    // subject names and groups every id counts.
    if (auto e = Entidades("PROF", mapas.prof, LimiteProfesores, false, true)) return e;
    if (auto e = Entidades("AULA", mapas.aula, MaxAulas, false, true)) return e;
    if (auto e = Anadir("ASIGPROF", MaxAsigProf)) return e;
    if (auto e = Anadir("ASIGDEPART", MaxAsigDepart)) return e;
    if (auto e = Conexiones()) return e;
    if (auto e = Lineas()) return e;
    if (auto e = Solucion()) return e;
    return CeldasConexiones();
}

} // namespace

namespace {

// "Falta la tabla ASIG del segundo horario" for the first table a copy lacks; empty when none.
std::string TablaQueFalta(ConexionSQLite& a, ConexionSQLite& b) {
    // Both copies are tried for one table before the next, so the message names the earliest
    // missing table in the list and the first timetable ahead of the second.
    for (const char* t : kTablasFusion)
        for (auto [con, cual] : {std::pair{&a, "primer"}, std::pair{&b, "segundo"}})
            if (!con->ExisteTabla(t))
                return FormatearTexto(TextoIdioma("SFusionFaltaTabla", "Falta la tabla %s del %s horario."), {t, cual});
    return {};
}

} // namespace

// Returns 1 with the result in the first copy, or 0 once the user has been told why. The second
// copy is only read. Each condition of the chain runs only if the ones before it passed, so
// nothing is opened with parameters out of range.
int UnirHorarios(const ParametrosFusion& p, MapasFusion* mapas) {
    ConexionSQLite a(RutaCopiaFusion(1)), b(RutaCopiaFusion(2));
    std::optional<Error> error;
    if (p.nHoras1 < 1 || p.nHoras1 > MaxHoras || p.nHoras2 < 1 || p.nHoras2 > MaxHoras) error = Error{"CONFIG"};
    // A start past the model's day would put every period outside it.
    else if (p.comienzo1 < 1 || p.comienzo1 > MaxHoras || p.comienzo2 < 1 || p.comienzo2 > MaxHoras)
        error = Error{FormatearTexto(TextoIdioma("SComienzoFueraDeDia", "La hora de comienzo debe estar entre 1 y %d."),
                                     {MaxHoras})};
    else if (!a.Abrir())
        error = Error{a.UltimoError()};
    else if (!b.Abrir())
        error = Error{b.UltimoError()};
    else if (const std::string falta = TablaQueFalta(a, b); !falta.empty())
        error = Error{falta};
    else {
        // Everything is written in one transaction, so a merge that fails halfway does not leave
        // the first copy with part of the second in it.
        a.IniciarTransaccion();
        Fusion f(p, a, b);
        error = f.Ejecutar();
        // A failed commit counts as a failed merge and goes through the same rollback and message.
        if (!error && !a.ConfirmarTransaccion()) error = Error{a.UltimoError()};
        if (error) a.DeshacerTransaccion();
        // Copied on failure too, when the maps may be incomplete; they describe a result only when
        // 1 is returned.
        if (mapas) *mapas = f.mapas;
    }
    a.Cerrar();
    b.Cerrar();
    if (!error) return 1;
    if (error->noCabe)
        MensajeIdioma("SArchivNoCabe", "Archivo no cabe en su versi\xF3n de Zarviwin.", TituloAtencion,
                      MB_OK | MB_ICONERROR);
    else
        MensajeIdioma("SErrorCombinar", "No se han podido combinar los horarios.\n%s", TituloAtencion,
                      MB_OK | MB_ICONERROR, {error->motivo});
    return 0;
}

std::array<int, 6> CortesCombinados(const int cortes1[6], const int cortes2[6], int comienzo1, int comienzo2,
                                    int horas) {
    // Each cut moves with its timetable's start: cut 3 with start 1 stays 3, cut 3 with start 4
    // becomes 6, and together they give 3, 6, 0, 0, 0, 0. A 0 means no cut and is not moved.
    std::vector<int> todos;
    for (auto [cortes, comienzo] : {std::pair{cortes1, comienzo1}, std::pair{cortes2, comienzo2}})
        for (int k = 0; k < 6; ++k)
            if (cortes[k] > 0) todos.push_back(std::min(cortes[k] + comienzo - 1, horas));
    std::sort(todos.begin(), todos.end());
    // unique removes only neighbouring repeats, so the sort has to come first. If more than six
    // cuts remain, the latest in the day are dropped.
    todos.erase(std::unique(todos.begin(), todos.end()), todos.end());
    // The cuts stay packed to the left, as the parameters' check wants them.
    std::array<int, 6> c{};
    for (std::size_t k = 0; k < c.size() && k < todos.size(); ++k)
        c[k] = todos[k];
    return c;
}
