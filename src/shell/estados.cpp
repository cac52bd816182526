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

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <ctime>
#include <filesystem>
#include <optional>
#include <tuple>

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
                                         {TextoDeRuta(NombreDeRuta(ruta)), n}));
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
                {TextoDeRuta(NombreDeRuta(estado.ruta)), motivo.empty() ? "no es un archivo normal" : motivo});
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

// One backup the program wrote: the identity of the file it left and the
// document it is a copy of (empty in a record of an older version).
struct RegistroRespaldo {
    unsigned long long dispositivo = 0, inodo = 0;
    long long tamano = 0, segundos = 0, nanos = 0;
    std::string ruta;
    std::string documento;
    bool MismoArchivo(const RegistroRespaldo& o) const {
        return std::tie(dispositivo, inodo, tamano, segundos, nanos, ruta) ==
               std::tie(o.dispositivo, o.inodo, o.tamano, o.segundos, o.nanos, o.ruta);
    }
};

// "No" to the question about a file at the backup's name that is not the
// program's: that file is kept and the backups go to `aparte`, the name the
// question gave.
struct RespuestaNo {
    std::string ruta, aparte;
};

struct Registro {
    std::vector<RegistroRespaldo> respaldos;
    std::vector<RespuestaNo> respuestas;
};

constexpr std::size_t MaxRegistroRespaldos = 64u << 10;
constexpr std::size_t MaxRespaldosAnotados = 32;
constexpr std::size_t MaxRespuestasAnotadas = 32;
// The free names a backup may take beside a file that is not its own.
constexpr int MaxNombresAparte = 99;

// What this run wrote or was told: a record that cannot be written (or read)
// neither makes the program's own copy look foreign nor asks again.
std::vector<RegistroRespaldo> anotadosEnMemoria;
std::vector<RespuestaNo> respuestasEnMemoria;

// The record's fields are separated by tabs: a tab, line break or "%" in a
// path is written as "%" and two hex digits.
std::string EscaparCampo(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            r += hex;
        } else {
            r += c;
        }
    }
    return r;
}

std::string DesescaparCampo(const std::string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            r += s[i];
        }
    }
    return r;
}

std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> r(1);
    for (char c : linea) {
        if (c == '\t')
            r.emplace_back();
        else
            r.back() += c;
    }
    return r;
}

bool NumeroCampo(const std::string& texto, auto& valor) {
    std::istringstream s(texto);
    return static_cast<bool>(s >> valor) && s.peek() == std::char_traits<char>::eof();
}

// Lines "R", then dev, ino, size, seconds, nanoseconds, path and document;
// "N", then the foreign file's path and the free name. A line of an older
// version, "dev ino size seconds nanoseconds path", is a backup of no known
// document.
Registro LeerRegistro() {
    Registro r;
    std::string texto;
    struct stat st {};
    // Only the program's own record counts: never what a link there names.
    const std::string ruta = RutaRegistroRespaldos();
    if (::lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        LeerArchivoRegular(ruta, texto, MaxRegistroRespaldos) == LecturaArchivo::Leido) {
        std::istringstream lineas(texto);
        for (std::string linea; std::getline(lineas, linea);) {
            const std::vector<std::string> c = Campos(linea);
            RegistroRespaldo e;
            if (c[0] == "R" && c.size() == 8) {
                if (!NumeroCampo(c[1], e.dispositivo) || !NumeroCampo(c[2], e.inodo) || !NumeroCampo(c[3], e.tamano) ||
                    !NumeroCampo(c[4], e.segundos) || !NumeroCampo(c[5], e.nanos))
                    continue;
                e.ruta = DesescaparCampo(c[6]);
                e.documento = DesescaparCampo(c[7]);
            } else if (c[0] == "N" && c.size() == 3) {
                RespuestaNo n{DesescaparCampo(c[1]), DesescaparCampo(c[2])};
                if (!n.ruta.empty() && !n.aparte.empty()) r.respuestas.push_back(std::move(n));
                continue;
            } else {
                std::istringstream campos(linea);
                if (!(campos >> e.dispositivo >> e.inodo >> e.tamano >> e.segundos >> e.nanos)) continue;
                campos.get();
                std::getline(campos, e.ruta);
            }
            if (!e.ruta.empty()) r.respaldos.push_back(std::move(e));
        }
    }
    for (const RegistroRespaldo& e : anotadosEnMemoria) {
        std::erase_if(r.respaldos, [&](const RegistroRespaldo& x) { return x.ruta == e.ruta; });
        r.respaldos.push_back(e);
    }
    for (const RespuestaNo& n : respuestasEnMemoria) {
        std::erase_if(r.respuestas, [&](const RespuestaNo& x) { return x.ruta == n.ruta; });
        r.respuestas.push_back(n);
    }
    return r;
}

