/*
 * Finds template databases by file name, opens one at a time after comparing its structure with
 * the reference template, creates new ones by copying that reference, and gives the template
 * tables their row rules. A name from ListarPlantillas goes through RutaPlantilla to a file and
 * through AbrirPlantilla to the tables a window passes in. The shared state is the data module's
 * template connection, which AbrirPlantilla closes before it tries another file. The row rules
 * hang on the data module's tables, so InstalarReglasPlantilla needs DataMod to exist;
 * QuitarReglasPlantilla takes them off again.
 */
#include "entrydialogs/plantillas.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Looks at the link itself and not at its target, so a link that points nowhere still counts as
// there.
bool ExisteRuta(const std::string& ruta) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(ruta, ec));
}

constexpr const char* Prefijo = "ZarvisPl";

std::string CarpetaPlantillas() {
    return BuscarArchivo(UnirRuta(CarpetaPrograma, "Plantillas"));
}

void Refusar(const char* clave, const char* texto) {
    MensajeIdioma(clave, texto, TituloAtencion, MB_OK | MB_ICONWARNING);
    AbortarEnSilencio();
}

// Whether `tabla` (on the template connection) has a row with these values.
bool ExisteIndice(const char* tabla, const char* indice, const std::vector<std::string>& campos,
                  const std::vector<std::string>& valores) {
    // A table object of its own does the search, so the cursor whose row is being stored does not
    // move. A table that cannot be opened counts as "no such row".
    TablaDatos t(DataMod->FDConnectionPlanti, tabla, indice);
    return t.Abrir() && t.LocalizarCampos(campos, valores);
}

// Empty when the course table is closed or has no rows, so callers need no check of their own.
std::string NivCurActual() {
    TablaDatos& c = DataMod->TablaNivCurPl;
    return c.Abierta() && !c.Vacia() ? c.Campo("NIVCUR").Texto() : std::string();
}

// The first table ("Tabla") or column ("Tabla.columna") of the program's
// own template `propia` that `con` lacks; empty when it has them all.
std::string LoQueFalta(ConexionSQLite& con, ConexionSQLite& propia) {
    // A reference that does not open gives its path as the missing thing: the non-empty result
    // makes AbrirPlantilla refuse the template.
    if (!propia.Abrir()) return TextoDeRuta(propia.Ruta());
    for (const std::string& tabla : propia.Tablas()) {
        // SQLite's internal tables (sqlite_sequence and the like) depend on the database's use,
        // not on its design.
        if (IgualesSinMayusculas(tabla.substr(0, 7), "sqlite_")) continue;
        const std::vector<ColumnaSQL> suyas = con.Columnas(tabla);
        if (suyas.empty()) return tabla;
        for (const ColumnaSQL& c : propia.Columnas(tabla))
            if (std::none_of(suyas.begin(), suyas.end(),
                             [&](const ColumnaSQL& s) { return IgualesSinMayusculas(s.nombre, c.nombre); }))
                return tabla + "." + c.nombre;
    }
    return {};
}

} // namespace

