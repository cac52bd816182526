/*
 * Drives the import wizard: one table row per source says which converter runs, which importer
 * reads the result, and two exceptions to the usual course. The wizard's choice arrives as a row
 * number in ImportarFuente, which calls the row's function. That function runs the
 * exchange-database tool in mode 2, checks that the exchange file is there and passes it to the
 * importer. LimpiarBaseConversores belongs before the converter starts, since the later steps read
 * whatever exchange file they find.
 */
#include "exchange/fuentesimportacion.h"

#include "exchange/conversores.h"
#include "exchange/importadores.h"
#include "exchange/importarconversor.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <filesystem>
#include <iterator>
#include <string>

namespace {

// The tool in mode 2 on `base`: the line telling it did not run, or nothing.
std::string Herramienta(const std::string& base, const void* ventana) {
    // A tool that did not run does not stop the import. Its line travels on as `nota`, so that a
    // later failure message can carry it.
    std::string motivo;
    return EjecutarConversor(2, base, ventana, &motivo) ? std::string() : LineaHerramientaNoEjecutada(motivo);
}

// Without its file the import has nothing to bring: that is told.
bool ExisteArchivoDeIntercambio(const std::string& ruta, const std::string& nota) {
    if (ExisteArchivo(ruta)) return true;
    AvisarImportacionFallida(ruta, "no existe el archivo", nota);
    return false;
}

// The converters' exchange file, once the converter said it left data
// (the value is read before the tool runs, in the folder the converter wrote it).
template <bool (*importador)(const std::string&, const std::string&)>
bool DeBaseConversores(const FuenteImportacion& f, const void* ventana) {
    const std::string ruta = RutaBaseConversores();
    // Rows without a converter have no "Transformado" value to wait for, and a row with sinValor,
    // such as IES 2000, goes on without one. Both go straight to the tool.
    if (f.programa && !f.sinValor) {
        // The converter's word that it left data; without it nothing is read, and that is said.
        std::string motivo;
        // Two failures are kept apart: a filled `motivo` means that the value could not be read,
        // while a readable value below 1 means that the converter left no data. With 0 the message
        // gives the program and the 0; with an unreadable file it gives the path and the reason.
        const long transformado = LeerTransformado(&motivo);
        if (!motivo.empty() || transformado < 1) {
            AvisarImportacionFallida(
                ruta, motivo.empty() ? FormatearTexto(TextoIdioma("SConversorSinDatos",
                                                                  "el programa %s no ha dejado datos que importar "
                                                                  "(Transformado vale %d en zarviwin.ini)"),
                                                      {NombrePrograma(f.programa), static_cast<int>(transformado)})
                                     : FormatearTexto(TextoIdioma("STransformadoIlegible", "no se puede leer %s: %s"),
                                                      {TextoDeRuta(RutaTransformado()), motivo}));
            return false;
        }
    }
    // The tool runs before the file is looked for, so its note is already at hand when the file
    // turns out to be missing.
    const std::string nota = Herramienta(ruta, ventana);
    return ExisteArchivoDeIntercambio(ruta, nota) && importador(ruta, nota);
}

// The tool turns the 2001 files into the exchange file read next.
bool De2001(const FuenteImportacion&, const void* ventana) {
    // The tool is given the database in "Import", but the importer reads the path of
    // RutaImportacion2001; the existence check is made on that second path.
    const std::string nota = Herramienta(UnirRuta(UnirRuta(CarpetaPrograma, "Import"), "Zarvisexim.db"), ventana);
    const std::string ruta = RutaImportacion2001();
    return ExisteArchivoDeIntercambio(ruta, nota) && ImportarDatosGestionM10(ruta, nota);
}

// Each importer gives its own instance of the template, so the rows can hold a plain function
// pointer.
constexpr auto General = DeBaseConversores<ImportardatosGestion>;
constexpr auto Organizador = DeBaseConversores<ImportarDatosGrupos>;

// The position of a row is the number ImportarFuente receives, so rows must keep the wizard's
// order. The fifth value is sinValor and the sixth conservaCatalogo; where they are left out both
// are false.
const FuenteImportacion Fuentes[] = {
    {"RBInterZarviwin", "Archivos de intercambio ZarviWin", nullptr, General, false, true},
    {"RBInterZarviwin2001", "Archivos de intercambio ZarviWin (2001 y anteriores)", nullptr, De2001},
    {"RBOrgGrupos", "Organizador de grupos", nullptr, Organizador},
    {"RBZGest", "ZGest", nullptr, General},
    {"RBDelphos", "Delphos", conversor::Delphos, General},
    {"RBGescen", "Gescen", conversor::Gescen, General},
    {"RBIES2000", "IES 2000", conversor::Ies2000, General, true},
    {"RBSaga", "Saga", conversor::Saga, General},
    {"RBSauce", "Sauce", conversor::Sauce, General},
    {"RBSeneca", "Séneca", conversor::Seneca, General},
    {"RBSice", "Sice", conversor::Sice, General},
    {"RBRayuela", "Rayuela", conversor::Rayuela, General},
    {"RBDAE", "DAE", conversor::Dae, General},
    {"RBGestIB", "GestIB Web", conversor::GestIB, General},
    {"RBYedra", "Yedra", conversor::Yedra, General},
    {"RBItaca", "Itaca", conversor::Itaca, General},
    {"RBPincelEkade", "Pincel-Ekade", conversor::PincelEkade, General},
    {"RBRacima", "Racima", conversor::Racima, General},
    {"RBXade", "Xade", conversor::Xade, General},
    {"RBAlboran", "Alborán", conversor::Alboran, General},
    {"RBSecreFacil", "SecreFacil", nullptr, General},
    {"RBGescola", "Gescola", conversor::Gescola, General},
    {"RBGestionAula", "Gestión Aula", conversor::GestionAula, General},
    {"RBSIGAD", "SIGAD", conversor::Sigad, General},
    {"RBPlanificacion", "Planificación (SAFA A.)", conversor::Planificacion, General},
    {"RBRaices", "Raíces", conversor::Raices, General},
};

} // namespace

