/*
 * Carries a department's subjects and teachers out to an SQLite exchange file and brings the
 * answers back. The export rebuilds a working file from a template, and a separate step copies the
 * working folder elsewhere. The import takes a chosen file over the working one, reads it whole
 * into memory, closes it, and only then writes groups into the lines and availability into the
 * teachers. Export and import share the FDConnectionDep connection, which each closes before it
 * starts and once it is done with the file. Both walk the caller's line table and then put its
 * cursor back.
 */
#include "entrydialogs/intercambiodepart.h"

#include "checks/paragen.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/baseintercambio.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* Archivo = "ZarvisDep.db";
// The document's department line each subject and assignment row stands for
// (its ID), so that the answers come back to their lines whatever order the
// grid shows by then. A file without it is matched by subject, level and course.
constexpr const char* ColumnaLinea = "IDLINEA";
// An exchange file larger than this is no department's.
constexpr long long LimiteArchivoDepart = 64ll << 20;

// Export and import use this one working file, so each replaces what the one before left there.
std::string Trabajo() {
    return BuscarArchivo(UnirRuta(CarpetaDepartamentos(), Archivo));
}

// "1½" is one and a half periods.
double Horas(const std::string& texto) {
    double h = 0;
    // Digits build the number, the half sign adds 0.5 and anything else is skipped: "12½" goes 1,
    // 12, 12.5, and an empty text gives 0. The cast matters because 0xBD is negative where char is
    // signed.
    for (char c : texto) {
        if (c >= '0' && c <= '9')
            h = h * 10 + (c - '0');
        else if (static_cast<unsigned char>(c) == 0xBD)
            h += 0.5;
    }
    return h;
}

// Moves the cursor of nombres. An abbreviation without a row there stands in for the name, so the
// text is never without a subject: "MAT", "ESO", "2" may give "MAT (ESO - 2 )".
std::string TextoAsig(TablaDatos& nombres, const std::string& asig, const std::string& nivel,
                      const std::string& curso) {
    const std::string nombre = nombres.Localizar("ABREV", asig) ? nombres.Campo("NOMBRE").Texto() : asig;
    return nombre + " (" + nivel + " - " + curso + " )";
}

// Looks at the row under the cursor. Export and import both go through this test, so they agree on
// which lines belong to the department.
bool Activa(TablaDatos& l, const std::string& dep) {
    return l.Campo("MARCA").Entero() != 0 && l.Campo("DEPART").Texto() == dep;
}

// Always returns false, so that a failing import can show its reason and leave in one statement.
bool Error(const std::string& motivo) {
    MensajeIdioma("SDepartNoValido", "El archivo de departamento no es v\xE1lido: %s", TituloAtencion,
                  MB_OK | MB_ICONWARNING, {motivo});
    return false;
}

// What one row of the file asks.
struct Asignacion {
    // One row of AsigDeProf. grupos is within 0 to 99 once read, and 0 means the teacher takes
    // none.
    std::string prof, asig, nivel, curso;
    int grupos = 0;
    std::int64_t linea = -1; // the line's ID; -1 when the row names none
};
// One row of Profe: cuad holds one character per half-period cell of the teacher's grid.
struct Disponibilidad {
    std::string depart, abrev, cuad;
};

// A text cell of at most `largo` characters; a number or nothing reads as text too.
bool LeerTextoColumna(const TablaIntercambio& t, std::size_t f, const char* columna, std::size_t largo,
                      std::string& valor, std::string& motivo) {
    // A null cell reads as an empty text and a blob is refused. Sizes are in bytes, and an
    // embedded NUL is refused like an overlong value. On false, motivo holds the reason for the
    // user.
    const ValorDatos& v = t.Valor(f, t.Columna(columna));
    if (v.tipo == TipoValor::Blob) {
        motivo = std::string("la columna ") + columna + " de la tabla " + t.nombre + " no es un texto";
        return false;
    }
    valor = v.EsNulo() ? std::string() : v.Texto();
    if (valor.size() > largo || valor.find('\0') != std::string::npos) {
        motivo = std::string("un valor de la columna ") + columna + " de la tabla " + t.nombre + " es demasiado largo";
        return false;
    }
    return true;
}

