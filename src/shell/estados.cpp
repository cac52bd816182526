#include "shell/estados.h"

#include "engine/generacion.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <ctime>
#include <filesystem>

RelojRespaldo RelojDeRespaldo;
std::function<long long()> SegundosActuales = [] { return static_cast<long long>(std::time(nullptr)); };

namespace {

namespace fs = std::filesystem;

// Every file of the document's folder named like the document with an
// extension beginning ".Z"; `numero` is -1 when what follows is not digits.
std::vector<EstadoGuardado> ArchivosZ() {
    std::vector<EstadoGuardado> r;
    if (!DatosCargados || NombreDocumento[0] == '\0') return r;
    std::error_code e;
    const std::string carpeta = CarpetaDocumento[0] ? CarpetaDocumento : ".";
    fs::directory_iterator it(carpeta, e), fin;
    for (; !e && it != fin; it.increment(e)) {
        const std::string nombre = it->path().filename().string();
        const std::string extension = ExtensionDeRuta(nombre);
        if (extension.size() < 2 || (extension[1] != 'Z' && extension[1] != 'z')) continue;
        if (!IgualesSinMayusculas(RutaSinExtension(nombre), NombreDocumento)) continue;
        EstadoGuardado estado;
        estado.ruta = it->path().string();
        const std::string cifras = extension.substr(2);
        estado.numero = cifras.empty() || cifras.size() > 9 ? -1 : 0;
        for (char c : cifras)
            estado.numero = c >= '0' && c <= '9' && estado.numero >= 0 ? estado.numero * 10 + (c - '0') : -1;
        struct stat st {};
        if (::stat(estado.ruta.c_str(), &st) == 0) estado.fecha = st.st_mtime;
        r.push_back(std::move(estado));
    }
    return r;
}

} // namespace

std::vector<EstadoGuardado> ListarEstados() {
    std::vector<EstadoGuardado> r;
    for (auto& e : ArchivosZ())
        if (e.numero >= 0) r.push_back(std::move(e));
    return r;
}

int SiguienteEstado(const std::vector<EstadoGuardado>& estados) {
    bool ocupado[100] = {};
    for (const auto& e : estados)
        if (e.numero >= 1 && e.numero <= 99) ocupado[e.numero] = true;
    for (int n = 1; n <= 99; ++n)
        if (!ocupado[n]) return n;
    return 0;
}

