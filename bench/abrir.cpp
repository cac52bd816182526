// zarvis-abrir DOCUMENT.dat [--veces N]
//
// Opens a document N times (5 by default) as "Archivos > Abrir horario..."
// does once a file is chosen: fresh working databases, then AbrirDocumento
// (the examination of the file before anything closes, and the reading into
// the model). Prints, over the opens, the median and best wall time of
// AbrirDocumento and the median CPU time it took, its own and that of any
// process it waited for:
//   lineas=N abrir_ms=X abrir_min_ms=X cpu_ms=X
// The document is never written. Exit status 2 when it does not open.

#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

double Cpu() {
    double s = 0;
    for (int quien : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        ::getrusage(quien, &u);
        s += u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return s * 1000;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int Uso() {
    std::fprintf(stderr, "uso: zarvis-abrir DOCUMENTO.dat [--veces N]\n");
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    namespace fs = std::filesystem;
    if (argc < 2) return Uso();
    int veces = 5;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--veces") == 0 && i + 1 < argc)
            veces = std::max(1, std::atoi(argv[++i]));
        else
            return Uso();
    }
    std::error_code e;
    const std::string documento = fs::absolute(argv[1], e).string();
    if (e) return Uso();

    // A program folder of its own, removed at the end: nothing of the user's is touched.
    std::string plantilla = (fs::temp_directory_path(e) / "zarvis-abrir-XXXXXX").string();
    if (e || !::mkdtemp(plantilla.data())) return 2;
    const fs::path carpeta = plantilla;
    struct Borrar {
        fs::path c;
        ~Borrar() {
            std::error_code x;
            fs::remove_all(c, x);
        }
    } borrar{carpeta};
    std::string error;
    if (!PrepararCarpetaPrograma(carpeta.string(), CarpetaSuministrada(), error) || !ReservarDatos()) {
        std::fprintf(stderr, "zarvis-abrir: %s\n", error.c_str());
        return 2;
    }
    CarpetaPrograma = carpeta.string();
    InterfazConsola consola;
    FijarInterfaz(&consola);
    TDataMod modulo(carpeta.string());

    std::vector<double> paredes, cpus;
    for (int v = 0; v < veces; ++v) {
        if (!ReiniciarBasesTrabajo()) return 2;
        const double cpu = Cpu();
        const auto t = std::chrono::steady_clock::now();
        AbrirDocumento(documento);
        paredes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
        cpus.push_back(Cpu() - cpu);
        if (!DatosCargados) {
            std::fprintf(stderr, "zarvis-abrir: no se pudo abrir %s\n", documento.c_str());
            return 2;
        }
    }
    std::printf("lineas=%d abrir_ms=%.1f abrir_min_ms=%.1f cpu_ms=%.1f\n", NumAsignaturas, Mediana(paredes),
                *std::min_element(paredes.begin(), paredes.end()), Mediana(cpus));
    FijarInterfaz(nullptr);
    return 0;
}
