/*
 * Writes the timetable into SQLite exchange databases and starts the converter that reads them.
 * Exportar and Exportar2 each describe a target in a Destino and hand it to ExportarA, which
 * copies a template, lets the target's writer fill it in one transaction, counts the rows and runs
 * the tool. The program's own format copies document tables and adds the model's sessions, time
 * frames and free texts; the converters' format is built from queries and the same sessions.
 * ExportarCsv works from the file that Exportar leaves, so it has to come after it. The table at
 * the end lists the destinations that can be looked up by key.
 */
#include "exchange/exportar.h"

#include "checks/asignaclav.h"
#include "checks/paragen.h"
#include "exchange/conversores.h"
#include "exchange/importarconversor.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

// A template larger than this is no template of an empty exchange database.
constexpr long long LimitePlantilla = 16LL << 20;

// The lengths are compared first, since a string_view need not end in a NUL and strncasecmp is
// given only one length.
bool MismoNombre(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Appends rows to one table of the target through one prepared statement.
// The columns are the program's names; an optional one the table lacks is
// skipped, any other missing column refuses the file.
class Insercion {
public:
    // Builds the INSERT and the map from a position in `columnas` to its SQL parameter. With three
    // columns of which the second is optional and missing, parametros_ becomes {1, 0, 2} and the
    // statement has ?1 and ?2. Callers go on using positions 0, 1 and 2. The map is only appended
    // to, so an object is prepared once.
    bool Preparar(ConexionSQLite& con, std::string_view tabla, std::initializer_list<const char*> columnas,
                  std::initializer_list<const char*> opcionales, std::string& error) {
        const std::string real = con.NombreReal(tabla);
        if (real.empty()) {
            error = "falta la tabla " + std::string(tabla);
            return false;
        }
        const std::vector<ColumnaSQL> existentes = con.Columnas(real);
        std::string lista, valores;
        int n = 0;
        for (const char* c : columnas) {
            bool hay = false;
            for (const ColumnaSQL& e : existentes)
                hay = hay || MismoNombre(e.nombre, c);
            bool opcional = false;
            for (const char* o : opcionales)
                opcional = opcional || std::strcmp(o, c) == 0;
            // A missing required column stops the export here, before any row is written through
            // this object.
            if (!hay && !opcional) {
                error = "falta la columna " + std::string(c) + " de la tabla " + std::string(tabla);
                return false;
            }
            parametros_.push_back(hay ? ++n : 0);
            if (!hay) continue;
            lista += (n > 1 ? ", \"" : "\"") + std::string(c) + "\"";
            valores += (n > 1 ? ", ?" : "?") + std::to_string(n);
        }
        sentencia_ =
            con.Preparar("INSERT INTO \"" + std::string(tabla) + "\" (" + lista + ") VALUES (" + valores + ")");
        if (!sentencia_.Valida()) error = sentencia_.Error();
        return sentencia_.Valida();
    }
    // `k` is the position in the column list given to Preparar and is not range-checked. The
    // setters below ask this first, so a value for a skipped optional column is dropped quietly.
    bool Tiene(int k) const { return parametros_[k] > 0; }
    void Texto(int k, std::string_view latin1) {
        if (Tiene(k)) sentencia_.VincularTexto(parametros_[k], latin1);
    }
    void Entero(int k, std::int64_t v) {
        if (Tiene(k)) sentencia_.VincularEntero(parametros_[k], v);
    }
    void Real(int k, double v) {
        if (Tiene(k)) sentencia_.VincularReal(parametros_[k], v);
    }
    // Writes the row; the next one starts with every column NULL.
    bool Fila(std::string& error) {
        const bool ok = sentencia_.Ejecutar();
        if (!ok) error = sentencia_.Error();
        // Cleared after a failure too. Writers depend on it: a session without a teacher sets
        // nothing for PROF, and would otherwise repeat the teacher of the row before.
        sentencia_.LimpiarVinculos();
        return ok;
    }

private:
    std::vector<int> parametros_;
    SentenciaSQL sentencia_;
};

// The target made afresh from its template: the previous file goes first,
// so a missing template leaves no stale export behind. `sinPlantilla` tells
// the quiet failure apart from one the user must hear of.
bool CopiarPlantilla(const std::string& plantilla, const std::string& destino, bool& sinPlantilla, std::string& error) {
    sinPlantilla = false;
    // The error code is not looked at, because the check of the folder that follows decides,
    // whether the folder was just made or was there before.
    std::error_code e;
    std::filesystem::create_directories(CarpetaDeRuta(destino), e);
    if (!ExisteCarpeta(CarpetaDeRuta(destino))) {
        error = "no se puede crear la carpeta " + TextoDeRuta(CarpetaDeRuta(destino));
        return false;
    }
    // lstat looks at the entry itself and does not follow a link, so a link to a regular file is
    // refused as well.
    struct stat st {};
    if (::lstat(destino.c_str(), &st) == 0) {
        // Only a file of its own is replaced; a link or a folder there is not ours to remove.
        if (!S_ISREG(st.st_mode)) {
            error = TextoDeRuta(destino) + " no es un archivo normal";
            return false;
        }
        std::filesystem::remove(destino, e);
        if (e) {
            error = "no se puede borrar " + TextoDeRuta(destino);
            return false;
        }
    }
    // The copy has the size limit LimitePlantilla, 16 MiB, and its result separates a template
    // that is not there from one that cannot be used.
    const LecturaArchivo r = CopiarArchivoRegular(BuscarArchivo(plantilla), destino, LimitePlantilla);
    if (r == LecturaArchivo::NoExiste) {
        // `error` stays empty here; ExportarA reads the flag and shows no message.
        sinPlantilla = true;
        return false;
    }
    if (r != LecturaArchivo::Leido) {
        error = TextoDeRuta(plantilla) + ": " + MotivoLectura(r);
        return false;
    }
    return true;
}

void AvisarFallo(const std::string& ruta, const std::string& motivo) {
    MensajeIdioma("SExportacionFallida", "No se pueden exportar los datos a %s: %s.", TituloAtencion,
                  MB_OK | MB_ICONSTOP, {TextoDeRuta(ruta), motivo});
}

// The rows of a document table into the same-named table of the target,
// column by column for the columns both have (spelt as the target spells
// them, so no name of the document reaches SQL).
bool CopiarTablaDocumento(ConexionSQLite& origen, const char* tabla, const char* orden, bool sinIndeterminado,
                          ConexionSQLite& destino, std::string& error) {
    // Both names are looked up, so a table missing on either side gives the same error.
    const std::string real = destino.NombreReal(tabla), realOrigen = origen.NombreReal(tabla);
    if (real.empty() || realOrigen.empty()) {
        error = "falta la tabla " + std::string(tabla);
        return false;
    }
    const std::vector<ColumnaSQL> deOrigen = origen.Columnas(realOrigen);
    std::vector<std::string> comunes;
    for (const ColumnaSQL& c : destino.Columnas(real)) {
        bool hay = false;
        for (const ColumnaSQL& o : deOrigen)
            hay = hay || MismoNombre(o.nombre, c.nombre);
        // A name with a double quote would end the quoted identifier in the SQL below, so that
        // column is left out.
        if (hay && c.nombre.find('"') == std::string::npos) comunes.push_back(c.nombre);
    }
    // With no column in common there is nothing to copy; this counts as success and the target
    // table stays as the template had it.
    if (comunes.empty()) return true;
    std::string lista, valores;
    // The same list serves the SELECT and the INSERT, so the result column at index c always
    // belongs to parameter c + 1.
    for (std::size_t c = 0; c < comunes.size(); ++c) {
        lista += (c ? ", \"" : "\"") + comunes[c] + "\"";
        valores += (c ? ", ?" : "?") + std::to_string(c + 1);
    }
    // IS NOT, unlike <>, also keeps rows whose ABREV is NULL. The rowid settles ties in the order
    // column, so equal keys always come out in the same order.
    SentenciaSQL lee = origen.Preparar("SELECT " + lista + " FROM \"" + std::string(tabla) + "\"" +
                                       (sinIndeterminado ? " WHERE ABREV IS NOT '*'" : "") + " ORDER BY \"" +
                                       std::string(orden) + "\", rowid");
    SentenciaSQL escribe =
        destino.Preparar("INSERT INTO \"" + std::string(tabla) + "\" (" + lista + ") VALUES (" + valores + ")");
    if (!lee.Valida() || !escribe.Valida()) {
        error = lee.Valida() ? escribe.Error() : lee.Error();
        return false;
    }
    while (lee.Siguiente()) {
        // Each parameter is bound again for each row, so no clearing is needed between rows.
        for (std::size_t c = 0; c < comunes.size(); ++c)
            escribe.Vincular(static_cast<int>(c + 1), lee.Valor(static_cast<int>(c)));
        if (!escribe.Ejecutar()) {
            error = escribe.Error();
            return false;
        }
    }
    // Siguiente gives false both at the end of the rows and on an error; only this check tells a
    // full copy from one cut short.
    if (lee.HuboError()) error = lee.Error();
    return !lee.HuboError();
}

// What a session row says of a session in use; null when its line is none.
struct Sesion {
    // Both pointers lead to the model's own records; nothing is copied or owned here.
    const RegSesion* s;
    const RegAsignatura* linea;
    // False for a session with a negative position; `dia` and `media` are then 0.
    bool colocada;
    int dia, media; // day from 1 and half period in the day, when placed
};

// Returns false for an index with no session or no subject line, and callers skip it. A position
// counts half periods through the week: with six periods a day there are 12 to a day, so position
// 27 is day 3 (27 / 12 + 1) and half period 3 (27 % 12), counted from 0.
bool LeerSesion(int i, Sesion& r) {
    const RegSesion* s = PtrSesion(i);
    if (!s || s->linea == NINGUNO) return false;
    r.s = s;
    r.linea = PtrAsig(s->linea);
    if (!r.linea) return false;
    const int porDia = 2 * nHoras;
    // The test of porDia also guards the divisions below when no periods are defined.
    r.colocada = s->posicion >= 0 && porDia > 0;
    r.dia = r.colocada ? s->posicion / porDia + 1 : 0;
    r.media = r.colocada ? s->posicion % porDia : 0;
    return true;
}

// The subject name, teacher, group and room columns of a session row, from
// `k` on: ASIG, PROF, CODGRUPO, TURNO, NIVEL, CURSO, GRUPO, AULA.
void PonerEntidadesSesion(Insercion& ins, int k, const RegSesion& s) {
    // Needs eight columns in this order from `k` on. Whatever the session lacks is left unset and
    // so becomes NULL; a missing group leaves five columns empty at once.
    if (s.nombreAsig >= 0 && s.nombreAsig < NumNombresAsig)
        ins.Texto(k, TextoFijo(ListaNombresAsig[s.nombreAsig].ABREV));
    if (const int p = ProfesorEfectivo(s); p >= 0) ins.Texto(k + 1, TextoFijo(ListaProfesores[p].ABREV));
    if (const int g = GrupoEfectivo(s); g >= 0) {
        const RegEntidad& e = ListaGrupos[g];
        ins.Texto(k + 2, TextoFijo(e.ABREV));
        ins.Texto(k + 3, TextoFijo(e.TURNO));
        ins.Texto(k + 4, TextoFijo(e.NIVEL));
        ins.Texto(k + 5, TextoFijo(e.CURSO));
        ins.Texto(k + 6, TextoFijo(e.GRUPO));
    }
    if (const int a = AulaEfectiva(s); a >= 0) ins.Texto(k + 7, TextoFijo(ListaAulas[a].ABREV));
}

// The exported slots of a time frame: every half period with half periods
// in use, else the first half of every period.
template <typename F> void RecorrerFranjas(F&& f) {
    // Without bands only the first frame is visited. With six periods and no half periods, `l`
    // takes the values 0, 2, 4, 6, 8 and 10, which is one row per period. The limit FranjasDia
    // keeps the index inside the frame's slots. The callback has no way to stop the walk.
    for (int m = 0; m < (usarBandas ? NumMarcos : 1); ++m)
        for (int l = 0; l < 2 * nHoras && l < FranjasDia; ++l)
            if (usarMediasHoras || l % 2 == 0) f(m, HorasMarco[m][l]);
}

// Fills MARCOS, DIAS, SOLUC and TEXTOCEL from the model in memory, one Insercion for each table.
// The numbers passed to the setters are positions in the column list just above them, so a list
// and its numbers have to change together. The first failure ends the function with `error` set.
bool EscribirModeloPropio(ConexionSQLite& con, std::string& error) {
    {
        Insercion ins;
        if (!ins.Preparar(con, "MARCOS", {"HORA", "INICIO", "MINUTOS", "TEXTO", "MARCO"}, {}, error)) return false;
        bool ok = true;
        RecorrerFranjas([&](int m, const RegHoraMarco& h) {
            // RecorrerFranjas goes on after a failed row, so later calls do nothing and the first
            // error is kept.
            if (!ok) return;
            ins.Texto(0, TextoFijo(h.N));
            ins.Texto(1, TextoFijo(h.HORA));
            ins.Entero(2, h.duracionMinutos);
            ins.Texto(3, TextoFijo(h.TEXTO));
            ins.Entero(4, m);
            ok = ins.Fila(error);
        });
        if (!ok) return false;
    }
    {
        Insercion ins;
        if (!ins.Preparar(con, "DIAS", {"DIA1", "DIA2", "DIA3", "DIA4", "DIA5", "DIA6", "DIA7", "NDIAS", "NHORAS"}, {},
                          error))
            return false;
        // Puts one name in each of DIA1 to DIA7, which relies on MaxDias being seven: NDIAS and
        // NHORAS sit at positions 7 and 8.
        for (int d = 0; d < MaxDias; ++d)
            ins.Texto(d, TextoFijo(NombresDias[d]));
        ins.Entero(7, nDias);
        // Counted in the same unit as the rows of MARCOS for one frame: with six periods, 12 when
        // half periods are in use and 6 otherwise.
        ins.Entero(8, usarMediasHoras ? 2 * nHoras : nHoras);
        if (!ins.Fila(error)) return false;
    }
    {
        Insercion ins;
        if (!ins.Preparar(con, "SOLUC",
                          {"ASIG", "PROF", "CODGRUPO", "TURNO", "NIVEL", "CURSO", "GRUPO", "AULA", "DIA", "HORA",
                           "SESIONES", "NALUM", "MARCO"},
                          {}, error))
            return false;
        // UltimaSesion is itself a valid index, hence the "<=".
        for (int i = 0; i <= UltimaSesion; ++i) {
            Sesion x{};
            if (!LeerSesion(i, x)) continue;
            PonerEntidadesSesion(ins, 0, *x.s);
            // Day and hour are both 0 for a session not yet placed. For a placed one with `media`
            // 3, the hour is 4 with half periods in use; without them it is 2.5, the second half
            // of the second period.
            ins.Entero(8, x.dia);
            // With half periods the hour is the half period's number, the row of MARCOS it starts on.
            ins.Real(9, !x.colocada ? 0.0 : usarMediasHoras ? x.media + 1.0 : (x.media + 2) / 2.0);
            // `duracion` counts half periods, so 3 is written as 1.5 periods.
            ins.Real(10, x.s->duracion / 2.0);
            ins.Entero(11, x.s->alumnos);
            // Every frame other than 1 is written as "0".
            ins.Texto(12, x.s->marco == 1 ? "1" : "0");
            if (!ins.Fila(error)) return false;
        }
    }
    Insercion ins;
    if (!ins.Preparar(con, "TEXTOCEL", {"H", "D", "PROF", "GRUP", "AULA", "TEXTO", "MARCO"}, {}, error)) return false;
    const int porDia = 2 * nHoras;
    // The test of porDia stands in the loop condition so that the remainder and the division below
    // never run with zero.
    for (int i = 0; i < MaxTextosLibres && porDia > 0; ++i) {
        const RegTextoLibre* t = PtrTextoLibre(i);
        if (!t || t->franja < 0) continue;
        const int media = t->franja % porDia;
        // This is an integer column and an integer division: `media` 3 gives 2 without half
        // periods, where SOLUC would say 2.5.
        ins.Entero(0, usarMediasHoras ? media + 1 : (media + 2) / 2);
        ins.Entero(1, t->franja / porDia + 1);
        // An index that no longer points at an entity in use leaves its column NULL, so the text
        // row itself is still written.
        if (EntidadEnUso(ListaProfesores, MaxProfesores, t->profesor))
            ins.Texto(2, TextoFijo(ListaProfesores[t->profesor].ABREV));
        if (EntidadEnUso(ListaGrupos, MaxGrupos, t->grupo)) ins.Texto(3, TextoFijo(ListaGrupos[t->grupo].ABREV));
        if (EntidadEnUso(ListaAulas, MaxAulas, t->aula)) ins.Texto(4, TextoFijo(ListaAulas[t->aula].ABREV));
        std::string texto;
        for (int l = 0; l < 5; ++l) {
            // The lines are fixed arrays that may be full and have no NUL, so the length is
            // bounded. The fifth one stops at 25 because its byte 25 carries the frame, read
            // below.
            const std::string linea(t->lineas[l], strnlen(t->lineas[l], l == 4 ? 25 : 26));
            // The first line is taken even when empty, later ones only when they hold text: "a",
            // "", "b" gives "a<br>b", and an empty first line followed by "x" gives "<br>x".
            if (l == 0)
                texto = linea;
            else if (!linea.empty())
                texto += "<br>" + linea;
        }
        ins.Texto(5, texto);
        // The last byte of the fifth line is a number, not text: 1 for the second frame, and
        // anything else is written as 0.
        ins.Entero(6, t->lineas[4][25] == 1 ? 1 : 0);
        if (!ins.Fila(error)) return false;
    }
    return true;
}

// The rows of a document table, in the order of the data module's table.
SentenciaSQL ConsultaDocumento(const char* sql) {
    // Uses DataMod without a check; ExportarA returns early when it is null.
    return DataMod->FDConnection.Preparar(sql);
}

// Rows of the converters' name tables, once per abbreviation (exact text),
// counting the rows the template may already hold.
bool EscribirNombresConversor(ConexionSQLite& con, const char* tabla, const char* clave, const char* origen,
                              std::initializer_list<const char*> columnas,
                              std::initializer_list<const char*> opcionales, std::string& error) {
    // Holds the keys already in the target, from the template or written in this run.
    std::set<std::string> hay;
    {
        SentenciaSQL s = con.Preparar("SELECT \"" + std::string(clave) + "\" FROM \"" + std::string(tabla) + "\"");
        // If the table is missing this query is not valid and the set stays empty; Preparar then
        // reports the missing table.
        while (s.Valida() && s.Siguiente())
            hay.insert(s.TextoUtf8(0));
    }
    Insercion ins;
    if (!ins.Preparar(con, tabla, columnas, opcionales, error)) return false;
    SentenciaSQL lee = ConsultaDocumento(origen);
    if (!lee.Valida()) {
        error = lee.Error();
        return false;
    }
    // The query gives the key first, then the columns in the target's order.
    while (lee.Siguiente()) {
        // insert says whether the key was new, so one step both tests and records it. The first
        // row in the query's order wins. The comparison is exact, so "Jav" and "JAV" are two keys.
        if (!hay.insert(lee.TextoUtf8(0)).second) continue;
        // Query column c goes to target column c, so the SELECT and the column list must keep the
        // same order and the key must come first.
        for (int c = 0; c < static_cast<int>(columnas.size()); ++c)
            ins.Texto(c, lee.Texto(c));
        if (!ins.Fila(error)) return false;
    }
    if (lee.HuboError()) error = lee.Error();
    return !lee.HuboError();
}

// A start time "h:mm" or "hh:mm" (seconds allowed) in minutes; -1 when it is no time.
int MinutosDeHora(const std::string& t) {
    // `n` is where reading stopped: after the minutes, or after the seconds if there are any. %n
    // does not add to sscanf's count, so two numbers are enough.
    int h = 0, m = 0, s = 0, n = 0;
    if (std::sscanf(t.c_str(), "%2d:%2d%n:%2d%n", &h, &m, &n, &s, &n) < 2 || h < 0 || h > 23 || m < 0 || m > 59)
        return -1;
    // Only spaces may follow: "8:30" and "8:30:15" both give 510, with the seconds ignored, while
    // "8:30h" gives -1.
    return t.find_first_not_of(" ", static_cast<std::size_t>(n)) == std::string::npos ? h * 60 + m : -1;
}

// Brings "8:30" to the five characters of "08:30"; longer texts stay as they are.
std::string ConCero(std::string t) {
    return t.size() < 5 ? "0" + t : t;
}

// Updates or inserts one row of DiasHorast for each day and slot, so rows the template already has
// keep their other columns. The times come from the first frame only.
bool EscribirDiasHorasConversor(ConexionSQLite& con, std::string& error) {
    const std::string real = con.NombreReal("DiasHorast");
    if (real.empty()) {
        error = "falta la tabla DIASHORAST";
        return false;
    }
    // TEXTOHOR is optional: the column enters the UPDATE only when the table has it, and parameter
    // 6 is bound under the same condition.
    bool conTexto = false;
    for (const ColumnaSQL& c : con.Columnas(real))
        conTexto = conTexto || MismoNombre(c.nombre, "TEXTOHOR");
    Insercion nueva;
    if (!nueva.Preparar(con, "DiasHorast", {"DIA", "HORA", "DIHO", "TEXTODIA", "HORADESDE", "HORAHASTA", "MINUTOS"}, {},
                        error))
        return false;
    SentenciaSQL busca = con.Preparar("SELECT rowid FROM \"DiasHorast\" WHERE DIA = ?1 AND HORA = ?2 LIMIT 1");
    // COALESCE keeps the end time already in the row when none could be worked out and parameter 4
    // is NULL.
    SentenciaSQL cambia = con.Preparar(
        std::string("UPDATE \"DiasHorast\" SET TEXTODIA = ?2, HORADESDE = ?3, HORAHASTA = COALESCE(?4, HORAHASTA), "
                    "MINUTOS = ?5") +
        (conTexto ? ", TEXTOHOR = ?6" : "") + " WHERE rowid = ?1");
    if (!busca.Valida() || !cambia.Valida()) {
        error = busca.Valida() ? cambia.Error() : busca.Error();
        return false;
    }
    // The step through the half periods. Dividing by it gives the hour number: k = 4 is hour 3
    // with step 2 and hour 5 with step 1.
    const int paso = usarMediasHoras ? 1 : 2;
    for (int d = 1; d <= nDias; ++d)
        for (int k = 0; k < 2 * nHoras && k < FranjasDia; k += paso) {
            const RegHoraMarco& h = HorasMarco[0][k];
            const std::string dia = std::to_string(d), hora = std::to_string(k / paso + 1);
            const std::string desde = TextoFijo(h.HORA), dura = TextoFijo(h.DURA);
            // The end: start plus the duration as "h:mm"; none when either is no number.
            std::string hasta;
            int minutos = 0;
            const int inicio = MinutosDeHora(desde);
            // The upper limit on the minutes keeps the sum that follows far from overflow.
            if (inicio > 0 && std::sscanf(dura.c_str(), "%d", &minutos) == 1 && minutos >= 0 && minutos < 100000) {
                // Wraps past midnight: 8:30 plus 55 minutes is 565, written "9:25"; 23:30 plus 55
                // is 1465, which becomes 25 and is written "0:25".
                const int fin = (inicio + minutos) % (24 * 60);
                hasta = std::to_string(fin / 60) + ":" + (fin % 60 < 10 ? "0" : "") + std::to_string(fin % 60);
            }
            // SQLite refuses new values on a statement that has been stepped and not reset, and
            // this one is reused for each slot.
            busca.Reiniciar();
            busca.VincularTexto(1, dia);
            busca.VincularTexto(2, hora);
            if (busca.Siguiente()) {
                // The rowid is read before the reset, which takes the result row away. The reset
                // then closes the read on the table before the UPDATE changes it.
                cambia.VincularEntero(1, busca.Entero(0));
                busca.Reiniciar();
                cambia.VincularTexto(2, TextoFijo(NombresDias[d - 1]));
                cambia.VincularTexto(3, ConCero(desde));
                if (hasta.empty())
                    cambia.VincularNulo(4);
                else
                    cambia.VincularTexto(4, ConCero(hasta));
                cambia.VincularTexto(5, dura);
                if (conTexto) cambia.VincularTexto(6, TextoFijo(h.TEXTO));
                if (!cambia.Ejecutar()) {
                    error = cambia.Error();
                    return false;
                }
                continue;
            }
            // No row can mean a new slot or a failed search; only the first may go on to the
            // insert.
            if (busca.HuboError()) {
                error = busca.Error();
                return false;
            }
            // New rows get the times as they stand; only the update pads them. DIHO joins the two
            // texts, so day 2 and hour 10 give "210".
            nueva.Texto(0, dia);
            nueva.Texto(1, hora);
            nueva.Texto(2, dia + hora);
            nueva.Texto(3, TextoFijo(NombresDias[d - 1]));
            nueva.Texto(4, desde);
            if (!hasta.empty()) nueva.Texto(5, hasta);
            nueva.Texto(6, dura);
            if (!nueva.Fila(error)) return false;
        }
    return true;
}

// SESIONES of a converter row: whole periods, or with half periods the
// share of the period each part of a split session starts.
double SesionesConversor(const Sesion& x) {
    // Shares out a split session so that its parts add up to its half periods. Three consecutive
    // parts from a first half give 2, 0 and 1; three from a second half give 1, 2 and 0. A part in
    // a first half thus speaks for the second half after it, unless it is the last part. An
    // unsplit session gives 1, and an unplaced one is treated as starting in a first half.
    if (!usarMediasHoras) return x.s->duracion / 2.0;
    const bool primeraMitad = !x.colocada || x.media % 2 == 0;
    const int parte = x.s->parte, partes = x.s->partes;
    if (partes <= 1 || (parte == 0 && !primeraMitad) || (parte == partes - 1 && primeraMitad)) return 1;
    return primeraMitad ? 2 : 0;
}

bool EscribirConversor(ConexionSQLite& con, std::string& error) {
    // The chain stops at the first table that fails, with its error kept. Only EMAIL is optional,
    // so a template without that column is still accepted.
    if (!EscribirNombresConversor(con, "AsigNomt", "COD", "SELECT ABREV, NOMBRE, ABREV8 FROM NomAsg ORDER BY N, rowid",
                                  {"COD", "NOMBRE", "CODLARGO"}, {}, error) ||
        !EscribirNombresConversor(con, "GRUPOST", "ABREV",
                                  "SELECT ABREV, TURNO, NIVEL, CURSO, GRUPO FROM Grup ORDER BY ABREV, rowid",
                                  {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}, {}, error) ||
        !EscribirNombresConversor(con, "proft", "ABREV",
                                  "SELECT ABREV, NOMBRE, DEPART, EMAIL FROM Prof WHERE ABREV IS NOT '*' "
                                  "ORDER BY ABREV, rowid",
                                  {"ABREV", "NOMBRE", "DEPART", "EMAIL"}, {"EMAIL"}, error) ||
        !EscribirNombresConversor(con, "aulat", "ABREV",
                                  "SELECT ABREV, NOMBRE, EDIFICIO FROM Aula WHERE ABREV IS NOT '*' "
                                  "ORDER BY ABREV, rowid",
                                  {"ABREV", "NOMBRE", "EDIFICIO"}, {}, error))
        return false;
    {
        Insercion ins;
        if (!ins.Preparar(con, "Soluc",
                          {"ASIG", "PROF", "CODGRUPO", "TURNO", "NIVEL", "CURSO", "GRUPO", "AULA", "DIA", "HORA",
                           "SESIONES", "NALUM", "MARCO", "TAREA", "CCONCIERTO"},
                          {}, error))
            return false;
        for (int i = 0; i <= UltimaSesion; ++i) {
            Sesion x{};
            if (!LeerSesion(i, x)) continue;
            // A row whose share reads as no period is left out.
            const double sesiones = SesionesConversor(x);
            // The conversion cuts the fraction off: without half periods, a session of one half
            // period gives 0.5 and is left out, just as a share of 0 is.
            if (static_cast<long>(sesiones) == 0) continue;
            PonerEntidadesSesion(ins, 0, *x.s);
            ins.Entero(8, x.dia);
            // Always counted in periods, even with half periods in use: `media` 3 is 2.5 here,
            // while the SOLUC table of the program's own format would hold 4.
            ins.Real(9, x.colocada ? (x.media + 2) / 2.0 : 0.0);
            ins.Real(10, sesiones);
            ins.Entero(11, x.s->alumnos);
            ins.Texto(12, x.s->marco == 1 ? "1" : "0");
            // These two columns come from the session's subject line, not from the session itself.
            ins.Texto(13, TextoFijo(x.linea->ACTIV));
            ins.Texto(14, TextoFijo(x.linea->CCONCIERTO));
            if (!ins.Fila(error)) return false;
        }
    }
    {
        Insercion ins;
        if (!ins.Preparar(con, "MARCOS", {"HORA", "INICIO", "MINUTOS", "MARCO"}, {}, error)) return false;
        bool ok = true;
        RecorrerFranjas([&](int m, const RegHoraMarco& h) {
            // The same guard as in EscribirModeloPropio: after a failure the remaining slots are
            // passed over.
            if (!ok) return;
            ins.Texto(0, TextoFijo(h.N));
            ins.Texto(1, TextoFijo(h.HORA));
            ins.Entero(2, h.duracionMinutos);
            ins.Entero(3, m);
            ok = ins.Fila(error);
        });
        if (!ok) return false;
    }
    return EscribirDiasHorasConversor(con, error);
}

// The rows the export left in `tabla`, -1 when it cannot tell.
long long FilasDe(ConexionSQLite& con, const char* tabla) {
    const std::string real = con.NombreReal(tabla);
    if (real.empty()) return -1;
    SentenciaSQL s = con.Preparar("SELECT COUNT(*) FROM \"" + real + "\"");
    // The minus one, for a missing table or a failed count, makes LineaEscrito leave the entry out
    // instead of showing a wrong number.
    return s.Valida() && s.Siguiente() ? s.Entero(0) : -1;
}

// A table whose rows the closing message counts, with their word.
struct Cuenta {
    const char* clave;
    const char* palabra;
    const char* tabla;
};

// "Se ha escrito <file>: 12 profesores, 8 grupos ..." from the tables of `cuentas`.
std::string LineaEscrito(ConexionSQLite& con, const std::string& destino, std::initializer_list<Cuenta> cuentas) {
    std::string lista;
    for (const Cuenta& c : cuentas) {
        const long long n = FilasDe(con, c.tabla);
        if (n < 0) continue;
        lista += (lista.empty() ? "" : ", ") + std::to_string(n) + " " + TextoIdioma(c.clave, c.palabra);
    }
    // The entries keep the order of `cuentas`, and the words go through TextoIdioma with the
    // Spanish one as its second argument.
    return FormatearTexto(TextoIdioma("SExportadoEn", "Se ha escrito %s: %s."), {TextoDeRuta(destino), lista});
}

struct Destino {
    const char* plantilla; // under "dbrefer"
    std::string ruta;
    // Handed on to EjecutarConversor as it is.
    int modo;
    // Fills the opened target inside ExportarA's transaction. It returns false on failure and may
    // leave the text empty, in which case the connection's own error is shown.
    bool (*escribir)(ConexionSQLite&, std::string&);
    // An initializer_list does not own its elements, so a Destino should be used within the call
    // that builds it, as Exportar and Exportar2 do.
    std::initializer_list<Cuenta> cuentas;
};

// The common road of both exports: the fresh copy, the rows in one
// transaction, the tool. A failure leaves no file for a converter to read.
int ExportarA(const Destino& d, const void* ventana, InformeExportacion* informe) {
    // Emptied before anything can fail, so after a 0 the caller finds no lines of an earlier
    // export.
    if (informe) *informe = {};
    if (!DataMod) return 0;
    const std::string& destino = d.ruta;
    // There is no return between this and the matching call with false, so the busy pointer is
    // taken back on each path. A new early return in between would break that.
    Interfaz().RelojArena(true);
    // Has to come before the copy of the document's tables, which the writers read through
    // DataMod.
    ActualizarTablasDerivadas();
    bool sinPlantilla = false;
    std::string error, linea;
    bool ok = CopiarPlantilla(UnirRuta(CarpetaPrograma, d.plantilla), destino, sinPlantilla, error);
    if (ok) {
        ConexionSQLite con(destino);
        ok = con.Abrir(false);
        if (!ok) error = con.UltimoError();
        // The template in the program folder is a copy of the supplied one: its rows
        // are written with the supplied definitions only (no default of megabytes).
        const std::string suministrada = BuscarArchivo(UnirRuta(CarpetaSuministrada(), d.plantilla));
        // The comparison is made only when a supplied template is found; without one the copy is
        // used as it is.
        if (ok && ExisteArchivo(suministrada)) {
            ConexionSQLite propia(suministrada);
            propia.FijarSoloLectura(true);
            // An empty result means that the definitions agree; otherwise it names what differs,
            // and no row is written.
            if (const std::string distinta = DefinicionDistinta(con, propia, false); !distinta.empty()) {
                ok = false;
                error = TextoDeRuta(d.plantilla) + ": la definici\xF3n de " + distinta + " no es la de Zarviwin";
            }
        }
        if (ok) {
            TransaccionSQLite t(con);
            // Begin, write and commit, each only if the one before succeeded. A commit that fails
            // makes the whole export fail.
            ok = t.Activa() && d.escribir(con, error) && t.Confirmar();
            // The writer's own message is the more exact one; the connection's error only fills
            // the gap, for instance when the transaction did not start or commit.
            if (!ok && error.empty()) error = con.UltimoError();
        }
        // Counted after the commit and while the connection is still open, so the figures are
        // those of the finished file, including rows the template brought.
        if (ok) linea = LineaEscrito(con, destino, d.cuentas);
        // Closed before the file is removed on failure or passed to the converter on success.
        con.Cerrar();
        if (!ok) {
            std::error_code e;
            std::filesystem::remove(destino, e);
        }
    }
    Interfaz().RelojArena(false);
    if (!ok) {
        // Only the missing template passes without a message; the caller still gets 0.
        if (!sinPlantilla) AvisarFallo(destino, error);
        return 0;
    }
    std::string motivo;
    // The result of the tool does not change the return value: the file is written, so the export
    // counts as done. The caller learns from `informe` that the tool did not run.
    const bool ejecutada = EjecutarConversor(d.modo, destino, ventana, &motivo);
    if (informe) {
        informe->linea = linea;
        if (!ejecutada) informe->herramienta = LineaHerramientaNoEjecutada(motivo);
    }
    return 1;
}

// Copies the five document tables and then adds the model's, stopping at the first failure. PROF
// and AULA go without their '*' row; the other three are copied whole.
bool EscribirPropio(ConexionSQLite& con, std::string& error) {
    ConexionSQLite& doc = DataMod->FDConnection;
    return CopiarTablaDocumento(doc, "NOMASG", "N", false, con, error) &&
           CopiarTablaDocumento(doc, "ASIG", "N", false, con, error) &&
           CopiarTablaDocumento(doc, "GRUP", "ABREV", false, con, error) &&
           CopiarTablaDocumento(doc, "PROF", "ABREV", true, con, error) &&
           CopiarTablaDocumento(doc, "AULA", "ABREV", true, con, error) && EscribirModeloPropio(con, error);
}

} // namespace