bool SalvarEstadoActual() {
    if (!DatosCargados || NombreDocumento[0] == '\0') return false;
    std::error_code e;
    const std::string carpeta = CarpetaDocumento[0] ? CarpetaDocumento : ".";
    if (!fs::is_directory(carpeta, e)) return false;
    const int n = SiguienteEstado(ListarEstados());
    if (n == 0) {
        MensajeIdioma("SLimiteEstados",
                      "Se ha alcanzado el limite de estados \nDeben ser borrados algunos de los existentes",
                      TituloAtencion, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    char extension[8];
    std::snprintf(extension, sizeof extension, ".Z%02d", n);
    const std::string ruta = UnirRuta(carpeta, std::string(NombreDocumento) + extension);
    if (!SalvarDocumento(ruta.c_str())) return false;
    EscribirEstadoSalvado(FormatearTexto(TextoIdioma("SEstadoSalvado", "Estado actual salvado como %s (estado %d)"),
                                         {NombreDeRuta(ruta), n}));
    return true;
}

std::string LineaEstado(const EstadoGuardado& estado) {
    std::time_t t = static_cast<std::time_t>(estado.fecha);
    std::tm local{};
    localtime_r(&t, &local);
    char fecha[32];
    std::strftime(fecha, sizeof fecha, "%Y-%m-%d  %H:%M:%S", &local);
    char linea[64];
    std::snprintf(linea, sizeof linea, "%02d   %s", estado.numero, fecha);
    return linea;
}

bool BorrarEstado(const EstadoGuardado& estado) {
    std::error_code e;
    return fs::remove(estado.ruta, e) && !e;
}

void BorrarTodosEstados() {
    for (;;) {
        bool borrado = false;
        // Only the states the window lists (".Z" and digits). Other files
        // of the document's name (a comments file ".ZOM", a user's zip) are
        // the user's.
        for (const auto& estado : ArchivosZ())
            if (estado.numero >= 0) borrado = BorrarEstado(estado) || borrado;
        if (!borrado) return;
    }
}

bool RecuperarEstado(const EstadoGuardado& estado) {
    if (!PreguntarSalvarDocumento(true)) return false;
    std::error_code e;
    if (!fs::is_regular_file(estado.ruta, e)) {
        // Gone meanwhile says nothing; anything else there is told.
        if (fs::exists(fs::symlink_status(estado.ruta, e))) {
            const std::string motivo = MotivoDestino(estado.ruta);
            MensajeIdioma(
                "SEstadoNoArchivo", "El estado %s no se puede recuperar: %s.", TituloAtencion, MB_OK | MB_ICONWARNING,
                {Latin1DeUtf8(NombreDeRuta(estado.ruta)), motivo.empty() ? "no es un archivo normal" : motivo});
        }
        return false;
    }
    AbrirEstadoGuardado(estado.ruta);
    return true;
}

void ReiniciarRelojRespaldo() {
    RelojDeRespaldo.ultimaComprobacion = RelojDeRespaldo.ultimoRespaldo = SegundosActuales();
}

void ComprobarRespaldo(RelojRespaldo& reloj, bool ocupado) {
    const long long ahora = SegundosActuales();
    if (ahora == reloj.ultimaComprobacion) return;
    reloj.ultimaComprobacion = ahora;
    if (!DatosCargados) return;
    if (static_cast<double>(ahora - reloj.ultimoRespaldo) <= MinutosRespaldo * 60.0) return;
    reloj.ultimoRespaldo = ahora;
    if (ocupado || GeneracionEnCurso() || Cargando || Salvando) return;
    SalvarCopiaRespaldo(RutaRespaldo());
}

namespace {

// One line a backup: "dev ino size seconds nanoseconds path".
struct RegistroRespaldo {
    unsigned long long dispositivo = 0, inodo = 0;
    long long tamano = 0, segundos = 0, nanos = 0;
    std::string ruta;
    bool operator==(const RegistroRespaldo& o) const = default;
};

constexpr std::size_t MaxRegistroRespaldos = 64u << 10;
constexpr std::size_t MaxRespaldosAnotados = 32;
// The free names a backup may take beside a file that is not its own.
constexpr int MaxNombresAparte = 99;

// The backups written while the program runs: a record that cannot be
// written (or read) does not make the program's own copy look foreign.
std::vector<RegistroRespaldo> anotadosEnMemoria;

std::vector<RegistroRespaldo> LeerRegistroRespaldos() {
    std::vector<RegistroRespaldo> r;
    std::string texto;
    struct stat st {};
    // Only the program's own record counts: never what a link there names.
    const std::string ruta = RutaRegistroRespaldos();
    if (::lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        LeerArchivoRegular(ruta, texto, MaxRegistroRespaldos) == LecturaArchivo::Leido) {
        std::istringstream lineas(texto);
        for (std::string linea; std::getline(lineas, linea);) {
            std::istringstream campos(linea);
            RegistroRespaldo e;
            if (!(campos >> e.dispositivo >> e.inodo >> e.tamano >> e.segundos >> e.nanos)) continue;
            campos.get();
            std::getline(campos, e.ruta);
            if (!e.ruta.empty()) r.push_back(std::move(e));
        }
    }
    for (const RegistroRespaldo& e : anotadosEnMemoria) {
        std::erase_if(r, [&](const RegistroRespaldo& x) { return x.ruta == e.ruta; });
        r.push_back(e);
    }
    return r;
}

// The identity of the file at `ruta`, not following a link; false when nothing is there.
bool IdentidadArchivo(const std::string& ruta, RegistroRespaldo& e, struct stat& st) {
    if (::lstat(ruta.c_str(), &st) != 0) return false;
    e.dispositivo = st.st_dev;
    e.inodo = st.st_ino;
    e.tamano = st.st_size;
    e.segundos = st.st_mtim.tv_sec;
    e.nanos = st.st_mtim.tv_nsec;
    e.ruta = ruta;
    return true;
}

// Nothing at `ruta`, no regular file (the save refuses it with its reason),
// or the file the program's last backup to that path left.
bool EsRespaldoPropio(const std::string& ruta) {
    RegistroRespaldo actual;
    struct stat st {};
    if (!IdentidadArchivo(ruta, actual, st) || !S_ISREG(st.st_mode)) return true;
    for (const RegistroRespaldo& e : LeerRegistroRespaldos())
        if (e == actual) return true;
    return false;
}

// The user's answer about a file at the backup's name that is not the
// program's: kept while the program runs, so the question is asked once.
struct RespuestaAjeno {
    std::string ruta;
    bool sustituir = false;
};
RespuestaAjeno respuestaAjeno;
std::string sinNombreAvisado;
bool registroFallidoAvisado = false;

// "RESPALDO_1.DAT" ...: the first name beside `ruta` that is free or the
// program's own copy; empty when all are taken.
std::string NombreAparte(const std::string& ruta) {
    const std::string base = RutaSinExtension(ruta), extension = ExtensionDeRuta(ruta);
    for (int n = 1; n <= MaxNombresAparte; ++n) {
        const std::string otra = base + "_" + std::to_string(n) + extension;
        if (EsRespaldoPropio(otra)) return otra;
    }
    return {};
}

} // namespace

std::string RutaRegistroRespaldos() {
    return UnirRuta(CarpetaPrograma, "respaldos.lst");
}

std::string DestinoRespaldo(const std::string& ruta) {
    if (EsRespaldoPropio(ruta)) return ruta;
    if (respuestaAjeno.ruta != ruta) {
        const std::string aparte = NombreAparte(ruta);
        const int r =
            aparte.empty()
                ? IDNO
                : MensajeIdioma("SRespaldoAjenoSustituir",
                                "%s no es una copia de respaldo de este programa. \xBFSustituirlo por la copia de "
                                "respaldo?\n\nSi responde No, la copia de respaldo se salvar\xE1 en %s.",
                                TituloAdvertencia, MB_YESNO | MB_ICONQUESTION,
                                {Latin1DeUtf8(ruta), Latin1DeUtf8(aparte)});
        respuestaAjeno = {ruta, r == IDYES};
    }
    if (respuestaAjeno.sustituir) return ruta;
    const std::string aparte = NombreAparte(ruta);
    if (aparte.empty() && sinNombreAvisado != ruta) {
        sinNombreAvisado = ruta;
        MensajeIdioma("SRespaldoAjeno",
                      "La copia de respaldo no se ha hecho: %s no es una copia de respaldo de este programa y no se "
                      "sustituye. Cambie el nombre de la copia en \"Copia de seguridad\" o aparte ese archivo.",
                      TituloAtencion, MB_OK | MB_ICONWARNING, {Latin1DeUtf8(ruta)});
    }
    return aparte;
}

void AnotarRespaldo(const std::string& ruta) {
    RegistroRespaldo nuevo;
    struct stat st {};
    if (!IdentidadArchivo(ruta, nuevo, st)) return;
    // Replaced with the user's leave, the file is the program's own now; a
    // file put there later is asked about again.
    if (respuestaAjeno.ruta == ruta && respuestaAjeno.sustituir) respuestaAjeno = {};
    if (sinNombreAvisado == ruta) sinNombreAvisado.clear();
    std::erase_if(anotadosEnMemoria, [&](const RegistroRespaldo& e) { return e.ruta == ruta; });
    anotadosEnMemoria.push_back(nuevo);
    std::vector<RegistroRespaldo> registro = LeerRegistroRespaldos();
    if (registro.size() > MaxRespaldosAnotados) registro.erase(registro.begin(), registro.end() - MaxRespaldosAnotados);
    std::string texto;
    for (const RegistroRespaldo& e : registro) {
        // A path with a line break would read back as two lines: such a backup stays unrecorded.
        if (e.ruta.find_first_of("\r\n") != std::string::npos) continue;
        texto += std::to_string(e.dispositivo) + " " + std::to_string(e.inodo) + " " + std::to_string(e.tamano) + " " +
                 std::to_string(e.segundos) + " " + std::to_string(e.nanos) + " " + e.ruta + "\n";
    }
    // A link or anything but a regular file at the record's name is refused, never followed.
    std::string motivo;
    if (EscribirArchivoPrivado(RutaRegistroRespaldos(), texto, &motivo)) {
        registroFallidoAvisado = false;
        return;
    }
    if (registroFallidoAvisado) return;
    registroFallidoAvisado = true;
    MensajeIdioma("SRegistroRespaldos", "No se ha podido anotar la copia de respaldo en %s: %s.", TituloAtencion,
                  MB_OK | MB_ICONWARNING, {Latin1DeUtf8(RutaRegistroRespaldos()), motivo});
}

void OlvidarRespaldos() {
    anotadosEnMemoria.clear();
    respuestaAjeno = {};
    sinNombreAvisado.clear();
    registroFallidoAvisado = false;
}