// Reads and checks both tables whole; nothing is applied unless all of it is sound.
bool LeerArchivoIntercambio(ConexionSQLite& con, std::vector<Asignacion>& asignaciones,
                            std::vector<Disponibilidad>& disponibilidades, std::string& motivo) {
    // A false return may leave the two vectors partly filled, so the caller must drop them.
    // IDLINEA is not in the list of columns asked for below, because older files lack it.
    TablaIntercambio a, p;
    if (!LeerTablaIntercambio(con, "AsigDeProf", {"PROF", "ASIG", "NIVEL", "CURSO", "NGRUPOSPROF"}, a, motivo) ||
        !LeerTablaIntercambio(con, "Profe", {"DEPART", "ABREV", "CUAD"}, p, motivo))
        return false;
    for (std::size_t f = 0; f < a.filas.size(); ++f) {
        Asignacion r;
        if (!LeerTextoColumna(a, f, "PROF", 10, r.prof, motivo) ||
            !LeerTextoColumna(a, f, "ASIG", 10, r.asig, motivo) ||
            !LeerTextoColumna(a, f, "NIVEL", 5, r.nivel, motivo) ||
            !LeerTextoColumna(a, f, "CURSO", 3, r.curso, motivo))
            return false;
        const ValorDatos& g = a.Valor(f, a.Columna("NGRUPOSPROF"));
        std::int64_t n = 0;
        // Each alternative also stores the number in n through its comma expression. A null leaves
        // n at 0, an integer is taken as it is, a real only when whole (3.0 gives 3, 2.5 is
        // refused) and a text only when EnteroDeTexto accepts it.
        if (!g.EsNulo() && !(g.tipo == TipoValor::Entero && (n = g.entero, true)) &&
            !(g.tipo == TipoValor::Real && g.real == static_cast<double>(static_cast<std::int64_t>(g.real)) &&
              (n = static_cast<std::int64_t>(g.real), true)) &&
            !(g.tipo == TipoValor::Texto && EnteroDeTexto(g.Texto(), n))) {
            motivo = "un valor de la columna NGRUPOSPROF no es un n\xFAmero entero";
            return false;
        }
        // Checked while still 64 bits wide, so the narrowing to int below cannot change the value.
        if (n < 0 || n > 99) {
            motivo = "un valor de la columna NGRUPOSPROF est\xE1 fuera de 0 a 99";
            return false;
        }
        r.grupos = static_cast<int>(n);
        // A line the row names: only compared with the lines' IDs, never an index.
        if (const ValorDatos& l = a.Valor(f, a.Columna(ColumnaLinea)); l.tipo == TipoValor::Entero && l.entero >= 0)
            r.linea = l.entero;
        else if (std::int64_t id = 0; l.tipo == TipoValor::Texto && EnteroDeTexto(l.Texto(), id) && id >= 0)
            r.linea = id;
        asignaciones.push_back(std::move(r));
    }
    for (std::size_t f = 0; f < p.filas.size(); ++f) {
        Disponibilidad d;
        // 400 is also the length the export writes into CUAD. A shorter grid is accepted: the
        // import fills the rest of the teacher's cells in memory with dots.
        if (!LeerTextoColumna(p, f, "DEPART", 42, d.depart, motivo) ||
            !LeerTextoColumna(p, f, "ABREV", 10, d.abrev, motivo) ||
            !LeerTextoColumna(p, f, "CUAD", 400, d.cuad, motivo))
            return false;
        // A grid holds marks, never control or 8-bit characters.
        if (std::any_of(d.cuad.begin(), d.cuad.end(), [](char c) { return c < 0x20 || c > 0x7E; })) {
            // Where char is signed, bytes from 0x80 up are negative and fail the lower bound;
            // where it is unsigned they fail the upper one.
            motivo = "una disponibilidad de la tabla Profe tiene caracteres no v\xE1lidos";
            return false;
        }
        disponibilidades.push_back(std::move(d));
    }
    return true;
}

