// The group organiser's data: group types with the subjects their groups
// take, the weekly periods per subject, level and course, and the
// connection keys, turned into the subject lines of a new document.

#include "checks/tablasdocumento.h"
#include "exchange/importadores.h"
#include "exchange/importarconversor.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

// TIPGRUP holds this many numbered triples per row: ASIG1, CON1, DIV1 up to ASIG20, CON20, DIV20.
constexpr int AsignaturasPorTipo = 20;

struct DatosOrganizador {
    DatosConversor nombres;
    TablaIntercambio tipos, conexiones, horas; // TIPGRUP, CONEX (by TNCCON), ASIGCURT
};

bool LeerOrganizador(ConexionSQLite& con, DatosOrganizador& d, std::string& error) {
    if (!LeerDatosConversor(con, false, d.nombres, error) ||
        !LeerTablaIntercambio(con, "TIPGRUP", {"TNCG", "TNC"}, d.tipos, error) ||
        !LeerTablaIntercambio(con, "CONEX", {"TNCCON", "NCON"}, d.conexiones, error, "TNCCON") ||
        !LeerTablaIntercambio(con, "ASIGCURT", {"ASIG", "NIVEL", "CURSO", "HORAS"}, d.horas, error))
        return false;
    // The numbered columns are checked here once because ContarLineas and EscribirLineas use their
    // positions without testing them. The error names the first one missing, in the order ASIG1,
    // CON1, DIV1, ASIG2.
    for (int j = 1; j <= AsignaturasPorTipo; ++j)
        for (const char* prefijo : {"ASIG", "CON", "DIV"})
            if (!d.tipos.Tiene(prefijo + std::to_string(j))) {
                error = "falta la columna " + (prefijo + std::to_string(j)) + " de la tabla TIPGRUP";
                return false;
            }
    return true;
}

// One number per distinct key in TNCCON order, 1 to 999; the rows past the
// 999th key keep what they hold. The numbers go back into the file.
std::map<std::string, long> NumerarConexiones(ConexionSQLite& con, const TablaIntercambio& t, std::string& error) {
    std::map<std::string, long> numeros;
    const int clave = t.Columna("TNCCON"), ncon = t.Columna("NCON");
    long c = 0;
    for (std::size_t f = 0; f < t.filas.size(); ++f) {
        const std::string k = t.Texto(f, clave);
        // Equal keys are neighbours because LeerOrganizador reads CONEX by TNCCON, so comparing
        // with the previous row is enough: keys A, A, B get 1, 1, 2.
        if (f == 0 || k != t.Texto(f - 1, clave)) ++c;
        if (c > MaxConexion) {
            // Kept as the file has it when it is a connection number at all.
            const long propio = t.Valor(f, ncon).Entero();
            if (!numeros.count(k) && propio >= 1 && propio <= MaxConexion) numeros[k] = propio;
            continue;
        }
        // emplace leaves an existing entry alone, so the repeated rows of a key keep its first
        // number.
        numeros.emplace(k, c);
    }
    // The updates share one transaction, confirmed only when all of them succeeded, so the file is
    // not left half numbered.
    TransaccionSQLite tr(con);
    SentenciaSQL s = con.Preparar("UPDATE \"" + t.nombre + "\" SET \"" + t.columnas[ncon] + "\" = ?1 WHERE \"" +
                                  t.columnas[clave] + "\" = ?2");
    bool ok = tr.Activa() && s.Valida();
    // Counts again exactly as the loop above does, so the file receives the same numbers as the
    // map. The two loops must change together.
    c = 0;
    for (std::size_t f = 0; ok && f < t.filas.size(); ++f) {
        // One UPDATE per distinct key is enough, as its WHERE reaches each row that has the key.
        if (f > 0 && t.Texto(f, clave) == t.Texto(f - 1, clave)) continue;
        // Keys past the limit are not updated, which is why the map took their own NCON above.
        if (++c > MaxConexion) break;
        s.VincularEntero(1, c);
        s.VincularTexto(2, t.Texto(f, clave));
        ok = s.Ejecutar();
    }
    ok = ok && tr.Confirmar();
    if (!ok) error = s.Valida() ? s.Error() : con.UltimoError();
    return numeros;
}

// A subject's weekly periods as its split into sessions: pairs while the
// week has fewer days than periods, single periods otherwise.
std::string Sesiones(double horas) {
    // Capped at 28, which is 14 items of two periods, the most SesionesDeTexto counts. The cap
    // comes before the cast, so a huge number cannot overflow it; NaN, infinity and negative hours
    // give 0.
    const long n = std::isfinite(horas) && horas > 0 ? static_cast<long>(std::min(horas, 28.0)) : 0;
    // With 5 days, 7 periods give "2221". The comparison uses the hours before truncation, so 5.5
    // periods in 5 days are paired too and give "221".
    if (nDias < horas) return std::string(std::min<long>(n / 2, 14), '2') + (n % 2 ? "1" : "");
    // With 5 days, 4 periods give "1111" and 5 give "11111".
    return std::string(std::min<long>(n, 14), '1');
}

