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
    EscribirEstadoFijo(FormatearTexto(TextoIdioma("SEstadoSalvado", "Estado actual salvado como %s (estado %d)"),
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
        for (const auto& estado : ArchivosZ())
            borrado = BorrarEstado(estado) || borrado;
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
