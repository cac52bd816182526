#include "platform/archivos.h"

#include "platform/texto.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Entorno(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v ? std::string(v) : std::string();
}

std::string CarpetaInicio() {
    std::string h = Entorno("HOME");
    return h.empty() ? std::string("/tmp") : h;
}

} // namespace

std::string BuscarArchivo(const std::string& ruta) {
    std::error_code ec;
    if (ruta.empty() || fs::exists(ruta, ec)) return ruta;
    fs::path p(ruta);
    fs::path actual = p.is_absolute() ? p.root_path() : fs::path(".");
    fs::path real = p.is_absolute() ? p.root_path() : fs::path();
    for (const auto& parte : p.relative_path()) {
        std::string nombre = parte.string();
        if (nombre.empty() || nombre == ".") continue;
        fs::path exacto = actual / parte;
        if (nombre == ".." || fs::exists(exacto, ec)) {
            actual = exacto;
            real /= parte;
            continue;
        }
        bool hallado = false;
        for (fs::directory_iterator it(actual, ec), fin; !ec && it != fin; it.increment(ec)) {
            std::string candidato = it->path().filename().string();
            if (IgualesSinMayusculas(candidato, nombre)) {
                actual /= candidato;
                real /= candidato;
                hallado = true;
                break;
            }
        }
        if (!hallado) return ruta;
    }
    return real.string();
}

std::string BuscarConExtension(const std::string& base, std::string_view extension) {
    const std::string exacta = base + std::string(extension);
    std::error_code ec;
    if (exacta.empty() || fs::exists(exacta, ec)) return exacta;
    const fs::path p(exacta);
    const std::string nombre = p.filename().string();
    if (nombre.size() < extension.size()) return exacta;
    const std::size_t largoBase = nombre.size() - extension.size();
    const std::string carpeta = p.has_parent_path() ? BuscarArchivo(p.parent_path().string()) : std::string();
    for (fs::directory_iterator it(carpeta.empty() ? fs::path(".") : fs::path(carpeta), ec), fin; !ec && it != fin;
         it.increment(ec)) {
        const std::string candidato = it->path().filename().string();
        if (candidato.size() == nombre.size() && candidato.compare(0, largoBase, nombre, 0, largoBase) == 0 &&
            IgualesSinMayusculas(std::string_view(candidato).substr(largoBase), extension))
            return carpeta.empty() ? candidato : UnirRuta(carpeta, candidato);
    }
    return exacta;
}

bool ExisteArchivo(const std::string& ruta) {
    std::error_code ec;
    return fs::is_regular_file(BuscarArchivo(ruta), ec);
}

bool ExisteCarpeta(const std::string& ruta) {
    std::error_code ec;
    return fs::is_directory(BuscarArchivo(ruta), ec);
}

std::string UnirRuta(std::string_view carpeta, std::string_view nombre) {
    if (carpeta.empty()) return std::string(nombre);
    if (nombre.empty()) return std::string(carpeta);
    std::string r(carpeta);
    if (r.back() != '/') r += '/';
    while (!nombre.empty() && nombre.front() == '/')
        nombre.remove_prefix(1);
    r += nombre;
    return r;
}

namespace {

std::size_t InicioNombre(std::string_view ruta) {
    const std::size_t barra = ruta.find_last_of('/');
    return barra == std::string_view::npos ? 0 : barra + 1;
}

std::size_t InicioExtension(std::string_view ruta) {
    const std::size_t punto = ruta.find_last_of('.');
    return punto != std::string_view::npos && punto > InicioNombre(ruta) ? punto : ruta.size();
}

// The folder a path's file is in, as the system takes it ("/" for "/x", "." for "x").
std::string CarpetaSistema(std::string_view ruta) {
    const std::size_t inicio = InicioNombre(ruta);
    if (inicio == 0) return ".";
    return inicio == 1 ? std::string("/") : std::string(ruta.substr(0, inicio - 1));
}

// The longest file name `carpeta` takes: NAME_MAX on most file systems,
// fewer bytes on some (an encrypted home folder).
std::size_t LargoNombreEn(const std::string& carpeta) {
    const long n = ::pathconf(carpeta.c_str(), _PC_NAME_MAX);
    return n > 0 && n < NAME_MAX ? static_cast<std::size_t>(n) : NAME_MAX;
}

} // namespace

