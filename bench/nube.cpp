// The cloud archive's read and the safe writes it ends with:
//  - the read of an archive of N one-byte entries (20,000 by default), as
//    "Abrir de la nube" reads what it fetched (`ExtraerZipNube`);
//  - N safe writes of one-byte files into one new folder
//    (`EscribirArchivoSeguro`), the writes a read of that many entries would
//    make, with the folder reads for leftovers of killed saves they took.
// Prints one line each:
//   zip entradas=N resultado=leido|rechazado ms=X
//   escrituras=N ms=X recorridos=N
//
//   nube [--entradas N] [--escrituras N] [carpeta-de-trabajo]

#include "argumentos.h"
#include "constructor/zip_entradas.h"

#include "exchange/nube.h"
#include "platform/archivos.h"
#include "platform/texto.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr long long MaxEntradas = 65535, MaxEscrituras = 100000;

double Milisegundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - desde).count();
}

bool EscribirZip(const std::string& ruta, int entradas) {
    return EscribirArchivoSeguro(ruta, ZipDeEntradasPequenas(entradas));
}

} // namespace

int main(int argc, char** argv) {
    long long entradas = 20000, escrituras = 10000;
    std::string carpeta;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long long* valor = a == "--entradas" ? &entradas : a == "--escrituras" ? &escrituras : nullptr;
        if (valor) {
            const long long maximo = valor == &entradas ? MaxEntradas : MaxEscrituras;
            if (i + 1 >= argc || !EnteroEnRango(argv[i + 1], 1, maximo, *valor)) {
                std::fprintf(stderr, "%s: se espera un n\xc3\xbamero de 1 a %lld\n", a.c_str(), maximo);
                return 1;
            }
            ++i;
        } else if (carpeta.empty() && a.rfind("--", 0) != 0) {
            carpeta = a;
        } else {
            std::fprintf(stderr, "uso: zarvis-nube [--entradas N] [--escrituras N] [carpeta-de-trabajo]\n");
            return 1;
        }
    }
    // A folder of its own, which goes at the end.
    std::error_code ec;
    std::string plantilla =
        ((carpeta.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(carpeta)) /
         "zarvis-nube-XXXXXX")
            .string();
    if (!::mkdtemp(plantilla.data())) {
        std::fprintf(stderr, "no se pudo crear una carpeta en %s\n", carpeta.empty() ? "/tmp" : carpeta.c_str());
        return 2;
    }
    const std::filesystem::path raiz = plantilla, leido = raiz / "leido", escrito = raiz / "escrito";
    struct Borrar {
        std::filesystem::path carpeta;
        ~Borrar() {
            std::error_code e;
            std::filesystem::remove_all(carpeta, e);
        }
    } borrar{raiz};
    std::filesystem::create_directories(leido, ec);
    std::filesystem::create_directories(escrito, ec);
    const std::string zip = (raiz / "entradas.zip").string();
    if (!EscribirZip(zip, static_cast<int>(entradas))) {
        std::fprintf(stderr, "no se pudo escribir %s\n", zip.c_str());
        return 2;
    }

    std::vector<std::string> extraidos;
    std::string error;
    auto t = std::chrono::steady_clock::now();
    const bool hecho = ExtraerZipNube(zip, leido.string(), extraidos, error);
    std::printf("zip entradas=%lld resultado=%s ms=%.1f\n", entradas, hecho ? "leido" : "rechazado", Milisegundos(t));
    if (!hecho) std::printf("  %s\n", Utf8DeLatin1(error).c_str());

    const int recorridos = RecorridosRestosEscritura();
    t = std::chrono::steady_clock::now();
    for (long long k = 0; k < escrituras; ++k)
        if (!EscribirArchivoSeguro((escrito / ("e" + std::to_string(k))).string(), "x")) {
            std::fprintf(stderr, "no se pudo escribir en %s\n", escrito.c_str());
            return 2;
        }
    std::printf("escrituras=%lld ms=%.1f recorridos=%d\n", escrituras, Milisegundos(t),
                RecorridosRestosEscritura() - recorridos);
    return 0;
}
