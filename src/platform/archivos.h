#pragma once
// Files and folders: case-insensitive lookup, safe writes, the program folder
// with its supplied files, and the single-instance lock.

#include <sys/stat.h>

#include <climits>
#include <cstddef>
#include <functional>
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

// True when a file may be written at `ruta` by replacing it: a regular file
// (a link to one included) or a name not taken; never a folder, device,
// FIFO or dangling link.
bool DestinoAdmitido(const std::string& ruta);
// Why `ruta` may not be replaced by a written file, for a message ("es una
// carpeta" ...); empty when DestinoAdmitido. A name is never created where a
// device, a FIFO or a folder is, nor through a dangling link.
std::string MotivoDestino(const std::string& ruta);

// True when `nombre` is a bare file name read from a file or typed: not
// empty, no "/" or "\", not "." or "..", no control characters. Such a name
// is never taken as a path.
bool NombreSimple(std::string_view nombre);

// Which file stands at a name: its device, inode, size and time of change
// (`existe` false: nothing there). A link is not followed.
struct HuellaArchivo {
    bool existe = false;
    unsigned long long dispositivo = 0, inodo = 0;
    long long tamano = 0, segundos = 0, nanos = 0;
    bool operator==(const HuellaArchivo&) const = default;
};
HuellaArchivo HuellaDe(const std::string& ruta);
// Removes `ruta` only while it is still the file `propio` describes (the
// fstat of the descriptor the program made it with): never what another
// program put at the name since.
void BorrarSiEsElMismo(const std::string& ruta, const struct stat& propio);

// The last step of every safe write: renames `temporal` over `destino` only
// when what stands there is `previo`, the file the write meant to replace
// (taken when it began), or nothing. The names are swapped atomically and
// what left `destino` is looked at: `previo` is removed; anything else put
// there meanwhile (a file of the user's, a FIFO, device, folder or link) is
// swapped back and the rename refused, with the reason in `motivo`, and it
// is never removed (should it not go back, it is kept beside, under a name
// `motivo` gives). On failure `temporal` holds the new copy, or nothing.
// Where the file system cannot swap names, a check right before a plain
// rename stands in.
bool RenombrarSobreArchivo(const std::string& temporal, const std::string& destino, const HuellaArchivo& previo,
                           std::string* motivo = nullptr);
// Test seam: called with the target just before that step, where tests put a
// hostile writer.
extern std::function<void(const std::string&)> AntesDelRenombrado;

// The temporary file a write of the program puts beside `destino` while it
// writes: "<name>.zarviwin-<pid>-<16 hex digits>.tmp", the writer's process
// id (no leading zero) and a random part (`pid` 0: this process). A name too
// long for that, with SQLite's "-journal" after it, to fit the folder's limit
// of a name is cut (between characters) until it fits. No other name is ever
// taken for a leftover of the program.
std::string NombreTemporalEscritura(const std::string& destino, long pid = 0);

// Why a write of the program cannot take `ruta` for its length: its file
// name is longer than its folder takes (Nombre), or the temporary name beside
// it, with SQLite's longest suffix, is longer than `limite` bytes of a path
// (Ruta). Such a write is refused before anything is written.
enum class ExcesoLargo { Ninguno, Nombre, Ruta };
ExcesoLargo ExcesoLargoEscritura(const std::string& ruta, std::size_t limite = PATH_MAX - 1);
// The reason for a message: "el nombre del archivo es demasiado largo" ...
std::string MotivoExcesoLargo(ExcesoLargo exceso);

// Removes from `carpeta` what writes of the program left when they were
// killed half-way: names made by NombreTemporalEscritura (with SQLite's
// "-journal", "-wal" and "-shm" after them), and only regular files of this
// user whose writer is gone and whose target still stands beside them.
// Anything else, older loose "<name>.tmp-<pid>" names included, stays.
// Returns how many were removed; the folder counts as looked at for this run.
int BorrarRestosEscritura(const std::string& carpeta);
// The same, once per folder and run: the safe writes call it before each
// write, and only the first write into a folder looks at it.
void BorrarRestosEscrituraUnaVez(const std::string& carpeta);
// Test seam: how many times this process has read a folder looking for leftovers.
int RecorridosRestosEscritura();

// Writes the whole file through a temporary file in the same folder and a
// rename, so a failure leaves the previous file as it was. A link is
// followed to the regular file it names; what DestinoAdmitido refuses is
// left alone and the write fails, with the reason in `motivo` when given.
bool EscribirArchivoSeguro(const std::string& ruta, std::string_view contenido, std::string* motivo = nullptr);
// The same for a file only its owner may read (mode 0600); a link at `ruta`
// is refused, so the text never lands in a file the link chose.
bool EscribirArchivoPrivado(const std::string& ruta, std::string_view contenido, std::string* motivo = nullptr);
// open(2) of an existing file, to read it or look at it (O_PATH). A path
// longer than the system takes whose file name fits (a file beside one at
// the longest path) is opened through its folder; a name longer than its
// folder takes is not there (ENOENT).
int AbrirExistente(const std::string& ruta, int flags);

// Reads a whole file. Only a regular file (a link to one included) of at most
// `limite` bytes is read: a folder, FIFO, device or socket is opened without
// waiting and never read, so no side file can block the program or fill its
// memory.
enum class LecturaArchivo { Leido, NoExiste, NoRegular, Grande, Error };
LecturaArchivo LeerArchivoRegular(const std::string& ruta, std::string& contenido, std::size_t limite);
// The first n bytes (fewer when the file is shorter) of a regular file, with
// the same refusals.
LecturaArchivo LeerInicioArchivo(const std::string& ruta, std::size_t n, std::string& inicio);
// Why a read failed, for a message ("no es un archivo normal" ...).
std::string MotivoLectura(LecturaArchivo r);
constexpr std::size_t LimiteArchivoLectura = 64u << 20;
bool LeerArchivo(const std::string& ruta, std::string& contenido, std::size_t limite = LimiteArchivoLectura);
// Copies a regular file of at most `limite` bytes to `destino` (made anew,
// mode 0600), its holes left as holes; refused as LeerArchivoRegular
// refuses. A failed copy leaves no `destino`.
LecturaArchivo CopiarArchivoRegular(const std::string& origen, const std::string& destino, long long limite);
// Byte-by-byte copy into a temporary file, then rename over `destino`
// (refused as EscribirArchivoSeguro refuses); without `sincronizar` the copy
// is not waited onto the disk first.
bool CopiarArchivo(const std::string& origen, const std::string& destino, bool sincronizar = true);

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
// failure nothing copied by this call stays behind, and `error` says why
// (Latin-1 text, as every message).
bool PrepararCarpetaPrograma(const std::string& carpeta, const std::string& suministrada, std::string& error);

// Holds an exclusive lock on "<carpeta>/zarviwin.lock" while it lives, so a
// second program on the same folder cannot overwrite the working copies.
class BloqueoInstancia {
public:
    BloqueoInstancia() = default;
    ~BloqueoInstancia();
    BloqueoInstancia(const BloqueoInstancia&) = delete;
    BloqueoInstancia& operator=(const BloqueoInstancia&) = delete;
    // False when another instance holds it or the lock file cannot be
    // opened; Error() then tells which.
    bool Tomar(const std::string& carpeta);
    // Empty after Tomar succeeded or when another instance holds the lock;
    // otherwise what is wrong with the lock file.
    const std::string& Error() const { return error_; }
    void Soltar();
    bool Tomado() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string error_;
};