std::string CarpetaDeRuta(std::string_view ruta) {
    const std::size_t inicio = InicioNombre(ruta);
    return std::string(ruta.substr(0, inicio == 0 ? 0 : inicio - 1));
}

std::string NombreDeRuta(std::string_view ruta) {
    return std::string(ruta.substr(InicioNombre(ruta)));
}

std::string ExtensionDeRuta(std::string_view ruta) {
    return std::string(ruta.substr(InicioExtension(ruta)));
}

std::string RutaSinExtension(std::string_view ruta) {
    return std::string(ruta.substr(0, InicioExtension(ruta)));
}

std::string DestinoEscritura(const std::string& ruta) {
    std::error_code ec;
    fs::path p(ruta);
    // Bounded, as the system bounds a chain of links.
    for (int salto = 0; salto < 40 && fs::is_symlink(p, ec); ++salto) {
        const fs::path enlazado = fs::read_symlink(p, ec);
        if (ec) break;
        p = enlazado.is_absolute() ? enlazado : p.parent_path() / enlazado;
    }
    return p.string();
}

namespace {

// `heredar`: the new file takes the permissions of the one it replaces;
// `sinEnlace`: a link at `destino` is refused instead of followed.
bool EscribirConPermisos(const std::string& destino, std::string_view contenido, mode_t permisos, bool heredar,
                         bool sincronizar = true, bool sinEnlace = false, std::string* motivo = nullptr) {
    auto rechazo = [&](std::string m) {
        if (motivo) *motivo = std::move(m);
        return false;
    };
    if (std::string m = MotivoDestino(destino); !m.empty()) return rechazo(m);
    struct stat propio {};
    if (sinEnlace && ::lstat(destino.c_str(), &propio) == 0 && S_ISLNK(propio.st_mode))
        return rechazo("es un enlace simb\xF3lico");
    const std::string ruta = DestinoEscritura(destino);
    if (const ExcesoLargo e = ExcesoLargoEscritura(ruta); e != ExcesoLargo::Ninguno)
        return rechazo(MotivoExcesoLargo(e));
    BorrarRestosEscrituraUnaVez(CarpetaDeRuta(ruta));
    // What the write replaces: the file there now; anything else there at its end stays.
    const HuellaArchivo reemplazado = HuellaDe(ruta);
    std::string tmp = NombreTemporalEscritura(ruta);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, permisos);
    if (fd < 0) return rechazo(TextoErrorSistema(errno));
    struct stat creado {};
    const bool identificado = ::fstat(fd, &creado) == 0;
    struct stat previo {};
    // The owner always keeps reading and writing it: a copy replaced later must stay writable.
    if (heredar && ::stat(ruta.c_str(), &previo) == 0) ::fchmod(fd, (previo.st_mode & 07777) | S_IRUSR | S_IWUSR);
    const char* p = contenido.data();
    std::size_t resto = contenido.size();
    bool bien = true;
    while (resto > 0) {
        ssize_t n = ::write(fd, p, resto);
        if (n <= 0) {
            bien = false;
            break;
        }
        p += n;
        resto -= static_cast<std::size_t>(n);
    }
    if (bien && sincronizar && ::fsync(fd) != 0) bien = false;
    if (::close(fd) != 0) bien = false;
    // What took the name meanwhile is never replaced.
    std::string m;
    if (bien && !RenombrarSobreArchivo(tmp, ruta, reemplazado, &m)) bien = false;
    if (!bien) {
        if (identificado) BorrarSiEsElMismo(tmp, creado);
        if (m.empty()) m = MotivoDestino(ruta);
        return rechazo(m.empty() ? "no se puede escribir" : m);
    }
    return bien;
}

} // namespace

