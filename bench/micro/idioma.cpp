// Looking up a message in a full-sized language file, as the checks do once
// per error row, and formatting it.

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A language file of `claves` keys in "Otros" (plus a few form sections).
std::string ArchivoGrande(int claves) {
    std::string texto = "[Otros]\r\n";
    // The %d goes into the file as it stands, to be filled in when the message is formatted. The
    // accented letters are single bytes, and the character after each escape must not be a
    // hexadecimal digit or it would be read as part of it.
    for (int i = 0; i < claves; ++i)
        texto += "SClave" + std::to_string(i) + "=Texto de la l\xEDnea n\xBA %d\r\n";
    for (int s = 0; s < 40; ++s) {
        texto += "[Formulario" + std::to_string(s) + "]\r\n";
        for (int i = 0; i < 30; ++i)
            texto += "B" + std::to_string(i) + "=Bot\xF3n\r\n";
    }
    auto carpeta = std::filesystem::temp_directory_path() / "zarvis-bench-idioma";
    std::filesystem::create_directories(carpeta);
    std::string ruta = (carpeta / "Grande.IDI").string();
    EscribirArchivoSeguro(ruta, texto);
    return ruta;
}

void BM_TraduceUltimaClave(benchmark::State& estado) {
    AbrirArchivoIdioma(ArchivoGrande(static_cast<int>(estado.range(0))));
    // The last key of the section is the one sought, SClave1499 for 1,500 keys, so a search in
    // file order would pass all the others first. Opening the file and building the key stay
    // outside the loop.
    std::string clave = "SClave" + std::to_string(estado.range(0) - 1);
    for (auto _ : estado)
        benchmark::DoNotOptimize(Traduce(clave.c_str(), "defecto", TextoMensaje));
    CerrarArchivoIdioma();
}
BENCHMARK(BM_TraduceUltimaClave)->Arg(100)->Arg(1500);

void BM_TraduceMensajeConNumero(benchmark::State& estado) {
    AbrirArchivoIdioma(ArchivoGrande(1500));
    // The number changes on every pass, so no two messages are the same.
    int n = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(TraduceMensaje("SClave700", "defecto %d", {++n}));
    CerrarArchivoIdioma();
}
BENCHMARK(BM_TraduceMensajeConNumero);

// No language file is opened here: this is the cost of formatting alone, with integer, text and
// decimal arguments.
void BM_FormatearTexto(benchmark::State& estado) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            FormatearTexto("Superposici\xF3n de hora %d con hora %d en marco %d: %s %2.1f", {3, 4, 0, "Prof", 2.5}));
}
BENCHMARK(BM_FormatearTexto);

} // namespace