std::vector<std::string> ListarPlantillas() {
    std::vector<std::string> nombres;
    std::error_code ec;
    // With the error code a missing folder ends the loop at once and gives an empty list instead
    // of an exception.
    for (fs::directory_iterator it(CarpetaPlantillas(), ec), fin; !ec && it != fin; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string archivo = it->path().filename().string();
        if (archivo.size() < 8 || !IgualesSinMayusculas(archivo.substr(0, 8), "zarvispl")) continue;
        // "ZarvisPlESO.db" has ".db" at 11, which gives the 3 characters from 8 on, "ESO". In
        // "ZarvisPl.db" it is at 8: no name is left and the file is skipped.
        const std::size_t p = archivo.find(".db");
        if (p == std::string::npos || p <= 8) continue;
        // The names are text; a file whose name no text spells could not be opened by it.
        std::string nombre;
        if (!TextoDeNombre(archivo.substr(8, p - 8), nombre)) continue;
        // Two files can give one name: a UTF-8 and a Latin-1 spelling, or "ZarvisPlA.db" beside
        // "ZarvisPlA.db-journal".
        if (std::find(nombres.begin(), nombres.end(), nombre) == nombres.end()) nombres.push_back(nombre);
    }
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

std::string PlantillaInicial(const std::vector<std::string>& lista) {
    if (std::find(lista.begin(), lista.end(), std::string(PlantillaActual)) != lista.end()) return PlantillaActual;
    return lista.empty() ? std::string() : lista.front();
}

std::string AbrirPlantillaInicial(const std::vector<std::string>& lista, std::initializer_list<TablaDatos*> tablas) {
    const std::string elegida = PlantillaInicial(lista);
    // The preferred template goes first and the rest keep their order: with A, B, C listed and B
    // current, the tries are B, A, C. An empty list leaves just an empty name, which the loop
    // below skips.
    std::vector<std::string> orden{elegida};
    for (const std::string& p : lista)
        if (p != elegida) orden.push_back(p);
    for (const std::string& p : orden)
        if (!p.empty() && AbrirPlantilla(p, tablas)) return p;
    return {};
}

// When neither spelling exists the UTF-8 path is returned, which is the one CrearPlantilla then
// writes to.
std::string RutaPlantilla(const std::string& nombre) {
    const std::string ruta =
        BuscarArchivo(UnirRuta(CarpetaPlantillas(), std::string(Prefijo) + RutaDeTexto(nombre) + ".db"));
    if (ExisteArchivo(ruta)) return ruta;
    // A template named before names were written in UTF-8 keeps its Latin-1 name.
    const std::string anterior = BuscarArchivo(UnirRuta(CarpetaPlantillas(), std::string(Prefijo) + nombre + ".db"));
    return ExisteArchivo(anterior) ? anterior : ruta;
}

bool AbrirPlantilla(const std::string& nombre, std::initializer_list<TablaDatos*> tablas) {
    if (!DataMod) return false;
    ConexionSQLite& con = DataMod->FDConnectionPlanti;
    // Closed before any check, so a refused name leaves no earlier template open behind the
    // window's back.
    con.Cerrar();
    const std::string ruta = RutaPlantilla(nombre);
    if (nombre.empty()) return false;
    if (!ExisteArchivo(ruta)) {
        // There but not a file: said, not passed over.
        if (const std::string motivo = MotivoDestino(ruta); !motivo.empty() && ExisteRuta(ruta))
            MensajeIdioma("SPlantillaNoValida", "La plantilla %s no se puede usar: %s.", TituloAtencion,
                          MB_OK | MB_ICONWARNING, {nombre, motivo});
        return false;
    }
    con.FijarRuta(ruta);
    if (!con.Abrir()) {
        MensajeIdioma("SPlantillaNoValida", "La plantilla %s no se puede usar: %s.", TituloAtencion,
                      MB_OK | MB_ICONWARNING, {nombre, con.UltimoError()});
        return false;
    }
    // What the program reads must be there, and the rows it adds take the
    // template's column defaults: only the program's own defaults are let
    // through. Declared types and tables of its own are the template's business.
    ConexionSQLite propia(BuscarArchivo(UnirRuta(UnirRuta(CarpetaPrograma, CarpetaReferencias), "ZarvisPl.db")));
    // The reference is only compared against; read-only keeps the check from changing it.
    propia.FijarSoloLectura(true);
    std::string motivo;
    // The missing parts are looked for first: LoQueFalta also opens `propia`, and the definitions
    // are compared only once nothing is missing.
    if (const std::string falta = LoQueFalta(con, propia); !falta.empty())
        motivo = "no tiene " + falta;
    else if (const std::string distinta = DefinicionDistinta(con, propia, false); !distinta.empty())
        motivo = "la definici\xF3n de " + distinta + " no es la de Zarviwin";
    if (!motivo.empty()) {
        con.Cerrar();
        MensajeIdioma("SPlantillaNoValida", "La plantilla %s no se puede usar: %s.", TituloAtencion,
                      MB_OK | MB_ICONWARNING, {nombre, motivo});
        return false;
    }
    // One table that fails closes the whole connection, so the caller gets every table or none.
    for (TablaDatos* t : tablas)
        if (!t->Abrir()) {
            con.Cerrar();
            return false;
        }
    return true;
}

void CerrarPlantilla() {
    if (DataMod) DataMod->FDConnectionPlanti.Cerrar();
}

bool CrearPlantilla(const std::string& nombre) {
    if (nombre.empty()) return false;
    // The name becomes part of a file name: no folder may be named through it.
    if (static_cast<int>(nombre.size()) > LargoNombrePlantilla || nombre.find('/') != std::string::npos ||
        nombre.find('\0') != std::string::npos) {
        MensajeIdioma("SNombrePlantillaMal", "Ese nombre no sirve para una plantilla.", TituloAtencion,
                      MB_OK | MB_ICONWARNING);
        return false;
    }
    // RutaPlantilla also finds a Latin-1 file, so a template stored under that spelling counts as
    // existing too.
    const std::string destino = RutaPlantilla(nombre);
    if (ExisteArchivo(destino)) {
        MensajeIdioma("SPlantillaExiste", "Ya existe una plantilla con ese nombre.", TituloAtencion,
                      MB_OK | MB_ICONWARNING);
        return false;
    }
    std::error_code ec;
    // The error is not looked at here: without the folder the copy below fails, and that is what
    // the user is told.
    fs::create_directories(CarpetaPlantillas(), ec);
    const std::string origen = BuscarArchivo(UnirRuta(UnirRuta(CarpetaPrograma, CarpetaReferencias), "ZarvisPl.db"));
    if (!ExisteArchivo(origen) || !CopiarArchivo(origen, destino)) {
        MensajeIdioma("SNoCreaPlantilla", "No se ha podido crear la plantilla.", TituloAtencion,
                      MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

void InstalarReglasPlantilla() {
    TDataMod& dm = *DataMod;
    // The rules read DataMod when they run, not when they are installed. During a mass load they
    // add nothing, so loaded rows keep their own values.
    dm.TablaNomAsgPl.AlNuevoRegistro = [](TablaDatos& t) {
        if (DataMod->CargaMasiva) return;
        const int n = DataMod->NNuevo;
        t.Campo("N").PonerEntero(n);
        t.Campo("POND").PonerEntero(1);
        t.Campo("COLORFONDO").PonerTexto(std::to_string(ColorConexion(n)));
        t.Campo("ESTILOFOND").PonerEntero(4);
        t.Campo("COLORFUENT").PonerTexto("0");
        t.Grabar();
    };
    dm.TablaAsigCurPl.AlNuevoRegistro = [](TablaDatos& t) {
        if (DataMod->CargaMasiva) return;
        t.Campo("N").PonerEntero(DataMod->NNuevo);
        t.Campo("NIVCUR").PonerTexto(NivCurActual());
        t.Grabar();
    };
    // Only inserted rows are looked up, since a stored row would find itself. An empty ABREV
    // passes because the new-row rule stores the row before a name is given.
    dm.TablaNomAsgPl.AntesDeGrabar = [](TablaDatos& t) {
        const std::string abrev = t.Campo("ABREV").Texto();
        if (t.Estado() == EstadoTabla::Insercion && !abrev.empty() &&
            ExisteIndice("NomAsgPl", "ABREV", {"ABREV"}, {abrev}))
            Refusar("SAsigExist", "Esta asignatura ya existe.");
    };
    // The key is course plus subject, so the same abbreviation may stand in several courses.
    dm.TablaAsigCurPl.AntesDeGrabar = [](TablaDatos& t) {
        const std::string abrev = t.Campo("ABREV").Texto();
        if (t.Estado() == EstadoTabla::Insercion && !abrev.empty() &&
            ExisteIndice("AsigCurPl", "ABREV", {"NIVCUR", "ABREV"}, {NivCurActual(), abrev}))
            Refusar("SAsigExist", "Esta asignatura ya existe.");
    };
    dm.TablaNivCurPl.AntesDeGrabar = [](TablaDatos& t) {
        if (t.Estado() != EstadoTabla::Insercion) return;
        const std::string nivel = t.Campo("NIVEL").Texto(), curso = t.Campo("CURSO").Texto();
        if (nivel.empty() || curso.empty()) return;
        if (ExisteIndice("NivCurPl", "NIVCUR", {"NIVCUR"}, {nivel + curso}))
            Refusar("SCursoExist", "Este curso ya existe.");
        // The key is level and course joined: "ESO" and "1" give "ESO1". It is set only after the
        // search found no such course.
        t.Campo("NIVCUR").PonerTexto(nivel + curso);
    };
}

void QuitarReglasPlantilla() {
    if (!DataMod) return;
    TDataMod& dm = *DataMod;
    for (TablaDatos* t : {&dm.TablaNomAsgPl, &dm.TablaAsigCurPl, &dm.TablaNivCurPl}) {
        t->AlNuevoRegistro = nullptr;
        t->AntesDeGrabar = nullptr;
    }
}