// Aplicar uses this same test to count the candidate lines and to walk them; the two passes must
// agree or the k-th line would be another one.
bool DeLaFila(TablaDatos& lineas, const std::string& dep, const Asignacion& r) {
    return Activa(lineas, dep) && lineas.Campo("ASIG").Texto() == r.asig && lineas.Campo("NIVEL").Texto() == r.nivel &&
           lineas.Campo("CURSO").Texto() == r.curso;
}

// The teacher's column on the current line: its own, else the first empty one; 0 when ten others hold it.
int ColumnaProfesor(TablaDatos& lineas, const std::string& prof) {
    // Two passes, because the teacher's own column may come after a gap. With PR1 = ANA, PR2 empty
    // and PR3 = LUIS, LUIS gets 3 and EVA gets 2. Finding the own column first makes a repeated
    // import overwrite the entry instead of adding the teacher twice.
    for (int i = 1; i <= 10; ++i)
        if (lineas.Campo("PR" + std::to_string(i)).Texto() == prof) return i;
    for (int i = 1; i <= 10; ++i)
        if (lineas.Campo("PR" + std::to_string(i)).Texto().empty()) return i;
    return 0;
}

bool Poner(TablaDatos& lineas, const Asignacion& r, int n) {
    // PRn and NGRn are a pair and are saved together. The groups replace the earlier number, they
    // are not added to it. A failed save is cancelled so that the table does not stay in edit
    // mode.
    if (!lineas.Editar()) return false;
    lineas.Campo("PR" + std::to_string(n)).PonerTexto(r.prof);
    lineas.Campo("NGR" + std::to_string(n)).PonerEntero(r.grupos);
    if (!lineas.Grabar()) {
        lineas.Cancelar();
        return false;
    }
    return true;
}

bool EsLinea(TablaDatos& lineas, std::int64_t id) {
    // A table without an ID column, or a row with a null one, matches nothing, which sends the row
    // to the search by subject, level and course.
    const CampoDatos* c = lineas.BuscarCampo("ID");
    return c && !c->EsNulo() && c->Entero() == id;
}

// A row naming its line answers that line while it is still the department's
// active line of that subject, level and course. Otherwise the row is the
// teacher's `k`-th of its subject, level and course: the export writes one
// per active line of the department, so it answers the k-th such line (the
// first when the file holds more rows than there are lines). That line, or
// the first after it with the teacher or room for one, takes the row.
bool Aplicar(TablaDatos& lineas, const std::string& dep, const Asignacion& r, int k) {
    if (r.linea >= 0)
        for (lineas.Primero(); !lineas.Fin(); lineas.Siguiente())
            if (EsLinea(lineas, r.linea)) {
                // Leaving the loop is not a failure: a line that has since changed, or has no
                // column left, falls through to the count below.
                if (!DeLaFila(lineas, dep, r)) break;
                if (const int n = ColumnaProfesor(lineas, r.prof)) return Poner(lineas, r, n);
                break;
            }
    int iguales = 0;
    for (lineas.Primero(); !lineas.Fin(); lineas.Siguiente())
        iguales += DeLaFila(lineas, dep, r);
    // With three matching lines and k = 1, saltar is 1: the first line is skipped and the second
    // taken. With k = 3 it becomes 0 and the first is tried.
    int saltar = k < iguales ? k : 0;
    for (lineas.Primero(); !lineas.Fin(); lineas.Siguiente()) {
        // The order of the test matters: saltar goes down only on matching lines. Once it is used
        // up, every later match is a candidate, which is how a full line passes the row on to the
        // next.
        if (!DeLaFila(lineas, dep, r) || saltar-- > 0) continue;
        if (const int n = ColumnaProfesor(lineas, r.prof)) return Poner(lineas, r, n);
    }
    return false;
}