namespace {

constexpr std::string_view MarcaTemporal = ".zarviwin-", FinTemporal = ".tmp";
constexpr std::size_t CifrasAzar = 16;
// The largest process id Linux gives (PID_MAX_LIMIT).
constexpr long MaxPid = 4194304;
// The longest suffix SQLite puts after a name it opens.
constexpr std::string_view SufijoMasLargo = "-journal";
// A character cut short takes at most this many bytes off a cut name.
constexpr std::size_t BytesCaracterCortado = 3;

// The longest temporary name a folder takes with SQLite's suffix after it.
std::size_t LargoTemporalEn(const std::string& carpeta) {
    const std::size_t n = LargoNombreEn(carpeta);
    return n > SufijoMasLargo.size() ? n - SufijoMasLargo.size() : 0;
}

// The writer's process id, the length of the (maybe cut) target's name and
// of the name up to ".tmp" in a name made by NombreTemporalEscritura (with
// SQLite's side files after it); pid 0 when `nombre` is no such name.
struct Resto {
    long pid = 0;
    std::size_t largoDestino = 0, largoTemporal = 0;
};
Resto LeerResto(std::string_view nombre) {
    const std::size_t marca = nombre.rfind(MarcaTemporal);
    if (marca == std::string_view::npos || marca == 0) return {};
    std::string_view resto = nombre.substr(marca + MarcaTemporal.size());
    // The program writes a process id without leading zeros: "01234" is a name of someone else's.
    if (!resto.empty() && resto.front() == '0') return {};
    std::size_t cifras = 0;
    long pid = 0;
    while (cifras < resto.size() && cifras < 8 && resto[cifras] >= '0' && resto[cifras] <= '9')
        pid = pid * 10 + (resto[cifras++] - '0');
    if (cifras == 0 || pid <= 0 || pid > MaxPid || resto.size() < cifras + 1 + CifrasAzar || resto[cifras] != '-')
        return {};
    resto.remove_prefix(cifras + 1);
    for (char c : resto.substr(0, CifrasAzar))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
    resto.remove_prefix(CifrasAzar);
    if (resto.substr(0, FinTemporal.size()) != FinTemporal) return {};
    resto.remove_prefix(FinTemporal.size());
    if (!resto.empty() && resto != "-journal" && resto != "-wal" && resto != "-shm") return {};
    return {pid, marca, nombre.size() - resto.size()};
}

// Whether the target of the leftover `nombre` still stands in `dir`: the
// name before the marker or, when the temporary name is as long as the
// folder lets one be (the target's name was cut to fit), a longer name that
// begins with it and is no temporary name.
bool DestinoEnPie(const fs::path& dir, const std::string& nombre, const Resto& r, std::size_t largoTemporal) {
    const std::string destino = nombre.substr(0, r.largoDestino);
    struct stat st {};
    if (::lstat((dir / destino).c_str(), &st) == 0) return true;
    if (r.largoTemporal + BytesCaracterCortado < largoTemporal) return false;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string otro = it->path().filename().string();
        if (otro.size() > destino.size() && otro.compare(0, destino.size(), destino) == 0 && LeerResto(otro).pid == 0)
            return true;
    }
    return false;
}

bool ProcesoVivo(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::atomic<int> recorridosRestos{0};
std::mutex mutexRestos;
// The folders looked at in this run, by device and inode, so that two
// spellings of one folder count once.
std::set<std::pair<dev_t, ino_t>> carpetasMiradas;

// Marks `carpeta` as looked at; false when it already was (or cannot be stat'ed).
bool MarcarCarpeta(const std::string& carpeta) {
    struct stat st {};
    if (::stat(carpeta.empty() ? "." : carpeta.c_str(), &st) != 0) return false;
    return carpetasMiradas.insert({st.st_dev, st.st_ino}).second;
}

int BorrarRestosEn(const std::string& carpeta) {
    recorridosRestos.fetch_add(1, std::memory_order_relaxed);
    int borrados = 0;
    std::error_code ec;
    const fs::path dir = carpeta.empty() ? fs::path(".") : fs::path(carpeta);
    const std::size_t largoTemporal = LargoTemporalEn(dir.string());
    fs::directory_iterator it(dir, ec), fin;
    for (; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        const Resto r = LeerResto(nombre);
        // Only the program's own name, left by a writer that is gone...
        if (r.pid == 0 || r.pid == ::getpid() || ProcesoVivo(r.pid)) continue;
        // ...beside the target it was writing, which still stands...
        if (!DestinoEnPie(dir, nombre, r, largoTemporal)) continue;
        // ...and a regular file of this user.
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (::unlink(it->path().c_str()) == 0) ++borrados;
    }
    return borrados;
}

} // namespace