std::string RutaBaseExportacion() {
    return UnirRuta(UnirRuta(CarpetaPrograma, "Export"), "zarvisexim.db");
}

// Returns 1 when the file was written, even if the tool could not be started, and 0 otherwise.
int Exportar(const void* ventana, InformeExportacion* informe) {
    return ExportarA({"dbrefer/zarvisexim.db",
                      RutaBaseExportacion(),
                      3,
                      EscribirPropio,
                      {{"SCuentaProfesores", "profesores", "PROF"},
                       {"SCuentaGrupos", "grupos", "GRUP"},
                       {"SCuentaLineas", "l\xEDneas de asignatura", "ASIG"},
                       {"SCuentaSesiones", "sesiones", "SOLUC"}}},
                     ventana, informe);
}

// Takes the same road as Exportar with the converters' template, path and writer, and turns the 1
// or 0 into a bool.
bool Exportar2(const void* ventana, InformeExportacion* informe) {
    return ExportarA({"dbrefer/Zarviseximt.db",
                      RutaBaseConversores(),
                      1,
                      EscribirConversor,
                      {{"SCuentaProfesores", "profesores", "PROFT"},
                       {"SCuentaGrupos", "grupos", "GRUPOST"},
                       {"SCuentaSesiones", "sesiones", "Soluc"}}},
                     ventana, informe) == 1;
}

