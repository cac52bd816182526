/*
 * Reads a converter exchange database through SQLite, checks that it fits the model and turns its
 * tables into a new document in the working copy. ImportardatosGestion runs the whole path: file
 * test, read into DatosConversor, capacity check, EmpezarImportacion, table writes, days and
 * hours, TerminarImportacion. Up to the capacity check the rows stay in memory, so a refused file
 * leaves the open document as it was. EmpezarImportacion and TerminarImportacion form a pair
 * around the writes: the first resets the document flags and shows the busy cursor, the second
 * settles both.
 */
#include "exchange/importarconversor.h"

#include "exchange/importadores.h"

#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include <sys/stat.h>

void CopiarColumnas(EscrituraMasiva& e, const TablaIntercambio& t, std::size_t fila, int desde,
                    std::initializer_list<const char*> columnas) {
    // `desde` advances once per name, so the order of `columnas` must match a run of target
    // columns in the list that `e` was created with.
    for (const char* c : columnas)
        e.Texto(desde++, t.Texto(fila, t.Columna(c)));
}

long HorasEnteras(const TablaIntercambio& t, std::size_t fila, const char* columna) {
    const double horas = t.Valor(fila, t.Columna(columna)).Real();
    // NaN, infinity and anything from 1e6 up give 0 without reaching the cast; 3.75 gives 3.
    return std::isfinite(horas) && horas < 1e6 ? static_cast<long>(horas) : 0;
}