std::string NombreTemporalEscritura(const std::string& destino, long pid) {
    static thread_local std::mt19937_64 azar{std::random_device{}()};
    char parte[CifrasAzar + 1];
    std::snprintf(parte, sizeof parte, "%016llx", static_cast<unsigned long long>(azar()));
    const std::string cola = std::string(MarcaTemporal) +
                             std::to_string(pid > 0 ? pid : static_cast<long>(::getpid())) + "-" + parte +
                             std::string(FinTemporal);
    // A long name is cut so that the temporary name, and SQLite's beside it, fit.
    const std::size_t inicio = InicioNombre(destino), cabe = LargoTemporalEn(CarpetaSistema(destino));
    std::size_t largo = destino.size() - inicio;
    if (largo + cola.size() > cabe) {
        largo = cabe > cola.size() ? cabe - cola.size() : 0;
        while (largo > 0 && (static_cast<unsigned char>(destino[inicio + largo]) & 0xC0) == 0x80)
            --largo;
    }
    return destino.substr(0, inicio + largo) + cola;
}

ExcesoLargo ExcesoLargoEscritura(const std::string& ruta, std::size_t limite) {
    if (ruta.size() - InicioNombre(ruta) > LargoNombreEn(CarpetaSistema(ruta))) return ExcesoLargo::Nombre;
    // The temporary name of the largest process id, with SQLite's longest suffix.
    if (ruta.size() > limite || NombreTemporalEscritura(ruta, MaxPid).size() + SufijoMasLargo.size() > limite)
        return ExcesoLargo::Ruta;
    return ExcesoLargo::Ninguno;
}

std::string MotivoExcesoLargo(ExcesoLargo exceso) {
    switch (exceso) {
    case ExcesoLargo::Ninguno:
        break;
    case ExcesoLargo::Nombre:
        return "el nombre del archivo es demasiado largo";
    case ExcesoLargo::Ruta:
        return "la ruta del archivo es demasiado larga";
    }
    return {};
}

int BorrarRestosEscritura(const std::string& carpeta) {
    std::lock_guard<std::mutex> bloqueo(mutexRestos);
    MarcarCarpeta(carpeta);
    return BorrarRestosEn(carpeta);
}

void BorrarRestosEscrituraUnaVez(const std::string& carpeta) {
    std::lock_guard<std::mutex> bloqueo(mutexRestos);
    if (MarcarCarpeta(carpeta)) BorrarRestosEn(carpeta);
}

int RecorridosRestosEscritura() {
    return recorridosRestos.load(std::memory_order_relaxed);
}

void BorrarSiEsElMismo(const std::string& ruta, const struct stat& propio) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) == 0 && st.st_dev == propio.st_dev && st.st_ino == propio.st_ino)
        ::unlink(ruta.c_str());
}

HuellaArchivo HuellaDe(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0) return {};
    return {true,
            static_cast<unsigned long long>(st.st_dev),
            static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec)};
}

namespace {

constexpr const char* CambiadoAlEscribir = "otro programa ha puesto o cambiado el archivo mientras se escrib\xED"
                                           "a; se ha dejado como est\xE1";

// What another writer put at `destino` while the program wrote, and the
// exchange brought back to `temporal`, goes back to `destino`; should it not
// go back, it stays beside under a name no leftover has ("<name>.conservado"). The
// reason for the user, which says where it is.
std::string DevolverAjeno(const std::string& temporal, const std::string& destino) {
    std::string m = MotivoDestino(temporal);
    struct stat st {};
    if (::lstat(temporal.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) m = "es un enlace simb\xF3lico";
    if (m.empty()) m = CambiadoAlEscribir;
    if (::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, destino.c_str(), RENAME_EXCHANGE) == 0 ||
        ::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
        return m;
    const std::string conservado = temporal.substr(0, temporal.size() - FinTemporal.size()) + ".conservado";
    if (::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, conservado.c_str(), RENAME_NOREPLACE) == 0)
        return m +
               "; lo que hab\xED"
               "a se ha guardado en " +
               TextoDeRuta(conservado);
    return m +
           "; lo que hab\xED"
           "a se ha quedado en " +
           TextoDeRuta(temporal);
}

} // namespace

std::function<void(const std::string&)> AntesDelRenombrado;