// A template from before the line's identity travelled gains its column.
bool AsegurarColumnaLinea(ConexionSQLite& con, const char* tabla) {
    // SQLite ignores case in column names, so an exact comparison could miss the column and the
    // ALTER would then fail on a duplicate.
    for (const ColumnaSQL& c : con.Columnas(tabla))
        if (IgualesSinMayusculas(c.nombre, ColumnaLinea)) return true;
    return con.Ejecutar(std::string("ALTER TABLE ") + tabla + " ADD COLUMN " + ColumnaLinea + " INTEGER");
}

} // namespace

std::string CarpetaDepartamentos() {
    return BuscarArchivo(UnirRuta(CarpetaPrograma, "Departamentos"));
}

// Writes one department into a fresh working file: its time frame, its active lines, its teachers,
// and a row for each pair of teacher and line. Teachers already assigned in the lines, and their
// present availability, are not carried over. Returns false after any failed step.
bool ExportarDepartamento(const std::string& dep, TablaDatos& lineas) {
    TDataMod& dm = *DataMod;
    ConexionSQLite& con = dm.FDConnectionDep;
    // The connection may still hold the last working file, which is about to be deleted and
    // replaced.
    con.Cerrar();
    std::error_code ec;
    // Errors here and in the removal are not checked: an existing folder or a missing old file is
    // normal, and a real obstacle shows when the copy fails.
    fs::create_directories(CarpetaDepartamentos(), ec);
    const std::string destino = Trabajo();
    const std::string plantilla = BuscarArchivo(UnirRuta(UnirRuta(CarpetaPrograma, CarpetaReferencias), Archivo));
    fs::remove(destino, ec);
    if (!ExisteArchivo(plantilla) || !CopiarArchivo(plantilla, destino)) {
        MensajeIdioma("SNoExpDepart", "No se ha podido preparar el archivo del departamento.", TituloAtencion,
                      MB_OK | MB_ICONWARNING);
        return false;
    }
    con.FijarRuta(destino);
    if (!con.Abrir()) return false;
    // Has to come before the tables are opened, since the rows written below fill this column.
    if (!AsegurarColumnaLinea(con, "AsigDepart") || !AsegurarColumnaLinea(con, "AsigDeProf")) {
        con.Cerrar();
        MensajeIdioma("SNoExpDepart", "No se ha podido preparar el archivo del departamento.", TituloAtencion,
                      MB_OK | MB_ICONWARNING);
        return false;
    }
    // The first four tables live in the exchange file, the last two in the program's own database.
    TablaDatos depart(con, "Depart"), asig(con, "AsigDepart"), profe(con, "Profe"), asigDeProf(con, "AsigDeProf");
    TablaDatos nombres(dm.FDConnection, "NomAsg", "ABREV");
    TablaDatos profesores(dm.FDConnection, "Prof", "ABREV");
    if (!depart.Abrir() || !asig.Abrir() || !profe.Abrir() || !asigDeProf.Abrir() || !nombres.Abrir() ||
        !profesores.Abrir()) {
        con.Cerrar();
        return false;
    }
    // Whatever rows the template brings are dropped; only its structure is wanted.
    depart.Vaciar();
    asig.Vaciar();
    profe.Vaciar();
    asigDeProf.Vaciar();
    // bien gathers the result of every step from here on. Once false, the loops stop and no
    // further row is saved.
    bool bien = depart.Anadir();
    depart.Campo("DEPART").PonerTexto(dep);
    depart.Campo("NDIAS").PonerEntero(nDias);
    depart.Campo("NHORAS").PonerEntero(nHoras);
    depart.Campo("USARMH").PonerEntero(usarMediasHoras);
    // All twenty texts are written, whatever nHoras is. Only even entries of the first row of
    // HorasMarco are used: HORA1 takes 0, HORA2 takes 2, HORA20 takes 38.
    for (int n = 1; n <= 20; ++n)
        depart.Campo("HORA" + std::to_string(n)).PonerTexto(HorasMarco[0][2 * (n - 1)].TEXTO);
    bien = bien && depart.Grabar();

    // The active lines, as the tab shows them.
    struct Linea {
        std::string asig, nivel, curso, texto;
        ValorDatos id;
    };
    std::vector<Linea> activas;
    // The loop moves the caller's cursor, so its place is kept; an empty table has no current row
    // to mark.
    const Marcador guardado = lineas.Vacia() ? MarcadorNulo : lineas.MarcadorActual();
    for (lineas.Primero(); !lineas.Fin() && bien; lineas.Siguiente()) {
        if (!Activa(lineas, dep)) continue;
        Linea l{lineas.Campo("ASIG").Texto(), lineas.Campo("NIVEL").Texto(), lineas.Campo("CURSO").Texto(), {}, {}};
        l.texto = TextoAsig(nombres, l.asig, l.nivel, l.curso);
        // The raw value is copied, and the same one goes into AsigDepart and into every teacher's
        // row for this line. The import finds the line again through it.
        if (const CampoDatos* id = lineas.BuscarCampo("ID")) l.id = id->Valor();
        const int grupos = static_cast<int>(lineas.Campo("NGRUPOS").Entero());
        const double horas = Horas(lineas.Campo("NHORAS").Texto());
        bien = asig.Anadir();
        asig.Campo("ASIG").PonerTexto(l.asig);
        asig.Campo("NIVEL").PonerTexto(l.nivel);
        asig.Campo("CURSO").PonerTexto(l.curso);
        asig.Campo("ASIGTEXT").PonerTexto(l.texto);
        asig.Campo("NGRUPOS").PonerEntero(grupos);
        asig.Campo("NHORAS").PonerReal(horas);
        asig.Campo("NGRUPOSUSADOS").PonerEntero(0);
        // Three groups of "1½" make 3 * 1.5 = 4.5 periods.
        asig.Campo("THORAS").PonerReal(grupos * horas);
        asig.Campo(ColumnaLinea).PonerValor(l.id);
        bien = bien && asig.Grabar();
        // Kept in table order for the teachers below. Aplicar counts on that order when a file has
        // no line IDs.
        activas.push_back(std::move(l));
    }
    if (guardado != MarcadorNulo && lineas.MarcadorValido(guardado)) lineas.IrAMarcador(guardado);

    // The department's teachers, each with an empty assignment per line.
    for (profesores.Primero(); !profesores.Fin() && bien; profesores.Siguiente()) {
        if (profesores.Campo("DEPART").Texto() != dep) continue;
        const std::string abrev = profesores.Campo("ABREV").Texto();
        bien = profe.Anadir();
        profe.Campo("NOMBRE").PonerTexto(profesores.Campo("NOMBRE").Texto());
        profe.Campo("ABREV").PonerTexto(abrev);
        profe.Campo("THORAS").PonerReal(0);
        profe.Campo("DEPART").PonerTexto(dep);
        // A blank grid: the teacher starts from no marks at all.
        profe.Campo("CUAD").PonerTexto(std::string(400, '.'));
        bien = bien && profe.Grabar();
        // Every teacher gets every active line, so 4 teachers and 6 lines give 24 rows, with zero
        // groups until someone fills them in.
        for (const Linea& l : activas) {
            if (!bien) break;
            bien = asigDeProf.Anadir();
            asigDeProf.Campo("PROF").PonerTexto(abrev);
            asigDeProf.Campo("ASIG").PonerTexto(l.asig);
            asigDeProf.Campo("NIVEL").PonerTexto(l.nivel);
            asigDeProf.Campo("CURSO").PonerTexto(l.curso);
            asigDeProf.Campo("ASIGTEXT").PonerTexto(l.texto);
            asigDeProf.Campo("NGRUPOSPROF").PonerEntero(0);
            asigDeProf.Campo("NGRUPOSSIN").PonerEntero(0);
            asigDeProf.Campo("THORASPROF").PonerReal(0);
            asigDeProf.Campo(ColumnaLinea).PonerValor(l.id);
            bien = bien && asigDeProf.Grabar();
        }
    }
    // Closed on success and failure alike, before any message, so that the file is complete on
    // disk and free to be copied.
    con.Cerrar();
    if (!bien)
        MensajeIdioma("SNoExpDepart", "No se ha podido preparar el archivo del departamento.", TituloAtencion,
                      MB_OK | MB_ICONWARNING);
    return bien;
}

