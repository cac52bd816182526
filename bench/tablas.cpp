// Writes 10,000 subject lines to table Asig of a fresh working copy and reads
// them back into the model, as opening a large document does. Prints the
// time of each step; the goal is well under a second for both together.
//
//   tablas [carpeta-de-trabajo]

#include "checks/tablasdocumento.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The steady clock never goes backwards, so a change of the system time during a run cannot
// distort the figure; the result keeps fractions of a millisecond.
double Milisegundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - desde).count();
}

void LlenarModelo(int lineas) {
    RestablecerModelo();
    for (int i = 0; i < 50; ++i) {
        const std::string abrev = "P" + std::to_string(i);
        ListaProfesores[i].id = i;
        ListaProfesores[i].N = i + 1;
        CopiarTexto(ListaProfesores[i].ABREV, abrev);
        ListaGrupos[i].id = i;
        ListaGrupos[i].N = i + 1;
        CopiarTexto(ListaGrupos[i].ABREV, "G" + std::to_string(i));
        ListaAulas[i].id = i;
        ListaAulas[i].N = i + 1;
        CopiarTexto(ListaAulas[i].ABREV, "A" + std::to_string(i));
        ListaNombresAsig[i].id = i;
        CopiarTexto(ListaNombresAsig[i].ABREV, "M" + std::to_string(i));
        CopiarTexto(ListaNombresAsig[i].NOMBRE, "Asignatura n\xFAmero " + std::to_string(i));
    }
    NumProfesores = NumGrupos = NumAulas = NumNombresAsig = 50;
    for (int i = 0; i < lineas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        a.id = i;
        CopiarTexto(a.ASIG, "M" + std::to_string(i % 50));
        CopiarTexto(a.GRUP, "G" + std::to_string(i % 47));
        CopiarTexto(a.PROF, "P" + std::to_string(i % 43));
        CopiarTexto(a.AULA0, "A" + std::to_string(i % 41));
        if (i % 5 == 0) CopiarTexto(a.AULA1, "A" + std::to_string(i % 7));
        // The half sign is one Latin-1 byte; lines whose number is a multiple of three carry it.
        CopiarTexto(a.NHORAS, i % 3 ? "4" : "2\xBD");
        CopiarTexto(a.SESI, "2,1,1");
        a.NALUM = 25;
        a.NCON = static_cast<int16_t>(i % 10 == 0 ? 1 + i % 999 : NINGUNO);
        // The indices repeat the moduli of the abbreviations above, so text and index point at the
        // same entry.
        a.indNombreAsig = i % 50;
        a.indGrupo = i % 47;
        a.indProfesor = i % 43;
        // Every fifth line names two rooms, so no single index fits and it takes VARIOS.
        a.indAula = i % 5 == 0 ? VARIOS : i % 41;
    }
    NumAsignaturas = lineas;
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::string carpeta = argc > 1 ? argv[1] : (fs::temp_directory_path() / "zarvis_bench_tablas").string();
    fs::create_directories(carpeta);
    const std::string ruta = carpeta + "/zarvis.db";
    // A run that stopped early leaves its database behind; removing it makes this one start from
    // the reference copy.
    fs::remove(ruta);
    if (!CopiarArchivo(CarpetaSuministrada() + "/dbrefer/zarvis.db", ruta)) {
        std::fprintf(stderr, "No se encuentra la base de referencia en %s\n", CarpetaSuministrada().c_str());
        return 1;
    }
    ConexionSQLite conexion(ruta);
    TablaDatos asig(conexion, "Asig", "N");
    if (!conexion.Abrir() || !asig.Abrir()) {
        std::fprintf(stderr, "No se puede abrir %s\n", ruta.c_str());
        return 1;
    }

    constexpr int Lineas = 10000;
    LlenarModelo(Lineas);
    // The model is filled only once, so rounds two and three write what the previous round read
    // back.
    for (int vuelta = 1; vuelta <= 3; ++vuelta) {
        auto t0 = std::chrono::steady_clock::now();
        EscribirTablaAsig(asig);
        const double escribir = Milisegundos(t0);
        // Counted between the two timed stretches, so it adds to neither.
        const int filas = asig.NumRegistros();

        t0 = std::chrono::steady_clock::now();
        LeerTablaAsig(asig);
        const double leer = Milisegundos(t0);

        std::printf("vuelta %d: %d lineas escritas en %.1f ms, %d leidas en %.1f ms, total %.1f ms\n", vuelta, filas,
                    escribir, NumAsignaturas, leer, escribir + leer);
    }
    asig.Cerrar();
    conexion.Cerrar();
    fs::remove(ruta);
    return 0;
}