bool registroFallidoAvisado = false;

// Writes the record, the latest entries kept. A link or anything but a
// regular file at the record's name is refused, never followed, and told once.
void EscribirRegistro(Registro r) {
    if (r.respaldos.size() > MaxRespaldosAnotados)
        r.respaldos.erase(r.respaldos.begin(), r.respaldos.end() - MaxRespaldosAnotados);
    if (r.respuestas.size() > MaxRespuestasAnotadas)
        r.respuestas.erase(r.respuestas.begin(), r.respuestas.end() - MaxRespuestasAnotadas);
    std::string texto;
    for (const RegistroRespaldo& e : r.respaldos)
        texto += "R\t" + std::to_string(e.dispositivo) + "\t" + std::to_string(e.inodo) + "\t" +
                 std::to_string(e.tamano) + "\t" + std::to_string(e.segundos) + "\t" + std::to_string(e.nanos) + "\t" +
                 EscaparCampo(e.ruta) + "\t" + EscaparCampo(e.documento) + "\n";
    for (const RespuestaNo& n : r.respuestas)
        texto += "N\t" + EscaparCampo(n.ruta) + "\t" + EscaparCampo(n.aparte) + "\n";
    std::string motivo;
    if (EscribirArchivoPrivado(RutaRegistroRespaldos(), texto, &motivo)) {
        registroFallidoAvisado = false;
        return;
    }
    if (registroFallidoAvisado) return;
    registroFallidoAvisado = true;
    MensajeIdioma("SRegistroRespaldos", "No se ha podido anotar la copia de respaldo en %s: %s.", TituloAtencion,
                  MB_OK | MB_ICONWARNING, {TextoDeRuta(RutaRegistroRespaldos()), motivo});
}

// The identity of the file at `ruta`, not following a link; false when
// nothing can be looked at there (errno says why).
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

// The record of the backup the file at `ruta` is, as the program left it;
// null when it is not one (or was changed since).
std::optional<RegistroRespaldo> RespaldoAnotadoEn(const std::string& ruta, const Registro& registro) {
    RegistroRespaldo actual;
    struct stat st {};
    if (!IdentidadArchivo(ruta, actual, st) || !S_ISREG(st.st_mode)) return std::nullopt;
    for (const RegistroRespaldo& e : registro.respaldos)
        if (e.MismoArchivo(actual)) return e;
    return std::nullopt;
}

// Nothing at `ruta`, no regular file (the save refuses it with its reason),
// or the file the program's last backup to that path left.
bool EsRespaldoPropio(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    return RespaldoAnotadoEn(ruta, LeerRegistro()).has_value();
}

// A name a backup may take: nothing there, or the program's own copy. A
// link, FIFO, folder or any file the program did not leave there is not.
bool NombreLibre(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && RespaldoAnotadoEn(ruta, LeerRegistro()).has_value();
}

// "Yes" to the question about a foreign file: kept while the program runs,
// until the backup has replaced it.
std::string sustituirAjeno;
// The name whose refusal has been told; told again once a backup goes there.
std::string rechazoAvisado;

// "RESPALDO_1.DAT" ...: the first free name beside `ruta`; empty when none is.
std::string NombreAparte(const std::string& ruta) {
    const std::string base = RutaSinExtension(ruta), extension = ExtensionDeRuta(ruta);
    for (int n = 1; n <= MaxNombresAparte; ++n) {
        const std::string otra = base + "_" + std::to_string(n) + extension;
        if (NombreLibre(otra)) return otra;
    }
    return {};
}

// Only a name NombreAparte gives is taken from the record.
bool EsNombreAparte(const std::string& ruta, const std::string& aparte) {
    const std::string base = RutaSinExtension(ruta), extension = ExtensionDeRuta(ruta);
    for (int n = 1; n <= MaxNombresAparte; ++n)
        if (aparte == base + "_" + std::to_string(n) + extension) return true;
    return false;
}

void AvisarRechazo(const std::string& ruta) {
    if (rechazoAvisado == ruta) return;
    rechazoAvisado = ruta;
    MensajeIdioma("SRespaldoAjeno",
                  "La copia de respaldo no se ha hecho: %s no es una copia de respaldo de este programa y no se "
                  "sustituye. Cambie el nombre de la copia en \"Copia de seguridad\" o aparte ese archivo.",
                  TituloAtencion, MB_OK | MB_ICONWARNING, {TextoDeRuta(ruta)});
}