bool CopiarExportacion(const std::string& carpeta) {
    std::error_code ec;
    const fs::path origen = CarpetaDepartamentos();
    // equivalent compares the folders themselves, not their spelling. Without this check the loop
    // would delete each source file as its own old copy.
    if (fs::equivalent(fs::path(carpeta), origen, ec)) {
        MensajeIdioma("SNoExpCarpeta", "No se puede exportar a esta carpeta.", "Atenci\xF3n", MB_OK | MB_ICONWARNING);
        return false;
    }
    int copiados = 0;
    for (fs::directory_iterator it(origen, ec), fin; !ec && it != fin; it.increment(ec)) {
        // Only plain files directly in the folder are copied, not subfolders.
        if (!it->is_regular_file(ec)) continue;
        std::string nombre = it->path().filename().string();
        // Copies get lower-case names: "ZarvisDep.db" arrives as "zarvisdep.db". The unsigned char
        // parameter is needed because tolower is undefined for negative values.
        std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string destino = UnirRuta(carpeta, nombre);
        fs::remove(destino, ec);
        // The first failure ends the export; files copied before it stay in the target folder.
        if (!CopiarArchivo(it->path().string(), destino)) {
            MensajeIdioma("SNoCopiaDepart", "No se ha podido copiar el archivo a esa carpeta.", TituloAtencion,
                          MB_OK | MB_ICONWARNING);
            return false;
        }
        ++copiados;
    }
    Mensaje(TextoIdioma("SProcesoFin", "Proceso terminado") + "\n" +
                FormatearTexto(copiados == 1 ? TextoIdioma("SArchivoCopiado", "Se ha copiado %d archivo en %s.")
                                             : TextoIdioma("SArchivosCopiados", "Se han copiado %d archivos en %s."),
                               {copiados, TextoDeRuta(carpeta)}),
            TituloInformacion, MB_OK | MB_ICONINFORMATION);
    return true;
}

