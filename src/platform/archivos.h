#pragma once
// Files and folders: case-insensitive lookup, safe writes, the program folder
// with its supplied files, and the single-instance lock.

#include <string>
#include <string_view>
#include <vector>

// The real path of an existing file or folder whose components match `ruta`
// without regard to case ("zarvis.db" finds "ZARVIS.DB"). An exact match
// wins. Returns `ruta` itself, unchanged, when nothing matches, so that a new
// file gets the spelling the caller gave. Paths are never lower-cased.
std::string BuscarArchivo(const std::string& ruta);
// `base` followed by `extension`, where an existing file whose extension
// differs only in case keeps its spelling ("curso" + ".BAK" finds
// "curso.bak"). The name before the extension must match exactly: names that
// differ in case belong to different documents here.
std::string BuscarConExtension(const std::string& base, std::string_view extension);
bool ExisteArchivo(const std::string& ruta); // after case-insensitive lookup
bool ExisteCarpeta(const std::string& ruta);

// Joins with "/" (an empty part is skipped).
std::string UnirRuta(std::string_view carpeta, std::string_view nombre);
// A path split at its last "/": the folder, without that "/" (empty when the
// path has none), and the file name.
std::string CarpetaDeRuta(std::string_view ruta);
std::string NombreDeRuta(std::string_view ruta);
// The file name's extension with its dot, from the name's last dot unless
// that dot starts the name ("curso.dat" ".dat", ".dat" none); empty when none.
std::string ExtensionDeRuta(std::string_view ruta);
// The path without that extension.
std::string RutaSinExtension(std::string_view ruta);

// The file that a write to `ruta` replaces: symbolic links are followed to
// their target, so a save through a link updates the file it names and the
// link stays a link.
std::string DestinoEscritura(const std::string& ruta);

// Writes the whole file through a temporary file in the same folder and a
// rename, so a failure leaves the previous file as it was.
bool EscribirArchivoSeguro(const std::string& ruta, std::string_view contenido);
// The same for a file only its owner may read (mode 0600).
bool EscribirArchivoPrivado(const std::string& ruta, std::string_view contenido);
bool LeerArchivo(const std::string& ruta, std::string& contenido);
// Byte-by-byte copy into a temporary file, then rename over `destino`.
bool CopiarArchivo(const std::string& origen, const std::string& destino);

// The folder of the program's working files: $ZARVIWIN_HOME, else
// $XDG_DATA_HOME/zarviwin, else ~/.local/share/zarviwin.
std::string CarpetaProgramaPorDefecto();
// The user-settings folder: $XDG_CONFIG_HOME/zarviwin, else ~/.config/zarviwin.
std::string CarpetaConfiguracion();
// The installed copy of the supplied files: $ZARVIWIN_DATA, else the build
// tree's data folder, else the install prefix's share/zarviwin.
std::string CarpetaSuministrada();

// Creates the program folder when needed and copies in every supplied file
// it lacks (folders included). Files already present are left alone. On
// failure nothing copied by this call stays behind, and `error` says why.
bool PrepararCarpetaPrograma(const std::string& carpeta, const std::string& suministrada, std::string& error);

// Holds an exclusive lock on "<carpeta>/zarviwin.lock" while it lives, so a
// second program on the same folder cannot overwrite the working copies.
class BloqueoInstancia {
public:
    BloqueoInstancia() = default;
    ~BloqueoInstancia();
    BloqueoInstancia(const BloqueoInstancia&) = delete;
    BloqueoInstancia& operator=(const BloqueoInstancia&) = delete;
    // False when another instance holds it (or the file cannot be opened).
    bool Tomar(const std::string& carpeta);
    void Soltar();
    bool Tomado() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