std::string RutaNormal(const std::string& ruta) {
    if (ruta.empty()) return {};
    std::error_code e;
    const fs::path p = fs::absolute(ruta, e);
    return (e ? fs::path(ruta) : p).lexically_normal().string();
}

} // namespace

std::string RutaRegistroRespaldos() {
    return UnirRuta(CarpetaPrograma, "respaldos.lst");
}

std::string DestinoRespaldo(const std::string& ruta, HuellaArchivo* aceptado) {
    HuellaArchivo sinUso;
    HuellaArchivo& visto = aceptado ? *aceptado : sinUso;
    // Taken before each look, so that a file put there after it is not the one accepted.
    visto = HuellaDe(ruta);
    if (EsRespaldoPropio(ruta)) return ruta;
    if (sustituirAjeno == ruta) return ruta;
    std::string aparte;
    for (const RespuestaNo& n : LeerRegistro().respuestas)
        if (n.ruta == ruta && EsNombreAparte(ruta, n.aparte)) aparte = n.aparte;
    if (aparte.empty()) {
        const std::string libre = NombreAparte(ruta);
        if (libre.empty()) {
            AvisarRechazo(ruta);
            return {};
        }
        if (MensajeIdioma("SRespaldoAjenoSustituir",
                          "%s no es una copia de respaldo de este programa. \xBFSustituirlo por la copia de "
                          "respaldo?\n\nSi responde No, la copia de respaldo se salvar\xE1 en %s.",
                          TituloAdvertencia, MB_YESNO | MB_ICONQUESTION,
                          {TextoDeRuta(ruta), TextoDeRuta(libre)}) == IDYES) {
            sustituirAjeno = ruta;
            return ruta;
        }
        // Kept with the record, so that the next start does not ask again.
        std::erase_if(respuestasEnMemoria, [&](const RespuestaNo& n) { return n.ruta == ruta; });
        respuestasEnMemoria.push_back({ruta, libre});
        EscribirRegistro(LeerRegistro());
        aparte = libre;
    }
    // The name the question gave, while it is free; a link, FIFO or folder
    // there is refused by the save with its reason, a file of the user's here.
    visto = HuellaDe(aparte);
    struct stat st {};
    if (NombreLibre(aparte) || (::lstat(aparte.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) return aparte;
    AvisarRechazo(aparte);
    return {};
}

void AnotarRespaldo(const std::string& ruta, const std::string& documento) {
    RegistroRespaldo nuevo;
    struct stat st {};
    if (!IdentidadArchivo(ruta, nuevo, st)) return;
    nuevo.documento = RutaNormal(documento);
    // Replaced with the user's leave, or free again, the file is the program's
    // own now; a file put there later is asked about again.
    if (sustituirAjeno == ruta) sustituirAjeno.clear();
    if (rechazoAvisado == ruta) rechazoAvisado.clear();
    std::erase_if(respuestasEnMemoria, [&](const RespuestaNo& n) { return n.ruta == ruta; });
    std::erase_if(anotadosEnMemoria, [&](const RegistroRespaldo& e) { return e.ruta == ruta; });
    anotadosEnMemoria.push_back(nuevo);
    Registro registro = LeerRegistro();
    std::erase_if(registro.respuestas, [&](const RespuestaNo& n) { return n.ruta == ruta; });
    EscribirRegistro(std::move(registro));
}

std::vector<RespaldoAnotado> RespaldosDe(const std::string& documento) {
    const std::string buscado = RutaNormal(documento);
    const Registro registro = LeerRegistro();
    std::vector<RespaldoAnotado> r;
    for (const RegistroRespaldo& e : registro.respaldos)
        if (!e.documento.empty() && e.documento == buscado && RespaldoAnotadoEn(e.ruta, registro))
            r.push_back({e.ruta, e.documento, e.segundos});
    std::stable_sort(r.begin(), r.end(),
                     [](const RespaldoAnotado& a, const RespaldoAnotado& b) { return a.fecha > b.fecha; });
    return r;
}

void OlvidarRespaldos() {
    anotadosEnMemoria.clear();
    respuestasEnMemoria.clear();
    sustituirAjeno.clear();
    rechazoAvisado.clear();
    registroFallidoAvisado = false;
}