// Returns true only when at least one line or teacher was changed. Changes are saved row by row,
// so a row that cannot be applied is passed over and the others stand.
bool ImportarDepartamento(const std::string& carpeta, const std::string& dep, TablaDatos& lineas) {
    TDataMod& dm = *DataMod;
    const std::string elegido = BuscarArchivo(UnirRuta(carpeta, Archivo));
    if (carpeta.empty() || !ExisteArchivo(elegido)) {
        MensajeIdioma("SNoDatosImport", "No hay datos para importar", "Atenci\xF3n", MB_OK | MB_ICONWARNING);
        return false;
    }
    ConexionSQLite& con = dm.FDConnectionDep;
    con.Cerrar();
    std::error_code ec;
    fs::create_directories(CarpetaDepartamentos(), ec);
    const std::string destino = Trabajo();
    // The file is taken as a copy: only a regular file of a sane size, never the working file itself.
    if (!fs::equivalent(fs::path(elegido), fs::path(destino), ec)) {
        // The copy goes to a side file and is renamed only when complete, so a failed or refused
        // copy leaves the previous working file as it was.
        const std::string temporal = destino + ".nuevo";
        fs::remove(temporal, ec);
        const LecturaArchivo r = CopiarArchivoRegular(elegido, temporal, LimiteArchivoDepart);
        if (r != LecturaArchivo::Leido) return Error(MotivoLectura(r));
        fs::rename(temporal, destino, ec);
        if (ec) return Error(TextoErrorSistema(ec.value()));
    }
    con.FijarRuta(destino);
    std::vector<Asignacion> asignaciones;
    std::vector<Disponibilidad> disponibilidades;
    std::string motivo;
    // Everything is in memory after this, so the file can be closed before the model is touched,
    // and a bad row near the end still prevents any change.
    const bool leido = con.Abrir() && LeerArchivoIntercambio(con, asignaciones, disponibilidades, motivo);
    con.Cerrar();
    // motivo stays empty when the file could not even be opened, hence the general reason.
    if (!leido) return Error(motivo.empty() ? std::string("no es una base de datos") : motivo);

    int aplicadas = 0;
    const Marcador guardado = lineas.Vacia() ? MarcadorNulo : lineas.MarcadorActual();
    // Rows without groups are not applied, but each still answers its line.
    std::map<std::tuple<std::string, std::string, std::string, std::string>, int> vistas;
    for (const Asignacion& r : asignaciones) {
        // Counted before the filter below. If ANA has two equal rows, the first with 0 groups and
        // the second with 2, the second has k = 1 and goes to the second line. Zero groups leave a
        // line alone; they do not remove an earlier assignment.
        const int k = vistas[{r.prof, r.asig, r.nivel, r.curso}]++;
        if (!r.prof.empty() && r.grupos != 0 && Aplicar(lineas, dep, r, k)) ++aplicadas;
    }
    if (guardado != MarcadorNulo && lineas.MarcadorValido(guardado)) lineas.IrAMarcador(guardado);

    TablaDatos profesores(dm.FDConnection, "Prof", "ABREV");
    if (profesores.Abrir()) {
        // Set for the whole loop and cleared after it; a return added in between would leave it
        // on.
        dm.CargaMasiva = 1;
        // Two half-period cells per period: 5 days of 6 periods make 60.
        const int celdas = 2 * nDias * nHoras;
        for (const Disponibilidad& d : disponibilidades) {
            // Rows of other departments and teachers unknown to the database are passed over
            // without a message.
            if (d.depart != dep || !profesores.Localizar("ABREV", d.abrev) || !profesores.Editar()) continue;
            profesores.Campo("CUAD").PonerTexto(d.cuad);
            if (!profesores.Grabar()) {
                profesores.Cancelar();
                continue;
            }
            ++aplicadas;
            // The list in memory is brought in line only after the database row was saved, so the
            // two do not part ways on a failed save. A null list ends the loop at once.
            for (int i = 0; i < std::min(NumProfesores, MaxProfesores) && ListaProfesores; ++i) {
                RegEntidad& e = ListaProfesores[i];
                // An entry counts only when its id equals its position.
                if (e.id != i || d.abrev != e.ABREV) continue;
                // The dots clear the old marks first, so a grid shorter than celdas leaves none
                // behind; from a longer one only the first celdas characters are taken.
                std::fill(e.CUAD, e.CUAD + celdas, '.');
                std::memcpy(e.CUAD, d.cuad.data(), std::min<std::size_t>(d.cuad.size(), celdas));
                break;
            }
        }
        dm.CargaMasiva = 0;
        // The rows were written through a separate table object, so the open one has to read them
        // again.
        if (dm.TablaProf.Abierta()) dm.TablaProf.Refrescar();
    }
    // aplicadas adds up lines and teachers, so availability alone is enough to mark the data as
    // modified.
    if (aplicadas > 0) {
        DatosModificados = 1;
        Mensaje(TextoIdioma("SProcesoFin", "Proceso terminado") + "\n" +
                    FormatearTexto(
                        TextoIdioma("SDepartAplicado", "Se han aplicado %d cambios del departamento %s (archivo %s)."),
                        {aplicadas, dep, TextoDeRuta(elegido)}),
                TituloInformacion, MB_OK | MB_ICONINFORMATION);
        return true;
    }
    MensajeIdioma("SNoDatosDepart", "No hay datos de este departamento.", "Atenci\xF3n", MB_OK | MB_ICONWARNING);
    return false;
}
