/*
 * Lists and edits the language files as INI sections and switches the language in use. The
 * functions for sections and lines open the file at the given path on each call; those for the
 * current language go through the globals IdiomaActual and CarpetaPrograma. CambiarIdioma changes
 * the name and the open file, so RecargarTextosIdioma has to come after it for the texts to
 * follow, and GuardarIdiomaUsuario for the choice to be stored.
 */
#include "model/cambioidioma.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/ini.h"
#include "platform/texto.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

bool Blanco(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

bool NombreIdiomaValido(std::string_view nombre) {
    // The explicit length 2 keeps the NUL in the set of forbidden characters; as a plain C string
    // the set would end before it.
    return !nombre.empty() && nombre.size() <= 40 && nombre != "." && nombre != ".." &&
           nombre.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<std::string> IdiomasDisponibles(const std::string& carpeta) {
    std::vector<std::string> r;
    std::error_code ec;
    // An error in ec ends the listing, so a folder that cannot be opened gives an empty list; e2
    // is separate so that one unreadable entry is merely skipped.
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        const std::string nombre = it->path().filename().string();
        // The size test comes first because substr needs at least four characters; it also drops a
        // file named just ".IDI".
        if (nombre.size() <= 4 || !IgualesSinMayusculas(std::string_view(nombre).substr(nombre.size() - 4), ".IDI"))
            continue;
        std::string idioma = nombre.substr(0, nombre.size() - 4);
        if (NombreIdiomaValido(idioma)) r.push_back(std::move(idioma));
    }
    std::sort(r.begin(), r.end(), [](const std::string& a, const std::string& b) {
        const int c = CompararSinMayusculas(a, b);
        // Names equal but for case are ordered by their bytes, so the result does not depend on
        // the directory order.
        return c != 0 ? c < 0 : a < b;
    });
    return r;
}

std::vector<std::string> SeccionesIdioma(const std::string& ruta) {
    return ArchivoIni(ruta).Secciones();
}

std::vector<LineaIdioma> LineasIdioma(const std::string& ruta, const std::string& seccion) {
    const ArchivoIni ini(ruta);
    std::vector<LineaIdioma> r;
    std::set<std::string> vistas;
    for (std::string& clave : ini.Claves(seccion))
        if (vistas.insert(MayusculasLatin1(clave)).second) {
            // Read before clave is moved into the list in the next statement.
            std::string valor = ini.LeerCadena(seccion, clave, "");
            r.push_back({std::move(clave), std::move(valor)});
        }
    return r;
}

bool GuardarLineasIdioma(const std::string& ruta, const std::string& seccion, const std::vector<LineaIdioma>& lineas) {
    if (Blanco(seccion)) return true;
    ArchivoIni ini(ruta);
    bool bien = true;
    // The write stands before "&& bien", so a failed line does not keep the later ones from being
    // tried.
    for (const LineaIdioma& l : lineas)
        if (!Blanco(l.clave)) bien = ini.EscribirCadena(seccion, l.clave, l.valor) && bien;
    return bien;
}

std::string TextoOriginalIdioma(const std::string& seccion, const std::string& clave) {
    return ArchivoIni(RutaIdioma(CarpetaPrograma, IdiomaActual, ".INI")).LeerCadena(seccion, clave, "");
}

bool CambiarIdioma(std::string_view nombre) {
    if (!NombreIdiomaValido(nombre)) return false;
    CopiarTexto(IdiomaActual, nombre);
    AbrirArchivoIdioma(RutaIdioma(CarpetaPrograma, IdiomaActual));
    return true;
}

void RecargarTextosIdioma() {
    CargarTitulosYDias();
    CargarPalabrasImpresas();
}

bool GuardarIdiomaUsuario() {
    return EscribirAjuste("Idioma", IdiomaActual);
}

bool GuardarPalabrasImpresas(const std::vector<std::string>& palabras) {
    ArchivoIni* abierto = ArchivoIdioma();
    // Used when no language file is open.
    ArchivoIni propio(RutaIdioma(CarpetaPrograma, IdiomaActual[0] ? IdiomaActual : "Castellano"));
    ArchivoIni& ini = abierto ? *abierto : propio;
    bool bien = true;
    // A list shorter than the table leaves the remaining words as they are.
    for (std::size_t i = 0; i < std::size(PalabrasImpresas) && i < palabras.size(); ++i) {
        const PalabraIdioma& p = PalabrasImpresas[i];
        // Every word buffer holds 20 characters; a shorter buffer would cut more.
        CopiarTexto(p.destino, std::min<std::size_t>(p.capacidad, 21), palabras[i]);
        // Stores the buffer, not palabras[i], so the file holds the same cut text as the global.
        bien = ini.EscribirCadena("Otros", p.clave, p.destino) && bien;
    }
    return bien;
}

void LeerNombreCentro() {
    CopiarTexto(NombreCentro, LeerAjuste("Centro", NombreCentro));
}

bool GuardarNombreCentro(std::string_view nombre) {
    CopiarTexto(NombreCentro, nombre);
    return EscribirAjuste("Centro", NombreCentro);
}