std::string TextoProcesoTerminado(const std::vector<std::string>& lineas, const std::string& herramienta) {
    std::string texto = TextoIdioma("SProcesoFin", "Proceso terminado");
    // Empty lines are skipped, so the report of an export that wrote nothing adds no blank line to
    // the message.
    for (const std::string& l : lineas)
        if (!l.empty()) texto += "\n" + l;
    if (!herramienta.empty()) texto += "\n" + herramienta;
    return texto;
}

// ExportarCsv writes the files in this order, and the array's size is also the limit of its loop.
const ArchivoCsv ArchivosCsv[NumArchivosCsv] = {
    {"NomAsg", "NomAsg.csv"}, {"Prof", "Prof.csv"},     {"Grup", "Grup.csv"},   {"Aula", "Aula.csv"},
    {"Asig", "Asig.csv"},     {"Marcos", "Marcos.csv"}, {"Soluc", "soluc.csv"},
};

std::string CampoCsv(const std::string& v) {
    // A separator, quote or line break inside a value is kept inside its field.
    if (v.find_first_of(";\"\r\n") == std::string::npos) return v;
    // The field is put in quotes and each inner quote is doubled: a"b;c becomes "a""b;c".
    std::string r = "\"";
    for (char c : v) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Builds the whole text in memory and writes it once at the end, so an error while reading leaves
// an earlier CSV file untouched.
bool EscribirCsv(ConexionSQLite& con, std::string_view tabla, const std::string& ruta, std::string& error) {
    const std::string real = con.NombreReal(tabla);
    if (real.empty()) {
        error = "falta la tabla " + std::string(tabla);
        return false;
    }
    std::string texto, lista;
    const std::vector<ColumnaSQL> columnas = con.Columnas(real);
    for (const ColumnaSQL& c : columnas) {
        // Refused outright, where CopiarTablaDocumento would skip the column: the name goes quoted
        // into the SELECT below.
        if (c.nombre.find('"') != std::string::npos) {
            error = "la tabla " + std::string(tabla) + " tiene un nombre de columna no v\xE1lido";
            return false;
        }
        // The heading takes the name in Latin-1, the SQL list keeps it in UTF-8. Every field ends
        // with a separator, the last one too.
        texto += CampoCsv(Latin1DeUtf8(c.nombre)) + ";";
        lista += (lista.empty() ? "\"" : ", \"") + c.nombre + "\"";
    }
    texto += "\r\n";
    SentenciaSQL s = con.Preparar("SELECT " + lista + " FROM \"" + std::string(tabla) + "\" ORDER BY rowid");
    if (!s.Valida()) {
        error = s.Error();
        return false;
    }
    while (s.Siguiente()) {
        for (int c = 0; c < s.NumColumnas(); ++c) {
            const std::string v = s.Texto(c);
            // A value containing "**" is left out together with its separator, so such a row has
            // fewer fields than the heading and the ones after it move to the left.
            if (v.find("**") == std::string::npos) texto += CampoCsv(v) + ";";
        }
        texto += "\r\n";
    }
    // The loop also ends on a read error; checking before the write keeps a partial table out of
    // the file.
    if (s.HuboError()) {
        error = s.Error();
        return false;
    }
    if (!DestinoAdmitido(ruta)) {
        error = TextoDeRuta(ruta) + " no es un archivo normal";
        return false;
    }
    if (std::string motivo; !EscribirArchivoSeguro(ruta, texto, &motivo)) {
        error = "no se puede escribir " + TextoDeRuta(ruta) + ": " + motivo;
        return false;
    }
    return true;
}

// Reads the database that Exportar leaves and writes one CSV file per table next to it. True with
// `escritos` at 0 means that there was no database, which is not treated as a failure.
bool ExportarCsv(int* escritos) {
    if (escritos) *escritos = 0;
    const std::string base = RutaBaseExportacion();
    if (!ExisteArchivo(base)) return true;
    ConexionSQLite con(BuscarArchivo(base));
    std::string error;
    bool ok = con.Abrir(false);
    if (!ok) error = con.UltimoError();
    // Stops at the first table that fails. The files already written stay, and `escritos` counts
    // only those completed.
    for (int i = 0; ok && i < NumArchivosCsv; ++i) {
        ok = EscribirCsv(con, ArchivosCsv[i].tabla, UnirRuta(CarpetaDeRuta(base), ArchivosCsv[i].archivo), error);
        if (ok && escritos) ++*escritos;
    }
    con.Cerrar();
    // One message for the whole run: it names the folder, and `error` holds the reason of the
    // table or file that failed.
    if (!ok) AvisarFallo(CarpetaDeRuta(base), error);
    return ok;
}

namespace {

// Each entry has the key used for the search, a display name and the converter's constant, or null
// where there is none.
const DestinoExportacion Destinos[] = {
    {"RBInterZarviwin", "Archivos de intercambio ZarviWin", nullptr},
    {"RBInterZarviwin2001", "Archivos de intercambio ZarviWin (2001 y anteriores)", nullptr},
    {"RB2", "ZGest", nullptr},
    {"RB3", "Delphos", conversor::Delphos},
    {"RB4", "Gescen", conversor::Gescen},
    {"RB5", "IES 2000", conversor::Ies2000},
    {"RB6", "Saga", conversor::Saga},
    {"RB7", "Sauce", conversor::Sauce},
    {"RB8", "Séneca", conversor::Seneca},
    {"RB9", "Sice", conversor::Sice},
    {"RB10", "Rayuela", conversor::Rayuela},
    {"RB11", "DAE", conversor::Dae},
    {"RB12", "GestIB Web", conversor::GestIB},
    {"RB13", "Educa", conversor::Educa},
    {"RB14", "Yedra", conversor::Yedra},
    {"RB15", "SGD", nullptr},
    {"RB16", "Itaca", conversor::Itaca},
    {"RB17", "Pincel-Ekade", conversor::PincelEkade},
    {"RB18", "Racima", conversor::Racima},
    {"RB19", "Xade", conversor::Xade},
    {"RB20", "Alborán", conversor::Alboran},
    {"RB21", "SecreFacil", nullptr},
    {"RB22", "Gescola", conversor::Gescola},
    {"RB23", "Gestión Aula", conversor::GestionAula},
    {"RB24", "SIGAD", conversor::Sigad},
    {"RB25", "Planificación (SAFA A.)", conversor::Planificacion},
    {"RB26", "Raíces", conversor::Raices},
    {"RBArchiXML", "Archivo XML", conversor::Xml},
    {"RBArchiCSV", "Archivo CSV(;)", nullptr},
};

} // namespace

// The span looks at a static array, so it stays valid for as long as the program runs.
std::span<const DestinoExportacion> DestinosExportacion() {
    return Destinos;
}

// The key must match exactly, including case. The result points into the static table, so the
// caller does not free it; an unknown key gives null and has to be checked for.
const DestinoExportacion* BuscarDestinoExportacion(std::string_view clave) {
    for (const DestinoExportacion& d : Destinos)
        if (clave == d.clave) return &d;
    return nullptr;
}