namespace {

// The starting CUAD text of the imported groups, teachers and rooms: 400 dots.
const std::string CuadroVacio(400, '.');

// The session text each line of ASIGT is written with.
std::string SesionesLinea(const TablaIntercambio& t, std::size_t k) {
    // A line without one whole hour gets the text "1", to go with the NHORAS of 1 that
    // EscribirLineas gives it. ExcesoCapacidad counts sessions through this same function, so what
    // is checked is what gets written.
    return HorasEnteras(t, k, "HORAS") > 0 ? t.Texto(k, t.Columna("SESIONES")).substr(0, 14) : std::string("1");
}

// A whole number written as nothing but digits (and an optional sign).
bool EnteroExacto(const std::string& texto, long& valor) {
    if (texto.empty()) return false;
    // from_chars accepts neither leading blanks nor a plus sign. "12x" stops before the end and is
    // refused although `valor` already holds 12, so callers must test the result before using the
    // number.
    auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return ec == std::errc() && p == texto.data() + texto.size();
}

void AvisarNoImportable(const std::string& ruta, const std::string& motivo, const std::string& nota = {}) {
    const std::string texto = FormatearTexto(
        TextoIdioma("SIntercambioNoValido", "No se pueden importar los datos de %s: %s."), {TextoDeRuta(ruta), motivo});
    Mensaje(nota.empty() ? texto : texto + "\n" + nota, TituloAtencion, MB_OK | MB_ICONSTOP);
}

bool EscribirNombres(const DatosConversor& d) {
    bool ok = true;
    {
        const TablaIntercambio& t = d.asignaturas;
        // LeerDatosConversor does not demand these columns, and a negative position means the file
        // lacks one. DENIVEL and DECURSO are then left unset and ACTIV becomes 0.
        const int denivel = t.Columna("DENIVEL"), decurso = t.Columna("DECURSO"), estarea = t.Columna("ESTAREA");
        EscrituraMasiva e(DataMod->TablaNomAsg, {"N", "ID", "NOMBRE", "ABREV", "ABREV8", "COLORFONDO", "COLORFUENT",
                                                 "ESTILOFOND", "POND", "ACTIV", "DENIVEL", "DECURSO"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            // N counts from 1 and ID from 0: the third row gets N 3 and ID 2.
            e.Entero(0, k + 1);
            e.Entero(1, k);
            // The names differ on the two sides: COD goes into ABREV and CODLARGO into ABREV8.
            CopiarColumnas(e, t, k, 2, {"NOMBRE", "COD", "CODLARGO"});
            e.Entero(5, ColorConexion(static_cast<int>(k)));
            e.Entero(6, 0);
            e.Entero(7, 5);
            e.Entero(8, 1);
            e.Entero(9, estarea >= 0 && t.Valor(k, estarea).Entero() != 0 ? 1 : 0);
            if (denivel >= 0) e.Texto(10, t.Texto(k, denivel));
            if (decurso >= 0) e.Texto(11, t.Texto(k, decurso));
            // The call stands on the left so that it still runs after an earlier row has failed,
            // while one failure keeps `ok` false to the end. Terminar and the tables that follow
            // work the same way.
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    {
        const TablaIntercambio& t = d.grupos;
        const int marco = t.Columna("MARCO"), maxalum = t.Columna("MAXALUM"), descrip = t.Columna("DESCRIP"),
                  tutor = t.Columna("TUTOR");
        EscrituraMasiva e(DataMod->TablaGrup, {"N", "ID", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "BANDAH",
                                               "MAXALUM", "CUAD", "DESCRIP", "TUTOR"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            // Here N goes up in tens, 10, 20, 30, while ID stays the row index 0, 1, 2.
            e.Entero(0, 10 * (k + 1));
            e.Entero(1, k);
            CopiarColumnas(e, t, k, 2, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
            // Only the two frames exist: another value puts the group in the first.
            const long bandah = marco >= 0 ? t.Valor(k, marco).Entero() : 0;
            e.Entero(7, bandah == 1 ? 1 : 0);
            if (maxalum >= 0) e.Entero(8, t.Valor(k, maxalum).Entero());
            e.Texto(9, CuadroVacio);
            if (descrip >= 0) e.Texto(10, t.Texto(k, descrip));
            if (tutor >= 0) e.Texto(11, t.Texto(k, tutor));
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    {
        const TablaIntercambio& t = d.profesores;
        EscrituraMasiva e(DataMod->TablaProf,
                          {"N", "ID", "ABREV", "NOMBRE", "DEPART", "EMAIL", "MAXHDIA", "MINHDIA", "CUAD"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            e.Entero(0, 10 * (k + 1));
            e.Entero(1, k);
            CopiarColumnas(e, t, k, 2, {"ABREV", "NOMBRE", "DEPART", "EMAIL"});
            // Each teacher starts with MAXHDIA 5 and MINHDIA 2, whatever the file holds.
            e.Entero(6, 5);
            e.Entero(7, 2);
            e.Texto(8, CuadroVacio);
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    {
        const TablaIntercambio& t = d.aulas;
        const int maxalum = t.Columna("MAXALUM");
        EscrituraMasiva e(DataMod->TablaAula, {"N", "ID", "ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "CUAD"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            e.Entero(0, 10 * (k + 1));
            e.Entero(1, k);
            CopiarColumnas(e, t, k, 2, {"ABREV", "NOMBRE", "EDIFICIO"});
            if (maxalum >= 0) e.Entero(5, t.Valor(k, maxalum).Entero());
            e.Texto(6, CuadroVacio);
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    return ok;
}

bool EscribirLineas(const DatosConversor& d) {
    bool ok = true;
    {
        const TablaIntercambio& t = d.lineas;
        const int ctarea = t.Columna("CTAREA"), nconex = t.Columna("NCONEX"), corigen = t.Columna("CORIGEN");
        EscrituraMasiva e(DataMod->TablaAsig, {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "ACTIV", "NALUM", "NHORAS",
                                               "SESI", "NCON", "SESICON", "CCONCIERTO"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            e.Entero(0, k + 1);
            e.Entero(1, k);
            CopiarColumnas(e, t, k, 2, {"CASIG", "CPROF", "CGRUP", "CAULA"});
            e.Texto(6, ctarea >= 0 ? t.Texto(k, ctarea) : std::string());
            e.Entero(7, 0);
            const long h = HorasEnteras(t, k, "HORAS");
            const std::string sesi = SesionesLinea(t, k);
            // Must agree with SesionesLinea: HORAS 0.5 truncates to 0 and is written as 1 with
            // session text "1", while 3.5 is written as 3 with the file's own text.
            e.Entero(8, h > 0 ? h : 1);
            e.Texto(9, sesi);
            const std::string ncon = nconex >= 0 ? t.Texto(k, nconex) : std::string();
            e.Texto(10, ncon);
            // SESICON repeats the session text when the line has a connection; otherwise it is
            // left unset.
            if (!ncon.empty()) e.Texto(11, sesi);
            if (corigen >= 0) e.Texto(12, t.Texto(k, corigen));
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    {
        const TablaIntercambio& t = d.conciertos;
        EscrituraMasiva e(DataMod->TablaConcierto, {"N", "ID", "CODCONC", "DESCONC"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            e.Entero(0, k + 1);
            e.Entero(1, k);
            e.Texto(2, t.Texto(k, t.Columna("C_ORIHOR")));
            e.Texto(3, t.Texto(k, t.Columna("D_ORIHOR")));
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    return ok;
}

// Days and time frames of the model from DIASHORAST.
void LeerDiasHoras(const TablaIntercambio& t) {
    // Cleared first so that the value of an earlier document does not survive; one row with MARCO
    // "1" is enough to set it again.
    usarBandas = 0;
    // Without rows the week gets 6 periods and 5 days, and the day names and frame times stay as
    // they are.
    if (t.filas.empty()) {
        nHoras = 6;
        nDias = 5;
        return;
    }
    const int dia = t.Columna("DIA"), hora = t.Columna("HORA"), marco = t.Columna("MARCO"),
              textodia = t.Columna("TEXTODIA"), textohor = t.Columna("TEXTOHOR"), desde = t.Columna("HORADESDE"),
              minutos = t.Columna("MINUTOS");
    int periodos = 0;
    for (std::size_t f = 0; f < t.filas.size(); ++f) {
        const std::string m = t.Texto(f, marco);
        if (m == "1") usarBandas = 1;
        long d = 0;
        // The range test protects the index d - 1. When several rows name the same day, the last
        // name that is not empty stays.
        if (EnteroExacto(t.Texto(f, dia), d) && d >= 1 && d <= MaxDias && !t.Texto(f, textodia).empty())
            CopiarTexto(NombresDias[d - 1], t.Texto(f, textodia));
        // Periods are counted on day 1 of the first frame alone: seven rows with DIA "1" and MARCO
        // "0" give nHoras 7, and the rows of other days add nothing.
        if (t.Texto(f, dia) == "1" && (m == "0" || m.empty())) ++periodos;
    }
    // The model's week holds at most MaxHoras periods a day.
    nHoras = std::clamp(periodos, 1, MaxHoras);
    // Five days whatever DIA values the rows hold.
    nDias = 5;
    for (int mc = 0; mc < NumMarcos; ++mc)
        for (std::size_t f = 0; f < t.filas.size(); ++f) {
            long p = 0;
            // nHoras has to be settled before this loop, because it bounds the periods accepted
            // here.
            if (t.Texto(f, marco) != std::to_string(mc) || !EnteroExacto(t.Texto(f, hora), p) || p < 1 || p > nHoras)
                continue;
            // Period p uses entry 2 * (p - 1), so period 1 goes to entry 0 and period 3 to entry
            // 4; the odd entries are not touched.
            RegHoraMarco& r = HorasMarco[mc][2 * (p - 1)];
            // The rows of different days for one period land on the same entry, so the last value
            // that is not empty wins, field by field.
            if (textohor >= 0 && !t.Texto(f, textohor).empty()) CopiarTexto(r.TEXTO, t.Texto(f, textohor));
            if (!t.Texto(f, desde).empty()) PonerHoraMarco(r, t.Texto(f, desde));
            if (!t.Texto(f, minutos).empty()) PonerDuraMarco(r, t.Texto(f, minutos));
        }
}

} // namespace

std::string RutaBaseConversores() {
    return UnirRuta(UnirRuta(CarpetaPrograma, "ZTEMP"), "Zarviseximt.db");
}

bool AbrirIntercambio(ConexionSQLite& con, const std::string& ruta, std::string& error, bool escribir) {
    std::string cabecera;
    // The header is read before SQLite gets the path, so a file of another kind is refused with a
    // reason of its own.
    if (const LecturaArchivo l = LeerInicioArchivo(ruta, 16, cabecera); l != LecturaArchivo::Leido) {
        error = MotivoLectura(l);
        return false;
    }
    if (cabecera.rfind("SQLite format 3", 0) != 0) {
        error = "no es una base de datos de intercambio";
        return false;
    }
    // SQLite would open a journal beside the file and wait for ever on a FIFO
    // there, or follow a link to anywhere (one that leads nowhere included).
    bool diario = false;
    for (const char* resto : {"-journal", "-wal", "-shm"}) {
        struct stat st {};
        // lstat describes a link itself and not its target, so even a link to a regular file fails
        // the test below. A side file that does not exist is skipped.
        if (::lstat((ruta + resto).c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode)) {
            error = "junto al archivo, " + TextoDeRuta(NombreDeRuta(ruta + resto)) + " no es un archivo normal";
            return false;
        }
        // A regular journal does not refuse the file; it is remembered to word the error should
        // Abrir fail.
        diario = true;
    }
    con.FijarRuta(ruta);
    con.FijarSoloLectura(!escribir);
    if (!con.Abrir(false)) {
        // SQLite's own text says nothing of the journal left beside the file.
        error = diario ? "junto al archivo queda el diario de una escritura sin terminar (" +
                             TextoDeRuta(NombreDeRuta(ruta)) + "-journal o -wal) y no se puede leer sin terminarla"
                       : con.UltimoError();
        return false;
    }
    return true;
}

bool LeerDatosConversor(const std::string& ruta, bool conLineas, DatosConversor& d, std::string& error) {
    ConexionSQLite con;
    // Reading is tried only on a file that opened, and Cerrar runs either way, so the file is not
    // held open during the import.
    const bool ok = AbrirIntercambio(con, ruta, error) && LeerDatosConversor(con, conLineas, d, error);
    con.Cerrar();
    return ok;
}

bool LeerDatosConversor(ConexionSQLite& con, bool conLineas, DatosConversor& d, std::string& error) {
    // The chain stops at the first table that fails, so `error` speaks of that one. The columns
    // listed are the required ones; others, such as MAXALUM or TEXTOHOR, are tested where they are
    // used.
    bool ok = LeerTablaIntercambio(con, "AsigNomt", {"COD", "NOMBRE", "CODLARGO"}, d.asignaturas, error) &&
              LeerTablaIntercambio(con, "GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}, d.grupos, error) &&
              LeerTablaIntercambio(con, "PROFT", {"ABREV", "NOMBRE", "DEPART", "EMAIL"}, d.profesores, error) &&
              LeerTablaIntercambio(con, "AULAT", {"ABREV", "NOMBRE", "EDIFICIO"}, d.aulas, error);
    if (ok && conLineas)
        ok = LeerTablaIntercambio(con, "ASIGT", {"CASIG", "CPROF", "CGRUP", "CAULA", "HORAS", "SESIONES"}, d.lineas,
                                  error) &&
             LeerTablaIntercambio(con, "ORIGENES_C", {"C_ORIHOR", "D_ORIHOR"}, d.conciertos, error) &&
             LeerTablaIntercambio(con, "DIASHORAST", {"DIA", "HORA", "TEXTODIA", "HORADESDE", "MINUTOS", "MARCO"},
                                  d.diasHoras, error);
    return ok;
}

bool ImportarTablasNombres(const DatosConversor& datos) {
    return DataMod && EscribirNombres(datos);
}

std::string ExcesoCapacidad(std::initializer_list<CapacidadTabla> tablas) {
    // A count equal to its limit fits. The count is capped at 2147483647 before the cast so that
    // it can be shown as an int.
    for (const CapacidadTabla& t : tablas)
        if (t.filas > static_cast<std::size_t>(t.limite))
            return TraduceMensaje("SImportacionNoCabe", "la tabla %s tiene %d filas y Zarviwin admite %d como mucho",
                                  {t.tabla, static_cast<int>(std::min<std::size_t>(t.filas, 2147483647)), t.limite});
    return {};
}

std::string ExcesoCapacidad(const DatosConversor& d, bool conLineas) {
    std::string e = ExcesoCapacidad({{"AsigNomt", d.asignaturas.filas.size(), MaxNombresAsig},
                                     {"GRUPOST", d.grupos.filas.size(), MaxGrupos},
                                     {"PROFT", d.profesores.filas.size(), LimiteProfesores},
                                     {"AULAT", d.aulas.filas.size(), MaxAulas}});
    if (e.empty() && conLineas)
        e = ExcesoCapacidad({{"ASIGT", d.lineas.filas.size(), MaxAsignaturas},
                             {"ORIGENES_C", d.conciertos.filas.size(), MaxConciertos}});
    if (e.empty() && conLineas) {
        // Reached only when the number of lines already fits, which bounds the loop.
        long long sesiones = 0;
        for (std::size_t k = 0; k < d.lineas.filas.size(); ++k)
            sesiones += SesionesDeTexto(SesionesLinea(d.lineas, k));
        e = ExcesoSesiones("ASIGT", sesiones);
    }
    return e;
}

long long SesionesDeTexto(const std::string& sesi) {
    long long n = 0;
    // Fourteen is also the length SesionesLinea cuts its text to; the first item of zero ends the
    // list sooner.
    for (int k = 0; k < 14; ++k) {
        const int medias = SesionDeLista(sesi.c_str(), k);
        if (medias == 0) break;
        // Items are measured in half periods and rounded up to whole ones: 4 halves give 2
        // records, 5 halves give 3.
        n += (medias + 1) / 2;
    }
    return n;
}

std::string ExcesoSesiones(const char* tabla, long long sesiones) {
    if (sesiones <= MaxSesiones) return {};
    return TraduceMensaje("SImportacionNoCabenSesiones",
                          "las l\xEDneas de la tabla %s dar\xED"
                          "an %d sesiones y Zarviwin admite %d como mucho",
                          {tabla, static_cast<int>(std::min<long long>(sesiones, 2147483647)), MaxSesiones});
}

void AvisarImportacionFallida(const std::string& ruta, const std::string& motivo, const std::string& nota) {
    AvisarNoImportable(ruta, motivo, nota);
}

bool EmpezarImportacion(bool parametrosAntes) {
    // On false no flag has been touched here, and the caller must stop without calling
    // TerminarImportacion.
    if (!DataMod || !EmpezarDocumentoAnonimo()) return false;
    usarMediasHoras = 0;
    // For an importer whose lines depend on the general parameters; one that takes the days and
    // periods from its file asks after reading them.
    if (parametrosAntes) PedirParametrosGenerales();
    DatosCargados = 1;
    HaySolucion = SolucionModificada = DatosModificados = 0;
    SesionesAlDia = 0;
    ClavesPendientes = 1;
    if (auto& titulo = GanchosDeDocumento().ActualizarTitulo) titulo();
    Interfaz().TextoEstado(TraduceMensaje("SImportando", "Importando"));
    // Stays on until TerminarImportacion, which therefore has to follow each call that returned
    // true, failed writes included.
    Interfaz().RelojArena(true);
    return true;
}

bool TerminarImportacion(const std::string& ruta, bool escritas) {
    // Restored before anything else, so that the failure message does not appear under the busy
    // cursor.
    Interfaz().RelojArena(false);
    Interfaz().TextoEstado("");
    if (!escritas) {
        AvisarNoImportable(ruta, DataMod->FDConnection.UltimoError());
        return false;
    }
    HaySolucion = 0;
    // The imported tables into the model, then the document is new and unsaved.
    ReescribirTablasEntidades(1);
    DatosModificados = 1;
    GanchosDocumento& g = GanchosDeDocumento();
    if (g.MostrarDocumento) g.MostrarDocumento();
    if (g.ActualizarTitulo) g.ActualizarTitulo();
    return true;
}

bool ArchivoImportable(const std::string& ruta, const std::string& nota) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link is not taken for an absent file and
    // goes on to be reported.
    const auto estado = std::filesystem::symlink_status(BuscarArchivo(ruta), ec);
    if (ec || estado.type() == std::filesystem::file_type::not_found) return false;
    if (ExisteArchivo(ruta)) return true;
    const std::string motivo = MotivoDestino(ruta);
    AvisarNoImportable(ruta, motivo.empty() ? std::string("no es un archivo normal") : motivo, nota);
    return false;
}

bool ImportardatosGestion(const std::string& ruta, const std::string& nota) {
    if (!ArchivoImportable(ruta, nota)) return false;
    DatosConversor datos;
    std::string error;
    if (!DataMod || !LeerDatosConversor(ruta, true, datos, error)) {
        AvisarNoImportable(ruta, error, nota);
        return false;
    }
    // Such a file (the export's own, left for a converter, is one) would make an empty document.
    if (datos.lineas.filas.empty()) {
        AvisarNoImportable(ruta, "no tiene l\xEDneas de asignatura (tabla ASIGT)", nota);
        return false;
    }
    if (const std::string exceso = ExcesoCapacidad(datos, true); !exceso.empty()) {
        AvisarNoImportable(ruta, exceso, nota);
        return false;
    }
    // The parameters are not asked for yet, because the days and periods come from the file.
    if (!EmpezarImportacion(false)) return false;
    // The lines are written only when all the name tables went in.
    const bool escritas = EscribirNombres(datos) && EscribirLineas(datos);
    // Sets usarBandas, tested just below, and the nDias and nHoras that must be in place before
    // PedirParametrosGenerales.
    LeerDiasHoras(datos.diasHoras);
    ActualizarIntervalos();
    if (escritas && usarBandas)
        MensajeIdioma("SDosMarcos",
                      "Sus datos importados pertenecen a 2 marcos horarios distintos. Indique para cada Grupo el "
                      "marco al que pertenece.",
                      TituloAtencion, MB_OK | MB_ICONSTOP);
    if (escritas) PedirParametrosGenerales();
    return TerminarImportacion(ruta, escritas);
}