bool RenombrarSobreArchivo(const std::string& temporal, const std::string& destino, const HuellaArchivo& previo,
                           std::string* motivo) {
    auto rechazo = [&](std::string m) {
        if (motivo) *motivo = std::move(m);
        return false;
    };
    if (AntesDelRenombrado) AntesDelRenombrado(destino);
    // A free name is taken only while it is still free.
    if (::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0) return true;
    const bool sinSoporte = errno == EINVAL || errno == ENOSYS || errno == EXDEV;
    if (!sinSoporte && errno != EEXIST) return rechazo(TextoErrorSistema(errno));
    if (!sinSoporte) {
        // Swapped, so that what stood at the name is looked at after it left:
        // only the file the write replaces goes; whatever took the name after
        // the write began goes back, untouched.
        if (::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, destino.c_str(), RENAME_EXCHANGE) == 0) {
            struct stat st {};
            if (previo.existe && HuellaDe(temporal) == previo && ::lstat(temporal.c_str(), &st) == 0 &&
                S_ISREG(st.st_mode)) {
                ::unlink(temporal.c_str());
                return true;
            }
            return rechazo(DevolverAjeno(temporal, destino));
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EXDEV) return rechazo(TextoErrorSistema(errno));
    }
    // A file system without the exchange (some network ones): the last check,
    // then a plain rename, which leaves a moment between the two.
    if (std::string m = MotivoDestino(destino); !m.empty()) return rechazo(m);
    if (const HuellaArchivo ahora = HuellaDe(destino); ahora.existe && !(ahora == previo))
        return rechazo(CambiadoAlEscribir);
    if (std::rename(temporal.c_str(), destino.c_str()) != 0) return rechazo(TextoErrorSistema(errno));
    return true;
}

bool DestinoAdmitido(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0) return errno == ENOENT;
    return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string MotivoDestino(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        if (errno != ENAMETOOLONG) return "no se puede consultar";
        const ExcesoLargo e = ExcesoLargoEscritura(ruta);
        return MotivoExcesoLargo(e == ExcesoLargo::Ninguno ? ExcesoLargo::Ruta : e);
    }
    const bool enlace = S_ISLNK(st.st_mode);
    if (enlace && ::stat(ruta.c_str(), &st) != 0) return "es un enlace simb\xF3lico roto";
    const std::string a = enlace ? "es un enlace simb\xF3lico a " : "es ";
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return a + "una carpeta";
    if (S_ISFIFO(st.st_mode)) return a + "una FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return a + "un dispositivo";
    return a + "algo que no es un archivo normal";
}

