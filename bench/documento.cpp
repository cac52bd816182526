// Opens and saves a large document: 10,000 subject lines of 300 teachers,
// 300 groups and 200 rooms with 20,000 placed sessions, written by the
// document builder. Prints the time of the open (copy, checks, every table
// read, the occupancy grids) and of the save (every table written, the copy
// onto the document); the goal is a few seconds at most for each.
//
//   documento [carpeta-de-trabajo]

#include "constructor/constructor_documento.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Builds a synthetic school in memory, has the builder write it as a document, then opens and
// saves that document through the program's own functions, timing each stage from a fresh start
// point. The stages are linked by the file on disk and by the global model: the open fills the
// model and sets DatosCargados, and the save works on that loaded document. The data, program
// folder and TDataMod must be set up before the open.
double Milisegundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - desde).count();
}

// Teacher and group numbers are both l mod 300, so a teacher's lines all belong to one group.
ConstructorDocumento Escuela() {
    ConstructorDocumento d;
    d.Marco(5, 8);
    for (int i = 0; i < 50; ++i)
        d.NombreAsig("M" + std::to_string(i), "Materia " + std::to_string(i));
    for (int i = 0; i < 300; ++i)
        d.Profesor("P" + std::to_string(i), "Profesor " + std::to_string(i), "Dep");
    for (int i = 0; i < 300; ++i)
        d.Grupo("G" + std::to_string(i), "1ESO", "1", "A", 25);
    for (int i = 0; i < 200; ++i)
        d.Aula("A" + std::to_string(i), "Aula " + std::to_string(i), 30);
    for (int l = 0; l < 10000; ++l)
        d.Linea("M" + std::to_string(l % 50), "G" + std::to_string(l % 300), "P" + std::to_string(l % 300),
                "A" + std::to_string(l % 200), "2", "11");
    d.ConstruirSesiones();
    for (int l = 0; l < 10000; ++l) {
        const std::vector<int> anillos = d.SesionesDeLinea(l);
        for (std::size_t j = 0; j < anillos.size(); ++j)
            d.Colocar(anillos[j], d.Franja(static_cast<int>((l / 300 + j) % 5), static_cast<int>((l / 1500) % 8)));
    }
    return d;
}

} // namespace

int main(int argc, char* argv[]) {
    namespace fs = std::filesystem;
    const fs::path carpeta = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zarvis-bench-documento";
    // Each run starts from an empty folder, so one named on the command line loses what it held.
    fs::remove_all(carpeta);
    fs::create_directories(carpeta / "documentos");
    std::string error;
    if (!ReservarDatos() || !PrepararCarpetaPrograma((carpeta / "programa").string(), CarpetaSuministrada(), error)) {
        std::fprintf(stderr, "documento: %s\n", error.c_str());
        return 1;
    }
    CarpetaPrograma = (carpeta / "programa").string();
    TDataMod modulo((carpeta / "programa").string());
    EsperaCopiaBak = 0;

    const std::string ruta = (carpeta / "documentos" / "grande.dat").string();
    auto t = std::chrono::steady_clock::now();
    // The clock is already running, so building the school counts as well as writing it.
    if (!Escuela().Escribir(ruta, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db"), &error)) {
        std::fprintf(stderr, "documento: %s\n", error.c_str());
        return 1;
    }
    std::printf("escribir con el constructor: %8.1f ms\n", Milisegundos(t));

    // Done before the clock restarts, to keep it out of the open's time.
    ReiniciarBasesTrabajo();
    t = std::chrono::steady_clock::now();
    AbrirDocumento(ruta);
    std::printf("abrir:                       %8.1f ms (%d lineas, %d sesiones)\n", Milisegundos(t), NumAsignaturas,
                UltimaSesion + 1);
    // Success is read from this global, after the time has been printed.
    if (!DatosCargados) return 1;

    t = std::chrono::steady_clock::now();
    // The result is kept so that the time is printed and the data freed before it decides the exit
    // status.
    const bool salvado = SalvarDocumento();
    std::printf("salvar:                      %8.1f ms\n", Milisegundos(t));
    LiberarDatos();
    return salvado ? 0 : 1;
}