std::span<const FuenteImportacion> FuentesImportacion() {
    return Fuentes;
}

const FuenteImportacion* BuscarFuenteImportacion(std::string_view clave) {
    for (const FuenteImportacion& f : Fuentes)
        if (clave == f.clave) return &f;
    return nullptr;
}

void BorrarCatalogoAsignaturas() {
    // Removal is best effort: a file that is absent or cannot be deleted only sets `e`, which
    // nobody reads.
    for (const char* nombre : {"MATIB.DBF", "MATIB.MDX", "MATIB.DB"}) {
        const std::string ruta = BuscarArchivo(UnirRuta(UnirRuta(CarpetaPrograma, "ZTEMP"), nombre));
        std::error_code e;
        // Only a file (or a link, which goes itself): never a folder of that name.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(ruta, e))) std::filesystem::remove(ruta, e);
    }
}

bool LimpiarBaseConversores() {
    const std::string ruta = RutaBaseConversores();
    // The empty suffix is the database itself. The other three are SQLite's side files; one left
    // from an earlier run could be applied to the new database of the same name.
    for (const char* resto : {"", "-journal", "-wal", "-shm"}) {
        const std::string r = BuscarArchivo(ruta + resto);
        std::error_code e;
        const auto estado = std::filesystem::symlink_status(r, e);
        if (e || estado.type() == std::filesystem::file_type::not_found) continue;
        // Only a file (or a link, which goes itself): never a folder of that name.
        if (estado.type() != std::filesystem::file_type::directory && std::filesystem::remove(r, e)) continue;
        // Reached when a folder has the name or the deletion failed. For a folder `e` is still
        // clear, which is how the message chooses between the system's error and "es una carpeta".
        MensajeIdioma("SIntercambioAnterior",
                      "No se puede borrar el archivo de intercambio anterior %s (%s): el programa de "
                      "conversi\xF3n no se ejecuta, para no importar sus datos antiguos.",
                      TituloAtencion, MB_OK | MB_ICONSTOP,
                      {TextoDeRuta(r), e ? TextoErrorSistema(e.value()) : std::string("es una carpeta")});
        return false;
    }
    return true;
}

bool ImportarFuente(int fila, const void* ventana) {
    if (fila < 0 || fila >= static_cast<int>(std::size(Fuentes))) return false;
    const FuenteImportacion& f = Fuentes[fila];
    const bool importado = f.importar(f, ventana);
    // New names are refused only after a successful import; a cancelled or failed one leaves the
    // setting as it was.
    if (importado) NoNuevosNomasgProfGrupAula = 1;
    return importado;
}