bool NombreSimple(std::string_view nombre) {
    if (nombre.empty() || nombre == "." || nombre == "..") return false;
    for (char c : nombre)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

bool EscribirArchivoSeguro(const std::string& ruta, std::string_view contenido, std::string* motivo) {
    return EscribirConPermisos(ruta, contenido, 0644, true, true, false, motivo);
}

bool EscribirArchivoPrivado(const std::string& ruta, std::string_view contenido, std::string* motivo) {
    // The temporary file is private from its creation, so the text is never readable by others.
    return EscribirConPermisos(ruta, contenido, 0600, false, true, true, motivo);
}

int AbrirExistente(const std::string& ruta, int flags) {
    const int fd = ::open(ruta.c_str(), flags);
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
    const std::string nombre = NombreDeRuta(ruta), carpeta = CarpetaSistema(ruta);
    if (nombre.size() > LargoNombreEn(carpeta)) {
        errno = ENOENT;
        return -1;
    }
    const int dir = ::open(carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int r = ::openat(dir, nombre.c_str(), flags);
    const int e = errno;
    ::close(dir);
    errno = e;
    return r;
}

namespace {

// Opens a regular file for reading without ever waiting on a FIFO or device;
// fd stays -1 unless the result is Leido.
struct ArchivoRegular {
    int fd = -1;
    long long tamano = 0;
    ~ArchivoRegular() {
        if (fd >= 0) ::close(fd);
    }
    LecturaArchivo Abrir(const std::string& ruta) {
        fd = AbrirExistente(ruta, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? LecturaArchivo::NoExiste : LecturaArchivo::Error;
        struct stat st {};
        if (::fstat(fd, &st) != 0) return LecturaArchivo::Error;
        if (!S_ISREG(st.st_mode)) return LecturaArchivo::NoRegular;
        tamano = st.st_size;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return LecturaArchivo::Error;
        return LecturaArchivo::Leido;
    }
    // Up to n bytes (fewer at the end of the file); false on a read error.
    bool Leer(std::string& datos, std::size_t n) {
        datos.clear();
        while (datos.size() < n) {
            char bloque[65536];
            const ssize_t r = ::read(fd, bloque, std::min(sizeof bloque, n - datos.size()));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return false;
            if (r == 0) break;
            datos.append(bloque, static_cast<std::size_t>(r));
        }
        return true;
    }
};

} // namespace

LecturaArchivo LeerArchivoRegular(const std::string& ruta, std::string& contenido, std::size_t limite) {
    ArchivoRegular a;
    const LecturaArchivo r = a.Abrir(ruta);
    if (r != LecturaArchivo::Leido) return r;
    if (a.tamano < 0 || static_cast<unsigned long long>(a.tamano) > limite) return LecturaArchivo::Grande;
    std::string datos;
    datos.reserve(static_cast<std::size_t>(a.tamano));
    // The file may grow while it is read: one byte more than the limit is enough to tell.
    if (!a.Leer(datos, limite + 1)) return LecturaArchivo::Error;
    if (datos.size() > limite) return LecturaArchivo::Grande;
    contenido = std::move(datos);
    return LecturaArchivo::Leido;
}

LecturaArchivo LeerInicioArchivo(const std::string& ruta, std::size_t n, std::string& inicio) {
    ArchivoRegular a;
    const LecturaArchivo r = a.Abrir(ruta);
    if (r != LecturaArchivo::Leido) return r;
    return a.Leer(inicio, n) ? LecturaArchivo::Leido : LecturaArchivo::Error;
}

std::string MotivoLectura(LecturaArchivo r) {
    switch (r) {
    case LecturaArchivo::Leido:
        return {};
    case LecturaArchivo::NoExiste:
        return "no existe";
    case LecturaArchivo::NoRegular:
        return "no es un archivo normal";
    case LecturaArchivo::Grande:
        return "es demasiado grande";
    case LecturaArchivo::Error:
        break;
    }
    return "no se puede leer";
}

bool LeerArchivo(const std::string& ruta, std::string& contenido, std::size_t limite) {
    return LeerArchivoRegular(ruta, contenido, limite) == LecturaArchivo::Leido;
}

LecturaArchivo CopiarArchivoRegular(const std::string& origen, const std::string& destino, long long limite) {
    ArchivoRegular a;
    const LecturaArchivo r = a.Abrir(origen);
    if (r != LecturaArchivo::Leido) return r;
    if (a.tamano < 0 || a.tamano > limite) return LecturaArchivo::Grande;
    const int fd = ::open(destino.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return LecturaArchivo::Error;
    bool bien = true;
    // Only the parts that hold data are read: a sparse file of gigabytes
    // costs what it holds.
    for (off_t desde = 0; bien && desde < a.tamano;) {
        off_t dato = ::lseek(a.fd, desde, SEEK_DATA);
        if (dato < 0 && errno == ENXIO) break;
        if (dato < 0) dato = desde; // no holes known here: all of it is data
        off_t hueco = ::lseek(a.fd, dato, SEEK_HOLE);
        if (hueco < 0 || hueco > a.tamano) hueco = a.tamano;
        for (off_t p = dato; bien && p < hueco;) {
            char bloque[65536];
            const ssize_t n =
                ::pread(a.fd, bloque, static_cast<std::size_t>(std::min<off_t>(sizeof bloque, hueco - p)), p);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Shorter than it said: what is left stays a hole.
                hueco = p;
                break;
            }
            for (ssize_t hecho = 0; bien && hecho < n;) {
                const ssize_t w = ::pwrite(fd, bloque + hecho, static_cast<std::size_t>(n - hecho), p + hecho);
                if (w < 0 && errno == EINTR) continue;
                bien = w > 0;
                if (bien) hecho += w;
            }
            p += n;
        }
        desde = std::max(hueco, dato + 1);
    }
    if (bien && ::ftruncate(fd, a.tamano) != 0) bien = false;
    if (::close(fd) != 0) bien = false;
    if (!bien) ::unlink(destino.c_str());
    return bien ? LecturaArchivo::Leido : LecturaArchivo::Error;
}

bool CopiarArchivo(const std::string& origen, const std::string& destino, bool sincronizar) {
    std::string datos;
    if (!LeerArchivo(origen, datos)) return false;
    return EscribirConPermisos(destino, datos, 0644, true, sincronizar);
}

std::string CarpetaProgramaPorDefecto() {
    std::string h = Entorno("ZARVIWIN_HOME");
    if (!h.empty()) return h;
    std::string x = Entorno("XDG_DATA_HOME");
    if (!x.empty()) return UnirRuta(x, "zarviwin");
    return UnirRuta(CarpetaInicio(), ".local/share/zarviwin");
}

std::string CarpetaConfiguracion() {
    std::string x = Entorno("XDG_CONFIG_HOME");
    if (!x.empty()) return UnirRuta(x, "zarviwin");
    return UnirRuta(CarpetaInicio(), ".config/zarviwin");
}

std::string CarpetaSuministrada() {
    std::string d = Entorno("ZARVIWIN_DATA");
    if (!d.empty()) return d;
    std::error_code ec;
#ifdef ZARVIS_DATA_DIR_BUILD
    if (fs::is_directory(ZARVIS_DATA_DIR_BUILD, ec)) return ZARVIS_DATA_DIR_BUILD;
#endif
#ifdef ZARVIS_DATA_DIR_INSTALL
    return ZARVIS_DATA_DIR_INSTALL;
#else
    return {};
#endif
}

bool PrepararCarpetaPrograma(const std::string& carpeta, const std::string& suministrada, std::string& error) {
    std::error_code ec;
    bool creada = !fs::exists(carpeta, ec);
    fs::create_directories(carpeta, ec);
    if (ec || !fs::is_directory(carpeta, ec)) {
        error = "No se puede crear la carpeta del programa " + TextoDeRuta(carpeta);
        return false;
    }
    if (::access(carpeta.c_str(), W_OK) != 0) {
        error = "No se puede escribir en la carpeta del programa " + TextoDeRuta(carpeta);
        return false;
    }
    std::vector<fs::path> copiados; // undone on failure, deepest first
    auto deshacer = [&] {
        for (auto it = copiados.rbegin(); it != copiados.rend(); ++it)
            fs::remove(*it, ec);
        if (creada) fs::remove(carpeta, ec);
    };
    if (suministrada.empty() || !fs::is_directory(suministrada, ec)) return true; // nothing to supply
    for (fs::recursive_directory_iterator it(suministrada, ec), fin; !ec && it != fin; it.increment(ec)) {
        fs::path relativa = fs::relative(it->path(), suministrada, ec);
        fs::path destino = fs::path(BuscarArchivo((fs::path(carpeta) / relativa).string()));
        if (it->is_directory()) {
            if (!fs::exists(destino, ec)) {
                if (!fs::create_directory(destino, ec)) {
                    error = "No se puede crear la carpeta " + TextoDeRuta(destino.string());
                    deshacer();
                    return false;
                }
                copiados.push_back(destino);
            }
        } else if (it->is_regular_file() && !fs::exists(destino, ec)) {
            if (!CopiarArchivo(it->path().string(), destino.string())) {
                error = "No se puede copiar " + TextoDeRuta(relativa.string()) + " a la carpeta del programa " +
                        TextoDeRuta(carpeta);
                deshacer();
                return false;
            }
            copiados.push_back(destino);
        }
    }
    if (ec) {
        error = "No se pueden leer los archivos del programa en " + TextoDeRuta(suministrada);
        deshacer();
        return false;
    }
    return true;
}

BloqueoInstancia::~BloqueoInstancia() {
    Soltar();
}

bool BloqueoInstancia::Tomar(const std::string& carpeta) {
    Soltar();
    error_.clear();
    std::string ruta = UnirRuta(carpeta, "zarviwin.lock");
    // O_NONBLOCK: a FIFO in its place must not stop the start-up.
    int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error_ =
            "No se puede crear ni abrir el archivo de bloqueo " + TextoDeRuta(ruta) + ": " + TextoErrorSistema(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error_ = "El archivo de bloqueo " + TextoDeRuta(ruta) + " no es un archivo normal.";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e != EWOULDBLOCK)
            error_ = "No se puede bloquear el archivo " + TextoDeRuta(ruta) + ": " + TextoErrorSistema(e);
        return false;
    }
    fd_ = fd;
    return true;
}

void BloqueoInstancia::Soltar() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}