// The weekly periods of subject `s` for group row `g`, as EscribirLineas finds them; none: NaN.
double PeriodosDe(const DatosOrganizador& d, std::size_t g, const std::string& s) {
    const TablaIntercambio &grupos = d.nombres.grupos, &horas = d.horas;
    const int hAsig = horas.Columna("ASIG"), hNivel = horas.Columna("NIVEL"), hCurso = horas.Columna("CURSO");
    // The first row that matches wins, as with the break in EscribirLineas; taking another one
    // would make the count differ from the lines written.
    for (std::size_t h = 0; h < horas.filas.size(); ++h)
        if (horas.Texto(h, hNivel) == grupos.Texto(g, grupos.Columna("NIVEL")) &&
            horas.Texto(h, hCurso) == grupos.Texto(g, grupos.Columna("CURSO")) && horas.Texto(h, hAsig) == s)
            return horas.Valor(h, horas.Columna("HORAS")).Real();
    // NaN tells a subject without a row in ASIGCURT from one with zero hours.
    return std::nan("");
}

// The subject lines the file makes: one per group of a type, subject and
// division, as EscribirLineas writes them; and the sessions they give (the
// same whatever the number of days, which only pairs them).
struct CuentaOrganizador {
    std::size_t lineas = 0;
    long long sesiones = 0;
};
CuentaOrganizador ContarLineas(const DatosOrganizador& d) {
    const TablaIntercambio &tipos = d.tipos, &grupos = d.nombres.grupos;
    const int tncg = tipos.Columna("TNCG");
    // Key of a line: group code, subject and division. A subject repeated with another division
    // makes a second line, while an exact repeat makes none.
    std::set<std::tuple<std::string, std::string, std::string>> hechas;
    CuentaOrganizador cuenta;
    for (std::size_t t = 0; t < tipos.filas.size(); ++t)
        for (std::size_t g = 0; g < grupos.filas.size(); ++g) {
            // A group belongs to a type when its four fields, joined without separators, equal
            // TNCG: "M", "E", "1" and "A" match "ME1A".
            const std::string codigo =
                grupos.Texto(g, grupos.Columna("TURNO")) + grupos.Texto(g, grupos.Columna("NIVEL")) +
                grupos.Texto(g, grupos.Columna("CURSO")) + grupos.Texto(g, grupos.Columna("GRUPO"));
            if (codigo != tipos.Texto(t, tncg)) continue;
            for (int j = 1; j <= AsignaturasPorTipo; ++j) {
                const std::string s = tipos.Texto(t, tipos.Columna("ASIG" + std::to_string(j)));
                if (s.empty() ||
                    !hechas.emplace(codigo, s, tipos.Texto(t, tipos.Columna("DIV" + std::to_string(j)))).second)
                    continue;
                // A subject without hours adds no sessions but still counts as a line, since
                // EscribirLineas writes it too.
                const double periodos = PeriodosDe(d, g, s);
                if (!std::isnan(periodos)) cuenta.sesiones += SesionesDeTexto(Sesiones(periodos));
            }
        }
    cuenta.lineas = hechas.size();
    return cuenta;
}

