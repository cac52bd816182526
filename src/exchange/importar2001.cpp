// The 2001 exchange file: the document tables Asig, NomAsg, Grup, Prof and
// Aula as an older version wrote them, read whole before anything changes.

#include "checks/tablasdocumento.h"
#include "exchange/importadores.h"
#include "exchange/importarconversor.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"

namespace {

// A whole exchange file in memory, between Leer2001, which fills it, and Escribir2001, which needs
// the file no more.
struct Datos2001 {
    TablaIntercambio lineas, nombres, grupos, profesores, aulas;
};

// Reads the five tables over one connection. The chain stops at the first failure, and its reason
// is what `error` brings back. NCONFLEX, CORIGEN and DESCRIP are not asked for here; Escribir2001
// looks them up itself.
bool Leer2001(const std::string& ruta, Datos2001& d, std::string& error) {
    ConexionSQLite con;
    const bool ok =
        AbrirIntercambio(con, ruta, error) &&
        LeerTablaIntercambio(
            con, "ASIG",
            {"ASIG", "PROF", "GRUP", "AULA0", "NHORAS", "SESI", "TIPO", "NCON", "SESICON", "EDIFICIO", "PREF", "CUAD"},
            d.lineas, error) &&
        LeerTablaIntercambio(con, "NOMASG", {"NOMBRE", "ABREV", "ABREV8"}, d.nombres, error) &&
        LeerTablaIntercambio(con, "GRUP", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "MAXALUM", "PREF", "CUAD"},
                             d.grupos, error) &&
        LeerTablaIntercambio(con, "PROF", {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD"},
                             d.profesores, error) &&
        LeerTablaIntercambio(con, "AULA", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD"}, d.aulas, error);
    con.Cerrar();
    return ok;
}

// The session text each line of ASIG is written with.
std::string SesionesLinea(const TablaIntercambio& t, std::size_t k) {
    // Less than one hour gives "1" whatever SESI holds; otherwise SESI is cut to 14 characters.
    // The session count before the import uses this same text, so what is checked is what gets
    // written.
    return HorasEnteras(t, k, "NHORAS") < 1 ? std::string("1") : t.Texto(k, t.Columna("SESI")).substr(0, 14);
}

// Fills the five document tables in turn. The number given to Entero or Texto is a position in the
// column list of its writer, so both must change together. A failed row does not stop the rest; it
// is remembered in `ok` for TerminarImportacion.
bool Escribir2001(const Datos2001& d) {
    bool ok = true;
    {
        const TablaIntercambio& t = d.lineas;
        // A negative position means that the file lacks the column, and its field is then not set.
        const int nconflex = t.Columna("NCONFLEX"), corigen = t.Columna("CORIGEN");
        EscrituraMasiva e(DataMod->TablaAsig,
                          {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "TIPO", "NCON", "EDIFICIO", "PREF", "CUAD",
                           "NALUM", "NHORAS", "SESI", "SESICON", "NCONFLEX", "CCONCIERTO"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            // N counts from 1 and ID from 0: the third line has N 3 and ID 2.
            e.Entero(0, k + 1);
            e.Entero(1, k);
            // The nine names fill positions 2 to 10 in this order, which has to match the writer's
            // list.
            CopiarColumnas(e, t, k, 2, {"ASIG", "PROF", "GRUP", "AULA0", "TIPO", "NCON", "EDIFICIO", "PREF", "CUAD"});
            e.Entero(11, 0);
            const long n = HorasEnteras(t, k, "NHORAS");
            // Kept in step with SesionesLinea: a line with NHORAS 0 is written with 1 hour and the
            // sessions "1".
            e.Entero(12, n < 1 ? 1 : n);
            e.Texto(13, SesionesLinea(t, k));
            e.Texto(14, t.Texto(k, t.Columna("SESICON")).substr(0, 14));
            if (nconflex >= 0) e.Texto(15, t.Texto(k, nconflex));
            // CORIGEN of the file goes into a column of another name, CCONCIERTO.
            if (corigen >= 0) e.Texto(16, t.Texto(k, corigen));
            // Fila comes before `ok` so that it runs for every row; the other way round, one
            // failure would skip all later rows.
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    {
        const TablaIntercambio& t = d.nombres;
        EscrituraMasiva e(DataMod->TablaNomAsg,
                          {"N", "ID", "NOMBRE", "ABREV", "ABREV8", "COLORFONDO", "COLORFUENT", "ESTILOFOND", "POND"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            e.Entero(0, k + 1);
            e.Entero(1, k);
            CopiarColumnas(e, t, k, 2, {"NOMBRE", "ABREV", "ABREV8"});
            // The colours are not taken from the file: the background follows from the row's
            // position.
            e.Entero(5, ColorConexion(static_cast<int>(k)));
            e.Entero(6, 0);
            e.Entero(7, 5);
            e.Entero(8, 1);
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    {
        const TablaIntercambio& t = d.grupos;
        const int descrip = t.Columna("DESCRIP");
        EscrituraMasiva e(DataMod->TablaGrup, {"N", "ID", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "PREF", "CUAD",
                                               "MAXALUM", "BANDAH", "DESCRIP"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            // N goes up in tens for groups, teachers and rooms, unlike the lines and names: the
            // third group has N 30 and ID 2.
            e.Entero(0, 10 * (k + 1));
            e.Entero(1, k);
            CopiarColumnas(e, t, k, 2, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "PREF", "CUAD"});
            e.Entero(9, t.Valor(k, t.Columna("MAXALUM")).Entero());
            e.Entero(10, 0);
            if (descrip >= 0) e.Texto(11, t.Texto(k, descrip));
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    {
        const TablaIntercambio& t = d.profesores;
        EscrituraMasiva e(DataMod->TablaProf,
                          {"N", "ID", "ABREV", "NOMBRE", "DEPART", "PREF", "CUAD", "MAXHDIA", "MINHDIA"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            e.Entero(0, 10 * (k + 1));
            e.Entero(1, k);
            CopiarColumnas(e, t, k, 2, {"ABREV", "NOMBRE", "DEPART", "PREF", "CUAD"});
            const std::int64_t maximo = t.Valor(k, t.Columna("MAXHDIA")).Entero(),
                               minimo = t.Valor(k, t.Columna("MINHDIA")).Entero();
            // A zero is replaced by a default, each limit on its own: MAXHDIA 0 with MINHDIA 3 is
            // written as 5 and 3.
            e.Entero(7, maximo == 0 ? 5 : maximo);
            e.Entero(8, minimo == 0 ? 2 : minimo);
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    {
        const TablaIntercambio& t = d.aulas;
        EscrituraMasiva e(DataMod->TablaAula, {"N", "ID", "ABREV", "NOMBRE", "EDIFICIO", "PREF", "CUAD", "MAXALUM"});
        for (std::size_t k = 0; k < t.filas.size(); ++k) {
            e.Entero(0, 10 * (k + 1));
            e.Entero(1, k);
            CopiarColumnas(e, t, k, 2, {"ABREV", "NOMBRE", "EDIFICIO", "PREF", "CUAD"});
            e.Entero(7, t.Valor(k, t.Columna("MAXALUM")).Entero());
            ok = e.Fila() && ok;
        }
        ok = e.Terminar() && ok;
    }
    return ok;
}

} // namespace

std::string RutaImportacion2001() {
    return UnirRuta(UnirRuta(CarpetaPrograma, "Import"), "zarvisexpimp.db");
}

bool ImportarDatosGestionM10(const std::string& ruta, const std::string& nota) {
    // Escribir2001 uses DataMod without a check, so its absence has to end the import here.
    if (!DataMod || !ArchivoImportable(ruta, nota)) return false;
    Datos2001 datos;
    std::string error;
    if (!Leer2001(BuscarArchivo(ruta), datos, error)) {
        AvisarImportacionFallida(ruta, error, nota);
        return false;
    }
    // Only the subject lines are required; the other four tables may be empty.
    if (datos.lineas.filas.empty()) {
        AvisarImportacionFallida(ruta, "no tiene l\xEDneas de asignatura (tabla ASIG)", nota);
        return false;
    }
    // Each entry pairs a table's row count with its limit. The text that comes back is empty when
    // everything fits, and otherwise serves as the reason told.
    if (const std::string exceso = ExcesoCapacidad({{"ASIG", datos.lineas.filas.size(), MaxAsignaturas},
                                                    {"NOMASG", datos.nombres.filas.size(), MaxNombresAsig},
                                                    {"GRUP", datos.grupos.filas.size(), MaxGrupos},
                                                    {"PROF", datos.profesores.filas.size(), LimiteProfesores},
                                                    {"AULA", datos.aulas.filas.size(), MaxAulas}});
        !exceso.empty()) {
        AvisarImportacionFallida(ruta, exceso, nota);
        return false;
    }
    // The row limit does not bound the sessions, since one line can hold several, so they are
    // added up over all lines.
    long long sesiones = 0;
    for (std::size_t k = 0; k < datos.lineas.filas.size(); ++k)
        sesiones += SesionesDeTexto(SesionesLinea(datos.lineas, k));
    if (const std::string exceso = ExcesoSesiones("ASIG", sesiones); !exceso.empty()) {
        AvisarImportacionFallida(ruta, exceso, nota);
        return false;
    }
    // Up to here the file has only been read and checked. This call replaces the open document, so
    // any further check belongs before it.
    if (!EmpezarImportacion(true)) return false;
    // The tables are written while the argument is evaluated, so TerminarImportacion starts with
    // the outcome known and is called after a failed write too.
    return TerminarImportacion(ruta, Escribir2001(datos));
}