bool EscribirLineas(const DatosOrganizador& d, const std::map<std::string, long>& numeros) {
    const TablaIntercambio &tipos = d.tipos, &grupos = d.nombres.grupos, &horas = d.horas;
    const int tncg = tipos.Columna("TNCG"), tnc = tipos.Columna("TNC");
    const int gAbrev = grupos.Columna("ABREV"), gNivel = grupos.Columna("NIVEL"), gCurso = grupos.Columna("CURSO");
    const int hAsig = horas.Columna("ASIG"), hNivel = horas.Columna("NIVEL"), hCurso = horas.Columna("CURSO"),
              hHoras = horas.Columna("HORAS");
    // Positions are looked up once, outside the loops; index 0 stands for the columns numbered 1.
    int asig[AsignaturasPorTipo], con[AsignaturasPorTipo], div[AsignaturasPorTipo];
    for (int j = 0; j < AsignaturasPorTipo; ++j) {
        asig[j] = tipos.Columna("ASIG" + std::to_string(j + 1));
        con[j] = tipos.Columna("CON" + std::to_string(j + 1));
        div[j] = tipos.Columna("DIV" + std::to_string(j + 1));
    }
    // Must hold the same key as the set in ContarLineas, or the limits checked beforehand would
    // not apply to the lines written here.
    std::set<std::tuple<std::string, std::string, std::string>> hechas;
    EscrituraMasiva e(DataMod->TablaAsig,
                      {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "NALUM", "NHORAS", "SESI", "NCON", "SESICON"});
    bool ok = e.Valida();
    // Runs across all types and groups, so ID goes up by one from 0 without gaps and N is ID + 1.
    long u = 0;
    for (std::size_t t = 0; ok && t < tipos.filas.size(); ++t)
        for (std::size_t g = 0; ok && g < grupos.filas.size(); ++g) {
            const std::string codigo = grupos.Texto(g, grupos.Columna("TURNO")) + grupos.Texto(g, gNivel) +
                                       grupos.Texto(g, gCurso) + grupos.Texto(g, grupos.Columna("GRUPO"));
            if (codigo != tipos.Texto(t, tncg)) continue;
            for (int j = 0; ok && j < AsignaturasPorTipo; ++j) {
                const std::string s = tipos.Texto(t, asig[j]);
                if (s.empty() || !hechas.emplace(codigo, s, tipos.Texto(t, div[j])).second) continue;
                e.Entero(0, u + 1);
                e.Entero(1, u);
                e.Texto(2, s);
                // Teacher and room are written empty; the lines are built from group types, which
                // are read without either.
                e.Texto(3, "");
                e.Texto(4, grupos.Texto(g, gAbrev));
                e.Texto(5, "");
                e.Entero(6, 0);
                // When no row matches, the line is still written, without hours, sessions or
                // connection.
                for (std::size_t h = 0; h < horas.filas.size(); ++h) {
                    if (horas.Texto(h, hNivel) != grupos.Texto(g, gNivel) ||
                        horas.Texto(h, hCurso) != grupos.Texto(g, gCurso) || horas.Texto(h, hAsig) != s)
                        continue;
                    const ValorDatos& v = horas.Valor(h, hHoras);
                    const double periodos = v.Real();
                    // Whole periods as a whole number; a half period keeps its fraction.
                    e.Texto(7, periodos == std::floor(periodos) ? std::to_string(v.Entero()) : v.Texto());
                    const std::string sesi = Sesiones(periodos);
                    e.Texto(8, sesi);
                    const std::string conexion = tipos.Texto(t, con[j]);
                    // The map is keyed by TNCCON, which is matched here as TNC followed by the CON
                    // text: "12" and "A" look for "12A". An empty CON means no connection even if
                    // TNC alone happens to be a key.
                    if (auto n = numeros.find(tipos.Texto(t, tnc) + conexion);
                        !conexion.empty() && n != numeros.end()) {
                        e.Entero(9, n->second);
                        e.Texto(10, sesi);
                    }
                    break;
                }
                ok = e.Fila();
                ++u;
            }
        }
    // Terminar comes first so that it runs even when a row has failed.
    return e.Terminar() && ok;
}

} // namespace

bool ImportarDatosGrupos(const std::string& ruta, const std::string& nota) {
    if (!DataMod || !ArchivoImportable(ruta, nota)) return false;
    DatosOrganizador datos;
    std::string error;
    ConexionSQLite con;
    // The organiser's file gets its connection numbers written back.
    bool leido = AbrirIntercambio(con, ruta, error, true) && LeerOrganizador(con, datos, error);
    std::map<std::string, long> numeros;
    // Every count is checked before anything changes, the file's CONEX included.
    if (leido && !datos.tipos.filas.empty()) {
        error = ExcesoCapacidad(datos.nombres, false);
        // Skipped when a name table is already over its limit, so the nested loops of the count
        // run on bounded groups.
        const CuentaOrganizador cuenta = error.empty() ? ContarLineas(datos) : CuentaOrganizador{};
        const std::size_t lineas = cuenta.lineas;
        if (lineas > static_cast<std::size_t>(MaxAsignaturas))
            error = TraduceMensaje("SImportacionNoCabenLineas",
                                   "los tipos de grupo (tabla TIPGRUP) dan %d l\xEDneas de asignatura y Zarviwin "
                                   "admite %d como mucho",
                                   {static_cast<int>(std::min<std::size_t>(lineas, 2147483647)), MaxAsignaturas});
        if (error.empty()) error = ExcesoSesiones("TIPGRUP", cuenta.sesiones);
        leido = error.empty();
    }
    if (leido) {
        // The one step that changes the organiser's file. The numbers it returns stay in memory
        // for EscribirLineas, which runs after the file is closed.
        numeros = NumerarConexiones(con, datos.conexiones, error);
        // NumerarConexiones reports failure only through `error`, which the checks above have left
        // empty.
        leido = error.empty();
    }
    con.Cerrar();
    if (!leido) {
        AvisarImportacionFallida(ruta, error, nota);
        return false;
    }
    if (datos.tipos.filas.empty()) {
        AvisarImportacionFallida(ruta, "no tiene tipos de grupo (tabla TIPGRUP)", nota);
        return false;
    }
    // The number of days, chosen first, decides the splits.
    if (!EmpezarImportacion(true)) return false;
    // The names go in first, and the lines are not tried if that fails; TerminarImportacion is
    // called in both cases to restore the cursor and report the result.
    const bool escritas = ImportarTablasNombres(datos.nombres) && EscribirLineas(datos, numeros);
    return TerminarImportacion(ruta, escritas);
}
